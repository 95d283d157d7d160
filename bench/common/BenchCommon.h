#pragma once

// What every benchmark program shares: clocks, the spin-wait pacer the design waited with, the
// median, and the rows that scripts/bench gathers into its one table.

#include "canvas/Pacer.h"
#include "ui/TickCount.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

inline double Seconds(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline double WallSeconds()
{
    return Seconds(CLOCK_MONOTONIC);
}

// When the current tick began, on the wall clock: the last time t = milliseconds div 5 of the
// pacer's clock (ui::TickCount, the same monotonic clock cut to 32 bits) grew.
inline double TickStartSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const quint64 ns = quint64(ts.tv_sec) * 1000000000u + quint64(ts.tv_nsec);
    const quint32 ms = quint32(ns / 1000000u);
    const quint64 intoTick = quint64(ms % canvas::kTickMs) * 1000000u + ns % 1000000u;
    return double(ns - intoTick) / 1e9;
}

// Processor time of the whole process, all threads.
inline double CpuSeconds()
{
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The design's wait: read the clock again and again, handling no events.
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

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The one-minute load average (/proc/loadavg); -1 if unknown. The machine may be shared: every
// figure is printed beside the load it was measured under.
inline double LoadAverage()
{
    double load = -1;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

// The load averages seen while a figure was measured: call Note() before and after each run.
class Loads
{
public:
    void Note() { m_loads.push_back(LoadAverage()); }
    std::string Text() const
    {
        if (m_loads.empty())
            return "-";
        const auto [low, high] = std::minmax_element(m_loads.begin(), m_loads.end());
        return *low == *high ? Format("%.1f", *low) : Format("%.1f", *low) + Format("-%.1f", *high);
    }

private:
    std::vector<double> m_loads;
};

// Figures of repeated runs: "min / median / max".
inline std::string Spread(const std::vector<double>& values, const char* format)
{
    if (values.empty())
        return "-";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return Format(format, *low) + " / " + Format(format, Median(values)) + " / "
        + Format(format, *high);
}

inline double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Runs of a figure in one invocation: three, or OKS7_BENCH_RUNS.
inline int Runs()
{
    const char* runs = std::getenv("OKS7_BENCH_RUNS");
    const int n = runs ? std::atoi(runs) : 0;
    return n > 0 ? n : 3;
}

// One row of the table: what was measured, the figure, the goal, whether it is met and the load
// average meanwhile. A line "@row<TAB>figure<TAB>measured<TAB>goal<TAB>verdict<TAB>load" on
// standard output; scripts/bench collects them, everything else a program prints goes to its log.
// Returns `met`.
inline bool Row(const std::string& figure, const std::string& measured, const std::string& goal,
    bool met, const std::string& load = "-")
{
    std::printf("@row\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), measured.c_str(), goal.c_str(),
        met ? "met" : "MISSED", load.c_str());
    std::fflush(stdout);
    return met;
}

// A reference figure that has no goal of its own.
inline void ReferenceRow(const std::string& figure, const std::string& measured,
    const std::string& note, const std::string& load = "-")
{
    std::printf(
        "@row\t%s\t%s\t%s\t-\t%s\n", figure.c_str(), measured.c_str(), note.c_str(), load.c_str());
    std::fflush(stdout);
}

} // namespace bench
