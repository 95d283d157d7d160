// The windows as a screen reader sees them through the program's accessible interfaces, in-process:
// names, roles and states of the controls; presses that return before the window or drawing they
// start; the variant rows in use; what a drawing's surface says once it has ended.

#include "Drive.h"
#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "quiz/drawings/Descriptions.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace e2e;

namespace {

QAccessibleInterface* Access(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

QWidget* Window(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name)
            return w;
    }
    qFatal("no window %s", qPrintable(name));
}

// A control by window and name; for the theory pages, the window is the page's content widget.
QWidget* Find(const QString& window, const char* name)
{
    if (window.startsWith(QLatin1String("ScrollBox"))) {
        // The program builds its lab's page alone; the names of every page are looked at here.
        for (int lab = 1; lab <= kLabCount; ++lab)
            FormMenu->Theory->EnsurePage(lab);
        return Control(FormMenu->findChild<QWidget*>(window), name);
    }
    return Control(Window(window), name);
}

void Press(QObject* object)
{
    QAccessibleActionInterface* action = Access(object)->actionInterface();
    QVERIFY(action);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
}

bool Showing(QObject* object)
{
    return !Access(object)->state().invisible;
}

} // namespace

class AccessTest : public WindowSetTest
{
    Q_OBJECT
private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void coveredLabButtonsAreNotShowing();
    void countersAndClockReadAsOneText();
    void pressReturnsBeforeTheWindowItOpens_data();
    void pressReturnsBeforeTheWindowItOpens();
    void pressDuringADrawingRunsAfterIt();
    void pressOnWhatNoClickCouldReachDoesNothing();
    void variantListShowsTheRowsInUse();
    void surfacesSayWhatTheyShowed_data();
    void surfacesSayWhatTheyShowed();
    void animationSaysWhatItShowed();

private:
    // The test of lab n open; `inside` runs while it is.
    void InTest(int lab, std::function<void()> inside)
    {
        InTheory(lab, [&] { WhileOpen(FormMenu->ToolButton2, FormTest2, inside); });
    }
};

void AccessTest::namesAndRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const int button = QAccessible::Button, edit = QAccessible::EditableText;
    const int graphic = QAccessible::Graphic;
    QTest::newRow("surname: its prompt") << "FormHello"
                                         << "EditSoname" << edit << "Введите фамилию"
                                         << "";
    QTest::newRow("group: its prompt") << "FormHello"
                                       << "EditGroup" << edit << "Группа"
                                       << "";
    QTest::newRow("lab button: its caption, spaces as one")
        << "FormHello"
        << "BitBtnLab2" << button << "2. Вхождение в связь"
        << "";
    QTest::newRow("start button") << "FormHello"
                                  << "BBStart" << button << "OK"
                                  << "Открыть теорию лабораторной работы";
    QTest::newRow("a picture")
        << "FormHello"
        << "Image4" << graphic << "Рисунок: сеть сигнализации"
        << "Пара транзитных пунктов, к которым подключены четыре сигнальных пункта";
    QTest::newRow("tool button without its padding") << "FormMenu"
                                                     << "ToolButton1" << button << "Теория"
                                                     << "Теория: страница лабораторной работы";
    QTest::newRow("tool button with its shortcut") << "FormMenu"
                                                   << "ToolButton2" << button << "Тест !"
                                                   << "Начать тест (Ctrl+T)";
    QTest::newRow("about: F1") << "FormMenu"
                               << "ToolButton4" << button << "Про..."
                               << "О программе (F1)";
    QTest::newRow("exit: Ctrl+Q") << "FormMenu"
                                  << "ToolButton5" << button << "Выход"
                                  << "Закончить работу (Ctrl+Q)";
    QTest::newRow("theory page: its caption") << "FormMenu"
                                              << "ScrollBoxPCP" << int(QAccessible::Client)
                                              << "Метод превентивного циклического повторения"
                                              << "";
    QTest::newRow("answer edit") << "FormTest2"
                                 << "EditOtvet" << edit << "Ответ"
                                 << "";
    QTest::newRow("variant list") << "FormTest2"
                                  << "CheckListBox1" << int(QAccessible::List) << "Варианты ответа"
                                  << "";
    QTest::newRow("animation surface, pressed to replay")
        << "FormTest2"
        << "ChartAnima" << button << "Анимация к вопросу"
        << "Щёлкните, чтобы повторить анимацию";
    QTest::newRow("diagram surface, an image") << "FormTest2"
                                               << "ChartImage" << graphic << "Схема к вопросу"
                                               << "";
    QTest::newRow("theory surface, pressed to draw")
        << "ScrollBoxFasirContent"
        << "Chart2" << button << "Функциональные блоки 2-го уровня"
        << "Пустая схема. Щёлкните или нажмите Enter, чтобы показать функциональные блоки 2-го "
           "уровня; "
           "кнопки MSU, LSSU и FISU под схемой показывают путь сигнальных единиц.";
    QTest::newRow("theory picture: the title it carries")
        << "ScrollBoxSUContent"
        << "Image1" << graphic << "Основной формат значащей сигнальной единицы (MSU)"
        << "Поля MSU в порядке передачи: флаг F (8 бит), BSN (7), BIB (1), FSN (7), FIB (1), LI "
           "(6), резерв (2), "
           "SIO (8), SIF (8·n, n ≥ 2), CK (16), флаг F (8).";
    QTest::newRow("page button") << "ScrollBoxPCPContent"
                                 << "BBPCP" << button << "Метод ПЦП"
                                 << "Показать работу метода превентивного циклического повторения";
    QTest::newRow("heading: its text") << "ScrollBoxPCPContent"
                                       << "Edit8" << edit << "Алгоритм метода ПЦП"
                                       << "";
}

