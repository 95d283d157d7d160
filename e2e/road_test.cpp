// The typical road through the whole program, in-process, with the instant pacer: start-up and
// splash, a lab chosen, surname and group typed, the theory page and its animation, the 30
// questions of the test, the grade box, the result window, "Выход". Then the same road for the
// other labs with their own kinds of question.

#include "Drive.h"
#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "app/Zastavka.h"
#include "canvas/Chart.h"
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
#include <map>
#include <set>

using namespace e2e;

namespace {

const vopr& Current()
{
    return Run().Voprosy.at(std::size_t(Run().NomerVoprosa));
}

// Whether the controls on screen are those of question `q`'s kind, with its text in place.
bool PresentedAsItsKind(const TFormTest2& t, const vopr& q)
{
    switch (KindOf(q)) {
    case VoprKind::Choice:
        return t.CheckListBox1->isVisible() && t.Dalee1->isVisible() && !t.EditOtvet->isVisible()
            && !t.Dalee->isVisible() && t.LabelVopros->text() == q.vopros;
    case VoprKind::TypedWithImage:
        return t.ChartImage->isVisible() && t.EditOtvet->isVisible() && t.Dalee->isVisible()
            && t.LabelVopros->text() == q.vopros;
    case VoprKind::TypedWithAnima:
        return t.ChartAnima->isVisible() && !t.LabelVopros->isVisible() && t.EditOtvet->isVisible()
            && t.LabelVopros2->text() == q.vopros;
    case VoprKind::PlainTyped:
        return !t.ChartAnima->isVisible() && !t.ChartImage->isVisible()
            && !t.CheckListBox1->isVisible() && t.EditOtvet->isVisible()
            && t.LabelVopros->text() == q.vopros;
    }
    return false;
}

// What the road saw, checked after the program has ended.
struct Seen
{
    bool splash = false;
    bool labWindow = false;
    QString helloCaption;
    QString theoryCaption;
    bool pageShown = false;
    qint64 animationTicks = 0;
    bool surfaceDrawn = false;
    bool testInTheoryPlace = false;
    QList<int> asked;
    std::map<VoprKind, int> kinds;
    int misPresented = 0;
    int rightGiven = 0;
    QString boxText;
    QString boxCaption;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    qsizetype boxButtons = 0;
    bool theoryBackAfterTest = false;
    QStringList result;
    bool endedBeforeExit = false;
};

} // namespace

class RoadTest : public QObject
{
    Q_OBJECT
private slots:
    void typicalRoad_data();
    void typicalRoad();

private:
    void ChooseAndRegister(int lab);
    void OnTheTheoryPage(int lab, const QString& animation);
    void TakeTheTest(int right);

    Seen m_seen;
    QString m_animation;
    int m_right = 0;
    testsupport::WaitHookPacer* m_pacer = nullptr;
};

void RoadTest::typicalRoad_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("animation");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("theoryCaption");
    QTest::newRow("lab 3, Метод ПЦП, 20 right: 3")
        << 3 << "BBPCP" << 20 << "Метод превентивного циклического повторения";
    QTest::newRow("lab 1, pictures only, 27 right: 5")
        << 1 << "" << 27 << "Форматы сигнальных единиц";
    QTest::newRow("lab 2, Фазирование, 25 right: 4") << 2 << "BBFas" << 25 << "Фазирование";
    QTest::newRow("lab 4, Базовый метод, 12 right: 2")
        << 4 << "BBBase" << 12 << "Основной (базовый) метод защиты от ошибок";
}

