// The animations as the student sees them, on the program's own windows (run on a display: Xvfb),
// each figure in three runs (OKS7_BENCH_RUNS) in one invocation, min / median / max:
// - timing: wall time of each play with the live pacer, divided by its nominal time (its ticks,
//   counted once with an instant pacer, times 5 ms); every ratio within 1.000 to 1.005 in every
//   run; then once more with the machine loaded by one busy loop per two processors: at most 1.005;
// - processor cost: processor time over wall time during those plays (at most 0.03), beside the
//   same plays with a spin-wait pacer (about 1.0);
// - one step: the heaviest step of any play, draw plus the window's repaint, over what Qt takes to
//   repaint a plain widget on the same display, a box moved as a surface shows it: once a frame
//   (at most 1.5 x). A step is what a script draws between two ticks. The first live run ranks
//   every step; each play's costliest are measured again on their own (three times), and the
//   heaviest of all of them is measured 21 times in every run, beside the repaint floor. The
//   opening picture, drawn before a play's first tick, and the closing, drawn after its last (a
//   question animation shows its question's text), are shown beside it: drawn once each, they are
//   not paced steps.
//
// Usage: animation_bench [--only TEXT] [--live-only] [--no-load]
//   --only TEXT   only the plays whose name contains TEXT
//   --live-only   only the live plays, for profiling them
//   --no-load     without the run under load

#include "Plays.h"
#include "RepaintFloor.h"
#include "StepPacers.h"
#include "TimedApp.h"
#include "app/Startup.h"

#include <QProcess>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using namespace bench;

namespace {

constexpr int kRankRuns = 3; // measurements of each candidate for the heaviest step
constexpr int kStepRuns = 21; // measurements of the heaviest step
constexpr int kOpeningRuns = 5;
constexpr double kTimingGoal = 1.005;
constexpr double kCpuGoal = 0.03;
constexpr double kStepGoalOverFloor = 1.5;

// One step of a play measured again in isolation.
struct IsolatedStep
{
    std::size_t index = 0;
    double median = 0; // draw plus repaint, seconds
    double drawMedian = 0, repaintMedian = 0;
};

struct Result
{
    Play play;
    qint64 ticks = 0;
    std::vector<double> liveWall, liveCpu; // one a run
    double loadedWall = 0;
    double spinWall = 0, spinCpu = 0;
    std::vector<StepCost> steps; // of the first live play
    IsolatedStep opening; // step 0: the picture drawn before the first tick
    IsolatedStep closing; // the last: what is drawn after the last tick (a question's text)
    IsolatedStep heaviest; // the heaviest of the paced steps, by kRankRuns measurements
};

// Lets the windows paint and go quiet between plays.
void Settle(int ticks = 20)
{
    canvas::LivePacer().WaitTicks(ticks);
}

void Count(Result& r)
{
    r.play.show();
    Settle();
    canvas::ScopedPacer<canvas::InstantPacer> instant;
    r.play.start();
    r.ticks = instant->Ticks();
}

struct Timing
{
    double wall = 0, cpu = 0; // seconds
};

// Brings the play's window up, lets it settle and plays it just after a tick boundary with the
// pacer installed, timed from that boundary (its nominal time counts whole ticks); `recorder`,
// if any, watches the steps.
Timing TimePlay(const Play& play, StepRecorder* recorder = nullptr)
{
    play.show();
    Settle();
    canvas::LivePacer().WaitNextTick();
    // From the tick the play starts in: its ticks end on tick boundaries.
    const double wall0 = TickStartSeconds(), cpu0 = CpuSeconds();
    if (recorder)
        recorder->Begin();
    play.start();
    if (recorder)
        recorder->End();
    return { WallSeconds() - wall0, CpuSeconds() - cpu0 };
}

void PlayLive(Result& r, StepRecorder& recorder)
{
    const Timing live = TimePlay(r.play, &recorder);
    r.liveWall.push_back(live.wall);
    r.liveCpu.push_back(live.cpu);
    // The last step's repaint comes after the play.
    const double repaint0 = App().RepaintSeconds();
    Settle(8);
    recorder.AddRepaint(App().RepaintSeconds() - repaint0);
    if (r.steps.empty())
        r.steps = recorder.Steps();
}

double Nominal(const Result& r)
{
    return double(r.ticks) * canvas::kTickMs / 1000.0;
}

// Rounded as shown: 1.0051 reads 1.005 and meets a goal of 1.005.
double Shown(double ratio)
{
    return std::round(ratio * 1000) / 1000;
}

// One busy loop per two processors, as child processes (the processor time counted is this
// process's alone), for as long as the object lives.
class Load
{
public:
    Load()
    {
        const int loops = std::max(1, QThread::idealThreadCount() / 2);
        for (int i = 0; i < loops; ++i) {
            auto& loop = m_loops.emplace_back(std::make_unique<QProcess>());
            loop->start(QStringLiteral("/bin/sh"),
                { QStringLiteral("-c"), QStringLiteral("while :; do :; done") });
            loop->waitForStarted();
        }
    }
    ~Load()
    {
        for (auto& loop : m_loops) {
            loop->kill();
            loop->waitForFinished();
        }
    }
    int Loops() const { return int(m_loops.size()); }

private:
    std::vector<std::unique_ptr<QProcess>> m_loops;
};

void PlaySpin(Result& r)
{
    canvas::ScopedPacer<SpinPacer> spin;
    const Timing timing = TimePlay(r.play);
    r.spinWall = timing.wall;
    r.spinCpu = timing.cpu;
}

IsolatedStep MeasureStep(const Play& play, std::size_t index, int runs)
{
    std::vector<double> totals, draws, repaints;
    for (int run = 0; run < runs; ++run) {
        play.show();
        Settle();
        canvas::ScopedPacer<StepIsolator> isolator(index);
        isolator->Begin();
        play.start();
        isolator->Finish();
        if (!isolator->Measured())
            continue;
        totals.push_back(isolator->Cost().Total());
        draws.push_back(isolator->Cost().draw);
        repaints.push_back(isolator->Cost().repaint);
    }
    return { index, Median(totals), Median(draws), Median(repaints) };
}

// The paced step that costs most by `cost` in the live play; 0 if none. A paced step lies
// between two ticks: neither the opening, drawn before the first, nor what the play draws after
// its last (the closing).
template <class Cost> std::size_t HeaviestPaced(const std::vector<StepCost>& steps, Cost cost)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
        if (best == 0 || cost(steps[i]) > cost(steps[best]))
            best = i;
    }
    return best;
}

