// A randomised soak through the real window set with the instant pacer: many program sessions, each
// with test runs complete or abandoned, hostile replies, resizes on both sides of the 600-pixel
// threshold, clicks and resizes and close requests in the middle of animations, timer ticks during
// drawings, and the result, about and grade boxes handled every way they can be. After every run
// the run's invariants and the result window are checked.
//
// Environment: OKS7_SOAK_RUNS (runs per lab, default 800, 800, 250 and 150), OKS7_SOAK_SEED (the
// master seed, random by default), OKS7_SOAK_SESSION (replay only that session of the seed).

#include "Drive.h"
#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "app/Zastavka.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "quiz/Random.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace e2e;

namespace {

// The theory window cannot be made smaller than it opens (539 x 381), nor the test window that
// takes its place: the sizes tried start there, so that every resize asked for happens.
constexpr QSize kLeast { 539, 381 };
// Smallest size without the frame. QWidget::resize on the test window takes the inner size, while
// SetOuterSize on the theory window is given outer sizes, so each resize of the test window
// subtracts ui::kFrame first.
constexpr QSize kLeastClient = kLeast - ui::kFrame;

// The b + 1 keeps b = 0 from leaving a unchanged before the mixing. The arithmetic is unsigned, so
// overflow simply wraps.
quint64 Mix(quint64 a, quint64 b)
{
    // splitmix64 of the pair: nearby seeds give unrelated streams.
    quint64 z = a + 0x9E3779B97F4A7C15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One seeded stream of decisions. Replays depend on the order of the draws, so a draw added or
// moved changes everything drawn after it from the same stream. The standard fixes the output of
// mt19937_64 but not that of the distributions, so a seed replays alike only with the same
// standard library.
class Rng
{
public:
    explicit Rng(quint64 seed)
        : m_engine(seed)
    {
    }
    // Both ends are included, and lo must not be above hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_engine) < p; }
    quint64 Next() { return m_engine(); }
    template <class T> const T& Pick(const std::vector<T>& from)
    {
        // The list must not be empty: the range would become 0 to -1, which the distribution does
        // not allow.
        return from[std::size_t(Int(0, int(from.size()) - 1))];
    }

private:
    std::mt19937_64 m_engine;
};

// What the run tells about itself when the process dies: written at every step, read by the
// crash handler and the watchdog.
char g_where[512] = "";
// Counts the calls of SetWhere. The watchdog only looks at whether it changes, not at its value.
std::atomic<int> g_progress { 0 };
// Keeps the watchdog from reading g_where while SetWhere rewrites it. The crash path does not take
// it, because the thread that died may be holding it.
std::mutex g_whereLock;

void SetWhere(const QString& where)
{
    std::lock_guard lock(g_whereLock);
    // strncpy pads a shorter text with zeros, so strcat finds where it ends and nothing of a
    // longer earlier text remains.
    std::strncpy(g_where, where.toUtf8().constData(), sizeof g_where - 2);
    std::strcat(g_where, "\n");
    ++g_progress;
}

// Uses only write and strlen, with no allocation, stdio or lock, because it runs inside a signal
// handler of a process whose heap may be broken.
void SayWhere()
{
    const char head[] = "soak died in: ";
    [[maybe_unused]] auto a = write(2, head, sizeof head - 1);
    [[maybe_unused]] auto b = write(2, g_where, std::strlen(g_where));
}

struct sigaction g_previous[32];

// Reports, puts back the handler that was there before and raises the signal again. The signal is
// blocked while its handler runs, so the second one is delivered on return and the process still
// dies of it, with its usual exit status and core dump.
void OnFatalSignal(int sig)
{
    SayWhere();
    sigaction(sig, &g_previous[sig], nullptr);
    raise(sig);
}

void InstallCrashReport()
{
    // g_previous is indexed by the signal number itself, so a signal added here must have a number
    // below 32.
    for (int sig : { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL }) {
        struct sigaction action
        {
        };
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, &g_previous[sig]);
    }
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer can end the process on an error of its own without any of the signals above,
    // so the place is reported from its death callback too.
    __sanitizer_set_death_callback(SayWhere);
#endif
}

// Aborts with the run's description when nothing has moved for a long time: a hang.
class Watchdog
{
public:
    Watchdog()
        : m_thread([this] { Watch(); })
    {
    }
    ~Watchdog()
    {
        // The thread sees the flag after its current sleep, so the join takes up to about 100 ms.
        m_done = true;
        m_thread.join();
    }

private:
    void Watch()
    {
        // Counts sleeps of 100 ms without a change: more than 600 in a row is about 60 s. SetWhere
        // is called once per registration and once per run, so a single run has to finish within
        // that time.
        int seen = g_progress, still = 0;
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (g_progress != seen) {
                seen = g_progress;
                still = 0;
            } else if (++still > 600) {
                std::lock_guard lock(g_whereLock);
                std::fprintf(stderr, "soak hangs (60 s without progress) in: %s", g_where);
                // SIGABRT goes to OnFatalSignal on this same thread while the lock is still held;
                // that works because SayWhere does not lock.
                std::abort();
            }
        }
    }
    // Declared before the thread, since members are initialised in this order and Watch reads the
    // flag as soon as the thread starts.
    std::atomic<bool> m_done { false };
    std::thread m_thread;
};

// The question now shown. The program moves NomerVoprosa on with each answer, so RunBody fetches
// it anew for each question.
const vopr& Current()
{
    return Run().Voprosy.at(std::size_t(Run().NomerVoprosa));
}

