#include "ResultSlip.h"

#include "Modules.h"
#include "ui/Fonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace {

void PrintWithDialog(QWidget* parent, const results::Record& record)
{
    using Dialog = void(
        QWidget*, const QString&, const QString&, const std::function<void(QPagedPaintDevice&)>&);
    auto* dialog = ModuleFunction<Dialog>("print", "oks7_print_dialog");
    if (!dialog)
        return;
    // The dialog suggests a PDF file named after the document.
    dialog(parent, SlipFileName(record), QStringLiteral("Печать результата"),
        [&record](QPagedPaintDevice& device) { PrintSlipOn(device, record); });
}

// A value in its box: at the slip's size when it fits, else at a smaller one down to 80 %, and
// past that wrapped: after a hyphen or a space where every part fits (a double surname), else at
// any character. Returns the height used, at least `line`.
qreal DrawValue(QPainter& painter, const QRectF& box, qreal line, const QString& text)
{
    QFont font = painter.font();
    const auto width = [&](const QString& s) {
        return QFontMetricsF(font, painter.device()).horizontalAdvance(s);
    };
    if (const qreal natural = width(text); natural > box.width()) {
        font.setPixelSize(
            std::max(1, int(font.pixelSize() * std::max(0.8, box.width() / natural))));
        painter.setFont(font);
    }
    if (width(text) <= box.width()) {
        painter.drawText(QRectF(box.left(), box.top(), box.width(), line),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return line;
    }
    static const QRegularExpression breaks(QStringLiteral("(?<=[- ])"));
    const QStringList parts = text.split(breaks);
    const bool atWords = std::all_of(
        parts.cbegin(), parts.cend(), [&](const QString& p) { return width(p) <= box.width(); });
    const int flags
        = Qt::AlignLeft | Qt::AlignTop | (atWords ? Qt::TextWordWrap : Qt::TextWrapAnywhere);
    // The first line where a single one would stand, beside its caption.
    const qreal top = box.top() + (line - QFontMetricsF(font, painter.device()).height()) / 2;
    const QRectF needed
        = painter.boundingRect(QRectF(box.left(), top, box.width(), 1e6), flags, text);
    painter.drawText(QRectF(box.left(), top, box.width(), needed.height()), flags, text);
    return std::max(line, top - box.top() + needed.height());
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
        y += DrawValue(painter, QRectF(valueLeft, y, valueWidth, unit * 1.8), unit * 1.8, text)
            + unit * 0.2;
    }
    painter.restore();
}

QString SlipFileName(const results::Record& record)
{
    constexpr qsizetype kLongestSurname = 60;
    QString surname;
    for (const QChar c : record.surname)
        surname += c.isLetterOrNumber() || c == u'-' ? c : u' ';
    // Qt's dialog takes what follows a dot for an extension and drops it; a slash is a folder.
    surname = surname.simplified().left(kLongestSurname).trimmed();
    QStringList parts { QStringLiteral("Результат ОКС7"), QStringLiteral("лаб%1").arg(record.lab) };
    if (!surname.isEmpty())
        parts << surname;
    parts << record.finished.toString(QStringLiteral("yyyy-MM-dd HHmm"));
    return parts.join(u' ');
}

QString SlipHint()
{
    return QStringLiteral("Ctrl+P — напечатать справку о результате (в диалоге печати её можно "
                          "сохранить в файл PDF)");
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