void AccessTest::namesAndRoles()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* iface = Access(Find(window, qPrintable(control)));
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
}

void AccessTest::coveredLabButtonsAreNotShowing()
{
    QVERIFY(Showing(FormHello->BitBtnLab3));
    QVERIFY(Access(FormHello->BitBtnLab3)->state().focusable);
    QVERIFY(!Showing(FormHello->EditSoname));
    FormHello->ChooseLab(3);
    for (QWidget* covered : { static_cast<QWidget*>(FormHello->BitBtnLab1),
             static_cast<QWidget*>(FormHello->BitBtnLab5), Control(FormHello, "Image4"),
             Control(FormHello, "Label4") }) {
        QVERIFY2(!Showing(covered), qPrintable(covered->objectName()));
        QVERIFY2(!Access(covered)->state().focusable, qPrintable(covered->objectName()));
    }
    QWidget* caption = Control(FormHello, "Label5");
    for (QWidget* shown : { static_cast<QWidget*>(FormHello->EditSoname),
             static_cast<QWidget*>(FormHello->BBStart), caption })
        QVERIFY2(Showing(shown), qPrintable(shown->objectName()));
    // The caption is read with the lab's number in its gap and the title after it, as one text.
    QCOMPARE(Access(caption)->text(QAccessible::Name),
        QStringLiteral("Лабораторная работа № 3. Метод превентивного циклического повторения"));
    for (QWidget* part : { static_cast<QWidget*>(FormHello->LabelNomer),
             static_cast<QWidget*>(FormHello->LabelCaption) }) {
        QVERIFY(part->isVisible());
        QVERIFY2(!Showing(part), qPrintable(part->objectName()));
    }
}

void AccessTest::countersAndClockReadAsOneText()
{
    canvas::ScopedPacer<> pacer;
    InTest(1, [] {
        TFormTest2* t = FormTest2;
        QCOMPARE(Access(t->Label1)->text(QAccessible::Name), QStringLiteral("Верно 0"));
        QCOMPARE(Access(t->Label2)->text(QAccessible::Name), QStringLiteral("Неверно 0"));
        QCOMPARE(Access(t->LabelMin)->text(QAccessible::Name), QStringLiteral("Время 0:0"));
        for (QWidget* part : { t->LabelVerno, t->LabelNeverno, t->LabelTime }) {
            QVERIFY(part->isVisible());
            QVERIFY2(!Showing(part), qPrintable(part->objectName()));
        }
        // One wrong answer (a reply of no accepted answer), then 73 seconds.
        t->EditOtvet->setText(QStringLiteral("Ъ"));
        Click(t->Dalee);
        for (int i = 0; i < 73; ++i)
            t->Timer1Timer();
        QCOMPARE(Access(t->Label1)->text(QAccessible::Name), QStringLiteral("Верно 0"));
        QCOMPARE(Access(t->Label2)->text(QAccessible::Name), QStringLiteral("Неверно 1"));
        QCOMPARE(Access(t->LabelMin)->text(QAccessible::Name), QStringLiteral("Время 1:13"));
    });
}

