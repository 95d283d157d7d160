#pragma once

#include "theory/TheoryPages.h"
#include "ui/Form.h"

#include <array>
#include <memory>

class QScrollArea;
class QToolBar;
class QToolButton;
namespace ui {
struct WindowDesign;
}

// The theory window: the chosen lab's page under a tool bar that opens the test, the result and
// the about windows, or ends the lab.
class TFormMenu : public ui::Form
{
    Q_OBJECT
public:
    explicit TFormMenu(QWidget* parent = nullptr);

    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    // Beyond the design: opens the link bench (Ctrl+L).
    QToolButton* ToolButtonStand = nullptr;
    QScrollArea* ScrollBoxSU = nullptr;
    QScrollArea* ScrollBoxFasir = nullptr;
    QScrollArea* ScrollBoxPCP = nullptr;
    QScrollArea* ScrollBoxBase = nullptr;
    // The pages' contents, built into the four scroll boxes.
    std::unique_ptr<theory::TheoryPages> Theory;

    // The page of each lab, in the order of the labs; the first four are the ones named above.
    const std::array<QScrollArea*, kLabCount>& Pages() const { return m_pages; }

    void FormActivate();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButtonStandClick();

signals:
    // The window is named after the lab; the test and result windows carry the same caption.
    void captionSet(const QString& caption);
    // "Тест !": the test, in this window's place. Returns when the test window has closed.
    void testRequested();
    // "Оценка" and "Про...": the result and about windows, modally over this one.
    void resultRequested();
    void aboutRequested();
    // The link bench, modally over this window; it changes nothing of the test or its result.
    void standRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QScrollArea*, kLabCount> m_pages {};
};

extern TFormMenu* FormMenu;

const ui::WindowDesign& FormMenuDesign();
