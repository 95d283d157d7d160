#pragma once

#include "canvas/Chart.h"
#include "canvas/Pacer.h"

#include <QString>

// One step of a unit moving right on the upper lane of the 513 x 217 animation surface, as the
// question animations draw it: repaint its place in the link colour, draw it one pixel further on
// with its label. Units run from x 100 to 435 and start again, the surface is cleared every play.
class UnitStep
{
public:
    explicit UnitStep(canvas::Chart& chart)
        : m_chart(chart)
    {
        canvas::ChartBackdrop backdrop;
        backdrop.panelColor = 14145495;
        backdrop.backWallColor = 15461355;
        m_chart.resize(513, 217);
        m_chart.SetBackdrop(backdrop);
        m_chart.SetFontSize(7);
        m_chart.SetFontStyleBold(true);
    }

    void operator()()
    {
        if (m_x >= 435) {
            m_chart.ClearChart();
            m_x = 100;
        }
        m_chart.SetBrushColor(15461355);
        m_chart.SetPenColor(15461355);
        m_chart.DrawBox(m_x, m_x + 33, 45, 65, 2, 4);
        ++m_x;
        m_chart.SetBrushColor(16511571);
        m_chart.SetPenColor(0);
        m_chart.DrawBox(m_x, m_x + 33, 45, 65, 2, 4);
        m_chart.SetFontColor(0);
        m_chart.DrawText(m_x + 4, 48, m_label);
    }

private:
    canvas::Chart& m_chart;
    int m_x = 100;
    const QString m_label = QStringLiteral("49  1");
};
