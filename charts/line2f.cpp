/*
 * Fills the region under each series' line with that series' tile. For each series it draws strips
 * between neighbouring points while growing a rectangle around them, then paints the whole region
 * once from a point in the first strip. The spacing must be stored before the strips are placed.
 */
#include "charts/line2f.hpp"

#include <algorithm>

#include "charts/2dline.hpp"
#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/display.hpp"
#include "charts/line2.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {

void DrawAreaChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                   const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  const ChartCounts n = CountCategoriesAndSeries(values);
  DrawAxes2D();
  DrawTitle(title);
  SetPointSpacing(n.categories);
  DrawLegendBoxes(seriesLabels, n.series);
  DrawPointLabels(categoryLabels, n.categories);

  const int16_t bottom = b[PlotBottom];
  for (int16_t s = 1; s <= n.series; ++s) {
    const std::string& tile = seriesTile(s);
    // The rectangle the series' strips lie in, for its paint.
    FaceBounds area{b[PlotLeft], bottom, b[PlotLeft], bottom};
    bool firstStrip = false;
    for (int16_t c = 1; c <= n.categories; ++c) {
      const float v = values(c, s);
      if (!(v > 0) || b[ShowMarkers] == 0) continue;
      const auto point = static_cast<int16_t>(c - 1);
      // For the first category this reads element 0 of the dimension, so the array has to start at
      // 0.
      PlotAreaSegment(point, v, values(c - 1, s), tile);
      if (point == 0) continue;
      if (point == 1) firstStrip = true;
      area.right = std::max<int32_t>(area.right, AreaPointX(point));
      // Rows count downwards, so the smallest is the top edge; both ends of the strip count.
      area.top = std::min({area.top, int32_t{ValueRow(v)}, int32_t{ValueRow(values(c - 1, s))}});
    }
    if (firstStrip) {
      // With PlotLeft 50 and GroupWidth 80 the paint starts at x = 91, one row above the axis.
      paintFace(b[PlotLeft] + console::intDiv(b[GroupWidth], 2) + 1, bottom - 1, tile, area);
    }
  }
  b[PlotLeft] = 0;
}

}  // namespace charts
