// Mouse and keys as a student gives them, through the X server (Xvfb with openbox, input by
// xdotool): the variant rows, the lab buttons under the registration panel, Enter on a lab button
// and the theory headings. Under the offscreen platform none of this is exercised.

#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "testsupport/Input.h"
#include "testsupport/WindowManager.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <optional>

namespace {

using testsupport::Xdotool;

// Brings the window to the front with the keyboard focus, as a click on its frame would.
bool Activate(QWidget* window)
{
    const bool done = Xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"),
        QString::number(window->winId()) });
    QTest::qWait(100);
    return done && QTest::qWaitForWindowActive(window, testsupport::kWindowManagerWaitMs);
}

bool ClickAt(QWidget* w, QPoint local)
{
    const QPoint p = w->mapToGlobal(local);
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    const bool done = Xdotool({ QStringLiteral("mousemove"), QString::number(p.x()),
        QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1") });
    QTest::qWait(150);
    return done;
}

bool Keys(const QStringList& keys)
{
    const bool done = Xdotool(
        QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40") }
        + keys);
    QTest::qWait(150);
    return done;
}

// The first choice question of the working list with at least `rows` variants.
int ChoiceQuestion(std::size_t rows)
{
    for (std::size_t n = 0; n < Run().Voprosy.size(); ++n) {
        if (!Run().Voprosy[n].vybor)
            continue;
        std::size_t filled = 0;
        for (const QString& v : Run().Voprosy[n].vari)
            filled += v.isEmpty() ? 0 : 1;
        if (filled >= rows)
            return int(n);
    }
    return -1;
}

} // namespace

class InputWmTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { DestroyWindowSet(); }

    void variantRowTicksWhereverClicked_data();
    void variantRowTicksWhereverClicked();
    void spaceTicksTheCurrentRow();
    void ticksAloneAreJudged();
    void coveredLabButtonsAreOutOfReach();
    void enterChoosesTheFocusedLab_data();
    void enterChoosesTheFocusedLab();
    void headingsTakeNoFocus();
    void returnInATextBlockStartsNoDrawing();
    void caretKeysMoveTheCaretInATextBlock_data();
    void caretKeysMoveTheCaretInATextBlock();
    void aDrawingStartedByAKeyIsScrolledIntoView();
    void focusAtEachNewQuestion();
    void shortcutsUnderTheRussianLayout_data();
    void shortcutsUnderTheRussianLayout();

private:
    // Opens the theory window of lab 2 and returns its page.
    QScrollArea* OpenTheory();
    // Opens the test window of lab 2 on a choice question and returns its variant list.
    QListWidget* OpenChoice();
    QPoint RowPoint(QListWidget* list, int row, bool onBox) const;

    testsupport::WindowManager m_windowManager;
    std::optional<canvas::ScopedPacer<canvas::InstantPacer>> m_pacer;
};

void InputWmTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run under xvfb-run)");
    QVERIFY(m_windowManager.Start());
    InitApplication();
    m_pacer.emplace();
}

void InputWmTest::cleanupTestCase()
{
    m_windowManager.Stop();
}

void InputWmTest::init()
{
    ResetProgramEnded();
    CreateWindowSet(false);
    FormHello->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormHello, testsupport::kWindowManagerWaitMs));
    QVERIFY(Activate(FormHello));
}

QListWidget* InputWmTest::OpenChoice()
{
    FormHello->ChooseLab(2); // its bank holds most of the choice questions
    FormHello->hide();
    Run().NomerVoprosa = 0;
    FormTest2->show();
    if (!QTest::qWaitForWindowExposed(FormTest2, testsupport::kWindowManagerWaitMs)
        || !Activate(FormTest2))
        return nullptr;
    const int n = ChoiceQuestion(3);
    if (n < 0)
        return nullptr;
    Run().NomerVoprosa = n;
    FormTest2->ShowChoiceQuestion(n);
    QTest::qWait(100);
    return FormTest2->CheckListBox1;
}

QPoint InputWmTest::RowPoint(QListWidget* list, int row, bool onBox) const
{
    if (onBox)
        return list->viewport()->mapTo(list, testsupport::CheckPoint(list, row));
    // The text follows the box, well past its indicator width.
    const QRect r = list->visualItemRect(list->item(row));
    const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
    return list->viewport()->mapTo(list, QPoint(r.left() + indicator + 60, r.center().y()));
}

