// Start-up time: from process start to the lab selection window painted on screen, less the
// splash hold, beside a bare Qt dialog program's start to its first paint (startup_floor) on the
// same display in the same run. The goal is the ratio of the two medians, which a loaded machine
// moves far less than either figure. The parent starts 20 children of each, in turns, so that a
// passing load falls on both alike; each child reports when its window was first painted and how
// long the splash held.

#include "FirstPaint.h"
#include "app/Labs_Hello.h"
#include "app/Startup.h"
#include "bench/common/BenchCommon.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace bench;

namespace {

constexpr int kRuns = 20;
constexpr double kGoalOverFloor = 1.5;

int Child(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitApplication();
    CreateWindowSet(true);
    FirstPaint probe(SplashHeldMs);
    FormHello->installEventFilter(&probe);
    FormHello->show();
    const int rc = app.exec();
    DestroyWindowSet();
    return rc;
}

// One start of `program`: milliseconds from just before the process starts to its first paint,
// less what it reports as the splash hold; nothing if it failed.
std::optional<double> StartOnce(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double t0 = MonotonicMs();
    child.start(program, arguments);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start and paint\n", qPrintable(program));
        return std::nullopt;
    }
    double painted = 0;
    int held = 0;
    QTextStream(child.readAllStandardOutput()) >> painted >> held;
    if (painted <= t0)
        return std::nullopt;
    return painted - t0 - held;
}

std::string Spread(const std::vector<double>& times)
{
    return Format("%.1f ms", Median(times))
        + Format(" (min %.1f", *std::min_element(times.begin(), times.end()))
        + Format(", max %.1f)", *std::max_element(times.begin(), times.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return Child(argc, argv);

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit());
    const QString self = QCoreApplication::applicationFilePath();
    const QString floorProgram = QCoreApplication::applicationDirPath() + "/startup_floor";
    std::vector<double> program, floor;
    for (int i = 0; i < kRuns; ++i) {
        const auto p = StartOnce(self, { QStringLiteral("--child") });
        const auto f = StartOnce(floorProgram, {});
        if (!p || !f)
            return 1;
        program.push_back(*p);
        floor.push_back(*f);
    }
    const double ratio = Median(program) / Median(floor);
    ReferenceRow("start-up to the lab selection window, median of 20", Spread(program),
        "less the splash hold");
    ReferenceRow("start-up: bare Qt dialog program (the floor), median of 20", Spread(floor),
        "same display, same run");
    const bool met = Row("start-up: program over the floor", Format("%.2f x", ratio),
        Format("at most %.1f x", kGoalOverFloor), ratio <= kGoalOverFloor);
    return met ? 0 : 1;
}
