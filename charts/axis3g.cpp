/*
 * Sets the plot box of a surface plot and draws its direction marks and, on request, its edges.
 * The view-angle factors must already be in the shared chart block, while the box is written there
 * here, so code that needs its position or size has to run afterwards.
 */
#include "charts/axis3g.hpp"

#include "charts/plotbox.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

// The box by screen layout: 350 lines, the VGA, the CGA, the others.
constexpr detail::PlotBoxes kSurfaceBoxes{
    {320, 150, 190, 100}, {320, 225, 240, 170}, {320, 80, 140, 70}, {175, 90, 95, 70}};

constexpr double kMarkLength = 10;

}  // namespace

void DrawSurfaceAxisFrame() {
  ChartBlock& b = block();
  const detail::PlotBox box = detail::setPlotBox(b, kSurfaceBoxes);
  // Rounded once so that the three marks share one starting pixel. With left 320, bottom 225,
  // width 240 and a rotation of 30 degrees, P is (200, 433).
  const int16_t px = console::roundToInt(box.left - box.width * b.SinRotation);
  const int16_t py = console::roundToInt(box.bottom + box.width * b.CosRotation);
  graphics::Graphics& g = gfx();
  g.line(pt(px, py), pt(px, py - kMarkLength));
  g.line(pt(px, py), pt(px + kMarkLength * b.SinElevation, py + kMarkLength * b.CosElevation));
  // The signs are the reverse of those that led to P, so this mark points back to the back corner.
  g.line(pt(px, py), pt(px + kMarkLength * b.SinRotation, py - kMarkLength * b.CosRotation));
}

void DrawSurfaceAxes() {
  DrawSurfaceAxisFrame();
  const ChartBlock& b = block();
  if (b[DrawFrame] == 0) return;
  const double l = b[PlotLeft];
  const double bottom = b[PlotBottom];
  const double w = b[PlotWidth];
  const double top = bottom - b[PlotHeight];
  const double sR = b.SinRotation, cR = b.CosRotation, sE = b.SinElevation, cE = b.CosElevation;
  graphics::Graphics& g = gfx();
  g.line(pt(l, bottom), pt(l, top));
  g.line(pt(l, bottom), pt(l + w * sE, bottom + w * cE));
  g.line(pt(l, bottom), pt(l - w * sR, bottom + w * cR));
  // From here one continuous stroke runs round the box and returns to the top of the back edge, so
  // the lineTo calls must keep their order.
  g.line(pt(l, top), pt(l + w * sE, top + w * cE));
  g.lineTo(pt(l + w * sE, bottom + w * cE));
  g.lineTo(pt(l + w * (sE - sR) - 1, bottom + w * (cE + cR)));
  g.lineTo(pt(l - w * sR, bottom + w * cR));
  g.lineTo(pt(l - w * sR, top + w * cR));
  g.lineTo(pt(l, top));
}

}  // namespace charts
