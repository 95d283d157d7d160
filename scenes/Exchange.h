#pragma once

#include <QString>
#include <QtGlobal>

namespace canvas {
class Chart;
}

// The exchange of signal units between two stations: A on the left, its transmission control above
// its reception control and its retransmission buffer inside; B on the right, the other way up;
// the upper lane carries units from A to B, the lower lane from B to A. Every routine draws in the
// surface's coordinates and leaves the surface's state as its comment says, since the next one
// (a buffer row in particular) writes in what was left.
namespace scenes {

// The exchange's colours, 0x00BBGGRR (blue in the high byte); the RGB value in each comment.
namespace exchange {
inline constexpr quint32 TransmitBlock = 11127294; // peach, RGB FEC9A9: transmission controls
inline constexpr quint32 ReceiveBlock = 8302334; // light orange, RGB FEAE7E: reception controls
// The buffers' columns from the outer one inwards, three near-white tints: RGB E6F9F2, F0F9F2,
// FAF9F2. The outer one holds the sequence numbers, the middle one the indicator bits.
inline constexpr quint32 OuterColumn = 15923686;
inline constexpr quint32 MiddleColumn = 15923696;
inline constexpr quint32 InnerColumn = 15923706;
inline constexpr quint32 Link = 15461355; // light grey, RGB EBEBEB: the lanes between the stations
inline constexpr quint32 Unit = 16511571; // aqua, RGB 53F2FB: a unit on its way
} // namespace exchange

// The left edge a unit starts from: on the upper lane, and on the lower lane.
inline constexpr int kRightStart = 100;
inline constexpr int kLeftStart = 340;

// The upper lane, A to B (x grows), or the lower lane, B to A (x falls).
enum class Way { Right, Left };

// Clears the surface and draws the two stations, their buffers and the captions. Leaves the font
// bold, 7 points and maroon, the pen black and the brush TransmitBlock.
void DrawFrame(canvas::Chart& chart);

// One row of A's buffer at line y, in the current font colour; blanks wipe the row.
void WriteBufferRow(
    canvas::Chart& chart, int y, const QString& sequenceNumber, const QString& indicator);

// Moves a unit labelled `label` along its lane, one pixel a step, from the lane's start to left
// edge `stop`, waiting `ticksPerPixel` after each step. Each step first repaints the unit's old
// place in the colour of what lies under the lane there; at the stations' edges no colour is
// chosen and the unit's own colours stay, which leaves a thin dark line. Returns the left edge
// reached.
int MoveUnit(canvas::Chart& chart, Way way, int stop, const QString& label, int ticksPerPixel);

// A unit on the upper lane that travels blank while its right edge, taken before the step, is
// left of 260, and red with `label` from there on. Returns the left edge reached.
int MoveCorruptedUnit(canvas::Chart& chart, int stop, const QString& label, int ticksPerPixel);

// After a unit has arrived: the brush becomes ReceiveBlock and the font `fontColour`, in which the
// next buffer rows are written.
void EndUnit(canvas::Chart& chart, quint32 fontColour);

// The same, then `text` written from x on the line above the unit's lane.
void EndUnitWithText(canvas::Chart& chart, Way way, int x, quint32 fontColour, const QString& text);

} // namespace scenes
