#include "ResultKeeper.h"

#include "quiz/Grade.h"
#include "quiz/TestState.h"
#include "results/BankKeys.h"
#include "results/ResultsFolder.h"
#include "ui/MessageBox.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace keeper {

namespace {

using Clock = std::chrono::steady_clock;

struct Unsaved
{
    results::Record record;
    QString folder;
    quint64 id = 0;
};

// The saves run on a thread of their own, so that a folder that does not answer never holds the
// windows: the GUI thread hands records over and asks for passes; a pass saves what is kept,
// oldest first, and stops at the first failure.
struct Saver
{
    std::mutex mutex;
    std::condition_variable changed;
    QList<Unsaved> unsaved;
    quint64 nextId = 0;
    quint64 printedThrough = 0; // records up to this id are on standard error already
    quint64 asked = 0; // passes asked for
    quint64 done = 0; // passes finished
    std::optional<results::SaveOutcome> failure; // of the last pass finished
    bool running = false;
    results::ResultWriter writer; // used by the saving thread only

    // Asks for a pass; returns its number.
    quint64 Ask()
    {
        const std::lock_guard lock(mutex);
        if (!running) {
            running = true;
            std::thread([this] { Work(); }).detach();
        }
        changed.notify_all();
        return ++asked;
    }

    bool Done(quint64 pass)
    {
        const std::lock_guard lock(mutex);
        return done >= pass;
    }

    void Work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return asked > done; });
            const quint64 pass = asked;
            std::optional<results::SaveOutcome> failed;
            while (!unsaved.isEmpty()) {
                const Unsaved u = unsaved.first();
                lock.unlock();
                const results::SaveOutcome out = writer.Save(u.record, u.folder);
                lock.lock();
                if (!out.saved) {
                    failed = out;
                    break;
                }
                unsaved.removeIf([&u](const Unsaved& k) { return k.id == u.id; });
            }
            failure = failed;
            done = pass;
            changed.notify_all();
        }
    }
};

struct State
{
    QDateTime started;
    QDateTime finished;
    QElapsedTimer clock;
    double elapsedSeconds = 0;
    QList<results::Answer> answers;
    std::optional<results::Record> last;
    int noticeMs = 5000;
    int exitWaitMs = 10000;
};

State& S()
{
    static State state;
    return state;
}

// Never destroyed: a save held by a hung share may still be running when the program ends.
Saver& Saves()
{
    static auto* saver = new Saver;
    return *saver;
}

// Waits for a pass with the event loop running, so that the windows repaint and answer the
// window manager meanwhile; the student's input waits for the end. False when `ms` went by first.
bool WaitResponsive(quint64 pass, int ms)
{
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (Saves().Done(pass) || waited.hasExpired(ms))
            loop.quit();
    });
    poll.start();
    if (!Saves().Done(pass))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return Saves().Done(pass);
}

results::Record FinishedRecord()
{
    const State& s = S();
    const TestRunState& run = Run();
    results::Record r;
    r.surname = run.Soname;
    r.group = run.Group;
    r.lab = run.Nomer;
    r.labTitle = run.Caption;
    r.right = run.KolVerno;
    r.wrong = run.KolNeverno;
    r.asked = run.KolVerno + run.KolNeverno;
    r.grade = ComputeGrade(run.KolVerno, run.KolNeverno).grade;
    r.shownTime = run.Vremya;
    r.elapsedSeconds = s.elapsedSeconds;
    r.started = s.started;
    r.finished = s.finished;
    r.host = QSysInfo::machineHostName();
    r.version = results::ProgramVersion();
    r.bankDigest = results::BankDigest();
    r.answers = s.answers;
    return r;
}

} // namespace

void RunStarted()
{
    State& s = S();
    s.answers.clear();
    s.started = QDateTime::currentDateTime();
    s.clock.start();
}

void TypedJudged(int index, const QString& reply, bool right)
{
    results::Answer a;
    a.index = index;
    a.kind = KindOf(Run().Voprosy.at(std::size_t(index)));
    a.typed = reply;
    a.right = right;
    S().answers.append(a);
}

