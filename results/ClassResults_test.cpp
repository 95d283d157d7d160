#include "ClassResults.h"
#include "ResultsFolder.h"
#include "SampleRecords.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace results;

namespace {

QDateTime At(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 21), QTime(hour, minute), QTimeZone(3 * 3600));
}

// Three answers of lab 1, right as given.
Record Three(const QString& surname, const QString& group, std::array<bool, 3> right,
    const QDateTime& finished = At(10, 0))
{
    return SampleRecord(surname, group, 1, { 0, 1, 2 }, { right[0], right[1], right[2] }, finished);
}

// A whole run of lab 1 whose first three answers are right as given, as a reader accepts it.
Record Whole(const QString& surname, const QString& group, std::array<bool, 3> right,
    const QDateTime& finished = At(10, 0))
{
    return SampleRun(surname, group, 1, { 0, 1, 2 }, { right[0], right[1], right[2] }, finished);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList Surnames(const QList<Record>& records)
{
    QStringList names;
    for (const Record& r : records)
        names << r.surname;
    return names;
}

} // namespace

class ClassResultsTest : public QObject
{
    Q_OBJECT
private slots:
    void readFolder();
    void readLargeFolder();
    void sortedForTable();
    void textTable();
    void textTableCells_data();
    void textTableCells();
    void csv_data();
    void csv();
    void csvGuard_data();
    void csvGuard();
    void negativeDiscriminationIsANumber();
    void filtered_data();
    void filtered();
    void itemAnalysis();
    void itemAnalysisWithoutSpread();
    void itemAnalysisText();
    void itemAnalysisCells_data();
    void itemAnalysisCells();
    void itemTextsWhole_data();
    void itemTextsWhole();
};

