// The handlers of the pages' drawing surfaces and buttons. Each starts its theory animation
// (theory/drawings) once no other drawing runs: a click during an animation plays after it.

#include "TheoryPages.h"
#include "canvas/Drawing.h"
#include "theory/drawings/Alignment.h"
#include "theory/drawings/Level2Diagram.h"
#include "theory/drawings/Methods.h"
#include "theory/drawings/SignalPaths.h"

namespace theory {

void TheoryPages::Chart2Click()
{
    canvas::RunAfterDrawing([this] { theory::Chart2Click(*Chart2); });
}

void TheoryPages::BBMSUClick()
{
    canvas::RunAfterDrawing([this] { theory::BBMSUClick(*Chart2); });
}

void TheoryPages::BBLSSUClick()
{
    canvas::RunAfterDrawing([this] { theory::BBLSSUClick(*Chart2); });
}

void TheoryPages::BBFISUClick()
{
    canvas::RunAfterDrawing([this] { theory::BBFISUClick(*Chart2); });
}

void TheoryPages::Chart1Click()
{
    canvas::RunAfterDrawing([this] { theory::Chart1Click(*Chart1); });
}

void TheoryPages::BBFasClick()
{
    canvas::RunAfterDrawing([this] { theory::BBFasClick(*Chart1); });
}

void TheoryPages::ChartPCPClick()
{
    canvas::RunAfterDrawing([this] { theory::ChartPCPClick(*ChartPCP); });
}

void TheoryPages::BBPCPClick()
{
    canvas::RunAfterDrawing([this] { theory::BBPCPClick(*ChartPCP); });
}

void TheoryPages::ChartBaseClick()
{
    canvas::RunAfterDrawing([this] { theory::ChartBaseClick(*ChartBase); });
}

void TheoryPages::BBBaseClick()
{
    canvas::RunAfterDrawing([this] { theory::BBBaseClick(*ChartBase); });
}

} // namespace theory
