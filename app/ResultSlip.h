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

// Draws the slip in `page` (device coordinates of the painter).
void PaintSlip(QPainter& painter, const QRectF& page, const results::Record& record);
// Prints the slip on one page of `device`.
bool PrintSlipOn(QPagedPaintDevice& device, const results::Record& record);

// What Ctrl+P runs: by default the print dialog over `parent`, then printing. Tests replace it.
using SlipPrinter = std::function<void(QWidget* parent, const results::Record& record)>;
SlipPrinter& SlipPrinterInUse();
