/*
 * Drives the test window through runs of questions and compares its controls with the run state,
 * the question bank and the result labels. One set of windows and one run state serve the whole
 * session, so init puts size, place and lab back before each case or data row. Cases that need a
 * live run pass a lambda to OpenTest and act inside it, with mouse and key events for replies and
 * direct calls of Timer1Timer for seconds. The design checks build a window of their own instead.
 * The lab has to be chosen before the opening, because the bank is copied when a run begins.
 */
#include "app/Ozenka_SU.h"
#include "app/Test2.h"
#include "app/TestStandIns.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "testsupport/Input.h"
#include "ui/Anchors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <set>

using testsupport::Tick;
using testsupport::Type;

namespace {

// Runs `answer` on the next modal window other than the test window itself once it is up.
void WhenModal(std::function<void(QWidget*)> answer)
{
    // FormTest2 is read at the time of the call, so this works only once the windows exist.
    // Without the exclusion the test window itself could be taken for the box that the callback
    // expects.
    testsupport::WhenModal(std::move(answer), FormTest2);
}

// The reference points into the run's own bank. It stays with the same question when an answer
// moves NomerVoprosa on, so callers ask again after each answer.
const vopr& Current()
{
    return Run().Voprosy.at(std::size_t(Run().NomerVoprosa));
}

// Gives the lowest index of the kind, or -1 when the bank has none. Callers store the result
// straight in NomerVoprosa, where -1 would turn into a huge index in Current(), so a case has to
// choose a lab that holds the kind it wants.
int FirstOfKind(const Bank& bank, VoprKind kind)
{
    for (int i = 0; i < BankSize; ++i) {
        if (KindOf(bank[std::size_t(i)]) == kind)
            return i;
    }
    return -1;
}

// A second statement of the grading thresholds, kept apart from the window's own code so that
// completeRun compares two independent results.
QString GradeOfThirty(int right)
{
    // 27..30 "5", 25..26 "4", 20..24 "3", below "2".
    return QString::number(right >= 27 ? 5 : right >= 25 ? 4 : right >= 20 ? 3 : 2);
}

} // namespace

// Qt Test runs the slots in the order declared here, and a slot ending in _data supplies the rows
// of the slot it is named after. State left in the shared windows by one case is still there in
// the next, except for what init sets again.
class Test2Test : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void designPlaces_data();
    void designPlaces();
    void designLooks();
    void tabOrderAndDefaults();
    void completeRun_data();
    void completeRun();
    void secondRunStartsAfresh();
    void earlyCloseLeavesNoResult();
    void layout_data();
    void layout();
    void centredControlsDoNotCreep();
    void resizeRepresents_data();
    void resizeRepresents();
    void lateResizeOfTheClosedWindowPlaysNothing();
    void animaClickReplays();
    void choiceQuestionRows();
    void enterAnswersTheVisibleQuestion();
    void enterAfterARunLeftOnTheTypedButton();
    void drawingHoldsClockResizeAndClose();
    void activationEventsDoNotRestart();
    void clockTicks();

private:
    // Opens the test as the theory window's test button does, runs `inside` while it is shown and
    // closes it if it is still open.
    void OpenTest(const std::function<void()>& inside);
    void ChooseLab(int n);
    // Answers the question on screen; `how` varies the way: 0 mouse, 1 Enter.
    void Answer(bool right, int how);

    // Owns the windows. Members are destroyed in reverse order, so m_pacer would go first;
    // cleanupTestCase therefore resets this one explicitly while the pacer is still installed.
    std::unique_ptr<TestStandIns> m_windows;
    // Not owned: it points at the theory window inside m_windows and is valid only until
    // cleanupTestCase.
    ui::Form* m_theory = nullptr;
    // Optional so that the pacer is installed in initTestCase and not when the test object is
    // constructed. Reaching the InstantPacer takes two steps: `*` opens the optional and `->` goes
    // through the scope object.
    std::optional<canvas::ScopedPacer<canvas::InstantPacer>> m_pacer;
};

void Test2Test::initTestCase()
{
    // Installed before the windows are built, so that no animation of theirs can run at real
    // speed.
    m_pacer.emplace();
    m_windows = std::make_unique<TestStandIns>();
    m_theory = m_windows->theory.get();
}

void Test2Test::cleanupTestCase()
{
    m_windows.reset();
}

// Runs before every case and every data row. The outer width of 539 is below LargeLayoutWidth, so
// a case opens in the small layout unless it widens the theory window first. The theory window is
// shown again in case an earlier failure left it hidden, and the pacer's tick count starts from
// zero.
void Test2Test::init()
{
    m_theory->SetOuterSize(539, 381);
    m_theory->move(100, 80);
    m_theory->show();
    ChooseLab(1);
    (*m_pacer)->Reset();
}

void Test2Test::ChooseLab(int n)
{
    m_windows->ChooseLab(n);
}

// Checks placed after this call see the state once the window has closed. A failing QVERIFY inside
// `inside` leaves only the lambda, so the code after the call still runs.
void Test2Test::OpenTest(const std::function<void()>& inside)
{
    m_windows->OpenTest(inside);
}