// The candidates for a play's heaviest step: the costliest by drawing time, and by drawing and
// repaint.
std::vector<std::size_t> Candidates(const std::vector<StepCost>& steps)
{
    const std::size_t byDraw = HeaviestPaced(steps, [](const StepCost& c) { return c.draw; });
    const std::size_t byTotal = HeaviestPaced(steps, [](const StepCost& c) { return c.Total(); });
    std::vector<std::size_t> candidates;
    for (std::size_t i : { byDraw, byTotal }) {
        if (i > 0 && std::find(candidates.begin(), candidates.end(), i) == candidates.end())
            candidates.push_back(i);
    }
    return candidates;
}

void MeasureSteps(Result& r)
{
    r.opening = MeasureStep(r.play, 0, kOpeningRuns);
    if (r.steps.size() > 1)
        r.closing = MeasureStep(r.play, r.steps.size() - 1, kOpeningRuns);
    for (std::size_t index : Candidates(r.steps)) {
        const IsolatedStep step = MeasureStep(r.play, index, kRankRuns);
        if (step.median > r.heaviest.median)
            r.heaviest = step;
    }
}

// The costliest steps of the live play, for the log.
void LogSteps(const Result& r)
{
    std::vector<double> draws, totals;
    for (const StepCost& c : r.steps) {
        draws.push_back(c.draw);
        totals.push_back(c.Total());
    }
    std::vector<std::size_t> order(r.steps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return totals[a] > totals[b]; });
    std::fprintf(stderr, "steps %-34s draw median %.3f ms, draw + repaint median %.3f ms;",
        r.play.name.c_str(), Median(draws) * 1e3, Median(totals) * 1e3);
    for (std::size_t k = 0; k < std::min<std::size_t>(6, order.size()); ++k)
        std::fprintf(stderr, " #%zu %.3f+%.3f", order[k], r.steps[order[k]].draw * 1e3,
            r.steps[order[k]].repaint * 1e3);
    std::fprintf(stderr, "\n");
}

std::string Ms(double seconds, const char* format = "%.3f ms")
{
    return Format(format, seconds * 1e3);
}

