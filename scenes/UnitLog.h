#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <variant>
#include <vector>

// A record of what the drawings show of the signal units they send: filled while a UnitLog is
// open, so that the capture files are made from the animations as they play. With no log open
// every call below returns at once.
namespace scenes {

// A signal unit crossing the link, as its drawing shows it.
struct ShownUnit
{
    bool fromA = true; // A (the left station, the sending side of a path) to B, or B to A
    qint64 setOff = 0, arrival = 0; // ticks of the log's clock
    QString label; // the numbers drawn on the unit ("49  1", "XX X", "??  ?"), or empty
    QString kind; // the name drawn beside it ("ЗНСЕ", "SIOS", "FISU"...), or empty
    QStringList fields; // the labels of the field cells it is drawn with, top down, or empty
    bool corrupted = false;
    QString phase; // the phases of the procedure that begin with this unit, as told, or empty
};

// A row of A's retransmission buffer as written.
struct ShownRow
{
    int y = 0;
    QString sequenceNumber, indicator;
};

using ShownEvent = std::variant<ShownUnit, ShownRow>;

// Records from its construction to its destruction; one at a time.
class UnitLog
{
public:
    // `clock` tells the tick a drawing has reached (the instant pacer's count).
    explicit UnitLog(std::function<qint64()> clock);
    ~UnitLog();
    UnitLog(const UnitLog&) = delete;
    UnitLog& operator=(const UnitLog&) = delete;

    const std::vector<ShownEvent>& Events() const { return m_events; }

    void SetOff(const ShownUnit& unit); // the unit's setOff and arrival become now
    void Arrived(); // the last unit's arrival becomes now
    void Name(const QString& kind); // the last unit's kind
    void Row(const ShownRow& row);
    // A phase of the procedure begins: told with the next unit that sets off (one that sends
    // nothing, such as a failure, goes with the next phase's first unit).
    void Phase(const QString& phase);

private:
    ShownUnit* Last();

    std::function<qint64()> m_clock;
    std::vector<ShownEvent> m_events;
    QStringList m_phases; // told since the last unit set off
};

// The open log, or nullptr.
UnitLog* OpenUnitLog();

} // namespace scenes
