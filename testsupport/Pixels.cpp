#include "Pixels.h"

#include "ui/Colors.h"

#include <cstdlib>

namespace testsupport {

quint32 Bgr(const QColor& c)
{
    if (!c.isValid())
        return 0xFFFFFFFFu;
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

quint32 BgrAt(const canvas::Chart& chart, QPoint p)
{
    return Bgr(chart.PixelColor(p.x(), p.y()));
}

quint32 BgrAt(const QImage& picture, QPoint p)
{
    return Bgr(picture.pixelColor(p));
}

QRect ToDevice(const QImage& picture, const QRect& design)
{
    const qreal ratio = picture.devicePixelRatio();
    return QRectF(
        design.x() * ratio, design.y() * ratio, design.width() * ratio, design.height() * ratio)
        .toAlignedRect();
}

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

int CountColour(const canvas::Chart& chart, QRect area, quint32 colour, int tolerance)
{
    const QColor wanted = ui::ColorFromBgr(colour);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += Near(chart.PixelColor(x, y), wanted, tolerance) ? 1 : 0;
    }
    return count;
}

int OffColor(const canvas::Chart& chart, const QRect& rect, quint32 bgr)
{
    const QImage& got = chart.Picture();
    const QRgb want = ui::ColorFromBgr(bgr).rgb();
    int off = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            off += got.pixel(x, y) != want;
    }
    return off;
}

int DifferentPixels(const QImage& a, const QImage& b, const QRegion& where)
{
    int different = 0;
    for (const QRect& r : where) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                different += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return different;
}

LoneText DrawAlone(const canvas::Chart& chart, int x, int y, int z, const QString& text,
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

int TextMismatches(const canvas::Chart& chart, int x, int y, int z, const QString& text,
    quint32 fontColor, quint32 brushColor, QRect only)
{
    const LoneText lone = DrawAlone(chart, x, y, z, text, fontColor, brushColor);
    const QImage& got = chart.Picture();
    const QRect rect = only.isNull() ? lone.rect : lone.rect & ToDevice(got, only);
    if (rect.isEmpty() || lone.picture.size() != got.size())
        return -1;
    return DifferentPixels(lone.picture, got, rect);
}

} // namespace testsupport
