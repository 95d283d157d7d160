/*
 * Checks what a Chart draws by reading back single pixels or whole pictures and comparing them
 * with known colours or with another picture. A test brings its own chart to a known state, mostly
 * through Prepare, applies a drawing step, a state change or an event, and then probes the result.
 * Probe positions are worked out by hand from the projection, in which depth z moves a point z
 * pixels right and z pixels up. The picture can be read without showing the widget, so a window is
 * opened only where repaints, hiding, frames, input, focus or the scale factor matter. Colours are
 * kept as BGR numbers and go through Bgr to be compared with pixels.
 */
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "canvas/Projection.h"
#include "ui/Fonts.h"
#include "ui/TickCount.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>

using canvas::Chart;
namespace bgr = ui::bgr;

namespace {

// All three bytes are equal, so this gray is the same in BGR and RGB order. Pen, brush and back
// must stay three different colours, or a probe could not tell outline, face and backdrop apart.
constexpr quint32 kBack = 0xEBEBEB;
constexpr quint32 kPen = bgr::Navy;
constexpr quint32 kBrush = bgr::Yellow;

// A flat backdrop in one colour, so that every pixel not drawn reads as kBack.
canvas::ChartBackdrop FlatBackdrop()
{
    // Each feature that would put another colour on the chart is switched off: an empty wall pen
    // leaves no wall outline, and bevel 0 leaves the outermost pixels in kBack too. With the bevel
    // and walls of the backdrop test, pixel (0, 40) would be white and (4, 40) silver.
    canvas::ChartBackdrop backdrop;
    backdrop.panelColor = kBack;
    backdrop.backWallColor = kBack;
    backdrop.walls3D = false;
    backdrop.wallPenColor.reset();
    backdrop.bevelWidth = 0;
    return backdrop;
}

// Fixes size, backdrop, pen and brush; pen width and font stay as a new Chart has them, so a test
// that depends on those sets them itself. The probes count on the default 200 x 120: a larger or
// smaller chart needs its own size passed in.
void Prepare(Chart& chart, QSize size = { 200, 120 })
{
    chart.resize(size);
    chart.SetBackdrop(FlatBackdrop());
    chart.SetPenColor(kPen);
    chart.SetBrushColor(kBrush);
}

// The one place where the BGR numbers of this test become a QColor, through the same
// ui::ColorFromBgr for expected pixels of every kind.
QColor Bgr(quint32 value)
{
    return ui::ColorFromBgr(value);
}

// What a probed pixel should show.
enum class Expect { Pen, Brush, DarkBrush, Back };

// Position in design pixels, not device pixels, so the same rows hold at scale factor 1 and 2.
struct Probe
{
    QPoint at;
    Expect expect;
};

// Maps the role of a pixel to its colour under the state Prepare sets. A drawing that changes the
// pen or brush colour can't use it, since the result comes from the constants and not from the
// chart.
QColor Expected(Expect expect)
{
    // There is no default branch, so a compiler that checks switches over enums can report an
    // enumerator added without a colour.
    switch (expect) {
    case Expect::Pen:
        return Bgr(kPen);
    case Expect::Brush:
        return Bgr(kBrush);
    case Expect::DarkBrush:
        return canvas::DarkSide(Bgr(kBrush));
    case Expect::Back:
        return Bgr(kBack);
    }
    // Reached only by a value outside the enumerators; the result is then an invalid QColor.
    return {};
}

using DrawOn = std::function<void(Chart&)>;

} // namespace

// QTest keeps column values in QVariant, so both types must be known to the meta-type system
// before addColumn and QFETCH use them. The macro has to stand outside any namespace, which is why
// it follows the closing brace above.
Q_DECLARE_METATYPE(DrawOn)
Q_DECLARE_METATYPE(QList<Probe>)

class ChartTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs slots by name: it runs x_data first to fill the table, then x once for each row.
    // Renaming one of a pair without the other leaves the test without its rows. Column names and
    // types must likewise match the QFETCH lines exactly.
    void geometry_data();
    void geometry();
    void textSitsOnTheBrushOfItsTime();
    void stateIsKeptUntilChanged();
    void font_data();
    void font();
    void positiveHeightIsTheCellHeight_data();
    void positiveHeightIsTheCellHeight();
    void fontSizeIsKeptAsHeight_data();
    void fontSizeIsKeptAsHeight();
    void backdrop_data();
    void backdrop();
    void clearChartLeavesOnlyTheBackdrop();
    void captionsMeetTheRaisedFaces_data();
    void captionsMeetTheRaisedFaces();
    void eraseByDrawingOverLeavesNoTrace();
    void pictureSurvivesHidingAndRepaints();
    void pictureIsRedrawnAtANewSize();
    void pictureIsKeptPastTheLog_data();
    void pictureIsKeptPastTheLog();
    void hiddenSurfaceGivesBackWhatItCanRedraw_data();
    void hiddenSurfaceGivesBackWhatItCanRedraw();
    void everyChangeReachesTheScreen();
    void aStepIsShownByOneRepaint();
    void framesFallOnTicks();
    void textAgainInAnotherStateIsDrawnInIt_data();
    void textAgainInAnotherStateIsDrawnInIt();
    void clickedOnLeftClickOnly();
    void keysClickLikeAClick_data();
    void keysClickLikeAClick();
    void focusFrameShowsOnlyWithTheFocus();
    void hiDpi();
};