// Replies to whichever question is current, through the controls of its kind. When it returns, the
// next question is up or, after the 30th, the grade box has already come and gone.
void Test2Test::Answer(bool right, int how)
{
    const vopr& q = Current();
    if (q.vybor) {
        QListWidget* list = FormTest2->CheckListBox1;
        int wrongRow = -1;
        // Ticks every correct row and remembers the first filled row that is not correct. Empty
        // rows are passed over because they cannot be ticked, and a tick tried there would leave
        // the answer right.
        for (int k = 0; k < 7; ++k) {
            if (q.verno[std::size_t(k)])
                Tick(list, k);
            else if (wrongRow < 0 && !q.vari[std::size_t(k)].isEmpty())
                wrongRow = k;
        }
        // KolZadano is 1 on the first question, so odd questions get the correct rows unticked and
        // even ones an extra wrong tick. If every filled row is correct, wrongRow is still -1 and
        // unticking is the one way left to be wrong.
        if (!right) {
            // Alternately one wrong tick too many, or the correct ones unticked again.
            if (wrongRow >= 0 && Run().KolZadano % 2 == 0)
                Tick(list, wrongRow);
            else
                for (int k = 0; k < 7; ++k)
                    if (q.verno[std::size_t(k)])
                        Tick(list, k);
        }
        // The Enter variant goes to the list, not to the button, so it succeeds only if Dalee1 is
        // the window's default button at that moment.
        if (how == 0)
            QTest::mouseClick(FormTest2->Dalee1, Qt::LeftButton);
        else
            QTest::keyClick(list, Qt::Key_Return);
        return;
    }
    // Typed in lower case with blanks around: the edit turns it into upper case, judging trims it.
    Type(FormTest2->EditOtvet,
        right ? QStringLiteral("  ") + q.otvet[0].toLower() + u' ' : QStringLiteral("ъ"));
    if (how == 0)
        QTest::mouseClick(FormTest2->Dalee, Qt::LeftButton);
    else
        QTest::keyClick(FormTest2->EditOtvet, Qt::Key_Return);
}

// These are the places as built, not as shown. The first layout moves some of them: CheckListBox1
// is built at y 197 and stands at 192 in the small layout, LabelVopros2 goes from 227 to 232, and
// LabelVopros grows from 121 to 137 high. A change to one set of numbers does not carry over to
// the other.
void Test2Test::designPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("anchors");
    using ui::Anchor;
    // The first operand is wrapped in ui::Anchors so that `|` combines flags; the result becomes
    // an int to fit the table's column.
    const int lr = int(ui::Anchors(Anchor::Left) | Anchor::Right);
    const int tr = int(ui::Anchors(Anchor::Top) | Anchor::Right);
    const int lt = int(ui::kLeftTop);
    QTest::newRow("Image1") << "Image1" << QRect(0, 0, 536, 348) << int(ui::kAllSides);
    QTest::newRow("Bevel1") << "Bevel1" << QRect(4, 4, 528, 340) << int(ui::kAllSides);
    QTest::newRow("Bevel2") << "Bevel2" << QRect(448, 8, 82, 50) << tr;
    QTest::newRow("Bevel3") << "Bevel3" << QRect(16, 16, 50, 25) << lt;
    QTest::newRow("LabelVopros") << "LabelVopros" << QRect(24, 144, 481, 121) << lr;
    QTest::newRow("LabelVopros2") << "LabelVopros2" << QRect(8, 227, 513, 41) << lr;
    // Both buttons have the same rectangle, which works because a question shows only the one of
    // its kind. With neither Left nor Right among its anchors, a control stays centred across the
    // window.
    QTest::newRow("Dalee") << "Dalee" << QRect(216, 312, 105, 25) << int(Anchor::Bottom);
    QTest::newRow("Dalee1") << "Dalee1" << QRect(216, 312, 105, 25) << int(Anchor::Bottom);
    QTest::newRow("EditOtvet") << "EditOtvet" << QRect(168, 272, 193, 30) << int(Anchor::None);
    QTest::newRow("CheckListBox1") << "CheckListBox1" << QRect(8, 197, 513, 111) << lr;
    QTest::newRow("ChartAnima") << "ChartAnima" << QRect(12, 8, 513, 217) << int(Anchor::Top);
    QTest::newRow("ChartImage") << "ChartImage" << QRect(72, 8, 377, 121) << int(Anchor::Top);
}

// A window as built, before its first showing and layout.
void Test2Test::designPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(int, anchors);
    // A window of its own, because the shared FormTest2 may already have been laid out by an
    // opening.
    TFormTest2 fresh;
    auto* w = fresh.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), bounds);
    QCOMPARE(int(ui::AnchorsOf(w)), anchors);
    // isHidden() is used because isVisible() is false for every child of a window that was never
    // shown. Only the picture and the bevels start unhidden; the rest wait for a question to be
    // presented.
    QCOMPARE(w->isHidden(), name != "Image1" && !name.startsWith("Bevel"));
}

