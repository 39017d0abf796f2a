// A line that stops where it runs into existing drawing (the hidden edge
// of a pulled-out pie slice).
#pragma once

#include <cstdint>

namespace charts {

// Walks from (x1, y1) towards (x2, y2) with the integer stepper, at most
// major + 1 pixels, reading each pixel p first:
// - p > 0 after a background pixel (p <= 0, off the screen included) has
//   been passed: stop, the line has reached an outline;
// - p <= 0: noted as background, and drawn;
// - p = colour (before any background; a colour above the mode's highest
//   counts as the highest, as the screen stores it): passed over; the third
//   such pixel stops the line;
// - any other colour before the first background: drawn over.
// Drawn pixels get `colour`.
void TraceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

}  // namespace charts
