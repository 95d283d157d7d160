#pragma once

// The program's accessible interfaces, as a screen reader sees the windows through the desktop's
// accessibility bridge:
// - a button, tool button or drawing surface pressed through the interface returns at once; the
//   press itself runs from the event loop, after any drawing that runs (a modal window or a
//   drawing inside the call would hold the screen reader until it ended);
// - drawing surfaces and pictures are images (a surface that starts a drawing is a button), with
//   the name and description their windows give them;
// - the variant list shows only the rows in use, each a checkable item;
// - nothing covered by a panel over it, and no piece of a text read whole elsewhere, is exposed as
//   showing.
void InstallAccessibility();
