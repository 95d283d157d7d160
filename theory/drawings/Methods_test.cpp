#include "Methods.h"
#include "TestSurfaces.h"
#include "canvas/Pacer.h"
#include "scenes/Exchange.h"
#include "testsupport/Pixels.h"

#include <QTest>
#include <numeric>

using namespace theory;
using namespace theory::testing;
using testsupport::CountColour;
using namespace scenes::exchange;

namespace {

using Script = std::span<const MethodStep>;

template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};

constexpr quint32 kBlack = ui::bgr::Black;
constexpr quint32 kMaroon = ui::bgr::Maroon;
constexpr quint32 kBlue = ui::bgr::Blue;
constexpr quint32 kRed = ui::bgr::Red;
constexpr quint32 kRemnant = 1; // a buffer text partly wiped

// One-pixel steps of a unit: forward units start with their left edge at 100, backward ones at 340.
int MoveSteps(const MethodStep& step)
{
    return std::visit(Overloaded {
                          [](const UnitForward& unit) { return unit.xEnd - 100; },
                          [](const UnitCorrupted& unit) { return unit.xEnd - 100; },
                          [](const UnitBack& unit) { return 340 - unit.xEnd; },
                          [](const auto&) { return 0; },
                      },
        step);
}

int PauseTicks(const MethodStep& step)
{
    const auto* pause = std::get_if<Pause>(&step);
    return pause ? pause->ticks : 0;
}

Script ScriptNamed(const QString& name)
{
    return name == "PCR" ? PcrScript() : BaseScript();
}

struct Probe
{
    QPoint at;
    quint32 colour;
};

// A unit standing with its left edge at `left` on the upper (45..65) or lower (180..200) lane:
// its face, right of the label.
Probe UnitAt(int left, bool upper, quint32 fill = Unit)
{
    return { { left + 31, upper ? 60 : 195 }, fill };
}

QRect UnitLabel(int left, bool upper)
{
    return { left + 4, (upper ? 48 : 183) + 1, 22, 8 };
}

QRect BufferText(int y, bool fib)
{
    return { fib ? 115 : 84, y + 1, fib ? 5 : 10, 8 };
}

} // namespace

Q_DECLARE_METATYPE(QList<Probe>)
Q_DECLARE_METATYPE(QList<int>)

class MethodsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void frame();
    void ticksAndSteps_data();
    void ticksAndSteps();
    void units_data();
    void units();
    void laneWipesRestoreTheScene_data();
    void laneWipesRestoreTheScene();
    void clearBox();
    void scriptsLeave_data();
    void scriptsLeave();
    void bufferRows_data();
    void bufferRows();
    void aClickAfterTheScriptLeavesTheEmptyScene_data();
    void aClickAfterTheScriptLeavesTheEmptyScene();

private:
    canvas::Chart m_chart;
};

void MethodsTest::init()
{
    SetUpChartPCP(m_chart);
}

