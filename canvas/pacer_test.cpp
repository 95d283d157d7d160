/*
 * Tests the tick waits: the plain arithmetic that turns ticks into milliseconds and picks a sleep
 * length, the live pacer that waits in the event loop, and the instant pacer that just counts.
 * Several live tests hand the pacer a clock of their own, which can start shortly before the
 * 32-bit reading wraps or jump ahead like a stall. A zero-delay timer serves as a probe: if it has
 * fired after a wait, that wait entered the event loop. Lengths are checked mainly from below,
 * since a busy machine may always take longer.
 */
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <climits>

using canvas::InstantPacer;
using canvas::LivePacer;

namespace {

// A millisecond clock that runs at real speed from a chosen reading.
LivePacer::Clock ClockFrom(quint32 start)
{
    // Shared, because the returned function outlives this call and may be copied. The sum is cut
    // to 32 bits, so a start of 0xFFFFFFFF reads 0 one millisecond later.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [start, since] { return quint32(start + quint32(since->elapsed())); };
}

// A real-speed clock that a test can also move on at once, as a stalled repaint does.
struct StallingClock
{
    // Both counters sit behind shared pointers: Clock() captures a copy of this object, and that
    // copy must still see a Stall() made later on the original.
    std::shared_ptr<QElapsedTimer> since = std::make_shared<QElapsedTimer>();
    std::shared_ptr<quint32> stalled = std::make_shared<quint32>(0);
    quint32 start = 0;

    explicit StallingClock(quint32 from)
        : start(from)
    {
        since->start();
    }
    LivePacer::Clock Clock() const
    {
        return [*this] { return quint32(start + *stalled + quint32(since->elapsed())); };
    }
    // Const although it moves the clock on, since the number pointed to changes and not the
    // pointer.
    void Stall(quint32 ms) const { *stalled += ms; }
};

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class PacerTest : public QObject
{
    Q_OBJECT

private slots:
    void waitLength_data();
    void waitLength();
    void nothingToWaitReturnsAtOnce_data();
    void nothingToWaitReturnsAtOnce();
    void liveWaitLastsItsTicks_data();
    void liveWaitLastsItsTicks();
    void liveWaitKeepsTheProgramServed();
    void sleepLength_data();
    void sleepLength();
    void lateWaits_data();
    void lateWaits();
    void wakesAboutOnceAFrame();
    void nestedWaitsEachLastTheirTicks();
    void instantPacerCountsTicks();
    void scopedPacerTakesTheWaitsAndRestores();
};

void PacerTest::waitLength_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<quint32>("length");
    QTest::newRow("one tick from a boundary is 5 ms") << 1000u << 1 << 5u;
    // Ticks end at multiples of 5 ms: from 1003 the next one is 1005, so 2 ms are left.
    QTest::newRow("one tick from mid-tick ends at the next boundary") << 1003u << 1 << 2u;
    // From 1004 there is 1 ms left of this tick, then two whole ones: 1 + 2 * 5 = 11.
    QTest::newRow("n ticks: the rest of this one and n - 1 whole") << 1004u << 3 << 11u;
    QTest::newRow("zero ticks") << 1003u << 0 << 0u;
    QTest::newRow("negative ticks") << 1003u << -7 << 0u;
    QTest::newRow("most negative") << 1003u << INT_MIN << 0u;
    // 0xFFFFFFFE is 4294967294, which is 4 past a multiple of 5: 1 ms is left of this tick and one
    // whole tick follows, 6 in all.
    QTest::newRow("just before the clock wraps") << 0xFFFFFFFEu << 2 << 6u;
}

void PacerTest::waitLength()
{
    QFETCH(quint32, start);
    QFETCH(int, ticks);
    QFETCH(quint32, length);
    QCOMPARE(canvas::WaitLengthMs(start, ticks), length);
}

void PacerTest::nothingToWaitReturnsAtOnce_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MIN") << INT_MIN;
}

// No clock progress needed and no event handled: the live pacer does not even enter the loop.
void PacerTest::nothingToWaitReturnsAtOnce()
{
    QFETCH(int, ticks);
    LivePacer live([] { return 42u; }); // a stopped clock: any real wait would never end
    bool served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    live.WaitTicks(ticks);
    QVERIFY(!served);

    InstantPacer instant;
    instant.WaitTicks(ticks);
    QCOMPARE(instant.Ticks(), 0);
    QCOMPARE(instant.Waits(), 0);
    // The probe timer is still pending and refers to served, so it is run here while that local
    // exists.
    QCoreApplication::processEvents();
}

void PacerTest::liveWaitLastsItsTicks_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<int>("ticks");
    QTest::newRow("next tick") << 5000u << 1;
    QTest::newRow("ten ticks from mid-tick") << 5002u << 10;
    QTest::newRow("next tick across the wrap") << 0xFFFFFFFFu << 1;
    QTest::newRow("ten ticks across the wrap") << 0xFFFFFFF0u << 10;
}

