/*
 * Draws the series of each category side by side: BeginSeriesBarChart prepares the chart, then the
 * bars follow one whole series at a time.
 */
#include "charts/bars2.hpp"

#include "charts/2dbars.hpp"
#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {

void DrawClusteredBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                           const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  const ChartCounts n = CountCategoriesAndSeries(values);
  BeginSeriesBarChart(n, BarSharing::SideBySide, categoryLabels, seriesLabels, title);
  for (int16_t s = 1; s <= n.series; ++s) {
    for (int16_t c = 1; c <= n.categories; ++c) {
      const float v = values(c, s);
      if (!(v > 0)) continue;
      // Slots count from 0 while values and tiles count from 1: values(3, 2) goes to category slot
      // 2, series slot 1, in seriesTile(2).
      const auto category = static_cast<int16_t>(c - 1);
      const auto series = static_cast<int16_t>(s - 1);
      if (b[BarDepth] != 0) {
        DrawShadedBar(category, series, v, seriesTile(s));
      } else {
        DrawFlatBar(category, series, v, seriesTile(s));
      }
    }
  }
  b[PlotLeft] = 0;
}

}  // namespace charts
