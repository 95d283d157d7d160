#include "Pacer.h"

#include "Drawing.h"
#include "ui/TickCount.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <algorithm>
#include <atomic>

namespace canvas {

namespace {

// Off unless QT_LOGGING_RULES turns it on: waits that ended a tick or more after their deadline,
// which a busy or slow machine makes and the next waits catch up.
Q_LOGGING_CATEGORY(lcPacer, "oks7.pacer", QtCriticalMsg)

} // namespace

quint32 WaitLengthMs(quint32 startMs, int ticks)
{
    if (ticks <= 0)
        return 0;
    // The wait ends where t = ms div 5 reaches t0 + ticks; the first tick is the rest of the
    // current one.
    return quint32(ticks) * kTickMs - startMs % kTickMs;
}

namespace {

struct Frame
{
    const void* surface = nullptr;
    std::optional<quint32> due;
};

Frame& NextFrame()
{
    static Frame frame;
    return frame;
}

// Signed distance from `from` to `to` on a clock that may wrap.
qint32 Ahead(quint32 from, quint32 to)
{
    return qint32(to - from);
}

} // namespace

std::optional<quint32> FrameDue()
{
    return NextFrame().due;
}

void SetFrameDue(const void* surface, std::optional<quint32> dueMs)
{
    Frame& frame = NextFrame();
    if (dueMs)
        frame = { surface, dueMs };
    else if (frame.surface == surface)
        frame = {};
}

quint32 SleepLengthMs(quint32 nowMs, quint32 deadlineMs, std::optional<quint32> frameDueMs)
{
    const qint32 left = Ahead(nowMs, deadlineMs);
    if (left <= 0)
        return 0;
    // The frame's own timer is the one that wakes: this wait's wakes just after it.
    constexpr qint32 kMargin = 2;
    if (frameDueMs) {
        const qint32 afterDeadline = Ahead(deadlineMs, *frameDueMs);
        if (afterDeadline > 0 && afterDeadline <= kFrameMs)
            return quint32(left + afterDeadline + kMargin);
    }
    return quint32(left);
}

LivePacer::LivePacer(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&ui::TickCount))
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
}

namespace {
std::atomic<bool> g_cutShort { false };
} // namespace

void CutWaitsShort(bool on)
{
    g_cutShort.store(on);
}

bool WaitsCutShort()
{
    return g_cutShort.load();
}

void LivePacer::WaitTicks(int n)
{
    if (n <= 0 || WaitsCutShort())
        return;
    quint32 now = m_clock();
    const int drawing = DrawingRunning() ? DrawingsStarted() : 0;
    const qint32 lag = Ahead(m_startMs + m_scheduledMs, now);
    if (drawing == 0 || drawing != m_drawing || lag > qint32(kMaxLagMs)) {
        m_drawing = drawing;
        m_startMs = TickStartMs(now); // the tick the schedule starts in
        m_scheduledMs = 0;
    }
    m_scheduledMs += quint32(n) * kTickMs;
    const quint32 deadline = m_startMs + m_scheduledMs;
    const qint32 length = std::max(0, Ahead(now, deadline));
    quint32 end = deadline; // the deadline, or the frame the wait sleeps until
    for (quint32 sleep; (sleep = SleepLengthMs(now, deadline, FrameDue())) > 0;) {
        if (Ahead(end, now + sleep) > 0)
            end = now + sleep;
        m_wake.start(int(sleep));
        // With the hold on, input is taken from the window system and held for the drawing's end.
        const QEventLoop::ProcessEventsFlags input = InputHeldDuringDrawings()
            ? QEventLoop::AllEvents
            : QEventLoop::ExcludeUserInputEvents;
        WindowSystemTurn turn;
        QCoreApplication::processEvents(input | QEventLoop::WaitForMoreEvents);
        const quint32 woke = m_clock();
        // A pass that only handled what was already posted (a repaint) did not sleep.
        m_sleeps += woke != now;
        now = woke;
    }
    // Woken by something else (a frame, the window system): the timer must not wake again.
    m_wake.stop();
    if (const qint32 late = Ahead(end, now); late >= kTickMs)
        qCInfo(lcPacer, "a wait of %d ms ended %d ms late", length, late);
}

void InstantPacer::WaitTicks(int n)
{
    if (n <= 0)
        return;
    m_ticks += n;
    ++m_waits;
}

namespace {

// Never destroyed: the live pacer's timer must not outlive the application in an exit handler
// (Qt's platform plugin calls exit() when the display goes away, possibly in a drawing's wait).
std::unique_ptr<Pacer>& Installed()
{
    static auto* pacer = new std::unique_ptr<Pacer>;
    return *pacer;
}

} // namespace

Pacer& CurrentPacer()
{
    auto& pacer = Installed();
    if (!pacer)
        pacer = std::make_unique<LivePacer>();
    return *pacer;
}

std::unique_ptr<Pacer> SetPacer(std::unique_ptr<Pacer> pacer)
{
    auto previous = std::move(Installed());
    Installed() = pacer ? std::move(pacer) : std::make_unique<LivePacer>();
    return previous;
}

} // namespace canvas
