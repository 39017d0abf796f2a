/*
 * Draws one solid bar by working out its screen corners, filling three black faces and then tiling
 * them. Cell sizes, plot corner and view-angle factors come from the shared chart block, so they
 * must be set before the call. The fills come first because each tile spreads from a seed pixel
 * inside a finished face.
 */
#include "charts/3dbars.hpp"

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
// 256 MOD 16 is 0: the top is black too.
constexpr int16_t kBlackTop = 256;
constexpr int kOutline = 15;
// The explicit length matters: a view built from the bare literal would end at the first zero
// byte, and an empty view is found in every tile.
constexpr std::string_view kBlackRow{"\0\0\0\0", 4};

}  // namespace

void DrawBar3D(int16_t row, int16_t column, float value, std::string_view tile) {
  const ChartBlock& b = block();
  const double l = b[PlotLeft];
  const double base = b[PlotBottom];
  const double gw = b[GroupWidth];
  const double bw = b[BarWidth];
  const int16_t xA = roundToInt(l - gw * (row + 1) * b.SinRotation + bw * column * b.SinElevation);
  const int16_t yA = roundToInt(base + gw * row * b.CosRotation + bw * column * b.CosElevation);
  const int16_t xB = roundToInt(xA + bw * b.SinElevation);
  const int16_t yB = roundToInt(yA + bw * b.CosElevation);
  const int16_t xC = roundToInt(xB + gw * b.SinRotation);
  const int16_t yC = roundToInt(yA - gw * b.CosRotation + bw * b.CosElevation);
  const int16_t dy = roundToInt(bw * b.CosRotation);
  // Taking dy off here cancels the dy added to the floor rows. With a value height of 60 and dy
  // 10, h is 49, so A runs from yA + 10 up to yA - 49, 59 rows.
  const int16_t h = roundToInt(ValueHeight3D(value) - 1.0F - static_cast<float>(dy));

  // The floor and top rows of each vertical edge.
  const int16_t aLow = checked16(yA + dy), aTop = checked16(yA - h);
  const int16_t bLow = checked16(yB + dy), bTop = checked16(yB - h);
  const int16_t cLow = checked16(yC + dy), cTop = checked16(yC - h);
  // The fourth corner of the top, behind A.
  const int16_t xD = checked16(xC - roundToInt(bw * b.SinElevation));
  const int16_t dTop = checked16(yC - roundToInt(bw * b.CosElevation) - h);

  FillQuadrilateral(xA, aLow, xA, aTop, xB, bLow, xB, bTop, kBlackFace);
  FillQuadrilateral(xB, bLow, xB, bTop, xC, cLow, xC, cTop, kBlackFace);
  gfx().line(pt(xC, cLow), pt(xC, cTop), kOutline);
  // Corners go in as two opposite edges, C to D and B to A, not round the outline.
  FillQuadrilateral(xC, cTop, xD, dTop, xB, bTop, xA, aTop, kBlackTop);

  if (tile.find(kBlackRow) != std::string_view::npos) return;
  paintFace(xB - 1, bTop + 1, tile, boundsOf({xA, xB}, {aLow, aTop, bLow, bTop}));
  paintFace(xB + 1, bTop + 1, tile, boundsOf({xB, xC}, {bLow, bTop, cLow, cTop}));
  paintFace(xB, bTop - 2, tile, boundsOf({xA, xB, xC, xD}, {aTop, bTop, cTop, dTop}));
}

}  // namespace charts
