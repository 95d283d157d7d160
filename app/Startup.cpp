#include "Startup.h"

#include "About.h"
#include "Accessibility.h"
#include "Labs_Hello.h"
#include "Menu_Teoria.h"
#include "QtTranslation.h"
#include "Session.h"
#include "Zastavka.h"
#include "app/Ozenka_SU.h"
#include "app/ResultKeeper.h"
#include "app/Test2.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "stand/StandWindow.h"
#include "ui/HiddenWindows.h"
#include "ui/Look.h"
#include "ui/WindowDesign.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <unistd.h>

int SplashHeldMs = 0;

namespace {

bool g_ended = false;
bool g_loopRunning = false;
// After a signal: how long the kept results' last try may hold the end.
constexpr int kSignalledExitWaitMs = 500;

// The application object owns the windows in the design; here one holder does, destroying them
// in reverse order of creation when the set is torn down.
struct WindowSet
{
    std::unique_ptr<Session> session; // destroyed last: the windows' signals reach it to the end
    std::unique_ptr<TFormHello> hello;
    std::unique_ptr<TFormMenu> menu;
    std::unique_ptr<TFormOzenka> ozenka;
    std::unique_ptr<TFormTest2> test2;
    std::unique_ptr<TFormAbout> about;
    std::unique_ptr<stand::StandWindow> stand;
};

// Never destroyed itself: only DestroyWindowSet empties it. When the display goes away, Qt's
// platform plugin calls exit() from inside the event loop, and widgets destroyed by an exit
// handler then would reach into Qt's globals already gone.
WindowSet& Windows()
{
    static auto* set = new WindowSet;
    return *set;
}

template <typename T> T* Keep(std::unique_ptr<T>& slot, T*& global)
{
    slot = std::make_unique<T>();
    global = slot.get();
    return global;
}

template <typename T> void Drop(std::unique_ptr<T>& slot, T*& global)
{
    global = nullptr;
    slot.reset();
}

} // namespace

void InitApplication()
{
    // The name is what the desktop shows for the program (window class, task bar). No display
    // name is set, so the toolkit appends nothing to the windows' captions.
    QCoreApplication::setApplicationName(QStringLiteral("ОКС №7"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.oks7.oks7"));
    QGuiApplication::setWindowIcon(ui::SharedIcon(":/icons/oks7.svg"));
    // Qt converts a large image in pieces on a pool of threads, one a processor, each keeping a
    // stack and a heap of its own for the rest of the run; the program's images are a window's
    // size at most, which one thread converts in a millisecond.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Images of a window's size come and go (pictures given back by hidden windows, surfaces'
    // pictures, the splash): each gets pages of its own, returned when it goes. By default the C
    // library raises that bound to the largest block freed, and later images then stay in the
    // heap's free space, counted as the program's for the rest of the run.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ui::ApplyProgramLook();
    ui::FreeBackingStoresOfHiddenWindows();
    // Before anything runs the event loop: the accessibility bridge's filter, installed once a
    // screen reader listens, must come before the hold.
    canvas::HoldInputDuringDrawings(true);
    InstallAccessibility();
    InstallQtTranslation();
}

void CreateWindowSet(bool withSplash)
{
    WindowSet& set = Windows();
    const auto buildTheWindows = [&set] {
        Keep(set.hello, FormHello);
        Keep(set.menu, FormMenu);
        Keep(set.ozenka, FormOzenka);
        Keep(set.test2, FormTest2);
    };
    std::unique_ptr<TFormZast> splash;
    if (withSplash) {
        splash = std::make_unique<TFormZast>();
        FormZast = splash.get();
        FormZast->ShowAndPaint();
    }
    set.session = std::make_unique<Session>();
    if (splash) {
        // The lab selection window's creation holds the splash. The hold waits for the clock, so
        // the windows are built inside it, the lab selection window first, and its window-system
        // window made: it shows as soon as the hold ends. The test window's clock starts with the
        // window and its ticks advance the question chooser, so it waits for the end of the hold,
        // where the window would be made.
        SplashHeldMs = HoldSplash([&buildTheWindows] {
            buildTheWindows();
            FormTest2->Timer1->stop();
            FormHello->CreateNativeWindow();
            // Painted once aside, so that its first paint on screen finds its pictures rendered
            // and its fonts and texts laid out.
            FormHello->grab();
        });
        FormZast = nullptr;
        splash.reset();
        FormTest2->Timer1->start();
    } else {
        buildTheWindows();
    }
    set.session->Wire(*FormHello, *FormMenu, *FormOzenka, *FormTest2);
}

TFormAbout& AboutWindow()
{
    WindowSet& set = Windows();
    if (!set.about)
        Keep(set.about, FormAbout);
    return *set.about;
}

stand::StandWindow& StandWindow()
{
    WindowSet& set = Windows();
    if (!set.stand)
        set.stand = std::make_unique<stand::StandWindow>();
    return *set.stand;
}

void DestroyWindowSet()
{
    WindowSet& set = Windows();
    set.stand.reset();
    Drop(set.about, FormAbout);
    Drop(set.test2, FormTest2);
    Drop(set.ozenka, FormOzenka);
    Drop(set.menu, FormMenu);
    Drop(set.hello, FormHello);
    set.session.reset();
}

void EndOnSignals()
{
    static int ends[2] = { -1, -1 };
    if (ends[0] >= 0)
        return;
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // The handler only writes a byte; the event loop reads it and ends the program as closing
    // the lab selection window does.
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (::read(ends[0], bytes, sizeof bytes) > 0) { }
        // The session wants the program gone within a second: a drawing under way runs on to its
        // end without waiting, every loop returns, and the kept results get a short last try.
        canvas::CutWaitsShort(true);
        keeper::LimitExitWait(kSignalledExitWaitMs);
        EndProgram();
    });
    struct sigaction action
    {
    };
    action.sa_handler = [](int) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(ends[1], &byte, 1);
        errno = saved;
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGHUP, SIGINT })
        ::sigaction(signal, &action, nullptr);
}

int RunProgram(QApplication& app)
{
    InitApplication();
    EndOnSignals();
    CreateWindowSet(true);
    FormHello->show();
    g_loopRunning = true;
    // A signal during the start has already asked for the end.
    const int rc = ProgramEnded() ? 0 : app.exec();
    g_loopRunning = false;
    keeper::RetryBeforeExit();
    DestroyWindowSet();
    return rc;
}

int RunStandProgram(QApplication& app)
{
    InitApplication();
    EndOnSignals();
    stand::StandWindow& window = StandWindow();
    QObject::connect(&window, &QDialog::finished, &app, [] { EndProgram(); });
    window.show();
    g_loopRunning = true;
    const int rc = ProgramEnded() ? 0 : app.exec();
    g_loopRunning = false;
    DestroyWindowSet();
    return rc;
}

void EndProgram()
{
    g_ended = true;
    // Without the program's own loop (tests build the windows alone) there is nothing to end; an
    // exit then would make every later event loop return at once.
    if (g_loopRunning)
        QCoreApplication::exit(0);
}

bool ProgramEnded()
{
    return g_ended;
}

void ResetProgramEnded()
{
    g_ended = false;
    canvas::CutWaitsShort(false);
}
