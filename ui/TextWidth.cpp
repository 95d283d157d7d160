#include "TextWidth.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QTimer>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <optional>

namespace ui {

namespace {

// A FreeType library of its own, so that the interpreter chosen here touches nothing Qt draws.
class Measurer
{
public:
    Measurer()
    {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        // The classic interpreter runs the hints in both directions, which is what moves the
        // advances; the newer ones hint vertically only and keep the outline's advance.
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(m_library, "truetype", "interpreter-version", &version);
    }

    ~Measurer()
    {
        ReleaseFaces();
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    // Each face maps its font file once more beside Qt's own mapping; texts are measured in
    // bursts (a window or a page built or laid out), so the faces go between them.
    void ReleaseFaces()
    {
        for (FT_Face face : std::as_const(m_faces))
            if (face)
                FT_Done_Face(face);
        m_faces.clear();
    }

    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    std::optional<int> Width(const QFont& font, const QString& text)
    {
        FT_Face face = Face(font);
        if (!face)
            return std::nullopt;
        const QFontInfo info(font);
        // As Qt sizes the face: the character height, and the stretch as a narrower or wider em.
        const FT_F26Dot6 height = FT_F26Dot6(info.pixelSize()) * 64;
        const FT_F26Dot6 width = height * font.stretch() / 100;
        if (FT_Set_Char_Size(face, width > 0 ? width : height, height, 0, 0) != 0)
            return std::nullopt;
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            FT_Pos sum = 0;
            for (char32_t c : line.toUcs4()) {
                const FT_UInt glyph = FT_Get_Char_Index(face, c);
                if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0)
                    return std::nullopt;
                sum += face->glyph->advance.x;
            }
            widest = std::max(widest, int((sum + 32) >> 6));
        }
        return widest;
    }

private:
    // The outline file fontconfig gives for the face, weight and slant Qt resolved the font to.
    FT_Face Face(const QFont& font)
    {
        if (!m_library)
            return nullptr;
        const QFontInfo info(font);
        const QString key = info.family() + QLatin1Char('/') + QString::number(info.weight())
            + QLatin1Char('/') + QString::number(info.italic());
        if (auto it = m_faces.constFind(key); it != m_faces.constEnd())
            return *it;
        FT_Face face = nullptr;
        const QByteArray family = info.family().toUtf8();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(
            pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, info.bold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, info.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* matched = nullptr;
            int index = 0;
            // Another family than Qt's would measure another face.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
                && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch
                && QString::fromUtf8(reinterpret_cast<const char*>(matched)) == info.family()) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                if (FT_New_Face(m_library, reinterpret_cast<const char*>(file), index, &face) != 0)
                    face = nullptr;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        m_faces.insert(key, face);
        return face;
    }

    FT_Library m_library = nullptr;
    QHash<QString, FT_Face> m_faces; // null where a face has no file to measure
};

} // namespace

int HintedTextWidth(const QFont& font, const QString& text)
{
    static QMutex mutex;
    static Measurer measurer;
    static bool releaseQueued = false;
    const QMutexLocker lock(&mutex);
    if (!releaseQueued && QCoreApplication::instance()) {
        releaseQueued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            const QMutexLocker lock(&mutex);
            measurer.ReleaseFaces();
            releaseQueued = false;
        });
    }
    if (const std::optional<int> width = measurer.Width(font, text))
        return *width;
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace ui
