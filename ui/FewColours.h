#pragma once

#include <QImage>
#include <optional>

namespace ui {

// An opaque image in 8 bits a pixel, a quarter of its memory: the 256 commonest colours make the
// palette and a rarer colour takes the nearest of them, if none of its channels moves more than
// `maxError` levels of 255 (the windows' dark background has about 430 colours at the windows'
// sizes; the rarer ones, the edges of its lines, move 4 levels at most). Nothing for an image
// with any transparency or with colours further off than that: kept as it is, it shows exactly.
std::optional<QImage> InFewColours(const QImage& image, int maxError = 4);

} // namespace ui
