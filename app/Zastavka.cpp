#include "Zastavka.h"

#include "ui/Controls.h"
#include "ui/TickCount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

TFormZast* FormZast = nullptr;

TFormZast::TFormZast(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormZast"));
    setWindowTitle(QStringLiteral("FormZast"));
    resize(377, 219);
    auto* image = new ui::Picture(this, QStringLiteral(":/pictures/splash.svg"));
    image->setObjectName(QStringLiteral("Image1"));
    image->setAccessibleName(QStringLiteral("Заставка: ОКС №7"));
    image->setAccessibleDescription(
        QStringLiteral("Название программы над двумя сигнальными пунктами, соединёнными звеном"));
    ui::SetBounds(image, rect(), ui::kAllSides);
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
