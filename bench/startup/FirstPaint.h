#pragma once

// What a start-up child reports: the moment its window is first painted, on the monotonic clock
// that the parent also reads before starting it, and how long of that the splash held (0 where
// there is none); then it quits.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <ctime>

namespace bench {

inline double MonotonicMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const int& heldMs)
        : m_heldMs(heldMs)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::printf("%.3f %d\n", MonotonicMs(), m_heldMs);
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const int& m_heldMs; // read at the paint: the splash has ended by then
    bool m_done = false;
};

} // namespace bench
