#include "QuestionImage.h"

#include "canvas/Chart.h"
#include "test/banks/banks.h"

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
    Q_UNUSED(image);
    ChartImage.ClearChart();
    // TODO: the stations, links and labels, in the random pen and brush colours.
}

void DrawLinkSetDiagram(canvas::Chart& ChartImage, qint32 image)
{
    Q_UNUSED(image);
    ChartImage.ClearChart();
    // TODO: the two stations and the links of the set, the one to align in red.
}
