// Closing any window at any moment, in-process through the real window set: during the splash,
// during a theory animation, during a question's animation or right after its diagram, while the
// grade box is up, and the small windows. Each ends or returns as it should and nothing breaks;
// under Xvfb the e2e xdotool tests repeat the cases where real input ordering matters.

#include "Drive.h"
#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "app/Zastavka.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <optional>

using namespace e2e;

namespace {

int FirstOfKind(VoprKind kind)
{
    for (int i = 0; i < BankSize; ++i) {
        if (KindOf(Run().Voprosy[std::size_t(i)]) == kind)
            return i;
    }
    return -1;
}

// Answers the question on screen with nothing: an empty reply or no tick.
void AnswerEmpty()
{
    TFormTest2* t = FormTest2;
    Click(t->Dalee1->isVisible() ? t->Dalee1 : t->Dalee);
}

} // namespace

class ClosingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void duringTheSplash();
    void labWindowDuringRegistration();
    void theoryWindowDuringItsAnimation_data();
    void theoryWindowDuringItsAnimation();
    void testWindowDuringAnAnimation_data();
    void testWindowDuringAnAnimation();
    void testWindowRightAfterADiagram();
    void whileTheGradeBoxIsUp_data();
    void whileTheGradeBoxIsUp();
    void smallWindows_data();
    void smallWindows();

private:
    // Lab n chosen and registered; `inside` runs while the theory window is up.
    void InTheory(int lab, std::function<void()> inside);
    void InTest(std::function<void()> inside);

    std::optional<canvas::ScopedPacer<testsupport::WaitHookPacer>> m_pacer;
    bool m_setBuilt = false;
};

void ClosingTest::initTestCase()
{
    InitApplication();
    m_pacer.emplace();
}

void ClosingTest::init()
{
    ResetProgramEnded();
    (*m_pacer)->onWait = nullptr;
    (*m_pacer)->Reset();
    if (QTest::currentTestFunction() == QLatin1String("duringTheSplash"))
        return; // the program builds its own windows
    CreateWindowSet(false);
    m_setBuilt = true;
    FormHello->show();
    QVERIFY(QTest::qWaitForWindowActive(FormHello));
}

void ClosingTest::cleanup()
{
    (*m_pacer)->onWait = nullptr;
    if (m_setBuilt)
        DestroyWindowSet();
    m_setBuilt = false;
}

void ClosingTest::InTheory(int lab, std::function<void()> inside)
{
    Click(Control(FormHello, QByteArray("BitBtnLab" + QByteArray::number(lab)).constData()));
    Type(FormHello->EditSoname, QStringLiteral("sidorov"));
    FormHello->EditGroup->setFocus();
    Type(FormHello->EditGroup, QStringLiteral("k-7"));
    WhileOpen(FormHello->BBStart, FormMenu, std::move(inside));
}

void ClosingTest::InTest(std::function<void()> inside)
{
    WhileOpen(FormMenu->ToolButton2, FormTest2, std::move(inside));
}

// Closing the splash while start-up holds it: the lab selection window comes as usual.
void ClosingTest::duringTheSplash()
{
    bool splashClosed = false, helloShown = false;
    When([] { return FormZast && FormZast->isVisible(); },
        [&] {
            FormZast->close();
            splashClosed = true;
        },
        10000);
    When([] { return FormHello && FormHello->isVisible() && FormTest2; },
        [&] {
            helloShown = !FormZast;
            FormHello->close();
        },
        15000, [] { EndProgram(); });
    QCOMPARE(RunProgram(*qApp), 0);
    QVERIFY(splashClosed);
    QVERIFY2(helloShown, "start-up goes on to the lab selection window");
    QVERIFY(ProgramEnded());
}

void ClosingTest::labWindowDuringRegistration()
{
    Click(FormHello->BitBtnLab2);
    Type(FormHello->EditSoname, QStringLiteral("ivanov"));
    QVERIFY(FormHello->GroupBoxHello->isVisible());
    FormHello->close();
    QVERIFY(ProgramEnded());
    QVERIFY(!FormMenu->isVisible());
}

void ClosingTest::theoryWindowDuringItsAnimation_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("atWait");
    QTest::newRow("Фазирование, early") << 2 << "BBFas" << 3;
    QTest::newRow("MSU, half way") << 2 << "BBMSU" << 400;
    QTest::newRow("Метод ПЦП, late") << 3 << "BBPCP" << 900;
    QTest::newRow("Базовый метод, half way") << 4 << "BBBase" << 500;
}

// The animation runs to its end, then the program ends as "Выход" ends it.
void ClosingTest::theoryWindowDuringItsAnimation()
{
    QFETCH(int, lab);
    QFETCH(QString, start);
    QFETCH(int, atWait);
    int waits = 0, waitsAfterClose = 0;
    bool closedDuringPlay = false;
    InTheory(lab, [&] {
        QScrollArea* page = FormMenu->Pages().at(std::size_t(lab - 1));
        auto* button = Child<QPushButton>(page, start.toLatin1().constData());
        (*m_pacer)->onWait = [&] {
            if (++waits == atWait) {
                FormMenu->close();
                closedDuringPlay = true;
            } else if (closedDuringPlay) {
                ++waitsAfterClose;
            }
        };
        Click(button);
        (*m_pacer)->onWait = nullptr;
        QVERIFY(!canvas::DrawingRunning());
    });
    QVERIFY(closedDuringPlay);
    QVERIFY2(waitsAfterClose > 0, "the animation went on to its end");
    QVERIFY(!FormMenu->isVisible());
    QVERIFY(ProgramEnded());
}

