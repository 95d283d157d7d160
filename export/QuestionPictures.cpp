#include "QuestionPictures.h"

#include "AnimatedGif.h"
#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "quiz/drawings/QuestionDiagrams.h"
#include "ui/Fonts.h"

#include <QBuffer>

namespace lms {

namespace {

// A surface of the design size that is never shown. Its picture has the pixel ratio of the
// screen, which the export runs on the offscreen platform at 1.
class Surface
{
public:
    Surface(QSize size, const canvas::ChartBackdrop& backdrop)
    {
        ui::InstallFontSubstitutions();
        chart.resize(size);
        chart.SetBackdrop(backdrop);
    }
    canvas::Chart chart;
};

// Instead of waiting, hands the surface's picture to the GIF at every frame boundary the wait
// passes: a picture drawn before a wait of n ticks is on screen for those n ticks.
class FrameCapture : public canvas::Pacer
{
public:
    FrameCapture(const canvas::Chart& chart, AnimatedGif& gif, int ticksPerFrame)
        : m_chart(chart)
        , m_gif(gif)
        , m_ticksPerFrame(std::max(1, ticksPerFrame))
    {
    }

    void WaitTicks(int n) override
    {
        if (n <= 0)
            return;
        const qint64 end = m_now + n;
        while (m_nextFrame < end) {
            m_gif.AddFrame(m_chart.Picture(), DelayCs());
            m_nextFrame += m_ticksPerFrame;
        }
        m_now = end;
    }

    // The last picture, drawn after the last wait, held before the loop starts over.
    void Finish() { m_gif.AddFrame(m_chart.Picture(), DelayCs() + kLastPictureHoldCs); }
    qint64 Ticks() const { return m_now; }

private:
    int DelayCs() const { return m_ticksPerFrame * canvas::kTickMs / 10; }

    const canvas::Chart& m_chart;
    AnimatedGif& m_gif;
    int m_ticksPerFrame;
    qint64 m_now = 0;
    qint64 m_nextFrame = 0;
};

// The fixed colours in place of the random draws: the pen first, then the brush, as both
// drawings draw them.
quint32 FixedColour(int& drawn)
{
    return drawn++ % 2 == 0 ? kDiagramPen : kDiagramBrush;
}

} // namespace

QImage DrawDiagram(qint32 image)
{
    Surface surface(kDiagramSize, quiz::ChartImageBackdrop());
    int drawn = 0;
    const quiz::DrawFn fixed = [&drawn](quint32) { return FixedColour(drawn); };
    if (!quiz::DrawQuestionDiagram(surface.chart, image, fixed))
        return {};
    return surface.chart.Picture().copy();
}

QByteArray DiagramPng(qint32 image)
{
    const QImage picture = DrawDiagram(image);
    if (picture.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

AnimaGif DrawAnimaGif(qint32 anima, int ticksPerFrame)
{
    if (!quiz::FindAnimaScript(anima))
        return {};
    Surface surface(kAnimaSize, quiz::ChartAnimaBackdrop());
    AnimatedGif gif(surface.chart.Picture().size(), AnimatedGif::Play::Loop);
    AnimaGif result;
    {
        canvas::ScopedPacer<FrameCapture> capture(surface.chart, gif, ticksPerFrame);
        quiz::DrawAnimaFrame(surface.chart);
        quiz::PlayAnimaScript(surface.chart, anima);
        capture->Finish();
        result.ticks = capture->Ticks();
    }
    result.frames = gif.Frames();
    result.file = gif.Finish();
    result.last = surface.chart.Picture().copy();
    return result;
}

} // namespace lms
