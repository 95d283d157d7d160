#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <span>

namespace canvas {
class Chart;
}

namespace theory {

inline constexpr quint32 kChart1Panel = 15658734; // light grey, RGB EEEEEE: the whole animation

// The empty time diagram on Chart1: points A and B with their controls and the four double time
// lines. Sets no font; leaves the pen maroon.
void Chart1Click(canvas::Chart& Chart1);

// One signal unit's transit: direction 1 from A to B, 2 from B to A (anything else draws nothing),
// its trace at row y in the colour of colourCode, its name beside the sender.
void SendSignalUnit(
    canvas::Chart& Chart1, int direction, int y, const QString& name, int colourCode);

// The zigzag across the traces of normal operation: the link fails.
void DrawFailureMark(canvas::Chart& Chart1);

struct Transit
{
    int direction, y;
    QStringView name;
    int colourCode;
};

struct MarginText
{
    std::optional<quint32> colour; // nullopt: the font colour as it stands
    int x, y;
    QStringView text;
};

// A stage sends its units one after another, draws the separator at the row of its last unit,
// writes its margin texts and pauses. The failure stage sends nothing and draws the mark instead.
// The phase it belongs to, with its margin texts, is told to the unit log (the capture's comment
// on the stage's first unit).
struct AlignmentStage
{
    std::span<const Transit> units;
    std::span<const MarginText> texts;
    bool failureMark = false;
    int pause = 0;
    QStringView phase; // empty: the margin texts say it
};

// What the unit log is told of the stage: its phase, then its margin texts.
QString AlignmentPhase(const AlignmentStage& stage);

std::span<const AlignmentStage> AlignmentStages();

void PlayAlignmentStage(canvas::Chart& Chart1, const AlignmentStage& stage);

// The frame, then the whole procedure from normal operation through the failure and alignment
// back to normal operation.
void BBFasClick(canvas::Chart& Chart1);

} // namespace theory
