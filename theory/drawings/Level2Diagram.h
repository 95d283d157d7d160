#pragma once

namespace canvas {
class Chart;
}

namespace theory {

// The functional blocks of signalling level 2 on Chart2: seven yellow boxes with their names and
// abbreviations, the boundaries to levels 3 and 1, and the arrows between the blocks. Clears the
// surface first, so it also wipes whatever an animation left. Leaves the pen black, the brush
// yellow, the font bold and red.
void Chart2Click(canvas::Chart& Chart2);

// Arrow heads: two front-plane lines from the tip (x, y) in the current pen colour.
void DrawArrowUp(canvas::Chart& Chart2, int x, int y);
void DrawArrowDown(canvas::Chart& Chart2, int x, int y);
void DrawArrowLeft(canvas::Chart& Chart2, int x, int y);

} // namespace theory
