#include "charts/bars2h.hpp"

#include "charts/2dbars.hpp"
#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {

void DrawLayeredBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                         const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  const ChartCounts n = CountCategoriesAndSeries(values);
  BeginSeriesBarChart(n, BarSharing::OneBar, categoryLabels, seriesLabels, title);

  // The values of one category in ascending order, with their tiles, in
  // elements 1..series; element 0 takes the values of 0 and below, which
  // are never drawn. The tiles are not cleared between categories: an
  // element whose value is 0 is never drawn, whatever its tile.
  console::Array<float> sorted(console::Bounds{0, n.series});
  console::Array<std::string> tiles(console::Bounds{0, n.series});
  for (int16_t c = 1; c <= n.categories; ++c) {
    for (int32_t i = 0; i <= n.series; ++i) sorted(i) = 0;
    for (int16_t s = 1; s <= n.series; ++s) {
      const float v = values(c, s);
      int32_t p = 1;
      while (p <= n.series && v > sorted(p)) ++p;
      // Everything below the new place moves down one; element 1, the
      // smallest, drops out (it is one of the zeros still unfilled).
      for (int32_t i = 1; i + 1 < p; ++i) {
        sorted(i) = sorted(i + 1);
        tiles(i) = tiles(i + 1);
      }
      sorted(p - 1) = v;
      tiles(p - 1) = seriesTile(s);
    }
    for (int16_t layer = 0; layer < n.series; ++layer) {
      const int32_t i = n.series - layer;
      if (sorted(i) > 0) DrawLayeredBar(static_cast<int16_t>(c - 1), layer, sorted(i), tiles(i), n.series);
    }
  }
  b[PlotLeft] = 0;
}

}  // namespace charts
