#pragma once

#include <QWidget>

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

// Keeps the splash up until the whole-second tick count has advanced by 2 (1 to 2 s). It sleeps
// in an event loop that handles no input, so the splash keeps painting and the processor idles.
// Returns the milliseconds waited.
int HoldSplash();

// How long the splash is held when the tick count reads `tick` at the start: until the whole
// second has advanced by 2, from just over 1000 ms up to 2000 ms.
quint32 SplashHoldMs(quint32 tick);
