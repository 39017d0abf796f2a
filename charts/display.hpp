// The chart title.
#pragma once

#include <string_view>

namespace charts {

// Draws `title` at the top of the screen when ShowTitle is set, split into
// lines at each "_" (a trailing "_" starts no line; at most 11 lines are
// drawn, the rest is left out). Each line is centred on one point,
// line i at y = (cell + 2) i, in TitleColour; the block of lines stands
// against the left edge (TitleAlign 0: 4 pixels in), in the middle of the
// screen (1) or against the right edge (any other value: 4 pixels before
// it). The scale is 2.1, or TitleSize when that is not 0, and the cell
// round(10 x scale); in VideoMode 6 both are taken 0.8 times, and outside
// the full-resolution and medium modes (2, 5, 6, 8) 0.6 times with the right
// edge at 319 instead of 639. CharPixels is the cell while the title is
// drawn and is restored afterwards.
void DrawTitle(std::string_view title);

}  // namespace charts
