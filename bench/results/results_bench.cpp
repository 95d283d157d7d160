// The teacher's modes over a folder of 100 000 result files (a course's history): the real program,
// `oks7 --results DIR` for the class table and `--questions` for the item analysis, wall time from
// start to exit with the output thrown away, median of 5 runs each (the files are in the page cache
// after the first).

#include "../common/BenchCommon.h"
#include "results/ResultsFolder.h"
#include "results/SampleRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace {

constexpr int kFiles = 100000;
constexpr int kRuns = 5;

// Written plainly rather than through the program's own atomic save, which waits for the disk at
// every file: the benchmark measures reading.
bool WriteFolder(const QString& folder)
{
    const QDateTime moment = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < kFiles; ++i) {
        QFile f(QDir(folder).filePath(
            results::ResultFileName(moment, "lab-pc", 4242, i + 1, quint64(i))));
        if (!f.open(QIODevice::WriteOnly)
            || f.write(results::ToJson(results::RandomRecord(quint32(i), 0.75))) < 0)
            return false;
    }
    return true;
}

// Seconds from start to exit, or a negative number when the run failed.
double TimedRun(const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double start = bench::WallSeconds();
    p.start(QStringLiteral(OKS7_PROGRAM), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return bench::WallSeconds() - start;
}

bool Measure(const std::string& figure, const QStringList& args, double goal)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const double t = TimedRun(args);
        std::printf("%s: run %d %.3f s\n", figure.c_str(), i + 1, t);
        if (t < 0)
            return bench::Row(figure, "failed", bench::Format("< %.0f s", goal), false);
        times.push_back(t);
    }
    const double median = bench::Median(times);
    // The largest resident size of any run so far: the reading keeps rows or sums, not records.
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("%s: peak resident size %.0f MB\n", figure.c_str(), usage.ru_maxrss / 1024.0);
    return bench::Row(
        figure, bench::Format("%.3f s", median), bench::Format("< %.0f s", goal), median < goal);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteFolder(dir.path())) {
        std::fprintf(stderr, "cannot write the result files\n");
        return 1;
    }
    std::printf("%d result files in %s\n", kFiles, qPrintable(dir.path()));
    // The item analysis first: the peak size printed after it is its own.
    bool met = Measure("item analysis of 100 000 results (--questions), median of 5",
        { "--results", dir.path(), "--questions" }, 2.0);
    met = Measure("class table of 100 000 results (oks7 --results), median of 5",
              { "--results", dir.path() }, 2.0)
        && met;
    return met ? 0 : 1;
}
