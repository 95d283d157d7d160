// 2000 paced steps of a moving unit on a visible surface (run under Xvfb): the live pacer must
// keep the nominal 10 s within 2 % and use under 10 % of one processor; a spin-wait pacer, as the
// design waited, runs the same steps as the reference.

#include "BenchMain.h"
#include "UnitStep.h"
#include "ui/TickCount.h"

#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kSteps = 2000;
constexpr double kNominalSeconds = kSteps * canvas::kTickMs / 1000.0;

// The design's wait: read the clock again and again.
class SpinPacer : public canvas::Pacer
{
public:
    void WaitTicks(int n) override
    {
        const quint32 start = ui::TickCount();
        const quint32 length = canvas::WaitLengthMs(start, n);
        while (ui::TickCount() - start < length) { }
    }
};

double Seconds(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct Run
{
    double wall = 0;
    double cpu = 0;
};
Run live, spin;

template <class P> void PacedSteps(benchmark::State& state, Run* result)
{
    canvas::ScopedPacer<P> pacer;
    canvas::Chart chart;
    UnitStep step(chart);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart)) {
        state.SkipWithError("the surface was not shown");
        return;
    }
    for (auto _ : state) {
        const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < kSteps; ++i) {
            step();
            canvas::WaitNextTick();
        }
        result->wall = Seconds(CLOCK_MONOTONIC) - wall0;
        result->cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    }
    state.counters["wall_s"] = result->wall;
    state.counters["off_nominal_%"] = 100 * (result->wall - kNominalSeconds) / kNominalSeconds;
    state.counters["cpu_%_of_wall"] = 100 * result->cpu / result->wall;
}
void BM_PacedStepsLive(benchmark::State& state)
{
    PacedSteps<canvas::LivePacer>(state, &live);
}
void BM_PacedStepsSpin(benchmark::State& state)
{
    PacedSteps<SpinPacer>(state, &spin);
}
BENCHMARK(BM_PacedStepsLive)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PacedStepsSpin)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarks(argc, argv);
    if (live.wall > 0 && spin.wall > 0) {
        std::printf("paced steps: live %.3f s, %.1f %% CPU; spin %.3f s, %.1f %% CPU; "
                    "CPU time spin/live %.1f\n",
            live.wall, 100 * live.cpu / live.wall, spin.wall, 100 * spin.cpu / spin.wall,
            live.cpu > 0 ? spin.cpu / live.cpu : 0.0);
    }
    return 0;
}
