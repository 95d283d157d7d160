#pragma once

// The theory drawings' surfaces, set up as the theory pages set theirs up.

#include "canvas/Chart.h"
#include "ui/Colors.h"

#include <QColor>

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

inline QColor Colour(quint32 bgr)
{
    return ui::ColorFromBgr(bgr);
}

} // namespace theory::testing
