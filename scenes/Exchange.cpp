#include "Exchange.h"

#include "UnitLog.h"
#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "ui/Colors.h"

#include <QStringView>
#include <array>
#include <climits>
#include <optional>

namespace scenes {

using namespace exchange;

namespace {

struct Block
{
    int left, right, top, bottom;
    quint32 fill;
    int textX, textY;
    QStringView text;
};

// A's reception and transmission control, B's transmission and reception control; each caption is
// written on its block's brush.
constexpr std::array<Block, 4> kBlocks { {
    { 30, 180, 150, 210, ReceiveBlock, 48, 146, u"Управление приемом" },
    { 30, 180, 20, 150, TransmitBlock, 42, 16, u"Управление передачей" },
    { 330, 480, 70, 210, TransmitBlock, 340, 65, u"Управление передачей" },
    { 330, 480, 20, 70, ReceiveBlock, 350, 16, u"Управление приемом" },
} };

struct Column
{
    int left, right, top, bottom;
    quint32 fill;
};

// A's buffer columns left to right, then B's.
constexpr std::array<Column, 6> kBufferColumns { {
    { 72, 102, 80, 130, OuterColumn },
    { 102, 132, 80, 130, MiddleColumn },
    { 132, 172, 80, 130, InnerColumn },
    { 367, 407, 100, 150, InnerColumn },
    { 407, 437, 100, 150, MiddleColumn },
    { 437, 467, 100, 150, OuterColumn },
} };

struct Caption
{
    int x, y;
    QStringView text;
};

// The buffers' names and the heads of A's columns, at depth 1.
constexpr std::array<Caption, 4> kBufferCaptions { {
    { 42, 95, u"БПП" },
    { 339, 115, u"БПП" },
    { 77, 129, u"ППН" },
    { 108, 129, u"ПБИ" },
} };

// What the lanes' units carry, in maroon: the lower lane first.
constexpr std::array<Caption, 2> kLaneCaptions { {
    { 420, 175, u"ОПН,ОБИ" },
    { 45, 40, u"ППН,ПБИ" },
} };

// Where the texts of a buffer row start: the sequence number and the indicator bit.
constexpr int kSequenceX = 84, kIndicatorX = 115;

constexpr int kUnitWidth = 33;

// A wipe colour applies where above < x < below: the colour of what lies under the lane there.
struct LaneWipe
{
    int above, below;
    quint32 colour;
};

struct Lane
{
    int start, step; // the left edge a unit starts from; +1 to the right, -1 to the left
    int top, bottom; // the unit's box
    int labelY, textY; // the unit's label, and the line above the lane
    std::array<LaneWipe, 4> wipes; // from the left
};

// From the left: the sending block, the maroon edge of A's block, the link, the receiving block.
constexpr Lane kUpperLane { kRightStart, +1, 45, 65, 48, 28,
    { { { INT_MIN, 183, TransmitBlock }, { 183, 188, ui::bgr::Maroon }, { 188, 333, Link },
        { 333, INT_MAX, ReceiveBlock } } } };
constexpr Lane kLowerLane { kLeftStart, -1, 180, 200, 183, 163,
    { { { INT_MIN, 148, ReceiveBlock }, { 147, 153, ui::bgr::Maroon }, { 153, 298, Link },
        { 298, INT_MAX, TransmitBlock } } } };

const Lane& LaneOf(Way way)
{
    return way == Way::Right ? kUpperLane : kLowerLane;
}

std::optional<quint32> WipeColour(const Lane& lane, int x)
{
    for (const LaneWipe& wipe : lane.wipes) {
        if (wipe.above < x && x < wipe.below)
            return wipe.colour;
    }
    return std::nullopt;
}

void DrawUnitBox(canvas::Chart& chart, const Lane& lane, int x)
{
    chart.DrawBox(x, x + kUnitWidth, lane.top, lane.bottom, 2, 4);
}

// A unit at left edge x in `fill`, black outlined, with its label in black when it has one.
void DrawUnit(canvas::Chart& chart, const Lane& lane, int x, quint32 fill, const QString* label)
{
    chart.SetBrushColor(fill);
    chart.SetPenColor(ui::bgr::Black);
    DrawUnitBox(chart, lane, x);
    if (!label)
        return;
    chart.SetBrushColor(fill);
    chart.SetFontColor(ui::bgr::Black);
    chart.DrawText(x + 4, lane.labelY, *label);
}

// Moves a unit one pixel a step from the lane's start to left edge `stop`: wipes the old place,
// then `drawAt` draws the unit at the new left edge.
template <class DrawAt>
int Move(canvas::Chart& chart, const Lane& lane, int stop, int ticksPerPixel, const QString& label,
    bool corrupted, DrawAt drawAt)
{
    UnitLog* log = OpenUnitLog();
    if (log) {
        ShownUnit unit;
        unit.fromA = lane.step > 0;
        unit.label = label;
        unit.corrupted = corrupted;
        log->SetOff(unit);
    }
    int x = lane.start;
    while ((stop - x) * lane.step > 0) {
        if (const auto wipe = WipeColour(lane, x)) {
            chart.SetBrushColor(*wipe);
            chart.SetPenColor(*wipe);
        }
        DrawUnitBox(chart, lane, x);
        x += lane.step;
        drawAt(x);
        canvas::WaitTicks(ticksPerPixel);
    }
    if (log)
        log->Arrived();
    return x;
}

} // namespace

void DrawFrame(canvas::Chart& chart)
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
    chart.SetBrushColor(TransmitBlock);
    for (const Caption& caption : kBufferCaptions)
        chart.DrawText3D(caption.x, caption.y, 1, caption.text.toString());
    chart.SetFontColor(ui::bgr::Maroon);
    for (const Caption& caption : kLaneCaptions)
        chart.DrawText(caption.x, caption.y, caption.text.toString());
}

void WriteBufferRow(
    canvas::Chart& chart, int y, const QString& sequenceNumber, const QString& indicator)
{
    if (UnitLog* log = OpenUnitLog())
        log->Row({ y, sequenceNumber, indicator });
    chart.SetBrushColor(OuterColumn);
    chart.DrawText(kSequenceX, y, sequenceNumber);
    chart.SetBrushColor(MiddleColumn);
    chart.DrawText(kIndicatorX, y, indicator);
}

int MoveUnit(canvas::Chart& chart, Way way, int stop, const QString& label, int ticksPerPixel)
{
    const Lane& lane = LaneOf(way);
    return Move(chart, lane, stop, ticksPerPixel, label, false,
        [&](int x) { DrawUnit(chart, lane, x, Unit, &label); });
}

int MoveCorruptedUnit(canvas::Chart& chart, int stop, const QString& label, int ticksPerPixel)
{
    constexpr int kTurnsRedAt = 260;
    const Lane& lane = kUpperLane;
    return Move(chart, lane, stop, ticksPerPixel, label, true, [&](int x) {
        const int oldLeft = x - lane.step;
        const bool red = oldLeft + kUnitWidth >= kTurnsRedAt;
        DrawUnit(chart, lane, x, red ? ui::bgr::Red : Unit, red ? &label : nullptr);
    });
}

void EndUnit(canvas::Chart& chart, quint32 fontColour)
{
    chart.SetBrushColor(ReceiveBlock);
    chart.SetFontColor(fontColour);
}

void EndUnitWithText(canvas::Chart& chart, Way way, int x, quint32 fontColour, const QString& text)
{
    EndUnit(chart, fontColour);
    if (UnitLog* log = OpenUnitLog())
        log->Name(text);
    chart.DrawText(x, LaneOf(way).textY, text);
}

} // namespace scenes
