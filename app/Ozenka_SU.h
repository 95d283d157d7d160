#pragma once

#include "ui/Form.h"

class QLabel;
namespace ui {
struct WindowDesign;
}

// The result window: surname, group, counts, time and grade of the last finished test.
class TFormOzenka : public ui::Form
{
    Q_OBJECT
public:
    explicit TFormOzenka(QWidget* parent = nullptr);

    QLabel* LabelSoname = nullptr;
    QLabel* LabelGroup = nullptr;
    QLabel* LabelVopros = nullptr;
    QLabel* LabelVerno = nullptr;
    QLabel* LabelTime = nullptr;
    QLabel* LabelResult = nullptr;

    // Fills the window with the run that has just ended: surname and group as typed, the time,
    // the number of questions, the right answers and the grade. Does not show it.
    void ShowResult();

signals:
    // The window has come up.
    void resultShown();
    // Ctrl+P: the printed slip of the result shown.
    void slipRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SpeakResult();
};

extern TFormOzenka* FormOzenka;

const ui::WindowDesign& FormOzenkaDesign();
