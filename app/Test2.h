#pragma once

#include "ui/Form.h"

#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
struct vopr;
namespace canvas {
class Chart;
}
namespace ui {
class Bevel;
class Picture;
struct WindowDesign;
} // namespace ui

// The test window: 30 questions of the lab's bank, judged one by one, with counters and a clock.
class TFormTest2 : public ui::Form
{
    Q_OBJECT
public:
    explicit TFormTest2(QWidget* parent = nullptr);

    // In stacking order from the bottom.
    ui::Picture* Image1 = nullptr;
    ui::Bevel* Bevel1 = nullptr;
    ui::Bevel* Bevel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LabelVerno = nullptr;
    QLabel* LabelNeverno = nullptr;
    ui::Bevel* Bevel3 = nullptr;
    QLabel* LabelMin = nullptr;
    QLabel* LabelTime = nullptr;
    QLabel* LabelVopros = nullptr;
    QLabel* LabelVopros2 = nullptr;
    QPushButton* Dalee = nullptr;
    QPushButton* Dalee1 = nullptr;
    QLineEdit* EditOtvet = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    canvas::Chart* ChartAnima = nullptr;
    canvas::Chart* ChartImage = nullptr;
    QTimer* Timer1 = nullptr;

    // The theory window, whose place and size the window takes when it opens; the session sets it.
    QPointer<QWidget> TheoryWindow;

    void FormActivate();
    void DaleeClick();
    void Dalee1Click();
    void Timer1Timer();
    void FormClose();
    void FormResize();
    void ChartAnimaClick();

    // Presenting question n of Voprosy, by its kind.
    void PresentQuestion(int n);
    void ShowTextQuestion(int n);
    void ShowImageQuestion(int n);
    void ShowAnimaQuestion(int n);
    void ShowChoiceQuestion(int n);

    // The outer width (frame included) from which the large layout applies.
    static constexpr int LargeLayoutWidth = 600;

    void done(int result) override;
    void setVisible(bool visible) override;

signals:
    // A run has begun: counters and clock at zero, the lab's bank copied; its first question is
    // about to be presented.
    void testStarted();
    // An answer has been judged: a typed reply, or the ticks of a choice.
    void typedJudged(int index, const QString& reply, bool right);
    void choiceJudged(int index, const std::array<bool, 7>& ticked, bool right);
    // The 30th answer is judged: the grade box is about to come up.
    void allAnswered();
    // The grade box has been dismissed: the run is over and its result is to be shown; the
    // window is to close.
    void testEnded();
    // The window closes, at the end of a run or early: the theory window is to come back.
    void closing();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void TakeTheoryBounds();
    void ApplyLayout(bool large);
    void ShowClock();
    void SpeakCounters();
    // The focus at a new question, and what a screen reader is told of it.
    void FocusAnswerField(const QString& vopros);
    void FocusFirstVariant(const QString& vopros);
    void AfterAnswer();
    void EndTest();

    bool m_resizePending = false;
};

extern TFormTest2* FormTest2;

const ui::WindowDesign& FormTest2Design();

// A question's pictures as the window presents them. The diagram of its picture id, drawn at once
// in colours from the program's generator; an id without one draws nothing and draws no number.
void DrawQuestionImage(canvas::Chart& ChartImage, const vopr& question);
// The animation of its animation id from a cleared frame, paced through the current pacer, then
// its text in the label under the surface.
void PlayQuestionAnima(canvas::Chart& ChartAnima, QLabel& LabelVopros2, const vopr& question);