void MethodsTest::frame()
{
    DrawMethodFrame(m_chart);
    const QList<Probe> probes {
        { { 180, 200 }, ReceiveBlock }, // A's reception control
        { { 180, 140 }, TransmitBlock }, // A's transmission control
        { { 480, 200 }, TransmitBlock }, // B's transmission control
        { { 480, 60 }, ReceiveBlock }, // B's reception control
        { { 100, 120 }, OuterColumn }, // A's buffer, left to right
        { { 130, 120 }, MiddleColumn },
        { { 170, 120 }, InnerColumn },
        { { 405, 140 }, InnerColumn }, // B's buffer, left to right
        { { 435, 140 }, MiddleColumn },
        { { 465, 140 }, OuterColumn },
        { { 250, 55 }, 15658734 }, // no unit, no lane yet
        { { 250, 190 }, 15658734 },
    };
    for (const Probe& probe : probes)
        QVERIFY2(m_chart.PixelColor(probe.at.x(), probe.at.y()) == Colour(probe.colour),
            qPrintable(QStringLiteral("at %1, %2").arg(probe.at.x()).arg(probe.at.y())));
    // The block texts on their blocks' colours.
    const QList<Probe> texts { { { 48, 146 }, ReceiveBlock }, { { 42, 16 }, TransmitBlock },
        { { 340, 65 }, TransmitBlock }, { { 350, 16 }, ReceiveBlock } };
    for (const Probe& text : texts) {
        const QRect area(text.at + QPoint(0, 2), QSize(80, 6));
        const quint32 other = text.colour == ReceiveBlock ? TransmitBlock : ReceiveBlock;
        QVERIFY(CountColour(m_chart, area, text.colour) > area.width() * area.height() / 4);
        QCOMPARE(CountColour(m_chart, area, other), 0);
        QVERIFY(CountColour(m_chart, area, kBlack, 70) >= 10);
    }
    // The depth-1 labels in black, the lane legends in maroon.
    for (const QPoint at : { QPoint(43, 94), QPoint(340, 114), QPoint(78, 128), QPoint(109, 128) })
        QVERIFY(CountColour(m_chart, QRect(at + QPoint(0, 1), QSize(15, 8)), kBlack, 70) >= 3);
    for (const QPoint at : { QPoint(420, 175), QPoint(45, 40) }) {
        QVERIFY(CountColour(m_chart, QRect(at + QPoint(0, 1), QSize(30, 8)), kMaroon, 40) >= 3);
        QCOMPARE(CountColour(m_chart, QRect(at + QPoint(0, 1), QSize(30, 8)), kBlack, 40), 0);
    }
    QCOMPARE(CountColour(m_chart, BufferText(77, false), kMaroon, 70), 0); // the buffer is empty
    const canvas::ChartState& state = m_chart.State();
    QCOMPARE(state.fontColor, kMaroon);
    QCOMPARE(m_chart.FontSize(), 7);
    QVERIFY(state.fontBold);
    QCOMPARE(state.brushColor, TransmitBlock);
    QCOMPARE(state.penColor, kBlack);
}

void MethodsTest::ticksAndSteps_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<qint64>("total");
    QTest::newRow("PCR") << "PCR" << QList<int> { 335, 290, 245, 295, 305, 260, 250, 205 } << 550
                         << qint64(4920);
    QTest::newRow("basic method") << "base"
                                  << QList<int> { 335, 302, 290, 245, 266, 305, 260, 230, 194 }
                                  << 500 << qint64(5354);
}

// Each unit's steps from the script's table, 2 ticks each, and the pauses.
void MethodsTest::ticksAndSteps()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, moves);
    QFETCH(int, pauses);
    QFETCH(qint64, total);
    const Script steps = ScriptNamed(script);
    QList<int> tableMoves;
    int tablePauses = 0, pauseSteps = 0;
    for (const MethodStep& step : steps) {
        if (const int n = MoveSteps(step))
            tableMoves << n;
        tablePauses += PauseTicks(step);
        pauseSteps += std::holds_alternative<Pause>(step) ? 1 : 0;
    }
    QCOMPARE(tableMoves, moves);
    QCOMPARE(tablePauses, pauses);
    const qint64 moved = std::accumulate(moves.begin(), moves.end(), 0);
    QCOMPARE(2 * moved + pauses, total);

    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    PlayMethodScript(m_chart, steps);
    QCOMPARE(pacer->Ticks(), total);
    QCOMPARE(pacer->Waits(), moved + pauseSteps); // one wait per step of a unit
}

void MethodsTest::units_data()
{
    QTest::addColumn<int>("kind"); // 0 forward, 1 back, 2 corrupted
    QTest::addColumn<int>("xEnd");
    QTest::addColumn<quint32>("fill");
    QTest::addColumn<bool>("labelled");
    QTest::addColumn<quint32>("fontAfter");
    QTest::newRow("forward to B") << 0 << 435 << Unit << true << kBlue;
    QTest::newRow("forward, a short way") << 0 << 150 << Unit << true << kBlue;
    QTest::newRow("back to A") << 1 << 45 << Unit << true << kBlue;
    QTest::newRow("corrupted, stops at its 127th step: still cyan, blank")
        << 2 << 227 << Unit << false << kRed;
    QTest::newRow("corrupted, red from its 128th step") << 2 << 228 << kRed << true << kRed;
    QTest::newRow("corrupted to B") << 2 << 390 << kRed << true << kRed;
}

