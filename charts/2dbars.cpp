/*
 * Works out bar and group widths from the plot rectangle and turns category, series and value into
 * pixel boxes. BeginSeriesBarChart stores the widths in the shared chart block, and the painters
 * read them back from there, so the widths must be set before a bar is drawn. Stacked segments
 * also pass their top row from call to call through the caller's variable.
 */
#include "charts/2dbars.hpp"

#include <cmath>

#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/display.hpp"
#include "charts/fillpoly.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::roundToInt;

constexpr int16_t kBlackFace = 0;
constexpr int kOutline = 15;
// The front face of a bar with depth takes this share of the bar's width.
constexpr float kFrontShare = 0.7F;

// The left edge of a flat or shaded bar.
int16_t barLeft(const ChartBlock& b, int16_t category, int16_t series) {
  // The sum is formed in 32 bits, so only the final rounded position has to fit 16. The half bar
  // added next centres the bars in a group that is one bar wider than its series.
  const int32_t columns = int32_t{b[GroupWidth]} * category + b[PlotLeft] + int32_t{b[BarWidth]} * series;
  return roundToInt(static_cast<float>(columns) + static_cast<float>(b[BarWidth]) / 2.0F);
}

}  // namespace

void BeginSeriesBarChart(const ChartCounts& counts, BarSharing sharing,
                         const console::Array<std::string>& categoryLabels,
                         const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  DrawAxes2D();
  DrawTitle(title);
  if (sharing == BarSharing::SideBySide) {
    const int16_t slots = checked16(counts.series + 1);
    b[BarWidth] = console::intDiv(console::intDiv(b[PlotWidth], slots), counts.categories);
    b[GroupWidth] = checked16(slots * b[BarWidth]);
  } else {
    b[BarWidth] = console::intDiv(b[PlotWidth], checked16(counts.categories + 1));
    b[GroupWidth] = console::intDiv(b[PlotWidth], counts.categories);
  }
  DrawLegendBoxes(seriesLabels, counts.series);
  DrawCategoryLabels(categoryLabels, counts.categories);
}

void DrawFlatBar(int16_t category, int16_t series, float value, std::string_view tile) {
  const ChartBlock& b = block();
  const int16_t x1 = barLeft(b, category, series);
  drawBoxBar(x1, b[PlotBottom], x1 + b[BarWidth], ValueRow(value), tile);
}

void DrawShadedBar(int16_t category, int16_t series, float value, std::string_view tile) {
  const ChartBlock& b = block();
  const int16_t x1 = barLeft(b, category, series);
  const int16_t y0 = b[PlotBottom];
  const int16_t yT = ValueRow(value);
  // A BarWidth of 31 gives floor(21.7 + 0.5) = 22 for the front and leaves d = 9. Rows grow
  // downwards, so subtracting d raises the back edges.
  const auto front = static_cast<int32_t>(std::floor(static_cast<float>(b[BarWidth]) * kFrontShare + 0.5F));
  const int16_t x2 = checked16(x1 + front);
  const int16_t xr = checked16(x1 + b[BarWidth]);
  const int16_t d = checked16(xr - x2);
  const int16_t y0d = checked16(y0 - d);
  const int16_t yTd = checked16(yT - d);

  drawBoxBar(x1, y0, x2, yT, tile);

  FillQuadrilateral(x2, y0, x2, yT, xr, y0d, xr, yTd, kBlackFace);
  gfx().line(pt(xr, y0d), pt(xr, yTd), kOutline);
  // The side's upper edge climbs to the right from (x2, yT), so one pixel right and down of that
  // corner lies inside the face.
  paintFace(x2 + 1, yT + 1, tile, boundsOf({x2, xr}, {y0, yT, y0d, yTd}));

  FillQuadrilateral(x1, yT, checked16(x1 + d), yTd, x2, yT, xr, yTd, kBlackFace);
  paintFace(x2 - 1, yT - 1, tile, boundsOf({x1, xr}, {yT, yTd}));
}

void DrawLayeredBar(int16_t category, int16_t layer, float value, std::string_view tile, int16_t layerCount) {
  const ChartBlock& b = block();
  const int32_t column = int32_t{b[GroupWidth]} * category + b[PlotLeft];
  const int32_t spare = int32_t{b[GroupWidth]} - b[BarWidth];
  float offset = static_cast<float>(spare) / 2.0F;
  if (b[StaggerLayers] != 0) {
    // With 25 spare pixels and 3 layers the offsets are 0, 8.33 and 16.67.
    offset = divide(static_cast<float>(checked16(spare * layer)), static_cast<float>(layerCount));
  }
  const int16_t x1 = roundToInt(static_cast<float>(column) + offset);
  drawBoxBar(x1, b[PlotBottom], x1 + b[BarWidth], ValueRow(value), tile);
}

void DrawStackedBarSegment(int16_t category, float value, std::string_view tile, int16_t& base) {
  const ChartBlock& b = block();
  const int16_t spare = checked16(b[GroupWidth] - b[BarWidth]);
  const int16_t x1 = checked16(int32_t{b[GroupWidth]} * category + b[PlotLeft] + console::intDiv(spare, 2));
  const int16_t range = checked16(b[YAxisMax] - b[YAxisMin]);
  const float height = static_cast<float>(b[PlotHeight]) * (value - static_cast<float>(b[YAxisMin]));
  // Keep the old row before base is overwritten, as the box still starts there. With PlotHeight
  // 300, a scale of 0 to 100 and base 400, a value of 20 gives 400 - 60 + 1 = 341.
  const int16_t y0 = base;
  const int16_t yT = roundToInt(static_cast<float>(base) - divide(height, static_cast<float>(range)) + 1.0F);
  base = yT;
  drawBoxBar(x1, y0, x1 + b[BarWidth], yT, tile);
}

}  // namespace charts
