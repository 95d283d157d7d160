#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "app/Zastavka.h"
#include "quiz/TestState.h"
#include "testsupport/Input.h"
#include "ui/Form.h"
#include "ui/TickCount.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

using testsupport::Type;
using testsupport::WhenModal;

namespace {

template <typename T> T* Child(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace

class WindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitApplication(); }
    void init()
    {
        ResetProgramEnded();
        CreateWindowSet(false);
        FormHello->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormHello));
    }
    void cleanup() { DestroyWindowSet(); }

    void splashHold_data();
    void splashHold();
    void splashIsShownWhileTheLabWindowIsBuilt();
    void workWhileTheSplashIsHeldDoesNotProlongIt();
    void windowsAreCentred();
    void tabOrderAndCursors();
    void windowSet_data();
    void windowSet();
    void applicationTitle();
    void labChoice_data();
    void labChoice();
    void registrationWarning_data();
    void registrationWarning();
    void editsTurnToUpperCase();
    void editsTakePrintableTextWithinTheirLength_data();
    void editsTakePrintableTextWithinTheirLength();
    void enterOnThePanelStarts();
    void labChoiceStopsTheTestClock();
    void theoryWindowToolBar();
    void theoryCaptions_data();
    void theoryCaptions();
    void resultWindowDesignTexts();
    void aboutOverTheTheoryWindow();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void closingBeforeALabEndsTheProgram();
    void anchoringOnResize();

private:
    // Chooses lab n, registers and opens the theory window; `inside` runs while it is shown.
    void openTheory(int n, std::function<void()> inside);
};

void WindowsTest::splashHold_data()
{
    QTest::addColumn<quint32>("tick");
    QTest::addColumn<quint32>("hold");
    QTest::newRow("at a whole second: 2 s") << quint32(5000) << quint32(2000);
    QTest::newRow("just before a whole second: just over 1 s") << quint32(5999) << quint32(1001);
    QTest::newRow("mid-second") << quint32(7250) << quint32(1750);
    // The whole-second target past the wrap would never come; the elapsed time does.
    QTest::newRow("just before the tick count wraps") << quint32(0xFFFFFFFF) << quint32(1705);
}

void WindowsTest::splashHold()
{
    QFETCH(quint32, tick);
    QFETCH(quint32, hold);
    QCOMPARE(SplashHoldMs(tick), hold);
}

void WindowsTest::splashIsShownWhileTheLabWindowIsBuilt()
{
    DestroyWindowSet();
    SplashHeldMs = 0;
    CreateWindowSet(true);
    QVERIFY2(
        SplashHeldMs >= 1000 && SplashHeldMs <= 2100, qPrintable(QString::number(SplashHeldMs)));
    QVERIFY(!FormZast);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QStringLiteral("FormZast"));
    QVERIFY(FormMenu && FormOzenka && FormTest2);
    QVERIFY2(!FormAbout, "the about window is built when first opened");
    // The test window's clock starts when the hold is over, not during it: a tick in the hold
    // would advance the question chooser.
    QVERIFY(FormTest2->Timer1->isActive());
    QVERIFY(FormTest2->Timer1->remainingTime() > 900);
}

void WindowsTest::workWhileTheSplashIsHeldDoesNotProlongIt()
{
    int runs = 0;
    quint32 start = 0;
    const int held = HoldSplash([&] {
        ++runs;
        start = ui::TickCount();
        QTest::qSleep(300);
    });
    QCOMPARE(runs, 1);
    // The hold ends where it would have ended without the work, not the work's time later.
    const int expected = int(SplashHoldMs(start));
    QVERIFY2(held >= expected - 20 && held < expected + 150,
        qPrintable(QStringLiteral("held %1 ms, the clock asked for %2").arg(held).arg(expected)));
}

void WindowsTest::windowsAreCentred()
{
    const QRect screen = FormHello->screen()->geometry();
    const QSize outer = FormHello->size() + ui::kFrame;
    QCOMPARE(FormHello->pos(),
        QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));
}

