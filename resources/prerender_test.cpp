#include "ui/Controls.h"
#include "ui/Fonts.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// The pictures rendered at build time are what the program would render from their SVG, and a
// picture control shows them.
class PrerenderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ui::InstallFontSubstitutions(); }
    void prerendered_data();
    void prerendered();
};

void PrerenderTest::prerendered_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QString>("png");
    QTest::newRow("splash") << ":/pictures/splash.svg"
                            << ":/prerendered/pictures/splash.png";
}

void PrerenderTest::prerendered()
{
    QFETCH(QString, svg);
    QFETCH(QString, png);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage live(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    live.fill(Qt::transparent);
    QPainter painter(&live);
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.defaultSize()));
    painter.end();
    const QImage built = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(built.size(), live.size());
    QCOMPARE(built, live);

    QWidget window;
    auto* picture = new ui::Picture(&window, svg);
    picture->setGeometry(QRect(QPoint(0, 0), live.size()));
    window.resize(live.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(picture->NaturalSize(), live.size());
    if (picture->devicePixelRatioF() == 1)
        QCOMPARE(
            picture->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), built);
}

QTEST_MAIN(PrerenderTest)
#include "prerender_test.moc"