void InputWmTest::variantRowTicksWhereverClicked_data()
{
    QTest::addColumn<bool>("onBox");
    QTest::newRow("on the variant's text") << false;
    QTest::newRow("on the tick box") << true;
}

void InputWmTest::variantRowTicksWhereverClicked()
{
    QFETCH(bool, onBox);
    QListWidget* list = OpenChoice();
    QVERIFY(list);
    for (int row : { 0, 2 }) {
        QVERIFY(ClickAt(list, RowPoint(list, row, onBox)));
        QTRY_COMPARE(list->item(row)->checkState(), Qt::Checked);
        QCOMPARE(list->currentRow(), row);
    }
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    // A second click takes the tick away; no row is ever shown selected.
    QVERIFY(ClickAt(list, RowPoint(list, 0, onBox)));
    QTRY_COMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(2)->checkState(), Qt::Checked);
    QVERIFY(list->selectedItems().isEmpty());
}

void InputWmTest::spaceTicksTheCurrentRow()
{
    QListWidget* list = OpenChoice();
    QVERIFY(list);
    QVERIFY(ClickAt(list, RowPoint(list, 0, false)));
    QTRY_COMPARE(list->item(0)->checkState(), Qt::Checked);
    QVERIFY(Keys({ QStringLiteral("space") }));
    QTRY_COMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(Keys({ QStringLiteral("Down"), QStringLiteral("space") }));
    QTRY_COMPARE(list->item(1)->checkState(), Qt::Checked);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(list->selectedItems().isEmpty());
}

// Rows ticked by clicks on their texts make a right answer when they are the correct ones.
void InputWmTest::ticksAloneAreJudged()
{
    QListWidget* list = OpenChoice();
    QVERIFY(list);
    const vopr& question = Run().Voprosy[std::size_t(Run().NomerVoprosa)];
    for (int k = 0; k < list->count(); ++k) {
        if (question.verno[std::size_t(k)]) {
            QVERIFY(ClickAt(list, RowPoint(list, k, false)));
            QTRY_COMPARE(list->item(k)->checkState(), Qt::Checked);
        }
    }
    // The current row is a wrong variant now: its focus frame must not count.
    for (int k = 0; k < list->count(); ++k) {
        if (!question.verno[std::size_t(k)] && !question.vari[std::size_t(k)].isEmpty()) {
            list->setCurrentRow(k);
            break;
        }
    }
    const int right = Run().KolVerno;
    QVERIFY(ClickAt(FormTest2->Dalee1, FormTest2->Dalee1->rect().center()));
    QTRY_COMPARE(Run().KolVerno, right + 1);
}

void InputWmTest::coveredLabButtonsAreOutOfReach()
{
    QPushButton* lab3 = FormHello->BitBtnLab3;
    QVERIFY(ClickAt(lab3, lab3->rect().center()));
    QTRY_COMPARE(FormHello->LabelNomer->text(), QStringLiteral("3"));
    QVERIFY(FormHello->EditSoname->hasFocus());
    QVERIFY(Keys({ QStringLiteral("i"), QStringLiteral("v") }));
    QTRY_COMPARE(FormHello->EditSoname->text(), QStringLiteral("IV"));
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        QWidget* before = QApplication::focusWidget();
        QVERIFY(Keys({ QStringLiteral("Tab") }));
        QTRY_VERIFY(QApplication::focusWidget() != before);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited << focus->objectName();
        QVERIFY2(focus->parentWidget() == FormHello->GroupBoxHello, qPrintable(visited.join(u' ')));
        // Space on whatever has the focus: a covered lab button would switch the lab.
        if (focus != FormHello->BBStart)
            QVERIFY(Keys({ QStringLiteral("space") }));
    }
    QVERIFY(visited.contains(QStringLiteral("EditGroup")));
    QVERIFY(visited.contains(QStringLiteral("BBStart")));
    QTest::qWait(300); // a late key would have come by now
    QCOMPARE(FormHello->LabelNomer->text(), QStringLiteral("3"));
    QVERIFY(FormHello->GroupBoxHello->isVisible());

    // Gone with the panel, the lab choice is whole again.
    FormHello->GroupBoxHello->hide();
    lab3->setFocus();
    QVERIFY(Keys({ QStringLiteral("shift+Tab") }));
    QTRY_COMPARE(QApplication::focusWidget(), FormHello->BitBtnLab2);
}

