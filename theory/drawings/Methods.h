#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <span>
#include <variant>

namespace canvas {
class Chart;
}

namespace theory {

// The rows of A's retransmission buffer.
inline constexpr int kBufferRow1 = 77, kBufferRow2 = 89, kBufferRow3 = 101;

// The error correction scenes play the two-station exchange (scenes/Exchange.h), with units moving
// a pixel every 2 ticks.

// Clears the surface and draws the two points, their blocks, buffers and legends. Leaves the font
// bold, 7 points and maroon.
void DrawMethodFrame(canvas::Chart& chart);

// One row of A's buffer, in the current font colour; blanks wipe a row.
void WriteBufferEntry(canvas::Chart& chart, int y, const QString& fsnText, const QString& fibText);

// A labelled unit along the upper lane from left edge 100 to xEnd (A to B), 2 ticks per pixel.
void SendUnitForward(canvas::Chart& chart, int xEnd, const QString& label);
// A labelled unit along the lower lane from left edge 340 down to xEnd (B to A).
void SendUnitBack(canvas::Chart& chart, int xEnd, const QString& label);
// A unit along the upper lane that travels blank and cyan and turns red with "11 1" halfway.
void SendUnitCorrupted(canvas::Chart& chart, int xEnd);
// A flat orange box over the upper lane inside B: wipes the units standing there.
void DrawClearBox(canvas::Chart& chart);

// The scripts' steps.
struct MethodFrame
{
};
struct BufferEntry
{
    int y;
    QStringView fsn, fib;
};
struct UnitForward
{
    int xEnd;
    QStringView label;
};
struct UnitBack
{
    int xEnd;
    QStringView label;
};
struct UnitCorrupted
{
    int xEnd;
};
struct Pause
{
    int ticks;
};
struct ClearBox
{
};

using MethodStep
    = std::variant<MethodFrame, BufferEntry, UnitForward, UnitBack, UnitCorrupted, Pause, ClearBox>;

std::span<const MethodStep> PcrScript();
std::span<const MethodStep> BaseScript();

void PlayMethodStep(canvas::Chart& chart, const MethodStep& step);
void PlayMethodScript(canvas::Chart& chart, std::span<const MethodStep> script);

void ChartPCPClick(canvas::Chart& ChartPCP);
void ChartBaseClick(canvas::Chart& ChartBase);
void BBPCPClick(canvas::Chart& ChartPCP);
void BBBaseClick(canvas::Chart& ChartBase);

} // namespace theory