void Test2Test::designLooks()
{
    TFormTest2 fresh;
    QCOMPARE(fresh.size(), QSize(536, 348));
    QCOMPARE(fresh.palette().color(QPalette::Window), QColor(0x32, 0x63, 0x63));
    // One row per label: the text, size and colour it has before a run writes anything to it.
    struct Look
    {
        QLabel* label;
        QString text;
        int pixels;
        QColor color;
    };
    const QColor yellowish(0xFF, 0xFF, 0x80), aqua(0x80, 0xFF, 0xFF), white(Qt::white);
    for (const Look& look : { Look { fresh.Label1, "Верно :", 11, yellowish },
             Look { fresh.Label2, "Неверно :", 11, yellowish },
             Look { fresh.LabelVerno, "0", 13, aqua }, Look { fresh.LabelNeverno, "0", 13, aqua },
             Look { fresh.LabelMin, "00", 13, aqua }, Look { fresh.LabelTime, "00", 13, aqua },
             Look { fresh.LabelVopros, "", 13, white },
             Look { fresh.LabelVopros2, "", 11, white } }) {
        QCOMPARE(look.label->text(), look.text);
        // pixelSize() gives -1 for a font set in points, so this also requires the size to be set
        // in pixels, which keeps it the same at any screen resolution.
        QCOMPARE(look.label->font().pixelSize(), look.pixels);
        QVERIFY(look.label->font().bold());
        QCOMPARE(look.label->palette().color(QPalette::WindowText), look.color);
    }
    QCOMPARE(fresh.Label1->pos(), QPoint(452, 15));
    QCOMPARE(fresh.LabelVerno->pos(), QPoint(511, 14));
    QCOMPARE(fresh.LabelMin->pos(), QPoint(24, 20));
    QVERIFY(fresh.LabelVopros->wordWrap());
    // Tested with `&` because the alignment value may also hold a vertical flag.
    QVERIFY(fresh.LabelVopros->alignment() & Qt::AlignHCenter);
    const QColor answer(0xE4, 0xE4, 0xE4);
    QCOMPARE(fresh.EditOtvet->palette().color(QPalette::Base), answer);
    QCOMPARE(fresh.EditOtvet->font().pixelSize(), 19);
    QCOMPARE(fresh.CheckListBox1->palette().color(QPalette::Base), answer);
    QCOMPARE(fresh.CheckListBox1->font().pixelSize(), 12);
    QCOMPARE(fresh.CheckListBox1->count(), 7);
    for (QPushButton* b : { fresh.Dalee, fresh.Dalee1 }) {
        QCOMPARE(b->text(), QStringLiteral("Далее"));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(b->font().pixelSize(), 11);
        QVERIFY(b->font().bold());
        QVERIFY(!b->icon().isNull());
    }
    QCOMPARE(fresh.Timer1->interval(), 1000);
    // The timer already runs in a window that was never shown. Closing the test window stops it
    // and the next opening starts it again, as the run cases check.
    QVERIFY(fresh.Timer1->isActive());
    QCOMPARE(fresh.ChartAnima->Backdrop().panelColor, 14145495u);
    // Wrapped in an optional to match the type that Backdrop() holds; a wall with no colour set
    // would fail the comparison.
    QCOMPARE(fresh.ChartAnima->Backdrop().backWallColor, std::optional<quint32>(15461355u));
    QCOMPARE(fresh.ChartImage->Backdrop().backWallColor, std::optional<quint32>(15395562u));
}

// The focus chain is a ring that also holds labels and inner widgets, so only the four answer
// controls are noted. Starting at Dalee fixes where the list begins.
void Test2Test::tabOrderAndDefaults()
{
    QStringList order;
    QWidget* w = FormTest2->Dalee;
    // The test stands at the end because the walk starts on the very widget that ends it.
    do {
        if (w == FormTest2->Dalee || w == FormTest2->Dalee1 || w == FormTest2->EditOtvet
            || w == FormTest2->CheckListBox1)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != FormTest2->Dalee);
    QCOMPARE(order, QStringList({ "Dalee", "Dalee1", "EditOtvet", "CheckListBox1" }));
}

// Each row sits on the edge of a grade: 27, 25 and 20 are the lowest counts for 5, 4 and 3, and 19
// is the highest that still gives 2. Every row also uses a different lab.
void Test2Test::completeRun_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("right");
    QTest::newRow("lab 1, 27 right: 5") << 1 << 27;
    QTest::newRow("lab 2, 25 right: 4") << 2 << 25;
    QTest::newRow("lab 3, 20 right: 3") << 3 << 20;
    QTest::newRow("lab 4, 19 right: 2") << 4 << 19;
}

