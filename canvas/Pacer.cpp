#include "Pacer.h"

#include "ui/TickCount.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>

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

LivePacer::LivePacer(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&ui::TickCount))
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
}

void LivePacer::WaitTicks(int n)
{
    const quint32 start = m_clock();
    const quint32 length = WaitLengthMs(start, n);
    for (;;) {
        // Unsigned difference: a wrap of the clock between the two readings changes nothing.
        const quint32 elapsed = m_clock() - start;
        if (elapsed >= length) {
            if (elapsed - length >= quint32(kTickMs))
                qCInfo(lcPacer, "a wait of %u ms ended %u ms late", length, elapsed - length);
            return;
        }
        m_wake.start(int(length - elapsed));
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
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
