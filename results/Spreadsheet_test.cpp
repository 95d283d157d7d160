#include "Spreadsheet.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

using namespace results;

// The workbook read back as a spreadsheet reads it: the parts out of the zip with unzip, the
// sheet, its shared strings and its number formats with an XML reader.
namespace {

QByteArray Part(const QString& xlsx, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), xlsx, name });
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

struct ReadCell
{
    QString type; // the t attribute: "s" a shared string, "" a number
    QString value;
    bool formula = false;
    QString format; // the number format's code, "" for General
};

struct ReadSheet
{
    QHash<QString, ReadCell> cells; // by reference, "A1"
    QString frozen; // the frozen pane's top left cell
    QList<double> widths;
    QString error;
};

QStringList SharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    while (r.readNextStartElement()) {
        if (r.name() == u"si") {
            QString text;
            while (!(r.isEndElement() && r.name() == u"si") && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == u"t")
                    text += r.readElementText();
            }
            strings.append(text);
        } else if (r.name() != u"sst") {
            r.skipCurrentElement();
        }
    }
    return strings;
}

// The number format code of each cell style, in style order.
QStringList StyleFormats(const QByteArray& xml)
{
    QHash<int, QString> codes { { 0, QString() } };
    QStringList styles;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"numFmt")
            codes.insert(r.attributes().value("numFmtId").toInt(),
                r.attributes().value("formatCode").toString());
        else if (r.isStartElement() && r.name() == u"cellXfs")
            inCellXfs = true;
        else if (r.isEndElement() && r.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && r.isStartElement() && r.name() == u"xf")
            styles.append(
                codes.value(r.attributes().value("numFmtId").toInt(), QStringLiteral("?")));
    }
    return styles;
}

ReadSheet Read(const QString& xlsx)
{
    ReadSheet sheet;
    const QStringList strings = SharedStrings(Part(xlsx, "xl/sharedStrings.xml"));
    const QStringList styles = StyleFormats(Part(xlsx, "xl/styles.xml"));
    const QByteArray xml = Part(xlsx, "xl/worksheets/sheet1.xml");
    if (xml.isEmpty()) {
        sheet.error = "no sheet (is unzip installed?)";
        return sheet;
    }
    QXmlStreamReader r(xml);
    QString at;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"pane" && a.value("state") == u"frozen") {
            sheet.frozen = a.value("topLeftCell").toString();
        } else if (r.name() == u"col") {
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                sheet.widths.append(a.value("width").toDouble());
        } else if (r.name() == u"c") {
            at = a.value("r").toString();
            ReadCell& cell = sheet.cells[at];
            cell.type = a.value("t").toString();
            cell.format = styles.value(a.value("s").toInt());
        } else if (r.name() == u"f") {
            sheet.cells[at].formula = true;
        } else if (r.name() == u"v") {
            ReadCell& cell = sheet.cells[at];
            cell.value = r.readElementText();
            if (cell.type == u"s")
                cell.value = strings.value(cell.value.toInt());
        }
    }
    if (r.hasError())
        sheet.error = r.errorString();
    return sheet;
}

// Cell A2 as openpyxl (python3-openpyxl), a reader of the format that is not ours, reads it: its
// type letter ("s" a string, "n" a number, "d" a date or duration, "f" a formula) and its value.
QStringList OpenpyxlCell(const QString& xlsx)
{
    static const char* script = R"(
import sys, datetime, openpyxl
cell = openpyxl.load_workbook(sys.argv[1]).active["A2"]
v = cell.value
if isinstance(v, datetime.timedelta): v = v.total_seconds()
elif isinstance(v, datetime.datetime): v = v.isoformat(sep=" ")
sys.stdout.buffer.write((cell.data_type + "\n" + str(v)).encode("utf-8"))
)";
    QProcess python;
    python.start(QStringLiteral(OKS7_PYTHON3), { "-c", script, xlsx });
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return { "failed", QString::fromUtf8(python.readAllStandardError()) };
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n');
}

QString Ref(int row, int column)
{
    return QChar(char16_t(u'A' + column)) + QString::number(row + 1);
}

