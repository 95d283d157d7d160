#pragma once

namespace ui {

// From now on a top-level window that is hidden gives back its backing store (the image it is
// painted into, a window's size times four bytes, shared with the X server), and gets a new one
// when it is shown again, which repaints it whole anyway. The lab selection window is hidden for
// the rest of the run once the theory window opens, and the theory window while the test runs.
void FreeBackingStoresOfHiddenWindows();

} // namespace ui