void MethodsTest::units()
{
    QFETCH(int, kind);
    QFETCH(int, xEnd);
    QFETCH(quint32, fill);
    QFETCH(bool, labelled);
    QFETCH(quint32, fontAfter);
    DrawMethodFrame(m_chart);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    const QString label = QStringLiteral("10  1");
    if (kind == 0)
        SendUnitForward(m_chart, xEnd, label);
    else if (kind == 1)
        SendUnitBack(m_chart, xEnd, label);
    else
        SendUnitCorrupted(m_chart, xEnd);
    const bool upper = kind != 1;
    QCOMPARE(pacer->Ticks(), 2 * (upper ? xEnd - 100 : 340 - xEnd));
    const Probe face = UnitAt(xEnd, upper, fill);
    QCOMPARE(m_chart.PixelColor(face.at.x(), face.at.y()), Colour(face.colour));
    QCOMPARE(m_chart.PixelColor(xEnd + 2, face.at.y()), Colour(kBlack)); // its outline
    const int ink = CountColour(m_chart, UnitLabel(xEnd, upper), kBlack, 70);
    QVERIFY2(labelled ? ink >= 5 : ink == 0, qPrintable(QString::number(ink)));
    QCOMPARE(m_chart.State().brushColor, ReceiveBlock);
    QCOMPARE(m_chart.State().fontColor, fontAfter);
}

// Behind a unit the lane shows what lies under it; at 183, 188 and 333 forward, 153 and 298
// back, the wipe is drawn in the unit's own colours and leaves a thin dark line.
void MethodsTest::laneWipesRestoreTheScene_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QList<Probe>>("probes");
    QTest::newRow("forward, A to B")
        << true
        << QList<Probe> { { { 150, 55 }, TransmitBlock }, { { 184, 55 }, TransmitBlock },
               { { 185, 55 }, kBlack }, { { 186, 55 }, kMaroon }, { { 189, 55 }, kMaroon },
               { { 190, 55 }, kBlack }, { { 191, 55 }, Link }, { { 334, 55 }, Link },
               { { 335, 55 }, kBlack }, { { 336, 55 }, ReceiveBlock },
               { { 420, 55 }, ReceiveBlock }, { { 250, 42 }, Link }, { { 250, 40 }, 15658734 },
               UnitAt(435, true) };
    QTest::newRow("back, B to A") << false
                                  << QList<Probe> { { { 360, 190 }, TransmitBlock },
                                         { { 336, 190 }, TransmitBlock }, { { 335, 190 }, kBlack },
                                         { { 334, 190 }, Link }, { { 191, 190 }, Link },
                                         { { 190, 190 }, kBlack }, { { 189, 190 }, kMaroon },
                                         { { 185, 190 }, kMaroon }, { { 184, 190 }, ReceiveBlock },
                                         { { 120, 190 }, ReceiveBlock }, { { 250, 201 }, 15658734 },
                                         UnitAt(45, false) };
}

void MethodsTest::laneWipesRestoreTheScene()
{
    QFETCH(bool, upper);
    QFETCH(QList<Probe>, probes);
    DrawMethodFrame(m_chart);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    if (upper)
        SendUnitForward(m_chart, 435, QStringLiteral("10  1"));
    else
        SendUnitBack(m_chart, 45, QStringLiteral("10  1"));
    for (const Probe& probe : probes)
        QVERIFY2(m_chart.PixelColor(probe.at.x(), probe.at.y()) == Colour(probe.colour),
            qPrintable(QStringLiteral("at %1, %2").arg(probe.at.x()).arg(probe.at.y())));
}

