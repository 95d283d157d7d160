#include "FewColours.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ui {

namespace {

// More colours than this and an image is not worth counting on: its rarer colours cannot all
// have a near one among the commonest (a photograph, a picture with gradients in many hues).
constexpr qsizetype kMostColours = 1024;

int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)) });
}

} // namespace

std::optional<QImage> InFewColours(const QImage& image, int maxError)
{
    if (image.isNull())
        return std::nullopt;
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied
            || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb opaque = source.format() == QImage::Format_RGB32 ? 0xFF000000u : 0;
    QHash<QRgb, int> counts;
    // Counted by runs: a picture's rows are mostly runs of one colour.
    QRgb run = 0;
    int runLength = 0;
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = line[x] | opaque;
            if (pixel == run && runLength > 0) {
                ++runLength;
                continue;
            }
            if (qAlpha(pixel) != 255)
                return std::nullopt;
            if (runLength > 0)
                counts[run] += runLength;
            run = pixel;
            runLength = 1;
            if (counts.size() > kMostColours)
                return std::nullopt;
        }
    }
    if (runLength > 0)
        counts[run] += runLength;
    std::vector<std::pair<int, QRgb>> byCount;
    byCount.reserve(std::size_t(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    // Commonest first; equal counts by colour, so that the palette does not depend on hashing.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<QRgb> palette;
    QHash<QRgb, uchar> index;
    for (const auto& [count, colour] : byCount) {
        if (palette.size() < 256) {
            index.insert(colour, uchar(palette.size()));
            palette.append(colour);
            continue;
        }
        const auto nearest
            = std::min_element(palette.cbegin(), palette.cend(), [colour](QRgb a, QRgb b) {
                  return ChannelDistance(colour, a) < ChannelDistance(colour, b);
              });
        if (ChannelDistance(colour, *nearest) > maxError)
            return std::nullopt;
        index.insert(colour, uchar(nearest - palette.cbegin()));
    }
    QImage few(source.size(), QImage::Format_Indexed8);
    few.setColorTable(palette);
    few.setDevicePixelRatio(source.devicePixelRatio());
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = few.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            out[x] = index.value(line[x] | opaque);
    }
    return few;
}

} // namespace ui
