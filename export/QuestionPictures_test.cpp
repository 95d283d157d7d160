#include "AnimatedGif.h"
#include "QuestionPictures.h"
#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "canvas/Projection.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "testsupport/Pixels.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>
#include <cstring>
#include <functional>
#include <gif_lib.h>

namespace {

using testsupport::BgrAt;

QImage Rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The play as the test window runs it, with an instant pacer that hands over the picture at
// every tick boundary it passes.
qint64 Play(qint32 anima, const std::function<void(qint64 tick, const QImage&)>& atTick = {})
{
    class Watch : public canvas::InstantPacer
    {
    public:
        canvas::Chart* chart = nullptr;
        std::function<void(qint64, const QImage&)> atTick;
        void WaitTicks(int n) override
        {
            for (int k = 0; k < n && atTick; ++k)
                atTick(Ticks() + k, chart->Picture());
            InstantPacer::WaitTicks(n);
        }
    };
    ui::InstallFontSubstitutions();
    canvas::Chart chart;
    chart.resize(lms::kAnimaSize);
    chart.SetBackdrop(quiz::ChartAnimaBackdrop());
    canvas::ScopedPacer<Watch> pacer;
    pacer->chart = &chart;
    pacer->atTick = atTick;
    quiz::DrawAnimaFrame(chart);
    quiz::PlayAnimaScript(chart, anima);
    return pacer->Ticks();
}

struct Decoded
{
    QList<QImage> frames;
    QList<int> delaysMs;
};

Decoded Decode(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    Decoded d;
    QImage frame;
    while (reader.read(&frame)) {
        d.frames.push_back(Rgb32(frame));
        d.delaysMs.push_back(reader.nextImageDelay());
    }
    return d;
}

// The file as giflib reads it: whether it loops (the repeat count of its NETSCAPE2.0 extension,
// none without one), and each picture's delay in hundredths of a second.
struct GiflibRead
{
    bool read = false;
    std::optional<int> repeats;
    QList<int> delaysCs;
};

GiflibRead ReadWithGiflib(const QByteArray& file)
{
    struct Source
    {
        const QByteArray& bytes;
        qsizetype at = 0;
    } source { file };
    const InputFunc input = [](GifFileType* gif, GifByteType* into, int n) {
        auto* s = static_cast<Source*>(gif->UserData);
        const int got = int(std::min<qsizetype>(n, s->bytes.size() - s->at));
        std::memcpy(into, s->bytes.constData() + s->at, std::size_t(got));
        s->at += got;
        return got;
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, input, &error);
    GiflibRead out;
    if (!gif)
        return out;
    out.read = DGifSlurp(gif) == GIF_OK;
    for (int i = 0; out.read && i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int k = 0; k + 1 < image.ExtensionBlockCount; ++k) {
            const ExtensionBlock& b = image.ExtensionBlocks[k];
            const ExtensionBlock& next = image.ExtensionBlocks[k + 1];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11
                && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3
                && next.Bytes[0] == 1)
                out.repeats = next.Bytes[1] | next.Bytes[2] << 8;
        }
        GraphicsControlBlock control {};
        DGifSavedExtensionToGCB(gif, i, &control);
        out.delaysCs.push_back(control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return out;
}

// How a picture differs from the one it should be: the share of pixels not exactly alike, and
// the largest difference of a colour channel.
struct Difference
{
    double share = 0;
    int worst = 0;
};

Difference Compare(const QImage& got, const QImage& want)
{
    Difference d;
    qint64 off = 0;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
            if (g == w)
                continue;
            ++off;
            d.worst = std::max({ d.worst, std::abs(qRed(g) - qRed(w)),
                std::abs(qGreen(g) - qGreen(w)), std::abs(qBlue(g) - qBlue(w)) });
        }
    }
    d.share = double(off) / (qint64(want.width()) * want.height());
    return d;
}

} // namespace

class QuestionPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void diagram_data()
    {
        QTest::addColumn<int>("image");
        QTest::addColumn<QPoint>("fill"); // on a station's front face
        QTest::addColumn<QPoint>("link");
        QTest::addColumn<quint32>("linkColour");
        const QPoint tpsFace = canvas::Project(150, 105, 20);
        const QPoint psaFace = canvas::Project(15, 110, 20);
        const QPoint upperLink = canvas::Project(100, 40, 3);
        for (int id : { 135, 136, 137, 138 })
            QTest::addRow("routing %d", id) << id << tpsFace << upperLink << lms::kDiagramPen;
        QTest::newRow("link set 234: link 3 red")
            << 234 << psaFace << canvas::Project(120, 80, 4) << ui::bgr::Red;
        QTest::newRow("link set 235: link 1 black")
            << 235 << psaFace << canvas::Project(120, 40, 3) << ui::bgr::Black;
        QTest::newRow("link set 236: link 2 red")
            << 236 << psaFace << canvas::Project(120, 60, 4) << ui::bgr::Red;
        QTest::newRow("link set 237: the one link black")
            << 237 << psaFace << canvas::Project(120, 60, 3) << ui::bgr::Black;
    }
    void diagram()
    {
        QFETCH(int, image);
        QFETCH(QPoint, fill);
        QFETCH(QPoint, link);
        QFETCH(quint32, linkColour);
        const QImage picture = lms::DrawDiagram(image);
        QCOMPARE(picture.size(), lms::kDiagramSize);
        QCOMPARE(BgrAt(picture, fill), lms::kDiagramBrush);
        QCOMPARE(BgrAt(picture, link), linkColour);
        // The fixed colours make every export the same picture, and PNG keeps it pixel for pixel.
        QCOMPARE(Rgb32(lms::DrawDiagram(image)), Rgb32(picture));
        QCOMPARE(Rgb32(QImage::fromData(lms::DiagramPng(image), "PNG")), Rgb32(picture));
    }

    void noDiagram_data()
    {
        QTest::addColumn<int>("image");
        QTest::newRow("none") << 0;
        QTest::newRow("just past the routing ids") << 139;
        QTest::newRow("just before the link-set ids") << 233;
    }
    void noDiagram()
    {
        QFETCH(int, image);
        QVERIFY(lms::DrawDiagram(image).isNull());
        QVERIFY(lms::DiagramPng(image).isEmpty());
    }

    void anima_data()
    {
        QTest::addColumn<int>("anima");
        QTest::newRow("440, the shortest") << 440;
        QTest::newRow("344, the longest") << 344;
        QTest::newRow("426, a corrupted unit") << 426;
        QTest::newRow("423, shared by two questions") << 423;
    }
    void anima()
    {
        QFETCH(int, anima);
        const lms::AnimaGif gif = lms::DrawAnimaGif(anima);
        QVERIFY(!gif.file.isEmpty());
        // Loops for ever, holding the last picture about 3 s longer than a picture shows.
        const GiflibRead read = ReadWithGiflib(gif.file);
        QVERIFY(read.read);
        QCOMPARE(read.repeats, 0);
        QCOMPARE(read.delaysCs.size(), gif.frames);
        QVERIFY2(read.delaysCs.last() >= lms::kLastPictureHoldCs
                && read.delaysCs.last() <= lms::kLastPictureHoldCs + 100,
            qPrintable(QString::number(read.delaysCs.last())));

        constexpr int kFrameMs = lms::kTicksPerFrame * canvas::kTickMs;
        QList<QImage> expected; // the surface at every frame boundary, as the program plays it
        const qint64 ticks = Play(anima, [&](qint64 tick, const QImage& picture) {
            if (tick % lms::kTicksPerFrame == 0)
                expected.push_back(Rgb32(picture));
        });
        QCOMPARE(gif.ticks, ticks);

        const Decoded decoded = Decode(gif.file);
        QCOMPARE(decoded.frames.size(), gif.frames);
        QVERIFY(decoded.frames.size() > 1);
        QCOMPARE(decoded.frames[0].size(), lms::kAnimaSize);

        // At every frame boundary the GIF shows what the surface showed then: the flat colours
        // exactly, the shades of antialiased text near enough; it ends on the play's last picture
        // and lasts as long as the play.
        const auto near = [](const QImage& got, const QImage& want) {
            const Difference d = Compare(got, want);
            return d.share < 0.02 && d.worst <= 24;
        };
        QVERIFY(near(decoded.frames.last(), Rgb32(gif.last)));
        qint64 shownUntil = 0;
        qsizetype frame = -1;
        for (qsizetype k = 0; k < expected.size(); ++k) {
            while (shownUntil <= k * kFrameMs)
                shownUntil += decoded.delaysMs[++frame];
            QVERIFY2(near(decoded.frames[frame], expected[k]),
                qPrintable(QString("at %1 ms").arg(k * kFrameMs)));
        }
        qint64 total = 0;
        for (int ms : decoded.delaysMs.mid(0, decoded.delaysMs.size() - 1))
            total += ms;
        QVERIFY(std::abs(total - ticks * canvas::kTickMs) <= kFrameMs);
    }

    void changedRect_data()
    {
        QTest::addColumn<QList<QPoint>>("changed");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("nothing") << QList<QPoint> {} << QRect();
        QTest::newRow("one pixel") << QList<QPoint> { { 3, 2 } } << QRect(3, 2, 1, 1);
        QTest::newRow("two corners") << QList<QPoint> { { 0, 9 }, { 9, 0 } } << QRect(0, 0, 10, 10);
        QTest::newRow("a column") << QList<QPoint> { { 4, 1 }, { 4, 7 } } << QRect(4, 1, 1, 7);
    }
    void changedRect()
    {
        QFETCH(QList<QPoint>, changed);
        QFETCH(QRect, rect);
        QImage a(10, 10, QImage::Format_RGB32);
        a.fill(Qt::white);
        QImage b = a;
        for (const QPoint& p : changed)
            b.setPixel(p, qRgb(1, 2, 3));
        QCOMPARE(lms::ChangedRect(a, b), rect);
    }

    // Frames of at most 256 colours come out exactly, each with the colours it needs; a frame
    // equal to the one before it lengthens that one.
    void exactColours()
    {
        QImage first(64, 8, QImage::Format_RGB32);
        first.fill(Qt::white);
        QImage second = first;
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 4; ++y)
                second.setPixel(x, y, qRgb(x * 4, 255 - x * 4, y * 60)); // 256 new colours
        }
        lms::AnimatedGif gif(first.size());
        gif.AddFrame(first, 2);
        gif.AddFrame(second, 2);
        gif.AddFrame(second, 3);
        const Decoded decoded = Decode(gif.Finish());
        QCOMPARE(decoded.frames.size(), 2);
        QCOMPARE(decoded.delaysMs, (QList<int> { 20, 50 }));
        QCOMPARE(decoded.frames[0], first);
        QCOMPARE(decoded.frames[1], second);
    }

    // The loop extension only where asked for, before the first picture, read by giflib.
    void loop_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::newRow("plays once") << false;
        QTest::newRow("loops") << true;
    }
    void loop()
    {
        QFETCH(bool, loop);
        QImage first(8, 8, QImage::Format_RGB32);
        first.fill(Qt::white);
        QImage second = first;
        second.setPixel(2, 3, qRgb(10, 20, 30));
        lms::AnimatedGif gif(
            first.size(), loop ? lms::AnimatedGif::Play::Loop : lms::AnimatedGif::Play::Once);
        gif.AddFrame(first, 2);
        gif.AddFrame(second, 300);
        const QByteArray file = gif.Finish();
        const GiflibRead read = ReadWithGiflib(file);
        QVERIFY(read.read);
        QCOMPARE(read.delaysCs, (QList<int> { 2, 300 }));
        QCOMPARE(read.repeats, loop ? std::optional<int>(0) : std::nullopt);
        // Qt's reader, as a browser, decodes both pictures all the same.
        QCOMPARE(Decode(file).frames.size(), 2);
    }

    // Past 256 colours the most used ones stay exact and the rare ones take the nearest.
    void manyColours()
    {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(qRgb(200, 100, 50));
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 10; ++y)
                picture.setPixel(x, y, qRgb(x * 4, y * 25, 7)); // 640 rare colours
        }
        lms::AnimatedGif gif(picture.size());
        gif.AddFrame(picture, 2);
        const Decoded decoded = Decode(gif.Finish());
        QCOMPARE(decoded.frames.size(), 1);
        const QImage& got = decoded.frames[0];
        QCOMPARE(got.pixel(30, 40), picture.pixel(30, 40));
        QVERIFY(Compare(got, picture).worst <= 40);
    }
};

QTEST_MAIN(QuestionPicturesTest)
#include "QuestionPictures_test.moc"