void WindowsTest::tabOrderAndCursors()
{
    QStringList chain;
    QWidget* w = FormHello->BitBtnLab1;
    for (int i = 0; i < 8; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        chain << w->objectName();
    }
    QCOMPARE(chain,
        QStringList({ "BitBtnLab1", "BitBtnLab2", "BitBtnLab3", "BitBtnLab4", "BitBtnLab5",
            "EditSoname", "EditGroup", "BBStart" }));
    for (QPushButton* b : { FormHello->BitBtnLab1, FormHello->BitBtnLab2, FormHello->BitBtnLab3,
             FormHello->BitBtnLab4, FormHello->BitBtnLab5 })
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(FormHello->BBStart->isDefault());
}

void WindowsTest::windowSet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("color");
    QTest::newRow("lab selection")
        << "FormHello" << QSize(536, 348) << "Здравствуйте !" << QColor(0xD4, 0xD0, 0xC8);
    QTest::newRow("theory") << "FormMenu" << QSize(531, 354) << "" << QColor(0xFF, 0x80, 0x80);
    QTest::newRow("result") << "FormOzenka" << QSize(523, 348) << "Результат"
                            << QColor(0xE6, 0xF9, 0xF2);
    QTest::newRow("test") << "FormTest2" << QSize(536, 348) << "Тест" << QColor(0x32, 0x63, 0x63);
    QTest::newRow("about") << "FormAbout" << QSize(435, 257) << "О программе"
                           << QColor(0x80, 0xFF, 0xFF);
}

void WindowsTest::windowSet()
{
    QFETCH(QString, name);
    QFETCH(QSize, client);
    QFETCH(QString, caption);
    QFETCH(QColor, color);
    if (name == QStringLiteral("FormAbout"))
        AboutWindow();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name)
            window = w;
    }
    QVERIFY(window);
    QCOMPARE(window->size(), client);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->palette().color(QPalette::Window), color);
}

void WindowsTest::applicationTitle()
{
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("ОКС №7"));
}

void WindowsTest::labChoice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("nomer");
    QTest::addColumn<QString>("title");
    QTest::newRow("lab 1") << "BitBtnLab1"
                           << "1"
                           << "Форматы сигнальных единиц";
    QTest::newRow("lab 2") << "BitBtnLab2"
                           << "2"
                           << "Процедура вхождения в связь (фазирование)";
    QTest::newRow("lab 3") << "BitBtnLab3"
                           << "3"
                           << "Метод превентивного циклического повторения";
    QTest::newRow("lab 4 keeps its outer spaces") << "BitBtnLab4"
                                                  << "4"
                                                  << " Основной (базовый) метод защиты от ошибок ";
}

void WindowsTest::labChoice()
{
    QFETCH(QString, button);
    QFETCH(QString, nomer);
    QFETCH(QString, title);
    QVERIFY(!FormHello->GroupBoxHello->isVisible());
    QTest::mouseClick(Child<QPushButton>(FormHello, button.toLatin1()), Qt::LeftButton);
    QVERIFY(FormHello->GroupBoxHello->isVisible());
    QCOMPARE(FormHello->LabelNomer->text(), nomer);
    QCOMPARE(FormHello->LabelCaption->text(), title);
    QCOMPARE(FormHello->windowTitle(), title);
    QVERIFY(FormHello->EditSoname->hasFocus());
}

void WindowsTest::registrationWarning_data()
{
    QTest::addColumn<QString>("soname");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("focused");
    QTest::newRow("both empty: the group edit") << ""
                                                << ""
                                                << "EditGroup";
    QTest::newRow("surname empty") << ""
                                   << "21"
                                   << "EditSoname";
    QTest::newRow("group empty") << "ИВАНОВ"
                                 << ""
                                 << "EditGroup";
}

