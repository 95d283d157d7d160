#pragma once

namespace ui {

// The program's look, set once at start: the design's faces substituted, the "Windows" style, the
// 3D face colour for windows and buttons, the default font. Tests that build windows without the
// program's start-up set it too.
void ApplyProgramLook();

} // namespace ui
