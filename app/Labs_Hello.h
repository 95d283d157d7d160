#pragma once

#include "banks/Labs.h"
#include "ui/Form.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
struct WindowDesign;
}

// The lab selection window, the program's main window. It writes the lab attempt into the run
// record: the lab's number and title when a lab button is pressed, surname and group when the
// student starts.
class TFormHello : public ui::Form
{
    Q_OBJECT
public:
    explicit TFormHello(QWidget* parent = nullptr);

    QGroupBox* GroupBoxLabs = nullptr;
    QPushButton* BitBtnLab1 = nullptr;
    QPushButton* BitBtnLab2 = nullptr;
    QPushButton* BitBtnLab3 = nullptr;
    QPushButton* BitBtnLab4 = nullptr;
    QPushButton* BitBtnLab5 = nullptr; // "Выход"
    // The lab buttons in the order of the labs; the first four are the ones named above.
    std::array<QPushButton*, kLabCount> LabButtons {};
    QGroupBox* GroupBoxHello = nullptr;
    QLabel* LabelCaption = nullptr;
    QLabel* LabelNomer = nullptr;
    QLineEdit* EditSoname = nullptr;
    QLineEdit* EditGroup = nullptr;
    QPushButton* BBStart = nullptr;

    void FormCreate();
    void ShowRegistration();
    void ChooseLab(int n);
    void BitBtnLab5Click();
    void BBStartClick();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TFormHello* FormHello;

const ui::WindowDesign& FormHelloDesign();