QString LookAlikes(const QString& text)
{
    // The two strings are paired by position: a letter added to one needs its partner at the same
    // place in the other. Characters not listed pass unchanged, so an answer with none of these
    // letters comes back as it was and may still be right.
    static const QString cyrillic = QStringLiteral("АВЕКМНОРСТХУавекморстху");
    static const QString latin = QStringLiteral("ABEKMHOPCTXYabekmopcmxy");
    QString out = text;
    for (QChar& c : out) {
        const qsizetype at = cyrillic.indexOf(c);
        if (at >= 0)
            c = latin.at(at);
    }
    return out;
}

// A megabyte of mixed text: Cyrillic, Latin, digits, tabs, emoji, right-to-left.
const QString& Megabyte()
{
    static const QString text = [] {
        const QString piece = QStringLiteral("АБВ xyz\t123😀\u202Eשלום ");
        QString all;
        // The loop stops only after passing 1 << 20 UTF-16 units, so room for one extra piece
        // avoids a reallocation at the end.
        all.reserve((1 << 20) + piece.size());
        while (all.size() < (1 << 20))
            all += piece;
        return all;
    }();
    return text;
}

// A reply to a typed question and how it is put in.
struct Reply
{
    // The key under which the reply is counted, and its name in traces and failures. It is read as
    // Latin-1, so it should stay plain ASCII.
    const char* name;
    QString text;
    // Puts the text in through the clipboard helper in one go instead of key by key, for control
    // characters, direction marks and the very long text.
    bool paste = false;
    bool mustBeWrong = false; // whatever the bank says
};

// Makes up one reply to a typed question. Where mustBeWrong is left false the text may or may not
// be right, and AnswerTyped finds out with Accepted. Numbers 14 and 15 and most of the 4s end in
// the default branch, which gives the plain answer: 2/16 plus 0.92/16, about 18 replies in 100.
Reply HostileReply(Rng& rng, const vopr& q, const Bank& bank)
{
    const QString answer = q.otvet[0];
    int pick = rng.Int(0, 15);
    // Pasting a megabyte takes the edit tens of milliseconds: one reply in two hundred.
    if (pick == 4 && !rng.Chance(0.08))
        pick = 15;
    switch (pick) {
    case 0:
        return { "empty", QString(), false, true };
    case 1:
        return { "blanks only", QString(rng.Int(1, 8), u' '), false, true };
    case 2:
        return { "control characters only", QStringLiteral("\t\r\n\x01\x1b\x1f"), true, true };
    case 3:
        return { "control characters around the answer",
            QStringLiteral("\r\n\t\x01") + answer + QStringLiteral("\x1f \x02"), true };
    case 4:
        return { "a 1 MB paste", Megabyte(), true, true };
    case 5:
        return { "emoji", QStringLiteral("😀🎉👍🏽"), false, true };
    case 6:
        return { "right-to-left text", QStringLiteral("שלום مرحبا"), false, true };
    case 7:
        return { "the answer behind a right-to-left mark", QStringLiteral("\u202E") + answer, true,
            true };
    case 8:
        return { "Latin look-alikes", LookAlikes(answer.toLower()) };
    case 9:
        return { "the former magic reply", QStringLiteral("3.1415926535897932"), false, true };
    case 10: {
        // With a blank in the answer the blank is doubled: "a b" becomes "a  b". Without one, the
        // answer is written twice with two blanks between.
        QString doubled = answer;
        const qsizetype blank = doubled.indexOf(u' ');
        return { "an inner double blank",
            blank >= 0 ? doubled.insert(blank, u' ') : answer + QStringLiteral("  ") + answer };
    }
    case 11: {
        // Counts the accepted answers up to the first empty one, four at most. With three filled,
        // one of the entries 0 to 2 is drawn; with none, the max keeps the range at 0 to 0 and
        // entry 0 is used.
        int filled = 0;
        while (filled < 4 && !q.otvet[std::size_t(filled)].isEmpty())
            ++filled;
        return { "another accepted answer",
            q.otvet[std::size_t(rng.Int(0, std::max(0, filled - 1)))].toLower() };
    }
    case 12:
        // The draw covers the whole bank, the asked question included, so this reply can turn out
        // right and is not marked as surely wrong.
        return { "another question's answer",
            bank[std::size_t(rng.Int(0, BankSize - 1))].otvet[0] };
    case 13: {
        QString junk;
        for (int i = rng.Int(1, 40); i > 0; --i)
            junk += QChar(rng.Int(33, 0x4FF));
        return { "printable junk", junk };
    }
    default:
        return { "the answer, typed in lower case with blanks around",
            QString(rng.Int(0, 3), u' ') + answer.toLower() + QString(rng.Int(0, 3), u' ') };
    }
}

// Surname and group as a student might type them; the edits show them in upper case, the surname
// up to 60 characters and the group up to 20.
QString Registration(Rng& rng)
{
    // None of these is empty, so the start button should not warn about missing data. The name
    // made of blanks only is meant to pass as filled in: the session expects the theory window to
    // open after it.
    static const std::vector<QString> names { QStringLiteral("иванов"), QStringLiteral("ivanov"),
        QStringLiteral("петров-водкин  jr"), QStringLiteral(" ис-21 "), QStringLiteral("   "),
        QStringLiteral("😀 смайл"), QStringLiteral("שלום"), QString(300, u'я'),
        QStringLiteral("o'брайен"), QStringLiteral("ё") };
    return rng.Pick(names);
}

