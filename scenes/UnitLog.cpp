#include "UnitLog.h"

#include <cassert>

namespace scenes {

namespace {

UnitLog* g_open = nullptr;

} // namespace

UnitLog::UnitLog(std::function<qint64()> clock)
    : m_clock(std::move(clock))
{
    assert(!g_open);
    g_open = this;
}

UnitLog::~UnitLog()
{
    g_open = nullptr;
}

void UnitLog::SetOff(const ShownUnit& unit)
{
    ShownUnit& added = std::get<ShownUnit>(m_events.emplace_back(unit));
    added.setOff = added.arrival = m_clock();
    if (!m_phases.isEmpty())
        added.phase = m_phases.join(QStringLiteral("; "));
    m_phases.clear();
}

void UnitLog::Phase(const QString& phase)
{
    m_phases.append(phase);
}

void UnitLog::Arrived()
{
    if (ShownUnit* unit = Last())
        unit->arrival = m_clock();
}

void UnitLog::Name(const QString& kind)
{
    if (ShownUnit* unit = Last())
        unit->kind = kind;
}

void UnitLog::Row(const ShownRow& row)
{
    m_events.emplace_back(row);
}

ShownUnit* UnitLog::Last()
{
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it) {
        if (auto* unit = std::get_if<ShownUnit>(&*it))
            return unit;
    }
    return nullptr;
}

UnitLog* OpenUnitLog()
{
    return g_open;
}

} // namespace scenes