std::vector<Result> Collect(const char* only)
{
    std::vector<Result> results;
    for (auto plays : { TheoryPlays(), QuestionPlays() }) {
        for (Play& play : plays) {
            if (only && play.name.find(only) == std::string::npos)
                continue;
            Result r;
            r.play = std::move(play);
            results.push_back(std::move(r));
        }
    }
    return results;
}

void LogHeaviest(const Result& r)
{
    const StepCost& live = r.steps[r.heaviest.index];
    std::fprintf(stderr,
        "step  %-34s opening %.3f ms (draw %.3f + repaint %.3f); closing #%zu %.3f ms; heaviest "
        "#%zu %.3f ms (draw %.3f + repaint %.3f; live %.3f + %.3f)\n",
        r.play.name.c_str(), r.opening.median * 1e3, r.opening.drawMedian * 1e3,
        r.opening.repaintMedian * 1e3, r.closing.index, r.closing.median * 1e3, r.heaviest.index,
        r.heaviest.median * 1e3, r.heaviest.drawMedian * 1e3, r.heaviest.repaintMedian * 1e3,
        live.draw * 1e3, live.repaint * 1e3);
}

bool TimingRows(const std::vector<Result>& results, bool spin, const Loads& loads)
{
    bool met = true;
    std::size_t runs = results.front().liveWall.size();
    for (const Result& r : results) {
        std::vector<double> ratios;
        for (double wall : r.liveWall)
            ratios.push_back(wall / Nominal(r));
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        met &= Row("animation timing: " + r.play.name,
            Spread(ratios, "%.3f") + Format(" (of %.3f s)", Nominal(r)),
            Format("1.000 to %.3f in every run", kTimingGoal),
            Shown(*low) >= 1.0 && Shown(*high) <= kTimingGoal, loads.Text());
    }
    // Processor time over wall time of each run's plays together.
    std::vector<double> shares;
    double wall = 0;
    for (std::size_t run = 0; run < runs; ++run) {
        double runWall = 0, runCpu = 0;
        for (const Result& r : results) {
            runWall += r.liveWall[run];
            runCpu += r.liveCpu[run];
        }
        shares.push_back(runCpu / runWall);
        wall = runWall;
    }
    met &= Row("animation processor time over wall time, live pacer, min / median / max of "
            + std::to_string(runs) + " runs",
        Spread(shares, "%.3f") + " (" + std::to_string(results.size()) + " plays"
            + Format(", %.0f s a run)", wall),
        Format("at most %.2f in every run", kCpuGoal), Worst(shares) <= kCpuGoal, loads.Text());
    if (spin) {
        double spinWall = 0, spinCpu = 0;
        for (const Result& r : results) {
            spinWall += r.spinWall;
            spinCpu += r.spinCpu;
        }
        ReferenceRow("animation processor time over wall time, spin-wait pacer",
            Format("%.3f", spinCpu / spinWall) + " (same plays, one run)",
            "about 1.0: the design's wait", loads.Text());
    }
    return met;
}

bool LoadedRow(const std::vector<Result>& results, int loops, const Loads& loads)
{
    const Result* worst = nullptr;
    for (const Result& r : results) {
        if (!worst || r.loadedWall / Nominal(r) > worst->loadedWall / Nominal(*worst))
            worst = &r;
    }
    const double ratio = worst->loadedWall / Nominal(*worst);
    return Row("animation timing under load (" + std::to_string(loops)
            + " busy loops), the worst of the plays",
        Format("%.3f", ratio) + " (" + worst->play.name + ")", Format("at most %.3f", kTimingGoal),
        Shown(ratio) <= kTimingGoal, loads.Text());
}

std::string Parts(const IsolatedStep& step, int runs)
{
    return Ms(step.median) + " (draw " + Ms(step.drawMedian, "%.3f") + " + repaint "
        + Ms(step.repaintMedian, "%.3f") + "), median of " + std::to_string(runs);
}

