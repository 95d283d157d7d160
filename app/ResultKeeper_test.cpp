#include "app/ResultKeeper.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "results/ResultRecord.h"
#include "results/ResultsFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

// Closes every message box that comes up while it lives, counting them.
struct BoxCloser
{
    int boxes = 0;
    QString lastText;
    QTimer timer;
    BoxCloser()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                lastText = box->text();
                box->accept();
            }
        });
        timer.start();
    }
};

// Standard error, written to a file while the object lives.
class CapturedStandardError
{
public:
    CapturedStandardError()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    QByteArray Take()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A share that takes the file and then does not answer until it is let go.
class HungShare : public results::FileCalls
{
public:
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_released; });
        return FileCalls::Write(fd, data, size);
    }
    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

void FinishRun(int right)
{
    Run().Voprosy = VoprosyLab2;
    keeper::RunStarted();
    for (int i = 0; i < QuestionsPerRun; ++i)
        keeper::TypedJudged(i, QStringLiteral("ОТВЕТ %1").arg(i), i < right);
    Run().KolVerno = right;
    Run().KolNeverno = QuestionsPerRun - right;
    Run().Vremya = QStringLiteral("3:5");
    keeper::RunEnded();
}

// The program's end as it happens to a real one, in a process of its own: a test finished whose
// save failed (the folder missing), then `way`: "exit" (exit() from a library, as Qt's
// platform plugin ends the program when the display goes), "back, then exit" (the folder made
// first), "display" (a window on the display and the event loop, until the display goes).
int EndAs(int argc, char* argv[])
{
    const QByteArray way = argv[2];
    QApplication app(argc, argv);
    keeper::SetWaits(300, 2000);
    Run().Nomer = 2;
    Run().Caption = QStringLiteral("Процедура вхождения в связь (фазирование)");
    Run().Soname = QStringLiteral("ПЕТРОВ");
    Run().Group = QStringLiteral("ИС-21");
    {
        BoxCloser closer;
        FinishRun(23);
        keeper::SaveFinishedRun(nullptr);
        if (closer.boxes != 1 || keeper::UnsavedCount() != 1)
            return 7;
    }
    if (way == "back, then exit")
        QDir().mkpath(qEnvironmentVariable("OKS7_RESULTS_DIR"));
    QWidget window;
    window.show();
    std::fputs("kept\n", stdout);
    std::fflush(stdout);
    if (way == "display") {
        QTimer::singleShot(30000, [] { QCoreApplication::exit(5); });
        return app.exec(); // ended by the display's loss, from inside the loop
    }
    std::exit(1);
}

} // namespace

class ResultKeeperTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneBoxPerFailedResult();
    void unsavedAtTheEndGoesToStandardError();
    void hungFolderHoldsNothing();
    void keptOnEveryWayOfEnding_data();
    void keptOnEveryWayOfEnding();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    QString m_folder; // missing until a test makes it
};

void ResultKeeperTest::init()
{
    keeper::Reset();
    Run().Nomer = 2;
    Run().Caption = QStringLiteral("Процедура вхождения в связь (фазирование)");
    Run().Soname = QStringLiteral("ПЕТРОВ");
    Run().Group = QStringLiteral("ИС-21");
    qputenv("XDG_CONFIG_DIRS", m_config.path().toUtf8());
    m_folder = m_dir.filePath(QStringLiteral("missing-") + QTest::currentTestFunction());
    qputenv("OKS7_RESULTS_DIR", m_folder.toUtf8());
}

void ResultKeeperTest::cleanup()
{
    Run().ClearAttempt();
    qunsetenv("OKS7_RESULTS_DIR");
    qunsetenv("XDG_CONFIG_DIRS");
}

void ResultKeeperTest::oneBoxPerFailedResult()
{
    BoxCloser closer;
    FinishRun(25);
    keeper::SaveFinishedRun(nullptr);
    QCOMPARE(closer.boxes, 1);
    QVERIFY(closer.lastText.startsWith("Результат не сохранён."));
    // The quiet retries tell nothing more.
    keeper::RetryUnsaved();
    keeper::RetryUnsaved();
    QCOMPARE(closer.boxes, 1);
    QCOMPARE(keeper::UnsavedCount(), 1);
    // The next result fails too: one box for it, both kept, oldest first.
    FinishRun(10);
    keeper::SaveFinishedRun(nullptr);
    QCOMPARE(closer.boxes, 2);
    QCOMPARE(keeper::UnsavedCount(), 2);
    QVERIFY(QDir().mkpath(m_folder));
    keeper::RetryUnsaved();
    // The retry runs on the saving thread.
    QTRY_COMPARE(keeper::UnsavedCount(), 0);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 2);
    QCOMPARE(closer.boxes, 2);
}

void ResultKeeperTest::unsavedAtTheEndGoesToStandardError()
{
    BoxCloser closer;
    FinishRun(27);
    keeper::SaveFinishedRun(nullptr);
    QCOMPARE(keeper::UnsavedCount(), 1);
    CapturedStandardError err;
    keeper::RetryBeforeExit();
    const QByteArray text = err.Take();
    const QByteArray head
        = "oks7: result not saved in " + m_folder.toUtf8() + "; the record follows\n";
    QVERIFY2(text.startsWith(head), text.constData());
    // The record itself, whole: an administrator can put it into the folder by hand.
    const results::ReadResult read = results::FromJson(text.mid(head.size()));
    QVERIFY2(read.record, qPrintable(read.why));
    QCOMPARE(read.record, results::FromJson(results::ToJson(*keeper::LastRecord())).record);
    QCOMPARE(read.record->right, 27);
    QCOMPARE(read.record->shownTime, "3:5");
    QCOMPARE(read.record->surname, "ПЕТРОВ");
    QCOMPARE(read.record->lab, 2);
    QCOMPARE(read.record->answers.size(), QuestionsPerRun);
}

