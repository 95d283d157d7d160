#include "Zastavka.h"

#include "ui/TickCount.h"
#include "ui/WindowDesign.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <array>

TFormZast* FormZast = nullptr;

namespace {

constexpr std::array<ui::ControlRow, 1> kControls { {
    { .name = "Image1",
        .kind = ui::ControlKind::Picture,
        .bounds = { 0, 0, 377, 219 },
        .anchors = ui::kAllSides,
        .resource = ":/pictures/splash.svg",
        .accessibleName = u"Заставка: ОКС №7",
        .description = u"Название программы над двумя сигнальными пунктами, соединёнными звеном" },
} };

constexpr ui::WindowDesign kDesign {
    .name = "FormZast",
    .caption = u"FormZast",
    .outer = { 377, 219 },
    .border = ui::Border::None,
    .controls = kControls,
};

} // namespace

const ui::WindowDesign& FormZastDesign()
{
    return kDesign;
}

TFormZast::TFormZast(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    ui::BuildWindow(this, kDesign);
}

void TFormZast::ShowAndPaint()
{
    show();
    // The window system maps the window asynchronously; wait (briefly) until it can be painted.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

quint32 SplashHoldMs(quint32 tick)
{
    return 2000 - tick % 1000;
}

int HoldSplash(const std::function<void()>& meanwhile)
{
    // Whole seconds of the tick count: wait until the current second is the start second + 2.
    // Measured as elapsed time from the start, so a wrap of the tick count cannot prolong it.
    const quint32 start = ui::TickCount();
    const quint32 wait = SplashHoldMs(start);
    if (meanwhile)
        meanwhile();
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (quint32 elapsed = ui::TickCount() - start; elapsed < wait;
         elapsed = ui::TickCount() - start) {
        timer.start(int(wait - elapsed));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return int(ui::TickCount() - start);
}