void ChartTest::geometry_data()
{
    // The drawing itself is a column, so that one test body serves all shapes. The lambdas capture
    // nothing and get the chart as an argument, because they are stored before the chart of their
    // row exists.
    QTest::addColumn<DrawOn>("draw");
    QTest::addColumn<QList<Probe>>("probes");
    using E = Expect;

    // Front face 20..60 x 40..70 moved by depth 4 to 24..64 x 36..66, back face 4 further.
    QTest::newRow("box with dark sides: front, raised top and right faces, nothing beyond")
        << DrawOn([](Chart& c) { c.DrawBox(20, 60, 40, 70, 4, 8); })
        << QList<Probe> { { { 24, 50 }, E::Pen }, { { 64, 50 }, E::Pen }, { { 40, 36 }, E::Pen },
               { { 40, 66 }, E::Pen }, { { 40, 50 }, E::Brush }, { { 40, 34 }, E::DarkBrush },
               { { 66, 50 }, E::DarkBrush }, { { 40, 32 }, E::Pen }, { { 68, 50 }, E::Pen },
               { { 40, 31 }, E::Back }, { { 69, 50 }, E::Back }, { { 23, 50 }, E::Back },
               { { 40, 67 }, E::Back }, { { 25, 33 }, E::Back }, { { 66, 65 }, E::Back } };
    // The last argument turns the darkening off, not the side faces: the same two side pixels are
    // still painted, now in the plain brush. eraseByDrawingOverLeavesNoTrace depends on this form.
    QTest::newRow("box with dark sides off: sides in the brush itself")
        << DrawOn([](Chart& c) { c.DrawBox(20, 60, 40, 70, 4, 8, false); })
        << QList<Probe> { { { 40, 34 }, E::Brush }, { { 66, 50 }, E::Brush },
               { { 40, 50 }, E::Brush }, { { 64, 50 }, E::Pen } };
    // With both depths 0 the front face stays at 20..60 x 40..70 and the back face coincides with
    // it. One pixel above the top edge, y 39, and one right of the right edge, x 61, must
    // therefore be untouched.
    QTest::newRow("box without depth has no side faces")
        << DrawOn([](Chart& c) { c.DrawBox(20, 60, 40, 70, 0, 0); })
        << QList<Probe> { { { 20, 40 }, E::Pen }, { { 60, 70 }, E::Pen }, { { 40, 55 }, E::Brush },
               { { 40, 39 }, E::Back }, { { 61, 55 }, E::Back } };
    // The nearer depth is the front whichever comes first: 8, 4 puts the front edge at x 20 + 4 =
    // 24 and the back edge at x 60 + 8 = 68, as 4, 8 does.
    QTest::newRow("box with its depths reversed is the same box")
        << DrawOn([](Chart& c) { c.DrawBox(20, 60, 40, 70, 8, 4); })
        << QList<Probe> { { { 24, 50 }, E::Pen }, { { 40, 34 }, E::DarkBrush },
               { { 68, 50 }, E::Pen }, { { 69, 50 }, E::Back } };
    // Depth 3 moves the line from x 10..50, y 30 to x 13..53, y 27. Pixels 12 and 54 catch an end
    // that is one too long, rows 26 and 28 a line that is too thick or blurred.
    QTest::newRow("horizontal line includes both ends, at its depth")
        << DrawOn([](Chart& c) { c.DrawHLine(10, 50, 30, 3); })
        << QList<Probe> { { { 13, 27 }, E::Pen }, { { 53, 27 }, E::Pen }, { { 30, 27 }, E::Pen },
               { { 12, 27 }, E::Back }, { { 54, 27 }, E::Back }, { { 30, 26 }, E::Back },
               { { 30, 28 }, E::Back } };
    // The arguments are x, then the two y values, then the depth: x 40 becomes 42 and y 10..50
    // becomes 8..48.
    QTest::newRow("vertical line includes both ends, at its depth")
        << DrawOn([](Chart& c) { c.DrawVLine(40, 10, 50, 2); })
        << QList<Probe> { { { 42, 8 }, E::Pen }, { { 42, 48 }, E::Pen }, { { 42, 7 }, E::Back },
               { { 42, 49 }, E::Back }, { { 41, 30 }, E::Back }, { { 43, 30 }, E::Back } };
    // A painter may leave out the last pixel of a line; here (30, 20) has to be drawn and (31, 20)
    // has not.
    QTest::newRow("line on the front plane, ends included")
        << DrawOn([](Chart& c) { c.DrawLine(10, 10, 30, 20); })
        << QList<Probe> { { { 10, 10 }, E::Pen }, { { 30, 20 }, E::Pen }, { { 31, 20 }, E::Back },
               { { 10, 11 }, E::Back } };
    // Both ends take the same depth, so (10, 40) becomes (15, 35) and (40, 40) becomes (45, 35).
    // The unmoved start point must stay empty.
    QTest::newRow("line placed at depth 5")
        << DrawOn([](Chart& c) { c.DrawLine3D(10, 40, 40, 40, 5); })
        << QList<Probe> { { { 15, 35 }, E::Pen }, { { 45, 35 }, E::Pen }, { { 10, 40 }, E::Back },
               { { 46, 35 }, E::Back } };
    // An odd width spreads evenly about the line: 3 pixels at y 50 fill rows 49 to 51.
    QTest::newRow("wide pen: three pixels across")
        << DrawOn([](Chart& c) {
               c.SetPenWidth(3);
               c.DrawHLine(20, 60, 50, 0);
           })
        << QList<Probe> { { { 40, 49 }, E::Pen }, { { 40, 50 }, E::Pen }, { { 40, 51 }, E::Pen },
               { { 40, 48 }, E::Back }, { { 40, 52 }, E::Back } };
    // The bounds are inclusive, as for boxes: 20 and 40 both carry the outline, so the shape is 21
    // pixels across with its centre at 30.
    QTest::newRow("ellipse: pen outline, brush inside, corners untouched")
        << DrawOn([](Chart& c) { c.DrawEllipse(20, 20, 40, 40); })
        << QList<Probe> { { { 30, 30 }, E::Brush }, { { 20, 30 }, E::Pen }, { { 40, 30 }, E::Pen },
               { { 30, 20 }, E::Pen }, { { 21, 21 }, E::Back }, { { 19, 30 }, E::Back },
               { { 41, 30 }, E::Back } };
    // Bounds 49..51 hold three pixels each way, all taken by the pen, corners included, so no
    // brush shows. Compare the larger ellipse above, whose corners stay empty.
    QTest::newRow("2 x 2 ellipse is a dot in the pen colour")
        << DrawOn([](Chart& c) { c.DrawEllipse(49, 59, 51, 61); })
        << QList<Probe> { { { 50, 60 }, E::Pen }, { { 49, 59 }, E::Pen }, { { 51, 61 }, E::Pen },
               { { 48, 60 }, E::Back }, { { 52, 60 }, E::Back }, { { 50, 62 }, E::Back } };
}