void ClosingTest::testWindowDuringAnAnimation_data()
{
    QTest::addColumn<int>("atWait");
    QTest::addColumn<bool>("clickFirst");
    QTest::newRow("at the first step") << 1 << false;
    QTest::newRow("half way") << 300 << false;
    QTest::newRow("during the replay a click asked for") << 1500 << true;
}

// The close waits for the animation's end; then the theory window is back, the clock stops and
// the result stays as it was. A click queued before the close replays first.
void ClosingTest::testWindowDuringAnAnimation()
{
    QFETCH(int, atWait);
    QFETCH(bool, clickFirst);
    InTheory(4, [&] {
        const QStringList before = ResultTexts();
        InTest([&] {
            TFormTest2* t = FormTest2;
            Run().NomerVoprosa = FirstOfKind(VoprKind::TypedWithAnima);
            QVERIFY(Run().NomerVoprosa > 0);
            (*m_pacer)->Reset();
            t->PresentQuestion(Run().NomerVoprosa); // once undisturbed, to know its length
            const int onePlay = (*m_pacer)->Waits();
            QVERIFY(onePlay > atWait / 2);
            int waits = 0;
            bool visibleAfterClose = false;
            (*m_pacer)->onWait = [&] {
                ++waits;
                if (clickFirst && waits == 2)
                    Click(t->ChartAnima);
                if (waits == atWait) {
                    t->close();
                    visibleAfterClose = t->isVisible();
                }
            };
            t->PresentQuestion(Run().NomerVoprosa);
            (*m_pacer)->onWait = nullptr;
            // The close lets the play end, and a replay asked for before it, too.
            QCOMPARE(waits, clickFirst ? 2 * onePlay : onePlay);
            QVERIFY(waits > atWait);
            QVERIFY2(visibleAfterClose, "the close waited for the animation's end");
            QVERIFY(!t->isVisible());
            QCOMPARE(
                t->LabelVopros2->text(), Run().Voprosy[std::size_t(Run().NomerVoprosa)].vopros);
        });
        QVERIFY(FormMenu->isVisible());
        QVERIFY(!FormTest2->Timer1->isActive());
        QCOMPARE(ResultTexts(), before);
        QVERIFY(!canvas::DrawingRunning());
    });
    QVERIFY(ProgramEnded());
}

// A diagram is drawn at once, without waits: nothing can come in the middle of one. A close right
// after it, and after a resize that drew it again, closes the window at once.
void ClosingTest::testWindowRightAfterADiagram()
{
    InTheory(1, [&] {
        InTest([&] {
            TFormTest2* t = FormTest2;
            Run().NomerVoprosa = FirstOfKind(VoprKind::TypedWithImage);
            QVERIFY(Run().NomerVoprosa > 0);
            t->PresentQuestion(Run().NomerVoprosa);
            QCOMPARE((*m_pacer)->Waits(), 0);
            QVERIFY(t->ChartImage->isVisible());
            t->resize(t->width() + 120, t->height() + 60);
            QVERIFY(t->ChartImage->isVisible());
            t->close();
            QVERIFY(!t->isVisible());
        });
        QVERIFY(FormMenu->isVisible());
        QCOMPARE(ResultTexts(), kResultPlaceholders);
    });
}

void ClosingTest::whileTheGradeBoxIsUp_data()
{
    QTest::addColumn<bool>("closeTestWindow");
    QTest::addColumn<int>("dismiss");
    QTest::newRow("the box's close box") << false << 0;
    QTest::newRow("Escape on the box") << false << 1;
    QTest::newRow("the test window closed under the box, then OK") << true << 2;
}

// The box is dismissed however it is closed; the result is filled and the theory window is back.
void ClosingTest::whileTheGradeBoxIsUp()
{
    QFETCH(bool, closeTestWindow);
    QFETCH(int, dismiss);
    InTheory(2, [&] {
        InTest([&] {
            TFormTest2* t = FormTest2;
            for (int i = 0; i < QuestionsPerRun - 1; ++i)
                AnswerEmpty();
            bool boxUp = false;
            WhenBox([&](QMessageBox* box) {
                boxUp = true;
                if (closeTestWindow)
                    t->close();
                if (dismiss == 0)
                    box->close();
                else if (dismiss == 1)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    Click(box->button(QMessageBox::Ok));
            });
            AnswerEmpty();
            QVERIFY(boxUp);
            QVERIFY(!t->isVisible());
        });
        QVERIFY(FormMenu->isVisible());
        QVERIFY(!FormTest2->Timer1->isActive());
        QCOMPARE(ResultTexts(), QStringList({ "SIDOROV", "K-7", "30", "0", "0:0", "2" }));
    });
}

void ClosingTest::smallWindows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("result window") << "ToolButton3"
                                   << "FormOzenka";
    QTest::newRow("about window") << "ToolButton4"
                                  << "FormAbout";
}

// Escape leaves them open; the close box returns to the theory window.
void ClosingTest::smallWindows()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    InTheory(3, [&] {
        QWidget* w = window == "FormOzenka" ? static_cast<QWidget*>(FormOzenka) : &AboutWindow();
        bool stayed = false;
        WhileOpen(Control(FormMenu, button.toLatin1().constData()), w, [&] {
            QTest::keyClick(w, Qt::Key_Escape);
            stayed = w->isVisible();
            w->close();
        });
        QVERIFY(stayed);
        QVERIFY(!w->isVisible());
        QVERIFY(FormMenu->isVisible());
        QVERIFY(!ProgramEnded());
    });
    QVERIFY(ProgramEnded());
}

QTEST_MAIN(ClosingTest)
#include "closing_test.moc"