void MethodsTest::clearBox()
{
    DrawMethodFrame(m_chart);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    SendUnitForward(m_chart, 435, QStringLiteral("10  1"));
    SendUnitCorrupted(m_chart, 390);
    DrawClearBox(m_chart);
    QCOMPARE(pacer->Ticks(), 2 * (335 + 290)); // the box itself waits nothing
    const QRect lane(342, 41, 131, 23); // the box's face and its flat top
    QCOMPARE(CountColour(m_chart, lane, ReceiveBlock), lane.width() * lane.height());
    QCOMPARE(m_chart.State().penColor, ReceiveBlock);
}

// Where the units stand after a number of steps, and after the whole script.
void MethodsTest::scriptsLeave_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<Probe>>("probes");
    QTest::addColumn<QList<QRect>>("labels"); // unit labels to be found
    QTest::newRow("PCR 7: 10 and 12 in B, 11 corrupted between them")
        << "PCR" << 7
        << QList<Probe> { UnitAt(435, true), UnitAt(390, true, kRed), UnitAt(345, true) }
        << QList<QRect> { UnitLabel(435, true), UnitLabel(390, true), UnitLabel(345, true) };
    QTest::newRow("PCR 13: the clear box wipes B's lane")
        << "PCR" << 13 << QList<Probe> { { { 420, 55 }, ReceiveBlock }, UnitAt(45, false) }
        << QList<QRect> {};
    QTest::newRow("PCR: 11 and 12 retransmitted, three acknowledgements in A")
        << "PCR" << 22
        << QList<Probe> { UnitAt(405, true), UnitAt(360, true), { { 350, 55 }, ReceiveBlock },
               UnitAt(45, false), UnitAt(90, false), UnitAt(135, false) }
        << QList<QRect> { UnitLabel(405, true), UnitLabel(360, true), UnitLabel(45, false),
               UnitLabel(90, false), UnitLabel(135, false) };
    QTest::newRow("basic 12: 11 corrupted, 12 in B")
        << "base" << 12
        << QList<Probe> { UnitAt(390, true, kRed), UnitAt(345, true), UnitAt(38, false) }
        << QList<QRect> { UnitLabel(390, true), UnitLabel(38, false) };
    QTest::newRow("basic: 11 and 12 again, four acknowledgements in A")
        << "base" << 29
        << QList<Probe> { UnitAt(405, true), UnitAt(360, true), UnitAt(38, false),
               UnitAt(74, false), UnitAt(110, false), UnitAt(146, false) }
        << QList<QRect> { UnitLabel(405, true), UnitLabel(360, true), UnitLabel(38, false),
               UnitLabel(74, false), UnitLabel(110, false), UnitLabel(146, false) };
}

void MethodsTest::scriptsLeave()
{
    QFETCH(QString, script);
    QFETCH(int, steps);
    QFETCH(QList<Probe>, probes);
    QFETCH(QList<QRect>, labels);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    PlayMethodScript(m_chart, ScriptNamed(script).first(steps));
    for (const Probe& probe : probes)
        QVERIFY2(m_chart.PixelColor(probe.at.x(), probe.at.y()) == Colour(probe.colour),
            qPrintable(QStringLiteral("at %1, %2").arg(probe.at.x()).arg(probe.at.y())));
    for (const QRect& label : labels)
        QVERIFY(CountColour(m_chart, label, kBlack, 70) >= 5);
    if (steps == int(ScriptNamed(script).size()))
        QCOMPARE(CountColour(m_chart, QRect(340, 40, 140, 26), kRed), 0); // 11 recovered
}