// Never shorter than its ticks, and a wrap of the clock does not make it hang.
void PacerTest::liveWaitLastsItsTicks()
{
    QFETCH(quint32, start);
    QFETCH(int, ticks);
    const LivePacer::Clock clock = ClockFrom(start);
    LivePacer pacer(clock);
    const quint32 before = clock();
    pacer.WaitTicks(ticks);
    // Unsigned subtraction gives the time passed even across the wrap: a reading of 4 less a start
    // of 0xFFFFFFFF is 5.
    const quint32 waited = clock() - before;
    // before is read ahead of the pacer's own reading. A later start in the same tick ends at the
    // same boundary, so the length counted from before is a true lower bound.
    QVERIFY2(waited >= canvas::WaitLengthMs(before, ticks), qPrintable(QString::number(waited)));
    QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
}

// While waiting, timers fire and windows repaint.
void PacerTest::liveWaitKeepsTheProgramServed()
{
    PaintCounter window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Paints left over from showing the window are handled before the count is taken, so they are
    // not mistaken for the repaint that update() asks for.
    QCoreApplication::processEvents();
    const int paints = window.paints;
    bool served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    window.update();

    LivePacer().WaitTicks(4);
    QVERIFY(served);
    QVERIFY(window.paints > paints);
}

void PacerTest::sleepLength_data()
{
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("deadline");
    QTest::addColumn<std::optional<quint32>>("frame");
    QTest::addColumn<quint32>("sleep");
    // QTest wants a row's values in the exact type of the column, so the empty case is a typed
    // optional and not std::nullopt.
    const std::optional<quint32> none;
    QTest::newRow("deadline reached") << 1005u << 1005u << none << 0u;
    QTest::newRow("deadline passed, a frame due") << 1009u << 1005u << std::optional(1012u) << 0u;
    QTest::newRow("no frame due: until the deadline") << 1001u << 1005u << none << 4u;
    // The frame is 12 ms away; the expected 14 includes a margin of 2 ms, and the deadline 4 ms
    // away is overslept on purpose.
    QTest::newRow("a frame after the deadline: until the frame, with the margin")
        << 1001u << 1005u << std::optional(1013u) << 14u;
    QTest::newRow("a frame before the deadline: until the deadline")
        << 1001u << 1010u << std::optional(1004u) << 9u;
    QTest::newRow("a frame at the deadline: until the deadline")
        << 1001u << 1010u << std::optional(1010u) << 9u;
    // One millisecond beyond the furthest frame that may stretch a sleep, so the result falls back
    // to 1005 - 1001 = 4.
    QTest::newRow("a frame more than a frame after: until the deadline")
        << 1001u << 1005u << std::optional(1005u + canvas::kFrameMs + 1) << 4u;
    // From 0xFFFFFFFE the deadline at 3 is 5 ms away and the frame at 10 is 12 ms away; with the
    // margin the sleep is 14.
    QTest::newRow("across the wrap") << 0xFFFFFFFEu << 3u << std::optional(10u) << 14u;
}

void PacerTest::sleepLength()
{
    QFETCH(quint32, now);
    QFETCH(quint32, deadline);
    QFETCH(std::optional<quint32>, frame);
    QFETCH(quint32, sleep);
    QCOMPARE(canvas::SleepLengthMs(now, deadline, frame), sleep);
}

void PacerTest::lateWaits_data()
{
    QTest::addColumn<bool>("inDrawing");
    QTest::addColumn<bool>("newDrawing");
    QTest::addColumn<quint32>("stall");
    QTest::addColumn<int>("atOnce");
    // If the last wait ended at B, the next ones are due at B + 5, B + 10 and B + 15. At B + 12
    // the first two have passed and the third has not.
    QTest::newRow("a drawing catches up a stall of two ticks and a bit")
        << true << false << 12u << 2;
    QTest::newRow("a drawing catches up a stall of a tick") << true << false << 6u << 1;
    // The lag is too long to catch up, so no wait returns at once and the schedule counts from the
    // present.
    QTest::newRow("a stall beyond the lag limit starts a new schedule")
        << true << false << LivePacer::kMaxLagMs + 30 << 0;
    QTest::newRow("outside a drawing each wait counts from its start")
        << false << false << 12u << 0;
    QTest::newRow("the next drawing has a schedule of its own") << true << true << 12u << 0;
}

