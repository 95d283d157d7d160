#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <vector>

namespace siglink {
struct TraceEvent;
}

// The ladder of a link run: the signal units each point sends, the units a receiver discarded,
// the blocks' state changes and what level 2 told level 3, one row each, in the order they came.
// Identical FISUs or LSSUs sent in a row by one point are one row with a count, so that the ladder
// stays readable at line speed.
namespace stand {

enum class RowKind : quint8 { Unit, Discarded, State, Indication };

// The kinds of unit and the statuses of an LSSU, as indices into the name tables.
enum class UnitKind : qint8 { None = -1, Fisu, Lssu, Msu };

struct LadderRow
{
    double t = 0; // ms; of the first unit of a folded row
    double last = 0; // ms; of its last unit
    RowKind kind = RowKind::Unit;
    char sp = 'A'; // a unit's sender; a discarded unit's receiver; the point of a state or an ind
    UnitKind unit = UnitKind::None;
    qint8 status = -1; // an LSSU's: 0 SIO … 5 SIB
    qint16 bsn = -1, bib = -1, fsn = -1, fib = -1, li = -1, sio = -1;
    int repeat = 1;
    QByteArray sif;
    QString block, state; // a state change
    QString ind, cause; // an indication to level 3
};

// Whether an event of the engine's trace is a row of the ladder: every sent unit, a received one
// only when it failed the check, every state change and every indication; not the timers.
bool IsLadderEvent(const siglink::TraceEvent& event);
// The row an event makes (repeat taken from a folded trace event).
LadderRow RowOf(const siglink::TraceEvent& event);
// Whether the unit of `next` folds into the row `row`: both sent by the same point, a FISU or an
// LSSU, every field equal.
bool Folds(const LadderRow& row, const LadderRow& next);

// The row read as one sentence, as a screen reader says it:
// "12,4 с: ПСа → ПСb, ЗНСЕ, ППН 11, ПБИ 1, ОПН 10, ОБИ 1".
QString Sentence(const LadderRow& row);
// The label on the arrow: the kind and the fields, short ("ЗНСЕ  ОПН·ОБИ 10·1  ППН·ПБИ 11·1  ИД
// 6").
QString ArrowLabel(const LadderRow& row);
// Seconds in Russian, to the millisecond, trailing zeros dropped: "12,4 с".
QString Seconds(double ms);
QString PointName(char sp); // "ПСа", "ПСb"
QString UnitName(UnitKind kind); // "ЗПСЕ", "СЕСЗ", "ЗНСЕ"
QString StatusName(int status); // "СИО (SIO)" …
QString IndicationText(const QString& ind, const QString& cause);

class LadderModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int RowRole = Qt::UserRole + 1; // a const LadderRow*

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The events since the last call, in their order: new rows inserted in one go, folded rows
    // told as changed.
    void Append(const std::vector<siglink::TraceEvent>& events);
    void Clear();

    const LadderRow& row(int i) const { return m_rows[std::size_t(i)]; }
    const std::vector<LadderRow>& rows() const { return m_rows; }

private:
    std::vector<LadderRow> m_rows;
    std::ptrdiff_t m_open[2] = { -1, -1 }; // the row each point's next sent unit may fold into
};

} // namespace stand
