#include "ResultsFolder.h"
#include "SampleRecords.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace results;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// The real program with no display of any kind to connect to.
Run Oks7(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OKS7_PROGRAM), args);
    if (!p.waitForFinished(30000))
        return {};
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
}

QDateTime At(int hour)
{
    return QDateTime(QDate(2026, 12, 21), QTime(hour, 0), QTimeZone(3 * 3600));
}

} // namespace

class ResultsCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void prints_data();
    void prints();
    void refuses_data();
    void refuses();
    void help();

private:
    QTemporaryDir m_dir;
};

void ResultsCommandTest::initTestCase()
{
    ResultWriter writer(QStringLiteral("pc"), 1);
    // Whole runs: the questions given first, then the bank's next ones up to 30, answered wrong.
    for (const Record& r : { SampleRun("СИДОРОВ", "ИС-22", 1, { 0, 1 }, { true, true }, At(9)),
             SampleRun("ПЕТРОВ", "ИС-21", 2, { 0, 2 }, { true, false }, At(10)),
             SampleRun("АНИСИМОВ", "ИС-21", 1, { 0, 1 }, { false, true }, At(11)) })
        QVERIFY(writer.Save(r, m_dir.path()).saved);
    for (const auto& [name, bytes] : std::initializer_list<std::pair<const char*, QByteArray>> {
             { "oks7-cut.json", "{\"format\": \"oks7-result\", \"surn" },
             { "notes.txt", "оценки\n" },
             { "oks7-later.json", "{\"format\": \"oks7-result\", \"formatVersion\": 9}" } }) {
        QFile f(m_dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
}

void ResultsCommandTest::prints_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("count"); // lines printed
    QTest::addColumn<QStringList>("lines"); // lines that start so, in this order, among them
    QTest::newRow("class table, by group and surname")
        << QStringList {} << 4
        << QStringList { "Группа  Фамилия ", "ИС-21   АНИСИМОВ  1       1/30 ",
               "ИС-21   ПЕТРОВ    2       1/30 ", "ИС-22   СИДОРОВ   1       2/30 " };
    QTest::newRow("CSV") << QStringList { "--csv" } << 4
                         << QStringList { "Группа,Фамилия,Работа,Верно,Вопросов,",
                                "ИС-21,АНИСИМОВ,1,1,30,", "ИС-21,ПЕТРОВ,2,1,30,",
                                "ИС-22,СИДОРОВ,1,2,30," };
    QTest::newRow("one lab") << QStringList { "--lab", "2" } << 2
                             << QStringList { "Группа", "ИС-21   ПЕТРОВ" };
    QTest::newRow("one group") << QStringList { "--group", "ис-22" } << 2
                               << QStringList { "Группа", "ИС-22   СИДОРОВ" };
    // Each lab's 30 questions asked: a title, a header and 30 rows a lab, a blank line between.
    QTest::newRow("item analysis")
        << QStringList { "--questions" } << 65
        << QStringList { "Работа 1. Работа 1. Результатов: 2", "Вопрос",
               "1       ввод  2      1      0.50 ", "2       ввод  2      2      1.00 ",
               "3       ввод  2      0      0.00 ", "", "Работа 2. Работа 2. Результатов: 1",
               "Вопрос", "1       выбор  1      1      1.00 ",
               "3       ввод   1      0      0.00 " };
    QTest::newRow("item analysis of one lab as CSV")
        << QStringList { "--questions", "--csv", "--lab", "2" } << 31
        << QStringList { "Работа,Вопрос,", "2,1,выбор,1,1,1.00,—,", "2,2,",
               "2,3,ввод,1,0,0.00,—," };
}

void ResultsCommandTest::prints()
{
    QFETCH(QStringList, options);
    QFETCH(int, count);
    QFETCH(QStringList, lines);
    const Run run = Oks7(QStringList { "--results", m_dir.path() } + options);
    QCOMPARE(run.status, 0);
    QStringList out = run.out.split(QRegularExpression("\r?\n"));
    QCOMPARE(out.takeLast(), QString()); // the last line ends too
    QVERIFY2(out.size() == count, qPrintable(run.out));
    qsizetype at = 0;
    for (const QString& line : lines) {
        while (at < out.size() && !out[at].startsWith(line))
            ++at;
        QVERIFY2(at < out.size(), qPrintable(line + " not found in\n" + run.out));
        ++at;
    }
    // Every file that is not a result is named, and only those.
    QStringList err = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(err.size(), 3);
    QCOMPARE(err[0], "oks7: skipped notes.txt: not a result file");
    QVERIFY2(err[1].startsWith("oks7: skipped oks7-cut.json: damaged"), qPrintable(err[1]));
    QVERIFY2(
        err[2].startsWith("oks7: skipped oks7-later.json: a newer format (9;"), qPrintable(err[2]));
}

void ResultsCommandTest::refuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no folder") << QStringList { "--results" } << 2 << "oks7: Missing value after";
    QTest::newRow("a missing folder") << QStringList { "--results", "/nonexistent/r" } << 1
                                      << "oks7: cannot read the folder /nonexistent/r";
    QTest::newRow("lab 5") << QStringList { "--results", ".", "--lab", "5" } << 2
                           << "oks7: --lab takes 1, 2, 3 or 4";
    QTest::newRow("an unknown option")
        << QStringList { "--results", ".", "--pdf" } << 2 << "oks7: Unknown option 'pdf'";
    QTest::newRow("a stray argument")
        << QStringList { "--results", ".", "x" } << 2 << "oks7: unexpected argument: x";
}

void ResultsCommandTest::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = Oks7(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

void ResultsCommandTest::help()
{
    const Run run = Oks7({ "--results", ".", "--help" });
    QCOMPARE(run.status, 0);
    for (const char* option :
        { "--results <DIR>", "--csv", "--questions", "--lab <N>", "--group <G>" })
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
    QCOMPARE(run.err, QString());
}

QTEST_GUILESS_MAIN(ResultsCommandTest)
#include "ResultsCommand_test.moc"
