#pragma once

namespace bench {

// What Qt itself takes to repaint a small part of a window on this display: a plain widget in a
// window of the test window's size, a 39 x 25 region of it updated one pixel further every tick
// for two seconds; the median of those repaints, in seconds. The floor under any step's repaint.
double RepaintFloorSeconds();

} // namespace bench
