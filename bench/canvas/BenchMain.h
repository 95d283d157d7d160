#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

// Keeps the runs it reports, so that a program can print its own rows from them.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text: the output goes to a log.
    CollectingReporter()
        : benchmark::ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        m_runs.insert(m_runs.end(), runs.begin(), runs.end());
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    const std::vector<Run>& Runs() const { return m_runs; }

private:
    std::vector<Run> m_runs;
};

// Runs the registered benchmarks inside a Qt application (the surfaces are widgets) and hands
// back their runs.
inline std::vector<benchmark::BenchmarkReporter::Run> RunBenchmarks(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Runs();
}