void ClassResultsTest::readFolder()
{
    QTemporaryDir dir;
    ResultWriter writer(QStringLiteral("pc"), 1);
    QVERIFY(writer.Save(Whole("СИДОРОВ", "ИС-21", { true, true, true }), dir.path()).saved);
    QVERIFY(writer.Save(Whole("АНИСИМОВ", "ИС-21", { true, false, true }), dir.path()).saved);
    const QByteArray good = ToJson(Whole("X", "Y", { true, true, true }));
    WriteFile(dir.filePath("oks7-b-cut.json"), good.left(good.size() - 40));
    // Cut short a while ago, not a save in progress.
    QFile cut(dir.filePath("oks7-b-cut.json"));
    QVERIFY(cut.open(QIODevice::ReadWrite));
    QVERIFY(cut.setFileTime(
        QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    cut.close();
    WriteFile(dir.filePath("a-notes.txt"), "Иванов — 5\n");
    QJsonObject future = QJsonDocument::fromJson(good).object();
    future[u"formatVersion"] = FormatVersion + 1;
    WriteFile(dir.filePath("oks7-c-future.json"), QJsonDocument(future).toJson());
    WriteFile(dir.filePath(".hidden"), "x"); // not looked at
    QVERIFY(QDir(dir.path()).mkdir("subfolder"));
    WriteFile(dir.filePath("subfolder/d.json"), good); // not looked at

    const FolderContents c = ReadFolder(dir.path());
    QVERIFY(c.readable);
    QCOMPARE(Surnames(c.records).size(), 2);
    QVERIFY(Surnames(c.records).contains("АНИСИМОВ"));
    QCOMPARE(c.skipped.size(), 3);
    QCOMPARE(c.skipped[0].file, "a-notes.txt");
    QCOMPARE(c.skipped[0].why, "не файл результата");
    QCOMPARE(c.skipped[1].file, "oks7-b-cut.json");
    QVERIFY(c.skipped[1].why.startsWith("повреждён"));
    QCOMPARE(c.skipped[2].file, "oks7-c-future.json");
    QVERIFY(c.skipped[2].why.startsWith("более новый формат"));

    QVERIFY(!ReadFolder(dir.filePath("missing")).readable);
}

void ClassResultsTest::readLargeFolder()
{
    // Enough files for the reading to be shared among threads: each keeps its place.
    QTemporaryDir dir;
    const QDateTime moment = QDateTime::currentDateTimeUtc();
    QStringList spoilt;
    for (int i = 0; i < 600; ++i) {
        const QString name = ResultFileName(moment, "pc", 1, 1000 + i, quint64(i));
        const QByteArray json = ToJson(Whole(QString::number(1000 + i), "G", { true, true, true }));
        WriteFile(dir.filePath(name), i % 97 == 5 ? json.left(100) : json);
        if (i % 97 == 5)
            spoilt << name;
    }
    const FolderContents c = ReadFolder(dir.path());
    QCOMPARE(c.records.size(), 600 - spoilt.size());
    QStringList skipped;
    for (const Skipped& s : c.skipped)
        skipped << s.file;
    QCOMPARE(skipped, spoilt);
    QStringList expected;
    for (int i = 0; i < 600; ++i) {
        if (i % 97 != 5)
            expected << QString::number(1000 + i);
    }
    QCOMPARE(Surnames(c.records), expected);
}

void ClassResultsTest::sortedForTable()
{
    QList<Record> records { Three("ЯКОВЛЕВ", "ИС-10", {}), Three("ЁЛКИН", "ИС-9", {}, At(11, 0)),
        Three("ЁЛКИН", "ИС-9", {}, At(9, 0)), Three("ЕГОРОВ", "ИС-9", {}),
        Three("ЖУКОВ", "ИС-9", {}), Three("АБРАМОВ", "ИС-10", {}) };
    SortForTable(records);
    // Groups by their number, Ё between Е and Ж, one student's runs by time.
    QCOMPARE(Surnames(records),
        QStringList({ "ЕГОРОВ", "ЁЛКИН", "ЁЛКИН", "ЖУКОВ", "АБРАМОВ", "ЯКОВЛЕВ" }));
    QCOMPARE(records[1].finished, At(9, 0));
}

void ClassResultsTest::textTable()
{
    Record a = Three("ПЕТРОВ", "ИС-21", { true, true, false }, At(9, 5));
    a.shownTime = "2:5";
    a.elapsedSeconds = 412.4;
    a.owner = "petrov";
    const Table t = ClassTable({ a }, TableFor::Text);
    QCOMPARE(AsText(t),
        QString("Группа  Фамилия  Работа  Верно  Время  Реальное время  Оценка  Завершено         "
                "Владелец\n"
                "ИС-21   ПЕТРОВ   1       2/3    2:05   6:52            3       2026-12-21 09:05  "
                "petrov\n"));
}

// Both times padded alike; a cell past the widest padding cut with "…", so the columns after it
// stay in line; the CSV keeps the whole value.
void ClassResultsTest::textTableCells_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("surnameCell"); // as the text table prints it
    QTest::addColumn<QString>("shownCell");
    const QString long41 = QString(41, u'Щ');
    QTest::newRow("seconds below ten") << "ПЕТРОВ"
                                       << "0:4"
                                       << "ПЕТРОВ"
                                       << "0:04";
    QTest::newRow("a whole minute") << "ПЕТРОВ"
                                    << "12:0"
                                    << "ПЕТРОВ"
                                    << "12:00";
    QTest::newRow("a clock already padded") << "ПЕТРОВ"
                                            << "1:41"
                                            << "ПЕТРОВ"
                                            << "1:41";
    QTest::newRow("a surname as wide as the widest padding")
        << QString(40, u'Щ') << "1:5" << QString(40, u'Щ') << "1:05";
    QTest::newRow("a surname past it") << long41 << "1:5" << QString(39, u'Щ') + u'…' << "1:05";
    QTest::newRow("a long double surname") << "ВЕРХОВСКИЙ-ПРЕОБРАЖЕНСКИЙ-ЗАДУНАЙСКИЙ-ОСТРОГОРСКИЙ"
                                           << "3:2"
                                           << "ВЕРХОВСКИЙ-ПРЕОБРАЖЕНСКИЙ-ЗАДУНАЙСКИЙ-О…"
                                           << "3:02";
}

void ClassResultsTest::textTableCells()
{
    QFETCH(QString, surname);
    QFETCH(QString, shown);
    QFETCH(QString, surnameCell);
    QFETCH(QString, shownCell);
    Record a = Three(surname, "ИС-21", { true, true, false }, At(9, 5));
    a.shownTime = shown;
    a.elapsedSeconds = 4;
    a.owner = "petrov";
    Record b = Three("ИВАНОВ", "ИС-21", { true, false, false }, At(9, 6));
    b.shownTime = "10:10";
    b.elapsedSeconds = 610;
    b.owner = "ivanov";
    const QStringList lines = AsText(ClassTable({ a, b }, TableFor::Text)).split(u'\n');
    QCOMPARE(lines.size(), 4);
    const QStringList cells = lines[1].split(QRegularExpression("  +"));
    QCOMPARE(cells.value(1), surnameCell);
    QCOMPARE(cells.value(4), shownCell);
    QCOMPARE(cells.value(5), "0:04"); // the real time
    // Every row's columns start where the header's do.
    for (const char* header : { "Время", "Оценка", "Владелец" }) {
        const qsizetype at = lines[0].indexOf(header);
        QVERIFY(at > 0);
        QVERIFY2(lines[1][at - 1] == u' ' && lines[1][at] != u' ', qPrintable(lines[1]));
        QVERIFY2(lines[2][at - 1] == u' ' && lines[2][at] != u' ', qPrintable(lines[2]));
    }
    QVERIFY(AsCsv(ClassTable({ a }, TableFor::Csv)).contains(surname));
}

void ClassResultsTest::csv_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "ПЕТРОВ"
                           << "ПЕТРОВ";
    QTest::newRow("a comma") << "ПЕТРОВ, И."
                             << "\"ПЕТРОВ, И.\"";
    QTest::newRow("quotes doubled") << "\"ПЕТРОВ\""
                                    << "\"\"\"ПЕТРОВ\"\"\"";
    QTest::newRow("a formula kept as text") << "=HYPERLINK(1)"
                                            << "'=HYPERLINK(1)";
    QTest::newRow("a leading minus") << "-1+2"
                                     << "'-1+2";
    QTest::newRow("an inner minus is a surname") << "ИВАНОВ-ПЕТРОВ"
                                                 << "ИВАНОВ-ПЕТРОВ";
}

