#include "Road.h"

#include "bench/common/BenchCommon.h"
#include "canvas/Drawing.h"

#include <cstdio>

namespace bench {

Road::Road(std::vector<Step> steps, int stallSeconds)
    : m_steps(std::move(steps))
    , m_stallSeconds(stallSeconds)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &Road::Poll);
}

void Road::Walk(std::function<void()> finished, std::function<void(const std::string&)> failed)
{
    m_finished = std::move(finished);
    m_failed = std::move(failed);
    m_next = 0;
    m_readySince = WallSeconds();
    m_poll.start();
}

void Road::Poll()
{
    if (m_starting)
        return;
    if (m_next == m_steps.size()) {
        if (m_running == 0) {
            m_poll.stop();
            m_finished();
        }
        return;
    }
    // A drawing runs to its end before the student does anything else; its time is no stall.
    if (canvas::DrawingRunning() || !m_steps[m_next].ready()) {
        if (canvas::DrawingRunning())
            m_readySince = WallSeconds();
        else if (WallSeconds() - m_readySince > m_stallSeconds) {
            m_poll.stop();
            m_failed("stalled before: " + m_steps[m_next].name);
        }
        return;
    }
    const std::size_t step = m_next++;
    // Acted on from a posted call, not from the timer: a timer does not fire again while its own
    // slot runs, and the action may block in a nested event loop.
    m_starting = true;
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            m_starting = false;
            std::fprintf(stderr, "road: %s\n", m_steps[step].name.c_str());
            ++m_running;
            m_steps[step].act();
            --m_running;
            m_readySince = WallSeconds();
        },
        Qt::QueuedConnection);
}

} // namespace bench