// Plays a full run of 30 answers and checks the controls at each question, the grade box at the
// end and the result labels afterwards. What the box shows is stored in locals and compared after
// the run.
void Test2Test::completeRun()
{
    QFETCH(int, lab);
    QFETCH(int, right);
    ChooseLab(lab);
    // The double space here and the outer blanks in the group must reach the result labels
    // unchanged, which the comparisons at the end check.
    Run().Soname = QStringLiteral("ПЕТРОВ-ВОДКИН  JR");
    Run().Group = QStringLiteral(" МС-21 ");
    const Bank& bank = *BankForLab(lab);
    // Kept to show that the result label does not change while the grade box is still up.
    const QString resultBefore = FormOzenka->LabelResult->text();

    QList<int> asked;
    std::set<VoprKind> kinds;
    int rightGiven = 0;
    QString boxText, boxCaption, resultDuringBox;
    QMessageBox::Icon boxIcon {};
    qsizetype boxButtons = 0;
    bool openDuringBox = false;
    OpenTest([&] {
        QVERIFY(FormTest2->Timer1->isActive());
        // A real tick during the run would add to the 247 made by hand and spoil the expected
        // time.
        FormTest2->Timer1->stop(); // the test's own ticks only
        QCOMPARE(FormTest2->geometry(), m_theory->geometry());
        for (int i = 0; i < QuestionsPerRun; ++i) {
            const vopr& q = Current();
            // The run's copy has to keep the order of the lab's bank, since the same index is used
            // for both.
            QCOMPARE(q.vopros, bank[std::size_t(Run().NomerVoprosa)].vopros);
            asked << Run().NomerVoprosa;
            kinds.insert(KindOf(q));
            switch (KindOf(q)) {
            case VoprKind::Choice:
                QVERIFY(FormTest2->CheckListBox1->isVisible() && FormTest2->Dalee1->isVisible());
                QVERIFY(!FormTest2->EditOtvet->isVisible() && !FormTest2->Dalee->isVisible());
                QCOMPARE(FormTest2->LabelVopros->text(), q.vopros);
                break;
            case VoprKind::TypedWithImage:
                QVERIFY(FormTest2->ChartImage->isVisible() && FormTest2->LabelVopros->isVisible());
                QCOMPARE(FormTest2->LabelVopros->text(), q.vopros);
                break;
            case VoprKind::TypedWithAnima:
                // An animation question puts its text in LabelVopros2, under the surface, and
                // LabelVopros stays hidden.
                QVERIFY(FormTest2->ChartAnima->isVisible() && !FormTest2->LabelVopros->isVisible());
                QCOMPARE(FormTest2->LabelVopros2->text(), q.vopros);
                break;
            case VoprKind::PlainTyped:
                QVERIFY(!FormTest2->ChartAnima->isVisible() && !FormTest2->ChartImage->isVisible());
                QCOMPARE(FormTest2->LabelVopros->text(), q.vopros);
                break;
            }
            if (!q.vybor) {
                QVERIFY(FormTest2->EditOtvet->isVisible() && FormTest2->Dalee->isVisible());
                // The reply to the question before must not be left in the edit.
                QVERIFY(FormTest2->EditOtvet->text().isEmpty());
                QVERIFY(!FormTest2->CheckListBox1->isVisible() && !FormTest2->Dalee1->isVisible());
            }
            // Done once, on the eleventh question. 247 seconds are 4 * 60 + 7, so the result must
            // read "4:7", with no leading zero on the seconds.
            if (i == 10) {
                for (int s = 0; s < 247; ++s)
                    FormTest2->Timer1Timer();
            }
            // Spreads the right answers over the run. 11 and 30 share no factor, so i * 11 % 30
            // takes each value from 0 to 29 once and exactly `right` of them are below `right`.
            // For i = 0, 1, 2, 3 the values are 0, 11, 22, 3; with 19 wanted, only the third of
            // these is answered wrongly.
            const bool answerRight = (i * 11) % QuestionsPerRun < right;
            rightGiven += answerRight;
            if (i == QuestionsPerRun - 1) {
                // Armed before the last answer, because Answer does not return until the grade box
                // has been dismissed.
                WhenModal([&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    QVERIFY(box);
                    boxText = box->text();
                    boxCaption = box->windowTitle();
                    boxIcon = box->icon();
                    boxButtons = box->buttons().size();
                    openDuringBox = FormTest2->isVisible();
                    resultDuringBox = FormOzenka->LabelResult->text();
                    box->button(QMessageBox::Ok)->click();
                });
            }
            Answer(answerRight, i % 2);
            // The 30th answer also closes the window, so the labels are compared only while the
            // run goes on.
            if (i < QuestionsPerRun - 1) {
                QCOMPARE(FormTest2->LabelVerno->text(), QString::number(rightGiven));
                QCOMPARE(FormTest2->LabelNeverno->text(), QString::number(i + 1 - rightGiven));
            }
        }
        QVERIFY2(!FormTest2->isVisible(), "the window closes at once after the grade box");
    });
    // Failures inside the lambda do not leave this function. Without this return, the checks below
    // would add misleading failures of their own.
    if (QTest::currentTestFailed())
        return;

    // Checks the test's own spread of answers before the window's counters are compared with it.
    QCOMPARE(rightGiven, right);
    QCOMPARE(asked.size(), QuestionsPerRun);
    QCOMPARE(asked.first(), 0);
    // A set drops duplicates, so a size of 30 means that no question was asked twice.
    QCOMPARE(int(std::set<int>(asked.begin(), asked.end()).size()), QuestionsPerRun);
    QCOMPARE(Run().KolVerno, right);
    QCOMPARE(Run().KolVerno + Run().KolNeverno, QuestionsPerRun);

    const QString grade = GradeOfThirty(right);
    QCOMPARE(boxText, QStringLiteral("Bce вопросы заданы. Оценка : ") + grade);
    QVERIFY2(boxText.startsWith(QLatin1String("Bce")), "B, c and e are Latin");
    QCOMPARE(boxCaption, QStringLiteral("Confirm"));
    QCOMPARE(boxIcon, QMessageBox::Question);
    QCOMPARE(boxButtons, 1);
    QVERIFY(openDuringBox);
    QCOMPARE(resultDuringBox, resultBefore);

    QVERIFY(!FormTest2->isVisible());
    QVERIFY(m_theory->isVisible());
    QVERIFY(!FormTest2->Timer1->isActive());
    // Closing zeroes Minuty, yet the result below still shows the time of the run.
    QCOMPARE(Run().Minuty, 0.0);
    QCOMPARE(FormOzenka->LabelSoname->text(), QStringLiteral("ПЕТРОВ-ВОДКИН  JR"));
    QCOMPARE(FormOzenka->LabelGroup->text(), QStringLiteral(" МС-21 "));
    QCOMPARE(FormOzenka->LabelVopros->text(), QStringLiteral("30"));
    QCOMPARE(FormOzenka->LabelVerno->text(), QString::number(right));
    QCOMPARE(FormOzenka->LabelTime->text(), QStringLiteral("4:7"));
    QCOMPARE(FormOzenka->LabelResult->text(), grade);
    // The end of a run fills the result window but does not show it.
    QVERIFY(!FormOzenka->isVisible());
    // Lab 2 mixes plain, diagram and choice questions; the kinds seen depend on the draws.
    QVERIFY(!kinds.empty());
}