struct Counts
{
    int runs = 0;
    int complete = 0;
    int abandoned = 0;
    // A part of abandoned, not an addition to it: RunBody counts the run here and TakeTest counts
    // the same run there.
    int abandonedDuringPlay = 0;
    int sessions = 0;
    int sessionsEndedDuringPlay = 0;
    int splashes = 0;
    int answers = 0;
    int resizes = 0;
    // Only the resizes that AnswerTyped aims at the other side of the threshold. Those made
    // elsewhere may cross it too and are counted as plain resizes.
    int crossings = 0;
    int playInjections = 0;
    int theoryPlays = 0;
    int resultViews = 0;
    int boxCloses = 0;
    std::map<QString, int> replies;
    std::map<VoprKind, int> kinds;
};

} // namespace

// The levels nest: soak runs sessions, Session runs BeforeTest and TakeTest in turn, and TakeTest
// runs RunBody, which answers question by question. OnPlayWait cuts across them: the pacer calls
// it from inside a drawing, while one of the others is still waiting for its click or resize to
// return. Each level keeps its own expectation of what the program must show, and a failed one is
// noted by Check and ends the loops through m_stop.
class SoakTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void soak_data();
    void soak();

private:
    // One program session: registration, then `runs` test runs from the theory window.
    void Session(int session, int runs);
    void Register(Rng& rng);
    void BeforeTest(Rng& rng);
    void TheoryPlay(Rng& rng);
    void TakeTest(int session, int run);
    void RunBody(Rng& rng, const QStringList& resultBefore, const QObject& scope);
    // Each returns whether the answer was given: a close request made meanwhile may end the run.
    bool AnswerTyped(Rng& rng, const vopr& q);
    bool AnswerChoice(Rng& rng, const vopr& q);
    void Trace(const QString& what);
    void OnPlayWait();
    void Check(bool ok, const QString& what);

    int m_lab = 0;
    quint64 m_seed = 0;
    Counts m_counts;
    // The first failure of the lab, empty while all is well.
    QString m_failure;
    // Starts with the variable's name, a blank and the session number. soak cuts these two words
    // out to build the rerun command, so that form has to stay.
    QString m_where;
    bool m_stop = false;
    // Points at the pacer owned by a local of soak, so it is good only while that function runs.
    testsupport::WaitHookPacer* m_pacer = nullptr;

    // The session's expectations.
    QString m_soname, m_group;
    // What the result window must show now: the placeholders at the start of a session, then the
    // texts of the last finished run. Abandoned runs do not change it.
    QStringList m_lastResult;
    // Set when the theory window was closed during an animation: the session can have no further
    // runs.
    bool m_sessionOver = false;

    // The run's.
    std::unique_ptr<Rng> m_playRng;
    // How many more injections the current run or theory play may get.
    int m_injectionBudget = 0;
    // Tells OnPlayWait which window to disturb, the test window or the theory page.
    bool m_inTest = false;
    bool m_closeRequested = false;
    // The soak's own tally of right answers, kept apart from the program's counters so that the
    // two can be compared.
    int m_expectedRight = 0;
    int m_expectedSeconds = 0;
    int m_answered = 0;
    QList<int> m_asked;
    bool m_boxSeen = false;
    bool m_complete = false;
    bool m_trace = qEnvironmentVariableIsSet("OKS7_SOAK_TRACE");
};

void SoakTest::Trace(const QString& what)
{
    // The cut at 200 characters keeps a pasted megabyte out of the log.
    if (m_trace)
        qInfo("%s: %s", qPrintable(m_where), qPrintable(what.left(200)));
}

void SoakTest::initTestCase()
{
    InitApplication();
    InstallCrashReport();
}

void SoakTest::soak_data()
{
    // The row names matter beyond the report: the rerun command names the row as "lab N".
    QTest::addColumn<int>("lab");
    for (int lab = 1; lab <= 4; ++lab)
        QTest::newRow(qPrintable(QStringLiteral("lab %1").arg(lab))) << lab;
}

// Keeps only the first failure, as later ones tend to follow from it. It does not leave the
// caller: the code goes on to the next look at m_stop, so open windows are still closed in the
// usual way. This also lets it be used in lambdas and in the pacer's hook, where a QVERIFY would
// return from the wrong function.
void SoakTest::Check(bool ok, const QString& what)
{
    if (ok || !m_failure.isEmpty())
        return;
    m_failure = what + QStringLiteral(" (") + m_where + u')';
    m_stop = true;
}