void RoadTest::typicalRoad()
{
    QFETCH(int, lab);
    QFETCH(QString, animation);
    QFETCH(int, right);
    QFETCH(QString, theoryCaption);
    m_seen = {};
    canvas::ScopedPacer<testsupport::WaitHookPacer> pacer;
    m_pacer = &*pacer;
    ResetProgramEnded();

    // Start-up holds the splash in an event loop that runs timers: the road watches it go.
    When(
        [this] {
            if (FormZast && FormZast->isVisible())
                m_seen.splash = true;
            return FormHello && FormHello->isActiveWindow() && FormTest2 && !FormZast;
        },
        [this, lab] {
            m_seen.labWindow = true;
            ChooseAndRegister(lab);
            if (!ProgramEnded() && FormHello)
                FormHello->close(); // a check failed on the way: end the program all the same
        },
        10000, [] { EndProgram(); });
    // After the theory page the road goes on into the test (see OnTheTheoryPage).
    m_animation = animation;
    m_right = right;
    const int rc = RunProgram(*qApp);

    QCOMPARE(rc, 0);
    QVERIFY(ProgramEnded());
    QVERIFY(!FormHello); // the window set is gone with the program
    QVERIFY2(m_seen.splash, "the splash is shown while the lab selection window is built");
    QVERIFY(m_seen.labWindow);
    QCOMPARE(m_seen.helloCaption, LabTitle(lab));
    QCOMPARE(m_seen.theoryCaption, theoryCaption);
    QVERIFY(m_seen.pageShown);
    if (!animation.isEmpty()) {
        QVERIFY2(m_seen.animationTicks > 1000, qPrintable(QString::number(m_seen.animationTicks)));
        QVERIFY(m_seen.surfaceDrawn);
    }
    QVERIFY(m_seen.testInTheoryPlace);

    const Bank& bank = *BankForLab(lab);
    QCOMPARE(m_seen.asked.size(), QuestionsPerRun);
    QCOMPARE(m_seen.asked.first(), 0);
    QCOMPARE(int(std::set<int>(m_seen.asked.begin(), m_seen.asked.end()).size()), QuestionsPerRun);
    QCOMPARE(m_seen.misPresented, 0);
    // A kind with more questions than the 24 a run leaves out is always asked.
    std::map<VoprKind, int> inBank;
    for (const vopr& q : bank)
        ++inBank[KindOf(q)];
    for (const auto& [kind, count] : inBank) {
        if (count > BankSize - QuestionsPerRun)
            QVERIFY2(m_seen.kinds[kind] > 0, qPrintable(QString::number(int(kind))));
    }
    for (const auto& [kind, count] : m_seen.kinds)
        QVERIFY(inBank[kind] >= count);

    QCOMPARE(m_seen.rightGiven, right);
    const QString grade = GradeOfThirty(right);
    QCOMPARE(m_seen.boxText, QStringLiteral("Bce вопросы заданы. Оценка : ") + grade);
    QCOMPARE(m_seen.boxCaption, QStringLiteral("Confirm"));
    QCOMPARE(m_seen.boxIcon, QMessageBox::Question);
    QCOMPARE(m_seen.boxButtons, 1);
    QVERIFY(m_seen.theoryBackAfterTest);
    QCOMPARE(m_seen.result,
        QStringList({ "ИВАНОВ-ПЕТРОВ", "ИС-21", "30", QString::number(right), "2:5", grade }));
    QVERIFY2(!m_seen.endedBeforeExit, "the program ends only when the theory window closes");
}

void RoadTest::ChooseAndRegister(int lab)
{
    const QByteArray button = "BitBtnLab" + QByteArray::number(lab);
    Click(Control(FormHello, button.constData()));
    QVERIFY(FormHello->GroupBoxHello->isVisible());
    QVERIFY(FormHello->EditSoname->hasFocus());
    m_seen.helloCaption = FormHello->windowTitle();
    // Typed in lower case, as a student would: the edits turn it into upper case.
    Type(FormHello->EditSoname, QStringLiteral("иванов-петров"));
    QTest::keyClick(FormHello->EditSoname, Qt::Key_Tab);
    QVERIFY(FormHello->EditGroup->hasFocus());
    Type(FormHello->EditGroup, QStringLiteral("ис-21"));
    WhileOpen(FormHello->BBStart, FormMenu, [this, lab] { OnTheTheoryPage(lab, m_animation); });
}

