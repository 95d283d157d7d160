#include "ResultsFolder.h"
#include "SampleRecords.h"
#include "ScratchMounts.h"

#include <QDir>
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
    QByteArray bytes; // the output as written
};

// The real program with no display of any kind to connect to.
Run Oks7(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "COLUMNS" })
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OKS7_PROGRAM), args);
    if (!p.waitForFinished(30000))
        return {};
    const QByteArray out = p.readAllStandardOutput();
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(out),
        QString::fromUtf8(p.readAllStandardError()), out };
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
    void nothingFound_data();
    void nothingFound();
    void workbook_data();
    void workbook();
    void workbookOnAFullDisk();
    void csvEscapesOnlyOnATerminal_data();
    void csvEscapesOnlyOnATerminal();
    void wrapsToColumns();
    void csvOnATerminal();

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
        QVERIFY(f.flush());
        // Left behind a while ago, not a save in progress.
        QVERIFY(f.setFileTime(
            QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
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
    // CSV written to a pipe or a file starts with UTF-8's byte-order mark, which a spreadsheet
    // opened on it by a double click reads the encoding from; the text table has none.
    QCOMPARE(run.bytes.startsWith("\xEF\xBB\xBF"), options.contains("--csv"));
    QCOMPARE(run.bytes.count("\xEF\xBB\xBF"), options.contains("--csv") ? 1 : 0);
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
    QCOMPARE(err[0], "oks7: пропущен файл notes.txt: не файл результата");
    QVERIFY2(err[1].startsWith("oks7: пропущен файл oks7-cut.json: повреждён"), qPrintable(err[1]));
    QVERIFY2(err[2].startsWith("oks7: пропущен файл oks7-later.json: более новый формат (9;"),
        qPrintable(err[2]));
}

void ResultsCommandTest::refuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no folder") << QStringList { "--results" } << 2
                               << "oks7: Отсутствует значение после «--results».\n";
    QTest::newRow("a missing folder") << QStringList { "--results", "/nonexistent/r" } << 1
                                      << "oks7: папка не найдена: /nonexistent/r\n";
    QTest::newRow("a file for a folder") << QStringList { "--results", OKS7_PROGRAM } << 1
                                         << "oks7: папка не найдена: " OKS7_PROGRAM "\n";
    QTest::newRow("lab 5") << QStringList { "--results", ".", "--lab", "5" } << 2
                           << "oks7: у --lab значения 1, 2, 3 или 4\n";
    QTest::newRow("lab 0") << QStringList { "--results", ".", "--lab", "0" } << 2
                           << "oks7: у --lab значения 1, 2, 3 или 4\n";
    QTest::newRow("an unknown option")
        << QStringList { "--results", ".", "--pdf" } << 2 << "oks7: Неизвестный параметр «pdf».\n";
    QTest::newRow("a stray argument")
        << QStringList { "--results", ".", "x" } << 2 << "oks7: лишний аргумент «x»\n";
    QTest::newRow("CSV and a workbook at once") << QStringList { "--results", ".", "--csv",
        "--xlsx", "t.xlsx" } << 2 << "oks7: --csv и --xlsx вместе не даются: выберите одно\n";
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
        { "--results DIR", "--csv", "--xlsx FILE", "--questions", "--lab N", "--group G" })
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
    QCOMPARE(run.err, QString());
}

// No result to show: said on standard error, nothing on standard output, no file written.
void ResultsCommandTest::nothingFound_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("emptyFolder");
    QTest::addColumn<QString>("message");
    QTest::newRow("an empty folder") << QStringList {} << true << "oks7: нет результатов в папке";
    QTest::newRow("an empty folder, item analysis")
        << QStringList { "--questions" } << true << "oks7: нет результатов в папке";
    QTest::newRow("no result of lab 3")
        << QStringList { "--lab", "3" } << false << "oks7: нет результатов для --lab и --group";
    QTest::newRow("no such group, as CSV") << QStringList { "--group", "ИС-99", "--csv" } << false
                                           << "oks7: нет результатов для --lab и --group";
    QTest::newRow("no such group, as a workbook") << QStringList { "--group", "ИС-99", "--xlsx",
        "XLSX" } << false << "oks7: нет результатов для --lab и --group";
}

void ResultsCommandTest::nothingFound()
{
    QFETCH(QStringList, options);
    QFETCH(bool, emptyFolder);
    QFETCH(QString, message);
    QTemporaryDir empty, out;
    const QString xlsx = out.filePath("t.xlsx");
    const Run run = Oks7(QStringList { "--results", emptyFolder ? empty.path() : m_dir.path() }
        + options.replaceInStrings("XLSX", xlsx));
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QString());
    // After the files skipped, if any.
    QVERIFY2(run.err.split('\n', Qt::SkipEmptyParts).constLast().startsWith(message),
        qPrintable(run.err));
    QVERIFY(!QFile::exists(xlsx));
}

