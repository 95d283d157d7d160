#include "Level2Diagram.h"
#include "SignalPaths.h"
#include "TestSurfaces.h"
#include "canvas/Pacer.h"
#include "canvas/Projection.h"
#include "testsupport/Pixels.h"

#include <QTest>

using namespace theory;
using namespace theory::testing;
using testsupport::CountColour;

namespace {

constexpr quint32 kYellow = ui::bgr::Yellow;

} // namespace

Q_DECLARE_METATYPE(QList<QPoint>)

class Level2DiagramTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void boxes_data();
    void boxes();
    void captionsSitOnYellow_data();
    void captionsSitOnYellow();
    void linesAndArrowHeads_data();
    void linesAndArrowHeads();
    void stateLeftBehind();
    void aClickRedrawsTheBareDiagram_data();
    void aClickRedrawsTheBareDiagram();

private:
    canvas::Chart m_chart;
};

void Level2DiagramTest::init()
{
    SetUpChart2(m_chart);
    Chart2Click(m_chart);
}

// A box at depth 4..8: its front face rises 4 pixels up and to the right; above it the top face,
// in the dark shade, reaches 4 more pixels back.
void Level2DiagramTest::boxes_data()
{
    QTest::addColumn<QRect>("box"); // left, top, right, bottom as the description gives them
    QTest::newRow("link state control") << QRect(QPoint(175, 40), QPoint(305, 70));
    QTest::newRow("alignment control") << QRect(QPoint(175, 90), QPoint(305, 120));
    QTest::newRow("congestion control") << QRect(QPoint(175, 150), QPoint(305, 180));
    QTest::newRow("bottom block") << QRect(QPoint(130, 200), QPoint(350, 225));
    QTest::newRow("transmission control") << QRect(QPoint(70, 110), QPoint(150, 150));
    QTest::newRow("reception control") << QRect(QPoint(330, 110), QPoint(405, 150));
    QTest::newRow("error rate monitors") << QRect(QPoint(320, 60), QPoint(370, 90));
}

void Level2DiagramTest::boxes()
{
    QFETCH(QRect, box);
    const QRect front = box.translated(canvas::Project(0, 0, 4));
    // The bottom-right corner of the face is free of texts and lines.
    QCOMPARE(m_chart.PixelColor(front.right() - 2, front.bottom() - 2), Colour(kYellow));
    QCOMPARE(m_chart.PixelColor(front.right() - 2, front.top()), Colour(ui::bgr::Black));
    QCOMPARE(m_chart.PixelColor(front.right() - 2, front.bottom()), Colour(ui::bgr::Black));
    QCOMPARE(m_chart.PixelColor(front.right() - 2, front.bottom() + 1), Colour(kChart2Back));
    QCOMPARE(m_chart.PixelColor(front.left(), front.center().y()), Colour(ui::bgr::Black));
    QCOMPARE(m_chart.PixelColor(front.center().x() + 6, front.top() - 2),
        canvas::DarkSide(Colour(kYellow)));
    QCOMPARE(m_chart.PixelColor(front.right() + 2, front.center().y()),
        canvas::DarkSide(Colour(kYellow)));
    // Outside the box, beyond its depth: the back wall.
    QCOMPARE(m_chart.PixelColor(front.right() + 6, front.center().y()), Colour(kChart2Back));
}

void Level2DiagramTest::captionsSitOnYellow_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("characters");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("level 3, outside the boxes") << QPoint(210, 2) << 9 << ui::bgr::Black;
    QTest::newRow("level 1, outside the boxes") << QPoint(210, 241) << 9 << ui::bgr::Black;
    QTest::newRow("link state control, above the face") << QPoint(220, 37) << 11 << ui::bgr::Black;
    QTest::newRow("longest text") << QPoint(140, 197) << 31 << ui::bgr::Black;
    QTest::newRow("transmission control") << QPoint(75, 131) << 9 << ui::bgr::Black;
    QTest::newRow("error rate monitors") << QPoint(327, 68) << 6 << ui::bgr::Black;
    QTest::newRow("УСЗ in red") << QPoint(185, 37) << 3 << ui::bgr::Red;
    QTest::newRow("УВС in red") << QPoint(185, 87) << 3 << ui::bgr::Red;
    QTest::newRow("УП in red") << QPoint(185, 148) << 2 << ui::bgr::Red;
    QTest::newRow("УИ in red") << QPoint(135, 131) << 2 << ui::bgr::Red;
    QTest::newRow("УВ in red") << QPoint(390, 131) << 2 << ui::bgr::Red;
}

