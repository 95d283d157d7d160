#include "ResultKeeper.h"

#include "quiz/Grade.h"
#include "quiz/TestState.h"
#include "results/ResultsFolder.h"
#include "ui/MessageBox.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <cstdio>

namespace keeper {

namespace {

struct Unsaved
{
    results::Record record;
    QString folder;
};

struct State
{
    QDateTime started;
    QDateTime finished;
    QElapsedTimer clock;
    double elapsedSeconds = 0;
    QList<results::Answer> answers;
    std::optional<results::Record> last;
    QList<Unsaved> unsaved;
    results::ResultWriter writer;
};

State& S()
{
    static State state;
    return state;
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
    r.answers = s.answers;
    return r;
}

// Saves what is kept, oldest first; returns the first failure.
std::optional<results::SaveOutcome> SaveKept()
{
    State& s = S();
    while (!s.unsaved.isEmpty()) {
        const Unsaved& u = s.unsaved.first();
        const results::SaveOutcome out = s.writer.Save(u.record, u.folder);
        if (!out.saved)
            return out;
        s.unsaved.removeFirst();
    }
    return std::nullopt;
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
    s.unsaved.append({ *s.last, folder });
    if (const std::optional<results::SaveOutcome> failed = SaveKept())
        ui::MessageDlg(UnsavedMessage(failed->path, failed->why), ui::MessageKind::Warning, parent);
}

void RetryUnsaved()
{
    SaveKept();
}

void RetryBeforeExit()
{
    if (!SaveKept())
        return;
    // Nothing is lost silently: the records go to standard error, whole, for the administrator.
    for (const Unsaved& u : S().unsaved) {
        const QByteArray text = QStringLiteral("oks7: result not saved in %1; the record follows\n")
                                    .arg(u.folder)
                                    .toUtf8()
            + results::ToJson(u.record);
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    }
}

const std::optional<results::Record>& LastRecord()
{
    return S().last;
}

int UnsavedCount()
{
    return int(S().unsaved.size());
}

void Reset()
{
    State& s = S();
    s.answers.clear();
    s.last.reset();
    s.unsaved.clear();
}

QString UnsavedMessage(const QString& folder, const QString& why)
{
    return QStringLiteral("Результат не сохранён.\n\nПапка: %1\nПричина: %2\n\n"
                          "Программа попробует сохранить его ещё раз, когда будет открыто окно "
                          "результата, и перед выходом.")
        .arg(folder, why);
}

} // namespace keeper