void SoakTest::soak()
{
    QFETCH(int, lab);
    m_lab = lab;
    // 2000 runs in all; the labs rich in animations get fewer, each of their runs costs more.
    const int runs = qEnvironmentVariableIsSet("OKS7_SOAK_RUNS")
        ? qEnvironmentVariableIntValue("OKS7_SOAK_RUNS")
        : std::array { 800, 800, 250, 150 }.at(std::size_t(lab - 1));
    // Base 0 accepts the 0x form that is logged below, so a printed seed can be given back as it
    // is. An unset or unreadable variable leaves seeded false and a random seed is drawn.
    bool seeded = false;
    m_seed = qEnvironmentVariable("OKS7_SOAK_SEED").toULongLong(&seeded, 0);
    if (!seeded)
        m_seed = QRandomGenerator::system()->generate64();
    bool single = false;
    const int only = qEnvironmentVariable("OKS7_SOAK_SESSION").toInt(&single);
    qInfo("soak of lab %d: %d runs, OKS7_SOAK_SEED=0x%llx", lab, runs, m_seed);

    canvas::ScopedPacer<testsupport::WaitHookPacer> pacer;
    m_pacer = &*pacer;
    // Each wait of a drawing comes through here, which is how clicks, resizes and close requests
    // land in the middle of an animation.
    m_pacer->onWait = [this] { OnPlayWait(); };
    // The four rows share one test object, so what the lab before left behind is cleared.
    m_counts = {};
    m_failure.clear();
    m_stop = false;
    Watchdog watchdog;
    QElapsedTimer clock;
    clock.start();

    // A session's runs take their seeds from the session and their place in it, so a session
    // replays alike on its own.
    for (int session = 0; m_counts.runs < runs && !m_stop; ++session) {
        // The lab goes in the upper 32 bits and the session in the lower, so labs do not share
        // streams under one seed. This generator only draws the session's length; Session sets bit
        // 48 in its own key to get a different stream.
        Rng sizes(Mix(m_seed, quint64(lab) << 32 | quint64(session)));
        // In a full soak the last session is cut to what is left: with 790 of 800 runs done, a
        // length of 25 gives 10. A replayed session takes its full length, since how many runs
        // came before it is not known, and so it still reaches the run that failed.
        const int count = sizes.Int(1, 40);
        if (!single || session == only)
            Session(session, single ? count : std::min(count, runs - m_counts.runs));
        if (single && session == only)
            break;
    }
    // A crash during the closing checks is then not blamed on the last run.
    SetWhere(QStringLiteral("after the soak"));

    if (!m_failure.isEmpty()) {
        // For example, "OKS7_SOAK_SESSION 12 run 7" gives its first two words, and the blank
        // between them becomes an equals sign: OKS7_SOAK_SESSION=12.
        const QString rerun = QStringLiteral("rerun: OKS7_SOAK_SEED=0x%1 %2 soak:\"lab %3\"")
                                  .arg(m_seed, 0, 16)
                                  .arg(m_where.section(u' ', 0, 1).replace(u' ', u'='))
                                  .arg(lab);
        QFAIL(qPrintable(m_failure + u'\n' + rerun));
    }
    // One session alone need not reach the number of runs or every kind of question.
    if (single)
        return;
    QCOMPARE(m_counts.runs, runs);
    // Over so many runs every kind of question of the bank has been asked.
    const Bank& bank = *BankForLab(lab);
    // Looking up a kind that was never counted adds it with 0, which fails the check.
    // OKS7_SOAK_RUNS therefore has to be large enough for each kind to turn up.
    for (const vopr& q : bank)
        QVERIFY2(m_counts.kinds[KindOf(q)] > 0, "a kind of question was never asked");
    QString replies;
    for (const auto& [name, n] : m_counts.replies)
        replies += QStringLiteral("\n  %1: %2").arg(name).arg(n);
    qInfo("lab %d: %d runs (%d complete, %d abandoned, %d of them by a close during a play) in %d "
          "sessions (%d with the splash, %d ended by closing the theory window during a play); "
          "%d answers; %d resizes (%d across 600 px); %d injections during plays; %d theory plays; "
          "%d result views; %d grade boxes closed; %.1f s; replies:%s",
        lab, m_counts.runs, m_counts.complete, m_counts.abandoned, m_counts.abandonedDuringPlay,
        m_counts.sessions, m_counts.splashes, m_counts.sessionsEndedDuringPlay, m_counts.answers,
        m_counts.resizes, m_counts.crossings, m_counts.playInjections, m_counts.theoryPlays,
        m_counts.resultViews, m_counts.boxCloses, clock.elapsed() / 1000.0, qPrintable(replies));
}

void SoakTest::Session(int session, int runs)
{
    m_where = QStringLiteral("OKS7_SOAK_SESSION %1 registration").arg(session);
    SetWhere(m_where);
    Rng rng(Mix(m_seed, quint64(m_lab) << 32 | quint64(session) | 1ull << 48));
    ++m_counts.sessions;
    ResetProgramEnded();
    const bool splash = rng.Chance(0.05);
    m_counts.splashes += splash;
    if (splash && rng.Chance(0.5)) {
        // Closing the splash while it is held: start-up goes on to the lab selection window.
        When([] { return FormZast && FormZast->isVisible(); }, [] { FormZast->close(); }, 3000);
    }
    CreateWindowSet(splash);
    Check(FormHello && FormMenu && FormOzenka && FormTest2 && !FormAbout && !FormZast,
        QStringLiteral("the window set is built"));
    FormHello->show();
    if (!QTest::qWaitForWindowActive(FormHello))
        Check(false, QStringLiteral("the lab selection window becomes active"));
    m_lastResult = kResultPlaceholders;
    m_sessionOver = false;

    Click(Control(FormHello, QByteArray("BitBtnLab" + QByteArray::number(m_lab)).constData()));
    Check(!FormTest2->Timer1->isActive(), QStringLiteral("a lab button stops the test clock"));
    Register(rng);
    WhileOpen(FormHello->BBStart, FormMenu, [this, &rng, session, runs] {
        Check(!FormHello->isVisible(), QStringLiteral("the lab window hides under the theory"));
        for (int run = 0; run < runs && !m_stop && !m_sessionOver; ++run) {
            BeforeTest(rng);
            if (m_sessionOver || m_stop)
                break;
            TakeTest(session, run);
        }
        if (FormMenu->isVisible()) {
            if (rng.Chance(0.5))
                Click(FormMenu->ToolButton5);
            else
                FormMenu->close();
        }
    });
    Check(ProgramEnded(), QStringLiteral("closing the theory window ends the program"));
    Check(!FormHello->isVisible() && !FormMenu->isVisible(), QStringLiteral("no window is left"));
    DestroyWindowSet();
}

