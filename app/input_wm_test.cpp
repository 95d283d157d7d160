// Mouse and keys as a student gives them, through the X server (Xvfb with openbox, input by
// xdotool): the variant rows, the lab buttons under the registration panel, Enter on a lab button
// and the theory headings. Under the offscreen platform none of this is exercised.

#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Startup.h"
#include "app/Test2.h"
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
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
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

private:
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

QTEST_MAIN(InputWmTest)
#include "input_wm_test.moc"
