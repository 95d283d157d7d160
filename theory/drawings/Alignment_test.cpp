#include "Alignment.h"
#include "SignalPaths.h"
#include "TestSurfaces.h"
#include "testsupport/Pacers.h"
#include "testsupport/Pixels.h"

#include <QTest>

using namespace theory;
using namespace theory::testing;
using testsupport::CountColour;
using testsupport::TickProbePacer;

namespace {

constexpr quint32 kMaroon = ui::bgr::Maroon;
constexpr quint32 kBlack = ui::bgr::Black;

struct Unit
{
    int direction, y;
    quint32 colour;
};

struct Text
{
    quint32 colour;
    int x, y, characters;
};

// The stages as the student sees them: units (direction, row, trace colour), the separator's row
// (0: none) and the margin texts.
struct Stage
{
    const char* name;
    QList<Unit> units;
    int separator;
    QList<Text> texts;
};

const QList<Stage>& Stages()
{
    static const QList<Stage> stages {
        { "1 normal operation", { { 1, 40, 0 }, { 2, 50, 0 } }, 50, { { kBlack, 50, 35, 17 } } },
        { "2 link failure", {}, 0, {} },
        { "3 out of service", { { 1, 65, 255 }, { 2, 75, 255 }, { 1, 85, 255 }, { 2, 95, 255 } },
            95, { { 255, 30, 65, 2 }, { kBlack, 50, 65, 11 } } },
        { "4 not aligned", { { 1, 110, 8421376 }, { 2, 120, 8421376 } }, 120,
            { { 255, 30, 100, 2 }, { kBlack, 50, 100, 13 }, { 16711680, 160, 100, 2 } } },
        { "5 aligned", { { 1, 135, 65280 }, { 2, 145, 65280 } }, 145,
            { { 255, 30, 125, 2 }, { kBlack, 50, 125, 10 }, { 16711680, 160, 125, 2 } } },
        { "6 proving",
            { { 1, 160, 16711680 }, { 2, 170, 16711680 }, { 1, 180, 16711680 },
                { 2, 190, 16711680 } },
            190, { { 255, 30, 150, 2 }, { kBlack, 50, 150, 15 }, { 16711680, 60, 170, 10 } } },
        { "7 aligned and ready", { { 1, 205, 65535 }, { 2, 215, 65535 } }, 215,
            { { kBlack, 50, 195, 16 }, { 16711680, 160, 195, 2 } } },
        { "8 normal operation again", { { 1, 230, 0 }, { 2, 240, 0 } }, 240,
            { { kBlack, 50, 220, 17 } } },
    };
    return stages;
}

constexpr int kTransit = 170; // pixels, one tick each
constexpr int kPause = 100; // after every stage but the last

qint64 StageTicks(const Stage& stage, bool last)
{
    return qint64(stage.units.size()) * kTransit + (last ? 0 : kPause);
}

QRect TextArea(const Text& text)
{
    return { text.x, text.y + 1, text.characters * 5, 10 };
}

int TextInk(const canvas::Chart& chart, const Text& text)
{
    return CountColour(chart, TextArea(text), text.colour, 70);
}

} // namespace

class AlignmentTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void frame();
    void totalTicks();
    void stages_data();
    void stages();
    void separatorAndTextsFollowTheUnits();
    void failureMarkCrossesNormalOperation();
    void otherDirectionsDrawNothing();
    void aClickAfterTheAnimationLeavesTheFrame();

private:
    canvas::Chart m_chart;
};

void AlignmentTest::init()
{
    SetUpChart1(m_chart);
}

void AlignmentTest::frame()
{
    Chart1Click(m_chart);
    const QColor pointA = Colour(15923686), pointB = Colour(15924986), maroon = Colour(kMaroon);
    QCOMPARE(m_chart.PixelColor(268, 24), pointA);
    QCOMPARE(m_chart.PixelColor(438, 24), pointB);
    QCOMPARE(m_chart.PixelColor(210, 10), pointA); // the labels on their blocks
    QCOMPARE(m_chart.PixelColor(380, 10), pointB);
    for (const QPoint label :
        { QPoint(210, 10), QPoint(245, 10), QPoint(380, 10), QPoint(415, 10) })
        QVERIFY(CountColour(m_chart, QRect(label, QSize(12, 11)), kBlack, 70) >= 5);
    QCOMPARE(m_chart.PixelColor(202, 18), maroon);
    QCOMPARE(m_chart.PixelColor(235, 20), maroon);
    QCOMPARE(m_chart.PixelColor(405, 20), maroon);
    for (const int x : { 220, 221, 250, 251, 390, 391, 420, 421 }) {
        QCOMPARE(m_chart.PixelColor(x, 30), maroon);
        QCOMPARE(m_chart.PixelColor(x, 250), maroon);
        QCOMPARE(m_chart.PixelColor(x, 252), Colour(kChart1Panel));
    }
    // No trace, separator or margin text.
    QCOMPARE(m_chart.PixelColor(305, 40), Colour(kChart1Panel));
    QCOMPARE(m_chart.PixelColor(25, 50), Colour(kChart1Panel));
    QCOMPARE(CountColour(m_chart, QRect(30, 35, 160, 200), kBlack, 70), 0);
    QCOMPARE(m_chart.State().penColor, kMaroon);
}

void AlignmentTest::totalTicks()
{
    qint64 expected = 0;
    for (const Stage& stage : Stages())
        expected += StageTicks(stage, &stage == &Stages().last());
    QCOMPARE(expected, 3760);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    BBFasClick(m_chart);
    QCOMPARE(pacer->Ticks(), expected);
}