// The chart is never shown: the drawing calls must reach the retained picture by themselves,
// without a paint event.
void ChartTest::geometry()
{
    QFETCH(DrawOn, draw);
    QFETCH(QList<Probe>, probes);
    Chart chart;
    Prepare(chart);
    draw(chart);
    for (const Probe& probe : probes) {
        const QColor got = chart.PixelColor(probe.at.x(), probe.at.y());
        // Compared as rgb() values, because QColor's own equality also looks at how a colour is
        // specified. QFAIL leaves the function, so a row reports its first wrong pixel only.
        if (got.rgb() != Expected(probe.expect).rgb())
            QFAIL(qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                 .arg(probe.at.x())
                                 .arg(probe.at.y())
                                 .arg(got.name(), Expected(probe.expect).name())));
    }
}

// A text fills its cell with the brush that is current when it is drawn. The later change to lime
// must not reach back to the first text, which stays on aqua.
void ChartTest::textSitsOnTheBrushOfItsTime()
{
    Chart chart;
    Prepare(chart);
    chart.SetBrushColor(bgr::Aqua);
    chart.DrawText(10, 10, QStringLiteral("ЗНСЕ"));
    chart.SetBrushColor(bgr::Lime);
    chart.DrawText(10, 40, QStringLiteral("ЗНСЕ"));
    chart.DrawText3D(10, 80, 4, QStringLiteral("  ")); // blanks still paint their background

    // The top row of a text's cell is its internal leading: no glyph there.
    QCOMPARE(chart.PixelColor(10, 10).rgb(), Bgr(bgr::Aqua).rgb());
    QCOMPARE(chart.PixelColor(10, 40).rgb(), Bgr(bgr::Lime).rgb());
    // The text at (10, 80) with depth 4 has its cell's corner at (10 + 4, 80 - 4) = (14, 76).
    QCOMPARE(chart.PixelColor(14, 76).rgb(), Bgr(bgr::Lime).rgb());
    // One pixel left of the cell and one pixel above it: the rectangle starts exactly at the given
    // point, with no margin.
    QCOMPARE(chart.PixelColor(9, 10).rgb(), Bgr(kBack).rgb());
    QCOMPARE(chart.PixelColor(10, 9).rgb(), Bgr(kBack).rgb());
    // The unprojected corner lies left of the moved cell, which starts at x 14, so nothing may be
    // painted there.
    QCOMPARE(chart.PixelColor(10, 80).rgb(), Bgr(kBack).rgb());
}

// Every setter is given a value and then drawing, clearing and a new backdrop follow; none of
// these may reset pen, brush or font.
void ChartTest::stateIsKeptUntilChanged()
{
    Chart chart;
    Prepare(chart);
    chart.SetPenColor(bgr::Red);
    chart.SetPenWidth(3);
    chart.SetBrushColor(bgr::Blue);
    chart.SetFontColor(bgr::Maroon);
    chart.SetFontSize(7);
    chart.SetFontStyleBold(true);
    chart.SetFontName(QStringLiteral("DejaVu Sans"));
    chart.DrawBox(10, 20, 10, 20, 0, 0);
    chart.DrawText(30, 10, QStringLiteral("x"));
    chart.ClearChart();
    chart.SetBackdrop(FlatBackdrop());

    const canvas::ChartState& state = chart.State();
    QCOMPARE(state.penColor, bgr::Red);
    QCOMPARE(state.penWidth, 3);
    QCOMPARE(state.brushColor, bgr::Blue);
    QCOMPARE(state.fontColor, bgr::Maroon);
    // Font size 7 was stored as a pixel height: 7 * 96 / 72 = 9.33, rounded to 9, with a minus
    // sign for character height as opposed to cell height.
    QCOMPARE(state.fontHeight, -9);
    QVERIFY(state.fontBold);
    QCOMPARE(state.fontName, QStringLiteral("DejaVu Sans"));
    // ... and it is what the next drawing uses.
    chart.DrawHLine(50, 90, 60, 0);
    // Row 61 and not 60: a 3 pixel pen at y 60 covers 59..61, so this pixel proves the kept width
    // as well as the colour.
    QCOMPARE(chart.PixelColor(70, 61).rgb(), Bgr(bgr::Red).rgb());
    chart.DrawBox(50, 90, 80, 100, 0, 0);
    QCOMPARE(chart.PixelColor(70, 90).rgb(), Bgr(bgr::Blue).rgb());
}

void ChartTest::font_data()
{
    // The heights in these rows are all negative, as the test passes -height on as a pixel size.
    // Positive heights mean something else and have their own test below.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::newRow("default face, 8 points bold") << QStringLiteral("Arial") << -11 << true;
    QTest::newRow("7 points normal") << QStringLiteral("Arial") << -9 << false;
    QTest::newRow("another face") << QStringLiteral("DejaVu Sans") << -11 << true;
    QTest::newRow("narrowed design face") << QStringLiteral("MS Sans Serif") << -11 << false;
    QTest::newRow("large character height") << QStringLiteral("Arial") << -24 << false;
}

// The opaque rectangle is the text's advance by the cell height of the font the state names.
void ChartTest::font()
{
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(bool, bold);
    const QString text = QStringLiteral("Управление 49  1");
    Chart chart;
    // The chart has to be wider than the longest text and higher than the tallest cell, since the
    // pixel just past each edge is read as well.
    Prepare(chart, { 300, 60 });
    chart.SetFontName(name);
    chart.SetFontHeight(height);
    chart.SetFontStyleBold(bold);
    chart.DrawText(0, 0, text);

    // The expected size comes from ui::DesignFont and not from fixed numbers, so the test holds
    // with whatever fonts the machine supplies for these names.
    const QFontMetrics metrics(ui::DesignFont(name, -height, bold ? ui::Bold : ui::Regular));
    const int width = metrics.horizontalAdvance(text);
    // Drawing at (0, 0) makes coordinates equal to sizes: a text 100 pixels wide fills x 0..99,
    // and x 100 is back again. Reading both sides of an edge, here and for the height, pins it to
    // the pixel.
    QCOMPARE(chart.PixelColor(width - 1, 0).rgb(), Bgr(kBrush).rgb());
    QCOMPARE(chart.PixelColor(width, 0).rgb(), Bgr(kBack).rgb());
    QCOMPARE(chart.PixelColor(0, metrics.height() - 1).rgb(), Bgr(kBrush).rgb());
    QCOMPARE(chart.PixelColor(0, metrics.height()).rgb(), Bgr(kBack).rgb());
}

