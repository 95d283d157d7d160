#pragma once

#include <QtGlobal>

struct vopr;
namespace canvas {
class Chart;
}

// Which diagram a picture id names.
enum class QuestionDiagram { None, Routing, LinkSet };
QuestionDiagram DiagramFor(qint32 image);

// Draws the diagram of `question` on the test window's diagram surface, at once; ids without a
// diagram draw nothing.
void DrawQuestionImage(canvas::Chart& ChartImage, const vopr& question);

// Ids 135 to 138: ПСа, ТПС and ПСb with the routing labels of the links.
void DrawRoutingDiagram(canvas::Chart& ChartImage, qint32 image);
// Ids 234 to 237: the link set between ПСа and ПСb, the link to align in red.
void DrawLinkSetDiagram(canvas::Chart& ChartImage, qint32 image);
