#include "stand/UnitBits.h"

#include "link/Bits.h"
#include "stand/Ladder.h"

namespace stand {

namespace {

QString HexOctets(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString Bits(const std::vector<quint8>& bits, const std::vector<bool>& inserted, std::size_t from,
    std::size_t to)
{
    QString s;
    int group = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (inserted[i]) {
            s += QStringLiteral("<b><u>[0]</u></b>");
            continue;
        }
        s += bits[i] ? u'1' : u'0';
        if (++group % 8 == 0 && i + 1 < to)
            s += u' ';
    }
    return s;
}

} // namespace

LineImage LineImageOf(const LadderRow& row)
{
    LineImage image;
    if (row.unit == UnitKind::None || (row.kind != RowKind::Unit && row.kind != RowKind::Discarded))
        return image;
    siglink::Unit unit;
    unit.kind = siglink::Kind(int(row.unit));
    unit.bsn = quint8(std::max<int>(0, row.bsn));
    unit.bib = quint8(std::max<int>(0, row.bib));
    unit.fsn = quint8(std::max<int>(0, row.fsn));
    unit.fib = quint8(std::max<int>(0, row.fib));
    if (row.status >= 0)
        unit.status = siglink::Status(row.status);
    unit.sio = quint8(std::max<int>(0, row.sio));
    unit.sif = row.sif;
    image.octets = siglink::UnitOctets(unit);
    image.fcs = siglink::Fcs(image.octets);
    // The unit's bits begin with its opening flag; the next one closes it.
    siglink::AppendLineBits(image.bits, siglink::WithFcs(image.octets));
    siglink::AppendFlag(image.bits);
    // Between the flags, the zero after five ones in a row was put there by the sender.
    image.inserted.assign(image.bits.size(), false);
    int ones = 0;
    for (std::size_t i = std::size_t(image.flagBits);
         i + std::size_t(image.flagBits) < image.bits.size(); ++i) {
        if (ones == 5) {
            image.inserted[i] = true;
            ones = 0;
            continue;
        }
        ones = image.bits[i] ? ones + 1 : 0;
    }
    return image;
}

QString DetailHtml(const LadderRow& row)
{
    QString html = QStringLiteral("<p><b>%1</b></p>").arg(Sentence(row).toHtmlEscaped());
    const LineImage image = LineImageOf(row);
    if (image.octets.isEmpty())
        return html;
    if (row.kind == RowKind::Discarded)
        html += QStringLiteral("<p>Показана так, как её передали; приёмник нашёл ошибку в "
                               "проверочных битах и отбросил её.</p>");
    const QByteArray fcsOctets = siglink::WithFcs(image.octets).right(2);
    int insertedCount = 0;
    for (const bool b : image.inserted)
        insertedCount += b ? 1 : 0;
    const std::size_t end = image.bits.size() - std::size_t(image.flagBits);
    html += QStringLiteral("<p>Октеты от ОПН до конца (%1): <tt>%2</tt><br>"
                           "Проверочные биты CK: <tt>%3</tt> (октеты <tt>%4</tt>)<br>"
                           "Флаг F: <tt>01111110</tt></p>")
                .arg(image.octets.size())
                .arg(HexOctets(image.octets))
                .arg(QStringLiteral("%1").arg(image.fcs, 4, 16, QLatin1Char('0')).toUpper())
                .arg(HexOctets(fcsOctets));
    html += QStringLiteral("<p>Биты на линии, первый переданный слева, младший бит октета первым; "
                           "вставленных нулей: %1, они выделены скобками [0]:</p>"
                           "<p><tt>F %2<br>%3<br>F %4</tt></p>")
                .arg(insertedCount)
                .arg(Bits(image.bits, image.inserted, 0, std::size_t(image.flagBits)))
                .arg(Bits(image.bits, image.inserted, std::size_t(image.flagBits), end))
                .arg(Bits(image.bits, image.inserted, end, image.bits.size()));
    return html;
}

} // namespace stand
