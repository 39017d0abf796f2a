/*
 * Piles the series of each category into one bar, after BeginSeriesBarChart has prepared the
 * chart.
 */
#include "charts/bars2s.hpp"

#include "charts/2dbars.hpp"
#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {

void DrawStackedBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                         const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  const ChartCounts n = CountCategoriesAndSeries(values);
  BeginSeriesBarChart(n, BarSharing::OneBar, categoryLabels, seriesLabels, title);
  for (int16_t c = 1; c <= n.categories; ++c) {
    // The base starts again at PlotBottom for each category and is handed from segment to segment,
    // so the series order is the stacking order.
    int16_t base = b[PlotBottom];
    for (int16_t s = 1; s <= n.series; ++s) {
      // Values 30, 60 and 90 give segments of 10, 20 and 30.
      DrawStackedBarSegment(static_cast<int16_t>(c - 1), divide(values(c, s), static_cast<float>(n.series)),
                            seriesTile(s), base);
    }
  }
  b[PlotLeft] = 0;
}

}  // namespace charts
