#pragma once

#include "canvas/Chart.h"

#include <QtGlobal>
#include <functional>

namespace quiz {

// A draw from the program-wide generator: an integer from 0 to bound - 1.
using DrawFn = std::function<quint32(quint32 bound)>;

// The diagram surface's own painting: back wall in the light grey the labels stand on.
canvas::ChartBackdrop ChartImageBackdrop();

// A drawn colour as the 0x00BBGGRR format can show it: most draws exceed 24 bits, and their low
// three bytes are taken, so every presentation still gets a fresh random colour.
constexpr quint32 ShownColor(quint32 drawn)
{
    return drawn & 0xFFFFFFu;
}

// The random colour bounds of each drawing, pen first.
inline constexpr quint32 kRoutingPenBound = 1410065407;
inline constexpr quint32 kRoutingBrushBound = 1410065407;
inline constexpr quint32 kLinkSetPenBound = 636276723;
inline constexpr quint32 kLinkSetBrushBound = 526397646;

// Ids 135 to 138: ПСа, ТПС and ПСb, their links and the routing labels. Returns false, drawing
// nothing and drawing no number, for any other id.
bool DrawRoutingDiagram(canvas::Chart& ChartImage, qint32 image, const DrawFn& draw);
// Ids 234 to 237: the link set between ПСа and ПСb, the link to align in red; false for others.
bool DrawLinkSetDiagram(canvas::Chart& ChartImage, qint32 image, const DrawFn& draw);
// Whether a picture id has a diagram.
bool HasQuestionDiagram(qint32 image);
// The diagram of a picture id, or nothing (and no draws) for an id without one.
bool DrawQuestionDiagram(canvas::Chart& ChartImage, qint32 image, const DrawFn& draw);

} // namespace quiz