void WindowsTest::registrationWarning()
{
    QFETCH(QString, soname);
    QFETCH(QString, group);
    QFETCH(QString, focused);
    QTest::mouseClick(FormHello->BitBtnLab1, Qt::LeftButton);
    FormHello->EditSoname->setText(soname);
    FormHello->EditGroup->setText(group);
    int boxes = 0;
    QString text, caption;
    QMessageBox::Icon icon {};
    int buttons = 0;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        ++boxes;
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(FormHello->BBStart, Qt::LeftButton);
    QCOMPARE(boxes, 1);
    QCOMPARE(text, QString::fromUtf16(u"Введите д\u0061нны\u0065 !"));
    QCOMPARE(caption, QStringLiteral("Warning"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, 1);
    QVERIFY(FormHello->isVisible());
    QVERIFY(FormHello->GroupBoxHello->isVisible());
    QCOMPARE(FormHello->focusWidget()->objectName(), focused);
}

void WindowsTest::editsTurnToUpperCase()
{
    QTest::mouseClick(FormHello->BitBtnLab2, Qt::LeftButton);
    Type(FormHello->EditSoname, QStringLiteral("петров-водкин  jr"));
    Type(FormHello->EditGroup, QStringLiteral(" мс-21ё "));
    QCOMPARE(FormHello->EditSoname->text(), QStringLiteral("ПЕТРОВ-ВОДКИН  JR"));
    QCOMPARE(FormHello->EditGroup->text(), QStringLiteral(" МС-21Ё "));
}

void WindowsTest::editsTakePrintableTextWithinTheirLength_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("pasted"); // else typed, character by character
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    const QString nul(QChar(0));
    QTest::newRow("ESC, BEL, NUL, TAB, CR pasted")
        << "EditSoname" << true << QStringLiteral("ив\x1b[2Jан\x07ов") + nul + "\t\r\n"
        << "ИВ[2JАНОВ";
    QTest::newRow("bidirectional marks pasted into the group")
        << "EditGroup" << true << QStringLiteral("\u202eис-21\u202c\u200f\u2066") << "ИС-21";
    QTest::newRow("a bidirectional mark and a zero-width space typed")
        << "EditSoname" << false << QStringLiteral("пет\u202eров\u200b\ufeff") << "ПЕТРОВ";
    QTest::newRow("private use and a line separator pasted")
        << "EditSoname" << true << QStringLiteral("\ue000ли\u2028ст") << "ЛИСТ";
    QTest::newRow("spaces, hyphen, apostrophe and a letter beyond 16 bits stay")
        << "EditSoname" << true << QStringLiteral(" о'брайен-ёлкин \U0001D400 ")
        << QStringLiteral(" О'БРАЙЕН-ЁЛКИН \U0001D400 ");
    QTest::newRow("10 000 characters pasted into the surname")
        << "EditSoname" << true << QString(10000, u'ж') << QString(kLongestSurname, u'Ж');
    QTest::newRow("61 characters typed into the surname")
        << "EditSoname" << false << QString(61, u'ю') << QString(60, u'Ю');
    QTest::newRow("10 000 characters pasted into the group")
        << "EditGroup" << true << QString(10000, u'г') << QString(kLongestGroup, u'Г');
    QTest::newRow("a group of 20 is kept whole")
        << "EditGroup" << false << QStringLiteral("ис-21-вечерняя-2027") + u'я'
        << QStringLiteral("ИС-21-ВЕЧЕРНЯЯ-2027Я");
}

// What reaches the run is what the registration shows: printable text, at most 60 characters of
// surname and 20 of group, however it came in.
void WindowsTest::editsTakePrintableTextWithinTheirLength()
{
    QFETCH(QString, edit);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QTest::mouseClick(FormHello->BitBtnLab1, Qt::LeftButton);
    auto* line = Child<QLineEdit>(FormHello, edit.toLatin1().constData());
    line->setFocus();
    if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else {
        Type(line, text);
    }
    QCOMPARE(line->text(), kept);
    QCOMPARE(line->cursorPosition(), kept.size());
}

void WindowsTest::enterOnThePanelStarts()
{
    QTest::mouseClick(FormHello->BitBtnLab3, Qt::LeftButton);
    QTest::keyClicks(FormHello->EditSoname, QStringLiteral("   "));
    FormHello->EditGroup->setFocus();
    QTest::keyClicks(FormHello->EditGroup, QStringLiteral(" "));
    bool theoryShown = false;
    QTimer::singleShot(0, [&] {
        theoryShown = FormMenu->isVisible();
        FormMenu->close();
    });
    QTest::keyClick(FormHello->EditGroup, Qt::Key_Return);
    QVERIFY2(theoryShown, "spaces count as filled, and Enter activates the OK button");
    QVERIFY(ProgramEnded());
}

