/*
 * Animates units travelling between two stations by painting over one chart again and again.
 * DrawAnimaFrame paints the still scene and sets the font that later texts rely on, so it has to
 * run before PlayAnimaScript, which finds a script by number and plays its steps in order. A
 * moving step advances its unit pixel by pixel, waiting for a tick after each, and returns once
 * the unit has arrived. Between steps nothing is remembered except on the chart itself: its
 * pixels, brush, pen and font.
 */
#include "QuestionAnimas.h"

#include "canvas/Pacer.h"
#include "ui/Colors.h"

#include <QStringView>
#include <array>
#include <optional>

namespace quiz {

namespace {

using namespace anima;

struct Box
{
    int left, right, top, bottom, z0, z1;
};

struct Caption
{
    int x, y;
    const char16_t* text;
};

// A block or buffer column in its brush, with the caption (if any) written on the same brush.
struct FramePart
{
    quint32 brush;
    Box box;
    std::optional<Caption> caption;
};

// Painted in this order, blocks before the columns that lie on them: the column from 72 to 102
// falls within the transmit block from 30 to 180 and would be covered if it came first.
constexpr std::array<FramePart, 10> kFrameParts { {
    { ReceiveBlock, { 30, 180, 150, 210, 5, 10 }, Caption { 48, 146, u"Управление приемом" } },
    { TransmitBlock, { 30, 180, 20, 150, 5, 10 }, Caption { 42, 16, u"Управление передачей" } },
    { TransmitBlock, { 330, 480, 70, 210, 5, 10 }, Caption { 340, 65, u"Управление передачей" } },
    { ReceiveBlock, { 330, 480, 20, 70, 5, 10 }, Caption { 350, 16, u"Управление приемом" } },
    { OuterColumn, { 72, 102, 80, 130, 4, 8 }, {} },
    { MiddleColumn, { 102, 132, 80, 130, 4, 8 }, {} },
    { InnerColumn, { 132, 172, 80, 130, 4, 8 }, {} },
    { InnerColumn, { 367, 407, 100, 150, 4, 8 }, {} },
    { MiddleColumn, { 407, 437, 100, 150, 4, 8 }, {} },
    { OuterColumn, { 437, 467, 100, 150, 4, 8 }, {} },
} };

// The buffers' names and the left buffer's column heads, at depth 1.
constexpr std::array<Caption, 4> kBufferCaptions { {
    { 42, 95, u"БПП" },
    { 339, 115, u"БПП" },
    { 77, 129, u"ППН" },
    { 108, 129, u"ПБИ" },
} };

// What the lanes' labels carry, in maroon: the lower lane first.
constexpr std::array<Caption, 2> kLaneCaptions { {
    { 420, 175, u"ОПН,ОБИ" },
    { 45, 40, u"ППН,ПБИ" },
} };

// Reads up to the terminating zero, so it suits the literals in the caption tables; the overload
// below takes its length from the view.
QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString Text(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

// A unit's box on its lane.
struct Lane
{
    int top, bottom;
    int labelY;
    int kindY;
};
// On both lanes the label starts 3 below the box's top and the kind 17 above it: a top of 45 gives
// 48 and 28, a top of 180 gives 183 and 163.
constexpr Lane kUpperLane { 45, 65, 48, 28 };
constexpr Lane kLowerLane { 180, 200, 183, 163 };

void DrawUnitBox(canvas::Chart& chart, const Lane& lane, int x)
{
    chart.DrawBox(x, x + 33, lane.top, lane.bottom, 2, 4);
}

// The erasing colour of a unit's old place, by its left edge x. At the stations' edges none is
// chosen: the brush and pen keep the moving unit's colours, which leaves a thin dark line there.
std::optional<quint32> RightErasingColor(int x)
{
    // A unit moving right uncovers only the strip at its old left edge, because the new box covers
    // the rest. So x alone picks the colour of what lies there: the left block ends at 180 and the
    // right one starts at 330.
    if (x < 183)
        return TransmitBlock;
    if (x >= 184 && x <= 187)
        return ui::bgr::Maroon;
    if (x >= 189 && x <= 332)
        return Link;
    if (x > 333)
        return ReceiveBlock;
    // Reached at 183, 188 and 333.
    return std::nullopt;
}

std::optional<quint32> LeftErasingColor(int x)
{
    // A unit moving left uncovers its old right edge, x + 33, so the bounds are lower than for the
    // other direction: x = 148 puts that edge at 181, just past the left block's end at 180.
    if (x < 148)
        return ReceiveBlock;
    if (x >= 148 && x <= 152)
        return ui::bgr::Maroon;
    if (x >= 154 && x <= 297)
        return Link;
    if (x > 298)
        return TransmitBlock;
    // Reached at 153 and 298.
    return std::nullopt;
}

// Repaints the unit's present place in the erasing colour of its x.
void EraseUnit(canvas::Chart& chart, const Lane& lane, int x, std::optional<quint32> erasing)
{
    if (erasing) {
        chart.SetBrushColor(*erasing);
        chart.SetPenColor(*erasing);
    }
    DrawUnitBox(chart, lane, x);
}

void DrawUnit(canvas::Chart& chart, const Lane& lane, int x, quint32 fill)
{
    chart.SetBrushColor(fill);
    chart.SetPenColor(ui::bgr::Black);
    DrawUnitBox(chart, lane, x);
}

void DrawUnitLabel(
    canvas::Chart& chart, const Lane& lane, int x, quint32 fill, const QString& label)
{
    chart.SetBrushColor(fill);
    chart.SetFontColor(ui::bgr::Black);
    chart.DrawText(x + 4, lane.labelY, label);
}

void WriteKind(canvas::Chart& chart, int x, int y, quint32 colour, const QString& kind)
{
    // Both lanes end in a receiving block, so one background serves both: height 28 lies in the
    // right block's 20 to 70, height 163 in the left block's 150 to 210.
    chart.SetBrushColor(ReceiveBlock);
    chart.SetFontColor(colour);
    chart.DrawText(x, y, kind);
}

// One unit's way, one pixel per tick, from `start` towards `stop` by `direction`.
template <class Erasing>
int MoveUnit(canvas::Chart& chart, const Lane& lane, int start, int stop, int direction,
    Erasing erasing, const QString& label)
{
    int x = start;
    // A stop that is not ahead of the start moves nothing and takes no tick; otherwise the way
    // takes as many ticks as there are pixels between them.
    while (direction > 0 ? x < stop : x > stop) {
        // The old place is painted over before x changes; done after the new box is drawn, it
        // would wipe out most of that box.
        EraseUnit(chart, lane, x, erasing(x));
        x += direction;
        DrawUnit(chart, lane, x, Unit);
        DrawUnitLabel(chart, lane, x, Unit, label);
        canvas::WaitNextTick();
    }
    return x;
}

} // namespace

canvas::ChartBackdrop ChartAnimaBackdrop()
{
    canvas::ChartBackdrop backdrop;
    backdrop.panelColor = 14145495;
    // The same colour erases a unit between the stations, so its trail disappears into the wall.
    backdrop.backWallColor = Link;
    backdrop.sideWallColor = ui::bgr::Silver;
    return backdrop;
}

void DrawAnimaFrame(canvas::Chart& ChartAnima)
{
    // Removes what an earlier play left, such as the stopped units and their kinds.
    ChartAnima.ClearChart();
    ChartAnima.SetFontColor(ui::bgr::Black);
    ChartAnima.SetFontSize(7);
    ChartAnima.SetFontStyleBold(true);
    ChartAnima.SetPenColor(ui::bgr::Black);
    for (const FramePart& part : kFrameParts) {
        ChartAnima.SetBrushColor(part.brush);
        const Box& b = part.box;
        ChartAnima.DrawBox(b.left, b.right, b.top, b.bottom, b.z0, b.z1);
        if (part.caption) {
            ChartAnima.SetBrushColor(part.brush);
            ChartAnima.DrawText(part.caption->x, part.caption->y, Text(part.caption->text));
        }
    }
    // These captions all stand on transmit blocks, outside the columns, so they take that block's
    // colour as background.
    ChartAnima.SetBrushColor(TransmitBlock);
    for (const Caption& c : kBufferCaptions)
        ChartAnima.DrawText3D(c.x, c.y, 1, Text(c.text));
    ChartAnima.SetBrushColor(TransmitBlock);
    // This colour stays set after the frame is done, and a buffer row written as the first step
    // takes it.
    ChartAnima.SetFontColor(ui::bgr::Maroon);
    for (const Caption& c : kLaneCaptions)
        ChartAnima.DrawText(c.x, c.y, Text(c.text));
}

void WriteBufferRow(canvas::Chart& ChartAnima, int y, const QString& a, const QString& b)
{
    // Fills the left station's buffer only. No font colour is set here, so a row is maroon right
    // after the frame, blue after a sound unit and red after a corrupted one.
    ChartAnima.SetBrushColor(OuterColumn);
    ChartAnima.DrawText(84, y, a);
    ChartAnima.SetBrushColor(MiddleColumn);
    ChartAnima.DrawText(115, y, b);
}

void MoveUnitRight(canvas::Chart& ChartAnima, int stop, const QString& label, const QString& kind)
{
    const int x = MoveUnit(ChartAnima, kUpperLane, kRightStart, stop, +1, RightErasingColor, label);
    WriteKind(ChartAnima, x + 5, kUpperLane.kindY, ui::bgr::Blue, kind);
}

void MoveUnitLeft(canvas::Chart& ChartAnima, int stop, const QString& label, const QString& kind)
{
    const int x = MoveUnit(ChartAnima, kLowerLane, kLeftStart, stop, -1, LeftErasingColor, label);
    WriteKind(ChartAnima, x + 5, kLowerLane.kindY, ui::bgr::Blue, kind);
}

void MoveCorruptedUnit(canvas::Chart& ChartAnima, int stop, const QString& kind)
{
    static const QString kCorrupted = QStringLiteral("XX X");
    int x = kRightStart;
    while (x < stop) {
        EraseUnit(ChartAnima, kUpperLane, x, RightErasingColor(x));
        // The test first holds at x = 227, since 227 + 33 = 260, so the unit is first drawn red at
        // 228. Until then it travels in its usual colour but without a label.
        const bool hit = x + 33 >= 260; // the right edge before the step
        x += 1;
        if (!hit) {
            DrawUnit(ChartAnima, kUpperLane, x, Unit);
        } else {
            DrawUnit(ChartAnima, kUpperLane, x, ui::bgr::Red);
            DrawUnitLabel(ChartAnima, kUpperLane, x, ui::bgr::Red, kCorrupted);
        }
        canvas::WaitNextTick();
    }
    // Four pixels right of the unit's left edge, one less than a sound unit's kind.
    WriteKind(ChartAnima, x + 4, kUpperLane.kindY, ui::bgr::Red, kind);
}

const AnimaScript* FindAnimaScript(qint32 anima)
{
    // The first script with the number wins; an unknown number gives null.
    for (const AnimaScript& script : AnimaScripts()) {
        if (script.anima == anima)
            return &script;
    }
    return nullptr;
}

void PlayAnimaStep(canvas::Chart& ChartAnima, const AnimaStep& step)
{
    // The step's place is the row's height for Row and the unit's final left edge for the moves.
    // Corrupted leaves the step's first text unused, as its label is fixed.
    switch (step.kind) {
    case AnimaStepKind::Row:
        WriteBufferRow(ChartAnima, step.place, Text(step.first), Text(step.second));
        break;
    case AnimaStepKind::Right:
        MoveUnitRight(ChartAnima, step.place, Text(step.first), Text(step.second));
        break;
    case AnimaStepKind::Left:
        MoveUnitLeft(ChartAnima, step.place, Text(step.first), Text(step.second));
        break;
    case AnimaStepKind::Corrupted:
        MoveCorruptedUnit(ChartAnima, step.place, Text(step.second));
        break;
    }
}

bool PlayAnimaScript(canvas::Chart& ChartAnima, qint32 anima)
{
    const AnimaScript* script = FindAnimaScript(anima);
    // An unknown number leaves the chart untouched.
    if (!script)
        return false;
    // Each step finishes before the next begins, so two units are never under way together, and
    // true is returned only after the last one.
    for (const AnimaStep& step : script->steps)
        PlayAnimaStep(ChartAnima, step);
    return true;
}

} // namespace quiz
