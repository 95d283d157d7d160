// The road of a whole lab with a results folder set, in-process with the instant pacer: the file
// written at the grade box, its fields against the result window, the slip Ctrl+P prints; and the
// folder missing, read-only or vanishing during the test.

#include "Drive.h"
#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/ResultKeeper.h"
#include "app/ResultSlip.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "app/Zastavka.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "results/ResultsFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <unistd.h>

using namespace e2e;

namespace {

constexpr int kRight = 22;

QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// What the road did and saw.
struct Road
{
    QList<results::Answer> given;
    QString failureBox;
    QStringList shown;
    int filesWhileResultOpen = -1;
    std::optional<results::Record> printed;
};

} // namespace

class ResultsRoadTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void road_data();
    void road();

private:
    void Walk(int lab, const std::function<void()>& beforeLastAnswer,
        const std::function<void()>& beforeResultWindow, const std::function<void()>& beforeExit);
    void TakeTheTest(const std::function<void()>& beforeLastAnswer);

    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    QString m_folder;
    Road m_road;
};

void ResultsRoadTest::init()
{
    keeper::Reset();
    m_road = {};
    // No system configuration of the machine's own is looked at.
    qputenv("XDG_CONFIG_DIRS", m_config.path().toUtf8());
}

void ResultsRoadTest::cleanup()
{
    qunsetenv("OKS7_RESULTS_DIR");
    qunsetenv("XDG_CONFIG_DIRS");
    SlipPrinterInUse() = {};
    QFile::setPermissions(
        m_dir.filePath("read-only"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ResultsRoadTest::road_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("folder"); // under the test's folder; "-": none configured
    QTest::addColumn<QString>("failure"); // the failure box's reason; empty: no box
    QTest::addColumn<QString>("when"); // what happens to the folder on the way
    QTest::addColumn<int>("filesWhileResultOpen");
    QTest::addColumn<int>("filesAtTheEnd");
    QTest::newRow("nothing configured: nothing written") << 3 << "-"
                                                         << ""
                                                         << "" << 0 << 0;
    QTest::newRow("folder set: one file at the grade box") << 2 << "results"
                                                           << ""
                                                           << "" << 1 << 1;
    QTest::newRow("missing, made before the result window: saved when it opens")
        << 4 << "missing"
        << "папка не найдена"
        << "made before the result window" << 1 << 1;
    QTest::newRow("vanishing during the test, back before exit: saved at the end")
        << 1 << "vanishing"
        << "папка не найдена"
        << "back before exit" << 0 << 1;
    QTest::newRow("vanishing, back, then SIGTERM (a logout): saved before the end")
        << 2 << "vanishing"
        << "папка не найдена"
        << "back, then SIGTERM" << 0 << 1;
    QTest::newRow("read-only: kept, told, never lost silently") << 3 << "read-only"
                                                                << "нет прав на запись в папку"
                                                                << "" << 0 << 0;
}

void ResultsRoadTest::road()
{
    QFETCH(int, lab);
    QFETCH(QString, folder);
    QFETCH(QString, failure);
    QFETCH(QString, when);
    QFETCH(int, filesWhileResultOpen);
    QFETCH(int, filesAtTheEnd);

    m_folder = m_dir.filePath(folder);
    QString configured = m_folder;
    if (folder == u"results" || folder == u"vanishing")
        QVERIFY(QDir().mkpath(m_folder));
    if (folder == u"read-only") {
        QVERIFY(QDir().mkpath(m_folder));
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        // The superuser writes into any folder of ours; sysfs refuses even it a new file.
        if (::geteuid() == 0)
            configured = QStringLiteral("/sys");
    }
    if (folder != u"-")
        qputenv("OKS7_RESULTS_DIR", configured.toUtf8());
    const QStringList before
        = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const auto make = [this] { QVERIFY(QDir().mkpath(m_folder)); };
    const auto nothing = [] {};
    const std::function<void()> beforeLastAnswer = folder == u"vanishing"
        ? std::function<void()>([this] { QVERIFY(QDir(m_folder).removeRecursively()); })
        : nothing;
    const std::function<void()> beforeResult
        = when == u"made before the result window" ? std::function<void()>(make) : nothing;
    const auto signalled = [this] {
        QVERIFY(QDir().mkpath(m_folder));
        ::raise(SIGTERM);
        // Only the signal ends the program here: the theory window is still open.
        QVERIFY(QTest::qWaitFor([] { return ProgramEnded(); }, 5000));
    };
    const std::function<void()> beforeExit = when == u"back before exit"
        ? std::function<void()>(make)
        : when == u"back, then SIGTERM" ? std::function<void()>(signalled)
                                        : nothing;

    QElapsedTimer wall;
    wall.start();
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    Walk(lab, beforeLastAnswer, beforeResult, beforeExit);
    const double wallSeconds = wall.nsecsElapsed() / 1e9;
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(m_road.failureBox.isEmpty(), failure.isEmpty());
    if (!failure.isEmpty()) {
        QCOMPARE(m_road.failureBox,
            keeper::UnsavedMessage(QFileInfo(configured).absoluteFilePath(),
                m_road.failureBox.section("Причина: ", 1).section('\n', 0, 0)));
        QVERIFY2(m_road.failureBox.contains("Причина: " + failure), qPrintable(m_road.failureBox));
    }
    // The result window shows the result whatever became of the file.
    QCOMPARE(m_road.shown.mid(2, 1), QStringList { "30" });
    QCOMPARE(m_road.shown[3], QString::number(kRight));
    QCOMPARE(m_road.filesWhileResultOpen, filesWhileResultOpen);

    if (folder == u"-" || folder == u"read-only") {
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(Files(m_folder).size(), 0);
        QCOMPARE(keeper::UnsavedCount(), folder == u"read-only" ? 1 : 0);
        QVERIFY(m_road.printed); // the slip needs no folder
        QCOMPARE(*m_road.printed, *keeper::LastRecord());
        return;
    }
    const QStringList files = Files(m_folder);
    QCOMPARE(files.size(), filesAtTheEnd);
    QCOMPARE(keeper::UnsavedCount(), 0);
    QFile file(QDir(m_folder).filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const results::ReadResult read = results::FromJson(file.readAll());
    QVERIFY2(read.record, qPrintable(read.why));
    const results::Record& r = *read.record;

    // Every field the result window shows, as it shows it.
    QCOMPARE(r.surname, m_road.shown[0]);
    QCOMPARE(r.group, m_road.shown[1]);
    QCOMPARE(QString::number(r.asked), m_road.shown[2]);
    QCOMPARE(QString::number(r.right), m_road.shown[3]);
    QCOMPARE(r.shownTime, m_road.shown[4]);
    QCOMPARE(r.grade, m_road.shown[5]);
    QCOMPARE(r.surname, "ИВАНОВ-ПЕТРОВ");
    QCOMPARE(r.group, "ИС-21");
    QCOMPARE(r.shownTime, "2:5");
    QCOMPARE(r.wrong, QuestionsPerRun - kRight);
    QCOMPARE(r.lab, lab);
    QCOMPARE(r.labTitle, LabTitle(lab));
    // The questions in the order asked, each reply as given and judged.
    QCOMPARE(r.answers, m_road.given);
    const Bank& bank = *BankForLab(lab);
    for (const results::Answer& a : r.answers)
        QCOMPARE(a.kind, KindOf(bank.at(std::size_t(a.index))));
    QVERIFY(r.elapsedSeconds > 0 && r.elapsedSeconds <= wallSeconds);
    QVERIFY(start <= r.started && r.started <= r.finished);
    QVERIFY(r.finished <= QDateTime::currentDateTime());
    QCOMPARE(r.host, QSysInfo::machineHostName());
    QCOMPARE(r.version, results::ProgramVersion());
    // Ctrl+P printed the same result.
    QVERIFY(m_road.printed);
    QCOMPARE(results::FromJson(results::ToJson(*m_road.printed)).record, read.record);
}

void ResultsRoadTest::Walk(int lab, const std::function<void()>& beforeLastAnswer,
    const std::function<void()>& beforeResultWindow, const std::function<void()>& beforeExit)
{
    canvas::ScopedPacer<testsupport::WaitHookPacer> pacer;
    ResetProgramEnded();
    When([] { return FormHello && FormHello->isActiveWindow() && FormTest2 && !FormZast; },
        [=, this] {
            Click(
                Control(FormHello, QByteArray("BitBtnLab" + QByteArray::number(lab)).constData()));
            Type(FormHello->EditSoname, QStringLiteral("иванов-петров"));
            Type(FormHello->EditGroup, QStringLiteral("ис-21"));
            WhileOpen(FormHello->BBStart, FormMenu, [=, this] {
                WhileOpen(
                    FormMenu->ToolButton2, FormTest2, [=, this] { TakeTheTest(beforeLastAnswer); });
                beforeResultWindow();
                SlipPrinterInUse()
                    = [this](QWidget*, const results::Record& r) { m_road.printed = r; };
                WhileOpen(FormMenu->ToolButton3, FormOzenka, [this] {
                    m_road.shown = ResultTexts();
                    // The retry runs on the saving thread: give it its moment.
                    QTest::qWaitFor([] { return keeper::UnsavedCount() == 0; }, 1000);
                    m_road.filesWhileResultOpen = int(Files(m_folder).size());
                    // A window's shortcut works in the active window, as the student's is.
                    FormOzenka->activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(FormOzenka));
                    QTest::keyClick(FormOzenka, Qt::Key_P, Qt::ControlModifier);
                    FormOzenka->close();
                });
                beforeExit();
                if (!ProgramEnded())
                    Click(FormMenu->ToolButton5);
            });
            if (!ProgramEnded() && FormHello)
                FormHello->close();
        },
        10000, [] { EndProgram(); });
    QCOMPARE(RunProgram(*qApp), 0);
}

void ResultsRoadTest::TakeTheTest(const std::function<void()>& beforeLastAnswer)
{
    TFormTest2* t = FormTest2;
    t->Timer1->stop(); // the road's own ticks only, so that the time shown is known
    for (int i = 0; i < QuestionsPerRun; ++i) {
        if (i == 10) {
            for (int s = 0; s < 125; ++s)
                t->Timer1Timer();
        }
        const vopr& q = Run().Voprosy.at(std::size_t(Run().NomerVoprosa));
        results::Answer given;
        given.index = Run().NomerVoprosa;
        given.kind = KindOf(q);
        given.right = (i * 7) % QuestionsPerRun < kRight;
        if (i == QuestionsPerRun - 1) {
            beforeLastAnswer();
            WhenBox([this](QMessageBox* grade) {
                Click(grade->button(QMessageBox::Ok));
                // A failure to save is told in a box of its own, after the grade box.
                When([grade] { return ActiveBox() && ActiveBox() != grade; },
                    [this] {
                        m_road.failureBox = ActiveBox()->text();
                        Click(ActiveBox()->button(QMessageBox::Ok));
                    },
                    300);
            });
        }
        if (q.vybor) {
            // Right: the correct variants; wrong: none ticked.
            for (int k = 0; k < 7 && given.right; ++k) {
                if (q.verno[std::size_t(k)]) {
                    Tick(t->CheckListBox1, k);
                    given.ticked << k + 1;
                }
            }
            Click(t->Dalee1);
        } else {
            Type(t->EditOtvet, given.right ? q.otvet[0].toLower() : QStringLiteral("не знаю"));
            given.typed = t->EditOtvet->text();
            Click(t->Dalee);
        }
        m_road.given << given;
    }
    QVERIFY2(!t->isVisible(), "the test window closes after the grade box");
}

QTEST_MAIN(ResultsRoadTest)
#include "results_road_test.moc"