// Ends one run with non-zero counters and clock, then opens another in the same lab and expects
// everything back at its start.
void Test2Test::secondRunStartsAfresh()
{
    ChooseLab(3);
    OpenTest([&] {
        FormTest2->Timer1->stop();
        for (int i = 0; i < 5; ++i)
            FormTest2->Timer1Timer();
        for (int i = 0; i < QuestionsPerRun; ++i) {
            if (i == QuestionsPerRun - 1)
                WhenModal([](QWidget* modal) {
                    static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
                });
            // i % 3 == 0 holds for 0, 3, ... 27, which makes the 10 right answers expected below.
            Answer(i % 3 == 0, 0);
        }
    });
    QCOMPARE(FormOzenka->LabelVerno->text(), QStringLiteral("10"));
    QCOMPARE(FormOzenka->LabelTime->text(), QStringLiteral("0:5"));
    OpenTest([&] {
        QCOMPARE(Run().NomerVoprosa, 0);
        QCOMPARE(FormTest2->LabelVopros->text(), VoprosyLab3[0].vopros);
        QCOMPARE(FormTest2->LabelVerno->text(), QStringLiteral("0"));
        QCOMPARE(FormTest2->LabelNeverno->text(), QStringLiteral("0"));
        // The question on screen is already counted, so a fresh run stands at 1 and not at 0.
        QCOMPARE(Run().KolZadano, 1);
        // The timer is left running here. The zeros hold because these checks let no event loop
        // run for a whole second.
        QCOMPARE(Run().VremyaSek, 0);
        QCOMPARE(FormTest2->LabelMin->text(), QStringLiteral("0 :"));
        QCOMPARE(FormTest2->LabelTime->text(), QStringLiteral("0"));
        QCOMPARE(Run().Vremya, QStringLiteral("0:0"));
        QVERIFY(FormTest2->Timer1->isActive());
    });
}

// Closes the window after five answers and expects all six result labels to be as they were, then
// checks that the next opening does not resume the abandoned run.
void Test2Test::earlyCloseLeavesNoResult()
{
    ChooseLab(2);
    const QStringList names { "LabelSoname", "LabelGroup", "LabelVopros", "LabelVerno", "LabelTime",
        "LabelResult" };
    auto result = [&] {
        QStringList texts;
        for (const QString& n : names)
            texts << FormOzenka->findChild<QLabel*>(n)->text();
        return texts;
    };
    const QStringList before = result();
    // A surname that no other case uses, so a result written by mistake would show up in
    // LabelSoname.
    Run().Soname = QStringLiteral("СИДОРОВ");
    OpenTest([&] {
        for (int i = 0; i < 5; ++i)
            Answer(true, i % 2);
        QCOMPARE(Run().KolVerno, 5);
        FormTest2->close(); // the close box
        QVERIFY(!FormTest2->isVisible());
        QVERIFY(m_theory->isVisible());
    });
    QCOMPARE(result(), before);
    QVERIFY(!FormTest2->Timer1->isActive());
    QCOMPARE(Run().Minuty, 0.0);
    OpenTest([&] {
        QCOMPARE(Run().NomerVoprosa, 0);
        QCOMPARE(FormTest2->LabelVopros->text(), VoprosyLab2[0].vopros);
        // Question 0 of lab 2 is a choice question, and enterAfterARunLeftOnTheTypedButton depends
        // on that too.
        QVERIFY(FormTest2->CheckListBox1->isVisible());
        QCOMPARE(FormTest2->LabelVerno->text(), QStringLiteral("0"));
        QCOMPARE(Run().KolVerno + Run().KolNeverno, 0);
        QCOMPARE(Run().KolZadano, 1);
    });
}

// 599 and 600 stand on either side of LargeLayoutWidth. The widths include the frame, so the
// client area is narrower than the number in the row.
void Test2Test::layout_data()
{
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<bool>("large");
    QTest::newRow("design width") << 544 << false;
    QTest::newRow("599 wide: small") << 599 << false;
    QTest::newRow("600 wide: large") << 600 << true;
    QTest::newRow("800 wide: large") << 800 << true;
}