// Excel's day count for a moment: days since 1899-12-30, the time as a fraction of a day.
double Serial(const QDateTime& at)
{
    return double(QDate(1899, 12, 30).daysTo(at.date()))
        + at.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

class SpreadsheetTest : public QObject
{
    Q_OBJECT
private slots:
    void cells_data();
    void cells();
    void layout();
    void unwritable();
    void nulNeverReachesACell();
};

void SpreadsheetTest::cells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("type"); // as the sheet stores it
    QTest::addColumn<double>("number"); // a number cell's value
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("openpyxl"); // openpyxl's type letter, a space, the value
    const int text = int(Column::Text), number = int(Column::Number),
              seconds = int(Column::Seconds), date = int(Column::DateTime);
    QTest::newRow("a surname") << "ИВАНОВ" << text << "s" << 0.0 << ""
                               << "s ИВАНОВ";
    QTest::newRow("a formula typed as a surname") << "=HYPERLINK(\"x\")" << text << "s" << 0.0 << ""
                                                  << "s =HYPERLINK(\"x\")";
    QTest::newRow("a number typed as a group") << "21" << text << "s" << 0.0 << ""
                                               << "s 21";
    QTest::newRow("a count") << "27" << number << "" << 27.0 << ""
                             << "n 27";
    QTest::newRow("a negative index") << "-0.25" << number << "" << -0.25 << "0.00"
                                      << "n -0.25";
    QTest::newRow("no index") << "—" << number << "s" << 0.0 << ""
                              << "s —";
    const int share = int(Column::Share);
    QTest::newRow("a share keeps every digit")
        << "0.6666666666666666" << share << "" << 2.0 / 3 << "0.00"
        << "n 0.6666666666666666";
    QTest::newRow("a whole share shows its places") << "1" << share << "" << 1.0 << "0.00"
                                                    << "n 1";
    QTest::newRow("a negative index with every digit")
        << "-0.3015113445777636" << share << "" << -0.3015113445777636 << "0.00"
        << "n -0.3015113445777636";
    QTest::newRow("nothing applies: no cell") << "" << share << "" << 0.0 << ""
                                              << "n None";
    QTest::newRow("a time") << "247" << seconds << "" << 247 / 86400.0 << "[m]:ss"
                            << "d 247.0";
    QTest::newRow("a time the window could not show") << "x:y" << seconds << "s" << 0.0 << ""
                                                      << "s x:y";
    QTest::newRow("a date") << "2026-12-21 09:05:07" << date << ""
                            << Serial(QDateTime(QDate(2026, 12, 21), QTime(9, 5, 7)))
                            << "yyyy-mm-dd hh:mm:ss"
                            << "d 2026-12-21 09:05:07";
    QTest::newRow("a question with line breaks")
        << "Передается СЕСЗ (LSSU).\r\n\r\nВведите \"1\" & <2>" << text << "s" << 0.0 << ""
        << "s Передается СЕСЗ (LSSU).\n\nВведите \"1\" & <2>";
}

void SpreadsheetTest::cells()
{
    QFETCH(QString, cell);
    QFETCH(int, column);
    QFETCH(QString, type);
    QFETCH(double, number);
    QFETCH(QString, format);
    QFETCH(QString, openpyxl);
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xlsx");
    const Table table { { "Столбец" }, { { cell } }, { Column(column) } };
    QCOMPARE(WriteXlsx(path, { { "Лист", table } }), QString());
    const ReadSheet sheet = Read(path);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.cells["A1"].type, "s");
    QCOMPARE(sheet.cells["A1"].value, "Столбец");
    const ReadCell& got = sheet.cells["A2"];
    QVERIFY(!got.formula);
    QCOMPARE(got.type, type);
    QCOMPARE(got.format, format);
    if (type == u"s")
        QCOMPARE(got.value, QString(cell).replace("\r\n", "\n"));
    else
        QVERIFY2(std::abs(got.value.toDouble() - number) < 1e-9, qPrintable(got.value));
    QCOMPARE(OpenpyxlCell(path).join('\n'), openpyxl.replace(1, 1, '\n'));
}

// The class table of two rows: every cell where it belongs, the header frozen, each column wide
// enough for its longest cell.
void SpreadsheetTest::layout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("class.xlsx");
    const QString longSurname = QString(60, u'Щ');
    const Table table { { "Группа", "Фамилия", "Верно", "Время", "Завершено" },
        { { "ИС-21", "ПЕТРОВ", "27", "247", "2026-12-21 09:05:00" },
            { "ИС-22", longSurname, "3", "61", "2026-12-22 10:00:00" } },
        { Column::Text, Column::Text, Column::Number, Column::Seconds, Column::DateTime } };
    QCOMPARE(WriteXlsx(path, { { "Результаты", table } }), QString());
    const ReadSheet sheet = Read(path);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.frozen, "A2");
    QCOMPARE(sheet.cells.size(), 15);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            const ReadCell& got = sheet.cells[Ref(r, c)];
            const QString want = r == 0 ? table.header[c] : table.rows[r - 1][c];
            const bool text = r == 0 || c < 2;
            QCOMPARE(got.type, text ? "s" : "");
            if (text)
                QCOMPARE(got.value, want);
        }
    }
    QCOMPARE(sheet.widths.size(), 5);
    QVERIFY(sheet.widths[1] >= 60);
    QVERIFY(sheet.widths[3] >= 5);
    QVERIFY(sheet.widths[4] >= 19);
    QVERIFY(QFileInfo(path).permissions() & QFile::ReadOwner);
}

// A file that cannot be written says so; a file of that name stays as it was.
void SpreadsheetTest::unwritable()
{
    QTemporaryDir dir;
    const QString error = WriteXlsx(dir.filePath("missing/t.xlsx"), { { "Лист", {} } });
    QVERIFY2(error.startsWith("не удалось записать"), qPrintable(error));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing/t.xlsx")));
}

// The library takes C strings: a NUL in a text would cut the cell there. It is escaped, as the
// text table escapes it, and the whole text reaches the cell.
void SpreadsheetTest::nulNeverReachesACell()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xlsx");
    const QString forged = QStringLiteral("ИВА") + QChar(0) + QStringLiteral("НОВ\\5");
    const Table table { { "Фамилия" }, { { forged } }, { Column::Text } };
    QCOMPARE(WriteXlsx(path, { { "Лист", table } }), QString());
    const ReadSheet sheet = Read(path);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.cells["A2"].value, QStringLiteral(R"(ИВА\x00НОВ\\5)"));
    QCOMPARE(
        OpenpyxlCell(path).join('\n'), QStringLiteral(R"(s ИВА\x00НОВ\\5)").replace(1, 1, '\n'));
}

QTEST_GUILESS_MAIN(SpreadsheetTest)
#include "Spreadsheet_test.moc"
