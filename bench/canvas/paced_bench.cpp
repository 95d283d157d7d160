// 2000 paced steps of a moving unit on a visible surface (run under Xvfb): the live pacer must
// keep the nominal 10 s within 2 % and use under 10 % of one processor; a spin-wait pacer, as the
// design waited, runs the same steps as the reference.

#include "BenchMain.h"
#include "UnitStep.h"
#include "bench/common/BenchCommon.h"
#include "canvas/Drawing.h"

#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSteps = 2000;
constexpr double kNominalSeconds = kSteps * canvas::kTickMs / 1000.0;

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
        canvas::DrawingScope drawing; // one schedule for the steps, as an animation has
        const double wall0 = bench::WallSeconds(), cpu0 = bench::CpuSeconds();
        for (int i = 0; i < kSteps; ++i) {
            step();
            canvas::WaitNextTick();
        }
        result->wall = bench::WallSeconds() - wall0;
        result->cpu = bench::CpuSeconds() - cpu0;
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
    PacedSteps<bench::SpinPacer>(state, &spin);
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
    if (live.wall <= 0 || spin.wall <= 0)
        return 1;
    using bench::Format;
    const double off = 100 * (live.wall - kNominalSeconds) / kNominalSeconds;
    const double cpu = 100 * live.cpu / live.wall;
    bool met = bench::Row("canvas: 2000 paced steps, live pacer, wall time",
        Format("%.3f s", live.wall) + Format(" (%+.2f %%)", off), "within 2 % of 10 s",
        std::abs(off) < 2);
    met &= bench::Row("canvas: 2000 paced steps, live pacer, processor time",
        Format("%.1f %% of wall", cpu), "under 10 %", cpu < 10);
    bench::ReferenceRow("canvas: 2000 paced steps, spin-wait pacer",
        Format("%.3f s", spin.wall) + Format(", %.1f %% processor", 100 * spin.cpu / spin.wall)
            + Format(", %.0f x the live processor time", live.cpu > 0 ? spin.cpu / live.cpu : 0.0),
        "the design's wait, for reference");
    return met ? 0 : 1;
}
