#include "charts/doline.hpp"

#include "charts/stepper.hpp"
#include "charts/support.hpp"

namespace charts {
namespace {
// A line started on an outline of its own colour crosses at most this
// many of its pixels before it gives up.
constexpr int kOwnColourLimit = 3;
}  // namespace

void TraceLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  graphics::Graphics& g = gfx();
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
    } else if (p == colour) {
      if (++ownColour == kOwnColourLimit) return;
    } else {
      g.pset(at, colour);
    }
    if (!walk.step()) return;
  }
}

}  // namespace charts
