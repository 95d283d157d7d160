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
        : chart_(chart)
    {
        canvas::ChartBackdrop backdrop;
        backdrop.panelColor = 14145495;
        backdrop.backWallColor = 15461355;
        chart_.resize(513, 217);
        chart_.SetBackdrop(backdrop);
        chart_.SetFontSize(7);
        chart_.SetFontStyleBold(true);
    }

    void operator()()
    {
        if (x_ >= 435) {
            chart_.ClearChart();
            x_ = 100;
        }
        chart_.SetBrushColor(15461355);
        chart_.SetPenColor(15461355);
        chart_.DrawBox(x_, x_ + 33, 45, 65, 2, 4);
        ++x_;
        chart_.SetBrushColor(16511571);
        chart_.SetPenColor(0);
        chart_.DrawBox(x_, x_ + 33, 45, 65, 2, 4);
        chart_.SetFontColor(0);
        chart_.DrawText(x_ + 4, 48, label_);
    }

private:
    canvas::Chart& chart_;
    int x_ = 100;
    const QString label_ = QStringLiteral("49  1");
};
