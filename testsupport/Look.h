#pragma once

namespace testsupport {

// The program's look, as start-up sets it: the design's faces substituted, the "Windows" style,
// the 3D face colour for windows and buttons, the default font. For tests whose windows are
// built without the program's start-up.
void LookLikeTheProgram();

} // namespace testsupport
