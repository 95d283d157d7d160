#pragma once

class QApplication;

// Application title, fonts and look: the first step of start-up.
void InitApplication();

class TFormAbout;

// Builds the window set in start-up order: splash (when asked), then FormHello (whose creation
// holds the splash), FormMenu, FormOzenka, FormTest2, all while the splash is held (the test
// window's clock then starts when the hold ends). The windows stay hidden.
void CreateWindowSet(bool withSplash);

// The about window (FormAbout), built when first asked for: most runs never open it, and its
// fonts and picture would be kept for nothing. Destroyed with the set.
TFormAbout& AboutWindow();

namespace stand {
class StandWindow;
}

// The link bench, beyond the design, built when first asked for (Ctrl+L in the theory window,
// or --stand). Destroyed with the set.
stand::StandWindow& StandWindow();

// The link bench alone (--stand): initialise, show it, run the loop until it closes.
int RunStandProgram(QApplication& app);

// Destroys every window of the set, last created first.
void DestroyWindowSet();

// SIGTERM (the session logging out), SIGHUP and SIGINT end the program as closing it does, within
// a second whatever it is doing: a drawing under way runs on to its end without waiting, every
// event loop returns (a modal box, the theory window, the wait for a save), the kept results are
// tried once more for half a second, and the windows are destroyed.
void EndOnSignals();

// The whole program: initialise, build the windows, show the lab selection window, run the loop.
int RunProgram(QApplication& app);

// Ends the program: the event loop returns. Tests read whether it was asked for.
void EndProgram();
bool ProgramEnded();
void ResetProgramEnded();

// Milliseconds the splash was held by the last start-up.
extern int SplashHeldMs;