void AccessTest::pressReturnsBeforeTheWindowItOpens_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("Тест !") << "ToolButton2"
                            << "FormTest2";
    QTest::newRow("Оценка") << "ToolButton3"
                            << "FormOzenka";
    QTest::newRow("Про...") << "ToolButton4"
                            << "FormAbout";
}

// A modal window run inside the action's call would hold a screen reader until it closed.
void AccessTest::pressReturnsBeforeTheWindowItOpens()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    canvas::ScopedPacer<> pacer;
    InTheory(2, [&] {
        QWidget* opened = window == QStringLiteral("FormAbout") ? &AboutWindow() : Window(window);
        bool seen = false;
        When([opened] { return opened->isVisible(); },
            [&seen, opened] {
                seen = true;
                opened->close();
            });
        Press(Control(FormMenu, qPrintable(button)));
        QVERIFY2(!seen, "the window ran inside the press");
        QVERIFY(!opened->isVisible());
        QTRY_VERIFY(seen);
        QVERIFY(!opened->isVisible());
    });
}

// The bridge answers during a drawing's waits; a press that arrives then is handled after the
// drawing, as a click is.
void AccessTest::pressDuringADrawingRunsAfterIt()
{
    canvas::ScopedPacer<testsupport::WaitHookPacer> pacer;
    InTheory(2, [&] {
        int waits = 0, testShownWithin = 0;
        pacer->onWait = [&] {
            if (waits++ == 0)
                Press(FormMenu->ToolButton2);
            // What the live pacer lets through between its ticks.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            testShownWithin += FormTest2->isVisible();
        };
        bool seen = false;
        When([] { return FormTest2->isVisible(); },
            [&] {
                seen = true;
                FormTest2->close();
            });
        Click(FormMenu->Theory->BBMSU);
        pacer->onWait = {};
        QVERIFY(waits > 100);
        QCOMPARE(testShownWithin, 0);
        QTRY_VERIFY(seen);
    });
}

