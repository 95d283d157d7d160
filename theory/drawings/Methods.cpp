#include "Methods.h"

#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "ui/Colors.h"

#include <array>
#include <climits>
#include <optional>

namespace theory {

namespace {

struct Block
{
    int left, right, top, bottom;
    quint32 fill;
    int textX, textY;
    QStringView text;
};

// A's reception and transmission control, B's transmission and reception control.
constexpr std::array<Block, 4> kBlocks { {
    { 30, 180, 150, 210, kReceptionFill, 48, 146, u"Управление приемом" },
    { 30, 180, 20, 150, kTransmissionFill, 42, 16, u"Управление передачей" },
    { 330, 480, 70, 210, kTransmissionFill, 340, 65, u"Управление передачей" },
    { 330, 480, 20, 70, kReceptionFill, 350, 16, u"Управление приемом" },
} };

struct Column
{
    int left, right, top, bottom;
    quint32 fill;
};

// A's buffer columns left to right, then B's.
constexpr std::array<Column, 6> kBufferColumns { {
    { 72, 102, 80, 130, kBufferFsnFill },
    { 102, 132, 80, 130, kBufferFibFill },
    { 132, 172, 80, 130, kBufferThirdFill },
    { 367, 407, 100, 150, kBufferThirdFill },
    { 407, 437, 100, 150, kBufferFibFill },
    { 437, 467, 100, 150, kBufferFsnFill },
} };

struct Label
{
    int x, y;
    QStringView text;
};

constexpr std::array<Label, 4> kDepthLabels { { { 42, 95, u"БПП" }, { 339, 115, u"БПП" },
    { 77, 129, u"ППН" }, { 108, 129, u"ПБИ" } } };
constexpr std::array<Label, 2> kLegends { { { 420, 175, u"ОПН,ОБИ" }, { 45, 40, u"ППН,ПБИ" } } };

constexpr int kFsnX = 84, kFibX = 115;
constexpr int kUnitWidth = 33;
constexpr int kUnitPause = 2;

// A lane wipe colour applies where above < i < below: the colour of what lies under the lane
// there. Where none applies the wipe keeps the colours the previous step left.
struct LaneWipe
{
    int above, below;
    quint32 colour;
};

struct Lane
{
    int start, step; // left edge of a new unit; +1 forward, -1 back
    int top, bottom, labelY;
    std::array<LaneWipe, 4> wipes;
};

constexpr Lane kUpperLane { 100, 1, 45, 65, 48,
    { { { INT_MIN, 183, kTransmissionFill }, { 183, 188, ui::bgr::Maroon }, { 188, 333, kLaneGrey },
        { 333, INT_MAX, kReceptionFill } } } };
constexpr Lane kLowerLane { 340, -1, 180, 200, 183,
    { { { INT_MIN, 148, kReceptionFill }, { 147, 153, ui::bgr::Maroon }, { 153, 298, kLaneGrey },
        { 298, INT_MAX, kTransmissionFill } } } };

std::optional<quint32> WipeColour(const Lane& lane, int i)
{
    for (const LaneWipe& wipe : lane.wipes) {
        if (wipe.above < i && i < wipe.below)
            return wipe.colour;
    }
    return std::nullopt;
}

// Moves a unit one pixel per step from the lane's start to left edge xEnd: wipes the old place,
// then `drawUnit` draws it at the new left edge.
template <class DrawUnit>
void MoveUnit(canvas::Chart& chart, const Lane& lane, int xEnd, DrawUnit drawUnit)
{
    for (int i = lane.start; (xEnd - i) * lane.step > 0;) {
        if (const auto wipe = WipeColour(lane, i)) {
            chart.SetBrushColor(*wipe);
            chart.SetPenColor(*wipe);
        }
        chart.DrawBox(i, i + kUnitWidth, lane.top, lane.bottom, 2, 4);
        i += lane.step;
        drawUnit(i);
        canvas::WaitTicks(kUnitPause);
    }
}

void DrawUnit(canvas::Chart& chart, const Lane& lane, int i, quint32 fill, const QString* label)
{
    chart.SetBrushColor(fill);
    chart.SetPenColor(ui::bgr::Black);
    chart.DrawBox(i, i + kUnitWidth, lane.top, lane.bottom, 2, 4);
    if (!label)
        return;
    chart.SetBrushColor(fill);
    chart.SetFontColor(ui::bgr::Black);
    chart.DrawText(i + 4, lane.labelY, *label);
}

void SendLabelled(canvas::Chart& chart, const Lane& lane, int xEnd, const QString& label)
{
    MoveUnit(chart, lane, xEnd, [&](int i) { DrawUnit(chart, lane, i, kUnitFill, &label); });
    chart.SetBrushColor(kReceptionFill);
    chart.SetFontColor(ui::bgr::Blue);
}

constexpr std::array<MethodStep, 22> kPcr { {
    MethodFrame {},
    BufferEntry { kBufferRow1, u"10", u"1" },
    BufferEntry { kBufferRow2, u"11", u"1" },
    BufferEntry { kBufferRow3, u"12", u"1" },
    UnitForward { 435, u"10  1" },
    UnitCorrupted { 390 },
    UnitForward { 345, u"12  1" },
    Pause { 150 },
    UnitBack { 45, u"10  1" },
    Pause { 50 },
    BufferEntry { kBufferRow1, u"    ", u"  " },
    Pause { 100 },
    ClearBox {},
    UnitForward { 405, u"11  1" }, // cyclic retransmission of everything not acknowledged
    UnitForward { 360, u"12  1" },
    Pause { 150 },
    UnitBack { 90, u"11  1" },
    Pause { 50 },
    BufferEntry { kBufferRow2, u"    ", u"  " },
    UnitBack { 135, u"12  1" },
    Pause { 50 },
    BufferEntry { kBufferRow3, u"    ", u"  " },
} };

constexpr std::array<MethodStep, 29> kBase { {
    MethodFrame {},
    BufferEntry { kBufferRow1, u"10", u"1" },
    BufferEntry { kBufferRow2, u"11", u"1" },
    BufferEntry { kBufferRow3, u"12", u"1" },
    UnitForward { 435, u"10  1" },
    Pause { 50 },
    UnitBack { 38, u"10  1" },
    Pause { 50 },
    BufferEntry { kBufferRow1, u"    ", u" " }, // one blank only over the FIB
    Pause { 50 },
    UnitCorrupted { 390 },
    UnitForward { 345, u"12  1" },
    Pause { 50 },
    UnitBack { 74, u"10  0" }, // negative acknowledgement: the BIB inverted
    Pause { 50 },
    BufferEntry { kBufferRow2, u"11", u"0" }, // blue: the acknowledgement left the font so
    BufferEntry { kBufferRow3, u"12", u"0" },
    Pause { 50 },
    ClearBox {},
    UnitForward { 405, u"11  0" },
    UnitForward { 360, u"12  0" },
    Pause { 50 },
    UnitBack { 110, u"11  0" },
    Pause { 50 },
    BufferEntry { kBufferRow2, u"    ", u"  " },
    Pause { 50 },
    UnitBack { 146, u"12  0" },
    Pause { 50 },
    BufferEntry { kBufferRow3, u"    ", u"  " },
} };

} // namespace

void DrawMethodFrame(canvas::Chart& chart)
{
    chart.ClearChart();
    chart.SetFontColor(ui::bgr::Black);
    chart.SetFontSize(7);
    chart.SetFontStyleBold(true);
    chart.SetPenColor(ui::bgr::Black);
    for (const Block& block : kBlocks) {
        chart.SetBrushColor(block.fill);
        chart.DrawBox(block.left, block.right, block.top, block.bottom, 5, 10);
        chart.DrawText(block.textX, block.textY, block.text.toString());
    }
    for (const Column& column : kBufferColumns) {
        chart.SetBrushColor(column.fill);
        chart.DrawBox(column.left, column.right, column.top, column.bottom, 4, 8);
    }
    chart.SetBrushColor(kTransmissionFill);
    for (const Label& label : kDepthLabels)
        chart.DrawText3D(label.x, label.y, 1, label.text.toString());
    chart.SetBrushColor(kTransmissionFill);
    chart.SetFontColor(ui::bgr::Maroon);
    for (const Label& label : kLegends)
        chart.DrawText(label.x, label.y, label.text.toString());
}

void WriteBufferEntry(canvas::Chart& chart, int y, const QString& fsnText, const QString& fibText)
{
    chart.SetBrushColor(kBufferFsnFill);
    chart.DrawText(kFsnX, y, fsnText);
    chart.SetBrushColor(kBufferFibFill);
    chart.DrawText(kFibX, y, fibText);
}

void SendUnitForward(canvas::Chart& chart, int xEnd, const QString& label)
{
    SendLabelled(chart, kUpperLane, xEnd, label);
}

void SendUnitBack(canvas::Chart& chart, int xEnd, const QString& label)
{
    SendLabelled(chart, kLowerLane, xEnd, label);
}

void SendUnitCorrupted(canvas::Chart& chart, int xEnd)
{
    static const QString kCorrupted = QStringLiteral("11 1");
    // Blank and cyan while the right edge is left of 260 before the step, red and labelled after.
    constexpr int kTurnsRedAt = 260;
    MoveUnit(chart, kUpperLane, xEnd, [&](int i) {
        const int oldLeft = i - kUpperLane.step;
        const bool red = oldLeft + kUnitWidth >= kTurnsRedAt;
        DrawUnit(chart, kUpperLane, i, red ? ui::bgr::Red : kUnitFill, red ? &kCorrupted : nullptr);
    });
    chart.SetBrushColor(kReceptionFill);
    chart.SetFontColor(ui::bgr::Red);
}

void DrawClearBox(canvas::Chart& chart)
{
    chart.SetBrushColor(kReceptionFill);
    chart.SetPenColor(kReceptionFill);
    chart.DrawBox(340, 470, 45, 65, 2, 4, false);
}

std::span<const MethodStep> PcrScript()
{
    return kPcr;
}

std::span<const MethodStep> BaseScript()
{
    return kBase;
}

void PlayMethodStep(canvas::Chart& chart, const MethodStep& step)
{
    struct Player
    {
        canvas::Chart& chart;
        void operator()(const MethodFrame&) const { DrawMethodFrame(chart); }
        void operator()(const BufferEntry& entry) const
        {
            WriteBufferEntry(chart, entry.y, entry.fsn.toString(), entry.fib.toString());
        }
        void operator()(const UnitForward& unit) const
        {
            SendUnitForward(chart, unit.xEnd, unit.label.toString());
        }
        void operator()(const UnitBack& unit) const
        {
            SendUnitBack(chart, unit.xEnd, unit.label.toString());
        }
        void operator()(const UnitCorrupted& unit) const { SendUnitCorrupted(chart, unit.xEnd); }
        void operator()(const Pause& pause) const { canvas::WaitTicks(pause.ticks); }
        void operator()(const ClearBox&) const { DrawClearBox(chart); }
    };
    std::visit(Player { chart }, step);
}

void PlayMethodScript(canvas::Chart& chart, std::span<const MethodStep> script)
{
    canvas::DrawingScope drawing;
    for (const MethodStep& step : script)
        PlayMethodStep(chart, step);
}

void ChartPCPClick(canvas::Chart& ChartPCP)
{
    canvas::DrawingScope drawing;
    DrawMethodFrame(ChartPCP);
}

void ChartBaseClick(canvas::Chart& ChartBase)
{
    canvas::DrawingScope drawing;
    DrawMethodFrame(ChartBase);
}

void BBPCPClick(canvas::Chart& ChartPCP)
{
    PlayMethodScript(ChartPCP, PcrScript());
}

void BBBaseClick(canvas::Chart& ChartBase)
{
    PlayMethodScript(ChartBase, BaseScript());
}

} // namespace theory
