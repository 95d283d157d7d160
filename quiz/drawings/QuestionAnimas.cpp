#include "QuestionAnimas.h"

#include "scenes/Exchange.h"
#include "ui/Colors.h"
#include "ui/Text.h"

namespace quiz {

namespace {

using scenes::Way;

constexpr int kUnitPause = 1; // ticks a pixel

} // namespace

canvas::ChartBackdrop ChartAnimaBackdrop()
{
    canvas::ChartBackdrop backdrop;
    backdrop.panelColor = 14145495; // grey, RGB D7D7D7
    backdrop.backWallColor = scenes::exchange::Link;
    backdrop.sideWallColor = ui::bgr::Silver;
    return backdrop;
}

void DrawAnimaFrame(canvas::Chart& ChartAnima)
{
    scenes::DrawFrame(ChartAnima);
}

void WriteBufferRow(canvas::Chart& ChartAnima, int y, const QString& a, const QString& b)
{
    scenes::WriteBufferRow(ChartAnima, y, a, b);
}

// A unit's kind is written five pixels right of its left edge.
void MoveUnitRight(canvas::Chart& ChartAnima, int stop, const QString& label, const QString& kind)
{
    const int x = scenes::MoveUnit(ChartAnima, Way::Right, stop, label, kUnitPause);
    scenes::EndUnitWithText(ChartAnima, Way::Right, x + 5, ui::bgr::Blue, kind);
}

void MoveUnitLeft(canvas::Chart& ChartAnima, int stop, const QString& label, const QString& kind)
{
    const int x = scenes::MoveUnit(ChartAnima, Way::Left, stop, label, kUnitPause);
    scenes::EndUnitWithText(ChartAnima, Way::Left, x + 5, ui::bgr::Blue, kind);
}

void MoveCorruptedUnit(canvas::Chart& ChartAnima, int stop, const QString& kind)
{
    const int x = scenes::MoveCorruptedUnit(ChartAnima, stop, QStringLiteral("XX X"), kUnitPause);
    // Four pixels right of the unit's left edge, one less than a sound unit's kind.
    scenes::EndUnitWithText(ChartAnima, Way::Right, x + 4, ui::bgr::Red, kind);
}

const AnimaScript* FindAnimaScript(qint32 anima)
{
    for (const AnimaScript& script : AnimaScripts()) {
        if (script.anima == anima)
            return &script;
    }
    return nullptr;
}

bool HasAnimaScript(qint32 anima)
{
    return FindAnimaScript(anima) != nullptr;
}

void PlayAnimaStep(canvas::Chart& ChartAnima, const AnimaStep& step)
{
    switch (step.kind) {
    case AnimaStepKind::Row:
        WriteBufferRow(ChartAnima, step.place, ui::Text(step.first), ui::Text(step.second));
        break;
    case AnimaStepKind::Right:
        MoveUnitRight(ChartAnima, step.place, ui::Text(step.first), ui::Text(step.second));
        break;
    case AnimaStepKind::Left:
        MoveUnitLeft(ChartAnima, step.place, ui::Text(step.first), ui::Text(step.second));
        break;
    case AnimaStepKind::Corrupted:
        MoveCorruptedUnit(ChartAnima, step.place, ui::Text(step.second));
        break;
    }
}

bool PlayAnimaScript(canvas::Chart& ChartAnima, qint32 anima)
{
    const AnimaScript* script = FindAnimaScript(anima);
    if (!script)
        return false;
    for (const AnimaStep& step : script->steps)
        PlayAnimaStep(ChartAnima, step);
    return true;
}

} // namespace quiz