void WindowsTest::labChoiceStopsTheTestClock()
{
    QVERIFY(FormTest2->Timer1->isActive());
    QCOMPARE(FormTest2->Timer1->interval(), 1000);
    QTest::mouseClick(FormHello->BitBtnLab4, Qt::LeftButton);
    QVERIFY(!FormTest2->Timer1->isActive());
}

void WindowsTest::openTheory(int n, std::function<void()> inside)
{
    QTest::mouseClick(
        Child<QPushButton>(FormHello, QByteArray("BitBtnLab") + QByteArray::number(n)),
        Qt::LeftButton);
    FormHello->EditSoname->setText(QStringLiteral("ИВАНОВ"));
    FormHello->EditGroup->setText(QStringLiteral("С-21"));
    QTimer::singleShot(0, [inside] {
        inside();
        if (FormMenu->isVisible())
            FormMenu->close();
    });
    QTest::mouseClick(FormHello->BBStart, Qt::LeftButton);
}

void WindowsTest::theoryWindowToolBar()
{
    openTheory(1, [] {
        QVERIFY(!FormHello->isVisible());
        QStringList captions;
        for (int i = 1; i <= 5; ++i) {
            auto* b
                = Child<QToolButton>(FormMenu, QByteArray("ToolButton") + QByteArray::number(i));
            captions << b->text();
            QCOMPARE(b->size(), QSize(103, 39));
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QCOMPARE(b->mapTo(FormMenu->ToolBar1, QPoint(0, 0)).x(), 103 * (i - 1));
        }
        QCOMPARE(
            captions, QStringList({ "     Теория       ", "Тест !", "Оценка", "Про...", "Выход" }));
        // The link bench's button takes the 16 pixels the five leave at the bar's right end.
        QToolButton* stand = FormMenu->ToolButtonStand;
        QCOMPARE(stand->size(), QSize(16, 39));
        QCOMPARE(stand->mapTo(FormMenu->ToolBar1, QPoint(0, 0)).x(), 5 * 103);
        QVERIFY(FormMenu->ToolBar1->rect().contains(stand->geometry()));
        QVERIFY(stand->isVisible());
        QVERIFY(FormMenu->ToolButton1->isChecked());
        QTest::mouseClick(FormMenu->ToolButton1, Qt::LeftButton);
        QVERIFY2(FormMenu->ToolButton1->isChecked(), "the theory button stays pressed");
    });
}

void WindowsTest::theoryCaptions_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");
    QTest::newRow("lab 1") << 1 << "Форматы сигнальных единиц"
                           << "ScrollBoxSU";
    QTest::newRow("lab 2 is shown as Фазирование") << 2 << "Фазирование"
                                                   << "ScrollBoxFasir";
    QTest::newRow("lab 3") << 3 << "Метод превентивного циклического повторения"
                           << "ScrollBoxPCP";
    QTest::newRow("lab 4 without outer spaces") << 4 << "Основной (базовый) метод защиты от ошибок"
                                                << "ScrollBoxBase";
}

void WindowsTest::theoryCaptions()
{
    QFETCH(int, lab);
    QFETCH(QString, caption);
    QFETCH(QString, page);
    // A page is built when its lab's theory window first shows it, and no other.
    for (int n = 1; n <= kLabCount; ++n)
        QVERIFY(!FormMenu->Theory->PageBuilt(n));
    openTheory(lab, [&] {
        for (int n = 1; n <= kLabCount; ++n)
            QCOMPARE(FormMenu->Theory->PageBuilt(n), n == lab);
        QVERIFY(!FormMenu->Theory->Content(lab)->children().isEmpty());
        QCOMPARE(FormMenu->windowTitle(), caption);
        QCOMPARE(FormTest2->windowTitle(), caption);
        QCOMPARE(FormOzenka->windowTitle(), caption);
        for (QScrollArea* box : FormMenu->Pages())
            QCOMPARE(box->isVisible(), box->objectName() == page);
        auto* box = Child<QScrollArea>(FormMenu, page.toLatin1());
        QCOMPARE(box->pos(), QPoint(6, 48));
        QCOMPARE(box->verticalScrollBar()->value(), 0);
    });
}

