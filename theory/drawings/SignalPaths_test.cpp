/*
 * Checks the animated signal-unit drawings by replaying them on an off-screen chart and looking at
 * two things: how many ticks they wait and what pixels they leave. The expected wait is worked out
 * again from each step's own table row, so a changed row shifts the expectation too, while the
 * fixed script totals still catch it. Picture tests play the first few steps of a script on a
 * freshly set-up chart and then sample single points. Where a drawing exists only for a moment, a
 * pacer calls back at a given tick in mid-animation, so those tests depend on the exact tick sums
 * as well.
 */
#include "Level2Diagram.h"
#include "SignalPaths.h"
#include "TestSurfaces.h"
#include "canvas/Projection.h"
#include "testsupport/Pacers.h"
#include "testsupport/Pixels.h"

#include <QTest>
#include <cstdlib>

using namespace theory;
using namespace theory::testing;
using testsupport::CountColour;
using testsupport::TickProbePacer;

namespace {

using Script = std::span<const SignalStep>;

// Inherits from every lambda and merges their call operators into one overload set, so std::visit
// picks the branch by the step's type. A new alternative in SignalStepAction without a matching
// lambda here stops the build instead of going untested.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};

// The delay is a parameter of its own and pulse.delay is not read, because later fields of an
// AddFields step run the same path at a different speed.
qint64 PulseTicks(const Pulse& pulse, int delay)
{
    // One pass draws and a second wipes, each waiting `delay` ticks per pixel, hence the factor 2:
    // from 73 to 50 at delay 2 is 2 * 23 * 2 = 92. A start on or left of the end draws nothing and
    // waits nothing, so the difference must not go negative.
    return pulse.xStart > pulse.xEnd ? 2LL * (pulse.xStart - pulse.xEnd) * delay : 0;
}

// What a step waits, from its table row: 3 ticks per frame of a column; a pulse runs and wipes
// itself pixel by pixel at its delay; the receiving side's removals pause 35 ticks each.
qint64 ExpectedTicks(const SignalStep& step)
{
    // std::visit needs the same return type from every branch, so each one has to yield qint64.
    return std::visit(
        Overloaded {
            [](const ColumnMove& move) -> qint64 {
                // Both ends of the k range are drawn, hence the + 1: a move from 10 to 12 has
                // three frames and waits 9 ticks. The absolute value covers columns moving either
                // way.
                return (std::abs(move.kTo - move.kFrom) + 1) * 3LL;
            },
            [](const AddFields& add) {
                // Starting from the closing pause means that a step without fields would still
                // wait pauseAfter ticks.
                qint64 ticks = add.pauseAfter;
                for (std::size_t i = 0; i < add.fields.size(); ++i)
                    ticks += PulseTicks(add.pulse, i == 0 ? add.pulse.delay : add.laterDelay)
                        + add.pauseEach;
                // For two fields on a 23 pixel path with delays 2 and 1, pauseEach 5 and
                // pauseAfter 10, this gives 10 + (92 + 5) + (46 + 5) = 158.
                return ticks;
            },
            [](const RemoveFlags&) {
                // The row holds no pulse for this step, so the path is repeated here and must be
                // kept equal to the drawing: 2 * 284 + 70 = 638 ticks.
                return 2 * PulseTicks({ 359, 430, 210, 2 }, 2) + 2 * 35;
            },
            [](const ReceptionControl&) {
                // Two short pulses of 128 ticks, the long one carrying the label at 2 * 173 * 2 =
                // 692, and three pauses of 35 make 1053 ticks. The mid-animation test of the label
                // builds on the same parts.
                return 2 * PulseTicks({ 414, 430, 130, 4 }, 4) + PulseTicks({ 159, 332, 127, 2 }, 2)
                    + 3 * 35;
            },
            [](const HandOff& handOff) { return PulseTicks(handOff.pulse, handOff.pulse.delay); },
        },
        step.action);
}

// Tick at which the step with this zero-based index begins; passing the script's size gives the
// length of the whole script.
qint64 TicksBefore(Script script, std::size_t step)
{
    qint64 ticks = 0;
    for (std::size_t i = 0; i < step; ++i)
        ticks += ExpectedTicks(script[i]);
    return ticks;
}

// Any name other than MSU or LSSU selects the FISU script, so a misspelt name in a data row would
// not fail here.
Script ScriptNamed(const QString& name)
{
    if (name == "MSU")
        return MsuScript();
    if (name == "LSSU")
        return LssuScript();
    return FisuScript();
}

// One expected pixel: a point on the chart and its colour as 0x00BBGGRR.
struct Probe
{
    QPoint at;
    quint32 colour;
};

constexpr quint32 kRed = ui::bgr::Red;
constexpr quint32 kBlack = ui::bgr::Black;

// A cell whose row is `row` in the sending (x 15) or receiving (x 430) column shows its fill
// right of its label.
Probe CellAt(int x, int row)
{
    return { { x + 33, row + 8 }, kFieldFill };
}

// Points above a column keep some distance from its top cell, as in M1 with y 108 for a cell at
// row 115, because the cell's dark upper side rises above its face.
Probe BackAt(int x, int y)
{
    return { { x, y }, kChart2Back };
}

} // namespace

