#pragma once

#include "bench/common/BenchCommon.h"
#include "canvas/Chart.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <vector>

namespace bench {

// The application, counting the time it spends repainting windows to show a drawing surface:
// the update requests (and expose and paint events that come on their own) in which a surface
// (or a widget watched) is painted, from painting the dirty widgets into the window's backing
// store to flushing it to the display. Repaints that show no surface (a blinking text cursor) are
// not counted.
class TimedApp : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (m_depth > 0 || !IsRepaint(type)) {
            if (type == QEvent::Paint && Watched(receiver))
                m_watchedPainted = true;
            return QApplication::notify(receiver, event);
        }
        ++m_depth;
        m_watchedPainted = false;
        const double start = WallSeconds();
        const bool handled = QApplication::notify(receiver, event);
        if (m_watchedPainted || Watched(receiver)) {
            const double seconds = WallSeconds() - start;
            m_repaintSeconds += seconds;
            if (m_repaints++ == m_marked)
                m_markedSeconds = seconds;
            if (m_record)
                m_record->push_back(seconds);
        }
        --m_depth;
        return handled;
    }

    double RepaintSeconds() const { return m_repaintSeconds; }
    long Repaints() const { return m_repaints; }
    // From now on: the duration of the next repaint, once Repaints() has grown.
    void MarkNextRepaint() { m_marked = m_repaints; }
    double MarkedRepaintSeconds() const { return m_markedSeconds; }
    // Repaints that show `widget` count too (besides those of drawing surfaces).
    void Watch(QObject* widget) { m_watched = widget; }
    // Every repaint counted from now on is added to `durations` (nullptr: no longer).
    void Record(std::vector<double>* durations) { m_record = durations; }

private:
    bool Watched(QObject* receiver) const
    {
        return qobject_cast<canvas::Chart*>(receiver) || (m_watched && receiver == m_watched);
    }

    static bool IsRepaint(QEvent::Type type)
    {
        return type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::Expose;
    }

    int m_depth = 0;
    bool m_watchedPainted = false;
    QPointer<QObject> m_watched;
    std::vector<double>* m_record = nullptr;
    double m_repaintSeconds = 0;
    long m_repaints = 0;
    long m_marked = -1;
    double m_markedSeconds = 0;
};

inline TimedApp& App()
{
    return *static_cast<TimedApp*>(QCoreApplication::instance());
}

} // namespace bench
