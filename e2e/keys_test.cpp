// The theory window with the keyboard alone: the tool bar as one stop of the tab order with the
// arrow keys along it, Enter and Space pressing, the shortcuts, and the keys that scroll the page
// from wherever the focus is.

#include "Drive.h"
#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "stand/StandWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <map>

namespace {

QWidget* Window(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

// 1 to 5 the design's buttons, 6 the link bench's after them.
QToolButton* Tool(int n)
{
    return FormMenu->findChild<QToolButton*>(
        n == 6 ? QStringLiteral("ToolButtonStand") : QStringLiteral("ToolButton%1").arg(n));
}

int TabStops()
{
    int stops = 0;
    for (int n = 1; n <= 6; ++n)
        stops += (Tool(n)->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    return stops;
}

} // namespace

using namespace e2e;

class KeysTest : public WindowSetTest
{
    Q_OBJECT
private slots:
    void toolBarIsOneStopWithArrowsAlongIt();
    void toolBarKeysOpenTheirWindows_data();
    void toolBarKeysOpenTheirWindows();
    void tooltipsShowTheShortcuts();
    void pageKeysScrollFromAnywhere_data();
    void pageKeysScrollFromAnywhere();
};

void KeysTest::toolBarIsOneStopWithArrowsAlongIt()
{
    InTheory(2, [] {
        // The page has the focus at first, with no frame on the tool bar.
        QVERIFY(FormMenu->ScrollBoxFasir->hasFocus());
        QCOMPARE(TabStops(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(Tool(1)->hasFocus());
        QTest::keyClick(Tool(1), Qt::Key_Right);
        QVERIFY(Tool(2)->hasFocus());
        QTest::keyClick(Tool(2), Qt::Key_Left);
        QTest::keyClick(Tool(1), Qt::Key_Left);
        QVERIFY2(Tool(6)->hasFocus(), "the arrows go round the ends, the bench's button last");
        QTest::keyClick(Tool(6), Qt::Key_Left);
        QVERIFY(Tool(5)->hasFocus());
        QTest::keyClick(Tool(5), Qt::Key_Right);
        QTest::keyClick(Tool(6), Qt::Key_Right);
        QVERIFY(Tool(1)->hasFocus());
        QTest::keyClick(Tool(1), Qt::Key_Left);
        QTest::keyClick(Tool(6), Qt::Key_Left);
        QCOMPARE(TabStops(), 1);
        // Tab leaves the tool bar, Shift+Tab comes back to the button last used.
        QTest::keyClick(Tool(5), Qt::Key_Tab);
        QVERIFY(!FormMenu->ToolBar1->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(Tool(5)->hasFocus());
    });
}

void KeysTest::toolBarKeysOpenTheirWindows_data()
{
    QTest::addColumn<int>("button"); // 0: the key goes to the window, not a button
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("window");
    const Qt::KeyboardModifiers none, ctrl(Qt::ControlModifier);
    QTest::newRow("Enter on Тест !") << 2 << int(Qt::Key_Return) << none << "FormTest2";
    QTest::newRow("Space on Оценка") << 3 << int(Qt::Key_Space) << none << "FormOzenka";
    QTest::newRow("Enter on Про...") << 4 << int(Qt::Key_Return) << none << "FormAbout";
    QTest::newRow("Ctrl+T") << 0 << int(Qt::Key_T) << ctrl << "FormTest2";
    QTest::newRow("Ctrl+R") << 0 << int(Qt::Key_R) << ctrl << "FormOzenka";
    QTest::newRow("F1") << 0 << int(Qt::Key_F1) << none << "FormAbout";
    QTest::newRow("Enter on the bench's button") << 6 << int(Qt::Key_Return) << none << "FormStand";
    QTest::newRow("Ctrl+L") << 0 << int(Qt::Key_L) << ctrl << "FormStand";
}

void KeysTest::toolBarKeysOpenTheirWindows()
{
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, window);
    canvas::ScopedPacer<> pacer;
    InTheory(2, [&] {
        QPointer<QWidget> opened = window == QStringLiteral("FormAbout") ? &AboutWindow()
            : window == QStringLiteral("FormStand") ? static_cast<QWidget*>(&StandWindow())
                                                    : Window(window);
        bool seen = false;
        When([opened] { return opened && opened->isVisible(); },
            [&seen, opened] {
                seen = true;
                opened->close();
            });
        if (button) {
            Tool(button)->setFocusPolicy(Qt::TabFocus);
            Tool(button)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Tool(button), Qt::Key(key), modifiers);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        }
        QTRY_VERIFY(seen);
        QTRY_VERIFY(FormMenu->isVisible());
    });
}

void KeysTest::tooltipsShowTheShortcuts()
{
    const QStringList tips { "Теория: страница лабораторной работы", "Начать тест (Ctrl+T)",
        "Результат теста (Ctrl+R)", "О программе (F1)", "Закончить работу (Ctrl+Q)" };
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(Tool(n)->toolTip(), tips.at(n - 1));
    // Ctrl+Q leaves the lab: the theory window closes.
    InTheory(3, [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!FormMenu->isVisible());
    });
    QVERIFY(ProgramEnded());
}

void KeysTest::pageKeysScrollFromAnywhere_data()
{
    QTest::addColumn<QString>("focus"); // the page's own name for the page itself
    QTest::addColumn<QList<int>>("keys"); // key | modifiers, in order
    QTest::addColumn<QString>("where"); // "top", "bottom", "page", "line"
    const int ctrl = int(Qt::ControlModifier);
    const QStringList places { "ScrollBoxFasir", "Chart2", "BBMSU" };
    for (const QString& at : places) {
        QTest::addRow("PageDown on %s", qPrintable(at))
            << at << QList<int> { Qt::Key_PageDown } << "page";
        QTest::addRow("Down on %s", qPrintable(at)) << at << QList<int> { Qt::Key_Down } << "line";
        QTest::addRow("End on %s", qPrintable(at)) << at << QList<int> { Qt::Key_End } << "bottom";
        QTest::addRow("Ctrl+End on %s", qPrintable(at))
            << at << QList<int> { Qt::Key_End | ctrl } << "bottom";
        QTest::addRow("End, Home on %s", qPrintable(at))
            << at << QList<int> { Qt::Key_End, Qt::Key_Home } << "top";
        QTest::addRow("End, Ctrl+Home on %s", qPrintable(at))
            << at << QList<int> { Qt::Key_End, Qt::Key_Home | ctrl } << "top";
        QTest::addRow("End, PageUp on %s", qPrintable(at))
            << at << QList<int> { Qt::Key_End, Qt::Key_PageUp } << "page above the bottom";
        QTest::addRow("Down, Up on %s", qPrintable(at))
            << at << QList<int> { Qt::Key_Down, Qt::Key_Up } << "top";
    }
    // In a text block the caret keys move its caret (the page follows the caret only); the page
    // keys still scroll the page.
    QTest::addRow("PageDown on Memo12") << "Memo12" << QList<int> { Qt::Key_PageDown } << "page";
    QTest::addRow("PageDown, PageUp on Memo12")
        << "Memo12" << QList<int> { Qt::Key_PageDown, Qt::Key_PageUp } << "top";
    QTest::addRow("Down on Memo12 moves its caret")
        << "Memo12" << QList<int> { Qt::Key_Down } << "top";
    QTest::addRow("End on Memo12 moves its caret")
        << "Memo12" << QList<int> { Qt::Key_End } << "top";
}

void KeysTest::pageKeysScrollFromAnywhere()
{
    QFETCH(QString, focus);
    QFETCH(QList<int>, keys);
    QFETCH(QString, where);
    InTheory(2, [&] {
        QScrollArea* page = FormMenu->ScrollBoxFasir;
        QWidget* target
            = focus == page->objectName() ? page : page->widget()->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QScrollBar* bar = page->verticalScrollBar();
        bar->setValue(0);
        QVERIFY(bar->maximum() > bar->pageStep());
        for (int k : keys) {
            QWidget* to = QApplication::focusWidget();
            QVERIFY(to);
            QTest::keyClick(to, Qt::Key(k & ~int(Qt::KeyboardModifierMask)),
                Qt::KeyboardModifiers(k & int(Qt::KeyboardModifierMask)));
        }
        const std::map<QString, int> expected { { "top", 0 }, { "bottom", bar->maximum() },
            { "page", bar->pageStep() }, { "line", bar->singleStep() },
            { "page above the bottom", bar->maximum() - bar->pageStep() } };
        QCOMPARE(bar->value(), expected.at(where));
    });
}

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