void InputWmTest::enterChoosesTheFocusedLab_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("nomer");
    QTest::newRow("lab 1, Return") << 0 << "Return"
                                   << "1";
    QTest::newRow("lab 2, Return") << 1 << "Return"
                                   << "2";
    QTest::newRow("lab 3, keypad Enter") << 2 << "KP_Enter"
                                         << "3";
    QTest::newRow("lab 4, Return") << 3 << "Return"
                                   << "4";
}

void InputWmTest::enterChoosesTheFocusedLab()
{
    QFETCH(int, tabs);
    QFETCH(QString, key);
    QFETCH(QString, nomer);
    FormHello->BitBtnLab1->setFocus();
    QStringList keys;
    for (int i = 0; i < tabs; ++i)
        keys << QStringLiteral("Tab");
    if (!keys.isEmpty())
        QVERIFY(Keys(keys));
    QTRY_COMPARE(
        QApplication::focusWidget()->objectName(), QStringLiteral("BitBtnLab%1").arg(nomer));
    QVERIFY(Keys({ key }));
    QTRY_COMPARE(FormHello->LabelNomer->text(), nomer);
    QVERIFY(FormHello->GroupBoxHello->isVisible());
    QVERIFY(FormHello->EditSoname->hasFocus());
    QVERIFY(!ProgramEnded());
}

void InputWmTest::headingsTakeNoFocus()
{
    FormHello->ChooseLab(2);
    FormHello->hide();
    FormMenu->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormMenu, testsupport::kWindowManagerWaitMs));
    QVERIFY(Activate(FormMenu));
    QWidget* page = FormMenu->ScrollBoxFasir->widget();
    auto* heading = page->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QVERIFY(heading);
    // Tab goes round the page's controls; none of them is a heading.
    for (int i = 0; i < 14; ++i) {
        QVERIFY(Keys({ QStringLiteral("Tab") }));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(!qobject_cast<QLineEdit*>(focus));
    }
    FormMenu->ScrollBoxFasir->ensureWidgetVisible(heading);
    QTest::qWait(100);
    QVERIFY(ClickAt(heading, QPoint(20, heading->height() / 2)));
    QVERIFY(!heading->hasFocus());
    QVERIFY(heading->selectedText().isEmpty());
}

QScrollArea* InputWmTest::OpenTheory()
{
    FormHello->ChooseLab(2);
    FormHello->hide();
    FormMenu->show();
    if (!QTest::qWaitForWindowExposed(FormMenu, testsupport::kWindowManagerWaitMs)
        || !Activate(FormMenu))
        return nullptr;
    return FormMenu->ScrollBoxFasir;
}

void InputWmTest::returnInATextBlockStartsNoDrawing()
{
    QVERIFY(OpenTheory());
    // The page button had the focus last: as a default button it would take the Return.
    FormMenu->Theory->BBMSU->setFocus();
    auto* block = FormMenu->ScrollBoxFasir->widget()->findChild<QWidget*>(QStringLiteral("Memo12"));
    QVERIFY(block);
    block->setFocus();
    (*m_pacer)->Reset();
    QVERIFY(Keys({ QStringLiteral("Return") }));
    QTest::qWait(200);
    QCOMPARE((*m_pacer)->Ticks(), 0);
    QVERIFY(block->hasFocus());
}

void InputWmTest::caretKeysMoveTheCaretInATextBlock_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("caretMoves");
    QTest::addColumn<bool>("pageScrolls");
    QTest::newRow("Down moves the caret a line down") << "Down" << true << false;
    QTest::newRow("End moves the caret to the line's end") << "End" << true << false;
    QTest::newRow("Right moves the caret a letter on") << "Right" << true << false;
    QTest::newRow("Next still scrolls the page") << "Next" << false << true;
}

