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

// The lab selection window, the program's main window: the lab chosen, then the student's
// surname and group. What follows is the session's (app/Session.h).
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

    // Makes the window-system window ahead of the first showing, which then only maps it.
    void CreateNativeWindow();
    void ShowRegistration();
    void ChooseLab(int n);
    void BitBtnLab5Click();
    void BBStartClick();

signals:
    // Lab `nomer`'s button was pressed: the registration panel is up.
    void labChosen(int nomer);
    // The start button, with surname and group filled, as typed.
    void registered(const QString& soname, const QString& group);
    // The main window has closed: the program ends.
    void programEnding();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TFormHello* FormHello;

const ui::WindowDesign& FormHelloDesign();
