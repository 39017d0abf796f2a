/*
 * Draws the value and category axes of a flat chart, maps data values to screen rows and settles
 * how many categories and series are drawn. All of it works on the shared chart block. The frame
 * has to be drawn before the rest, since it may replace the plot rectangle that ticks, labels,
 * fill and value rows are measured from.
 */
#include "charts/axis2.hpp"

#include "charts/chartkit.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::intDiv;

// The default plot rectangle: Hercules and EGA, VGA, CGA 640 x 200, others.
constexpr RectangleByMode kDefaultRectangle{
    {60, 250, 480, 180}, {60, 370, 480, 300}, {50, 120, 480, 90}, {50, 120, 230, 90}};

constexpr int kTickLength = 5;
// The background paint starts this far inside the lower-left corner.
constexpr int kFillInset = 5;

}  // namespace

void DrawAxisFrame2D() {
  ChartBlock& b = block();
  if (b[PlotLeft] == 0) usePlotRectangle(kDefaultRectangle);
  const int32_t left = b[PlotLeft];
  const int32_t bottom = b[PlotBottom];
  graphics::Graphics& g = gfx();
  g.line(pt(left, bottom - b[PlotHeight]), pt(left, bottom));
  g.lineTo(pt(left + b[PlotWidth], bottom));
}

void DrawAxes2D() {
  ChartBlock& b = block();
  DrawAxisFrame2D();
  // Read only after DrawAxisFrame2D, which may just have filled in the default rectangle.
  const int32_t left = b[PlotLeft];
  const int32_t bottom = b[PlotBottom];
  const int32_t right = left + b[PlotWidth];
  const int32_t top = bottom - b[PlotHeight];
  graphics::Graphics& g = gfx();

  if (b[ShowTicks] != 0) {
    const int16_t intervals = intDiv(checked16(b[YAxisMax] - b[YAxisMin]), b[YAxisStep]);
    // The step is negative because ticks run down from the top. A height of 180 with 7 intervals
    // gives -25, so t goes 180, 155 and so on to 5.
    const int16_t step = intDiv(checked16(-b[PlotHeight]), intervals);
    const int16_t side = b[YLabelSide];
    const bool leftSide = side == 0 || side == 2;
    const bool rightSide = side == 1 || side == 2;
    forEachStep(b[PlotHeight], 0, step, [&](int32_t t) {
      if (leftSide) g.line(pt(left - kTickLength, bottom - t), pt(left, bottom - t));
      if (rightSide) g.line(pt(right + kTickLength, bottom - t), pt(right, bottom - t));
    });
  }

  DrawValueLabels(0);

  if (b[DrawFrame] != 0) {
    g.line(pt(left, top), pt(right, top));
    g.lineTo(pt(right, bottom));
    // The fill depends on DrawFrame because the top and right sides just drawn close the rectangle
    // around the paint.
    if (b[FillPlotArea] != 0) {
      paintWithTile(checked16(left + kFillInset), checked16(bottom - kFillInset), b.AxisTiles(1));
    }
  }
}

int16_t ValueRow(float v) {
  const ChartBlock& b = block();
  // The difference itself must fit 16 bits, so limits of -20000 and 20000 are too far apart.
  const int16_t range = checked16(b[YAxisMax] - b[YAxisMin]);
  const float height = static_cast<float>(b[PlotHeight]) * (v - static_cast<float>(b[YAxisMin]));
  // With PlotBottom 250, PlotHeight 180 and a scale of 0 to 100, a value of 50 gives 250 - 90 + 1
  // = 161.
  return console::roundToInt(static_cast<float>(b[PlotBottom]) - divide(height, static_cast<float>(range)) + 1.0F);
}

ChartCounts CountCategoriesAndSeries(const console::Array<float>& values) {
  const ChartBlock& b = block();
  ChartCounts n;
  n.categories = checked16(values.ubound(1));
  n.series = values.dimensions() >= 2 ? checked16(values.ubound(2)) : int16_t{1};
  // The limit replaces the bound without being compared with it: a bound of 12 becomes 5 or 20
  // alike, so the caller must keep it within the array.
  if (b[CategoryLimit] > 0) n.categories = b[CategoryLimit];
  if (b[SeriesLimit] > 0 && values.dimensions() >= 2) n.series = b[SeriesLimit];
  return n;
}

}  // namespace charts
