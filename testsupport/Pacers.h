#pragma once

// Pacers that let a test look at a drawing while it plays. Both return at once, as the instant
// pacer does, so a long animation runs in milliseconds.

#include "canvas/Pacer.h"

#include <QtGlobal>
#include <functional>
#include <map>

namespace testsupport {

// Counts ticks like the instant pacer and runs `onWait` at every wait of at least one tick, after
// counting it: tests look at the picture there, or make something happen in the middle of a
// drawing.
class WaitHookPacer : public canvas::InstantPacer
{
public:
    std::function<void()> onWait;
    void WaitTicks(int n) override
    {
        canvas::InstantPacer::WaitTicks(n);
        if (n > 0 && onWait)
            onWait();
    }
};

// Counts ticks like the instant pacer and, when a wait reaches a chosen tick, runs what was
// registered for it: the picture is then what the drawing showed during that wait.
class TickProbePacer : public canvas::InstantPacer
{
public:
    void At(qint64 tick, std::function<void()> probe) { m_probes.emplace(tick, std::move(probe)); }
    void WaitTicks(int n) override
    {
        if (n <= 0)
            return;
        canvas::InstantPacer::WaitTicks(n);
        while (!m_probes.empty() && m_probes.begin()->first <= Ticks()) {
            auto probe = std::move(m_probes.begin()->second);
            m_probes.erase(m_probes.begin());
            probe();
        }
    }
    bool AllRan() const { return m_probes.empty(); }

private:
    std::multimap<qint64, std::function<void()>> m_probes;
};

} // namespace testsupport
