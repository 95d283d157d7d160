#pragma once

#include <QColor>
#include <QPoint>
#include <QTransform>

namespace canvas {

// The depth coordinate is an oblique offset: each unit of z moves a point one pixel to the right
// and one pixel up, so the side faces of a box at depth z0..z1 are z1 - z0 pixels thick. At this
// scale a box at depth 4 rises 4 pixels, which is where the block diagram's captions (written a
// few pixels above the boxes' fronts) meet the raised faces, and a unit moving past a station's
// edge crosses its 5-pixel side face exactly where the animations switch their erasing colours.
inline constexpr int kDepthShiftX = 1;
inline constexpr int kDepthShiftY = -1;

inline QPoint Project(int x, int y, int z)
{
    return { x + z * kDepthShiftX, y + z * kDepthShiftY };
}

inline QTransform DepthTransform(int z)
{
    return QTransform::fromTranslate(z * kDepthShiftX, z * kDepthShiftY);
}

// The shade of a box's side faces when dark sides are on: the fill colour at three quarters of its
// brightness, dark enough to read the box as solid on every fill the drawings use (light greys
// included) and light enough that a dark outline still shows on it.
inline QColor DarkSide(const QColor& fill)
{
    return QColor(fill.red() * 3 / 4, fill.green() * 3 / 4, fill.blue() * 3 / 4);
}

} // namespace canvas