void SoakTest::Register(Rng& rng)
{
    if (rng.Chance(0.2)) {
        // Start with something missing: the warning, once, and the registration stays.
        if (rng.Chance(0.5))
            Type(FormHello->EditSoname, QStringLiteral("x"));
        QString text, caption;
        WhenBox([&](QMessageBox* box) {
            text = box->text();
            caption = box->windowTitle();
            box->close();
        });
        Click(FormHello->BBStart);
        Check(text == QStringLiteral("Введите д\u0061нны\u0065 !") && caption == "Warning",
            QStringLiteral("the warning for missing registration: ") + text);
        Check(FormHello->isVisible() && FormHello->GroupBoxHello->isVisible(),
            QStringLiteral("the registration stays after the warning"));
        FormHello->EditSoname->clear();
        FormHello->EditGroup->clear();
    }
    const QString soname = Registration(rng), group = Registration(rng);
    FormHello->EditSoname->setFocus();
    Type(FormHello->EditSoname, soname);
    FormHello->EditGroup->setFocus();
    Type(FormHello->EditGroup, group);
    m_soname = FormHello->EditSoname->text();
    m_group = FormHello->EditGroup->text();
    // Up to the length each edit takes.
    Check(m_soname == soname.toUpper().left(kLongestSurname)
            && m_group == group.toUpper().left(kLongestGroup),
        QStringLiteral("the edits hold what was typed in upper case: ") + m_soname);
}

void SoakTest::BeforeTest(Rng& rng)
{
    if (rng.Chance(0.4)) {
        // Either side of the threshold, often within a few pixels of it.
        const int width = rng.Chance(0.3) ? rng.Int(596, 604) : rng.Int(kLeast.width(), 900);
        FormMenu->SetOuterSize(width, rng.Int(kLeast.height(), 700));
        ++m_counts.resizes;
    }
    if (rng.Chance(0.06))
        TheoryPlay(rng);
    if (m_sessionOver)
        return;
    if (rng.Chance(0.08)) {
        ++m_counts.resultViews;
        QStringList shown;
        bool stayed = false;
        WhileOpen(FormMenu->ToolButton3, FormOzenka, [&] {
            shown = ResultTexts();
            QTest::keyClick(FormOzenka, Qt::Key_Escape);
            stayed = FormOzenka->isVisible();
            FormOzenka->close();
        });
        Check(shown == m_lastResult,
            QStringLiteral("the result window shows the last finished run: ") + shown.join(u'|'));
        Check(stayed, QStringLiteral("Escape leaves the result window open"));
        Check(FormMenu->isVisible(), QStringLiteral("the theory window is back after the result"));
    }
    if (rng.Chance(0.03)) {
        WhileOpen(FormMenu->ToolButton4, &AboutWindow(), [] { FormAbout->close(); });
        Check(FormMenu->isVisible(), QStringLiteral("the theory window is back after about"));
    }
}

void SoakTest::TheoryPlay(Rng& rng)
{
    QScrollArea* page = FormMenu->Pages().at(std::size_t(m_lab - 1));
    QList<QWidget*> starts;
    for (auto* chart : page->findChildren<canvas::Chart*>())
        starts << chart;
    for (auto* button : page->findChildren<QPushButton*>())
        starts << button;
    // A page without charts or buttons has nothing to play.
    if (starts.isEmpty())
        return;
    ++m_counts.theoryPlays;
    // Injections draw from a generator of their own. How many draws they make depends on how many
    // waits the drawings have, and on the session's generator that would shift every later
    // decision.
    m_playRng = std::make_unique<Rng>(rng.Next());
    m_injectionBudget = rng.Int(0, 4);
    m_inTest = false;
    m_closeRequested = false;
    QWidget* start = starts.at(rng.Int(0, int(starts.size()) - 1));
    // The click needs the widget scrolled into the visible part of the page.
    page->ensureWidgetVisible(start);
    Click(start);
    Check(!canvas::DrawingRunning(), QStringLiteral("every drawing has ended"));
    // The close request was made inside the click above. By now the drawing has unwound and the
    // window must be gone.
    if (m_closeRequested) {
        ++m_counts.sessionsEndedDuringPlay;
        m_sessionOver = true;
        Check(!FormMenu->isVisible(), QStringLiteral("the theory window closed during a play"));
    } else {
        Check(FormMenu->isVisible() && page->isVisible(),
            QStringLiteral("the page is still shown after its animation"));
    }
}

// In the middle of a drawing: what a student and the window system may do meanwhile.
void SoakTest::OnPlayWait()
{
    // The order matters: the generator may be absent, and nothing is drawn from it once the budget
    // is spent. The chance applies to each wait, so 0.002 means about one injection in 500 waits.
    if (!m_playRng || m_injectionBudget <= 0 || !m_playRng->Chance(0.002))
        return;
    // Taken off before acting, because a click below may replay an animation whose waits come back
    // into this function. The budget is what bounds that nesting.
    --m_injectionBudget;
    ++m_counts.playInjections;
    Rng& rng = *m_playRng;
    // A close request in one injection of twenty.
    const int what = rng.Int(0, 19) == 0 ? 0 : rng.Int(1, 9);
    Trace(QStringLiteral("injection %1 during a play").arg(what));
    if (!m_inTest) {
        QScrollArea* page = FormMenu->Pages().at(std::size_t(m_lab - 1));
        // 1 to 9 are equally likely, so a third of them resize the window and 4 to 9 click on a
        // chart.
        switch (what) {
        case 0:
            m_closeRequested = true;
            FormMenu->close();
            break;
        case 1:
        case 2:
        case 3:
            FormMenu->SetOuterSize(rng.Int(kLeast.width(), 900), rng.Int(kLeast.height(), 700));
            break;
        default: {
            const auto charts = page->findChildren<canvas::Chart*>();
            if (!charts.isEmpty())
                Click(charts.at(rng.Int(0, int(charts.size()) - 1)));
        }
        }
        return;
    }
    TFormTest2* t = FormTest2;
    switch (what) {
    case 0:
        // One close request per run is enough, and only while there is a window to close.
        if (!m_closeRequested && t->isVisible()) {
            m_closeRequested = true;
            t->close();
            Check(t->isVisible(), QStringLiteral("a close request waits for the drawing's end"));
        }
        break;
    case 1:
    case 2: {
        // These ticks must not count, so they are not added to m_expectedSeconds either.
        const int seconds = Run().VremyaSek, sdvig = Run().Sdvig;
        t->Timer1Timer();
        Check(Run().VremyaSek == seconds && Run().Sdvig == sdvig,
            QStringLiteral("the clock does not count during a drawing"));
        break;
    }
    case 3:
    case 4: {
        // Anchored controls follow at once; what only the program's layout sets waits.
        const auto places = [t] {
            return QList<int> { t->ChartAnima->y(), t->ChartImage->y(),
                t->LabelVopros->font().pixelSize(), t->LabelVopros2->font().pixelSize(),
                t->CheckListBox1->font().pixelSize() };
        };
        // Taken just before and just after the resize, with the drawing still unfinished, since
        // this function is called from within it.
        const QList<int> before = places();
        t->resize(
            rng.Int(kLeast.width(), 900) - ui::kFrame.width(), rng.Int(kLeastClient.height(), 680));
        Check(places() == before, QStringLiteral("the layout waits for the drawing's end"));
        ++m_counts.resizes;
        break;
    }
    default:
        if (t->ChartAnima->isVisible())
            Click(t->ChartAnima, { rng.Int(1, 500), rng.Int(1, 200) });
    }
}