// A reader can reach controls that are hidden, covered or under a modal window; a press there does
// what a click could: nothing.
void AccessTest::pressOnWhatNoClickCouldReachDoesNothing()
{
    canvas::ScopedPacer<> pacer;
    // A lab button under the registration panel.
    FormHello->ChooseLab(3);
    Access(FormHello->BitBtnLab1)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(20);
    QCOMPARE(FormHello->LabelNomer->text(), QStringLiteral("3"));

    InTheory(3, [] {
        // The test window's hidden Далее of typed answers, while a choice question is shown.
        WhileOpen(FormMenu->ToolButton2, FormTest2, [] {
            TFormTest2* t = FormTest2;
            int n = 1;
            while (!Run().Voprosy.at(std::size_t(n)).vybor)
                ++n;
            Run().NomerVoprosa = n;
            t->ShowChoiceQuestion(n);
            QVERIFY(t->Dalee->isHidden());
            QVERIFY(!Access(t->Dalee)->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
            Access(t->Dalee)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
            QTest::qWait(20);
            QCOMPARE(Run().KolVerno + Run().KolNeverno, 0);
            QCOMPARE(Run().NomerVoprosa, n);
        });
        // "Тест !" under the about window.
        bool testShown = false;
        When([] { return FormAbout && FormAbout->isVisible(); },
            [&testShown] {
                Access(FormMenu->ToolButton2)
                    ->actionInterface()
                    ->doAction(QAccessibleActionInterface::pressAction());
                QTest::qWait(20);
                testShown = FormTest2->isVisible();
                FormAbout->close();
            });
        Click(FormMenu->ToolButton4);
        QVERIFY(!testShown);
        QTest::qWait(20);
        QVERIFY(!FormTest2->isVisible());
    });
}

void AccessTest::variantListShowsTheRowsInUse()
{
    canvas::ScopedPacer<> pacer;
    InTest(2, [] {
        TFormTest2* t = FormTest2;
        // A choice question with fewer than seven variants.
        int n = -1;
        for (int k = 0; k < int(Run().Voprosy.size()) && n < 0; ++k) {
            const vopr& q = Run().Voprosy.at(std::size_t(k));
            if (q.vybor && std::count(q.vari.begin(), q.vari.end(), QString()) > 0)
                n = k;
        }
        QVERIFY(n >= 0);
        Run().NomerVoprosa = n;
        t->ShowChoiceQuestion(n);
        QStringList variants;
        for (const QString& v : Run().Voprosy.at(std::size_t(n)).vari) {
            if (!v.isEmpty())
                variants << v;
        }
        QAccessibleInterface* list = Access(t->CheckListBox1);
        QCOMPARE(list->childCount(), variants.size());
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* row = list->child(i);
            QCOMPARE(row->role(), QAccessible::CheckBox);
            QCOMPARE(row->text(QAccessible::Name), variants.at(i));
            QVERIFY(row->state().checkable && !row->state().checked && !row->state().invisible);
            QCOMPARE(list->indexOfChild(row), i);
        }
        QAccessibleInterface* second = list->child(1);
        second->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(second->state().checked);
        QCOMPARE(t->CheckListBox1->item(1)->checkState(), Qt::Checked);
        QCOMPARE(t->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    });
}

void AccessTest::surfacesSayWhatTheyShowed_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("begins");
    QTest::newRow("block diagram") << 2 << "Chart2"
                                   << "Chart2"
                                   << "Показаны функциональные блоки 2-го уровня";
    QTest::newRow("MSU") << 2 << "BBMSU"
                         << "Chart2"
                         << "Показан путь значащей сигнальной единицы MSU";
    QTest::newRow("LSSU") << 2 << "BBLSSU"
                          << "Chart2"
                          << "Показан путь сигнальной единицы состояния звена LSSU";
    QTest::newRow("FISU") << 2 << "BBFISU"
                          << "Chart2"
                          << "Показан путь заполняющей сигнальной единицы FISU";
    QTest::newRow("alignment frame") << 2 << "Chart1"
                                     << "Chart1"
                                     << "Показана пустая временная диаграмма";
    QTest::newRow("alignment") << 2 << "BBFas"
                               << "Chart1"
                               << "Показана процедура фазирования";
    QTest::newRow("PCR frame") << 3 << "ChartPCP"
                               << "ChartPCP"
                               << "Показаны два пункта";
    QTest::newRow("PCR") << 3 << "BBPCP"
                         << "ChartPCP"
                         << "Показан метод ПЦП";
    QTest::newRow("basic frame") << 4 << "ChartBase"
                                 << "ChartBase"
                                 << "Показаны два пункта";
    QTest::newRow("basic method") << 4 << "BBBase"
                                  << "ChartBase"
                                  << "Показан основной метод";
}

void AccessTest::surfacesSayWhatTheyShowed()
{
    QFETCH(int, lab);
    QFETCH(QString, pressed);
    QFETCH(QString, surface);
    QFETCH(QString, begins);
    canvas::ScopedPacer<> pacer;
    InTheory(lab, [&] {
        QWidget* page = FormMenu->Theory->Content(lab);
        QWidget* chart = Control(page, qPrintable(surface));
        QVERIFY(Access(chart)->text(QAccessible::Description).startsWith(QStringLiteral("Пустая")));
        Press(Control(page, qPrintable(pressed)));
        QTRY_VERIFY2(Access(chart)->text(QAccessible::Description).startsWith(begins),
            qPrintable(Access(chart)->text(QAccessible::Description)));
    });
}

void AccessTest::animationSaysWhatItShowed()
{
    canvas::ScopedPacer<> pacer;
    InTest(3, [] {
        TFormTest2* t = FormTest2;
        int n = -1;
        for (int k = 0; k < int(Run().Voprosy.size()) && n < 0; ++k) {
            if (KindOf(Run().Voprosy.at(std::size_t(k))) == VoprKind::TypedWithAnima)
                n = k;
        }
        QVERIFY(n >= 0);
        Run().NomerVoprosa = n;
        t->ShowAnimaQuestion(n);
        const QString said = Access(t->ChartAnima)->text(QAccessible::Description);
        QVERIFY(said.startsWith(QStringLiteral("Показано: слева пункт ПСа, справа ПСb. ")));
        QCOMPARE(said, quiz::DescribeAnima(Run().Voprosy.at(std::size_t(n)).anima));
        // The question is told once, by its announcement: neither the field nor the shown label
        // says it again.
        QCOMPARE(Access(t->EditOtvet)->text(QAccessible::Description), QString());
        QVERIFY(Access(t->LabelVopros2)->state().invisible);
    });
}

QTEST_MAIN(AccessTest)
#include "access_test.moc"
