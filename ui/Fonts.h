#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace ui {

// The design names its faces "MS Sans Serif", "Arial", "Arial Black" and "System". Each is mapped
// once, at start, to an installed face of close metrics; the program keeps using the design names.
void InstallFontSubstitutions();

enum FontStyle : unsigned {
    Regular = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
};

namespace detail {
// value / divisor (divisor > 0), rounded half away from zero.
constexpr int DivideRounded(int value, int divisor)
{
    return value >= 0 ? (value + divisor / 2) / divisor : -((divisor / 2 - value) / divisor);
}
} // namespace detail

// Design font sizes are points at 96 dpi (a point is 1/72 inch); widgets take pixels. Rounded half
// away from zero, as the design's toolkit rounded (7 pt is 9 px, 8 pt is 11 px); a negative size
// stays negative, as a chart keeps its character heights.
constexpr int PixelsForPoints(int points)
{
    return detail::DivideRounded(points * 96, 72);
}

constexpr int PointsForPixels(int pixels)
{
    return detail::DivideRounded(pixels * 72, 96);
}

// `font` at a size in points.
QFont FontAtPoints(QFont font, int points);

// Gives `w` its own font at a size in points; face and style stay.
void SetFontPoints(QWidget* w, int points);

// The one size of the "System" face, in pixels of character height.
inline constexpr int kSystemPixelHeight = 13;

// A design font: face name as designed, character height in pixels (96 dpi), style bits.
// "MS Sans Serif" is narrower than any installed face, so it also gets a horizontal stretch that
// keeps the design's lines within their widths. Face, size, weight, slant, underline and stretch
// are all set, so that a widget given this font inherits none of them from its parent.
QFont DesignFont(const QString& face, int pixelHeight, unsigned style = Regular);

// A font as a design row gives it: face name as designed, character height in pixels, style.
struct FontDesign
{
    const char* face = "MS Sans Serif";
    int pixelHeight = 11;
    unsigned style = Regular;
};

QFont FontOf(const FontDesign& font);

// The default font of every window: "MS Sans Serif", 11 px (8 points).
QFont DefaultFont();

// The horizontal stretch (percent) applied to a design face in a style.
int DesignStretch(const QString& face, unsigned style = Regular);

// Whether the face installed for a design face has that face's glyph advances, so that a text's
// width can be measured as the design's toolkit measured it (see HintedTextWidth).
bool SharesDesignMetrics(const QString& face);

} // namespace ui