void SoakTest::TakeTest(int session, int run)
{
    m_where = QStringLiteral("OKS7_SOAK_SESSION %1 run %2").arg(session).arg(run);
    SetWhere(m_where);
    ++m_counts.runs;
    // Seeded from the session and the run's number rather than drawn from the session's generator,
    // so what happens inside a run does not change how the session goes on.
    Rng rng(Mix(Mix(m_seed, quint64(m_lab) << 32 | quint64(session)), quint64(run)));
    // The program's generator and shift as this run's seed says, so a session replays alike.
    SetRandomState(quint32(rng.Next()));
    Run().Sdvig = rng.Int(0, 9);
    m_playRng = std::make_unique<Rng>(rng.Next());
    // Every injection that replays an animation costs a whole play: a few per run.
    m_injectionBudget = rng.Int(0, 4);
    m_inTest = true;
    m_closeRequested = false;
    m_expectedRight = 0;
    m_expectedSeconds = 0;
    m_answered = 0;
    m_asked.clear();
    m_boxSeen = false;
    m_complete = false;

    const QStringList resultBefore = ResultTexts();
    // What waits for this run's grade box goes with the run.
    QObject scope;
    // Taken before the click, while the theory window is still where the test window has to
    // appear.
    const QRect place = FormMenu->geometry();
    WhileOpen(FormMenu->ToolButton2, FormTest2, [&] {
        Check(
            FormTest2->geometry() == place, QStringLiteral("the test opens in the theory's place"));
        RunBody(rng, resultBefore, scope);
    });
    m_inTest = false;
    // Without a generator OnPlayWait does nothing, so drawings after the run are left alone.
    m_playRng.reset();

    TFormTest2* t = FormTest2;
    Check(!t->isVisible() && FormMenu->isVisible(),
        QStringLiteral("the theory window is back after the test"));
    Check(!t->Timer1->isActive() && Run().Minuty == 0,
        QStringLiteral("the clock stops when the test window closes"));
    Check(!canvas::DrawingRunning(), QStringLiteral("every drawing has ended"));
    if (m_complete) {
        ++m_counts.complete;
        // In the order of ResultTexts: surname, group, questions asked, right answers, time,
        // grade. The last three come from the soak's own tally.
        const QStringList expected { m_soname, m_group, QStringLiteral("30"),
            QString::number(m_expectedRight), ClockText(m_expectedSeconds),
            GradeOfThirty(m_expectedRight) };
        Check(ResultTexts() == expected,
            QStringLiteral("the result of a finished run: %1, expected %2")
                .arg(ResultTexts().join(u'|'), expected.join(u'|')));
        Check(Run().KolVerno == m_expectedRight
                && Run().KolVerno + Run().KolNeverno == QuestionsPerRun,
            QStringLiteral("the counts add up to 30: %1 + %2")
                .arg(Run().KolVerno)
                .arg(Run().KolNeverno));
        // A set drops repeats, so 30 entries in it mean 30 different questions. The default of -1
        // covers an empty list, which then fails the check.
        Check(m_asked.size() == QuestionsPerRun && m_asked.value(0, -1) == 0
                && int(std::set<int>(m_asked.begin(), m_asked.end()).size()) == QuestionsPerRun,
            QStringLiteral("question 0 first, then 29 others, none twice"));
        m_lastResult = ResultTexts();
    } else {
        ++m_counts.abandoned;
        Check(ResultTexts() == resultBefore, QStringLiteral("an early close leaves no result"));
    }
}

