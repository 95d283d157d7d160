/*
 * Steers the application's global windows from a test: it builds and destroys the window set
 * around each test function, sends clicks and pasted text to the widgets, and reads back what they
 * show. A modal window blocks the call that opens it, so the work to do inside is registered with
 * When before the opening click and runs while that click is still in progress. The helpers for
 * grade, clock, trimming and accepted answers work out expected values for the tests to compare
 * with.
 */
#include "Drive.h"

#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "canvas/Chart.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

namespace e2e {

QMessageBox* ActiveBox()
{
    // The cast also gives null when the top modal window is some other kind of dialog, so such a
    // window counts as no box.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

void WhenBox(std::function<void(QMessageBox*)> answer, const QObject* scope)
{
    When(
        [] { return ActiveBox() != nullptr; }, [answer] { answer(ActiveBox()); }, 10000, {}, scope);
}

void WhileOpen(QWidget* opener, QWidget* window, std::function<void()> inside)
{
    QPointer<QWidget> target(window);
    // A window destroyed early also meets the condition; the action then finds target null and
    // returns without running inside.
    When([target] { return !target || target->isVisible(); },
        [target, inside] {
            if (!target)
                return;
            inside();
            // Checked again because inside may have closed the window or destroyed it.
            if (target && target->isVisible())
                target->close();
        });
    Click(opener);
}

void WindowSetTest::initTestCase()
{
    InitApplication();
}

void WindowSetTest::init()
{
    ResetProgramEnded();
    CreateWindowSet(false);
    FormHello->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormHello));
}

void WindowSetTest::cleanup()
{
    DestroyWindowSet();
}

void InTheory(int lab, std::function<void()> inside)
{
    FormHello->ChooseLab(lab);
    FormHello->EditSoname->setText(QStringLiteral("ИВАНОВ"));
    FormHello->EditGroup->setText(QStringLiteral("ИС-21"));
    bool ran = false;
    When([] { return FormMenu->isVisible() && FormMenu->isActiveWindow(); },
        [&ran, inside] {
            inside();
            ran = true;
            if (FormMenu->isVisible())
                FormMenu->close();
        });
    // Expected to return after the theory window has closed, which is why ran can be a local and
    // be checked on the next line.
    FormHello->BBStart->click();
    QVERIFY2(ran, "the theory window did not open");
}

void Paste(QWidget* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

void Click(QWidget* w, QPoint at)
{
    // A null point means the centre, and QPoint(0, 0) is null too, so asking for the top left
    // corner also clicks the centre.
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

QWidget* Control(const QObject* parent, const char* name)
{
    auto* w = parent->findChild<QWidget*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s in %s", name, qPrintable(parent->objectName()));
    return w;
}

QStringList ResultTexts()
{
    QStringList texts;
    for (const QLabel* label :
        { FormOzenka->LabelSoname, FormOzenka->LabelGroup, FormOzenka->LabelVopros,
            FormOzenka->LabelVerno, FormOzenka->LabelTime, FormOzenka->LabelResult })
        texts << label->text();
    return texts;
}

QString GradeOfThirty(int right)
{
    // 27..30 "5", 25..26 "4", 20..24 "3", below "2".
    return QString::number(right >= 27 ? 5 : right >= 25 ? 4 : right >= 20 ? 3 : 2);
}

QString ClockText(int seconds)
{
    // No padding: 73 seconds give "1:13" and 60 give "1:0".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60);
}

QString Trimmed(const QString& reply)
{
    // Written apart from the judging code on purpose: the soak checks that code against it.
    static const QRegularExpression ends(QStringLiteral("\\A[\\x00-\\x20]+|[\\x00-\\x20]+\\z"));
    // remove() edits in place, hence the copy. A reply made up wholly of such characters becomes
    // empty.
    return QString(reply).remove(ends);
}

bool Accepted(const QString& reply, const vari_no& otvet)
{
    const QString trimmed = Trimmed(reply);
    for (const QString& slot : otvet) {
        // Unused slots are empty and skipped, so a reply that is blank after trimming is not
        // accepted. The comparison is exact, case included, and the slot itself is not trimmed.
        if (!slot.isEmpty() && slot == trimmed)
            return true;
    }
    return false;
}

VoprKind ShownKind(const TFormTest2& t)
{
    if (t.CheckListBox1->isVisible())
        return VoprKind::Choice;
    if (t.ChartImage->isVisible())
        return VoprKind::TypedWithImage;
    if (t.ChartAnima->isVisible())
        return VoprKind::TypedWithAnima;
    return VoprKind::PlainTyped;
}

bool InLayout(const TFormTest2& t, bool large)
{
    // All six positions must match, so a half-switched window is in neither layout.
    return t.ChartAnima->y() == (large ? 88 : 8) && t.CheckListBox1->y() == (large ? 286 : 192)
        && t.Dalee->y() == (large ? 451 : 312) && t.EditOtvet->y() == (large ? 388 : 272)
        && t.LabelVopros->y() == (large ? 220 : 144) && t.LabelVopros2->y() == (large ? 328 : 232);
}

} // namespace e2e