void ClassResultsTest::csv()
{
    QFETCH(QString, surname);
    QFETCH(QString, field);
    Record r = Three(surname, "ИС-21", { true, false, false }, At(9, 5));
    r.shownTime = "4:7";
    r.elapsedSeconds = 300.6;
    r.owner = "st-17";
    const QString csv = AsCsv(ClassTable({ r }, TableFor::Csv));
    QCOMPARE(csv,
        "Группа,Фамилия,Работа,Верно,Вопросов,Время (с),Реальное время (с),Оценка,Завершено,"
        "Владелец\r\n"
        "ИС-21,"
            + field + ",1,1,3,247,301,2,2026-12-21 09:05:00,st-17\r\n");
}

void ClassResultsTest::csvGuard_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    const int text = int(Column::Text), number = int(Column::Number);
    QTest::newRow("a negative number") << "-0.25" << number << "-0.25";
    QTest::newRow("a negative integer") << "-3" << number << "-3";
    QTest::newRow("a dash in a number column is text") << "—" << number << "—";
    QTest::newRow("a formula in a number column") << "=1+1" << number << "'=1+1";
    QTest::newRow("a minus that is no number") << "-1+2" << number << "'-1+2";
    QTest::newRow("a number typed as a surname stays text") << "-5" << text << "'-5";
    QTest::newRow("a plus in text") << "+7" << text << "'+7";
    QTest::newRow("an at sign in text") << "@x" << text << "'@x";
}

void ClassResultsTest::csvGuard()
{
    QFETCH(QString, cell);
    QFETCH(int, column);
    QFETCH(QString, field);
    const Table t { { "=h" }, { { cell } }, { Column(column) } };
    // The header is text whatever the column holds.
    QCOMPARE(AsCsv(t), "'=h\r\n" + field + "\r\n");
}

// Results of lab 1 where answering question 1 right goes with a lower rest score: its index is
// negative, and the CSV keeps it a number a spreadsheet can sort and average.
void ClassResultsTest::negativeDiscriminationIsANumber()
{
    const QList<Record> records { Three("A", "G", { true, false, false }),
        Three("B", "G", { false, true, true }) };
    const QStringList csv = ItemAnalysisCsv(ItemAnalysis(records)).split("\r\n");
    QVERIFY2(csv[1].startsWith("1,1,ввод,2,1,0.50,-1.00,"), qPrintable(csv[1]));
}

void ClassResultsTest::filtered_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("no filter") << 0 << "" << QStringList { "A", "B", "C", "D" };
    QTest::newRow("lab 2") << 2 << "" << QStringList { "B" };
    QTest::newRow("group, any case") << 0 << "ис-21" << QStringList { "A", "B" };
    QTest::newRow("lab and group") << 1 << "ИС-21" << QStringList { "A" };
    QTest::newRow("no such group") << 0 << "ИС-2" << QStringList {};
    QTest::newRow("blanks typed around the group") << 0 << "ис-22 " << QStringList { "C", "D" };
}

