#pragma once

// Test helpers for the theory drawings: surfaces set up as the theory pages set theirs up, a pacer
// that looks at the picture at chosen ticks, and colour counts for texts.

#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "ui/Colors.h"

#include <QColor>
#include <QRect>
#include <functional>
#include <map>

namespace theory::testing {

inline void SetUp(canvas::Chart& chart, QSize size, const canvas::ChartBackdrop& backdrop)
{
    chart.resize(size);
    chart.SetBackdrop(backdrop);
}

// Chart2: back wall 0xEBEBEB, border width 1, the default panel colour.
inline void SetUpChart2(canvas::Chart& chart)
{
    canvas::ChartBackdrop backdrop;
    backdrop.backWallColor = 15461355;
    backdrop.borderWidth = 1;
    SetUp(chart, { 481, 265 }, backdrop);
}

// Chart1, ChartPCP, ChartBase: a clear back wall, the panel shows through.
inline canvas::ChartBackdrop ClearWallBackdrop(quint32 panel)
{
    canvas::ChartBackdrop backdrop;
    backdrop.panelColor = panel;
    backdrop.backWallColor.reset();
    return backdrop;
}

inline void SetUpChart1(canvas::Chart& chart)
{
    SetUp(chart, { 481, 266 }, ClearWallBackdrop(15658734));
}

inline void SetUpChartPCP(canvas::Chart& chart)
{
    SetUp(chart, { 497, 223 }, ClearWallBackdrop(15658734));
}

inline void SetUpChartBase(canvas::Chart& chart)
{
    SetUp(chart, { 497, 226 }, ClearWallBackdrop(15263976));
}

// Counts ticks like the instant pacer and, when a wait reaches a chosen tick, runs what was
// registered for it: the picture is then what the drawing showed during that wait.
class ProbePacer : public canvas::Pacer
{
public:
    void At(qint64 tick, std::function<void()> probe) { probes_.emplace(tick, std::move(probe)); }
    void WaitTicks(int n) override
    {
        if (n <= 0)
            return;
        ticks_ += n;
        while (!probes_.empty() && probes_.begin()->first <= ticks_) {
            auto probe = std::move(probes_.begin()->second);
            probes_.erase(probes_.begin());
            probe();
        }
    }
    qint64 Ticks() const { return ticks_; }
    bool AllRan() const { return probes_.empty(); }

private:
    qint64 ticks_ = 0;
    std::multimap<qint64, std::function<void()>> probes_;
};

inline bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of `area` show `colour` (within `tolerance` per channel: glyph edges blend).
inline int CountColour(const canvas::Chart& chart, QRect area, quint32 colour, int tolerance = 0)
{
    const QColor wanted = ui::ColorFromBgr(colour);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += Near(chart.PixelColor(x, y), wanted, tolerance) ? 1 : 0;
    }
    return count;
}

inline QColor Colour(quint32 bgr)
{
    return ui::ColorFromBgr(bgr);
}

} // namespace theory::testing
