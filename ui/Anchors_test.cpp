#include "ui/Anchors.h"

#include <QTest>
#include <QWidget>

using ui::Anchor;
using ui::Anchors;

class AnchorsTest : public QObject
{
    Q_OBJECT
private slots:
    void follow_data();
    void follow();
    void rebaseKeepsAnchors();
    void repeatedResizesDoNotDrift();
    void movingOneAxisKeepsTheOther();
};

void AnchorsTest::follow_data()
{
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("expected");

    // Placed at 100,50 100x40 in a 400x300 parent.
    const int lt = int(ui::kLeftTop);
    const int all = int(ui::kAllSides);
    const int lr = int(Anchors(Anchor::Left) | Anchor::Right);
    const int rb = int(Anchors(Anchor::Right) | Anchor::Bottom);
    const int top = int(Anchors(Anchor::Top));
    const int bottom = int(Anchors(Anchor::Bottom));
    const int none = int(Anchors(Anchor::None));
    QTest::newRow("left top: stays put") << lt << QSize(600, 500) << QRect(100, 50, 100, 40);
    QTest::newRow("all sides: stretches") << all << QSize(600, 500) << QRect(100, 50, 300, 240);
    QTest::newRow("all sides: shrinks") << all << QSize(300, 250) << QRect(100, 50, 0, 0);
    QTest::newRow("left right only: widens, vertical centre fraction")
        << lr << QSize(600, 500) << QRect(100, 97, 300, 40);
    QTest::newRow("right bottom: moves") << rb << QSize(600, 500) << QRect(300, 250, 100, 40);
    // Centre at 150 of 400 (0.375) -> 225 of 600, so left 175.
    QTest::newRow("top only: centre keeps its fraction")
        << top << QSize(600, 500) << QRect(175, 50, 100, 40);
    QTest::newRow("bottom only: centre fraction and bottom distance")
        << bottom << QSize(600, 500) << QRect(175, 250, 100, 40);
    // Vertical centre at 70 of 300 -> 116.7 of 500, so top 96.7 -> 97.
    QTest::newRow("none: centre fraction on both axes")
        << none << QSize(600, 500) << QRect(175, 97, 100, 40);
}

void AnchorsTest::follow()
{
    QFETCH(int, anchors);
    QFETCH(QSize, parentSize);
    QFETCH(QRect, expected);

    // A hidden widget gets its resize events only when shown, so the parent is shown.
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    auto* child = new QWidget(&parent);
    ui::SetBounds(child, QRect(100, 50, 100, 40), Anchors::fromInt(anchors));
    QCOMPARE(child->geometry(), QRect(100, 50, 100, 40));
    parent.resize(parentSize);
    QCOMPARE(child->geometry(), expected);
    parent.resize(400, 300);
    QCOMPARE(child->geometry(), QRect(100, 50, 100, 40));
}

void AnchorsTest::rebaseKeepsAnchors()
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    auto* child = new QWidget(&parent);
    ui::SetBounds(child, QRect(10, 10, 50, 20), ui::kAllSides);
    parent.resize(500, 300);
    ui::MoveAnchored(child, QRect(20, 20, 60, 20));
    QCOMPARE(ui::AnchorsOf(child), ui::kAllSides);
    parent.resize(600, 300);
    QCOMPARE(child->geometry(), QRect(20, 20, 160, 20));
}

void AnchorsTest::repeatedResizesDoNotDrift()
{
    QWidget parent;
    parent.resize(537, 349);
    parent.show();
    auto* child = new QWidget(&parent);
    ui::SetBounds(child, QRect(177, 161, 177, 32), Anchors(Anchor::None));
    for (int w = 300; w < 900; w += 7)
        parent.resize(w, w / 2);
    parent.resize(537, 349);
    QCOMPARE(child->geometry(), QRect(177, 161, 177, 32));
}

void AnchorsTest::movingOneAxisKeepsTheOther()
{
    // A control centred across its parent is moved up and down at many widths: its horizontal
    // place stays that of its design fraction.
    QWidget parent;
    parent.resize(536, 348);
    parent.show();
    auto* child = new QWidget(&parent);
    ui::SetBounds(child, QRect(168, 272, 193, 30), Anchors(Anchor::None));
    for (int i = 0; i < 60; ++i) {
        parent.resize(536 + (i % 7) * 53, 348);
        QRect moved = child->geometry();
        moved.moveTop(i % 2 ? 388 : 272);
        ui::MoveAnchored(child, moved);
    }
    parent.resize(536, 348);
    QCOMPARE(child->x(), 168);
}

QTEST_MAIN(AnchorsTest)
#include "Anchors_test.moc"
