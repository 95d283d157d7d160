#include "QuestionImage.h"

#include "Random.h"
#include "canvas/Chart.h"
#include "test/banks/banks.h"
#include "test/drawings/QuestionDiagrams.h"

namespace {

// The diagrams' colours come from the generator that chooses the questions.
quint32 DrawRandom(quint32 bound)
{
    return quint32(Random(int(bound)));
}

} // namespace

QuestionDiagram DiagramFor(qint32 image)
{
    if (image >= 234 && image <= 237)
        return QuestionDiagram::LinkSet;
    if (image >= 135 && image <= 138)
        return QuestionDiagram::Routing;
    return QuestionDiagram::None;
}

void DrawQuestionImage(canvas::Chart& ChartImage, const vopr& question)
{
    switch (DiagramFor(question.image)) {
    case QuestionDiagram::LinkSet:
        DrawLinkSetDiagram(ChartImage, question.image);
        break;
    case QuestionDiagram::Routing:
        DrawRoutingDiagram(ChartImage, question.image);
        break;
    case QuestionDiagram::None:
        break;
    }
}

void DrawRoutingDiagram(canvas::Chart& ChartImage, qint32 image)
{
    quiz::DrawRoutingDiagram(ChartImage, image, DrawRandom);
}

void DrawLinkSetDiagram(canvas::Chart& ChartImage, qint32 image)
{
    quiz::DrawLinkSetDiagram(ChartImage, image, DrawRandom);
}
