#pragma once

#include "theory/LabPages.h"

#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <array>

class QPushButton;

namespace canvas {
class Chart;
}

namespace theory {

struct ControlDesign;
struct PageDesign;

// The theory pages of the theory window, built into its scroll boxes from their content
// tables, with the pages' resize handlers and the handlers of their surfaces and buttons.
class TheoryPages : public QObject
{
    Q_OBJECT
public:
    // `boxes`: the empty scroll boxes of the labs, in the order of the labs.
    explicit TheoryPages(const std::array<QScrollArea*, kLabCount>& boxes);
    ~TheoryPages() override;

    // Size changes of the pages: back to the top, then the compact or the large layout by the
    // width of the page's reference text block.
    void ScrollBoxSUResize();
    void ScrollBoxFasirResize();
    void ScrollBoxPCPResize();
    void ScrollBoxBaseResize();

    // The drawings started from the pages.
    void Chart2Click();
    void BBMSUClick();
    void BBLSSUClick();
    void BBFISUClick();
    void Chart1Click();
    void BBFasClick();
    void ChartPCPClick();
    void BBPCPClick();
    void ChartBaseClick();
    void BBBaseClick();

    canvas::Chart* Chart2 = nullptr;
    canvas::Chart* Chart1 = nullptr;
    canvas::Chart* ChartPCP = nullptr;
    canvas::Chart* ChartBase = nullptr;
    QPushButton* BBMSU = nullptr;
    QPushButton* BBLSSU = nullptr;
    QPushButton* BBFISU = nullptr;
    QPushButton* BBFas = nullptr;
    QPushButton* BBPCP = nullptr;
    QPushButton* BBBase = nullptr;

    // Builds lab n's page (1..kLabCount) into its box unless it is built; the members above of
    // that page's surfaces and buttons are null until then.
    void EnsurePage(int lab);
    bool PageBuilt(int lab) const;

    // The content widget of lab n's page, which holds its controls; builds the page.
    QWidget* Content(int lab);

    // The width of lab n's page content at the design size of its box: the box less its frame and
    // its vertical scroll bar. The controls' bounds are given for this width.
    int DesignWidth(int lab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page
    {
        const PageDesign* design = nullptr;
        quint32 color = 0; // the page's, behind its titles and texts
        int boxDesignWidth = 0; // the box's width in the window's design
        QPointer<QScrollArea> box;
        QPointer<QWidget> content;
        int designWidth = 0; // the content width the controls' bounds are given for
        bool laying = false; // inside the resize handler
        bool pending = false; // the resize handler waits for a drawing to end
    };

    static int DesignClientWidth(const Page& page);
    void Build(Page& page);
    QWidget* Make(const Page& page, const ControlDesign& c);
    void Relayout(Page& page);
    void ApplyLayout(Page& page, bool large);
    void FollowViewport(Page& page);
    void FitContentHeight(Page& page);

    std::array<Page, kLabCount> m_pages;
};

} // namespace theory
