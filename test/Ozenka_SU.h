#pragma once

#include "ui/Form.h"

class QLabel;

// The result window: surname, group, counts, time and grade of the last finished test.
class TFormOzenka : public ui::Form {
    Q_OBJECT
public:
    explicit TFormOzenka(QWidget* parent = nullptr);

    QLabel* LabelSoname = nullptr;
    QLabel* LabelGroup = nullptr;
    QLabel* LabelVopros = nullptr;
    QLabel* LabelVerno = nullptr;
    QLabel* LabelTime = nullptr;
    QLabel* LabelResult = nullptr;
};

extern TFormOzenka* FormOzenka;