void ResultKeeperTest::hungFolderHoldsNothing()
{
    QVERIFY(QDir().mkpath(m_folder));
    keeper::SetWaits(300, 500);
    HungShare share;
    results::UseFileCalls(&share);
    BoxCloser closer;
    // Counts while the grade box's save waits: the event loop runs, the windows repaint.
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(20);
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();
    FinishRun(25);
    keeper::SaveFinishedRun(nullptr);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    // The student is told that the result is kept, once.
    QCOMPARE(closer.boxes, 1);
    QCOMPARE(closer.lastText, keeper::SlowMessage(QFileInfo(m_folder).absoluteFilePath()));
    QCOMPARE(keeper::UnsavedCount(), 1);
    keeper::RetryUnsaved(); // returns at once, the share still hung
    QCOMPARE(closer.boxes, 1);

    // The end waits its while, then the record goes to standard error, whole.
    CapturedStandardError err;
    keeper::RetryBeforeExit();
    const QByteArray text = err.Take();
    const QByteArray head
        = "oks7: result not saved in " + m_folder.toUtf8() + "; the record follows\n";
    QVERIFY2(text.startsWith(head), text.constData());
    QCOMPARE(results::FromJson(text.mid(head.size())).record->right, 25);

    // Once the share answers, the file is written whole after all.
    share.Release();
    QTRY_COMPARE(keeper::UnsavedCount(), 0);
    results::UseFileCalls(nullptr);
    keeper::SetWaits(5000, 10000);
    const QStringList files = QDir(m_folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(QDir(m_folder).filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(results::FromJson(file.readAll()).record->right, 25);
}

void ResultKeeperTest::keptOnEveryWayOfEnding_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("printed"); // the record on standard error, else saved at the end
    QTest::newRow("exit() from a library") << "exit" << true;
    QTest::newRow("the folder back, then exit(): saved on the way out")
        << "back, then exit" << false;
    QTest::newRow("the X display goes") << "display" << true;
}

void ResultKeeperTest::keptOnEveryWayOfEnding()
{
    QFETCH(QString, way);
    QFETCH(bool, printed);
    m_folder = m_dir.filePath(QStringLiteral("missing, then ") + way); // a folder of each row's own
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess server;
    if (way == u"display") {
        // An X server of its own, to be killed under the program.
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        QVERIFY2(!xvfb.isEmpty(), "Xvfb is not installed");
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(xvfb, { "-displayfd", "1", "-nolisten", "tcp" });
        QVERIFY(server.waitForStarted());
        QVERIFY(QTest::qWaitFor([&server] { return server.canReadLine(); }, 10000));
        const QByteArray number = server.readLine().trimmed();
        env.insert("DISPLAY", ":" + QString::fromLatin1(number));
        env.insert("QT_QPA_PLATFORM", "xcb");
    }
    env.insert("OKS7_RESULTS_DIR", m_folder);
    env.insert("XDG_CONFIG_DIRS", m_config.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(), { "--end-as", way });
    QVERIFY(program.waitForStarted());
    if (!QTest::qWaitFor([&program] { return program.canReadLine(); }, 20000))
        QFAIL(qPrintable(QStringLiteral("no save tried; status %1, state %2: %3")
                             .arg(program.exitCode())
                             .arg(int(program.state()))
                             .arg(QString::fromUtf8(program.readAllStandardError()))));
    QCOMPARE(program.readLine(), "kept\n");
    if (way == u"display") {
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
    }
    QVERIFY2(
        program.state() == QProcess::NotRunning || program.waitForFinished(20000), "still running");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray err = program.readAllStandardError();
    const QByteArray head
        = "oks7: result not saved in " + m_folder.toUtf8() + "; the record follows\n";
    const qsizetype at = err.indexOf(head);
    const QStringList files = QDir(m_folder).entryList(QDir::Files);
    if (printed) {
        QVERIFY2(at >= 0, err.constData());
        QCOMPARE(err.count(head), 1);
        // The record is one JSON object; what a process ended by exit() prints after it (a
        // sanitizer's report, say) is not the record's.
        const QByteArray tail = err.mid(at + head.size());
        const qsizetype end = tail.indexOf("\n}\n");
        QVERIFY2(end >= 0, tail.constData());
        const results::ReadResult read = results::FromJson(tail.left(end + 3));
        QVERIFY2(read.record, qPrintable(read.why));
        QCOMPARE(read.record->right, 23);
        QCOMPARE(files.size(), 0);
    } else {
        QVERIFY2(at < 0, err.constData());
        QCOMPARE(files.size(), 1);
    }
}

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--end-as") == 0)
        return EndAs(argc, argv);
    QApplication app(argc, argv);
    ResultKeeperTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "ResultKeeper_test.moc"