void ChartTest::positiveHeightIsTheCellHeight_data()
{
    // A positive height asks for the whole cell, with leading, while a negative one asks for the
    // character height only.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cellHeight");
    // "System" exists in one size only: asked for 8, it gives its own 16-pixel cell.
    QTest::newRow("System, height 8") << QStringLiteral("System") << 8 << 16;
    QTest::newRow("Arial, height 13") << QStringLiteral("Arial") << 13 << 13;
    QTest::newRow("Arial, height 24") << QStringLiteral("Arial") << 24 << 24;
}

// The text's opaque rectangle (its cell) is as high as the height asks, give or take a pixel.
void ChartTest::positiveHeightIsTheCellHeight()
{
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(int, cellHeight);
    Chart chart;
    Prepare(chart);
    chart.SetFontName(name);
    chart.SetFontHeight(height);
    chart.DrawText(0, 0, QStringLiteral("    ")); // blanks: only the rectangle shows
    int cell = 0;
    // Counts brush rows down from the top, so a cell of 13 rows ends the loop at 13. The back
    // colour below the text stops it: the tallest row asks for 24 in a chart 120 high.
    while (chart.PixelColor(0, cell).rgb() == Bgr(kBrush).rgb())
        ++cell;
    QVERIFY2(std::abs(cell - cellHeight) <= 1, qPrintable(QString::number(cell)));
}

void ChartTest::fontSizeIsKeptAsHeight_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");
    // Points become pixels at 96 to the inch: 8 * 96 / 72 = 10.67 gives 11 and 14 * 96 / 72 =
    // 18.67 gives 19.
    QTest::newRow("7 points are 9 px") << 7 << -9;
    QTest::newRow("8 points are 11 px") << 8 << -11;
    QTest::newRow("14 points are 19 px") << 14 << -19;
}

void ChartTest::fontSizeIsKeptAsHeight()
{
    QFETCH(int, points);
    QFETCH(int, height);
    Chart chart;
    // Starts from a positive height, so SetFontSize has to replace both the value and its sign.
    chart.SetFontHeight(16);
    chart.SetFontSize(points);
    QCOMPARE(chart.State().fontHeight, height);
    // The way back also has to round: 9 * 72 / 96 = 6.75 must read as 7 points, and 11 pixels,
    // 8.25 points, as 8.
    QCOMPARE(chart.FontSize(), points);
}

void ChartTest::backdrop_data()
{
    QTest::addColumn<canvas::ChartBackdrop>("backdrop");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<quint32>>("colours");

    // 120 x 80 chart, bevel 1, border 0, walls 8 deep: front plane x 1..110, y 9..78;
    // back wall x 9..118, y 1..70.
    canvas::ChartBackdrop filled;
    // Only the two fills are set; walls, bevel and wall pen keep the defaults of ChartBackdrop,
    // and the expected colours rely on them.
    filled.panelColor = 0xD7D7D7;
    filled.backWallColor = 0xEBEBEB;
    // Points in order: back wall, left wall, floor, two panel corners, the light and dark bevel
    // sides, and the wall outline. The corners lie outside the slanted walls: at x 2 the left wall
    // starts at y 8, so (2, 3) is panel, and at y 76 the floor ends at x 112, so (116, 76) is too.
    QTest::newRow("back wall filled, silver walls, raised bevel")
        << filled
        << QList<QPoint> { { 60, 40 }, { 4, 40 }, { 60, 75 }, { 2, 3 }, { 116, 76 }, { 0, 40 },
               { 119, 40 }, { 9, 40 } }
        << QList<quint32> { 0xEBEBEB, bgr::Silver, bgr::Silver, 0xD7D7D7, 0xD7D7D7, bgr::White,
               bgr::Gray, bgr::Black };

    // An empty back wall colour means no fill, not black. The side wall at (4, 40) is still
    // painted silver.
    canvas::ChartBackdrop clear;
    clear.panelColor = 15658734;
    clear.backWallColor.reset();
    QTest::newRow("clear back wall shows the panel")
        << clear << QList<QPoint> { { 60, 40 }, { 4, 40 } }
        << QList<quint32> { 15658734, bgr::Silver };

    // The border pushes the walls in by one: x 0 is bevel, x 1 panel, and the front edge of the
    // left wall, drawn in the wall pen, moves from x 1 to x 2.
    canvas::ChartBackdrop bordered = filled;
    bordered.borderWidth = 1;
    QTest::newRow("border width 1 keeps a panel frame inside the bevel")
        << bordered << QList<QPoint> { { 1, 40 }, { 2, 40 }, { 60, 40 } }
        << QList<quint32> { 0xD7D7D7, bgr::Black, 0xEBEBEB };

    // The same four places that show wall, floor and panel corners in the first row all fall on
    // the back wall here, as it takes the room the depth used.
    canvas::ChartBackdrop flat = filled;
    flat.walls3D = false;
    flat.wallPenColor.reset();
    QTest::newRow("without 3D walls the back wall fills the inside")
        << flat << QList<QPoint> { { 4, 40 }, { 60, 75 }, { 2, 3 }, { 116, 76 } }
        << QList<quint32> { 0xEBEBEB, 0xEBEBEB, 0xEBEBEB, 0xEBEBEB };
}

