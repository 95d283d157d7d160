#pragma once

#include "FolderReader.h"
#include "ResultRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace results {

// Which records the teacher asked for: a lab (0 = all) and a group (empty = all; upper and lower
// case alike, blanks around it not counted).
struct Filter
{
    int lab = 0;
    QString group;
};
bool Matches(const Record& record, const Filter& filter);
QList<Record> Filtered(const QList<Record>& records, const Filter& filter);

// Sorted by group, then surname (in Russian alphabetical order), then the time the test ended.
void SortForTable(QList<Record>& records);

// What a column holds, so that each output writes its cells as what they are.
enum class Column {
    Text,
    Number, // an integer or a decimal with a point
    Seconds, // a duration in whole seconds
    DateTime, // "yyyy-MM-dd HH:mm:ss"
    Share, // a real number, shown with two decimals where it is typed
};

// Header and rows of cells, printed as aligned text, as CSV or as a spreadsheet.
struct Table
{
    QStringList header;
    QList<QStringList> rows;
    QList<Column> columns; // one a header cell; a column not listed holds text
};

// The column's kind; a cell of a number column that is not a number (a "—") is text.
Column ColumnOf(const Table& table, qsizetype column);
bool IsNumber(const QString& cell);

// Columns padded to their widths, two spaces apart, lines ending in "\n"; no column is padded wider
// than kWidestPadding, so that one long cell does not widen every line: a longer cell is cut there
// and ends in "…" (the last column is never cut). With a width, a last cell that would run past
// it is wrapped at spaces onto lines of its own, indented to its column.
inline constexpr qsizetype kWidestPadding = 40;
QString AsText(const Table& table, int width = 0);
// RFC 4180: comma-separated, CRLF line ends, fields quoted where needed. A text cell a spreadsheet
// would take for a formula is kept as text by a leading apostrophe; numbers ("-0.25") stay numbers.
QString AsCsv(const Table& table);

enum class TableFor { Text, Csv, Sheet };
// A row per record, in the records' order. In text right/asked and both times as minutes and
// padded seconds ("0:04"); in CSV the counts stand apart and the times are whole seconds, so that a
// spreadsheet does not take "2:5" for a time of day; a sheet has the CSV's cells, its times headed
// as durations. The text table's cells have their control characters escaped; the owner of the
// file, the one name a student cannot choose, stands in the last column.
Table ClassTable(const QList<Record>& records, TableFor form);

// The class table gathered one record at a time: only the rows are kept, not the records.
class ClassRows
{
public:
    explicit ClassRows(TableFor form);
    ~ClassRows();
    void Add(const Record& record);
    // The rows in the table's order (SortForTable's).
    Table TakeTable();

private:
    struct Row;
    struct Keys;
    TableFor m_form;
    std::vector<Row> m_rows;
    std::unique_ptr<Keys> m_keys;
};

// The figures of one bank question over the results of its lab.
struct ItemFigures
{
    int index = 0;
    VoprKind kind = VoprKind::PlainTyped;
    int asked = 0;
    int right = 0;
    double facility = 0; // share answered right
    // Correlation of the item (right 1, wrong 0) with the rest of the score (the other answers'
    // right count) over the results that asked it; none when either does not vary.
    std::optional<double> discrimination;
};
struct LabAnalysis
{
    int lab = 0;
    QString title;
    int results = 0;
    QList<ItemFigures> items; // questions asked at least once, in bank order
};
// One entry per lab that has results, in lab order.
QList<LabAnalysis> ItemAnalysis(const QList<Record>& records);

// The same, one record at a time: only the sums are kept, whatever the number of records.
class ItemTally
{
public:
    ItemTally();
    ~ItemTally();
    void Add(const Record& record);
    QList<LabAnalysis> Analysis() const;

private:
    struct Lab;
    std::vector<Lab> m_labs;
};

// The item analysis as a text block per lab, or as one table with a lab column (for CSV and a
// sheet). Each question's whole text stands on one line, in text wrapped to `width` (0: not).
QString ItemAnalysisText(const QList<LabAnalysis>& labs, int width = 0);
// For CSV the shares and indices have two decimals and "—" where an index does not apply; for a
// sheet they keep their whole precision (the sheet shows two decimals) and the cell stays empty.
Table ItemAnalysisTable(const QList<LabAnalysis>& labs, TableFor form = TableFor::Csv);
QString ItemAnalysisCsv(const QList<LabAnalysis>& labs);

} // namespace results
