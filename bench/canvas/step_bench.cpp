// The cost of one step of a moving unit (two boxes and a label) on the animation surface,
// without waiting: the median over repetitions must stay under 50 us.

#include "BenchMain.h"
#include "UnitStep.h"
#include "bench/common/BenchCommon.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UnitStep(benchmark::State& state)
{
    canvas::Chart chart;
    UnitStep step(chart);
    chart.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        step();
}
BENCHMARK(BM_UnitStep)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    for (const auto& run : RunBenchmarks(argc, argv)) {
        if (run.aggregate_name != "median")
            continue;
        const double us = run.GetAdjustedRealTime(); // the benchmark's unit is microseconds
        return bench::Row("canvas: one step of a moving unit (two boxes, a label), median of 15",
                   bench::Format("%.1f us", us), "under 50 us", us < 50)
            ? 0
            : 1;
    }
    return 1;
}