void ChartTest::backdrop()
{
    QFETCH(canvas::ChartBackdrop, backdrop);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<quint32>, colours);
    Chart chart;
    chart.resize(120, 80);
    chart.SetBackdrop(backdrop);
    // points and colours are parallel lists and must have the same length, because the loop runs
    // over points and indexes colours.
    for (int i = 0; i < points.size(); ++i) {
        const QPoint p = points[i];
        QVERIFY2(chart.PixelColor(p.x(), p.y()).rgb() == Bgr(colours[i]).rgb(),
            qPrintable(QStringLiteral("at (%1, %2): %3")
                           .arg(p.x())
                           .arg(p.y())
                           .arg(chart.PixelColor(p.x(), p.y()).name())));
    }
}

void ChartTest::clearChartLeavesOnlyTheBackdrop()
{
    Chart chart;
    chart.resize(120, 80);
    // QImage shares its data until one side changes, so this copy keeps the empty state while the
    // chart goes on drawing.
    const QImage empty = chart.Picture();
    chart.DrawBox(10, 100, 10, 70, 0, 5);
    chart.DrawText(20, 20, QStringLiteral("text"));
    // Guards the final comparison: without it, a chart that drew nothing at all would pass.
    QVERIFY(chart.Picture() != empty);
    chart.ClearChart();
    QCOMPARE(chart.Picture(), empty);
}

void ChartTest::captionsMeetTheRaisedFaces_data()
{
    // Built from two corner points, because right() and bottom() then give back exactly the
    // numbers put in. Built from a size, they would be one less than left plus width and top plus
    // height.
    QTest::addColumn<QRect>("box"); // left, top, right, bottom as the drawing gives them
    QTest::addColumn<int>("z0");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<quint32>("brush");
    // The block diagram writes its captions 3 px above boxes at depth 4 (default font, bold).
    QTest::newRow("block caption over link state control")
        << QRect(QPoint(175, 40), QPoint(305, 70)) << 4 << QPoint(220, 37)
        << QStringLiteral(" Управление") << 8 << bgr::Yellow;
    // The front face spans rows 200 - 4 = 196 to 225 - 4 = 221, and its inside 197 to 220. A line
    // starting at 208 thus has 13 rows at most.
    QTest::newRow("second line of the bottom block")
        << QRect(QPoint(130, 200), QPoint(350, 225)) << 4 << QPoint(140, 208)
        << QStringLiteral("бок, защита от ложных флагов") << 8 << bgr::Yellow;
    QTest::newRow("longest caption fits the bottom block")
        << QRect(QPoint(130, 200), QPoint(350, 225)) << 4 << QPoint(140, 197)
        << QStringLiteral("Деление на СЕ, обнаружение оши-") << 8 << bgr::Yellow;
    // A unit on the upper lane carries its label inside its face (7 points, bold).
    QTest::newRow("unit label inside the unit")
        << QRect(QPoint(100, 45), QPoint(133, 65)) << 2 << QPoint(104, 48)
        << QStringLiteral("49  1") << 7 << 16511571u;
}

// Drawn as the diagrams draw them: box, then text; the text's rectangle must lie on the box's front
// face, inside its outline, with face colour left to its right.
void ChartTest::captionsMeetTheRaisedFaces()
{
    QFETCH(QRect, box);
    QFETCH(int, z0);
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(quint32, brush);
    Chart chart;
    Prepare(chart, { 481, 265 });
    chart.SetPenColor(bgr::Black);
    chart.SetBrushColor(brush);
    chart.SetFontStyleBold(true);
    chart.SetFontSize(points);
    // DrawBox takes left, right, top, bottom, not the left, top, right, bottom order of the
    // column. The box is 4 deep in each row.
    chart.DrawBox(box.left(), box.right(), box.top(), box.bottom(), z0, z0 + 4);
    chart.SetBrushColor(bgr::White); // mark the text's rectangle
    chart.DrawText(at.x(), at.y(), text);

    const QFontMetrics metrics(
        ui::DesignFont(chart.State().fontName, -chart.State().fontHeight, ui::Bold));
    const QRect textRect(at, QSize(metrics.horizontalAdvance(text), metrics.height()));
    // Project(0, 0, z0) is the bare offset of the depth: for the first row (4, -4), which takes
    // 175..305 x 40..70 to 179..309 x 36..66.
    const QRect face = box.translated(canvas::Project(0, 0, z0));
    // Shrinking by one on each side leaves out the one pixel outline. In the first row the inside
    // starts at y 37, just where the caption starts.
    QVERIFY2(face.adjusted(1, 1, -1, -1).contains(textRect),
        qPrintable(QStringLiteral("text %1,%2 %3x%4 on face %5,%6..%7,%8")
                       .arg(textRect.x())
                       .arg(textRect.y())
                       .arg(textRect.width())
                       .arg(textRect.height())
                       .arg(face.left())
                       .arg(face.top())
                       .arg(face.right())
                       .arg(face.bottom())));
    // Ties the metrics to the real drawing: if the white rectangle were wider than computed, this
    // pixel would be white, and if the text filled the face, it would be outline.
    QCOMPARE(chart.PixelColor(textRect.right() + 1, textRect.top()).rgb(), Bgr(brush).rgb());
}

// The animations move a unit by drawing over its old place in the colour beneath; that must cover
// every pixel the unit took, sides and outline included.
void ChartTest::eraseByDrawingOverLeavesNoTrace()
{
    Chart chart;
    Prepare(chart);
    const QImage before = chart.Picture();
    chart.SetPenWidth(3);
    chart.DrawBox(30, 63, 45, 65, 2, 4);
    chart.DrawEllipse(100, 50, 106, 56);
    chart.DrawHLine(20, 80, 90, 3);
    chart.SetPenColor(kBack);
    chart.SetBrushColor(kBack);
    // Darkening must be off here: otherwise the sides would come out in the dark side of kBack and
    // stay visible. The pen width stays 3 from the first drawing, as a thinner outline would leave
    // a rim.
    chart.DrawBox(30, 63, 45, 65, 2, 4, false);
    chart.DrawEllipse(100, 50, 106, 56);
    chart.DrawHLine(20, 80, 90, 3);
    QCOMPARE(chart.Picture(), before);
}