void Level2DiagramTest::captionsSitOnYellow()
{
    QFETCH(QPoint, at);
    QFETCH(int, characters);
    QFETCH(quint32, colour);
    // The line above the capitals is the text's own background.
    QCOMPARE(m_chart.PixelColor(at.x(), at.y()), Colour(kYellow));
    const QRect text(at, QSize(characters * 5, 11));
    QCOMPARE(CountColour(m_chart, text, kChart2Back), 0);
    QVERIFY(CountColour(m_chart, text, colour, 60) >= 5);
    const quint32 other = colour == ui::bgr::Red ? ui::bgr::Black : ui::bgr::Red;
    QCOMPARE(CountColour(m_chart, text.adjusted(0, 1, 0, 0), other, 60), 0);
}

// Each line at its middle, and the far ends of its arrow head's two strokes.
void Level2DiagramTest::linesAndArrowHeads_data()
{
    QTest::addColumn<QPoint>("middle");
    QTest::addColumn<QList<QPoint>>("head");
    const auto up = [](int x, int y) {
        return QList<QPoint> { { x - 3, y + 5 }, { x + 3, y + 5 } };
    };
    const auto down = [](int x, int y) {
        return QList<QPoint> { { x - 3, y - 5 }, { x + 3, y - 5 } };
    };
    const auto left = [](int x, int y) {
        return QList<QPoint> { { x + 5, y + 3 }, { x + 5, y - 3 } };
    };
    QTest::newRow("1 boundary of level 3") << QPoint(245, 20) << QList<QPoint> {};
    QTest::newRow("2 boundary of level 1") << QPoint(100, 240) << QList<QPoint> {};
    QTest::newRow("3 level 3 down to link state control") << QPoint(200, 22) << down(200, 34);
    QTest::newRow("4 up to level 3") << QPoint(280, 23) << up(280, 10);
    QTest::newRow("5 down to alignment control") << QPoint(200, 76) << down(200, 84);
    QTest::newRow("6 up to link state control") << QPoint(280, 77) << up(280, 68);
    QTest::newRow("7 level 3 down to transmission control") << QPoint(110, 57) << down(110, 104);
    QTest::newRow("8 reception control up to level 3") << QPoint(390, 58) << up(390, 10);
    QTest::newRow("9 down to the bottom block") << QPoint(140, 170) << down(140, 194);
    QTest::newRow("10 up to reception control") << QPoint(340, 172) << up(340, 147);
    QTest::newRow("11 down to level 1, below its boundary") << QPoint(140, 249) << down(140, 250);
    QTest::newRow("12 level 1 up to the bottom block") << QPoint(340, 249) << up(340, 222);
    QTest::newRow("13 up to the error rate monitors") << QPoint(350, 98) << up(350, 88);
    QTest::newRow("14 left to transmission control, ends at 179")
        << QPoint(179, 113) << left(158, 113);
    QTest::newRow("15 left to transmission control, ends at 180")
        << QPoint(168, 145) << left(158, 145);
    QTest::newRow("16 left to link state control") << QPoint(318, 65) << left(311, 65);
    QTest::newRow("17 left to alignment control") << QPoint(318, 86) << left(313, 86);
    QTest::newRow("18 left to alignment control") << QPoint(322, 115) << left(311, 115);
    QTest::newRow("19 left to congestion control") << QPoint(323, 146) << left(313, 146);
}

void Level2DiagramTest::linesAndArrowHeads()
{
    QFETCH(QPoint, middle);
    QFETCH(QList<QPoint>, head);
    const QColor black = Colour(ui::bgr::Black);
    QCOMPARE(m_chart.PixelColor(middle.x(), middle.y()), black);
    for (const QPoint& end : head)
        QCOMPARE(m_chart.PixelColor(end.x(), end.y()), black);
}

void Level2DiagramTest::stateLeftBehind()
{
    const canvas::ChartState& state = m_chart.State();
    QCOMPARE(state.fontColor, ui::bgr::Red);
    QCOMPARE(state.penColor, ui::bgr::Black);
    QCOMPARE(state.brushColor, kYellow);
    QVERIFY(state.fontBold);
}

void Level2DiagramTest::aClickRedrawsTheBareDiagram_data()
{
    QTest::addColumn<int>("script"); // -1: none, a second click on the diagram
    QTest::newRow("a second click") << -1;
    QTest::newRow("after MSU: red trails and the cells in the corner") << 0;
    QTest::newRow("after LSSU") << 1;
    QTest::newRow("after FISU, which leaves the pen in the back colour") << 2;
}

void Level2DiagramTest::aClickRedrawsTheBareDiagram()
{
    QFETCH(int, script);
    const QImage bare = m_chart.Picture();
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    const std::array<void (*)(canvas::Chart&), 3> plays { BBMSUClick, BBLSSUClick, BBFISUClick };
    if (script >= 0) {
        plays[script](m_chart);
        QVERIFY(m_chart.Picture() != bare);
    }
    const qint64 before = pacer->Ticks();
    Chart2Click(m_chart);
    QVERIFY(m_chart.Picture() == bare);
    QCOMPARE(pacer->Ticks(), before); // the diagram is drawn without a pause
}

QTEST_MAIN(Level2DiagramTest)
#include "Level2Diagram_test.moc"
