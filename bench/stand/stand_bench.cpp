// The link bench window shown on the display: how soon a key is answered while the ladder holds
// 100 000 units (paused, at real time and at the fastest speed), and the processor time it takes
// at real time when the link carries nothing but FISUs.

#include "../common/BenchCommon.h"
#include "stand/Ladder.h"
#include "stand/LadderView.h"
#include "stand/StandWindow.h"
#include "ui/Look.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kUnits = 100000;
constexpr int kRealTimeIndex = 3, kFastestIndex = 4; // of the speed box

// Both points in service at once, then MSUs of 4 octets both ways at 0.9 erlang: no two rows fold.
const char* const kBusy = "0 A power-on\n0 B power-on\n0 A emergency\n0 B emergency\n"
                          "10 A start\n10 B start\n1000 A traffic 0.9 4\n1000 B traffic 0.9 4\n"
                          "3600000 link end\n";
// In service, then nothing to send: FISUs only, for an hour.
const char* const kIdle = "0 A power-on\n0 B power-on\n0 A emergency\n0 B emergency\n"
                          "10 A start\n10 B start\n3600000 link end\n";

// Keys posted to the ladder one by one; how long each waits before the ladder gets it, and until
// the ladder has painted after it.
class Latency : public QObject
{
public:
    explicit Latency(QWidget* target)
        : m_target(target)
    {
        target->installEventFilter(this);
        target->window()->installEventFilter(this);
    }
    std::vector<double> Measure(int presses)
    {
        std::vector<double> waits;
        const Qt::Key keys[] = { Qt::Key_PageUp, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Home,
            Qt::Key_End, Qt::Key_Down };
        for (int i = 0; i < presses; ++i) {
            m_answered = false;
            m_clock.start();
            QCoreApplication::postEvent(
                m_target, new QKeyEvent(QEvent::KeyPress, keys[i % 6], Qt::NoModifier));
            while (!m_answered && m_clock.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The repaint the key asked for.
            m_target->repaint();
            waits.push_back(double(m_clock.nsecsElapsed()) / 1e6);
            QTest::qWait(30);
        }
        return waits;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_target && event->type() == QEvent::KeyPress)
            m_answered = true;
        return false;
    }

private:
    QWidget* m_target;
    QElapsedTimer m_clock;
    bool m_answered = false;
};

bool Responsiveness(stand::StandWindow& window, int speed, const std::string& figure)
{
    window.SpeedBox->setCurrentIndex(speed);
    if (speed >= 0)
        window.SetRunning(true);
    QTest::qWait(300);
    bench::Loads loads;
    loads.Note();
    std::vector<double> waits = Latency(&window.Ladder()).Measure(60);
    loads.Note();
    window.SetRunning(false);
    const double worst = bench::Worst(waits);
    std::printf("%s: %d rows, waits (ms) %s\n", figure.c_str(), window.Model().rowCount(),
        bench::Spread(waits, "%.1f").c_str());
    return bench::Row(figure,
        bench::Format("worst %.1f ms", worst) + ", median "
            + bench::Format("%.1f ms", bench::Median(waits)),
        "< 50 ms", worst < 50, loads.Text());
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::ApplyProgramLook();
    stand::StandWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    window.LoadScenario(QString::fromLatin1(kBusy), QStringLiteral("bench"));
    // Run in pieces until the ladder holds the units asked for.
    while (window.Model().rowCount() < kUnits && !window.ended()) {
        window.StepUnit();
        for (int i = 0; i < 2000; ++i)
            window.StepUnit();
    }
    std::printf("ladder of %d rows\n", window.Model().rowCount());
    bool met = window.Model().rowCount() >= kUnits;
    window.Ladder().setFocus();
    met = Responsiveness(window, -1, "bench: a key on a ladder of 100 000 units, paused") && met;
    met = Responsiveness(window, kRealTimeIndex, "bench: a key, 100 000 units, real time") && met;
    met = Responsiveness(window, kFastestIndex, "bench: a key, 100 000 units, fastest") && met;

    // FISUs only, at real time, for ten seconds after the link is in service.
    window.LoadScenario(QString::fromLatin1(kIdle), QStringLiteral("bench"));
    while (window.ShownState('A', QStringLiteral("LSC")) != QStringLiteral("IN SERVICE"))
        window.StepUnit();
    window.SpeedBox->setCurrentIndex(kRealTimeIndex);
    bench::Loads loads;
    loads.Note();
    const double cpu0 = bench::CpuSeconds(), wall0 = bench::WallSeconds();
    window.SetRunning(true);
    QTest::qWait(10000);
    window.SetRunning(false);
    const double share = (bench::CpuSeconds() - cpu0) / (bench::WallSeconds() - wall0);
    loads.Note();
    std::printf("real time, FISUs only: %.2f %% of a core, ladder %d rows\n", share * 100,
        window.Model().rowCount());
    met = bench::Row("bench: processor time at real time, FISUs only",
              bench::Format("%.2f %% of a core", share * 100), "< 5 %", share < 0.05, loads.Text())
        && met;
    return met ? 0 : 1;
}
