#include "Road.h"

#include "bench/common/BenchCommon.h"
#include "canvas/Drawing.h"

#include <cstdio>

namespace bench {

Road::Road(std::vector<Step> steps, int stallSeconds)
    : steps_(std::move(steps))
    , stallSeconds_(stallSeconds)
{
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, &Road::Poll);
}

void Road::Walk(std::function<void()> finished, std::function<void(const std::string&)> failed)
{
    finished_ = std::move(finished);
    failed_ = std::move(failed);
    next_ = 0;
    readySince_ = WallSeconds();
    poll_.start();
}

void Road::Poll()
{
    if (starting_)
        return;
    if (next_ == steps_.size()) {
        if (running_ == 0) {
            poll_.stop();
            finished_();
        }
        return;
    }
    // A drawing runs to its end before the student does anything else; its time is no stall.
    if (canvas::DrawingRunning() || !steps_[next_].ready()) {
        if (canvas::DrawingRunning())
            readySince_ = WallSeconds();
        else if (WallSeconds() - readySince_ > stallSeconds_) {
            poll_.stop();
            failed_("stalled before: " + steps_[next_].name);
        }
        return;
    }
    const std::size_t step = next_++;
    // Acted on from a posted call, not from the timer: a timer does not fire again while its own
    // slot runs, and the action may block in a nested event loop.
    starting_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            starting_ = false;
            std::fprintf(stderr, "road: %s\n", steps_[step].name.c_str());
            ++running_;
            steps_[step].act();
            --running_;
            readySince_ = WallSeconds();
        },
        Qt::QueuedConnection);
}

} // namespace bench