void ChartTest::pictureSurvivesHidingAndRepaints()
{
    QWidget window;
    window.resize(300, 200);
    // The window is the parent and deletes the chart, so the chart is used through a plain
    // pointer.
    auto* chart = new Chart(&window);
    chart->setGeometry(10, 10, 200, 120);
    Prepare(*chart);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chart->DrawBox(20, 60, 40, 70, 4, 8);
    const QImage drawn = chart->Picture();

    window.hide();
    // Lets the events of hiding be handled before the window is shown again.
    QTest::qWait(20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chart->repaint();
    chart->move(40, 30); // a layout move

    QCOMPARE(chart->Picture(), drawn);
    // Picture() shows what is retained, grab() what the widget paints; both have to be right. The
    // grab is in device pixels, hence the ratio on the positions.
    const QImage shown = chart->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    QCOMPARE(shown.pixelColor(QPoint(40, 50) * ratio).rgb(), Bgr(kBrush).rgb());
    QCOMPARE(shown.pixelColor(QPoint(66, 50) * ratio).rgb(), canvas::DarkSide(Bgr(kBrush)).rgb());
}

void ChartTest::pictureIsRedrawnAtANewSize()
{
    Chart chart;
    Prepare(chart);
    chart.DrawBox(20, 60, 40, 70, 4, 8);
    chart.DrawText(150, 100, QStringLiteral("keep"));
    chart.resize(260, 150);
    // The picture follows the widget's size times the device ratio: 260 x 150 at ratio 1, 520 x
    // 300 at ratio 2.
    QCOMPARE(chart.Picture().size(), QSize(260, 150) * chart.devicePixelRatioF());
    QCOMPARE(chart.PixelColor(40, 50).rgb(), Bgr(kBrush).rgb());
    QCOMPARE(chart.PixelColor(150, 100).rgb(), Bgr(kBrush).rgb());
    // Lies outside the old 200 x 120, so the backdrop has to be painted over the new area too.
    QCOMPARE(chart.PixelColor(250, 140).rgb(), Bgr(kBack).rgb());
}

void ChartTest::pictureIsKeptPastTheLog_data()
{
    QTest::addColumn<bool>("inDrawing");
    QTest::addColumn<std::size_t>("lines");
    // The box comes on top of these lines, so the count goes one past the bound.
    QTest::newRow("a drawing too long to be logged") << false << Chart::kMaxLoggedOps;
    QTest::newRow("a drawing, logged not at all") << true << std::size_t(30);
}

// The log goes past its bound or as soon as a drawing runs; the picture is still kept across a
// change of size.
void ChartTest::pictureIsKeptPastTheLog()
{
    QFETCH(bool, inDrawing);
    QFETCH(std::size_t, lines);
    Chart chart;
    Prepare(chart);
    {
        // The optional lets one body run with or without a scope; the inner block ends the scope
        // before the resize, which is therefore made outside a drawing in both rows.
        std::optional<canvas::DrawingScope> drawing;
        if (inDrawing)
            drawing.emplace();
        chart.DrawBox(20, 60, 40, 70, 4, 8);
        // The lines fan out from (150, 100) to x 150..189 at y 110. The first, with i 0, is
        // vertical and puts the pen on (150, 105), which is probed below.
        for (std::size_t i = 0; i < lines; ++i)
            chart.DrawLine(150, 100, 150 + int(i % 40), 110);
        if (inDrawing)
            QCOMPARE(chart.LoggedOperations(), std::size_t(0));
    }
    // Passing the bound empties the log instead of keeping its first part, and the end of a scope
    // does not fill it again.
    QCOMPARE(chart.LoggedOperations(), std::size_t(0));
    chart.resize(260, 150);
    QCOMPARE(chart.PixelColor(40, 50).rgb(), Bgr(kBrush).rgb());
    QCOMPARE(chart.PixelColor(66, 50).rgb(), canvas::DarkSide(Bgr(kBrush)).rgb());
    QCOMPARE(chart.PixelColor(150, 105).rgb(), Bgr(kPen).rgb());
    QCOMPARE(chart.PixelColor(250, 140).rgb(), Bgr(kBack).rgb());
    // A new picture is logged again.
    chart.ClearChart();
    chart.DrawBox(20, 60, 40, 70, 4, 8);
    // Only the box counts: the clearing before it is no logged operation.
    QCOMPARE(chart.LoggedOperations(), std::size_t(1));
}

void ChartTest::hiddenSurfaceGivesBackWhatItCanRedraw_data()
{
    QTest::addColumn<bool>("inDrawing");
    QTest::addColumn<bool>("givenBack");
    QTest::newRow("a logged picture: drawn again when shown") << false << true;
    QTest::newRow("a drawing's picture: kept") << true << false;
}

// Hidden, a surface frees its image only when its log can draw it again; shown, it shows the same.
void ChartTest::hiddenSurfaceGivesBackWhatItCanRedraw()
{
    QFETCH(bool, inDrawing);
    QFETCH(bool, givenBack);
    QWidget window;
    window.resize(240, 160);
    auto* chart = new Chart(&window);
    Prepare(*chart);
    window.show();
    {
        std::optional<canvas::DrawingScope> drawing;
        if (inDrawing)
            drawing.emplace();
        chart->DrawBox(20, 60, 40, 70, 4, 8);
        chart->DrawLine(150, 100, 170, 110);
    }
    // A deep copy, so the test holds no share in the chart's pixels. A shared one could make the
    // chart's next change detach its image and alter the cache key by itself.
    const QImage before = chart->Picture().copy();
    const qint64 key = chart->Picture().cacheKey();
    window.hide();
    window.show();
    // The cache key identifies the image data: a new key means the image was built again, the same
    // key that it was kept. The next check shows that the content is equal either way.
    QCOMPARE(chart->Picture().cacheKey() != key, givenBack);
    QCOMPARE(chart->Picture(), before);
}

// Screen updates are held to one a frame; what is drawn meanwhile is shown with the next one.
void ChartTest::everyChangeReachesTheScreen()
{
    // Adds up the regions of all paint events, since the changes may arrive in several repaints.
    // Returning false lets the chart still get its events.
    struct PaintLog : QObject
    {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } log;
    Chart chart;
    Prepare(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Lets the repaints of showing the window pass before the filter goes on, so they don't count
    // as the changes.
    QTest::qWait(50);
    chart.installEventFilter(&log);
    chart.DrawBox(10, 20, 10, 20, 0, 0);
    chart.DrawBox(150, 160, 90, 100, 0, 0);
    chart.DrawText(100, 50, QStringLiteral("x"));
    // Runs the event loop until the second box has come. All three shapes were drawn before the
    // loop ran, so the other two are then checked without more waiting.
    QTRY_VERIFY(log.painted.contains(QRect(150, 90, 11, 11)));
    QVERIFY(log.painted.contains(QRect(10, 10, 11, 11)));
    QVERIFY(log.painted.contains(QPoint(100, 50)));
}

// What a drawing step draws before the window repaints joins that repaint: a step is shown whole
// at once, and needs one repaint, not one now and one a frame later.
void ChartTest::aStepIsShownByOneRepaint()
{
    // Keeps the first region only and ignores later paints, unlike a running sum, which could not
    // tell one repaint from two.
    struct FirstPaint : QObject
    {
        std::optional<QRegion> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !painted)
                painted = static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } first;
    Chart chart;
    Prepare(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTest::qWait(50); // a quiet frame
    chart.installEventFilter(&first);
    chart.DrawBox(10, 20, 10, 20, 0, 0);
    chart.DrawBox(150, 160, 90, 100, 0, 0);
    chart.DrawText(100, 50, QStringLiteral("x"));
    QTRY_VERIFY(first.painted);
    QVERIFY(first.painted->contains(QRect(10, 10, 11, 11)));
    QVERIFY(first.painted->contains(QRect(150, 90, 11, 11)));
    QVERIFY(first.painted->contains(QPoint(100, 50)));
}

// Frames fall on tick boundaries, where the pacer's waits end: a wait that sleeps on to a frame
// ends at most two ticks past its deadline, and a play's last wait does not lengthen it by a frame.
void ChartTest::framesFallOnTicks()
{
    Chart chart;
    Prepare(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTest::qWait(50); // a quiet frame
    // Read just after the frame started: it is due on a boundary, at most a frame later.
    const auto onTheGrid = [](std::optional<quint32> due, quint32 now) {
        return due && *due % canvas::kTickMs == 0 && qint32(*due - now) > 0
            && qint32(*due - now) <= canvas::kFrameMs;
    };
    chart.DrawBox(10, 20, 10, 20, 0, 0); // shown at once, the frame starts
    // Read right after the drawing, as the deadline has to be still ahead of it.
    quint32 now = ui::TickCount();
    const std::optional<quint32> first = canvas::FrameDue();
    QVERIFY2(
        onTheGrid(first, now), qPrintable(QString("%1 at %2").arg(first.value_or(0)).arg(now)));
    QCoreApplication::processEvents(); // its repaint
    chart.DrawBox(30, 40, 10, 20, 0, 0); // waits for the frame, which starts the next
    // Waits without spinning until the deadline changes. The loop relies on an event that ends the
    // frame; the box drawn above is what makes a next frame start.
    while (canvas::FrameDue() == first) // the frame's timer is armed: it comes
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    now = ui::TickCount();
    const std::optional<quint32> next = canvas::FrameDue();
    // *first is valid here, because the check above would have left the function had it been
    // empty.
    QVERIFY2(
        onTheGrid(next, now), qPrintable(QString("%1 after %2").arg(next.value_or(0)).arg(*first)));
}

// Texts are rendered once and copied after that; the same text in another font, brush or font
// colour is rendered anew, exactly as a chart that only ever drew it that way shows it.
void ChartTest::textAgainInAnotherStateIsDrawnInIt_data()
{
    // Each row changes one part of the state that decides how a text looks; a new part of that
    // kind needs a row here.
    QTest::addColumn<DrawOn>("change");
    QTest::newRow("another brush") << DrawOn([](Chart& c) { c.SetBrushColor(bgr::Lime); });
    QTest::newRow("another font colour") << DrawOn([](Chart& c) { c.SetFontColor(bgr::Red); });
    QTest::newRow("bold") << DrawOn([](Chart& c) { c.SetFontStyleBold(true); });
    QTest::newRow("another size") << DrawOn([](Chart& c) { c.SetFontSize(12); });
    QTest::newRow("another face") << DrawOn(
        [](Chart& c) { c.SetFontName(QStringLiteral("DejaVu Sans")); });
}

void ChartTest::textAgainInAnotherStateIsDrawnInIt()
{
    QFETCH(DrawOn, change);
    const QString text = QStringLiteral("ЗНСЕ 12");
    Chart twice;
    Prepare(twice);
    twice.DrawText(10, 10, text);
    change(twice);
    twice.DrawText(10, 60, text);
    Chart once;
    Prepare(once);
    change(once);
    once.DrawText(10, 60, text);
    const qreal ratio = once.Picture().devicePixelRatio();
    // Cuts out design rows 50 to 109, in device pixels as copy() expects: y 100, height 120 at
    // ratio 2. The text at y 10 exists in one chart only and has to stay outside.
    const QRect lower(QPoint(0, int(50 * ratio)), QSize(once.Picture().width(), int(60 * ratio)));
    QCOMPARE(twice.Picture().copy(lower), once.Picture().copy(lower));
}

void ChartTest::clickedOnLeftClickOnly()
{
    Chart chart;
    Prepare(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy clicked(&chart, &Chart::clicked);
    // The right button goes first, so the count of 0 is seen before the left click can raise it.
    QTest::mouseClick(&chart, Qt::RightButton, {}, QPoint(50, 50));
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(clicked.count(), 1);
}

void ChartTest::keysClickLikeAClick_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false << 1;
    // The keypad's Enter always carries KeypadModifier, so a check for no modifiers at all would
    // lose it, while Ctrl has to prevent the click.
    QTest::newRow("Enter of the keypad")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false << 1;
    QTest::newRow("Space held: its repeats click no more")
        << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true << 1;
    QTest::newRow("Ctrl+Enter is no click")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false << 0;
}

void ChartTest::keysClickLikeAClick()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(int, clicks);
    Chart chart;
    Prepare(chart);
    chart.setFocusPolicy(Qt::TabFocus);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy clicked(&chart, &Chart::clicked);
    QTest::sendKeyEvent(QTest::Press, &chart, Qt::Key(key), QString(), modifiers);
    for (int i = 0; autoRepeat && i < 3; ++i) {
        // Built by hand to set the auto-repeat flag, its last argument. sendEvent delivers at once
        // and doesn't take ownership, so an event on the stack will do.
        QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(&chart, &repeat);
    }
    QTest::sendKeyEvent(QTest::Release, &chart, Qt::Key(key), QString(), modifiers);
    // Counted after the release, so the test doesn't fix whether the press or the release clicks,
    // only that a whole stroke clicks once.
    QCOMPARE(clicked.count(), clicks);
}

// The frame is painted over the picture while the surface has the focus, and never into it.
void ChartTest::focusFrameShowsOnlyWithTheFocus()
{
    QWidget window;
    auto* chart = new Chart(&window);
    Prepare(*chart);
    chart->setFocusPolicy(Qt::TabFocus);
    // A second widget to hold the focus, placed below the chart's 120 rows so it covers none of
    // the pixels compared.
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::TabFocus);
    other->setGeometry(0, 130, 10, 10);
    window.resize(200, 140);
    window.show();
    // Waits for active, not just exposed: a widget has the focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage rest = chart->grab().toImage();
    const QImage picture = chart->Picture();
    const int inset = Chart::kFocusInset;
    // Design pixels that differ between two grabs along a line from `from`, `length` steps of
    // `step` (read at the top-left device pixel of each).
    const auto changed
        = [](const QImage& a, const QImage& b, QPoint from, QPoint step, int length) {
              const qreal ratio = a.devicePixelRatio();
              int n = 0;
              for (int i = 0; i < length; ++i, from += step) {
                  const QPoint at = (QPointF(from) * ratio).toPoint();
                  n += a.pixelColor(at) != b.pixelColor(at);
              }
              return n;
          };

    // With two widgets in the tab order, Tab on the other one leads to the chart, as a user would
    // get there.
    QTest::keyClick(other, Qt::Key_Tab);
    QVERIFY(chart->hasFocus());
    const QImage focused = chart->grab().toImage();
    // The frame runs from inset to 199 - inset across and to 119 - inset down, which gives 200 - 2
    // * inset and 120 - 2 * inset pixels a side.
    const int across = 200 - 2 * inset, down = 120 - 2 * inset;
    // The frame runs all round: its four sides are marked, the back colour nowhere on them.
    QCOMPARE(changed(rest, focused, { inset, inset }, { 1, 0 }, across), across);
    QCOMPARE(changed(rest, focused, { inset, 119 - inset }, { 1, 0 }, across), across);
    QCOMPARE(changed(rest, focused, { inset, inset }, { 0, 1 }, down), down);
    QCOMPARE(changed(rest, focused, { 199 - inset, inset }, { 0, 1 }, down), down);
    // Inside and outside it, nothing changes; the retained picture holds no frame.
    QCOMPARE(changed(rest, focused, { inset + 1, 60 }, { 1, 0 }, across - 2), 0);
    // Row 0 lies outside the frame only while kFocusInset is at least 1.
    QCOMPARE(changed(rest, focused, { 0, 0 }, { 1, 0 }, 200), 0);
    QCOMPARE(chart->Picture(), picture);

    other->setFocus();
    // Losing the focus has to bring back the very same image, with no rest of the frame.
    QCOMPARE(chart->grab().toImage(), rest);
}

// The whole test is registered a second time with QT_SCALE_FACTOR=2; there the picture has twice
// the pixels and a one-pixel line is two device pixels of the pen colour with no blur beside it.
void ChartTest::hiDpi()
{
    Chart chart;
    Prepare(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    if (chart.devicePixelRatioF() != 2.0)
        QSKIP("runs with QT_SCALE_FACTOR=2");
    // Design x 50 covers device columns 100 and 101, design y 30 starts at device row 60. Columns
    // 99 and 102 must be pure back colour, which smoothing would tint.
    chart.DrawVLine(50, 10, 100, 0);
    chart.SetBrushColor(bgr::White);
    chart.DrawText(100, 20, QStringLiteral("Управление"));
    const QImage& picture = chart.Picture();
    QCOMPARE(picture.size(), QSize(400, 240));
    QCOMPARE(picture.pixelColor(100, 60).rgb(), Bgr(kPen).rgb());
    QCOMPARE(picture.pixelColor(101, 60).rgb(), Bgr(kPen).rgb());
    QCOMPARE(picture.pixelColor(99, 60).rgb(), Bgr(kBack).rgb());
    QCOMPARE(picture.pixelColor(102, 60).rgb(), Bgr(kBack).rgb());
    // The text at (100, 20) starts at device pixel (200, 40), its white cell with a sharp left
    // edge at 199.
    QCOMPARE(picture.pixelColor(200, 40).rgb(), Bgr(bgr::White).rgb());
    QCOMPARE(picture.pixelColor(199, 40).rgb(), Bgr(kBack).rgb());
    // Glyphs are rendered at the device resolution: some stems are a full dark device pixel wide.
    int dark = 0;
    // Row 52 is design row 26, six below the top of the cell, where it crosses the letters. The
    // count relies on a dark default font colour, as none is set here.
    for (int x = 200; x < 300; ++x)
        dark += qGray(picture.pixel(x, 52)) < 40;
    QVERIFY(dark > 10);
    const QImage shown = chart.grab().toImage();
    QCOMPARE(shown.size(), QSize(400, 240));
    QCOMPARE(shown.pixelColor(101, 60).rgb(), Bgr(kPen).rgb());
    QCOMPARE(shown.pixelColor(102, 60).rgb(), Bgr(kBack).rgb());
}

// Supplies main with a QApplication, which widgets need, and runs the slots. The moc output is
// included below it because a Q_OBJECT class defined in a .cpp file must be complete before that
// code is compiled.
QTEST_MAIN(ChartTest)
#include "chart_test.moc"
