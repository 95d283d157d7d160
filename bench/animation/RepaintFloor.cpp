/*
 * Times repaints of a small moving region in a plain widget, which the application object counts
 * once it is told to watch that widget, and returns their median, or 0 if the window is not
 * exposed.
 */
#include "RepaintFloor.h"

#include "TimedApp.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace bench {

namespace {

class Plain : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(event->rect(), QColor(0xFB, 0xF2, 0x53));
    }
};

} // namespace

double RepaintFloorSeconds()
{
    QWidget window;
    window.resize(531, 354);
    auto* plain = new Plain(&window);
    plain->setGeometry(9, 8, 513, 217);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 0;
    canvas::LivePacer pacer;
    // Lets the window's first paints pass before recording starts.
    pacer.WaitTicks(20);
    std::vector<double> repaints;
    App().Watch(plain);
    App().Record(&repaints);
    for (int x = 100; x < 500; ++x) {
        plain->update(x, 40, 39, 25);
        pacer.WaitNextTick();
    }
    // The application holds a bare pointer to this local vector, so recording must stop before the
    // function returns.
    App().Record(nullptr);
    App().Watch(nullptr);
    return Median(repaints);
}

} // namespace bench