// The buffer's rows: maroon at the start, wiped by blanks as the acknowledgements come in; in
// the basic method rows 2 and 3 turn blue with FIB 0, and row 1's one-blank wipe leaves the
// right part of its "1".
void MethodsTest::bufferRows_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<quint32>>("fsn"); // ink colour per row, 0: wiped, kRemnant: partly
    QTest::addColumn<QList<quint32>>("fib");
    using Rows = QList<quint32>;
    QTest::newRow("PCR, all three written in maroon")
        << "PCR" << 4 << Rows { kMaroon, kMaroon, kMaroon } << Rows { kMaroon, kMaroon, kMaroon };
    QTest::newRow("PCR, 10 acknowledged")
        << "PCR" << 11 << Rows { 0, kMaroon, kMaroon } << Rows { 0, kMaroon, kMaroon };
    QTest::newRow("PCR, all acknowledged") << "PCR" << 22 << Rows { 0, 0, 0 } << Rows { 0, 0, 0 };
    QTest::newRow("basic, all three written in maroon")
        << "base" << 4 << Rows { kMaroon, kMaroon, kMaroon } << Rows { kMaroon, kMaroon, kMaroon };
    QTest::newRow("basic, row 1 wiped with one blank over the FIB")
        << "base" << 9 << Rows { 0, kMaroon, kMaroon } << Rows { kRemnant, kMaroon, kMaroon };
    QTest::newRow("basic, rows 2 and 3 rewritten in blue")
        << "base" << 17 << Rows { 0, kBlue, kBlue } << Rows { kRemnant, kBlue, kBlue };
    QTest::newRow("basic, all acknowledged")
        << "base" << 29 << Rows { 0, 0, 0 } << Rows { kRemnant, 0, 0 };
}

void MethodsTest::bufferRows()
{
    QFETCH(QString, script);
    QFETCH(int, steps);
    QFETCH(QList<quint32>, fsn);
    QFETCH(QList<quint32>, fib);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    PlayMethodScript(m_chart, ScriptNamed(script).first(steps));
    const std::array<int, 3> rows { kBufferRow1, kBufferRow2, kBufferRow3 };
    for (int r = 0; r < 3; ++r) {
        for (const bool isFib : { false, true }) {
            const QRect text = BufferText(rows[r], isFib);
            const quint32 fill = isFib ? MiddleColumn : OuterColumn;
            const quint32 ink = isFib ? fib[r] : fsn[r];
            const QString where = QStringLiteral("row %1 %2").arg(r + 1).arg(isFib ? "FIB" : "FSN");
            const int area = text.width() * text.height();
            if (ink == 0) {
                QVERIFY2(CountColour(m_chart, text, fill) == area, qPrintable(where));
            } else if (ink == kRemnant) {
                // One blank is narrower than the "1": its left part is wiped, its right edge stays.
                const QRect left(text.topLeft(), QSize(2, text.height()));
                QVERIFY2(CountColour(m_chart, left, fill) == left.width() * left.height(),
                    qPrintable(where));
                QVERIFY2(CountColour(m_chart, text, fill) < area, qPrintable(where));
            } else {
                QVERIFY2(CountColour(m_chart, text, ink, 50) >= 3, qPrintable(where));
                const quint32 other = ink == kBlue ? kMaroon : kBlue;
                QVERIFY2(CountColour(m_chart, text, other, 50) == 0, qPrintable(where));
            }
        }
    }
}

void MethodsTest::aClickAfterTheScriptLeavesTheEmptyScene_data()
{
    QTest::addColumn<bool>("pcr");
    QTest::newRow("PCR on ChartPCP") << true;
    QTest::newRow("basic method on ChartBase") << false;
}

void MethodsTest::aClickAfterTheScriptLeavesTheEmptyScene()
{
    QFETCH(bool, pcr);
    canvas::Chart chart;
    pcr ? SetUpChartPCP(chart) : SetUpChartBase(chart);
    const auto click = pcr ? ChartPCPClick : ChartBaseClick;
    click(chart);
    const QImage empty = chart.Picture();
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    (pcr ? BBPCPClick : BBBaseClick)(chart);
    QVERIFY(chart.Picture() != empty);
    click(chart);
    QVERIFY(chart.Picture() == empty);
    QCOMPARE(pacer->Ticks(), pcr ? 4920 : 5354);
}

QTEST_MAIN(MethodsTest)
#include "Methods_test.moc"