// The theory window's size decides the test window's layout when it opens.
void Test2Test::layout()
{
    QFETCH(int, outerWidth);
    QFETCH(bool, large);
    // Set before the opening, because the test window takes over these bounds when it is shown.
    m_theory->SetOuterSize(outerWidth, 520);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        QCOMPARE(t->width() + ui::kFrame.width(), outerWidth);
        QCOMPARE(t->height(), m_theory->height());
        QCOMPARE(t->ChartAnima->y(), large ? 88 : 8);
        QCOMPARE(t->CheckListBox1->y(), large ? 286 : 192);
        QCOMPARE(t->CheckListBox1->font().pixelSize(), large ? 15 : 12); // 11 and 9 points
        QCOMPARE(t->CheckListBox1->height(), large ? 135 : 111);
        QCOMPARE(t->Dalee->y(), large ? 451 : 312);
        QCOMPARE(t->Dalee1->y(), large ? 451 : 312);
        QCOMPARE(t->EditOtvet->y(), large ? 388 : 272);
        QCOMPARE(t->ChartImage->y(), large ? 32 : 8);
        QCOMPARE(t->LabelVopros->y(), large ? 220 : 144);
        QCOMPARE(t->LabelVopros->height(), large ? 145 : 137);
        QCOMPARE(t->LabelVopros->font().pixelSize(), large ? 16 : 13); // 12 and 10 points
        QCOMPARE(t->LabelVopros2->font().pixelSize(), large ? 16 : 11); // 12 and 8 points
        QCOMPARE(t->LabelVopros2->y(), large ? 328 : 232);
        // Horizontally the anchors rule: stretched, kept to the right, or centred.
        const int grow = t->width() - 536;
        QCOMPARE(t->LabelVopros->width(), 481 + grow);
        QCOMPARE(t->CheckListBox1->width(), 513 + grow);
        QCOMPARE(t->Bevel2->x(), 448 + grow);
        QCOMPARE(t->ChartAnima->width(), 513);
        // Scales the centre back to the design width of 536, where it is 268. In a client area 792
        // wide, a centre at 396 gives 396 * 536 / 792 = 268. One pixel is allowed for integer
        // rounding.
        QVERIFY(qAbs(t->ChartAnima->geometry().center().x() * 536 / t->width() - 268) <= 1);
        QVERIFY2(qAbs(t->Dalee->geometry().center().x() - t->width() * 268 / 536) <= 1,
            qPrintable(QStringLiteral("%1 %2").arg(t->Dalee->x()).arg(t->width())));
        // Seven rows fit the variant list in both layouts.
        QListWidget* list = t->CheckListBox1;
        // Rows are 15 high in the small layout and 18 in the large one, so seven take 105 of 111
        // or 126 of 135 pixels. A larger font or a thicker list border has only that margin.
        const QRect last = list->visualItemRect(list->item(6));
        QVERIFY2(last.bottom() < list->viewport()->height(), "the seventh row is cut");
        QCOMPARE(list->visualItemRect(list->item(0)).height(), large ? 18 : 15);
    });
}

// Every layout places the centred controls anew; back at the first size they are where they were.
void Test2Test::centredControlsDoNotCreep()
{
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        const QList<QWidget*> centred { t->Dalee, t->Dalee1, t->EditOtvet, t->ChartAnima,
            t->ChartImage };
        QList<int> before;
        for (QWidget* w : centred)
            before << w->x();
        const QSize size = t->size();
        // Sixty uneven sizes, up to 300 wider and 96 higher, that cross the layout limit: the
        // first adds 37 and stays small, the second adds 74 and is large. Positions worked out
        // from the previous ones would gather rounding errors on the way.
        for (int i = 1; i <= 60; ++i)
            t->resize(size.width() + (i * 37) % 301, size.height() + (i * 13) % 97);
        t->resize(size);
        for (int i = 0; i < centred.size(); ++i)
            QCOMPARE(centred[i]->x(), before[i]);
    });
}

// The last column says whether a resize presents the question again. That happens for questions
// with a picture or an animation and costs the typed reply; the other kinds keep what the user has
// entered.
void Test2Test::resizeRepresents_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("represented");
    QTest::newRow("diagram question: drawn anew, reply emptied")
        << 1 << int(VoprKind::TypedWithImage) << true;
    QTest::newRow("animation question: played anew, reply emptied")
        << 4 << int(VoprKind::TypedWithAnima) << true;
    QTest::newRow("plain question keeps the reply") << 1 << int(VoprKind::PlainTyped) << false;
    QTest::newRow("choice question keeps the ticks") << 2 << int(VoprKind::Choice) << false;
}

void Test2Test::resizeRepresents()
{
    QFETCH(int, lab);
    QFETCH(int, kind);
    QFETCH(bool, represented);
    ChooseLab(lab);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        // Jumps straight to a question of the wanted kind. NomerVoprosa and the presented question
        // have to be set together, because judging and the resize go by the current number.
        Run().NomerVoprosa = FirstOfKind(Run().Voprosy, VoprKind(kind));
        // For the diagram row this rules out both -1 and question 0, which the opening has already
        // presented.
        QVERIFY(Run().NomerVoprosa > 0 || VoprKind(kind) != VoprKind::TypedWithImage);
        t->PresentQuestion(Run().NomerVoprosa);
        const vopr& q = Current();
        if (q.vybor)
            Tick(t->CheckListBox1, 1);
        else
            Type(t->EditOtvet, QStringLiteral("абв"));
        // A marker: only a new presentation of an animation question writes to this label, so the
        // text shows whether one took place.
        ui::SetCaption(t->LabelVopros2, QStringLiteral("stale"));
        QCOMPARE(t->LabelVopros->y(), 144);
        const int width = t->width();
        // 539 + 100 = 639, which takes the outer width past 600 and switches the layout.
        t->resize(width + 100, t->height() + 20);
        QCOMPARE(t->width(), width + 100);
        QCOMPARE(t->LabelVopros->y(), 220); // now the large layout
        if (q.vybor) {
            QCOMPARE(t->CheckListBox1->item(1)->checkState(), Qt::Checked);
        } else {
            // The edit turns typing into upper case, so a reply that was kept reads "АБВ".
            QCOMPARE(t->EditOtvet->text(), represented ? QString() : QStringLiteral("АБВ"));
        }
        const bool anima = VoprKind(kind) == VoprKind::TypedWithAnima;
        QCOMPARE(t->LabelVopros2->text(), anima ? q.vopros : QStringLiteral("stale"));
        QCOMPARE(t->ChartImage->isVisible(), VoprKind(kind) == VoprKind::TypedWithImage);
        QCOMPARE(t->ChartAnima->isVisible(), anima);
        // On a platform that does not activate the window, no widget has the focus at all, and
        // that is accepted too.
        if (represented)
            QVERIFY(t->EditOtvet->hasFocus() || QApplication::focusWidget() == nullptr);
    });
}

