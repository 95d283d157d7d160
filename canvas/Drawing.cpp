#include "Drawing.h"

#include <deque>

namespace canvas {

namespace {

struct Drawings
{
    int depth = 0;
    int started = 0;
    std::deque<std::function<void()>> after;
};

// Never destroyed: the queued actions may hold window pointers, and an exit handler (Qt's
// platform plugin exits when the display goes away) must not run their destructors.
Drawings& State()
{
    static auto* drawings = new Drawings;
    return *drawings;
}

} // namespace

DrawingScope::DrawingScope()
{
    if (State().depth++ == 0)
        ++State().started;
}

DrawingScope::~DrawingScope()
{
    auto& state = State();
    if (--state.depth > 0)
        return;
    // An action may start a drawing; its own scope then runs the rest of the queue, so this loop
    // finds it empty or still in order.
    while (state.depth == 0 && !state.after.empty()) {
        auto action = std::move(state.after.front());
        state.after.pop_front();
        action();
    }
}

bool DrawingRunning()
{
    return State().depth > 0;
}

int DrawingsStarted()
{
    return State().started;
}

void RunAfterDrawing(std::function<void()> action)
{
    if (!action)
        return;
    if (DrawingRunning())
        State().after.push_back(std::move(action));
    else
        action();
}

} // namespace canvas
