#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace lms {

// The surfaces of the test window, at their design sizes.
inline constexpr QSize kDiagramSize { 377, 121 };
inline constexpr QSize kAnimaSize { 513, 217 };

// The program draws a diagram's boxes and lines in two colours drawn at random for every showing;
// an exported picture is drawn once, so it takes two fixed ones (0x00BBGGRR): navy outlines and
// links, and a mid blue fill on which the white station names read well.
inline constexpr quint32 kDiagramPen = 0x800000; // navy, RGB 000080
inline constexpr quint32 kDiagramBrush = 0xB46428; // RGB 2864B4

// An exported animation shows a picture every 4 ticks of 5 ms: 50 pictures a second, the fastest
// rate every browser keeps (GIF counts in hundredths of a second, and browsers slow anything
// under 2 of them), with the units moving 4 pixels a picture.
inline constexpr int kTicksPerFrame = 4;

// The diagram of a picture id as the test window draws it; a null image for an id without one.
QImage DrawDiagram(qint32 image);
// The same as a PNG file; empty for an id without a diagram.
QByteArray DiagramPng(qint32 image);

// A student in the LMS cannot start an animation again as the program's click does: the GIF loops,
// holding the picture the play ends with this long before it starts over.
inline constexpr int kLastPictureHoldCs = 300;

// An animation as a looping GIF: a picture every kTicksPerFrame ticks from the first step on, and
// the picture the play ends with as the last one, held kLastPictureHoldCs longer. Empty for an id
// without a script.
struct AnimaGif
{
    QByteArray file;
    QImage last; // the picture the play ends with
    qint64 ticks = 0; // the play's length in ticks
    int frames = 0;
};
AnimaGif DrawAnimaGif(qint32 anima, int ticksPerFrame = kTicksPerFrame);

} // namespace lms
