/*
 * Draws one bar per category: axes and title first, then the bar widths are stored in the shared
 * chart block before the category labels and the bars are drawn.
 */
#include "charts/bars1.hpp"

#include "charts/2dbars.hpp"
#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/display.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {

void DrawSimpleBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                        std::string_view title) {
  ChartBlock& b = block();
  const int16_t count = CountCategoriesAndSeries(values).categories;
  DrawAxes2D();
  DrawTitle(title);
  b[BarWidth] = console::intDiv(console::intDiv(b[PlotWidth], 2), count);
  b[GroupWidth] = console::checked16(2 * b[BarWidth]);
  DrawCategoryLabels(categoryLabels, count);
  for (int16_t c = 1; c <= count; ++c) {
    const float v = values(c);
    // The negated test also skips a NaN.
    if (!(v > 0)) continue;
    const auto position = static_cast<int16_t>(c - 1);
    if (b[BarDepth] != 0) {
      DrawShadedBar(position, 0, v, seriesTile(c));
    } else {
      DrawFlatBar(position, 0, v, seriesTile(c));
    }
  }
  b[PlotLeft] = 0;
}

}  // namespace charts
