#pragma once

#include "ui/Form.h"

class QLabel;
class QTimer;

// The test window: 30 questions of the lab's bank, judged one by one, with counters and a clock.
class TFormTest2 : public ui::Form {
    Q_OBJECT
public:
    explicit TFormTest2(QWidget* parent = nullptr);

    QLabel* LabelMin = nullptr;
    QLabel* LabelTime = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();
};

extern TFormTest2* FormTest2;
