#include "charts/doline.hpp"

#include <algorithm>

#include "charts/stepper.hpp"
#include "charts/support.hpp"

namespace charts {
namespace {
// A line started on an outline of its own colour passes over two of its
// pixels and gives up on the third.
constexpr int kOwnColourLimit = 3;
}  // namespace

void TraceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  graphics::Graphics& g = gfx();
  // A pixel drawn in a colour above the mode's highest holds the highest
  // and reads back so (the outline colour 15 is 1 on a two-colour screen),
  // so the line knows its own pixels by the colour as the screen keeps it.
  const int own = colour > 0 ? std::min<int>(colour, g.colourCount() - 1) : colour;
  detail::LineStepper walk(x1, y1, x2, y2);
  bool backgroundPassed = false;
  int ownColour = 0;
  for (;;) {
    const graphics::Coord at = pt(walk.x(), walk.y());
    const int p = g.point(at);
    if (p > 0 && backgroundPassed) return;
    if (p <= 0) {
      backgroundPassed = true;
      g.pset(at, colour);
    } else if (p == own) {
      if (++ownColour == kOwnColourLimit) return;
    } else {
      g.pset(at, colour);
    }
    if (!walk.step()) return;
  }
}

}  // namespace charts
