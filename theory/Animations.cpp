// The handlers of the pages' drawing surfaces and buttons. Each starts its theory animation
// (theory/drawings) once no other drawing runs: a click during an animation plays after it. When
// the drawing has ended, the surface's description says what it showed.

#include "TheoryPages.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "theory/drawings/Alignment.h"
#include "theory/drawings/Descriptions.h"
#include "theory/drawings/Level2Diagram.h"
#include "theory/drawings/Methods.h"
#include "theory/drawings/SignalPaths.h"
#include "ui/Access.h"

#include <QPointer>
#include <QScrollArea>

namespace theory {

namespace {

void Play(canvas::Chart* chart, void (*drawing)(canvas::Chart&), Shown shown)
{
    QPointer<canvas::Chart> surface(chart);
    canvas::RunAfterDrawing([surface, drawing, shown] {
        if (!surface)
            return;
        // The whole surface in sight before it is drawn on: a drawing started from the keyboard
        // may lie out of the page's view.
        for (QWidget* w = surface->parentWidget(); w; w = w->parentWidget()) {
            if (auto* page = qobject_cast<QScrollArea*>(w)) {
                page->ensureWidgetVisible(surface, 0, 0);
                break;
            }
        }
        // Told before what waited for the drawing runs: that may open a modal window.
        canvas::DrawingScope told;
        drawing(*surface);
        if (surface) {
            surface->setAccessibleDescription(ShownSentence(shown));
            // Qt 6.4's bridge sends a changed description without its text: a reader is told.
            ui::Announce(surface, ShownSentence(shown));
        }
    });
}

} // namespace

void TheoryPages::Chart2Click()
{
    Play(Chart2, &theory::Chart2Click, Shown::BlockDiagram);
}

void TheoryPages::BBMSUClick()
{
    Play(Chart2, &theory::BBMSUClick, Shown::MsuPath);
}

void TheoryPages::BBLSSUClick()
{
    Play(Chart2, &theory::BBLSSUClick, Shown::LssuPath);
}

void TheoryPages::BBFISUClick()
{
    Play(Chart2, &theory::BBFISUClick, Shown::FisuPath);
}

void TheoryPages::Chart1Click()
{
    Play(Chart1, &theory::Chart1Click, Shown::AlignmentFrame);
}

void TheoryPages::BBFasClick()
{
    Play(Chart1, &theory::BBFasClick, Shown::Alignment);
}

void TheoryPages::ChartPCPClick()
{
    Play(ChartPCP, &theory::ChartPCPClick, Shown::PcrFrame);
}

void TheoryPages::BBPCPClick()
{
    Play(ChartPCP, &theory::BBPCPClick, Shown::Pcr);
}

void TheoryPages::ChartBaseClick()
{
    Play(ChartBase, &theory::ChartBaseClick, Shown::BaseFrame);
}

void TheoryPages::BBBaseClick()
{
    Play(ChartBase, &theory::BBBaseClick, Shown::Base);
}

} // namespace theory
