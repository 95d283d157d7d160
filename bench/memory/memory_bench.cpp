// Peak resident memory of the program on a student's road, beside a bare Qt dialog program as the
// floor, both run here as child processes on the same display (Xvfb) in the same run.
//
// The road, in one process with the live pacer, through the real windows: the splash and the lab
// selection window; lab 4, registration, the theory window, a complete test of 30 questions
// answered by the road; then, since one test draws only some of the bank's 28 animated questions,
// the test window opened again to show the others, so that all 28 animations have played; back
// to the lab selection window, lab 2, and on its theory page every drawing: the block diagram, the
// MSU, LSSU and FISU paths, the alignment frame and the alignment.
//
// Usage: memory_bench            (the parent: runs both children and prints the rows)
//        memory_bench --road     (the road alone; prints its peak)

#include "PeakMemory.h"
#include "Road.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Platform.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "bench/common/BenchCommon.h"
#include "canvas/Chart.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "testsupport/Input.h"
#include "theory/TheoryPages.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <set>
#include <utility>

using namespace bench;
using testsupport::Type;

namespace {

constexpr double kGoalOverFloor = 1.3;

void Click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

bool IsAnimated(const vopr& q)
{
    return KindOf(q) == VoprKind::TypedWithAnima && quiz::HasAnimaScript(q.anima);
}

struct Tally
{
    std::set<int> animated; // bank indices of the animated questions shown
    int plays = 0; // animations played
    int inTheTest = 0; // of them in the test
    int drawings = 0; // drawings started on the lab 2 page
};
Tally tally;

bool MessageBoxUp()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

bool TestWaiting()
{
    return FormTest2->isVisible() && !MessageBoxUp();
}

// Answers the question on screen rightly: the first accepted reply typed, or the right variants
// ticked.
void Answer()
{
    const vopr& q = Run().Voprosy.at(std::size_t(Run().NomerVoprosa));
    if (q.vybor) {
        QListWidget* list = FormTest2->CheckListBox1;
        for (int k = 0; k < int(q.verno.size()); ++k) {
            if (q.verno[std::size_t(k)]) {
                list->setCurrentRow(k);
                QTest::keyClick(list, Qt::Key_Space);
            }
        }
        Click(FormTest2->Dalee1);
        return;
    }
    Type(FormTest2->EditOtvet, q.otvet[0]);
    Click(FormTest2->Dalee);
}

// The question on screen was presented with its animation.
void CountPresented()
{
    if (IsAnimated(Run().Voprosy.at(std::size_t(Run().NomerVoprosa)))) {
        tally.animated.insert(Run().NomerVoprosa);
        ++tally.plays;
    }
}

void ShowOtherAnimations()
{
    for (int i = 0; i < BankSize; ++i) {
        if (!IsAnimated(Run().Voprosy.at(std::size_t(i))) || tally.animated.count(i))
            continue;
        Run().NomerVoprosa = i;
        FormTest2->PresentQuestion(i);
        CountPresented();
    }
    FormTest2->close();
}

// Scrolls a control of lab n's page into view, as the student does, and clicks it.
void ClickOnPage(int lab, QWidget* control)
{
    FormMenu->Pages()[std::size_t(lab - 1)]->ensureWidgetVisible(control, 0, 0);
    Click(control);
}

std::vector<Road::Step> Steps()
{
    using Step = Road::Step;
    const auto always = [] { return true; };
    const auto theoryUp = [] { return FormMenu->isVisible() && !FormTest2->isVisible(); };
    std::vector<Step> steps {
        { "lab 4", [] { return FormHello->isVisible(); }, [] { Click(FormHello->BitBtnLab4); } },
        { "register", [] { return FormHello->GroupBoxHello->isVisible(); },
            [] {
                Type(FormHello->EditSoname, QStringLiteral("ИВАНОВ"));
                Type(FormHello->EditGroup, QStringLiteral("С-21"));
            } },
        { "theory window", always, [] { Click(FormHello->BBStart); } },
        { "test", theoryUp, [] { Click(FormMenu->ToolButton2); } },
    };
    for (int i = 1; i <= QuestionsPerRun; ++i) {
        steps.push_back({ "answer " + std::to_string(i), TestWaiting, [] {
                             CountPresented();
                             Answer();
                         } });
    }
    steps.push_back({ "grade", MessageBoxUp, [] {
                         std::fprintf(stderr, "road: %d of %d answered right\n", Run().KolVerno,
                             Run().KolVerno + Run().KolNeverno);
                         Click(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
                                   ->button(QMessageBox::Ok));
                     } });
    steps.push_back({ "test again", theoryUp, [] {
                         tally.inTheTest = tally.plays;
                         Click(FormMenu->ToolButton2);
                     } });
    steps.push_back({ "the bank's other animations", TestWaiting, ShowOtherAnimations });
    steps.push_back({ "end of lab 4", theoryUp, [] {
                         PrintPeakMemory("peak-lab4");
                         Click(FormMenu->ToolButton5);
                     } });
    // The program ends with its lab; here the lab selection window comes back instead, without
    // the page of lab 4, which would cover the next one.
    steps.push_back(
        { "lab selection again", [] { return !FormMenu->isVisible() && !FormHello->isVisible(); },
            [] {
                ResetProgramEnded();
                FormMenu->ScrollBoxBase->hide();
                FormHello->show();
            } });
    steps.push_back(
        { "lab 2", [] { return FormHello->isVisible(); }, [] { Click(FormHello->BitBtnLab2); } });
    steps.push_back({ "theory window", always, [] { Click(FormHello->BBStart); } });
    const std::pair<const char*, std::function<QWidget*()>> drawings[] = {
        { "block diagram", [] { return FormMenu->Theory->Chart2; } },
        { "MSU path", [] { return FormMenu->Theory->BBMSU; } },
        { "LSSU path", [] { return FormMenu->Theory->BBLSSU; } },
        { "FISU path", [] { return FormMenu->Theory->BBFISU; } },
        { "alignment frame", [] { return FormMenu->Theory->Chart1; } },
        { "alignment", [] { return FormMenu->Theory->BBFas; } },
    };
    for (const auto& [name, control] : drawings) {
        steps.push_back({ name, theoryUp, [control] {
                             ClickOnPage(2, control());
                             ++tally.drawings;
                         } });
    }
    steps.push_back({ "end of lab 2", theoryUp, [] { Click(FormMenu->ToolButton5); } });
    return steps;
}

int WalkTheRoad(int argc, char** argv)
{
    ChooseImageTransport(); // as the program does
    QApplication app(argc, argv);
    // The road comes back to the lab selection window after its lab has closed every window.
    QApplication::setQuitOnLastWindowClosed(false);
    InitApplication();
    CreateWindowSet(true);
    FormHello->show();
    Road road(Steps());
    road.Walk(
        [] {
            std::printf("@animations %d %zu %d\n@drawings %d\n", tally.plays, tally.animated.size(),
                tally.inTheTest, tally.drawings);
            QCoreApplication::exit(0);
        },
        [](const std::string& why) {
            std::fprintf(stderr, "road: %s\n", why.c_str());
            QCoreApplication::exit(1);
        });
    const int rc = app.exec();
    PrintPeakMemory();
    DestroyWindowSet();
    return rc;
}

// Runs a child and reads its "@key values" lines.
struct Child
{
    bool ok = false;
    QMap<QString, QStringList> values;
};

Child RunChild(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    Child child;
    if (!process.waitForFinished(30 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return child;
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines) {
        if (!line.startsWith(u'@'))
            continue;
        QStringList words = line.mid(1).split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty())
            child.values.insert(words.takeFirst(), words);
    }
    child.ok = child.values.contains(QStringLiteral("peak"));
    return child;
}

double Mb(const Child& child, const char* key)
{
    return child.values.value(QLatin1String(key)).value(0).toDouble() / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--road") == 0)
        return WalkTheRoad(argc, argv);

    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<double> floors, roads, afterLab4, ratios;
    Loads loads;
    QStringList animations, drawings;
    for (int run = 0; run < Runs(); ++run) {
        loads.Note();
        const Child floor = RunChild(dir + QStringLiteral("/memory_floor"), {});
        const Child road
            = RunChild(QCoreApplication::applicationFilePath(), { QStringLiteral("--road") });
        if (!floor.ok || !road.ok)
            return 1;
        floors.push_back(Mb(floor, "peak"));
        roads.push_back(Mb(road, "peak"));
        afterLab4.push_back(Mb(road, "peak-lab4"));
        ratios.push_back(roads.back() / floors.back());
        animations = road.values.value(QStringLiteral("animations"));
        drawings = road.values.value(QStringLiteral("drawings"));
        std::fprintf(stderr,
            "memory run %d: %.1f MB over %.1f MB, %.3f x; %s animations of %s questions, %s of "
            "them in the test (load %.1f)\n",
            run + 1, roads.back(), floors.back(), ratios.back(), qPrintable(animations.value(0)),
            qPrintable(animations.value(1)), qPrintable(animations.value(2)), LoadAverage());
    }
    loads.Note();
    const std::string runs = std::to_string(ratios.size()) + " runs";
    ReferenceRow("memory: peak resident, lab 4 test and lab 2 page, min / median / max of " + runs,
        Spread(roads, "%.1f MB") + " (after lab 4: " + Spread(afterLab4, "%.1f") + "; "
            + animations.value(0).toStdString() + " animations, " + drawings.value(0).toStdString()
            + " lab 2 drawings)",
        "the road", loads.Text());
    ReferenceRow("memory: bare Qt dialog program (the floor), the same", Spread(floors, "%.1f MB"),
        "same display, same run", loads.Text());
    const bool met = Row("memory: program over the floor, min / median / max of " + runs,
        Spread(ratios, "%.2f x"), Format("at most %.1f x in every run", kGoalOverFloor),
        Worst(ratios) <= kGoalOverFloor, loads.Text());
    return met ? 0 : 1;
}
