/*
 * Draws the open box behind the three-dimensional charts and converts data values to heights above
 * its floor. The view-angle factors in the shared chart block must be set first, because the floor
 * edges are projected with them. Lines come before paint: the grid and outer edges divide the
 * walls and floor into closed areas, and the tiles are then spread from seed pixels near the back
 * corner.
 */
#include "charts/axis3.hpp"

#include "charts/chartkit.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::intDiv;

// The default box: Hercules and EGA, VGA, CGA 640 x 200, others.
constexpr RectangleByMode kDefaultBox{
    {320, 150, 190, 100}, {320, 200, 220, 170}, {320, 80, 140, 70}, {175, 90, 95, 70}};

// The wall bands and the walls are painted from just beside the back edge,
// two pixels above the floor; the floor from below the back corner.
constexpr int kWallSeedRaise = 2;
// The floor widens downwards from the back corner, so a seed straight below the corner lands
// inside it.
constexpr int kFloorSeedDrop = 5;

constexpr int32_t kWallTile = 1;
constexpr int32_t kFloorTile = 2;
constexpr int32_t kBandTile = 3;

}  // namespace

void DrawAxisFrame3D() {
  ChartBlock& b = block();
  if (b[PlotLeft] == 0) usePlotRectangle(kDefaultBox);
  const double l = b[PlotLeft];
  const double bottom = b[PlotBottom];
  const double w = b[PlotWidth];
  graphics::Graphics& g = gfx();
  g.line(pt(l, bottom), pt(l, bottom - b[PlotHeight]));
  g.line(pt(l, bottom), pt(l + w * b.SinElevation, bottom + w * b.CosElevation));
  g.line(pt(l, bottom), pt(l - w * b.SinRotation, bottom + w * b.CosRotation));
}

void DrawAxes3D() {
  ChartBlock& b = block();
  DrawAxisFrame3D();
  const double l = b[PlotLeft];
  const double bottom = b[PlotBottom];
  const double w = b[PlotWidth];
  const int16_t h = b[PlotHeight];
  // The far ends of the two floor axes.
  const double leftX = l - w * b.SinRotation;
  const double leftY = bottom + w * b.CosRotation;
  const double rightX = l + w * b.SinElevation;
  const double rightY = bottom + w * b.CosElevation;
  graphics::Graphics& g = gfx();

  // Kept outside the block because the band painting below needs the same count; it stays 0
  // without ticks, and that path never divides by it.
  int16_t intervals = 0;
  if (b[ShowTicks] != 0) {
    intervals = intDiv(checked16(b[YAxisMax] - b[YAxisMin]), b[YAxisStep]);
    const int16_t step = intDiv(checked16(-h), intervals);
    forEachStep(h, 0, step, [&](int32_t t) {
      // Each grid line is one bent stroke, from the far end of the left wall to the back edge and
      // on across the right wall.
      g.line(pt(leftX, leftY - t), pt(l, bottom - t));
      g.lineTo(pt(rightX, rightY - t));
    });
  }

  DrawValueLabels(-1);

  // Without the outer edges the walls and floor are not closed, so no painting is done either.
  if (b[DrawFrame] == 0) return;
  g.line(pt(l, bottom - h), pt(rightX, rightY - h));
  g.lineTo(pt(rightX, rightY));
  // The front corner adds the offsets of both floor axes. The order of these strokes matters, as
  // lineTo goes on from the last point.
  g.lineTo(pt(l + w * (b.SinElevation - b.SinRotation) - 1, bottom + w * (b.CosElevation + b.CosRotation)));
  g.lineTo(pt(leftX, leftY));
  g.lineTo(pt(leftX, leftY - h));
  g.lineTo(pt(l, bottom - h));

  const auto left = static_cast<int16_t>(b[PlotLeft]);
  const auto base = static_cast<int16_t>(b[PlotBottom]);
  if (b[ShowTicks] != 0) {
    const int16_t spacing = intDiv(h, intervals);
    // Puts the first seed two rows above the second grid line, inside the top band. With h 100 and
    // 5 intervals the spacing is 20, so seeds start at base - 82 and go down by 20 to base - 2.
    const int32_t first = base - kWallSeedRaise - h + spacing;
    forEachStep(first, base - kWallSeedRaise, spacing, [&](int32_t y) {
      paintWithTile(checked16(left + 1), checked16(y), b.AxisTiles(kBandTile));
      paintWithTile(checked16(left - 1), checked16(y), b.AxisTiles(kBandTile));
    });
  } else {
    const int16_t y = checked16(base - kWallSeedRaise);
    paintWithTile(checked16(left + 1), y, b.AxisTiles(kWallTile));
    paintWithTile(checked16(left - 1), y, b.AxisTiles(kWallTile));
  }
  if (b[FillPlotArea] != 0) paintWithTile(left, checked16(base + kFloorSeedDrop), b.AxisTiles(kFloorTile));
}

float ValueHeight3D(float v) {
  const ChartBlock& b = block();
  const int16_t range = checked16(b[YAxisMax] - b[YAxisMin]);
  const float height = static_cast<float>(b[PlotHeight]) * (v - static_cast<float>(b[YAxisMin]));
  // The result is left unrounded for callers to round after their own offsets, and it is negative
  // below YAxisMin. PlotHeight 100, a scale of 0 to 50 and a value of 20 give 40.
  return divide(height, static_cast<float>(range));
}

}  // namespace charts