// The window system may hand a size change to the window after it has closed; nothing is played
// or drawn on the hidden window (an animation there would hold the theory window's input).
void Test2Test::lateResizeOfTheClosedWindowPlaysNothing()
{
    ChooseLab(4);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        Run().NomerVoprosa = FirstOfKind(Run().Voprosy, VoprKind::TypedWithAnima);
        t->PresentQuestion(Run().NomerVoprosa);
        t->close();
        QVERIFY(!t->isVisible());
        (*m_pacer)->Reset();
        // Sent by hand because Qt holds back the resize event of a hidden widget until it is
        // shown. The pacer was reset after the close, so its ticks count only what this event
        // would play.
        QResizeEvent late(t->size() + QSize(120, 40), t->size());
        QApplication::sendEvent(t, &late);
        QCOMPARE((*m_pacer)->Ticks(), 0);
        QVERIFY(m_theory->isVisible());
    });
}

// A click on the animation plays it again and empties the reply, but does not count as an answer:
// the correct reply given afterwards is the first one judged.
void Test2Test::animaClickReplays()
{
    ChooseLab(3);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        Run().NomerVoprosa = FirstOfKind(Run().Voprosy, VoprKind::TypedWithAnima);
        t->PresentQuestion(Run().NomerVoprosa);
        // Without a script there would be nothing to replay and the case would prove nothing.
        QVERIFY(quiz::HasAnimaScript(Current().anima));
        Type(t->EditOtvet, QStringLiteral("102"));
        ui::SetCaption(t->LabelVopros2, QStringLiteral("stale"));
        QTest::mouseClick(t->ChartAnima, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(t->EditOtvet->text(), QString());
        QCOMPARE(t->LabelVopros2->text(), Current().vopros);
        QVERIFY(t->ChartAnima->isVisible());
        // The same question is still asked: its reply is judged as usual.
        Type(t->EditOtvet, Current().otvet[0]);
        QTest::mouseClick(t->Dalee, Qt::LeftButton);
        QCOMPARE(Run().KolVerno, 1);
    });
}

void Test2Test::choiceQuestionRows()
{
    ChooseLab(2);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        QListWidget* list = t->CheckListBox1;
        // Find a choice question with empty rows.
        int n = -1;
        // Stops at the first choice question whose last row is empty, since row 6 is the one tried
        // below.
        for (int i = 0; i < BankSize && n < 0; ++i) {
            const vopr& q = Run().Voprosy[std::size_t(i)];
            if (q.vybor && q.vari[6].isEmpty())
                n = i;
        }
        QVERIFY(n >= 0);
        // Ticks left from the question before are gone on the next one.
        Tick(list, 0);
        // Made on the question that opened the run, so that the next presentation has ticks to
        // clear.
        Tick(list, 1);
        Run().NomerVoprosa = n;
        t->PresentQuestion(n);
        const vopr& q = Current();
        for (int k = 0; k < 7; ++k) {
            QListWidgetItem* item = list->item(k);
            const bool filled = !q.vari[std::size_t(k)].isEmpty();
            QCOMPARE(item->text(), q.vari[std::size_t(k)]);
            QCOMPARE(item->checkState(), Qt::Unchecked);
            QCOMPARE(bool(item->flags() & Qt::ItemIsEnabled), filled);
        }
        const int empty = int(std::count_if(
            q.vari.begin(), q.vari.end(), [](const QString& s) { return s.isEmpty(); }));
        QVERIFY(empty > 0);
        // Tried before the correct rows are ticked; the right verdict at the end shows that it
        // left no trace.
        Tick(list, 6);
        QCOMPARE(list->item(6)->checkState(), Qt::Unchecked); // an empty row cannot be ticked
        for (int k = 0; k < 7; ++k) {
            if (q.verno[std::size_t(k)])
                Tick(list, k);
        }
        QTest::mouseClick(t->Dalee1, Qt::LeftButton);
        QCOMPARE(Run().KolVerno, 1);
    });
}

// Enter presses the "Далее" of the question's kind: typed and choice questions alternate.
void Test2Test::enterAnswersTheVisibleQuestion()
{
    ChooseLab(2);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        int answered = 0;
        // Twelve answers stay well short of 30, so no grade box comes up to block the loop.
        while (answered < 12) {
            const bool choice = Current().vybor;
            QCOMPARE(t->Dalee1->isDefault(), choice);
            QCOMPARE(t->Dalee->isDefault(), !choice);
            // The cast gives both branches one type; a list pointer and an edit pointer have no
            // common one.
            QWidget* focus = choice ? static_cast<QWidget*>(t->CheckListBox1) : t->EditOtvet;
            QTest::keyClick(focus, Qt::Key_Return);
            ++answered;
            QCOMPARE(Run().KolZadano, 1 + answered);
        }
        // Nothing was ticked or typed, and an empty reply is judged wrong for both kinds.
        QCOMPARE(Run().KolNeverno, 12);
    });
}

