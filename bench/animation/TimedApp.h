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
        if (depth_ > 0 || !IsRepaint(type)) {
            if (type == QEvent::Paint && Watched(receiver))
                watchedPainted_ = true;
            return QApplication::notify(receiver, event);
        }
        ++depth_;
        watchedPainted_ = false;
        const double start = WallSeconds();
        const bool handled = QApplication::notify(receiver, event);
        if (watchedPainted_ || Watched(receiver)) {
            const double seconds = WallSeconds() - start;
            repaintSeconds_ += seconds;
            if (repaints_++ == marked_)
                markedSeconds_ = seconds;
            if (record_)
                record_->push_back(seconds);
        }
        --depth_;
        return handled;
    }

    double RepaintSeconds() const { return repaintSeconds_; }
    long Repaints() const { return repaints_; }
    // From now on: the duration of the next repaint, once Repaints() has grown.
    void MarkNextRepaint() { marked_ = repaints_; }
    double MarkedRepaintSeconds() const { return markedSeconds_; }
    // Repaints that show `widget` count too (besides those of drawing surfaces).
    void Watch(QObject* widget) { watched_ = widget; }
    // Every repaint counted from now on is added to `durations` (nullptr: no longer).
    void Record(std::vector<double>* durations) { record_ = durations; }

private:
    bool Watched(QObject* receiver) const
    {
        return qobject_cast<canvas::Chart*>(receiver) || (watched_ && receiver == watched_);
    }

    static bool IsRepaint(QEvent::Type type)
    {
        return type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::Expose;
    }

    int depth_ = 0;
    bool watchedPainted_ = false;
    QPointer<QObject> watched_;
    std::vector<double>* record_ = nullptr;
    double repaintSeconds_ = 0;
    long repaints_ = 0;
    long marked_ = -1;
    double markedSeconds_ = 0;
};

inline TimedApp& App()
{
    return *static_cast<TimedApp*>(QCoreApplication::instance());
}

} // namespace bench
