#include "stand/Ladder.h"

#include "link/Trace.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace stand {

namespace {

struct Name
{
    const char16_t* trace; // as the trace spells it
    const char16_t* shown; // as the program says it
};

constexpr std::array<Name, 3> kUnits { {
    { u"FISU", u"ЗПСЕ" },
    { u"LSSU", u"СЕСЗ" },
    { u"MSU", u"ЗНСЕ" },
} };

constexpr std::array<Name, 6> kStatuses { {
    { u"SIO", u"СИО (SIO)" },
    { u"SIN", u"СИН (SIN)" },
    { u"SIE", u"СИЕ (SIE)" },
    { u"SIOS", u"СИОС (SIOS)" },
    { u"SIPO", u"СИПО (SIPO)" },
    { u"SIB", u"СИБ (SIB)" },
} };

constexpr std::array<Name, 7> kIndications { {
    { u"in service", u"звено в работе" },
    { u"out of service", u"звено не в работе" },
    { u"remote processor outage", u"отказ процессора на другой стороне" },
    { u"remote processor recovered", u"процессор другой стороны восстановлен" },
    { u"msu", u"принята ЗНСЕ" },
    { u"congested", u"перегрузка на другой стороне" },
    { u"congestion ceased", u"перегрузка другой стороны прошла" },
} };

template <std::size_t N> int IndexOf(const std::array<Name, N>& names, const QString& trace)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (trace == QStringView(names[i].trace))
            return int(i);
    }
    return -1;
}

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString SioText(int sio)
{
    return QStringLiteral("%1").arg(sio, 2, 16, QLatin1Char('0')).toUpper();
}

// ", ППН 11, ПБИ 1, ОПН 10, ОБИ 1" and what the kind adds.
QString Fields(const LadderRow& r)
{
    QString s;
    if (r.fsn >= 0)
        s += QStringLiteral(", ППН %1, ПБИ %2").arg(r.fsn).arg(r.fib);
    if (r.bsn >= 0)
        s += QStringLiteral(", ОПН %1, ОБИ %2").arg(r.bsn).arg(r.bib);
    if (r.unit == UnitKind::Lssu && r.status >= 0)
        s += QStringLiteral(", ") + StatusName(r.status);
    if (r.unit == UnitKind::Msu && r.sio >= 0)
        s += QStringLiteral(", СИО %1, ПСИ %2 окт.").arg(SioText(r.sio)).arg(r.sif.size());
    return s;
}

char Other(char sp)
{
    return sp == 'A' ? 'B' : 'A';
}

} // namespace

bool IsLadderEvent(const siglink::TraceEvent& e)
{
    return e.ev == u"tx" || (e.ev == u"rx" && e.error) || e.ev == u"state" || e.ev == u"l3";
}

LadderRow RowOf(const siglink::TraceEvent& e)
{
    LadderRow r;
    r.t = e.t;
    r.last = e.t;
    r.sp = e.sp;
    r.repeat = std::max(1, e.repeat);
    if (e.ev == u"state") {
        r.kind = RowKind::State;
        r.block = e.block;
        r.state = e.state;
        return r;
    }
    if (e.ev == u"l3") {
        r.kind = RowKind::Indication;
        r.ind = e.ind;
        r.cause = e.cause;
        r.sio = qint16(e.sio);
        r.sif = e.sif;
        return r;
    }
    r.kind = e.ev == u"rx" ? RowKind::Discarded : RowKind::Unit;
    r.unit = UnitKind(IndexOf(kUnits, e.unit));
    r.status = qint8(IndexOf(kStatuses, e.sf));
    r.bsn = qint16(e.bsn);
    r.bib = qint16(e.bib);
    r.fsn = qint16(e.fsn);
    r.fib = qint16(e.fib);
    r.li = qint16(e.li);
    r.sio = qint16(e.sio);
    r.sif = e.sif;
    return r;
}

bool Folds(const LadderRow& a, const LadderRow& b)
{
    return a.kind == RowKind::Unit && b.kind == RowKind::Unit && a.sp == b.sp
        && (a.unit == UnitKind::Fisu || a.unit == UnitKind::Lssu) && a.unit == b.unit
        && a.status == b.status && a.bsn == b.bsn && a.bib == b.bib && a.fsn == b.fsn
        && a.fib == b.fib && a.li == b.li;
}

QString Seconds(double ms)
{
    QString s = QString::number(std::round(ms) / 1000.0, 'f', 3);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    s.replace(u'.', u',');
    return s + QStringLiteral(" с");
}

QString PointName(char sp)
{
    // The theory pages' spelling: a Cyrillic "а", a Latin "b".
    return sp == 'B' ? QStringLiteral("ПСb") : QStringLiteral("ПСа");
}