// QTest passes column values through the metatype system. The macro specialises a Qt template, so
// it has to stand at global scope and after Probe is defined.
Q_DECLARE_METATYPE(QList<Probe>)

class SignalPathsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // what an earlier one drew.
    void init();
    void totalTicks_data();
    void totalTicks();
    void pulse_data();
    void pulse();
    void pulseRunsThenWipesItself();
    void trace_data();
    void trace();
    void fieldCell();
    void stepsLeave_data();
    void stepsLeave();
    void handOverLabelShownDuringItsPulse();
    void stateAfterScript_data();
    void stateAfterScript();

private:
    canvas::Chart m_chart;
};

void SignalPathsTest::init()
{
    SetUpChart2(m_chart);
}

void SignalPathsTest::totalTicks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<qint64>("total");
    // The seconds in the row names correspond to about 5 ms per tick: 4778 * 5 ms is 23.9 s.
    QTest::newRow("MSU, about 24 s") << "MSU" << qint64(4778);
    QTest::newRow("LSSU, about 30 s") << "LSSU" << qint64(5951);
    QTest::newRow("FISU, about 23 s") << "FISU" << qint64(4589);
}

// Step by step against the step's own table row, and in total against the documented length.
void SignalPathsTest::totalTicks()
{
    QFETCH(QString, script);
    QFETCH(qint64, total);
    const Script steps = ScriptNamed(script);
    // Checks the test's own arithmetic before anything is drawn, so a mismatch here points to a
    // table row or to ExpectedTicks, not to the drawing code.
    QCOMPARE(TicksBefore(steps, steps.size()), total);

    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    // Single steps do not draw the block diagram, so it is put down first; it must cost no ticks,
    // or the script total below would be off.
    Chart2Click(m_chart);
    QCOMPARE(pacer->Ticks(), 0);
    for (const SignalStep& step : steps) {
        const qint64 before = pacer->Ticks();
        PlaySignalStep(m_chart, step);
        QVERIFY2(pacer->Ticks() - before == ExpectedTicks(step), qPrintable(step.name.toString()));
    }
    // The second run goes through PlaySignalScript, which draws the diagram again, so counting has
    // to restart from zero.
    pacer->Reset();
    PlaySignalScript(m_chart, steps);
    QCOMPARE(pacer->Ticks(), total);
}

void SignalPathsTest::pulse_data()
{
    QTest::addColumn<int>("xEnd");
    QTest::addColumn<int>("xStart");
    QTest::addColumn<int>("delay");
    QTest::addColumn<qint64>("ticks");
    // 23 pixels, twice, at delay 2.
    QTest::newRow("transmission control to the column") << 50 << 73 << 2 << qint64(92);
    QTest::newRow("reception control") << 414 << 430 << 4 << qint64(128);
    QTest::newRow("start on the end draws nothing") << 60 << 60 << 3 << qint64(0);
    QTest::newRow("start left of the end draws nothing") << 80 << 60 << 3 << qint64(0);
}

