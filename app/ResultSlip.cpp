#include "ResultSlip.h"

#include "ui/Fonts.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

void PrintWithDialog(QWidget* parent, const results::Record& record)
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog suggests a PDF file named after the document: a fixed name, never a surname.
    printer.setDocName(QStringLiteral("Результат ОКС №7"));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать результата"));
    // One page, nothing to choose among.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted)
        PrintSlipOn(printer, record);
}

} // namespace

QString SlipTitle()
{
    return QStringLiteral("ОКС №7: результат теста");
}

QList<QPair<QString, QString>> SlipLines(const results::Record& r)
{
    return {
        { QStringLiteral("Работа"), QStringLiteral("%1. %2").arg(r.lab).arg(r.labTitle.trimmed()) },
        { QStringLiteral("Студент"), r.surname },
        { QStringLiteral("Группа"), r.group },
        { QStringLiteral("Верных ответов"), QStringLiteral("%1 из %2").arg(r.right).arg(r.asked) },
        { QStringLiteral("За время"), r.shownTime },
        { QStringLiteral("Оценка"), r.grade },
        { QStringLiteral("Дата"), r.finished.toString(QStringLiteral("dd.MM.yyyy HH:mm")) },
        { QStringLiteral("Компьютер"), r.host },
    };
}

void PaintSlip(QPainter& painter, const QRectF& page, const results::Record& record)
{
    // Sizes follow the page, so that a printer of any resolution gets the same slip: the body
    // text is 1/40 of the page width, about 12 points on A4.
    const qreal unit = page.width() / 40;
    QFont title = ui::DesignFont(QStringLiteral("Arial"), 16, ui::Bold);
    title.setPixelSize(std::max(1, int(unit * 1.5)));
    QFont caption = ui::DesignFont(QStringLiteral("Arial"), 13);
    caption.setPixelSize(std::max(1, int(unit)));
    QFont value = caption;
    value.setBold(true);

    painter.save();
    painter.setPen(Qt::black);
    qreal y = page.top() + unit * 2;
    painter.setFont(title);
    const QRectF titleBox(page.left() + unit * 2, y, page.width() - unit * 4, unit * 2.5);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, SlipTitle());
    y += unit * 3.5;
    painter.drawLine(QPointF(page.left() + unit * 2, y), QPointF(page.right() - unit * 2, y));
    y += unit;
    const qreal captionLeft = page.left() + unit * 2;
    const qreal valueLeft = page.left() + unit * 12;
    const qreal valueWidth = page.right() - unit * 2 - valueLeft;
    for (const auto& [name, text] : SlipLines(record)) {
        painter.setFont(caption);
        painter.drawText(QRectF(captionLeft, y, valueLeft - captionLeft, unit * 1.8),
            Qt::AlignLeft | Qt::AlignVCenter, name + u':');
        painter.setFont(value);
        painter.drawText(QRectF(valueLeft, y, valueWidth, unit * 1.8),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        y += unit * 2;
    }
    painter.restore();
}

bool PrintSlipOn(QPagedPaintDevice& device, const results::Record& record)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PaintSlip(painter, QRectF(0, 0, device.width(), device.height()), record);
    return painter.end();
}

SlipPrinter& SlipPrinterInUse()
{
    static SlipPrinter printer = PrintWithDialog;
    return printer;
}
