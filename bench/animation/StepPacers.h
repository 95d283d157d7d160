#pragma once

// Pacers that watch an animation play. A step is what a script draws between two waits (the
// first one from the start of the play to its first wait); its cost is that drawing plus the
// window's repaint that shows it.

#include "TimedApp.h"

#include <memory>
#include <utility>
#include <vector>

namespace bench {

struct StepCost
{
    double draw = 0; // seconds
    double repaint = 0; // seconds spent repainting during the wait that follows the step
    double Total() const { return draw + repaint; }
};

// Passes every wait on to `inner` and records each step's drawing time and the repainting done
// during the wait after it.
class StepRecorder : public canvas::Pacer
{
public:
    explicit StepRecorder(std::unique_ptr<canvas::Pacer> inner)
        : inner_(std::move(inner))
    {
    }

    // The next wait ends the first step, which starts now.
    void Begin()
    {
        steps_.clear();
        stepStart_ = WallSeconds();
    }
    // The play has returned: its last step ends here; what is repainted after it is added by
    // Settled.
    void End() { steps_.push_back({ WallSeconds() - stepStart_, 0 }); }
    void AddRepaint(double seconds)
    {
        if (!steps_.empty())
            steps_.back().repaint += seconds;
    }
    const std::vector<StepCost>& Steps() const { return steps_; }

    void WaitTicks(int n) override
    {
        if (n <= 0)
            return;
        StepCost step { WallSeconds() - stepStart_, 0 };
        const double repaint0 = App().RepaintSeconds();
        inner_->WaitTicks(n);
        step.repaint = App().RepaintSeconds() - repaint0;
        steps_.push_back(step);
        stepStart_ = WallSeconds();
    }

private:
    std::unique_ptr<canvas::Pacer> inner_;
    std::vector<StepCost> steps_;
    double stepStart_ = 0;
};

// Measures one step of a play as it comes in the live play, alone. The waits up to a few steps
// before it return at once; those few steps play live, so that the window, the caches and the
// display are in the state the animation keeps them in; then the step is drawn, and the wait that
// ends it (or the end of the play, for the last step) lasts until the window has repaint once to
// show it. The waits after it return at once. The opening (step 0) follows a quiet window.
class StepIsolator : public canvas::Pacer
{
public:
    explicit StepIsolator(std::size_t step)
        : step_(step)
    {
    }

    // Before the play starts.
    void Begin()
    {
        waits_ = 0;
        if (step_ == 0) {
            live_.WaitTicks(kQuietTicks);
            StartDrawing();
        }
    }
    // After the play has returned: ends the last step.
    void Finish()
    {
        if (drawing_)
            Measure();
    }
    bool Measured() const { return measured_; }
    const StepCost& Cost() const { return cost_; }

    void WaitTicks(int n) override
    {
        if (n <= 0)
            return;
        if (drawing_) {
            Measure();
            return;
        }
        // This wait ends step `wait` and starts step `wait + 1`.
        const std::size_t wait = waits_++;
        if (wait + 1 + kLiveSteps >= step_ && wait + 1 <= step_)
            live_.WaitTicks(n);
        if (wait + 1 == step_)
            StartDrawing();
    }

private:
    static constexpr std::size_t kLiveSteps = 12; // live steps before the measured one
    static constexpr int kQuietTicks = 16;
    static constexpr int kMaxShowTicks = 10; // a frame is 16 ms: the repaint comes well within

    void StartDrawing()
    {
        drawing_ = true;
        start_ = WallSeconds();
    }

    void Measure()
    {
        drawing_ = false;
        cost_.draw = WallSeconds() - start_;
        const long repaints = App().Repaints();
        App().MarkNextRepaint();
        for (int i = 0; i < kMaxShowTicks && App().Repaints() == repaints; ++i)
            live_.WaitTicks(1);
        cost_.repaint = App().MarkedRepaintSeconds();
        measured_ = App().Repaints() > repaints;
    }

    std::size_t step_;
    std::size_t waits_ = 0;
    bool drawing_ = false;
    canvas::LivePacer live_;
    double start_ = 0;
    bool measured_ = false;
    StepCost cost_;
};

} // namespace bench