void ClassResultsTest::filtered()
{
    QFETCH(int, lab);
    QFETCH(QString, group);
    QFETCH(QStringList, kept);
    const QList<Record> all { Three("A", "ИС-21", {}),
        SampleRecord("B", "ИС-21", 2, { 0 }, { true }, At(9, 0)), Three("C", "ИС-22", {}),
        Three("D", " ИС-22 ", {}) };
    QCOMPARE(Surnames(Filtered(all, { lab, group })), kept);
}

// Four results of lab 1 over questions 0, 1 and 2 (1 = right), and the rest score y of each
// item (the result's right answers less the item's own):
//       q0 q1 q2 | y0 y1 y2
//   A    1  1  1 |  2  2  2
//   B    1  1  0 |  1  1  2
//   C    1  0  0 |  0  1  1
//   D    0  0  0 |  0  0  0
// r = (nΣxy − ΣxΣy) / √((nΣx² − (Σx)²)(nΣy² − (Σy)²)), n = 4:
//   q0: Σx 3, Σy 3, Σxy 3, Σy² 5: (12 − 9) / √(3 · 11) = 3/√33 = 0.5222
//   q1: Σx 2, Σy 4, Σxy 3, Σy² 6: (12 − 8) / √(4 · 8) = 4/√32 = 0.7071
//   q2: Σx 1, Σy 5, Σxy 2, Σy² 9: (8 − 5) / √(3 · 11) = 3/√33 = 0.5222
void ClassResultsTest::itemAnalysis()
{
    const QList<Record> records { Three("A", "G", { true, true, true }),
        Three("B", "G", { true, true, false }), Three("C", "G", { true, false, false }),
        Three("D", "G", { false, false, false }) };
    const QList<LabAnalysis> labs = ItemAnalysis(records);
    QCOMPARE(labs.size(), 1);
    QCOMPARE(labs[0].lab, 1);
    QCOMPARE(labs[0].results, 4);
    QCOMPARE(labs[0].items.size(), 3);
    const std::array<double, 3> facility { 0.75, 0.5, 0.25 };
    const std::array<double, 3> discrimination { 0.5222, 0.7071, 0.5222 };
    for (int i = 0; i < 3; ++i) {
        const ItemFigures& f = labs[0].items[i];
        QCOMPARE(f.index, i);
        QCOMPARE(f.asked, 4);
        QCOMPARE(f.facility, facility[std::size_t(i)]);
        QVERIFY(f.discrimination);
        QVERIFY2(std::abs(*f.discrimination - discrimination[std::size_t(i)]) < 1e-4,
            qPrintable(QString::number(*f.discrimination)));
    }
}

void ClassResultsTest::itemAnalysisWithoutSpread()
{
    // Lab 2, bank order kept: 40 asked by both and always right (no spread of the item), 5 asked
    // by one (no spread of anything), 0 by both with the rest equal (no spread of the rest).
    const QList<Record> records {
        SampleRecord("A", "G", 2, { 40, 0, 5 }, { true, true, false }, At(9, 0)),
        SampleRecord("B", "G", 2, { 0, 40 }, { false, true }, At(9, 0)),
    };
    const QList<LabAnalysis> labs = ItemAnalysis(records);
    QCOMPARE(labs.size(), 1);
    QCOMPARE(labs[0].lab, 2);
    const QList<ItemFigures>& items = labs[0].items;
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].index, 0);
    QCOMPARE(items[0].facility, 0.5);
    QVERIFY(!items[0].discrimination);
    QCOMPARE(items[1].index, 5);
    QCOMPARE(items[1].asked, 1);
    QVERIFY(!items[1].discrimination);
    QCOMPARE(items[2].index, 40);
    QCOMPARE(items[2].facility, 1.0);
    QVERIFY(!items[2].discrimination);
}

