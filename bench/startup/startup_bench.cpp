// Start-up time: from process start to the lab selection window painted on screen, less the
// splash hold, beside a bare Qt dialog program's start to its first paint (startup_floor) on the
// same display in the same run. The goal is the ratio of the two medians, which a loaded machine
// moves far less than either figure, in every one of three runs. Each run starts 20 children of
// each, in turns, so that a passing load falls on both alike; each child reports when its window
// was first painted and how long the splash held.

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
    std::vector<double> programMedians, floorMedians, ratios;
    Loads loads;
    for (int run = 0; run < Runs(); ++run) {
        loads.Note();
        std::vector<double> program, floor;
        for (int i = 0; i < kRuns; ++i) {
            const auto p = StartOnce(self, { QStringLiteral("--child") });
            const auto f = StartOnce(floorProgram, {});
            if (!p || !f)
                return 1;
            program.push_back(*p);
            floor.push_back(*f);
        }
        programMedians.push_back(Median(program));
        floorMedians.push_back(Median(floor));
        ratios.push_back(Median(program) / Median(floor));
        std::fprintf(stderr, "start-up run %d: %.1f ms over %.1f ms, %.2f x (load %.1f)\n", run + 1,
            programMedians.back(), floorMedians.back(), ratios.back(), LoadAverage());
    }
    loads.Note();
    const std::string runs = std::to_string(ratios.size()) + " runs";
    ReferenceRow(
        "start-up to the lab selection window, median of 20, min / median / max of " + runs,
        Spread(programMedians, "%.1f ms"), "less the splash hold", loads.Text());
    ReferenceRow("start-up: bare Qt dialog program (the floor), the same",
        Spread(floorMedians, "%.1f ms"), "same display, same run", loads.Text());
    const bool met = Row("start-up: program over the floor, min / median / max of " + runs,
        Spread(ratios, "%.2f x"), Format("at most %.1f x in every run", kGoalOverFloor),
        Worst(ratios) <= kGoalOverFloor, loads.Text());
    return met ? 0 : 1;
}