// The heaviest step of all plays measured again, kStepRuns times in every run, beside what Qt
// itself takes to repaint; and the heaviest opening picture.
bool StepRows(const std::vector<Result>& results)
{
    const auto byHeaviest
        = [](const Result& a, const Result& b) { return a.heaviest.median < b.heaviest.median; };
    const auto byOpening
        = [](const Result& a, const Result& b) { return a.opening.median < b.opening.median; };
    const Result& heaviest = *std::max_element(results.begin(), results.end(), byHeaviest);
    const Result& opening = *std::max_element(results.begin(), results.end(), byOpening);
    const auto byClosing
        = [](const Result& a, const Result& b) { return a.closing.median < b.closing.median; };
    const Result& closing = *std::max_element(results.begin(), results.end(), byClosing);
    std::vector<double> steps, draws, repaints, floors, ratios;
    Loads loads;
    for (int run = 0; run < Runs(); ++run) {
        loads.Note();
        const IsolatedStep step = MeasureStep(heaviest.play, heaviest.heaviest.index, kStepRuns);
        const double floor = RepaintFloorSeconds();
        steps.push_back(step.median * 1e3);
        draws.push_back(step.drawMedian * 1e3);
        repaints.push_back(step.repaintMedian * 1e3);
        floors.push_back(floor * 1e3);
        ratios.push_back(step.median / floor);
    }
    loads.Note();
    const std::string runs = std::to_string(ratios.size()) + " runs";
    ReferenceRow("one animation step (heaviest: " + heaviest.play.name + ", step "
            + std::to_string(heaviest.heaviest.index) + "), median of " + std::to_string(kStepRuns)
            + ", min / median / max of " + runs,
        Spread(steps, "%.3f ms") + " (draw " + Spread(draws, "%.3f") + " + repaint "
            + Spread(repaints, "%.3f") + ")",
        "draw plus the window's repaint", loads.Text());
    ReferenceRow("window repaint floor: a plain Qt widget, a box moved at the frame rate, the same",
        Spread(floors, "%.3f ms"), "what Qt takes on this display", loads.Text());
    const bool met = Row("heaviest step over the repaint floor, min / median / max of " + runs,
        Spread(ratios, "%.2f x"), Format("at most %.1f x in every run", kStepGoalOverFloor),
        Worst(ratios) <= kStepGoalOverFloor, loads.Text());
    ReferenceRow("opening picture, before the first tick (heaviest: " + opening.play.name + ")",
        Parts(opening.opening, kOpeningRuns), "no goal: drawn once, not paced");
    ReferenceRow("closing, after the last tick (heaviest: " + closing.play.name + ", step "
            + std::to_string(closing.closing.index) + ")",
        Parts(closing.closing, kOpeningRuns), "no goal: drawn once, not paced");
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    TimedApp app(argc, argv);
    const char* only = nullptr;
    bool spin = true, steps = true, loaded = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--live-only") == 0)
            spin = steps = loaded = false;
        else if (std::strcmp(argv[i], "--no-load") == 0)
            loaded = false;
    }
    InitApplication();
    CreateWindowSet(false);
    std::vector<Result> results = Collect(only);
    if (results.empty())
        return 2;

    for (Result& r : results) {
        Count(r);
        std::fprintf(stderr, "%-34s %6lld ticks\n", r.play.name.c_str(), r.ticks);
    }
    Loads loads;
    for (int run = 0; run < Runs(); ++run) {
        loads.Note();
        canvas::ScopedPacer<StepRecorder> recorder(std::make_unique<canvas::LivePacer>());
        for (Result& r : results) {
            PlayLive(r, *recorder);
            std::fprintf(stderr, "live %d %-34s %8.3f s  cpu %.3f s  %zu steps (load %.1f)\n",
                run + 1, r.play.name.c_str(), r.liveWall.back(), r.liveCpu.back(),
                recorder->Steps().size(), LoadAverage());
        }
    }
    loads.Note();
    for (Result& r : results) {
        if (!spin)
            break;
        PlaySpin(r);
        std::fprintf(stderr, "spin  %-34s %8.3f s  cpu %.3f s\n", r.play.name.c_str(), r.spinWall,
            r.spinCpu);
    }
    bool met = TimingRows(results, spin, loads);
    if (loaded) {
        Loads loadedLoads;
        const Load load;
        Settle(200); // the load average rises slowly; the loops take the processors at once
        loadedLoads.Note();
        for (Result& r : results) {
            r.loadedWall = TimePlay(r.play).wall;
            std::fprintf(stderr, "loaded %-34s %8.3f s (load %.1f)\n", r.play.name.c_str(),
                r.loadedWall, LoadAverage());
        }
        loadedLoads.Note();
        met &= LoadedRow(results, load.Loops(), loadedLoads);
    }
    for (Result& r : results) {
        LogSteps(r);
        if (!steps)
            continue;
        MeasureSteps(r);
        LogHeaviest(r);
    }
    if (steps)
        met &= StepRows(results);
    DestroyWindowSet();
    return met ? 0 : 1;
}
