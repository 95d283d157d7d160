// The pages' surfaces and buttons start their drawings: a click plays the whole animation on its
// surface (the instant pacer counts it), a click on a surface shows its empty scene, and clicks
// made while an animation runs take effect after it.

#include "PagesWindow_test.h"
#include "canvas/Chart.h"
#include "testsupport/Pacers.h"
#include "theory/drawings/Alignment.h"
#include "theory/drawings/Level2Diagram.h"
#include "theory/drawings/Methods.h"
#include "theory/drawings/SignalPaths.h"
#include "theory/drawings/TestSurfaces.h"

#include <QPushButton>
#include <QTest>
#include <functional>

using namespace theory;
using namespace theory::testing;
using testsupport::TickProbePacer;

namespace {

using Drawing = std::function<void(canvas::Chart&)>;

// The same drawing on a loose surface of the same size and backdrop, for comparison.
QImage Reference(const canvas::Chart& onPage, const Drawing& draw)
{
    canvas::Chart chart;
    chart.resize(onPage.size());
    chart.SetBackdrop(onPage.Backdrop());
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    draw(chart);
    return chart.Picture();
}

} // namespace

Q_DECLARE_METATYPE(Drawing)

class AnimationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ui::ApplyProgramLook(); }
    void clicks_data();
    void clicks();
    void clicksDuringAnAnimationComeAfterIt_data();
    void clicksDuringAnAnimationComeAfterIt();
};

void AnimationsTest::clicks_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<Drawing>("drawing");
    QTest::newRow("Chart2: the block diagram") << 2 << "Chart2"
                                               << "Chart2" << qint64(0) << Drawing(Chart2Click);
    QTest::newRow("MSU") << 2 << "BBMSU"
                         << "Chart2" << qint64(4778) << Drawing(BBMSUClick);
    QTest::newRow("LSSU") << 2 << "BBLSSU"
                          << "Chart2" << qint64(5951) << Drawing(BBLSSUClick);
    QTest::newRow("FISU") << 2 << "BBFISU"
                          << "Chart2" << qint64(4589) << Drawing(BBFISUClick);
    QTest::newRow("Chart1: the alignment frame") << 2 << "Chart1"
                                                 << "Chart1" << qint64(0) << Drawing(Chart1Click);
    QTest::newRow("Фазирование") << 2 << "BBFas"
                                 << "Chart1" << qint64(3760) << Drawing(BBFasClick);
    QTest::newRow("ChartPCP: the empty scene") << 3 << "ChartPCP"
                                               << "ChartPCP" << qint64(0) << Drawing(ChartPCPClick);
    QTest::newRow("Метод ПЦП") << 3 << "BBPCP"
                               << "ChartPCP" << qint64(4920) << Drawing(BBPCPClick);
    QTest::newRow("ChartBase: the empty scene")
        << 4 << "ChartBase"
        << "ChartBase" << qint64(0) << Drawing(ChartBaseClick);
    QTest::newRow("Базовый метод") << 4 << "BBBase"
                                   << "ChartBase" << qint64(5354) << Drawing(BBBaseClick);
}

void AnimationsTest::clicks()
{
    QFETCH(int, lab);
    QFETCH(QString, control);
    QFETCH(QString, surface);
    QFETCH(qint64, ticks);
    QFETCH(Drawing, drawing);
    PagesWindow window;
    window.ShowLab(lab);
    auto* chart = window.Control<canvas::Chart>(lab, qPrintable(surface));
    QWidget* clicked = window.Control(lab, qPrintable(control));
    QVERIFY(chart && clicked);
    const QImage empty = chart->Picture();
    const QImage expected = Reference(*chart, drawing);
    QVERIFY(expected != empty);

    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(pacer->Ticks(), ticks);
    QVERIFY(chart->Picture() == expected);
}

void AnimationsTest::clicksDuringAnAnimationComeAfterIt_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<Drawing>("animation");
    QTest::addColumn<Drawing>("scene");
    QTest::newRow("MSU") << 2 << "BBMSU"
                         << "Chart2" << Drawing(BBMSUClick) << Drawing(Chart2Click);
    QTest::newRow("Фазирование") << 2 << "BBFas"
                                 << "Chart1" << Drawing(BBFasClick) << Drawing(Chart1Click);
    QTest::newRow("Метод ПЦП") << 3 << "BBPCP"
                               << "ChartPCP" << Drawing(BBPCPClick) << Drawing(ChartPCPClick);
    QTest::newRow("Базовый метод")
        << 4 << "BBBase"
        << "ChartBase" << Drawing(BBBaseClick) << Drawing(ChartBaseClick);
}

// A second click on the button plays the animation again from the start once the first ends; a
// click on the surface during it leaves the empty scene at the end.
void AnimationsTest::clicksDuringAnAnimationComeAfterIt()
{
    QFETCH(int, lab);
    QFETCH(QString, button);
    QFETCH(QString, surface);
    QFETCH(Drawing, animation);
    QFETCH(Drawing, scene);
    PagesWindow window;
    window.ShowLab(lab);
    auto* chart = window.Control<canvas::Chart>(lab, qPrintable(surface));
    auto* start = window.Control<QPushButton>(lab, qPrintable(button));
    QVERIFY(chart && start);
    const QImage finished = Reference(*chart, animation);
    const QImage empty = Reference(*chart, scene);
    qint64 length = 0;
    {
        canvas::ScopedPacer<canvas::InstantPacer> pacer;
        animation(*chart);
        length = pacer->Ticks();
    }

    {
        canvas::ScopedPacer<TickProbePacer> pacer;
        pacer->At(100, [&] { QTest::mouseClick(start, Qt::LeftButton); });
        pacer->At(length + 100, [&] { QCOMPARE(chart->Picture() == finished, false); });
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(pacer->Ticks(), 2 * length);
        QVERIFY(pacer->AllRan());
        QVERIFY(chart->Picture() == finished);
    }
    {
        canvas::ScopedPacer<TickProbePacer> pacer;
        pacer->At(100, [&] { QTest::mouseClick(chart, Qt::LeftButton); });
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(pacer->Ticks(), length);
        QVERIFY(chart->Picture() == empty);
    }
}

QTEST_MAIN(AnimationsTest)
#include "Animations_test.moc"
