#include "Level2Diagram.h"

#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "ui/Colors.h"

#include <QStringView>
#include <array>

namespace theory {

namespace {

struct Block
{
    int left, right, top, bottom;
};

// Link state control, alignment control, congestion control, the bottom block (delimitation,
// error detection, false-flag protection), transmission control, reception control, error rate
// monitors.
constexpr std::array<Block, 7> kBlocks { {
    { 175, 305, 40, 70 },
    { 175, 305, 90, 120 },
    { 175, 305, 150, 180 },
    { 130, 350, 200, 225 },
    { 70, 150, 110, 150 },
    { 330, 405, 110, 150 },
    { 320, 370, 60, 90 },
} };

struct Caption
{
    int x, y;
    QStringView text;
};

constexpr std::array<Caption, 18> kNames { {
    { 220, 37, u" Управление" },
    { 187, 51, u"состоянием звена" },
    { 220, 87, u" Управление" },
    { 181, 101, u"вхождением в связь" },
    { 220, 147, u" Управление" },
    { 210, 161, u"перегрузками" },
    { 140, 197, u"Деление на СЕ, обнаружение оши-" },
    { 140, 208, u"бок, защита от ложных флагов" },
    { 75, 107, u"Управление" },
    { 75, 119, u"передачей" },
    { 75, 131, u"(исходом)" },
    { 335, 107, u"Управление" },
    { 335, 119, u"приемом" },
    { 335, 131, u"(входом)" },
    { 327, 57, u"МИОСЕ" },
    { 327, 68, u"(МОВС)" },
    { 210, 2, u"3 уровень" },
    { 210, 241, u"1 уровень" },
} };

constexpr std::array<Caption, 5> kAbbreviations { {
    { 185, 37, u"УСЗ" },
    { 185, 87, u"УВС" },
    { 185, 148, u"УП" },
    { 135, 131, u"УИ" },
    { 390, 131, u"УВ" },
} };

enum class Head { None, Up, Down, Left };

// A line at depth 0: horizontal from `from` to `to` at `at`, or vertical from `from` to `to` at x
// `at`. An up head sits on a vertical line's top end, a down head on its bottom end, a left head
// on a horizontal line's left end.
struct Line
{
    bool horizontal;
    int from, to, at;
    Head head;
};

constexpr std::array<Line, 19> kLines { {
    { true, 30, 460, 20, Head::None }, // boundary of level 3
    { true, 30, 460, 240, Head::None }, // boundary of level 1
    { false, 10, 34, 200, Head::Down }, // level 3 to link state control
    { false, 10, 37, 280, Head::Up }, // link state control to level 3
    { false, 68, 84, 200, Head::Down }, // link state control to alignment control
    { false, 68, 87, 280, Head::Up }, // alignment control to link state control
    { false, 10, 104, 110, Head::Down }, // level 3 to transmission control
    { false, 10, 107, 390, Head::Up }, // reception control to level 3
    { false, 147, 194, 140, Head::Down }, // transmission control to the bottom block
    { false, 147, 197, 340, Head::Up }, // bottom block to reception control
    { false, 222, 250, 140, Head::Down }, // bottom block to level 1
    { false, 222, 250, 340, Head::Up }, // level 1 to the bottom block
    { false, 88, 108, 350, Head::Up }, // reception control to the error rate monitors
    { true, 158, 179, 113, Head::Left }, // alignment control to transmission control
    { true, 158, 180, 145, Head::Left }, // congestion control to transmission control
    { true, 311, 324, 65, Head::Left }, // error rate monitors to link state control
    { true, 313, 324, 86, Head::Left }, // error rate monitors to alignment control
    { true, 311, 334, 115, Head::Left }, // reception control to alignment control
    { true, 313, 334, 146, Head::Left }, // reception control to congestion control
} };

void DrawLine(canvas::Chart& Chart2, const Line& line)
{
    if (line.horizontal)
        Chart2.DrawHLine(line.from, line.to, line.at, 0);
    else
        Chart2.DrawVLine(line.at, line.from, line.to, 0);
    switch (line.head) {
    case Head::None:
        break;
    case Head::Up:
        DrawArrowUp(Chart2, line.at, line.from);
        break;
    case Head::Down:
        DrawArrowDown(Chart2, line.at, line.to);
        break;
    case Head::Left:
        DrawArrowLeft(Chart2, line.from, line.at);
        break;
    }
}

void DrawCaptions(canvas::Chart& Chart2, const auto& captions)
{
    for (const Caption& caption : captions)
        Chart2.DrawText(caption.x, caption.y, caption.text.toString());
}

} // namespace

void DrawArrowUp(canvas::Chart& Chart2, int x, int y)
{
    Chart2.DrawLine(x, y, x - 3, y + 5);
    Chart2.DrawLine(x, y, x + 3, y + 5);
}

void DrawArrowDown(canvas::Chart& Chart2, int x, int y)
{
    Chart2.DrawLine(x, y, x - 3, y - 5);
    Chart2.DrawLine(x, y, x + 3, y - 5);
}

void DrawArrowLeft(canvas::Chart& Chart2, int x, int y)
{
    Chart2.DrawLine(x, y, x + 5, y + 3);
    Chart2.DrawLine(x, y, x + 5, y - 3);
}

void Chart2Click(canvas::Chart& Chart2)
{
    canvas::DrawingScope drawing;
    Chart2.ClearChart();
    Chart2.SetPenColor(ui::bgr::Black);
    Chart2.SetFontStyleBold(true);
    for (const Block& block : kBlocks) {
        Chart2.SetBrushColor(ui::bgr::Yellow);
        Chart2.DrawBox(block.left, block.right, block.top, block.bottom, 4, 8);
    }
    // The level captions outside the boxes are written on yellow too.
    Chart2.SetBrushColor(ui::bgr::Yellow);
    Chart2.SetFontColor(ui::bgr::Black);
    DrawCaptions(Chart2, kNames);
    Chart2.SetFontColor(ui::bgr::Red);
    DrawCaptions(Chart2, kAbbreviations);
    for (const Line& line : kLines)
        DrawLine(Chart2, line);
}

} // namespace theory
