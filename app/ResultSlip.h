#pragma once

// Beyond the design: a one-page slip of the last result, printed from the result window with
// Ctrl+P through the print dialog (which also offers a PDF file).

#include "results/ResultRecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QWidget;

// The slip's title and its lines, caption and value: lab, surname, group, right/asked, time,
// grade, date, host.
QString SlipTitle();
QList<QPair<QString, QString>> SlipLines(const results::Record& record);

// The name the print dialog suggests for a PDF file of the slip (".pdf" is the dialog's): lab,
// surname and the time the test ended, "Результат ОКС7 лаб2 ИВАНОВ 2027-01-05 1012", so that the
// slips of a shared account do not overwrite each other. Only letters, digits, blanks and
// hyphens of the surname are kept (no dot, slash or control character), 60 at most.
QString SlipFileName(const results::Record& record);
// What the result window tells of printing, once it shows a result.
QString SlipHint();

// Draws the slip in `page` (device coordinates of the painter).
void PaintSlip(QPainter& painter, const QRectF& page, const results::Record& record);
// Prints the slip on one page of `device`.
bool PrintSlipOn(QPagedPaintDevice& device, const results::Record& record);

// What Ctrl+P runs: by default the print dialog over `parent`, then printing. Tests replace it.
using SlipPrinter = std::function<void(QWidget* parent, const results::Record& record)>;
SlipPrinter& SlipPrinterInUse();
