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
    pacer.WaitTicks(20);
    std::vector<double> repaints;
    App().Watch(plain);
    App().Record(&repaints);
    // A repaint after a frame's sleep costs more than one after a tick's (measured: 0.25-0.33
    // against 0.14 ms here), so the floor keeps the surfaces' rhythm: one repaint a frame, which
    // shows the box's old and new places of the frame's ticks.
    constexpr int kFrames = 2000 / canvas::kFrameMs;
    int x = 60;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const int ticks = frame * canvas::kFrameMs / canvas::kTickMs
            - (frame - 1) * canvas::kFrameMs / canvas::kTickMs;
        plain->update(x - 1, 40, 39 + ticks, 25);
        x += ticks;
        pacer.WaitTicks(ticks);
    }
    App().Record(nullptr);
    App().Watch(nullptr);
    return Median(repaints);
}

} // namespace bench