QString UnitName(UnitKind kind)
{
    return kind == UnitKind::None ? QStringLiteral("СЕ")
                                  : QString::fromUtf16(kUnits[std::size_t(kind)].shown);
}

QString StatusName(int status)
{
    return status < 0 || status >= int(kStatuses.size())
        ? QString()
        : QString::fromUtf16(kStatuses[std::size_t(status)].shown);
}

QString IndicationText(const QString& ind, const QString& cause)
{
    const int i = IndexOf(kIndications, ind);
    QString s = i < 0 ? ind : QString::fromUtf16(kIndications[std::size_t(i)].shown);
    if (!cause.isEmpty())
        s += QStringLiteral(" (%1)").arg(cause);
    return s;
}

QString Sentence(const LadderRow& r)
{
    const QString at = Seconds(r.t) + QStringLiteral(": ");
    switch (r.kind) {
    case RowKind::State:
        return at + QStringLiteral("%1, %2: %3").arg(PointName(r.sp), r.block, r.state);
    case RowKind::Indication: {
        QString s = at
            + QStringLiteral("%1 → уровень 3: %2")
                  .arg(PointName(r.sp), IndicationText(r.ind, r.cause));
        if (r.ind == u"msu")
            s += QStringLiteral(", СИО %1, ПСИ %2").arg(SioText(r.sio), Hex(r.sif));
        return s;
    }
    case RowKind::Discarded:
        return at
            + QStringLiteral("%1 → %2, %3 искажена, %2 её отбросил")
                  .arg(PointName(Other(r.sp)), PointName(r.sp), UnitName(r.unit))
            + Fields(r);
    case RowKind::Unit:
        break;
    }
    QString s = at
        + QStringLiteral("%1 → %2, %3")
              .arg(PointName(r.sp), PointName(Other(r.sp)), UnitName(r.unit))
        + Fields(r);
    if (r.repeat > 1)
        s += QStringLiteral(", %1 подряд до %2").arg(r.repeat).arg(Seconds(r.last));
    return s;
}

QString ArrowLabel(const LadderRow& r)
{
    QString s = UnitName(r.unit);
    if (r.bsn >= 0)
        s += QStringLiteral("   ОПН·ОБИ %1·%2").arg(r.bsn).arg(r.bib);
    if (r.fsn >= 0)
        s += QStringLiteral("   ППН·ПБИ %1·%2").arg(r.fsn).arg(r.fib);
    if (r.li >= 0)
        s += QStringLiteral("   ИД %1").arg(r.li);
    if (r.unit == UnitKind::Lssu && r.status >= 0)
        s += QStringLiteral("   ") + StatusName(r.status);
    if (r.unit == UnitKind::Msu && r.sio >= 0)
        s += QStringLiteral("   СИО %1").arg(SioText(r.sio));
    if (r.repeat > 1)
        s += QStringLiteral("   × %1").arg(r.repeat);
    if (r.kind == RowKind::Discarded)
        s += QStringLiteral("   ✗ искажена, отброшена");
    return s;
}

int LadderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LadderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const LadderRow& r = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return Sentence(r);
    case RowRole:
        return QVariant::fromValue(static_cast<const void*>(&r));
    default:
        return {};
    }
}

void LadderModel::Append(const std::vector<siglink::TraceEvent>& events)
{
    std::vector<LadderRow> added;
    int firstChanged = -1, lastChanged = -1;
    const auto openOf = [](char sp) { return sp == 'B' ? 1 : 0; };
    for (const siglink::TraceEvent& e : events) {
        if (!IsLadderEvent(e))
            continue;
        LadderRow r = RowOf(e);
        if (r.kind == RowKind::Unit) {
            std::ptrdiff_t& open = m_open[openOf(r.sp)];
            const auto total = std::ptrdiff_t(m_rows.size());
            if (open >= 0) {
                LadderRow& o
                    = open < total ? m_rows[std::size_t(open)] : added[std::size_t(open - total)];
                if (Folds(o, r)) {
                    o.repeat += r.repeat;
                    o.last = r.last;
                    if (open < total) {
                        firstChanged
                            = firstChanged < 0 ? int(open) : std::min(firstChanged, int(open));
                        lastChanged = std::max(lastChanged, int(open));
                    }
                    continue;
                }
            }
            open = total + std::ptrdiff_t(added.size());
        }
        added.push_back(std::move(r));
    }
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged), index(lastChanged));
    if (added.empty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(added.size()) - 1);
    m_rows.insert(
        m_rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
}

void LadderModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    m_open[0] = m_open[1] = -1;
    endResetModel();
}

} // namespace stand
