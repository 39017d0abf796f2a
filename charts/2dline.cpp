#include "charts/2dline.hpp"

#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/fillpoly.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;

constexpr int16_t kBlackFace = 0;
constexpr int kOutline = 15;
constexpr int kErase = 0;

int32_t columnStart(const ChartBlock& b, int16_t point) { return int32_t{b[GroupWidth]} * point + b[PlotLeft]; }

}  // namespace

int16_t LinePointX(int16_t point) {
  const ChartBlock& b = block();
  const int32_t column = columnStart(b, point);
  if (b[PointsOnEdges] != 0) return checked16(column + 1);
  return console::roundToInt(static_cast<float>(column) + static_cast<float>(b[GroupWidth]) / 2.0F);
}

int16_t AreaPointX(int16_t point) {
  const ChartBlock& b = block();
  const int32_t column = columnStart(b, point);
  if (b[PointsOnEdges] != 0) return checked16(column + 1);
  return checked16(column + console::intDiv(b[GroupWidth], 2));
}

void PlotLinePoint(int16_t point, float value, int16_t colour, int16_t style) {
  const graphics::Coord at = pt(LinePointX(point), ValueRow(value));
  if (point == 0) {
    gfx().pset(at, colour);
  } else {
    gfx().lineTo(at, colour, static_cast<uint16_t>(style));
  }
}

void PlotAreaSegment(int16_t point, float value, float previousValue, std::string_view tile) {
  const ChartBlock& b = block();
  const int16_t x1 = AreaPointX(point);
  const int16_t y1 = ValueRow(value);
  graphics::Graphics& g = gfx();
  if (point == 0) {
    g.pset(pt(x1, y1), kOutline);
    return;
  }
  const int16_t x0 = checked16(x1 - b[GroupWidth]);
  const int16_t y0 = ValueRow(previousValue);
  const int16_t bottom = b[PlotBottom];
  FillQuadrilateral(x0, y0, x0, bottom, x1, y1, x1, bottom, kBlackFace);
  g.line(pt(x1, y1), pt(x1, bottom), kOutline);
  if (b[FillAreas] != 0) {
    paintFace(x0 + 1, bottom - 1, tile, boundsOf({x0, x1}, {y0, y1, bottom}));
  } else if (point > 1 && previousValue > 0 && y0 + 1 <= bottom - 1) {
    // The edge shared with the strip before, between the line and the
    // axis. After a skipped point there is no strip before (the edge is
    // the outline of a new region, as at point 1), and a previous row at
    // or below the axis leaves nothing between: the line would run the
    // other way and cut the axis and its tick.
    g.line(pt(x0, y0 + 1), pt(x0, bottom - 1), kErase);
  }
}

}  // namespace charts