void RoadTest::OnTheTheoryPage(int lab, const QString& animation)
{
    QVERIFY(!FormHello->isVisible());
    m_seen.theoryCaption = FormMenu->windowTitle();
    QScrollArea* page = FormMenu->Pages().at(std::size_t(lab - 1));
    m_seen.pageShown = page->isVisible();
    for (QScrollArea* other : FormMenu->Pages())
        QCOMPARE(other->isVisible(), other == page);

    if (!animation.isEmpty()) {
        auto* start = Child<QPushButton>(page, animation.toLatin1().constData());
        QVERIFY(start);
        // The surface above the button: its picture is the animation's.
        canvas::Chart* surface = nullptr;
        for (auto* chart : page->findChildren<canvas::Chart*>()) {
            if (!surface || std::abs(chart->y() - start->y()) < std::abs(surface->y() - start->y()))
                surface = chart;
        }
        QVERIFY(surface);
        const QImage before = surface->Picture();
        page->ensureWidgetVisible(start);
        m_pacer->Reset();
        Click(start);
        m_seen.animationTicks = m_pacer->Ticks();
        m_seen.surfaceDrawn = surface->Picture() != before;
        QVERIFY(FormMenu->isVisible());
    }

    const QRect place = FormMenu->geometry();
    WhileOpen(FormMenu->ToolButton2, FormTest2, [this, place] {
        QVERIFY(!FormMenu->isVisible());
        m_seen.testInTheoryPlace = FormTest2->geometry() == place;
        TakeTheTest(m_right);
    });
    m_seen.theoryBackAfterTest = FormMenu->isVisible() && !FormTest2->isVisible();

    WhileOpen(FormMenu->ToolButton3, FormOzenka, [this] {
        QVERIFY(FormMenu->isVisible());
        m_seen.result = ResultTexts();
        FormOzenka->close();
    });
    QVERIFY(FormMenu->isVisible());
    m_seen.endedBeforeExit = ProgramEnded();
    Click(FormMenu->ToolButton5); // "Выход"
    QVERIFY(!FormMenu->isVisible());
}

void RoadTest::TakeTheTest(int right)
{
    TFormTest2* t = FormTest2;
    QVERIFY(t->Timer1->isActive());
    t->Timer1->stop(); // the road's own clock ticks only, so the time shown is known
    for (int i = 0; i < QuestionsPerRun; ++i) {
        if (i == 10) {
            for (int s = 0; s < 125; ++s)
                t->Timer1Timer();
        }
        const vopr& q = Current();
        m_seen.asked << Run().NomerVoprosa;
        ++m_seen.kinds[KindOf(q)];
        m_seen.misPresented += !PresentedAsItsKind(*t, q);
        const bool answerRight = (i * 7) % QuestionsPerRun < right;
        m_seen.rightGiven += answerRight;
        if (i == QuestionsPerRun - 1) {
            WhenBox([this](QMessageBox* box) {
                m_seen.boxText = box->text();
                m_seen.boxCaption = box->windowTitle();
                m_seen.boxIcon = box->icon();
                m_seen.boxButtons = box->buttons().size();
                Click(box->button(QMessageBox::Ok));
            });
        }
        if (q.vybor) {
            QListWidget* list = t->CheckListBox1;
            // Right: the correct variants; wrong: one that is not correct as well, or none.
            int extra = -1;
            for (int k = 0; k < 7 && extra < 0; ++k) {
                if (!q.verno[std::size_t(k)] && !q.vari[std::size_t(k)].isEmpty())
                    extra = k;
            }
            for (int k = 0; k < 7; ++k) {
                if ((q.verno[std::size_t(k)] && (answerRight || extra >= 0))
                    || (!answerRight && k == extra))
                    Tick(list, k);
            }
            if (i % 2)
                Click(t->Dalee1);
            else
                QTest::keyClick(list, Qt::Key_Return);
        } else {
            Type(t->EditOtvet, answerRight ? q.otvet[0].toLower() : QStringLiteral("не знаю"));
            if (i % 2)
                Click(t->Dalee);
            else
                QTest::keyClick(t->EditOtvet, Qt::Key_Return);
        }
        if (i < QuestionsPerRun - 1)
            QCOMPARE(t->LabelVerno->text().toInt() + t->LabelNeverno->text().toInt(), i + 1);
    }
    QVERIFY2(!t->isVisible(), "the test window closes after the grade box");
}

QTEST_MAIN(RoadTest)
#include "road_test.moc"
