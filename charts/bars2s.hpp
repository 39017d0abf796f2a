// The stacked bar chart: the series piled in one bar per category.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// values(category, series), in a flat chart (axis2.hpp): axes, title, then
// BarWidth = PlotWidth \ (categories + 1) and
// GroupWidth = PlotWidth \ categories, the legend (DrawLegendBoxes with seriesLabels) and the
// category labels, and for each category its series stacked from the
// category axis up, each segment value / series high in the tile of its
// series (DrawStackedBarSegment), so a full stack stands as high as the
// mean of its series. No value is skipped: a negative one draws its segment
// downwards. PlotLeft is 0 afterwards. A count of 0 categories stops the
// program with "Division by zero", as does an empty tile set.
void DrawStackedBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                         const console::Array<std::string>& seriesLabels, std::string_view title);

}  // namespace charts