void WindowsTest::resultWindowDesignTexts()
{
    openTheory(3, [] {
        QStringList shown;
        WhenModal([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(FormOzenka));
            QVERIFY(FormMenu->isVisible());
            for (const char* name : { "LabelSoname", "LabelGroup", "LabelVopros", "LabelVerno",
                     "LabelTime", "LabelResult" })
                shown << Child<QLabel>(modal, name)->text();
            modal->close();
        });
        QTest::mouseClick(FormMenu->ToolButton3, Qt::LeftButton);
        QCOMPARE(shown, QStringList({ "XXX", "XXX", "0", "0", "00:00", "0" }));
        QVERIFY(FormMenu->isVisible());
        QCOMPARE(FormOzenka->windowTitle(),
            QStringLiteral("Метод превентивного циклического повторения"));
    });
}

void WindowsTest::aboutOverTheTheoryWindow()
{
    openTheory(2, [] {
        bool shown = false;
        WhenModal([&](QWidget* modal) {
            shown = modal == FormAbout && FormMenu->isVisible();
            QCOMPARE(Child<QLabel>(modal, "Label3")->text(), QStringLiteral("ОКС №7"));
            QCOMPARE(Child<QLabel>(modal, "Label1")->text(),
                QStringLiteral("Цикл лабораторных работ для  изучения"));
            modal->close();
        });
        QTest::mouseClick(FormMenu->ToolButton4, Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(FormMenu->isVisible());
    });
}

void WindowsTest::exitEndsTheProgram_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Выход") << false;
    QTest::newRow("close box") << true;
}

void WindowsTest::exitEndsTheProgram()
{
    QFETCH(bool, byCloseBox);
    QTest::mouseClick(FormHello->BitBtnLab1, Qt::LeftButton);
    FormHello->EditSoname->setText(QStringLiteral("A"));
    FormHello->EditGroup->setText(QStringLiteral("B"));
    bool endedWhileOpen = true;
    QTimer::singleShot(0, [&] {
        endedWhileOpen = ProgramEnded();
        if (byCloseBox)
            FormMenu->close();
        else
            QTest::mouseClick(FormMenu->ToolButton5, Qt::LeftButton);
    });
    QTest::mouseClick(FormHello->BBStart, Qt::LeftButton);
    QVERIFY(!endedWhileOpen);
    QVERIFY(!FormMenu->isVisible());
    QVERIFY(!FormHello->isVisible());
    QVERIFY(ProgramEnded());
}

void WindowsTest::closingBeforeALabEndsTheProgram()
{
    QTest::mouseClick(FormHello->BitBtnLab5, Qt::LeftButton);
    QVERIFY(ProgramEnded());
    QVERIFY(!FormHello->isVisible());
}

void WindowsTest::anchoringOnResize()
{
    QTest::mouseClick(FormHello->BitBtnLab1, Qt::LeftButton);
    FormHello->resize(736, 448);
    QCOMPARE(FormHello->GroupBoxLabs->size(), QSize(736, 448));
    QCOMPARE(FormHello->GroupBoxHello->size(), QSize(732, 446));
    // Left and right anchors: the caption widens with the panel.
    QCOMPARE(FormHello->LabelCaption->geometry(), QRect(8, 56, 721, 81));
    // Anchored to the bottom only: same distance to the bottom, centre at the same fraction.
    const QRect ok = FormHello->BBStart->geometry();
    QCOMPARE(ok.size(), QSize(81, 33));
    QCOMPARE(ok.top(), 288 + 100);
    QCOMPARE(ok.left(), int(std::lround((224 + 40.5) / 532.0 * 732 - 40.5)));
}

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