void ResultsCommandTest::workbook_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("cell"); // a text the sheet holds
    QTest::newRow("class table") << QStringList {} << "АНИСИМОВ";
    QTest::newRow("item analysis") << QStringList { "--questions" } << "ввод";
}

// The workbook is written to the file named, and the file named on standard output; its cells
// are read back by the workbook's own test.
void ResultsCommandTest::workbook()
{
    QFETCH(QStringList, options);
    QFETCH(QString, cell);
    QTemporaryDir out;
    const QString xlsx = out.filePath("класс.xlsx");
    const Run run = Oks7(QStringList { "--results", m_dir.path(), "--xlsx", xlsx } + options);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, xlsx + '\n');
    QProcess unzip;
    unzip.start("unzip", { "-p", xlsx, "xl/sharedStrings.xml" });
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput()).contains(cell));
}

// The item analysis wraps each question's whole text to the width the output has.
void ResultsCommandTest::wrapsToColumns()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("COLUMNS", "90");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OKS7_PROGRAM), { "--results", m_dir.path(), "--questions" });
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    QVERIFY2(lines.size() > 10, qPrintable(lines.join("\n")));
    for (const QString& line : lines)
        QVERIFY2(line.size() <= 90, qPrintable(line));
    // Question 1 of lab 1 does not fit beside its figures: its text goes on on a line of its own.
    QVERIFY(lines[3].startsWith(' '));
}

// On a terminal the CSV has no byte-order mark, which would only be a stray invisible character
// there (script(1) gives the program a terminal of its own).
void ResultsCommandTest::csvOnATerminal()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    const QString command = QStringLiteral("'%1' --results '%2' --csv")
                                .arg(QStringLiteral(OKS7_PROGRAM), m_dir.path());
    p.start(QStringLiteral("script"), { "-qec", command, "/dev/null" });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    QVERIFY2(out.contains("Группа,Фамилия,"), out.constData());
    QVERIFY2(!out.contains("\xEF\xBB\xBF"), out.constData());
}

// A workbook onto a full disk: the teacher gets one line of the program's, in Russian, not the
// library's own lines; nothing is left on the disk.
void ResultsCommandTest::workbookOnAFullDisk()
{
    if (!HavePrivateMounts())
        QFAIL("no private mount namespace for the tmpfs");
    QTemporaryDir out;
    const QString full = out.filePath("full");
    QVERIFY(QDir().mkpath(full));
    QVERIFY(MountTmpfs(full, 4));
    const QString xlsx = QDir(full).filePath("класс.xlsx");
    const Run run = Oks7({ "--results", m_dir.path(), "--xlsx", xlsx });
    const QStringList left
        = QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    Unmount(full);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    // The folder's own files that are skipped are named as always; then the one line.
    lines.removeIf([](const QString& l) { return l.startsWith("oks7: пропущен файл "); });
    QCOMPARE(lines, QStringList { "oks7: не удалось записать " + xlsx + ": на диске нет места" });
    QCOMPARE(left, QStringList());
}

void ResultsCommandTest::csvEscapesOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::newRow("into a pipe: byte for byte") << false;
    QTest::newRow("on a terminal: control characters escaped") << true;
}

// A surname holding ESC and CR: into a file the CSV keeps every byte, for a script; on a terminal
// it cannot clear the screen or overwrite its line.
void ResultsCommandTest::csvEscapesOnlyOnATerminal()
{
    QFETCH(bool, terminal);
    QTemporaryDir dir;
    ResultWriter writer(QStringLiteral("pc"), 1);
    const QString surname = QStringLiteral("ИВАНОВ\x1b[2J\rОТЛИЧНИК");
    QVERIFY(writer.Save(SampleRun(surname, "ИС-21", 1, { 0 }, { true }, At(9)), dir.path()).saved);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    const QStringList args { "--results", dir.path(), "--csv" };
    if (terminal) {
        // script(1) gives the program a terminal of its own.
        p.start(QStringLiteral("script"),
            { "-qec",
                QStringLiteral("'%1' '%2' '%3' '%4'").arg(OKS7_PROGRAM, args[0], args[1], args[2]),
                "/dev/null" });
    } else {
        p.start(QStringLiteral(OKS7_PROGRAM), args);
    }
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    QVERIFY2(out.contains("ИС-21,"), out.constData());
    QCOMPARE(out.contains('\x1b'), !terminal);
    QCOMPARE(out.contains("ИВАНОВ\x1b[2J\rОТЛИЧНИК"), !terminal);
    QCOMPARE(out.contains(R"(ИВАНОВ\e[2J\rОТЛИЧНИК)"), terminal);
}

int main(int argc, char* argv[])
{
    // First, while the process has one thread: the full disk's tmpfs is mounted in it.
    EnterPrivateMounts();
    QCoreApplication app(argc, argv);
    ResultsCommandTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "ResultsCommand_test.moc"
