#include "AnimatedGif.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <gif_lib.h>
#include <vector>

namespace lms {

namespace {

constexpr int kMaxColours = 256;
// Of a full table, the entries kept for the most used colours; the rest for rarer shades.
constexpr int kExactColours = 128;

int WriteToArray(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

GifFileType* Gif(void* handle)
{
    return static_cast<GifFileType*>(handle);
}

// A colour map of a power-of-two size (giflib's rule), padded with black.
ColorMapObject* MakeMap(const QVector<QRgb>& colours)
{
    int size = 2;
    while (size < colours.size())
        size *= 2;
    std::vector<GifColorType> entries(std::size_t(size), GifColorType { 0, 0, 0 });
    for (qsizetype i = 0; i < colours.size(); ++i) {
        const QRgb c = colours[i];
        entries[std::size_t(i)]
            = GifColorType { GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c)) };
    }
    return GifMakeMapObject(size, entries.data());
}

// The colours of a rectangle by how many of its pixels have them, most used first.
QVector<QRgb> ColoursByUse(const QImage& picture, const QRect& rect)
{
    QHash<QRgb, int> uses;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++uses[line[x] | 0xFF000000u];
    }
    QVector<QRgb> colours(uses.keyBegin(), uses.keyEnd());
    std::stable_sort(colours.begin(), colours.end(), [&](QRgb a, QRgb b) {
        return uses.value(a) != uses.value(b) ? uses.value(a) > uses.value(b) : a < b;
    });
    return colours;
}

// Up to kMaxColours - kExactColours colours standing for the pixels of the rare colours.
QVector<QRgb> RareShades(const QImage& picture, const QRect& rect, const QVector<QRgb>& rare)
{
    const QSet<QRgb> wanted(rare.cbegin(), rare.cend());
    std::vector<GifByteType> red, green, blue;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (!wanted.contains(line[x] | 0xFF000000u))
                continue;
            red.push_back(GifByteType(qRed(line[x])));
            green.push_back(GifByteType(qGreen(line[x])));
            blue.push_back(GifByteType(qBlue(line[x])));
        }
    }
    int size = kMaxColours - kExactColours;
    std::vector<GifColorType> map(static_cast<std::size_t>(size));
    std::vector<GifByteType> unused(red.size());
    if (red.empty()
        || GifQuantizeBuffer(unsigned(red.size()), 1, &size, red.data(), green.data(), blue.data(),
               unused.data(), map.data())
            == GIF_ERROR)
        return {};
    QVector<QRgb> shades;
    for (int k = 0; k < size; ++k) {
        const GifColorType& c = map[std::size_t(k)];
        shades.push_back(qRgb(c.Red, c.Green, c.Blue));
    }
    return shades;
}

// The application extension browsers read as "repeat": NETSCAPE2.0, sub-block 1, count 0 (for
// ever). It stands before the first picture.
bool PutLoopExtension(GifFileType* gif)
{
    static const GifByteType kApplication[]
        = { 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0' };
    static const GifByteType kForever[] = { 1, 0, 0 };
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR
        && EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) != GIF_ERROR
        && EGifPutExtensionBlock(gif, sizeof kForever, kForever) != GIF_ERROR
        && EGifPutExtensionTrailer(gif) != GIF_ERROR;
}

bool Covers(const QVector<QRgb>& table, const QVector<QRgb>& colours)
{
    return std::all_of(colours.cbegin(), colours.cend(), [&](QRgb c) { return table.contains(c); });
}

} // namespace

