#include "Session.h"

#include "About.h"
#include "Labs_Hello.h"
#include "Menu_Teoria.h"
#include "Ozenka_SU.h"
#include "ResultKeeper.h"
#include "ResultSlip.h"
#include "Startup.h"
#include "Test2.h"
#include "banks/Labs.h"
#include "quiz/TestState.h"
#include "stand/StandWindow.h"

#include <QTimer>

Session::Session(QObject* parent)
    : QObject(parent)
{
    // No lab chosen and nothing typed, as a new lab selection window holds.
    Run().ClearAttempt();
}

void Session::Wire(TFormHello& hello, TFormMenu& menu, TFormOzenka& ozenka, TFormTest2& test)
{
    WireTest(test, ozenka, menu);

    // A lab chosen: the attempt is that lab's, and the test clock, running since start-up, stops
    // until a test begins.
    connect(&hello, &TFormHello::labChosen, this, [&test](int nomer) {
        test.Timer1->stop();
        Run().Nomer = nomer;
        Run().Caption = LabTitle(nomer);
    });
    // Registered: the theory window, modally; when it closes the lab is over, and so the run.
    connect(&hello, &TFormHello::registered, this,
        [&hello, &menu](const QString& soname, const QString& group) {
            Run().Soname = soname;
            Run().Group = group;
            hello.hide();
            menu.ShowModal();
            hello.close();
        });
    connect(&hello, &TFormHello::programEnding, this, [] { EndProgram(); });

    // The theory window names the test and result windows after the lab.
    connect(&menu, &TFormMenu::captionSet, this, [&test, &ozenka](const QString& caption) {
        test.setWindowTitle(caption);
        ozenka.setWindowTitle(caption);
    });
    // Every test starts with the bank's first question, in the theory window's place.
    connect(&menu, &TFormMenu::testRequested, this, [&menu, &test] {
        Run().NomerVoprosa = 0;
        menu.hide();
        test.ShowModal();
    });
    connect(&menu, &TFormMenu::resultRequested, this, [&ozenka] { ozenka.ShowModal(); });
    connect(&menu, &TFormMenu::aboutRequested, this, [] { AboutWindow().ShowModal(); });
    connect(&menu, &TFormMenu::standRequested, this, [] { StandWindow().ShowModal(); });
}

void Session::WireTest(TFormTest2& test, TFormOzenka& ozenka, QWidget& theory)
{
    test.TheoryWindow = &theory;
    connect(&test, &TFormTest2::testStarted, this, [] { keeper::RunStarted(); });
    connect(&test, &TFormTest2::typedJudged, this, &keeper::TypedJudged);
    connect(&test, &TFormTest2::choiceJudged, this, &keeper::ChoiceJudged);
    connect(&test, &TFormTest2::allAnswered, this, [] { keeper::RunEnded(); });
    // After the grade box: the result window holds the run, which is kept (and saved, when a
    // results folder is configured) once the theory window is back, so that a failure's box
    // stands over it.
    connect(&test, &TFormTest2::testEnded, this, [&test, &ozenka, &theory] {
        ozenka.ShowResult();
        test.close();
        keeper::SaveFinishedRun(&theory);
    });
    connect(&test, &TFormTest2::closing, this, [&theory] { theory.show(); });
    WireResult(ozenka);
}

void Session::WireResult(TFormOzenka& ozenka)
{
    connect(&ozenka, &TFormOzenka::resultShown, this, [&ozenka] {
        keeper::RetryUnsaved();
        // A tip over the whole window, which has no control for it: how to print the result.
        ozenka.setToolTip(keeper::LastRecord() ? SlipHint() : QString());
    });
    connect(&ozenka, &TFormOzenka::slipRequested, this, [&ozenka] {
        // Before the first finished run the window holds only its design texts: nothing to print.
        if (const std::optional<results::Record>& record = keeper::LastRecord())
            SlipPrinterInUse()(&ozenka, *record);
    });
}
