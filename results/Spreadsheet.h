#pragma once

#include "ClassResults.h"

#include <QList>
#include <QString>

namespace results {

struct Sheet
{
    QString name;
    Table table;
};

// The sheets as an Office Open XML workbook (.xlsx), which a spreadsheet opens on a double click
// whatever the system's list separator and encoding. Every cell is typed by its column: text as a
// string (never a formula, whatever it begins with), numbers as numbers (a decimal, and every
// share, shown with two places, as the text table shows it), an empty cell left empty, seconds as
// durations ([m]:ss), dates as dates; a cell of a number column that is not a number is a string.
// The header row is bold, frozen and filtered, and each column is as wide as its longest line (up
// to a limit, past which its text wraps). The file is written aside and renamed when complete.
// Returns an empty string, or what went wrong.
QString WriteXlsx(const QString& path, const QList<Sheet>& sheets);

} // namespace results
