#pragma once

// Reading a drawing's picture in the design's terms: colours as 0x00BBGGRR values, design
// rectangles as device pixels, pixels of a colour counted, a text compared with the same text
// drawn alone.

#include "canvas/Chart.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

namespace testsupport {

// A colour as a 0x00BBGGRR value; 0xFFFFFFFF for an invalid one (outside the surface).
quint32 Bgr(const QColor& c);
// The colour of a design pixel of the surface.
quint32 BgrAt(const canvas::Chart& chart, QPoint p);
// The colour of a pixel of a picture.
quint32 BgrAt(const QImage& picture, QPoint p);

// A rectangle of design pixels as the device pixels of a picture.
QRect ToDevice(const QImage& picture, const QRect& design);

// Whether each channel of the two colours differs by at most `tolerance`.
bool Near(const QColor& a, const QColor& b, int tolerance);

// How many design pixels of `area` show `colour` (within `tolerance` per channel: glyph edges
// blend).
int CountColour(const canvas::Chart& chart, QRect area, quint32 colour, int tolerance = 0);

// How many device pixels of `rect` differ from the colour.
int OffColor(const canvas::Chart& chart, const QRect& rect, quint32 bgr);

// How many pixels of `where` (device pixels, within both pictures) differ between the pictures.
int DifferentPixels(const QImage& a, const QImage& b, const QRegion& where);

// `text` drawn alone at (x, y, z) in the chart's current font and these colours, on a surface of
// the chart's size, and the rectangle of device pixels it covers (empty when it covers nothing).
struct LoneText
{
    QImage picture;
    QRect rect;
};
LoneText DrawAlone(const canvas::Chart& chart, int x, int y, int z, const QString& text,
    quint32 fontColor, quint32 brushColor);

// How many pixels of the text's opaque rectangle (within the design rectangle `only`, if given)
// differ from `text` drawn there alone; -1 when the text covers nothing.
int TextMismatches(const canvas::Chart& chart, int x, int y, int z, const QString& text,
    quint32 fontColor, quint32 brushColor, QRect only = {});

} // namespace testsupport