// The pulse leaves nothing behind and the pen black.
void SignalPathsTest::pulse()
{
    QFETCH(int, xEnd);
    QFETCH(int, xStart);
    QFETCH(int, delay);
    QFETCH(qint64, ticks);
    const QImage before = m_chart.Picture();
    // A pen colour that is neither the pulse's nor black, so that the check for black at the end
    // proves RunSignal set it, even in the rows where nothing is drawn.
    m_chart.SetPenColor(ui::bgr::Blue);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    RunSignal(m_chart, xEnd, xStart, 130, 0, delay, kPulseColour);
    QCOMPARE(pacer->Ticks(), ticks);
    // Holds only because the pulse crosses plain background: the wipe paints kChart2Back and does
    // not restore what was there before.
    QVERIFY(m_chart.Picture() == before);
    QCOMPARE(m_chart.State().penColor, kBlack);
}

void SignalPathsTest::pulseRunsThenWipesItself()
{
    const QColor dark = Colour(kPulseColour);
    canvas::ScopedPacer<TickProbePacer> pacer;
    // Delay 2 from x 73: after 5 dots (10 ticks) it has reached x 69; the wipe starts after 46.
    pacer->At(10, [&] {
        QCOMPARE(m_chart.PixelColor(71, 130), dark);
        QCOMPARE(m_chart.PixelColor(73, 131), dark);
        QCOMPARE(m_chart.PixelColor(60, 130), Colour(kChart2Back));
    });
    // Five dots into the wipe, x 73 to 69 are back to the background while the far part of the
    // pulse is still dark, so the wipe follows the same direction as the run.
    pacer->At(46 + 10, [&] {
        QCOMPARE(m_chart.PixelColor(72, 130), Colour(kChart2Back));
        QCOMPARE(m_chart.PixelColor(60, 130), dark);
    });
    RunSignal(m_chart, 50, 73, 130, 0, 2, kPulseColour);
    // Without this check a callback whose tick was never reached would let the test pass without
    // having compared anything.
    QVERIFY(pacer->AllRan());
    QCOMPARE(pacer->Ticks(), 92);
}

void SignalPathsTest::trace_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<quint32>("colour");
    // Colours are in blue-green-red order, so red is 255 and blue is 16711680.
    QTest::newRow("rightwards, 1 red") << 1 << 1 << quint32(255);
    QTest::newRow("rightwards, 2 lime") << 1 << 2 << quint32(65280);
    QTest::newRow("rightwards, 3 yellow") << 1 << 3 << quint32(65535);
    QTest::newRow("rightwards, 4 blue") << 1 << 4 << quint32(16711680);
    QTest::newRow("leftwards, 5 fuchsia") << 2 << 5 << quint32(16711935);
    QTest::newRow("leftwards, 6 aqua") << 2 << 6 << quint32(16776960);
    QTest::newRow("leftwards, 7 teal") << 2 << 7 << quint32(8421376);
    QTest::newRow("leftwards, 10 black") << 2 << 10 << quint32(0);
    QTest::newRow("rightwards, 0 black") << 1 << 0 << quint32(0);
    // The colour in this row is not compared, since the test returns before looking at the trace.
    QTest::newRow("mode 3 draws nothing") << 3 << 1 << quint32(0);
}

// A permanent arrow between the alignment diagram's lines 220 and 390: the maroon start circle,
// the trace and the head at the far end.
void SignalPathsTest::trace()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(quint32, colour);
    canvas::Chart chart;
    SetUpChart1(chart);
    chart.SetBrushColor(15658734);
    const QImage empty = chart.Picture();
    const bool right = mode == 1;
    const int start = right ? 220 : 390, end = right ? 390 : 220, y = 100;
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    RunSignal(chart, end, start, y, mode, 1, code);
    // Stands before the early return because the pen must end black even for a mode that draws
    // nothing.
    QCOMPARE(chart.State().penColor, kBlack);
    if (mode > 2) {
        QCOMPARE(pacer->Ticks(), 0);
        QVERIFY(chart.Picture() == empty);
        return;
    }
    // One tick for each of the 170 pixels from 220 to 390, and no doubling, since a permanent
    // trace is not wiped.
    QCOMPARE(pacer->Ticks(), 170);
    const int back = right ? -1 : 1; // from the head back towards the start
    QCOMPARE(chart.PixelColor(start + 3 * back, y),
        Colour(ui::bgr::Maroon)); // the circle, behind the trace
    QCOMPARE(chart.PixelColor(start, y), Colour(colour));
    // x 305 is the middle of the arrow, away from circle and head. The trace covers y + 1 but not
    // y + 3, whereas the head near the end reaches 3 pixels to both sides.
    QCOMPARE(chart.PixelColor(305, y + 1), Colour(colour));
    QCOMPARE(chart.PixelColor(end + 5 * back, y - 3), Colour(colour));
    QCOMPARE(chart.PixelColor(end + 5 * back, y + 3), Colour(colour));
    QCOMPARE(chart.PixelColor(305, y + 3), Colour(15658734));
}