void ChoiceJudged(int index, const std::array<bool, 7>& ticked, bool right)
{
    results::Answer a;
    a.index = index;
    a.kind = KindOf(Run().Voprosy.at(std::size_t(index)));
    for (int k = 0; k < int(ticked.size()); ++k) {
        if (ticked[std::size_t(k)])
            a.ticked.append(k + 1);
    }
    a.right = right;
    S().answers.append(a);
}

void RunEnded()
{
    State& s = S();
    s.finished = QDateTime::currentDateTime();
    s.elapsedSeconds = s.clock.isValid() ? s.clock.nsecsElapsed() / 1e9 : 0;
}

void SaveFinishedRun(QWidget* parent)
{
    State& s = S();
    s.last = FinishedRecord();
    const QString folder = results::ConfiguredFolder();
    if (folder.isEmpty())
        return;
    Saver& saver = Saves();
    // However the program ends, also by exit() from a library (the display's loss ends it so),
    // the record is tried once more and else written out.
    static const bool hooked = std::atexit([] { RetryBeforeExit(); }) == 0;
    Q_UNUSED(hooked);
    {
        const std::lock_guard lock(saver.mutex);
        saver.unsaved.append({ *s.last, folder, ++saver.nextId });
    }
    const quint64 pass = saver.Ask();
    if (!WaitResponsive(pass, s.noticeMs)) {
        ui::MessageDlg(
            SlowMessage(QFileInfo(folder).absoluteFilePath()), ui::MessageKind::Warning, parent);
        return;
    }
    std::optional<results::SaveOutcome> failed;
    {
        const std::lock_guard lock(saver.mutex);
        failed = saver.failure;
    }
    if (failed)
        ui::MessageDlg(UnsavedMessage(failed->path, failed->why), ui::MessageKind::Warning, parent);
}

void RetryUnsaved()
{
    if (UnsavedCount() > 0)
        Saves().Ask();
}

void RetryBeforeExit()
{
    Saver& saver = Saves();
    const auto unprinted = [&saver] {
        return std::any_of(saver.unsaved.cbegin(), saver.unsaved.cend(),
            [&saver](const Unsaved& u) { return u.id > saver.printedThrough; });
    };
    {
        const std::lock_guard lock(saver.mutex);
        if (!unprinted())
            return;
    }
    const quint64 pass = saver.Ask();
    std::unique_lock lock(saver.mutex);
    // A share that does not answer does not hold the end for long.
    saver.changed.wait_for(
        lock, std::chrono::milliseconds(S().exitWaitMs), [&] { return saver.done >= pass; });
    // Nothing is lost silently: the records go to standard error, whole, for the administrator,
    // each once, however many ways of ending come this way.
    for (const Unsaved& u : saver.unsaved) {
        if (u.id <= saver.printedThrough)
            continue;
        const QByteArray text = QStringLiteral("oks7: result not saved in %1; the record follows\n")
                                    .arg(u.folder)
                                    .toUtf8()
            + results::ToJson(u.record);
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    }
    saver.printedThrough = saver.nextId;
    std::fflush(stderr);
}

const std::optional<results::Record>& LastRecord()
{
    return S().last;
}

int UnsavedCount()
{
    Saver& saver = Saves();
    const std::lock_guard lock(saver.mutex);
    return int(saver.unsaved.size());
}

void LimitExitWait(int ms)
{
    S().exitWaitMs = std::min(S().exitWaitMs, ms);
}

void SetWaits(int noticeMs, int exitWaitMs)
{
    S().noticeMs = noticeMs;
    S().exitWaitMs = exitWaitMs;
}

void Reset()
{
    State& s = S();
    s.answers.clear();
    s.last.reset();
    Saver& saver = Saves();
    const std::lock_guard lock(saver.mutex);
    saver.unsaved.clear();
    saver.failure.reset();
}

QString UnsavedMessage(const QString& folder, const QString& why)
{
    return QStringLiteral("Результат не сохранён.\n\nПапка: %1\nПричина: %2\n\n"
                          "Программа попробует сохранить его ещё раз, когда будет открыто окно "
                          "результата, и перед выходом.")
        .arg(folder, why);
}

QString SlowMessage(const QString& folder)
{
    return QStringLiteral("Папка результатов не отвечает.\n\nПапка: %1\n\n"
                          "Результат сохранён в памяти программы. Она попробует записать его ещё "
                          "раз, когда будет открыто окно результата, и перед выходом.")
        .arg(folder);
}

} // namespace keeper
