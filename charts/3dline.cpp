/*
 * Draws one piece of a ribbon: top and front faces back to the previous point, then an end face at
 * this one. Positions come from the plot corner, cell sizes and view-angle factors in the shared
 * chart block. Pieces of a row must be drawn by rising point, because each is meant to cover the
 * end face of the one before.
 */
#include "charts/3dline.hpp"

#include "charts/axis3.hpp"
#include "charts/chartkit.hpp"
#include "charts/fillpoly.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::roundToInt;

constexpr int16_t kBlackFace = 0;
constexpr int kOutline = 15;

}  // namespace

void DrawRibbonSegment3D(int16_t point, int16_t row, float value, float previousValue, std::string_view tile) {
  const ChartBlock& b = block();
  const int16_t l = b[PlotLeft];
  const int16_t base = b[PlotBottom];
  const int16_t gw = b[GroupWidth];
  const int16_t bw = b[BarWidth];
  // The depth offsets are rounded once and reused, so front and back corners stay the same
  // distance apart at every point.
  const int16_t dx = roundToInt(gw * b.SinRotation);
  const int16_t dy = roundToInt(gw * b.CosRotation);
  const int16_t floor = roundToInt(base + static_cast<double>(gw) * row * b.CosRotation + dy);
  const int16_t x1 = checked16(l + int32_t{bw} * point - int32_t{row} * dx - dx);
  // This equals x1 of the previous point in the same row, so neighbouring pieces meet without a
  // gap.
  const int16_t x0 = checked16(x1 - bw);
  auto heightRow = [&](float v) {
    // With base 150, row 2, dy 10 and a value height of 40 this gives 30 + 150 - 40 + 1 = 141.
    return roundToInt(static_cast<float>((row + 1) * dy + base) - ValueHeight3D(v) + 1.0F);
  };
  const int16_t y1 = heightRow(value);
  const int16_t yF = checked16(floor - 1);
  graphics::Graphics& g = gfx();

  // Point 0 has no predecessor, so previousValue is not read for it.
  if (point > 0) {
    const int16_t y0 = heightRow(previousValue);
    const int16_t x0b = checked16(x0 + dx), y0b = checked16(y0 - dy);
    const int16_t x1b = checked16(x1 + dx), y1b = checked16(y1 - dy);
    FillQuadrilateral(x0, y0, x0b, y0b, x1, y1, x1b, y1b, kBlackFace);
    paintFace(x0b - 1, y0b + 2, tile, boundsOf({x0, x0b, x1, x1b}, {y0, y0b, y1, y1b}));
    FillQuadrilateral(x0, y0, x0, yF, x1, y1, x1, yF, kBlackFace);
    g.line(pt(x1, y1), pt(x1, yF), kOutline);
    paintFace(x0 + 1, yF - 1, tile, boundsOf({x0, x1}, {y0, y1, yF}));
  }

  const int16_t xe = checked16(x1 + dx);
  const int16_t ye = checked16(y1 - dy);
  const int16_t yFe = checked16(yF - dy);
  FillQuadrilateral(x1, y1, x1, yF, xe, ye, xe, yFe, kBlackFace);
  g.line(pt(xe, ye), pt(xe, yFe), kOutline);
  paintFace(x1 + 1, y1 + 1, tile, boundsOf({x1, xe}, {y1, yF, ye, yFe}));
}

}  // namespace charts
