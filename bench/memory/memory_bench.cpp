// Peak resident memory of the program on a student's road, beside a bare Qt dialog program as the
// floor, both run here as child processes on the same display (Xvfb) in the same run.
//
// The program ends with its lab, so a student's road is one lab in one process; two roads are
// walked, each in a process of its own, with the live pacer, through the real windows, and the
// figure is the larger peak. Lab 4: the splash and the lab selection window, registration, the
// theory window, a complete test of 30 questions answered by the road; then, since one test draws
// only some of the bank's 28 animated questions, the test window opened again to show the others,
// so that all 28 animations have played. Lab 2: the splash, registration, the theory window and
// every drawing of its page: the block diagram, the MSU, LSSU and FISU paths, the alignment frame
// and the alignment.
//
// Usage: memory_bench              (the parent: runs the children and prints the rows)
//        memory_bench --road 4|2   (one road alone; prints its peak)

#include "PeakMemory.h"
#include "Road.h"
#include "Student.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "bench/common/BenchCommon.h"
#include "canvas/Chart.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "quiz/drawings/QuestionAnimas.h"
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
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

using namespace bench;

namespace {

constexpr double kGoalOverFloor = 1.3;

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
                PressKey(list, Qt::Key_Space, QStringLiteral(" "));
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

bool TheoryUp()
{
    return FormMenu->isVisible() && !FormTest2->isVisible();
}

// The lab chosen by its button, the student registered, the theory window open.
std::vector<Road::Step> OpenTheory(const char* lab, QPushButton* TFormHello::*button)
{
    return {
        { lab, [] { return FormHello->isVisible(); }, [button] { Click(FormHello->*button); } },
        { "register", [] { return FormHello->GroupBoxHello->isVisible(); },
            [] {
                Type(FormHello->EditSoname, QStringLiteral("ИВАНОВ"));
                Type(FormHello->EditGroup, QStringLiteral("С-21"));
            } },
        { "theory window", [] { return true; }, [] { Click(FormHello->BBStart); } },
    };
}

std::vector<Road::Step> Lab4Steps()
{
    std::vector<Road::Step> steps = OpenTheory("lab 4", &TFormHello::BitBtnLab4);
    steps.push_back({ "test", TheoryUp, [] { Click(FormMenu->ToolButton2); } });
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
    steps.push_back({ "test again", TheoryUp, [] {
                         tally.inTheTest = tally.plays;
                         Click(FormMenu->ToolButton2);
                     } });
    steps.push_back({ "the bank's other animations", TestWaiting, ShowOtherAnimations });
    steps.push_back({ "end of lab 4", TheoryUp, [] { Click(FormMenu->ToolButton5); } });
    return steps;
}

std::vector<Road::Step> Lab2Steps()
{
    std::vector<Road::Step> steps = OpenTheory("lab 2", &TFormHello::BitBtnLab2);
    const std::pair<const char*, std::function<QWidget*()>> drawings[] = {
        { "block diagram", [] { return FormMenu->Theory->Chart2; } },
        { "MSU path", [] { return FormMenu->Theory->BBMSU; } },
        { "LSSU path", [] { return FormMenu->Theory->BBLSSU; } },
        { "FISU path", [] { return FormMenu->Theory->BBFISU; } },
        { "alignment frame", [] { return FormMenu->Theory->Chart1; } },
        { "alignment", [] { return FormMenu->Theory->BBFas; } },
    };
    for (const auto& [name, control] : drawings) {
        steps.push_back({ name, TheoryUp, [control] {
                             ClickOnPage(2, control());
                             ++tally.drawings;
                         } });
    }
    steps.push_back({ "end of lab 2", TheoryUp, [] { Click(FormMenu->ToolButton5); } });
    return steps;
}

int WalkTheRoad(int argc, char** argv, int lab)
{
    QApplication app(argc, argv);
    // The road reports its tally after its lab has closed every window.
    QApplication::setQuitOnLastWindowClosed(false);
    InitApplication();
    CreateWindowSet(true);
    FormHello->show();
    Road road(lab == 4 ? Lab4Steps() : Lab2Steps());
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
    if (argc > 2 && qstrcmp(argv[1], "--road") == 0)
        return WalkTheRoad(argc, argv, std::atoi(argv[2]) == 2 ? 2 : 4);

    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<double> floors, roads, lab4s, lab2s, ratios;
    Loads loads;
    QStringList animations, drawings;
    for (int run = 0; run < Runs(); ++run) {
        loads.Note();
        const Child floor = RunChild(dir + QStringLiteral("/memory_floor"), {});
        const QString self = QCoreApplication::applicationFilePath();
        const Child lab4 = RunChild(self, { QStringLiteral("--road"), QStringLiteral("4") });
        const Child lab2 = RunChild(self, { QStringLiteral("--road"), QStringLiteral("2") });
        if (!floor.ok || !lab4.ok || !lab2.ok)
            return 1;
        floors.push_back(Mb(floor, "peak"));
        lab4s.push_back(Mb(lab4, "peak"));
        lab2s.push_back(Mb(lab2, "peak"));
        roads.push_back(std::max(lab4s.back(), lab2s.back()));
        ratios.push_back(roads.back() / floors.back());
        animations = lab4.values.value(QStringLiteral("animations"));
        drawings = lab2.values.value(QStringLiteral("drawings"));
        std::fprintf(stderr,
            "memory run %d: lab 4 %.1f MB, lab 2 %.1f MB over %.1f MB, %.3f x; %s animations of "
            "%s questions, %s of them in the test; %s drawings (load %.1f)\n",
            run + 1, lab4s.back(), lab2s.back(), floors.back(), ratios.back(),
            qPrintable(animations.value(0)), qPrintable(animations.value(1)),
            qPrintable(animations.value(2)), qPrintable(drawings.value(0)), LoadAverage());
    }
    loads.Note();
    const std::string runs = std::to_string(ratios.size()) + " runs";
    ReferenceRow("memory: peak resident, the larger of the lab 4 and lab 2 roads, min / median / "
                 "max of "
            + runs,
        Spread(roads, "%.1f MB") + " (lab 4: " + Spread(lab4s, "%.1f") + ", "
            + animations.value(0).toStdString() + " animations; lab 2: " + Spread(lab2s, "%.1f")
            + ", " + drawings.value(0).toStdString() + " drawings)",
        "one lab a process", loads.Text());
    ReferenceRow("memory: bare Qt dialog program (the floor), the same", Spread(floors, "%.1f MB"),
        "same display, same run", loads.Text());
    const bool met = Row("memory: program over the floor, min / median / max of " + runs,
        Spread(ratios, "%.2f x"), Format("at most %.1f x in every run", kGoalOverFloor),
        Worst(ratios) <= kGoalOverFloor, loads.Text());
    return met ? 0 : 1;
}
