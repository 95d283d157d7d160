#pragma once

#include "ResultRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace results {

// A file of the folder that was not read as a record, and why.
struct Skipped
{
    QString file;
    QString why;
};

struct FolderContents
{
    bool readable = false; // false: the folder itself could not be listed
    QList<Record> records;
    QList<Skipped> skipped;
};

// Every visible file of the folder (not its subfolders), in name order.
FolderContents ReadFolder(const QString& folder);

// Which records the teacher asked for: a lab (0 = all) and a group (empty = all; upper and lower
// case alike, blanks around it not counted).
struct Filter
{
    int lab = 0;
    QString group;
};
QList<Record> Filtered(const QList<Record>& records, const Filter& filter);

// Sorted by group, then surname (in Russian alphabetical order), then the time the test ended.
void SortForTable(QList<Record>& records);

// Header and rows of cells, printed as aligned text or as CSV.
struct Table
{
    QStringList header;
    QList<QStringList> rows;
};
// Columns padded to their widths, two spaces apart, lines ending in "\n".
QString AsText(const Table& table);
// RFC 4180: comma-separated, CRLF line ends, fields quoted where needed. A cell a spreadsheet
// would take for a formula is kept as text by a leading apostrophe.
QString AsCsv(const Table& table);

enum class TableFor { Text, Csv };
// A row per record, in the records' order. In text right/asked and the times read as the window
// shows them; in CSV the counts stand apart and the times are whole seconds, so that a spreadsheet
// does not take "2:5" for a time of day.
Table ClassTable(const QList<Record>& records, TableFor form);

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

// The item analysis as a text block per lab, or as one CSV table with a lab column.
QString ItemAnalysisText(const QList<LabAnalysis>& labs);
QString ItemAnalysisCsv(const QList<LabAnalysis>& labs);

} // namespace results
