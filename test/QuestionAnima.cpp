#include "QuestionAnima.h"

#include "canvas/Chart.h"
#include "test/banks/banks.h"
#include "test/drawings/QuestionAnimas.h"
#include "ui/Controls.h"

#include <array>
#include <utility>

bool HasAnimaScript(qint32 anima)
{
    constexpr std::array<std::pair<qint32, qint32>, 3> kScripted { { { 338, 347 }, { 438, 452 },
        { 422, 433 } } };
    for (const auto& [first, last] : kScripted) {
        if (anima >= first && anima <= last)
            return true;
    }
    return false;
}

void PlayQuestionAnima(canvas::Chart& ChartAnima, QLabel& LabelVopros2, const vopr& question)
{
    DrawAnimaFrame(ChartAnima);
    PlayAnimaScript(ChartAnima, question.anima);
    ui::SetCaption(&LabelVopros2, question.vopros);
}

void DrawAnimaFrame(canvas::Chart& ChartAnima)
{
    quiz::DrawAnimaFrame(ChartAnima);
}

void PlayAnimaScript(canvas::Chart& ChartAnima, qint32 anima)
{
    quiz::PlayAnimaScript(ChartAnima, anima);
}