// After a stall a drawing's next waits end on its schedule: those already due return at once,
// without entering the event loop, and the first one not yet due sleeps again.
void PacerTest::lateWaits()
{
    QFETCH(bool, inDrawing);
    QFETCH(bool, newDrawing);
    QFETCH(quint32, stall);
    QFETCH(int, atOnce);
    const StallingClock clock(0xFFFFFFF0u);
    LivePacer pacer(clock.Clock());
    std::optional<canvas::DrawingScope> drawing;
    if (inDrawing)
        drawing.emplace();
    // These waits give the drawing a schedule, without which the stall would have nothing to be
    // late against.
    pacer.WaitNextTick();
    pacer.WaitNextTick();
    clock.Stall(stall);
    // The stall has already happened, so it belongs to the drawing that ends here; the new scope
    // must not inherit its lag.
    if (newDrawing) {
        drawing.reset();
        drawing.emplace();
    }
    const int sleeps = pacer.Sleeps();
    for (int i = 0; i < atOnce; ++i) {
        bool served = false;
        QTimer::singleShot(0, [&served] { served = true; });
        pacer.WaitNextTick();
        QVERIFY2(!served, qPrintable(QString("wait %1").arg(i)));
        QCOMPARE(pacer.Sleeps(), sleeps);
        // Fires the probe before served goes out of scope, and keeps it from going off in a later
        // wait.
        QCoreApplication::processEvents();
    }
    pacer.WaitNextTick();
    QVERIFY(pacer.Sleeps() > sleeps);
}

// A drawing that changes its surface every tick is woken for its frames, not for each tick, and
// still lasts its ticks.
void PacerTest::wakesAboutOnceAFrame()
{
    canvas::Chart chart;
    chart.resize(200, 100);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    LivePacer pacer;
    constexpr int kSteps = 60;
    QElapsedTimer elapsed;
    {
        canvas::DrawingScope drawing;
        // Lines the drawing up with a tick boundary, so that the time measured next starts close
        // to the beginning of a tick.
        pacer.WaitNextTick();
        elapsed.start();
        for (int i = 0; i < kSteps; ++i) {
            chart.DrawBox(i, i + 20, 20, 40, 0, 2);
            pacer.WaitNextTick();
        }
    }
    // Timing starts a little after a boundary, so the first wait can be shorter than a tick; the
    // other 59 are whole, at least 295 ms at 5 ms a tick.
    QVERIFY2(elapsed.elapsed() >= (kSteps - 1) * canvas::kTickMs,
        qPrintable(QString::number(elapsed.elapsed())));
    // One sleep a frame is kSteps * 5 / 16, about 19; one a tick would be 60.
    QVERIFY2(pacer.Sleeps() <= kSteps / 2, qPrintable(QString::number(pacer.Sleeps())));
}

// A timer handler that waits inside another wait: both waits still last their ticks.
void PacerTest::nestedWaitsEachLastTheirTicks()
{
    const LivePacer::Clock clock = ClockFrom(0xFFFFFFE0u);
    LivePacer pacer(clock);
    quint32 innerWaited = 0;
    // Due after 1 ms, hence inside the outer wait, which lasts at least 6 ms: what is left of the
    // current tick and one whole tick.
    QTimer::singleShot(1, [&] {
        const quint32 from = clock();
        pacer.WaitTicks(6);
        innerWaited = clock() - from;
    });
    const quint32 before = clock();
    pacer.WaitTicks(2);
    const quint32 waited = clock() - before;
    QVERIFY(waited >= canvas::WaitLengthMs(before, 2));
    // Six ticks are the rest of the current one and five whole ones, so 25 ms is the least
    // whatever the starting point.
    QVERIFY(innerWaited >= 25);
}

void PacerTest::instantPacerCountsTicks()
{
    InstantPacer pacer;
    for (int i = 0; i < 3; ++i)
        pacer.WaitNextTick();
    pacer.WaitTicks(150);
    pacer.WaitTicks(0);
    // 3 * 1 + 150 = 153 ticks in 3 + 1 = 4 waits; the wait of zero ticks adds to neither count.
    QCOMPARE(pacer.Ticks(), 153);
    QCOMPARE(pacer.Waits(), 4);
    pacer.Reset();
    QCOMPARE(pacer.Ticks(), 0);
}

void PacerTest::scopedPacerTakesTheWaitsAndRestores()
{
    canvas::Pacer* const before = &canvas::CurrentPacer();
    {
        canvas::ScopedPacer<InstantPacer> pacer;
        QCOMPARE(&canvas::CurrentPacer(), &*pacer);
        canvas::WaitNextTick();
        canvas::WaitTicks(35);
        {
            canvas::ScopedPacer<InstantPacer> inner;
            canvas::WaitTicks(1000);
            QCOMPARE(inner->Ticks(), 1000);
        }
        canvas::WaitTicks(2);
        // 1 + 35 + 2 = 38: the 1000 ticks went to the inner pacer, and its end handed the waits
        // back to this one.
        QCOMPARE(pacer->Ticks(), 38);
    }
    QCOMPARE(&canvas::CurrentPacer(), before);
}

QTEST_MAIN(PacerTest)
#include "pacer_test.moc"