void SignalPathsTest::fieldCell()
{
    m_chart.SetPenColor(kBlack);
    m_chart.SetFontColor(kBlack);
    DrawSUField(m_chart, 100, 100, QStringLiteral("BSN"));
    // The face at depth 2, 35 x 15, outlined in the pen; the label on the fill.
    const QRect front
        = QRect(QPoint(100, 100), QPoint(135, 115)).translated(canvas::Project(0, 0, 2));
    // A QRect built from two points includes both, so right() is the outline's own column; the
    // fill is sampled 2 pixels inside it.
    QCOMPARE(m_chart.PixelColor(front.right() - 2, front.bottom() - 2), Colour(kFieldFill));
    QCOMPARE(m_chart.PixelColor(front.left(), front.center().y()), Colour(kBlack));
    QCOMPARE(m_chart.PixelColor(front.right(), front.center().y()), Colour(kBlack));
    // Just above the face lies the cell's upper side, a darkened shade of the fill.
    QCOMPARE(m_chart.PixelColor(front.center().x(), front.top() - 1),
        canvas::DarkSide(Colour(kFieldFill)));
    QCOMPARE(m_chart.PixelColor(front.right() + 4, front.center().y()), Colour(kChart2Back));
    QCOMPARE(m_chart.State().brushColor, kFieldFill);
    const QRect label(106, 99, 20, 11);
    QCOMPARE(m_chart.PixelColor(label.left(), label.top()), Colour(kFieldFill));
    QVERIFY(CountColour(m_chart, label, kBlack, 60) >= 5);
    // No background may show inside the label's box: the text has to sit on the cell's fill, not
    // on a patch of chart colour.
    QCOMPARE(CountColour(m_chart, label, kChart2Back), 0);
}