QRect ChangedRect(const QImage& a, const QImage& b)
{
    int left = a.width(), right = -1, top = a.height(), bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int x0 = 0;
        while (x0 < a.width() && la[x0] == lb[x0])
            ++x0;
        if (x0 == a.width())
            continue;
        int x1 = a.width() - 1;
        while (la[x1] == lb[x1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

AnimatedGif::AnimatedGif(QSize size, Play play)
    : m_size(size)
    , m_play(play)
{
}

AnimatedGif::~AnimatedGif()
{
    int error = 0;
    if (m_gif)
        EGifCloseFile(Gif(m_gif), &error);
}

AnimatedGif::Pending AnimatedGif::Encode(const QImage& picture, const QRect& rect) const
{
    Pending frame;
    frame.rect = rect;
    frame.indices.resize(qsizetype(rect.width()) * rect.height());
    auto* out = reinterpret_cast<GifByteType*>(frame.indices.data());

    const QVector<QRgb> colours = ColoursByUse(picture, rect);
    const bool global = !m_global.isEmpty() && Covers(m_global, colours);
    if (global || colours.size() <= kMaxColours) {
        const QVector<QRgb>& table = global ? m_global : colours;
        if (!global)
            frame.colours = colours;
        QHash<QRgb, GifByteType> index;
        for (qsizetype i = 0; i < table.size(); ++i)
            index.insert(table[i], GifByteType(i));
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = rect.left(); x <= rect.right(); ++x)
                *out++ = index.value(line[x] | 0xFF000000u);
        }
        return frame;
    }

    // More colours than a table holds: the drawings' flat colours are the most used and stay
    // exact; giflib's quantizer picks a few more among the rare shades of antialiased text, and
    // each pixel takes the nearest colour of the table.
    frame.colours = colours.mid(0, kExactColours);
    frame.colours += RareShades(picture, rect, colours.mid(kExactColours));
    const QImage indexed = picture.copy(rect).convertToFormat(
        QImage::Format_Indexed8, frame.colours, Qt::ThresholdDither);
    for (int y = 0; y < rect.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        out = std::copy(line, line + rect.width(), out);
    }
    return frame;
}

void AnimatedGif::AddFrame(const QImage& picture, int delayCs)
{
    const QImage frame = picture.convertToFormat(QImage::Format_RGB32);
    if (frame.size() != m_size || m_failed)
        return;
    if (m_shown.isNull()) {
        m_pending = Encode(frame, frame.rect());
        // The first picture's colours become the file's own table, which later frames reuse.
        m_global = m_pending->colours;
        m_pending->colours.clear();
        m_pending->delayCs = delayCs;
        m_shown = frame;
        return;
    }
    const QRect changed = ChangedRect(m_shown, frame);
    if (changed.isEmpty()) {
        if (m_pending)
            m_pending->delayCs += delayCs;
        return;
    }
    Flush();
    m_pending = Encode(frame, changed);
    m_pending->delayCs = delayCs;
    m_shown = frame;
}

void AnimatedGif::Flush()
{
    if (!m_pending || m_failed)
        return;
    int error = 0;
    if (!m_gif) {
        m_gif = EGifOpen(&m_out, WriteToArray, &error);
        if (!m_gif) {
            m_failed = true;
            return;
        }
        EGifSetGifVersion(Gif(m_gif), true);
        ColorMapObject* map = MakeMap(m_global);
        m_failed = EGifPutScreenDesc(Gif(m_gif), m_size.width(), m_size.height(), 8, 0, map)
            == GIF_ERROR;
        GifFreeMapObject(map);
        m_failed = m_failed || (m_play == Play::Loop && !PutLoopExtension(Gif(m_gif)));
    }
    Pending& frame = *m_pending;
    GraphicsControlBlock control {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::max(1, frame.delayCs);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    ColorMapObject* local = frame.colours.isEmpty() ? nullptr : MakeMap(frame.colours);
    if (!local && Gif(m_gif)->Image.ColorMap) {
        // giflib 5.2 keeps a copy of the last frame's own table and drops it unfreed when a
        // frame without one follows.
        GifFreeMapObject(Gif(m_gif)->Image.ColorMap);
        Gif(m_gif)->Image.ColorMap = nullptr;
    }
    m_failed = m_failed
        || EGifPutExtension(Gif(m_gif), GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR
        || EGifPutImageDesc(Gif(m_gif), frame.rect.left(), frame.rect.top(), frame.rect.width(),
               frame.rect.height(), false, local)
            == GIF_ERROR;
    if (local)
        GifFreeMapObject(local);
    // giflib masks the line in place.
    auto* line = reinterpret_cast<GifByteType*>(frame.indices.data());
    for (int y = 0; y < frame.rect.height() && !m_failed; ++y, line += frame.rect.width())
        m_failed = EGifPutLine(Gif(m_gif), line, frame.rect.width()) == GIF_ERROR;
    m_pending.reset();
    ++m_written;
}

QByteArray AnimatedGif::Finish()
{
    Flush();
    int error = 0;
    if (m_gif && EGifCloseFile(Gif(m_gif), &error) == GIF_ERROR)
        m_failed = true;
    m_gif = nullptr;
    if (m_failed)
        return {};
    return m_out;
}

} // namespace lms
