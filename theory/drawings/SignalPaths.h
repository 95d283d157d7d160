#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <span>
#include <variant>

namespace canvas {
class Chart;
}

namespace theory {

// Colours of the signal-unit paths on Chart2, 0x00BBGGRR.
inline constexpr quint32 kChart2Back = 15461355; // light grey, RGB EBEBEB: every erasure
inline constexpr quint32 kFieldFill = 15923686; // near-white green, RGB E6F9F2: a field cell
inline constexpr quint32 kPulseColour = 10; // a hand-over pulse: practically black

// The two columns of field cells: sending on the left, receiving on the right.
inline constexpr int kSendingX = 15;
inline constexpr int kReceivingX = 430;

// One field cell of a unit, 35 x 15 with its top-left corner at (x, y), the label on its fill.
void DrawSUField(canvas::Chart& Chart2, int x, int y, const QString& label);

// A dot travelling along row y from xStart towards xEnd, `delay` ticks per pixel. Mode 0: a pulse
// that runs left and wipes itself out in Chart2's back colour (`colour` is the pen colour of the
// pulse); modes 1 (rightwards) and 2 (leftwards): a permanent trace in the colour of the code
// `colour` (1 red, 2 lime, 3 yellow, 4 blue, 5 fuchsia, 6 aqua, 7 teal, else black) with a start
// circle and an arrow head, as the alignment diagram draws them. Other modes draw nothing.
void RunSignal(canvas::Chart& chart, int xEnd, int xStart, int y, int mode, int delay, int colour);
quint32 SignalColour(int colourCode);

// The scripts. A step is one row of a script's table; rows are listed as the student sees them.

// RunSignal in mode 0 with the pulse colour.
struct Pulse
{
    int xEnd, xStart, y, delay;
};

// A cell of a moving column: its row is the frame counter k plus `offset`.
struct ColumnCell
{
    QStringView label;
    int offset;
};

// The red dot left on the route while a column moves: centre (x, k + dy) for kLow <= k <= kHigh.
struct RouteDot
{
    int x, dy, kLow, kHigh;
};

// A column moving one pixel per frame, k running from kFrom to kTo (down when kTo > kFrom). Its
// cells are listed bottom to top. Each frame erases the trailing cell's previous place, marks the
// route, redraws every cell and waits 3 ticks.
struct ColumnMove
{
    int x, kFrom, kTo;
    std::span<const ColumnCell> cells;
    bool eraseDarkSides = true;
    std::optional<RouteDot> dot;
};

// A new cell of the sending column.
struct NewField
{
    int row;
    QStringView label;
};

// A block hands fields to the sending column: per field a pulse (the first at pulse.delay, the
// others at laterDelay), the cell and `pauseEach` ticks; then `pauseAfter` ticks.
struct AddFields
{
    Pulse pulse;
    int laterDelay;
    std::span<const NewField> fields;
    int pauseEach, pauseAfter;
};

// Rows top..bottom of an erasing box, relative to the receiving column's k.
struct Rows
{
    int top, bottom;
};

// The bottom block takes the flags and the check bits off the receiving column at k.
struct RemoveFlags
{
    int k;
    Rows topFlag, bottomFlag, check;
};

// Reception control takes its fields off the receiving column at k and hands "FSN, FIB, BSN, BIB"
// to transmission control; the fourth erasing box starts at k + fibTop.
struct ReceptionControl
{
    int k;
    int fibTop;
    bool penBlackAtEnd = true;
};

// The last cell of the receiving column goes to its block: a pulse, then the cell (rows given
// as they stand, not relative to k) is erased.
struct HandOff
{
    Pulse pulse;
    Rows cell;
};

using SignalStepAction
    = std::variant<ColumnMove, AddFields, RemoveFlags, ReceptionControl, HandOff>;

struct SignalStep
{
    QStringView name; // "M1" ... as in the description of the scripts
    SignalStepAction action;
};

std::span<const SignalStep> MsuScript();
std::span<const SignalStep> LssuScript();
std::span<const SignalStep> FisuScript();

void PlaySignalStep(canvas::Chart& Chart2, const SignalStep& step);
// Draws the block diagram, then plays the script on it.
void PlaySignalScript(canvas::Chart& Chart2, std::span<const SignalStep> script);

void BBMSUClick(canvas::Chart& Chart2);
void BBLSSUClick(canvas::Chart& Chart2);
void BBFISUClick(canvas::Chart& Chart2);

} // namespace theory
