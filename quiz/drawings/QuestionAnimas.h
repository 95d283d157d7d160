#pragma once

#include "canvas/Chart.h"

#include <QtGlobal>
#include <initializer_list>
#include <span>
#include <string_view>

namespace quiz {

// The animation surface's own painting: its back wall is the colour of the link.
canvas::ChartBackdrop ChartAnimaBackdrop();

// Names of unit kinds: a message signal unit in Cyrillic letters, the same word with a Latin H,
// and a fill-in signal unit.
inline constexpr std::u16string_view ZNSE = u"\u0417\u041D\u0421\u0415";
inline constexpr std::u16string_view ZHSE = u"\u0417H\u0421\u0415";
inline constexpr std::u16string_view ZpSE = u"\u0417\u043F\u0421\u0415";

// The animations play the two-station exchange (scenes/Exchange.h), a pixel every tick.

// The two stations, the lanes' captions and the retransmission buffers. Ends with the font colour
// maroon, in which the first buffer rows are written.
void DrawAnimaFrame(canvas::Chart& ChartAnima);
// A row of the left station's buffer, in the current font colour.
void WriteBufferRow(canvas::Chart& ChartAnima, int y, const QString& a, const QString& b);
// A unit from x 100 along the upper lane to `stop`, one pixel per tick; its kind above it in blue.
void MoveUnitRight(canvas::Chart& ChartAnima, int stop, const QString& label, const QString& kind);
// A unit from x 340 along the lower lane to `stop`.
void MoveUnitLeft(canvas::Chart& ChartAnima, int stop, const QString& label, const QString& kind);
// A unit on the upper lane that turns red with "XX X" once its right edge reaches 260; its kind
// in red.
void MoveCorruptedUnit(canvas::Chart& ChartAnima, int stop, const QString& kind);

enum class AnimaStepKind : quint8 { Row, Right, Left, Corrupted };

struct AnimaStep
{
    AnimaStepKind kind = AnimaStepKind::Row;
    int place = 0; // a row's y, or a unit's stop (its final left edge)
    std::u16string_view first; // a row's sequence number, a unit's label
    std::u16string_view second; // a row's indicator bit, a unit's kind
};

struct AnimaScript
{
    qint32 anima = 0;
    std::initializer_list<AnimaStep> steps; // in order
};

// The scripts of all animation ids, one per id.
std::span<const AnimaScript> AnimaScripts();
const AnimaScript* FindAnimaScript(qint32 anima);
// Whether an animation id has a script: only those are played.
bool HasAnimaScript(qint32 anima);

void PlayAnimaStep(canvas::Chart& ChartAnima, const AnimaStep& step);
// Plays the steps of the script of `anima` on a drawn frame; false, doing nothing, for an id
// without a script.
bool PlayAnimaScript(canvas::Chart& ChartAnima, qint32 anima);

} // namespace quiz