void SoakTest::RunBody(Rng& rng, const QStringList& resultBefore, const QObject& scope)
{
    TFormTest2* t = FormTest2;
    // The threshold is compared with the outer width, so the frame is added to the inner width
    // that Qt reports.
    const bool large = t->width() + ui::kFrame.width() >= TFormTest2::LargeLayoutWidth;
    // KolZadano is already 1 because showing question 0 counts as asking it.
    Check(Run().NomerVoprosa == 0 && Run().KolZadano == 1 && t->LabelVerno->text() == "0"
            && t->LabelNeverno->text() == "0" && Run().VremyaSek == 0,
        QStringLiteral("a run starts from question 0 with zero counts and clock"));
    Check(InLayout(*t, large), QStringLiteral("the test window opens in the theory's layout"));
    Check(t->Timer1->isActive(), QStringLiteral("the clock runs from the opening"));
    t->Timer1->stop(); // the soak's own ticks only, so a session replays alike
    // -1 matches no question, so about 65 runs in 100 are not closed on purpose.
    const int abandonAt = rng.Chance(0.35) ? rng.Int(0, QuestionsPerRun - 1) : -1;

    for (int i = 0; i < QuestionsPerRun && !m_stop; ++i) {
        // An answer brings up the next question, and a close request made during that question's
        // animation shows only here.
        if (!t->isVisible()) {
            ++m_counts.abandonedDuringPlay; // a close request made during a play
            return;
        }
        const vopr& q = Current();
        m_asked << Run().NomerVoprosa;
        ++m_counts.kinds[KindOf(q)];
        Trace(QStringLiteral("question %1 (kind %2) as answer %3")
                  .arg(Run().NomerVoprosa)
                  .arg(int(KindOf(q)))
                  .arg(i + 1));
        Check(ShownKind(*t) == KindOf(q),
            QStringLiteral("question %1 shown in its kind").arg(Run().NomerVoprosa));
        const QLabel* text
            = KindOf(q) == VoprKind::TypedWithAnima ? t->LabelVopros2 : t->LabelVopros;
        Check(text->text() == q.vopros,
            QStringLiteral("question %1 shows its text").arg(Run().NomerVoprosa));

        // Each call stands for one second of the clock, so the expected time grows in step with
        // it.
        for (int ticks = rng.Chance(0.3) ? rng.Int(1, 20) : 0; ticks > 0;
             --ticks, ++m_expectedSeconds)
            t->Timer1Timer();
        if (rng.Chance(0.05)) {
            QTest::keyClick(t, Qt::Key_Escape);
            Check(t->isVisible(), QStringLiteral("Escape does not close the test window"));
        }
        if (i == abandonAt) {
            Trace(QStringLiteral("close box"));
            t->close(); // the close box
            Check(!t->isVisible(), QStringLiteral("the close box closes the test window"));
            return;
        }
        if (i == QuestionsPerRun - 1) {
            // Arranged before the last answer, because the box opens while that answer is being
            // given. The handler refers to locals of TakeTest, so it is tied to scope: if a close
            // request ends the run and no box comes, it does not outlive them.
            WhenBox(
                [this, &rng, &resultBefore, t](QMessageBox* box) {
                    m_boxSeen = true;
                    Trace(QStringLiteral("grade box: ") + box->text());
                    Check(box->text()
                                == QStringLiteral("Bce вопросы заданы. Оценка : ")
                                    + GradeOfThirty(m_expectedRight)
                            && box->windowTitle() == "Confirm"
                            && box->icon() == QMessageBox::Question && box->buttons().size() == 1,
                        QStringLiteral("the grade box: ") + box->text());
                    Check(ResultTexts() == resultBefore && t->isVisible(),
                        QStringLiteral("the result is filled only after the grade box"));
                    if (rng.Chance(0.15)) {
                        t->resize(rng.Int(kLeast.width(), 900) - ui::kFrame.width(),
                            rng.Int(kLeastClient.height(), 680));
                        ++m_counts.resizes;
                    }
                    if (rng.Chance(0.1)) {
                        // This must not spoil the run: the thirtieth answer is given, so TakeTest
                        // still expects a full result.
                        t->close(); // a close request while the box is up
                        ++m_counts.boxCloses;
                    }
                    // The box has one button, so all four ways of leaving it must end the run
                    // alike.
                    switch (rng.Int(0, 3)) {
                    case 0:
                        Click(box->button(QMessageBox::Ok));
                        break;
                    case 1:
                        QTest::keyClick(box, Qt::Key_Return);
                        break;
                    case 2:
                        QTest::keyClick(box, Qt::Key_Escape);
                        break;
                    default:
                        box->close();
                    }
                },
                &scope);
        }
        // False means the window closed before the reply was sent, so neither tally was touched.
        if (!(q.vybor ? AnswerChoice(rng, q) : AnswerTyped(rng, q))) {
            ++m_counts.abandonedDuringPlay; // a close request made during a replay
            return;
        }
        ++m_answered;
        ++m_counts.answers;
        if (i < QuestionsPerRun - 1 && t->isVisible()) {
            // After the first answer (i = 0) two questions have been presented, the first and the
            // one now shown. If a close request ended the run meanwhile, the visibility test above
            // skips this.
            Check(Run().KolZadano == i + 2,
                QStringLiteral("one question presented per answer: %1 after answer %2 to %3")
                    .arg(Run().KolZadano)
                    .arg(i + 1)
                    .arg(m_asked.last()));
            // Wrong answers are what remains: after 5 answers with 3 right the second counter must
            // show 2.
            Check(t->LabelVerno->text() == QString::number(m_expectedRight)
                    && t->LabelNeverno->text() == QString::number(i + 1 - m_expectedRight),
                QStringLiteral("the counters after answer %1: %2 and %3, expected %4 right")
                    .arg(i + 1)
                    .arg(t->LabelVerno->text(), t->LabelNeverno->text())
                    .arg(m_expectedRight));
        }
    }
    m_complete = m_answered == QuestionsPerRun;
    Check(m_complete == m_boxSeen, QStringLiteral("the grade box comes after the 30th answer"));
    Check(!m_complete || !t->isVisible(),
        QStringLiteral("the test window closes after the grade box"));
}

