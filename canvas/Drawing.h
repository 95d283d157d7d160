#pragma once

#include <functional>

namespace canvas {

// A drawing (a diagram or an animation) runs synchronously inside the handler that starts it and
// waits through the pacer, whose nested event loop keeps window-system input from the program
// until the drawing ends (see HoldInputDuringDrawings). Some things
// still reach the program during a drawing (resize and move events, close requests made in code,
// timers, events sent directly); these rules keep them from breaking into it.
//
// The handler that starts a drawing holds a DrawingScope for the whole drawing, taken first:
//
//   void TFormTest2::ChartAnimaClick()
//   {
//       canvas::RunAfterDrawing([this] { ShowAnimaQuestion(NomerVoprosa); });
//   }
//   void TFormTest2::ShowAnimaQuestion(int nomer) { canvas::DrawingScope drawing; ... }
//
// Close requests and the program's own resize handling go through RunAfterDrawing, and so does a
// click that would start another drawing: a drawing never starts inside another.
//
// The test clock: Timer1Timer returns at once while DrawingRunning(). Timer events are not user
// input, so they do arrive during a drawing's waits; dropping them is what stops the clock, and
// the seconds missed are not made up. Stopping and restarting the timer around a drawing instead
// would shift its phase and could re-enable a timer that was disabled meanwhile.
class DrawingScope
{
public:
    DrawingScope();
    // The end of the outermost scope runs what RunAfterDrawing queued, in order, before returning.
    ~DrawingScope();
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;
};

bool DrawingRunning();
// How many outermost drawings have started: tells one drawing from the next.
int DrawingsStarted();

// Runs `action` at once when no drawing runs; otherwise when the outermost drawing has ended,
// after the actions queued before it. An action that starts a drawing of its own runs it to the
// end before the next queued action.
void RunAfterDrawing(std::function<void()> action);

// How the program's input waits for a drawing's end. Off (tests of single widgets): the pacer's
// loop leaves input in the window system's queue. On (the program): the loop takes input as it
// comes, so that the desktop's accessibility bridge hands every key to a screen reader at once
// (its echo and its own commands go on during a drawing), and the input that reaches a window,
// and any shortcut it matched, is held and posted again in arrival order once the outermost
// drawing has ended: the program handles it afterwards, as before. Turn it on before the bridge
// starts (at start-up, before the event loop runs): application filters installed later see
// events first, and the bridge must see keys before they are held.
void HoldInputDuringDrawings(bool on);
bool InputHeldDuringDrawings();

// Held by the pacer around its loop's turn: a close request that arrives then comes from the
// window manager and is held with the input; one made in code is the window's own to defer.
class WindowSystemTurn
{
public:
    WindowSystemTurn();
    ~WindowSystemTurn();
    WindowSystemTurn(const WindowSystemTurn&) = delete;
    WindowSystemTurn& operator=(const WindowSystemTurn&) = delete;
};

} // namespace canvas
