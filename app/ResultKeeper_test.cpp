#include "app/ResultKeeper.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "results/ResultRecord.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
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

} // namespace

class ResultKeeperTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneBoxPerFailedResult();
    void unsavedAtTheEndGoesToStandardError();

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
    QCOMPARE(keeper::UnsavedCount(), 0);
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

QTEST_MAIN(ResultKeeperTest)
#include "ResultKeeper_test.moc"