bool SoakTest::AnswerTyped(Rng& rng, const vopr& q)
{
    TFormTest2* t = FormTest2;
    const VoprKind kind = KindOf(q);
    const Reply reply = HostileReply(rng, q, Run().Voprosy);
    ++m_counts.replies[QString::fromLatin1(reply.name)];
    t->EditOtvet->setFocus();
    if (reply.paste)
        Paste(t->EditOtvet, reply.text);
    else
        Type(t->EditOtvet, reply.text);
    if (rng.Chance(0.15)) {
        const QString before = t->EditOtvet->text();
        const bool crossing = rng.Chance(0.5);
        // A crossing picks a width on the other side of the threshold. From an outer width of 640
        // it draws 539 to 599, otherwise 600 to 900. The literals 599 and 600 go together with
        // LargeLayoutWidth and have to change with it.
        const int outer = t->width() + ui::kFrame.width();
        const int width = crossing
            ? (outer >= TFormTest2::LargeLayoutWidth ? rng.Int(kLeast.width(), 599)
                                                     : rng.Int(600, 900))
            : (outer >= TFormTest2::LargeLayoutWidth ? rng.Int(600, 900)
                                                     : rng.Int(kLeast.width(), 599));
        const QSize sizeBefore = t->size();
        t->resize(width - ui::kFrame.width(), rng.Int(kLeastClient.height(), 680));
        ++m_counts.resizes;
        m_counts.crossings += crossing;
        Trace(QStringLiteral("resize to %1").arg(width));
        if (!t->isVisible())
            return false; // a close request made during the replay
        // A resize made during the replay may have followed; the last size counts.
        const int now = t->width() + ui::kFrame.width();
        Check(InLayout(*t, now >= TFormTest2::LargeLayoutWidth),
            QStringLiteral("the layout follows a resize to %1").arg(now));
        // A resize to the size the window already has is none, and presents nothing anew.
        const bool represented = t->size() != sizeBefore
            && (kind == VoprKind::TypedWithImage || kind == VoprKind::TypedWithAnima);
        Check(t->EditOtvet->text() == (represented ? QString() : before),
            QStringLiteral("a resize empties the reply of diagram and animation questions only"));
    }
    if (kind == VoprKind::TypedWithAnima && rng.Chance(0.1)) {
        Trace(QStringLiteral("click on the animation"));
        Click(t->ChartAnima, { rng.Int(1, 500), rng.Int(1, 200) });
        if (!t->isVisible())
            return false;
        Check(t->EditOtvet->text().isEmpty() && t->LabelVopros2->text() == q.vopros,
            QStringLiteral("a click on the animation replays it and empties the reply"));
    }
    // Judged by what the edit holds now, not by what was put in: the edit turns letters to upper
    // case, and a resize or a replay may have emptied it, which makes a right reply wrong.
    const QString held = t->EditOtvet->text();
    const bool right = Accepted(held, q.otvet);
    Check(!(reply.mustBeWrong && right), QStringLiteral("a %1 reply is accepted").arg(reply.name));
    m_expectedRight += right;
    Trace(QStringLiteral("reply %1, held \"%2\", right %3").arg(reply.name, held).arg(right));
    // Key_Return is the main Enter key and Key_Enter the one on the keypad; both must do what the
    // button does.
    switch (rng.Int(0, 2)) {
    case 0:
        Click(t->Dalee);
        break;
    case 1:
        QTest::keyClick(t->EditOtvet, Qt::Key_Return);
        break;
    default:
        QTest::keyClick(t->EditOtvet, Qt::Key_Enter);
    }
    return true;
}

bool SoakTest::AnswerChoice(Rng& rng, const vopr& q)
{
    TFormTest2* t = FormTest2;
    QListWidget* list = t->CheckListBox1;
    std::vector<int> rows;
    switch (rng.Int(0, 4)) {
    // If every filled variant is correct, nothing is added and the answer is right.
    case 0: // one wrong tick too many, when there is a wrong variant
        for (int k = 0; k < 7; ++k) {
            if (q.verno[std::size_t(k)])
                rows.push_back(k);
        }
        for (int k = 0; k < 7; ++k) {
            if (!q.verno[std::size_t(k)] && !q.vari[std::size_t(k)].isEmpty()) {
                rows.push_back(k);
                break;
            }
        }
        break;
    case 1: // nothing
        break;
    case 2: // random clicks, empty rows included
        // A row can be drawn more than once, so the rows listed here do not say what ends up
        // ticked.
        for (int n = rng.Int(1, 12); n > 0; --n)
            rows.push_back(rng.Int(0, 6));
        break;
    default: // the correct variants
        for (int k = 0; k < 7; ++k) {
            if (q.verno[std::size_t(k)])
                rows.push_back(k);
        }
    }
    for (int row : rows)
        Tick(list, row);
    if (rng.Chance(0.1)) {
        const int width = rng.Int(kLeast.width(), 900);
        t->resize(width - ui::kFrame.width(), rng.Int(kLeastClient.height(), 680));
        ++m_counts.resizes;
    }
    // Read from the list itself after the clicks and the resize. All seven rows have to match: a
    // correct variant left out is as wrong as a wrong one ticked.
    bool right = true;
    for (int k = 0; k < 7; ++k) {
        const bool ticked = list->item(k)->checkState() == Qt::Checked;
        Check(!ticked || !q.vari[std::size_t(k)].isEmpty(),
            QStringLiteral("an empty row is never ticked"));
        right &= ticked == q.verno[std::size_t(k)];
    }
    m_expectedRight += right;
    ++m_counts.replies[QStringLiteral("choice")];
    Trace(QStringLiteral("ticks %1, right %2").arg(rows.size()).arg(right));
    if (rng.Chance(0.5))
        Click(t->Dalee1);
    else
        QTest::keyClick(list, Qt::Key_Return);
    return true;
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