// What the picture shows after the first `steps` steps of a script.
void SignalPathsTest::stepsLeave_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<Probe>>("probes");
    constexpr int S = kSendingX, R = kReceivingX;
    // Cells of a column are 15 rows apart, so SIO at 130 puts SIF at 115. The point at y 102 is
    // still the black route line, which shows where the red trail ends.
    QTest::newRow("M1: SIO and SIF beside transmission control, red trail at x 110")
        << "MSU" << 1
        << QList<Probe> { CellAt(S, 130), CellAt(S, 115), BackAt(48, 108), { { 110, 0 }, kRed },
               { { 110, 99 }, kRed }, { { 110, 102 }, kBlack } };
    QTest::newRow("M2: five fields added above, the pulses wiped")
        << "MSU" << 2
        << QList<Probe> { CellAt(S, 100), CellAt(S, 85), CellAt(S, 70), CellAt(S, 55),
               CellAt(S, 40), BackAt(60, 130), BackAt(48, 33) };
    QTest::newRow("M3: the dot only between the blocks")
        << "MSU" << 3
        << QList<Probe> { CellAt(S, 200), CellAt(S, 110), BackAt(48, 103), { { 140, 146 }, kBlack },
               { { 140, 148 }, kRed }, { { 140, 194 }, kRed } };
    QTest::newRow("M4: check bits and both flags")
        << "MSU" << 4
        << QList<Probe> { CellAt(S, 215), CellAt(S, 230), CellAt(S, 95), BackAt(100, 210) };
    // The flag is cut off by the chart's edge, so it is probed 2 pixels below its row instead of
    // the 8 that CellAt uses.
    QTest::newRow("M5: the top flag at the bottom edge, row 260")
        << "MSU" << 5
        << QList<Probe> { { { 48, 262 }, kFieldFill }, BackAt(48, 240), { { 140, 223 }, kRed },
               { { 140, 249 }, kRed }, BackAt(140, 252) };
    QTest::newRow("M6: the receiving column at the bottom block")
        << "MSU" << 6
        << QList<Probe> { CellAt(R, 180), CellAt(R, 195), BackAt(463, 175), { { 340, 223 }, kRed },
               { { 340, 249 }, kRed } };
    QTest::newRow("M7: flags and check bits removed")
        << "MSU" << 7
        << QList<Probe> { BackAt(463, 179), BackAt(450, 176), BackAt(463, 188), BackAt(463, 203),
               CellAt(R, 210), BackAt(400, 210) };
    QTest::newRow("M8: up to reception control")
        << "MSU" << 8
        << QList<Probe> { CellAt(R, 190), CellAt(R, 100), BackAt(463, 210), { { 340, 150 }, kRed },
               { { 340, 195 }, kRed }, { { 340, 148 }, kBlack } };
    QTest::newRow("M9: only SIO and SIF left, the label wiped")
        << "MSU" << 9
        << QList<Probe> { CellAt(R, 115), CellAt(R, 100), BackAt(463, 138), BackAt(463, 153),
               BackAt(463, 198), BackAt(250, 127), BackAt(200, 134), BackAt(420, 130) };
    // With SIO at row 5 the cell above starts at row -10, partly outside the chart, so its visible
    // remainder is probed at y 1.
    QTest::newRow("M10: SIO and SIF stay top right, red trail at x 390")
        << "MSU" << 10
        << QList<Probe> { CellAt(R, 5), { { 463, 1 }, kFieldFill }, BackAt(463, 30),
               { { 390, 0 }, kRed }, { { 390, 101 }, kRed }, { { 390, 103 }, kBlack } };
    QTest::newRow("L1: SF from alignment control")
        << "LSSU" << 1 << QList<Probe> { CellAt(S, 85), BackAt(100, 90), BackAt(170, 90) };
    QTest::newRow("L2: SF beside transmission control, no trail")
        << "LSSU" << 2
        << QList<Probe> { CellAt(S, 135), BackAt(48, 93), { { 110, 90 }, kChart2Back } };
    QTest::newRow("L3: five fields without pauses")
        << "LSSU" << 3 << QList<Probe> { CellAt(S, 120), CellAt(S, 60), BackAt(60, 130) };
    QTest::newRow("L5: check bits and flags")
        << "LSSU" << 5 << QList<Probe> { CellAt(S, 225), CellAt(S, 240), CellAt(S, 120) };
    QTest::newRow("L6: the top flag stays at row 255")
        << "LSSU" << 6 << QList<Probe> { { { 48, 258 }, kFieldFill }, BackAt(48, 245) };
    QTest::newRow("L8: removal with the top flag at k + 15")
        << "LSSU" << 8
        << QList<Probe> { BackAt(450, 191), BackAt(463, 203), BackAt(463, 218), CellAt(R, 225) };
    QTest::newRow("L10: SF alone in the receiving column")
        << "LSSU" << 10 << QList<Probe> { CellAt(R, 115), BackAt(463, 140) };
    QTest::newRow("L11: SF at the row of alignment control")
        << "LSSU" << 11 << QList<Probe> { CellAt(R, 90), BackAt(463, 123) };
    // The points at x 110 and 390 stay black here, while the MSU script leaves red trails at both.
    QTest::newRow("L12: SF handed over and erased")
        << "LSSU" << 12
        << QList<Probe> { BackAt(463, 98), BackAt(400, 90), { { 140, 148 }, kRed },
               { { 340, 150 }, kRed }, { { 110, 50 }, kBlack }, { { 390, 50 }, kBlack } };
    QTest::newRow("F1: transmission control builds the unit")
        << "FISU" << 1 << QList<Probe> { CellAt(S, 120), CellAt(S, 60), BackAt(48, 143) };
    QTest::newRow("F2: down to the bottom block, dot only between the blocks")
        << "FISU" << 2
        << QList<Probe> { CellAt(S, 210), CellAt(S, 150), BackAt(48, 140), { { 140, 148 }, kRed },
               { { 140, 194 }, kRed } };
    QTest::newRow("F3: check bits and flags")
        << "FISU" << 3 << QList<Probe> { CellAt(S, 225), CellAt(S, 240), CellAt(S, 135) };
    QTest::newRow("F4: the top flag below the chart")
        << "FISU" << 4 << QList<Probe> { BackAt(48, 262), { { 140, 249 }, kRed } };
    QTest::newRow("F6: removal with the top flag at k + 30")
        << "FISU" << 6
        << QList<Probe> { BackAt(450, 186), BackAt(463, 198), BackAt(463, 213), CellAt(R, 220) };
    // Trails of earlier moves remain, so both red stretches at x 340 are expected, with the black
    // route line between them.
    QTest::newRow("F8: nothing left, the second red stretch 175 to 150")
        << "FISU" << 8
        << QList<Probe> { BackAt(463, 140), BackAt(463, 210), { { 340, 150 }, kRed },
               { { 340, 175 }, kRed }, { { 340, 178 }, kBlack }, { { 340, 223 }, kRed } };
}

