#pragma once

namespace bench {

// What Qt itself takes to show one step on this display: a plain widget in a window of the test
// window's size, a 39 x 25 box moved one pixel a tick and shown once a frame, as the program's
// surfaces show their steps (a frame's ticks in one repaint, the process asleep between frames);
// the median of those repaints over two seconds, in seconds. The floor under any step's repaint.
double RepaintFloorSeconds();

} // namespace bench