void InputWmTest::caretKeysMoveTheCaretInATextBlock()
{
    QFETCH(QString, key);
    QFETCH(bool, caretMoves);
    QFETCH(bool, pageScrolls);
    QScrollArea* page = OpenTheory();
    QVERIFY(page);
    auto* block
        = qobject_cast<QTextEdit*>(page->widget()->findChild<QWidget*>(QStringLiteral("Memo12")));
    QVERIFY(block);
    block->setFocus();
    block->moveCursor(QTextCursor::Start);
    page->verticalScrollBar()->setValue(0);
    QTest::qWait(100);
    QVERIFY(Keys({ key }));
    QTRY_COMPARE(block->textCursor().position() != 0, caretMoves);
    QCOMPARE(page->verticalScrollBar()->value() != 0, pageScrolls);
    // From anywhere else on the page the same key scrolls the page.
    FormMenu->Theory->BBMSU->setFocus();
    page->verticalScrollBar()->setValue(0);
    if (key == QLatin1String("Down")) {
        QVERIFY(Keys({ key }));
        QTRY_VERIFY(page->verticalScrollBar()->value() > 0);
    }
}

void InputWmTest::aDrawingStartedByAKeyIsScrolledIntoView()
{
    QScrollArea* page = OpenTheory();
    QVERIFY(page);
    canvas::Chart* surface = FormMenu->Theory->Chart2;
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    FormMenu->Theory->BBMSU->setFocus();
    QTest::qWait(100);
    QVERIFY(surface->visibleRegion().isEmpty());
    QVERIFY(Keys({ QStringLiteral("space") }));
    QTRY_COMPARE(surface->visibleRegion().boundingRect(), surface->rect());
}

void InputWmTest::focusAtEachNewQuestion()
{
    QListWidget* list = OpenChoice();
    QVERIFY(list);
    // A choice question: the first variant, not "Далее", where Space would answer.
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(list->currentRow(), 0);
    const int before = Run().KolZadano;
    QVERIFY(Keys({ QStringLiteral("space") }));
    QTRY_COMPARE(list->item(0)->checkState(), Qt::Checked);
    QCOMPARE(Run().KolZadano, before);
    // Each next question, whatever its kind, starts with the focus where its answer goes.
    for (int answered = 0; answered < 8; ++answered) {
        QVERIFY(Keys({ QStringLiteral("Return") }));
        QTRY_COMPARE(Run().KolZadano, before + answered + 1);
        const vopr& q = Run().Voprosy.at(std::size_t(Run().NomerVoprosa));
        if (q.vybor) {
            QTRY_VERIFY(list->hasFocus());
            QCOMPARE(list->currentRow(), 0);
        } else {
            QTRY_VERIFY(FormTest2->EditOtvet->hasFocus());
        }
    }
}

void InputWmTest::shortcutsUnderTheRussianLayout_data()
{
    // The keys a student presses, as the Russian layout names them: T is е, R is к, Q is й.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Ctrl+T opens the test") << "ctrl+Cyrillic_ie"
                                           << "FormTest2";
    QTest::newRow("Ctrl+R opens the result") << "ctrl+Cyrillic_ka"
                                             << "FormOzenka";
    QTest::newRow("F1 opens the about window") << "F1"
                                               << "FormAbout";
    QTest::newRow("Ctrl+Q ends the lab") << "ctrl+Cyrillic_shorti"
                                         << "";
}

void InputWmTest::shortcutsUnderTheRussianLayout()
{
    QFETCH(QString, key);
    QFETCH(QString, opens);
    QVERIFY(OpenTheory());
    QVERIFY(QProcess::execute(QStringLiteral("setxkbmap"), { QStringLiteral("ru") }) == 0);
    const auto restore = qScopeGuard(
        [] { QProcess::execute(QStringLiteral("setxkbmap"), { QStringLiteral("us") }); });
    QTest::qWait(300); // the keyboard's new map reaches the program
    // The window opens modally, in a loop of its own: it is noted and closed from a timer.
    QString opened;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&opened] {
        if (QWidget* window = QApplication::activeModalWidget(); window && window != FormMenu) {
            opened = window->objectName();
            window->close();
        }
    });
    watch.start(100);
    QVERIFY(Keys({ key }));
    if (opens.isEmpty()) {
        QTRY_VERIFY(!FormMenu->isVisible());
        return;
    }
    QTRY_COMPARE(opened, opens);
}

QTEST_MAIN(InputWmTest)
#include "input_wm_test.moc"