void AlignmentTest::stages_data()
{
    QTest::addColumn<int>("stage");
    for (int i = 0; i < Stages().size(); ++i)
        QTest::newRow(Stages()[i].name) << i;
}

// In the finished diagram: each unit's start circle, trace, head and name, the separator under
// the stage, the margin texts in their colours on the panel.
void AlignmentTest::stages()
{
    QFETCH(int, stage);
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    BBFasClick(m_chart);
    const Stage& s = Stages()[stage];
    for (const Unit& unit : s.units) {
        const bool right = unit.direction == 1;
        const int start = right ? 220 : 420, end = right ? 390 : 250, toStart = right ? -1 : 1;
        QCOMPARE(m_chart.PixelColor(start + 3 * toStart, unit.y), Colour(kMaroon));
        QCOMPARE(m_chart.PixelColor(300, unit.y), Colour(unit.colour));
        QCOMPARE(m_chart.PixelColor(300, unit.y - 2), Colour(kChart1Panel));
        QCOMPARE(m_chart.PixelColor(end + 5 * toStart, unit.y - 3), Colour(unit.colour));
        QCOMPARE(m_chart.PixelColor(end + 5 * toStart, unit.y + 3), Colour(unit.colour));
        const QRect name(right ? 190 : 426, unit.y - 5, 18, 10);
        QVERIFY(CountColour(m_chart, name, kBlack, 70) >= 5);
    }
    if (s.separator) {
        QCOMPARE(m_chart.PixelColor(20, s.separator), Colour(kBlack));
        QCOMPARE(m_chart.PixelColor(200, s.separator), Colour(kBlack));
        QCOMPARE(m_chart.PixelColor(19, s.separator), Colour(kChart1Panel));
    }
    for (const Text& text : s.texts) {
        QVERIFY(TextInk(m_chart, text) >= 3);
        QCOMPARE(m_chart.PixelColor(text.x, text.y), Colour(kChart1Panel));
    }
}

// Each stage's separator appears only after its last unit has arrived, its margin texts only
// after the separator: both are missing while the last trace runs and present in the pause.
void AlignmentTest::separatorAndTextsFollowTheUnits()
{
    canvas::ScopedPacer<TickProbePacer> pacer;
    qint64 start = 0;
    int checked = 0;
    for (const Stage& stage : Stages()) {
        const bool last = &stage == &Stages().last();
        if (stage.separator && !last) {
            const qint64 arrived = start + qint64(stage.units.size()) * kTransit;
            pacer->At(arrived, [&] {
                QCOMPARE(m_chart.PixelColor(25, stage.separator), Colour(kChart1Panel));
                for (const Text& text : stage.texts)
                    QCOMPARE(TextInk(m_chart, text), 0);
            });
            pacer->At(arrived + 1, [&] {
                QCOMPARE(m_chart.PixelColor(25, stage.separator), Colour(kBlack));
                for (const Text& text : stage.texts)
                    QVERIFY(TextInk(m_chart, text) >= 3);
                ++checked;
            });
        }
        start += StageTicks(stage, last);
    }
    BBFasClick(m_chart);
    QVERIFY(pacer->AllRan());
    QCOMPARE(checked, 6);
}

void AlignmentTest::failureMarkCrossesNormalOperation()
{
    canvas::ScopedPacer<TickProbePacer> pacer;
    const qint64 failurePause = 2 * kTransit + kPause + 1;
    pacer->At(failurePause, [&] {
        for (const QPoint corner :
            { QPoint(330, 25), QPoint(315, 37), QPoint(330, 32), QPoint(315, 50) })
            QCOMPARE(m_chart.PixelColor(corner.x(), corner.y()), Colour(kBlack));
        // Between the two traces only the last stroke crosses row 44.
        QCOMPARE(CountColour(m_chart, QRect(300, 44, 40, 1), kBlack), 1);
        QCOMPARE(m_chart.PixelColor(300, 65), Colour(kChart1Panel)); // stage 3 has not begun
    });
    pacer->At(failurePause - kPause,
        [&] { QCOMPARE(m_chart.PixelColor(315, 37), Colour(kChart1Panel)); });
    BBFasClick(m_chart);
    QVERIFY(pacer->AllRan());
}

void AlignmentTest::otherDirectionsDrawNothing()
{
    Chart1Click(m_chart);
    m_chart.SetFontColor(ui::bgr::Red);
    const QImage frame = m_chart.Picture();
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    SendSignalUnit(m_chart, 3, 100, QStringLiteral("MSU"), 1);
    SendSignalUnit(m_chart, 0, 100, QStringLiteral("MSU"), 1);
    QCOMPARE(pacer->Ticks(), 0);
    QVERIFY(m_chart.Picture() == frame);
    QCOMPARE(m_chart.State().fontColor, kBlack);
}

void AlignmentTest::aClickAfterTheAnimationLeavesTheFrame()
{
    Chart1Click(m_chart);
    const QImage frame = m_chart.Picture();
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    BBFasClick(m_chart);
    QVERIFY(m_chart.Picture() != frame);
    QCOMPARE(m_chart.State().brushColor, kChart1Panel);
    Chart1Click(m_chart);
    QVERIFY(m_chart.Picture() == frame);
}

QTEST_MAIN(AlignmentTest)
#include "Alignment_test.moc"
