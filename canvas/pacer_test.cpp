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
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [start, since] { return quint32(start + quint32(since->elapsed())); };
}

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
    QTest::newRow("one tick from mid-tick ends at the next boundary") << 1003u << 1 << 2u;
    QTest::newRow("n ticks: the rest of this one and n - 1 whole") << 1004u << 3 << 11u;
    QTest::newRow("zero ticks") << 1003u << 0 << 0u;
    QTest::newRow("negative ticks") << 1003u << -7 << 0u;
    QTest::newRow("most negative") << 1003u << INT_MIN << 0u;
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
    const quint32 waited = clock() - before;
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
    QCoreApplication::processEvents();
    const int paints = window.paints;
    bool served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    window.update();

    LivePacer().WaitTicks(4);
    QVERIFY(served);
    QVERIFY(window.paints > paints);
}

// A timer handler that waits inside another wait: both waits still last their ticks.
void PacerTest::nestedWaitsEachLastTheirTicks()
{
    const LivePacer::Clock clock = ClockFrom(0xFFFFFFE0u);
    LivePacer pacer(clock);
    quint32 innerWaited = 0;
    QTimer::singleShot(1, [&] {
        const quint32 from = clock();
        pacer.WaitTicks(6);
        innerWaited = clock() - from;
    });
    const quint32 before = clock();
    pacer.WaitTicks(2);
    const quint32 waited = clock() - before;
    QVERIFY(waited >= canvas::WaitLengthMs(before, 2));
    QVERIFY(innerWaited >= 25);
}

void PacerTest::instantPacerCountsTicks()
{
    InstantPacer pacer;
    for (int i = 0; i < 3; ++i)
        pacer.WaitNextTick();
    pacer.WaitTicks(150);
    pacer.WaitTicks(0);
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
        QCOMPARE(pacer->Ticks(), 38);
    }
    QCOMPARE(&canvas::CurrentPacer(), before);
}

QTEST_MAIN(PacerTest)
#include "pacer_test.moc"
