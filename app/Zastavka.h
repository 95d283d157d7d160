#pragma once

#include <QWidget>
#include <functional>

namespace ui {
struct WindowDesign;
}

// The splash: one picture, no frame, above other windows, shown while the program builds itself.
class TFormZast : public QWidget
{
    Q_OBJECT
public:
    explicit TFormZast(QWidget* parent = nullptr);

    // Shows the splash and returns once it is on screen and painted.
    void ShowAndPaint();
};

extern TFormZast* FormZast;

const ui::WindowDesign& FormZastDesign();

// Keeps the splash up until the whole-second tick count has advanced by 2 (1 to 2 s). It first
// runs `meanwhile` (when given), then sleeps for the rest in an event loop that handles no input,
// so the splash keeps painting and the processor idles. Returns the milliseconds held, `meanwhile`
// included: the hold ends when it would have ended without it.
int HoldSplash(const std::function<void()>& meanwhile = {});

// How long the splash is held when the tick count reads `tick` at the start: until the whole
// second has advanced by 2, from just over 1000 ms up to 2000 ms.
quint32 SplashHoldMs(quint32 tick);
