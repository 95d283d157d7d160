#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QVector>
#include <optional>

namespace lms {

// An animated GIF written frame by frame with giflib. Each frame after the first carries only the
// rectangle that changed and is laid over the picture before it, so a unit moving a few pixels
// costs a few hundred bytes. Colours are exact while a rectangle holds at most 256 of them; in one
// that holds more (a whole picture, with the antialiased shades of its texts) the 128 most used
// stay exact and giflib's quantizer picks the rest of the table. With `loop`, the file carries the
// loop extension (NETSCAPE2.0, repeated for ever) and a browser starts it over after its last
// picture; without, it plays once and stays on that picture.
class AnimatedGif
{
public:
    enum class Play { Once, Loop };
    explicit AnimatedGif(QSize size, Play play = Play::Once);
    ~AnimatedGif();
    AnimatedGif(const AnimatedGif&) = delete;
    AnimatedGif& operator=(const AnimatedGif&) = delete;

    // A picture of the given size that shows for `delayCs` hundredths of a second. A picture equal
    // to the one before it lengthens that one instead.
    void AddFrame(const QImage& picture, int delayCs);
    // The file; empty when giflib failed. No frame may be added after it.
    QByteArray Finish();

    int Frames() const { return m_written + (m_pending ? 1 : 0); }

private:
    struct Pending
    {
        QRect rect;
        QVector<QRgb> colours; // the frame's own colour table; empty: the global one
        QByteArray indices; // rect.width() * rect.height(), row by row
        int delayCs = 0;
    };

    void Flush();
    Pending Encode(const QImage& picture, const QRect& rect) const;

    QSize m_size;
    Play m_play = Play::Once;
    QImage m_shown; // the picture as the frames so far leave it
    QVector<QRgb> m_global;
    std::optional<Pending> m_pending;
    QByteArray m_out;
    void* m_gif = nullptr; // GifFileType
    bool m_failed = false;
    int m_written = 0;
};

// The smallest rectangle holding every pixel in which a and b (of one size and format) differ.
QRect ChangedRect(const QImage& a, const QImage& b);

} // namespace lms
