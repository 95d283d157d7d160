#include "Fonts.h"

#include <array>

namespace ui {

namespace {

struct FaceMapping {
    const char* design;
    const char* installed;
    int stretch;
};

// Liberation Sans shares Arial's metrics. "MS Sans Serif" was a narrow bitmap face: Liberation Sans
// at 88 % keeps every designed line of the theory pages within its box (the widest, on the
// signalling information field at 9 points, needs just under 89 %). "Arial Black" and "System" are heavy faces;
// DejaVu Sans Bold comes closest among the installed ones.
constexpr std::array<FaceMapping, 4> kFaces { {
    { "MS Sans Serif", "Liberation Sans", 88 },
    { "Arial", "Liberation Sans", 100 },
    { "Arial Black", "DejaVu Sans", 100 },
    { "System", "DejaVu Sans", 100 },
} };

} // namespace

void InstallFontSubstitutions()
{
    for (const auto& f : kFaces)
        QFont::insertSubstitution(QString::fromLatin1(f.design), QString::fromLatin1(f.installed));
}

int DesignStretch(const QString& face)
{
    for (const auto& f : kFaces) {
        if (face == QLatin1String(f.design))
            return f.stretch;
    }
    return 100;
}

QFont DesignFont(const QString& face, int pixelHeight, unsigned style)
{
    QFont font(face);
    // "System" was a bitmap face made in one size only (a 16-pixel cell, 13-pixel characters):
    // asked for any other height, the system gave that one, and the designs were laid out for it.
    const bool system = face == QLatin1String("System");
    font.setPixelSize(system ? kSystemPixelHeight : pixelHeight);
    // "Arial Black" is a black weight by itself, whatever the style says.
    const bool heavy = system || face == QLatin1String("Arial Black");
    font.setBold(heavy || (style & Bold));
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    const int stretch = DesignStretch(face);
    if (stretch != 100)
        font.setStretch(stretch);
    return font;
}

QFont DefaultFont()
{
    return DesignFont(QStringLiteral("MS Sans Serif"), 11);
}

} // namespace ui