// The window's focus may still be on the hidden typed answers' button when a choice question
// opens a run (the window is not active yet); a dialog sends that button a focus-in, which must
// not make it the default in place of the visible one.
void Test2Test::enterAfterARunLeftOnTheTypedButton()
{
    ChooseLab(2);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        QVERIFY(Current().vybor);
        // On a focus-in, a QPushButton with autoDefault normally makes itself the dialog's
        // default. The event goes to the hidden button directly, so the case does not depend on
        // which window is active.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(t->Dalee, &focusIn);
        QVERIFY(t->Dalee1->isDefault());
        QVERIFY(!t->Dalee->isDefault());
        QTest::keyClick(t->CheckListBox1, Qt::Key_Return);
        QCOMPARE(Run().KolZadano, 2);
    });
}

void Test2Test::drawingHoldsClockResizeAndClose()
{
    ChooseLab(4);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        t->Timer1->stop();
        Run().NomerVoprosa = FirstOfKind(Run().Voprosy, VoprKind::TypedWithAnima);
        t->PresentQuestion(Run().NomerVoprosa);
        Type(t->EditOtvet, QStringLiteral("49"));
        const int seconds = Run().VremyaSek, sdvig = Run().Sdvig;
        {
            // Stands in for a drawing in progress. The end of this block releases it, and the
            // resize and the close held back meanwhile are then carried out.
            canvas::DrawingScope drawing;
            // A tick during a drawing is dropped, not saved up: the single tick at the end of the
            // case brings the seconds to just one more than before.
            t->Timer1Timer();
            QCOMPARE(Run().VremyaSek, seconds);
            QCOMPARE(Run().Sdvig, sdvig);
            // Two resizes in a row, 539 + 80 + 10 = 629, so the layout that follows has to be the
            // large one, at the last size.
            t->resize(t->width() + 80, t->height());
            t->resize(t->width() + 10, t->height());
            QCOMPARE(t->EditOtvet->text(), QStringLiteral("49")); // no layout yet
            QCOMPARE(t->LabelVopros2->y(), 232);
            t->close();
            QVERIFY(t->isVisible());
            QVERIFY(!m_theory->isVisible());
            // Set while the drawing still holds, so the question's text can return only through
            // the presentation that follows it.
            ui::SetCaption(t->LabelVopros2, QStringLiteral("stale"));
        }
        // After the drawing: one re-presentation at the new size, then the close.
        QCOMPARE(t->LabelVopros2->y(), 328);
        // The resize has to be handled before the close: a window that is already hidden plays
        // nothing, and the marker would have stayed.
        QCOMPARE(t->LabelVopros2->text(), Current().vopros);
        QCOMPARE(t->EditOtvet->text(), QString());
        QVERIFY(!t->isVisible());
        QVERIFY(m_theory->isVisible());
        t->Timer1Timer();
        QCOMPARE(Run().VremyaSek, seconds + 1);
    });
}

// Only the opening starts a run: a box closing over the window, activation and a restore from
// the task bar leave it as it is.
void Test2Test::activationEventsDoNotRestart()
{
    ChooseLab(1);
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        for (int i = 0; i < 3; ++i)
            Answer(true, 0);
        const int nomer = Run().NomerVoprosa;
        // Armed first, because information() blocks until its box is closed.
        WhenModal([](QWidget* modal) { modal->close(); });
        QMessageBox::information(t, QStringLiteral("Box"), QStringLiteral("over the test"));
        // Sent directly, since not every platform activates a window on request.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(t, &activate);
        t->activateWindow();
        t->showMinimized();
        t->showNormal();
        // Three questions answered and the fourth on screen.
        QCOMPARE(Run().KolZadano, 4);
        QCOMPARE(Run().KolVerno, 3);
        QCOMPARE(Run().NomerVoprosa, nomer);
        QCOMPARE(t->LabelVerno->text(), QStringLiteral("3"));
    });
}

// Ticks through a full minute by hand to see the seconds carry over into the minutes, from "0 :"
// and "59" to "1 :" and "0".
void Test2Test::clockTicks()
{
    OpenTest([&] {
        TFormTest2* t = FormTest2;
        t->Timer1->stop();
        int sdvig = Run().Sdvig;
        for (int s = 1; s <= 60; ++s) {
            t->Timer1Timer();
            // Sdvig runs from 0 to 9 and starts over. The expected value follows from whatever it
            // was at the start, so the case does not rely on an opening value.
            sdvig = sdvig == 9 ? 0 : sdvig + 1;
            QCOMPARE(Run().Sdvig, sdvig);
            if (s == 59) {
                QCOMPARE(t->LabelMin->text(), QStringLiteral("0 :"));
                QCOMPARE(t->LabelTime->text(), QStringLiteral("59"));
            }
        }
        QCOMPARE(t->LabelMin->text(), QStringLiteral("1 :"));
        QCOMPARE(t->LabelTime->text(), QStringLiteral("0"));
        QCOMPARE(Run().Vremya, QStringLiteral("1:0"));
        QCOMPARE(Run().Minuty, 1.0);
        QCOMPARE(Run().Sekundy, 0.0);
        // Labels sized to their text stay in the clock's frame.
        QVERIFY(t->LabelMin->geometry().right() < t->LabelTime->x());
    });
}

// Supplies main() with a QApplication, which the widgets need before any of them is built. The moc
// file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(Test2Test)
#include "Test2_test.moc"
