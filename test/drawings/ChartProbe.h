#pragma once

// Helpers for the drawing tests: reading colours as the design writes them, finding a text on a
// surface, and looking at a picture.

#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "ui/Colors.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <utility>

namespace probe {

// A colour as a 0x00BBGGRR value; 0xFFFFFFFF for an invalid one (outside the surface).
inline quint32 Bgr(const QColor& c)
{
    if (!c.isValid())
        return 0xFFFFFFFFu;
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

inline quint32 BgrAt(const canvas::Chart& chart, QPoint p)
{
    return Bgr(chart.PixelColor(p.x(), p.y()));
}

// A rectangle of design pixels as the device pixels of a picture.
inline QRect ToDevice(const QImage& picture, const QRect& design)
{
    const qreal ratio = picture.devicePixelRatio();
    return QRectF(
        design.x() * ratio, design.y() * ratio, design.width() * ratio, design.height() * ratio)
        .toAlignedRect();
}

// `text` drawn alone at (x, y, z) in the chart's current font and these colours, on a surface of
// the chart's size, and the rectangle of device pixels it covers (empty when it covers nothing).
struct LoneText
{
    QImage picture;
    QRect rect;
};

inline LoneText DrawAlone(const canvas::Chart& chart, int x, int y, int z, const QString& text,
    quint32 fontColor, quint32 brushColor)
{
    constexpr quint32 kProbe = 0x030201; // a colour no drawing uses
    canvas::ChartBackdrop plain;
    plain.panelColor = kProbe;
    plain.backWallColor = std::nullopt;
    plain.wallPenColor = std::nullopt;
    plain.walls3D = false;
    plain.bevelWidth = 0;
    canvas::Chart reference;
    reference.resize(chart.size());
    reference.SetBackdrop(plain);
    const canvas::ChartState& state = chart.State();
    reference.SetFontName(state.fontName);
    reference.SetFontHeight(state.fontHeight);
    reference.SetFontStyleBold(state.fontBold);
    reference.SetFontColor(fontColor);
    reference.SetBrushColor(brushColor);
    reference.DrawText3D(x, y, z, text);

    LoneText lone { reference.Picture().copy(), {} };
    const QRgb probe = ui::ColorFromBgr(kProbe).rgb();
    for (int py = 0; py < lone.picture.height(); ++py) {
        for (int px = 0; px < lone.picture.width(); ++px) {
            if (lone.picture.pixel(px, py) != probe)
                lone.rect |= QRect(px, py, 1, 1);
        }
    }
    return lone;
}

// How many pixels of the text's opaque rectangle (within the design rectangle `only`, if given)
// differ from `text` drawn there alone; -1 when the text covers nothing.
inline int TextMismatches(const canvas::Chart& chart, int x, int y, int z, const QString& text,
    quint32 fontColor, quint32 brushColor, QRect only = {})
{
    const LoneText lone = DrawAlone(chart, x, y, z, text, fontColor, brushColor);
    const QImage& got = chart.Picture();
    const QRect rect = only.isNull() ? lone.rect : lone.rect & ToDevice(got, only);
    if (rect.isEmpty() || lone.picture.size() != got.size())
        return -1;
    int mismatches = 0;
    for (int py = rect.top(); py <= rect.bottom(); ++py) {
        for (int px = rect.left(); px <= rect.right(); ++px)
            mismatches += lone.picture.pixel(px, py) != got.pixel(px, py);
    }
    return mismatches;
}

// How many pixels of the rectangle (in device pixels) differ from the colour.
inline int OffColor(const canvas::Chart& chart, const QRect& rect, quint32 bgr)
{
    const QImage& got = chart.Picture();
    const QRgb want = ui::ColorFromBgr(bgr).rgb();
    int off = 0;
    for (int py = rect.top(); py <= rect.bottom(); ++py) {
        for (int px = rect.left(); px <= rect.right(); ++px)
            off += got.pixel(px, py) != want;
    }
    return off;
}

// A pacer that counts ticks like the instant one and lets a test look at the surface at each wait.
class ProbePacer : public canvas::InstantPacer
{
public:
    std::function<void()> onWait;
    void WaitTicks(int n) override
    {
        InstantPacer::WaitTicks(n);
        if (onWait)
            onWait();
    }
};

} // namespace probe