void ClassResultsTest::itemAnalysisText()
{
    const QList<Record> records { Three("A", "G", { true, true, true }),
        Three("B", "G", { true, true, false }), Three("C", "G", { true, false, false }),
        Three("D", "G", { false, false, false }) };
    const QStringList lines = ItemAnalysisText(ItemAnalysis(records)).split('\n');
    QCOMPARE(lines[0], "Работа 1. Работа 1. Результатов: 4");
    QVERIFY(lines[1].startsWith("Вопрос  Вид   Задан  Верно  Доля верных  Дискриминация  Текст"));
    // Questions numbered from 1: bank index 1 is question 2.
    QVERIFY2(lines[3].startsWith("2       ввод  4      2      0.50         0.71           "),
        qPrintable(lines[3]));
    // The question's whole text on one line.
    const QString text = QString(VoprosyLab1[1].vopros).replace("\r\n", " ").simplified();
    QVERIFY2(lines[3].endsWith("  " + text), qPrintable(lines[3]));
    const QStringList csv = ItemAnalysisCsv(ItemAnalysis(records)).split("\r\n");
    QCOMPARE(csv[0], "Работа,Вопрос,Вид,Задан,Верно,Доля верных,Дискриминация,Текст");
    QVERIFY2(csv[1].startsWith("1,1,ввод,4,3,0.75,0.52,"), qPrintable(csv[1]));
}

// The item analysis's share and index cells: CSV as the text shows them, a sheet with the whole
// value (the sheet shows two places) and an empty cell where no index applies.
void ClassResultsTest::itemAnalysisCells_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("discrimination");
    QTest::newRow("CSV") << int(TableFor::Csv) << "0.67"
                         << "—";
    QTest::newRow("sheet") << int(TableFor::Sheet) << "0.6666666666666666"
                           << "";
}

void ClassResultsTest::itemAnalysisCells()
{
    QFETCH(int, form);
    QFETCH(QString, facility);
    QFETCH(QString, discrimination);
    // Question 1 right in two of three results whose rest is alike: no index.
    const QList<Record> records {
        SampleRecord("A", "G", 2, { 0 }, { true }, At(9, 0)),
        SampleRecord("B", "G", 2, { 0 }, { true }, At(9, 1)),
        SampleRecord("C", "G", 2, { 0 }, { false }, At(9, 2)),
    };
    const Table t = ItemAnalysisTable(ItemAnalysis(records), TableFor(form));
    const qsizetype share = t.header.indexOf("Доля верных"),
                    index = t.header.indexOf("Дискриминация");
    QCOMPARE(t.rows[0].value(share), facility);
    QCOMPARE(t.rows[0].value(index), discrimination);
    if (TableFor(form) == TableFor::Sheet)
        QCOMPARE(t.rows[0].value(share).toDouble(), 2.0 / 3);
    QCOMPARE(ColumnOf(t, share), Column::Share);
    QCOMPARE(ColumnOf(t, index), Column::Share);
}

// Lab 1's questions 22 to 26 begin alike for 90 characters and differ in the indication they
// name: each row shows its whole text, on one line or wrapped to the terminal's width.
void ClassResultsTest::itemTextsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("not a terminal: one line") << 0;
    QTest::newRow("80 columns") << 80;
    QTest::newRow("100 columns") << 100;
    QTest::newRow("too narrow to wrap: one line") << 60;
}

void ClassResultsTest::itemTextsWhole()
{
    QFETCH(int, width);
    const QList<int> asked { 21, 22, 23, 24, 25 };
    const QList<Record> records { SampleRecord("A", "G", 1, asked, { true, true, true, true, true },
                                      At(9, 0)),
        SampleRecord("B", "G", 1, asked, { false, false, false, false, false }, At(9, 0)) };
    const QStringList lines = ItemAnalysisText(ItemAnalysis(records), width).split('\n');
    const qsizetype textColumn = lines[1].indexOf("Текст");
    QVERIFY(textColumn > 0);
    const bool wraps = width - textColumn >= 20;
    // Each row: its number, then the text from the text column on, continued on indented lines.
    QStringList texts;
    for (qsizetype i = 2; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (wraps)
            QVERIFY2(lines[i].size() <= width, qPrintable(lines[i]));
        if (lines[i].startsWith(QString(textColumn, ' ')))
            texts.last() += ' ' + lines[i].mid(textColumn);
        else
            texts.append(lines[i].mid(textColumn));
    }
    QCOMPARE(texts.size(), asked.size());
    for (qsizetype k = 0; k < asked.size(); ++k) {
        const QString whole
            = QString(VoprosyLab1[std::size_t(asked[k])].vopros).replace("\r\n", " ");
        QCOMPARE(texts[k], whole.simplified());
    }
    QCOMPARE(QSet<QString>(texts.cbegin(), texts.cend()).size(), texts.size());
    QCOMPARE(lines.size() - 3 > asked.size(), wraps);
}

QTEST_GUILESS_MAIN(ClassResultsTest)
#include "ClassResults_test.moc"
