/*
 * Builds the lists of animations to play, each with one closure that prepares the screen and one
 * that runs the handler. Theory entries carry member pointers to a chart and a click handler,
 * while question entries carry the bank and index found for a script's id. The forms are reached
 * through global pointers only when a closure runs, so they must exist by then, and show has to
 * run before start.
 */
#include "Plays.h"

#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Test2.h"
#include "canvas/Chart.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "quiz/drawings/QuestionAnimas.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

namespace bench {

namespace {

void ExpectShown(QWidget* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("%s was not shown", qPrintable(window->objectName()));
}

// The theory window on lab n's page alone, scrolled so that `chart` is in view.
void ShowTheory(int lab, canvas::Chart* theory::TheoryPages::*chart)
{
    if (FormTest2->isVisible())
        FormTest2->hide();
    FormHello->ChooseLab(lab);
    FormMenu->hide();
    const auto pages = FormMenu->Pages();
    // Labs count from 1 and pages from 0, so lab 3 leaves only pages[2] visible. The lab must lie
    // within 1 to pages.size(), as it also indexes pages below.
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i]->setVisible(int(i) + 1 == lab);
    FormMenu->show(); // shows the page and activates it, as the start button does
    ExpectShown(FormMenu);
    pages[std::size_t(lab - 1)]->ensureWidgetVisible((*FormMenu->Theory).*chart, 0, 0);
}

Play Theory(const char* name, int lab, canvas::Chart* theory::TheoryPages::*chart,
    void (theory::TheoryPages::*click)())
{
    return { name, [=] { ShowTheory(lab, chart); }, [click] { ((*FormMenu->Theory).*click)(); } };
}

// The bank and the question of an animation id.
struct Question
{
    const Bank* bank = nullptr;
    int index = -1;
};

// The lab 3 bank is searched first, so it wins if both hold the id; an id in neither gives a null
// bank and index -1.
Question FindQuestion(qint32 anima)
{
    for (const Bank* bank : { &VoprosyLab3, &VoprosyLab4 }) {
        for (int i = 0; i < BankSize; ++i) {
            if ((*bank)[std::size_t(i)].anima == anima)
                return { bank, i };
        }
    }
    return {};
}

void ShowTestWindow(const Question& question)
{
    if (FormMenu->isVisible())
        FormMenu->hide();
    // A window already up skips this block and just gets a new bank and question. Both are set
    // after show(), because that opens the run they go into.
    if (!FormTest2->isVisible()) {
        FormHello->ChooseLab(question.bank == &VoprosyLab3 ? 3 : 4);
        FormTest2->show(); // opens a run on the lab's bank
        ExpectShown(FormTest2);
    }
    Run().Voprosy = *question.bank;
    Run().NomerVoprosa = question.index;
}

} // namespace

std::vector<Play> TheoryPlays()
{
    using P = theory::TheoryPages;
    return {
        Theory("MSU path (lab 2)", 2, &P::Chart2, &P::BBMSUClick),
        Theory("LSSU path (lab 2)", 2, &P::Chart2, &P::BBLSSUClick),
        Theory("FISU path (lab 2)", 2, &P::Chart2, &P::BBFISUClick),
        Theory("link alignment (lab 2)", 2, &P::Chart1, &P::BBFasClick),
        Theory("PCR method (lab 3)", 3, &P::ChartPCP, &P::BBPCPClick),
        Theory("basic method (lab 4)", 4, &P::ChartBase, &P::BBBaseClick),
    };
}

std::vector<Play> QuestionPlays()
{
    std::vector<Play> plays;
    const auto scripts = quiz::AnimaScripts();
    // With 37 scripts, i takes 0, 4, 8 up to 36, which makes ten candidates.
    for (std::size_t i = 0; i < scripts.size(); i += 4) {
        const qint32 anima = scripts[i].anima;
        const Question question = FindQuestion(anima);
        if (!question.bank)
            continue;
        plays.push_back({ "question animation " + std::to_string(anima),
            [question] { ShowTestWindow(question); },
            [question] { FormTest2->ShowAnimaQuestion(question.index); } });
    }
    return plays;
}

} // namespace bench
