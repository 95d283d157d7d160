#include "Fonts.h"

#include <QStringList>
#include <QWidget>
#include <array>

namespace ui {

namespace {

struct FaceMapping
{
    const char* design;
    const char* installed;
    int stretch;
    int boldStretch;
    // The installed face was drawn to the design face's advances, hinted ones included: a text
    // measured in it with full hinting is as wide as the design measured it.
    bool sameMetrics;
};

// Liberation Sans shares Arial's metrics. "MS Sans Serif" was a narrow bitmap face: Liberation Sans
// at 88 % keeps every designed line of the theory pages within its box (the widest, on the
// signalling information field at 9 points, needs just under 89 %). Its bold cut was made by
// widening every glyph by a pixel, which makes it wider than Liberation Sans Bold: at 114 % the
// about window's "Дипломный проект, 2002 г." takes its designed 166 px. "Arial Black" and
// "System" are heavy faces; DejaVu Sans Bold comes closest among the installed ones. Only the
// Arial mapping shares the design face's widths; the others are measured as they are drawn.
constexpr std::array<FaceMapping, 4> kFaces { {
    { "MS Sans Serif", "Liberation Sans", 88, 114, false },
    { "Arial", "Liberation Sans", 100, 100, true },
    { "Arial Black", "DejaVu Sans", 100, 100, false },
    { "System", "DejaVu Sans", 100, 100, false },
} };

} // namespace

void InstallFontSubstitutions()
{
    for (const auto& f : kFaces)
        QFont::insertSubstitution(QString::fromLatin1(f.design), QString::fromLatin1(f.installed));
}

int DesignStretch(const QString& face, unsigned style)
{
    for (const auto& f : kFaces) {
        if (face == QLatin1String(f.design))
            return (style & Bold) ? f.boldStretch : f.stretch;
    }
    return 100;
}

bool SharesDesignMetrics(const QString& face)
{
    for (const auto& f : kFaces) {
        if (face == QLatin1String(f.design))
            return f.sameMetrics;
    }
    return false;
}

QFont DesignFont(const QString& face, int pixelHeight, unsigned style)
{
    // Every property is set, also where it equals the default: a property left unset is taken
    // from the parent widget's font, and the window font's stretch belongs to another face.
    QFont font;
    font.setFamilies(QStringList { face });
    // "System" was a bitmap face made in one size only (a 16-pixel cell, 13-pixel characters):
    // asked for any other height, the system gave that one, and the designs were laid out for it.
    const bool system = face == QLatin1String("System");
    font.setPixelSize(system ? kSystemPixelHeight : pixelHeight);
    // "Arial Black" is a black weight by itself, whatever the style says.
    const bool heavy = system || face == QLatin1String("Arial Black");
    font.setBold(heavy || (style & Bold));
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    font.setStrikeOut(false);
    font.setStretch(DesignStretch(face, style));
    return font;
}

QFont FontAtPoints(QFont font, int points)
{
    font.setPixelSize(PixelsForPoints(points));
    return font;
}

void SetFontPoints(QWidget* w, int points)
{
    w->setFont(FontAtPoints(w->font(), points));
}

QFont FontOf(const FontDesign& font)
{
    return DesignFont(QString::fromLatin1(font.face), font.pixelHeight, font.style);
}

QFont DefaultFont()
{
    return FontOf(FontDesign {});
}

} // namespace ui
