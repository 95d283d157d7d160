// Start-up time: from process start to the lab selection window painted on screen, less the
// splash hold. The parent starts the program's start-up in 20 child processes and prints the
// median; each child reports when the window was first painted and how long the splash held.

#include "app/Labs_Hello.h"
#include "app/Startup.h"
#include "bench/common/BenchCommon.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double NowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::printf("%.3f %d\n", NowMs(), SplashHeldMs);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_done = false;
};

int Child(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitApplication();
    CreateWindowSet(true);
    FirstPaint probe;
    FormHello->installEventFilter(&probe);
    FormHello->show();
    const int rc = app.exec();
    DestroyWindowSet();
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return Child(argc, argv);

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit());
    const int runs = 20;
    std::vector<double> startup;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double t0 = NowMs();
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child") });
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            std::fprintf(stderr, "start-up run %d failed\n", i);
            return 1;
        }
        double shown = 0;
        int held = 0;
        QTextStream(child.readAllStandardOutput()) >> shown >> held;
        startup.push_back(shown - t0 - held);
    }
    std::sort(startup.begin(), startup.end());
    const double median = (startup[runs / 2 - 1] + startup[runs / 2]) / 2;
    const bool met = bench::Row("start-up to the lab selection window, median of 20",
        bench::Format("%.1f ms", median) + bench::Format(" (min %.1f", startup.front())
            + bench::Format(", max %.1f)", startup.back()),
        "under 150 ms", median < 150);
    return met ? 0 : 1;
}
