// One point of a scientific chart series: its pixel, its segment from the
// point before, and its marker.
#pragma once

#include <cstdint>

namespace charts {

// Draws the point (x, y) pixels right of and above the origin of the plot
// rectangle, at P = (PlotLeft + x, PlotBottom - y) in floating-point
// coordinates (the graphics services round them). `mode` MOD 16 says how
// the point itself is drawn: 1 sets the pixel P, 2 draws a line from the
// current point to P with the `style` mask; `mode` \ 16 adds a marker: 1 a
// filled 3 x 3 square centred on P, 2 circles of radius 2 and 3 about P.
// Every part is in `colour`, and P is the current point afterwards, so the
// next point's line starts there. Other mode values draw nothing of that
// part.
void PlotScientificPoint(float x, float y, int16_t colour, int16_t style, int16_t mode);

// The parts of a point mode: a marker type (0 none, 1 square, 2 circles)
// times 16 plus one of these.
inline constexpr int16_t kPointAlone = 1;   // the pixel, joined to nothing
inline constexpr int16_t kPointJoined = 2;  // a line from the point before
inline constexpr int16_t kMarkerStep = 16;

}  // namespace charts
