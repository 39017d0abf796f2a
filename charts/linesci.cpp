#include "charts/linesci.hpp"

#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

constexpr int16_t kSquareMarker = 1;
constexpr int16_t kCircleMarker = 2;
constexpr double kInnerRing = 2;
constexpr double kOuterRing = 3;

}  // namespace

void PlotScientificPoint(float x, float y, int16_t colour, int16_t style, int16_t mode) {
  const ChartBlock& b = block();
  graphics::Graphics& g = gfx();
  const graphics::Coord p = pt(static_cast<float>(b[PlotLeft]) + x, static_cast<float>(b[PlotBottom]) - y);
  const int16_t drawn = console::intMod(mode, kMarkerStep);
  if (drawn == kPointAlone) {
    g.pset(p, colour);
  } else if (drawn == kPointJoined) {
    g.lineTo(p, colour, static_cast<uint16_t>(style));
  }
  switch (console::intDiv(mode, kMarkerStep)) {
    case kSquareMarker:
      // From one pixel up and left of P, a filled box two pixels down and
      // right; then P again, so that the next segment starts from it.
      g.lineTo(graphics::step(-1, -1), colour);
      g.filledBox(graphics::step(0, 0), graphics::step(2, 2), colour);
      g.pset(p, colour);
      break;
    case kCircleMarker:
      g.circle(p, kInnerRing, colour);
      g.circle(p, kOuterRing, colour);
      break;
    default: break;
  }
}

}  // namespace charts
