#pragma once

#include <QObject>

class QWidget;
class TFormHello;
class TFormMenu;
class TFormOzenka;
class TFormTest2;

// The flow of a program run. The windows say what happened through their signals; the session
// writes the lab attempt into the run record, hands over from one window to the next, feeds the
// result keeper and ends the program. No window calls into another.
class Session : public QObject
{
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);

    // The whole window set, as start-up builds it.
    void Wire(TFormHello& hello, TFormMenu& menu, TFormOzenka& ozenka, TFormTest2& test);
    // The test and result windows over a theory window: what Wire does for them, and all that the
    // window tests build.
    void WireTest(TFormTest2& test, TFormOzenka& ozenka, QWidget& theory);
    // The result window's own requests: what WireTest does for it.
    void WireResult(TFormOzenka& ozenka);
};
