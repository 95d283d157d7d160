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
        : m_inner(std::move(inner))
    {
    }

    // The next wait ends the first step, which starts now.
    void Begin()
    {
        m_steps.clear();
        m_stepStart = WallSeconds();
    }
    // The play has returned: its last step ends here; what is repainted after it is added by
    // Settled.
    void End() { m_steps.push_back({ WallSeconds() - m_stepStart, 0 }); }
    void AddRepaint(double seconds)
    {
        if (!m_steps.empty())
            m_steps.back().repaint += seconds;
    }
    const std::vector<StepCost>& Steps() const { return m_steps; }

    void WaitTicks(int n) override
    {
        if (n <= 0)
            return;
        StepCost step { WallSeconds() - m_stepStart, 0 };
        const double repaint0 = App().RepaintSeconds();
        m_inner->WaitTicks(n);
        step.repaint = App().RepaintSeconds() - repaint0;
        m_steps.push_back(step);
        m_stepStart = WallSeconds();
    }

private:
    std::unique_ptr<canvas::Pacer> m_inner;
    std::vector<StepCost> m_steps;
    double m_stepStart = 0;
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
        : m_step(step)
    {
    }

    // Before the play starts.
    void Begin()
    {
        m_waits = 0;
        if (m_step == 0) {
            m_live.WaitTicks(kQuietTicks);
            StartDrawing();
        }
    }
    // After the play has returned: ends the last step.
    void Finish()
    {
        if (m_drawing)
            Measure();
    }
    bool Measured() const { return m_measured; }
    const StepCost& Cost() const { return m_cost; }

    void WaitTicks(int n) override
    {
        if (n <= 0)
            return;
        if (m_drawing) {
            Measure();
            return;
        }
        // This wait ends step `wait` and starts step `wait + 1`.
        const std::size_t wait = m_waits++;
        if (wait + 1 + kLiveSteps >= m_step && wait + 1 <= m_step)
            m_live.WaitTicks(n);
        if (wait + 1 == m_step)
            StartDrawing();
    }

private:
    static constexpr std::size_t kLiveSteps = 12; // live steps before the measured one
    static constexpr int kQuietTicks = 16;
    static constexpr int kMaxShowTicks = 10; // a frame is 16 ms: the repaint comes well within

    void StartDrawing()
    {
        m_drawing = true;
        m_start = WallSeconds();
    }

    void Measure()
    {
        m_drawing = false;
        m_cost.draw = WallSeconds() - m_start;
        const long repaints = App().Repaints();
        App().MarkNextRepaint();
        for (int i = 0; i < kMaxShowTicks && App().Repaints() == repaints; ++i)
            m_live.WaitTicks(1);
        m_cost.repaint = App().MarkedRepaintSeconds();
        m_measured = App().Repaints() > repaints;
    }

    std::size_t m_step;
    std::size_t m_waits = 0;
    bool m_drawing = false;
    canvas::LivePacer m_live;
    double m_start = 0;
    bool m_measured = false;
    StepCost m_cost;
};

} // namespace bench
