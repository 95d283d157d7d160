#include "ResultsFolder.h"
#include "SampleRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// The class CSV of the real program opened by LibreOffice Calc as a teacher's double click opens
// it: Calc's own text import dialog, with what it chooses for the file, confirmed as it comes.
// Every Cyrillic cell reads as written (the byte-order mark is taken for what it is, not left in
// the first cell), numbers are numbers, a quoted surname with a comma stays one cell and a surname
// that looks like a formula stays text.
namespace {

using Rows = QList<QList<QPair<QString, QString>>>; // [type ("n" or "s"), text] a cell

QDateTime At(int hour)
{
    return QDateTime(QDate(2026, 12, 21), QTime(hour, 0), QTimeZone(3 * 3600));
}

// The program with no display, its output a file as `> class.csv` makes it.
bool WriteCsv(const QString& folder, const QString& csv)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(csv);
    p.start(QStringLiteral(OKS7_PROGRAM), { "--results", folder, "--csv" });
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Rows OpenInCalc(const QString& csv, QString& error)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Calc reads "0.5" by its locale; the cells checked here read alike in any.
    env.insert("LANG", "C.UTF-8");
    env.remove("LC_ALL");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OKS7_PYTHON3), { QStringLiteral(OKS7_CALC_OPEN), csv });
    if (!p.waitForFinished(240000) || p.exitCode() != 0) {
        error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    Rows rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        rows.append(QList<QPair<QString, QString>> {});
        for (const QJsonValue& cell : row.toArray())
            rows.last().append(qMakePair(cell[0].toString(), cell[1].toString()));
    }
    return rows;
}

} // namespace

class CsvCalcTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cells_data();
    void cells();

private:
    QTemporaryDir m_dir;
    Rows m_rows;
};

void CsvCalcTest::initTestCase()
{
    const QString folder = m_dir.filePath("results");
    QVERIFY(QDir().mkpath(folder));
    results::ResultWriter writer(QStringLiteral("pc"), 1);
    for (const results::Record& r :
        { results::SampleRun("ЁЛКИН-ПЕТРОВ, И.", "ИС-21", 1, { 0, 1 }, { true, true }, At(9)),
            results::SampleRun("=1+1", "ИС-21", 2, { 0 }, { true }, At(10)),
            results::SampleRun("ЩУКИНА", "ИС-22", 4, { 0, 5 }, { true, false }, At(11)) })
        QVERIFY(writer.Save(r, folder).saved);
    const QString csv = m_dir.filePath("class.csv");
    QVERIFY(WriteCsv(folder, csv));
    QString error;
    m_rows = OpenInCalc(csv, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(m_rows.size(), 4); // the header and three results
}

void CsvCalcTest::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text"); // empty: any
    QTest::newRow("the first header cell, no mark before it") << 0 << 0 << "s"
                                                              << "Группа";
    QTest::newRow("a header cell") << 0 << 1 << "s"
                                   << "Фамилия";
    QTest::newRow("the last header cell") << 0 << 9 << "s"
                                          << "Владелец";
    // Sorted by group and surname: the formula first, then the double surname.
    QTest::newRow("a group") << 1 << 0 << "s"
                             << "ИС-21";
    QTest::newRow("a formula typed as a surname stays text") << 1 << 1 << "s"
                                                             << "";
    QTest::newRow("a lab") << 1 << 2 << "n"
                           << "2";
    QTest::newRow("right answers") << 1 << 3 << "n"
                                   << "1";
    QTest::newRow("questions asked") << 1 << 4 << "n"
                                     << "30";
    QTest::newRow("the shown time in seconds") << 1 << 5 << "n"
                                               << "";
    QTest::newRow("the grade") << 1 << 7 << "n"
                               << "2";
    QTest::newRow("a surname with a comma, one cell") << 2 << 1 << "s"
                                                      << "ЁЛКИН-ПЕТРОВ, И.";
    QTest::newRow("its lab") << 2 << 2 << "n"
                             << "1";
    QTest::newRow("another group") << 3 << 0 << "s"
                                   << "ИС-22";
    QTest::newRow("the owner") << 3 << 9 << "s"
                               << "";
}

void CsvCalcTest::cells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, type);
    QFETCH(QString, text);
    const auto cell = m_rows.value(row).value(column);
    QCOMPARE(cell.first, type);
    if (!text.isEmpty())
        QCOMPARE(cell.second, text);
    QVERIFY2(!cell.second.contains(u'Ð') && !cell.second.contains(QChar(0xFEFF)),
        qPrintable(cell.second));
    if (row == 1 && column == 1)
        QVERIFY2(cell.second.endsWith("=1+1"), qPrintable(cell.second));
}

QTEST_GUILESS_MAIN(CsvCalcTest)
#include "CsvCalc_test.moc"