void SignalPathsTest::stepsLeave()
{
    QFETCH(QString, script);
    QFETCH(int, steps);
    QFETCH(QList<Probe>, probes);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    // Each row replays the script from its beginning, since a step draws on top of what the steps
    // before it left.
    PlaySignalScript(m_chart, ScriptNamed(script).first(steps));
    for (const Probe& probe : probes) {
        QVERIFY2(m_chart.PixelColor(probe.at.x(), probe.at.y()) == Colour(probe.colour),
            qPrintable(QStringLiteral("at %1, %2").arg(probe.at.x()).arg(probe.at.y())));
    }
}

// Reception control's "FSN, FIB, BSN, BIB" stands between the blocks while its pulse runs to
// transmission control, then blanks wipe all of it and nothing of reception control.
void SignalPathsTest::handOverLabelShownDuringItsPulse()
{
    const Script msu = MsuScript();
    // Eight steps precede M9, so this is the tick at which it starts.
    const qint64 m9 = TicksBefore(msu, 8);
    const QRect label(190, 130, 110, 9);
    canvas::ScopedPacer<TickProbePacer> pacer;
    // After the first short pulse (128) and its pause (35), 100 ticks at delay 2 bring the label's
    // pulse 50 pixels on from x 332, past the probed x 305. It draws for 346 ticks, so wiping has
    // not begun.
    pacer->At(m9 + 128 + 35 + 100, [&] {
        QVERIFY(CountColour(m_chart, label, kBlack, 60) >= 20);
        QCOMPARE(m_chart.PixelColor(305, 127), Colour(kPulseColour));
    });
    // The whole pulse has run and wiped itself (692) and one more pause has passed; every pixel of
    // the label's box must then be background.
    pacer->At(m9 + 128 + 35 + 692 + 35, [&] {
        QCOMPARE(CountColour(m_chart, label, kChart2Back), label.width() * label.height());
    });
    PlaySignalScript(m_chart, msu.first(9));
    QVERIFY(pacer->AllRan());
}

void SignalPathsTest::stateAfterScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<quint32>("pen");
    QTest::addColumn<quint32>("brush");
    // The end state tells which kind of drawing came last: a column frame ends on a cell, an
    // erasure leaves pen and brush in the background colour.
    QTest::newRow("MSU ends on a frame: black pen, cell fill") << "MSU" << kBlack << kFieldFill;
    QTest::newRow("LSSU ends on the erasure of SF") << "LSSU" << kChart2Back << kChart2Back;
    QTest::newRow("FISU leaves the pen in the back colour") << "FISU" << kChart2Back << kChart2Back;
}

void SignalPathsTest::stateAfterScript()
{
    QFETCH(QString, script);
    QFETCH(quint32, pen);
    QFETCH(quint32, brush);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    PlaySignalScript(m_chart, ScriptNamed(script));
    QCOMPARE(m_chart.State().penColor, pen);
    QCOMPARE(m_chart.State().brushColor, brush);
    QCOMPARE(m_chart.State().fontColor, kBlack); // the labels' colour, not the diagram's red
}

// The test class is declared in a source file, so its moc output has to be included here, after
// the class definition.
QTEST_MAIN(SignalPathsTest)
#include "SignalPaths_test.moc"
