// The clustered bar chart: one bar per series side by side in each
// category.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// values(category, series), in a flat chart (axis2.hpp): axes, title, then
// BarWidth = (PlotWidth \ (series + 1)) \ categories and GroupWidth =
// (series + 1) BarWidth, the legend (DrawLegendBoxes with seriesLabels)
// and the category labels (DrawCategoryLabels), and the bars, series by
// series across all categories, each in the tile of its series, with depth
// faces when BarDepth is set. A value of 0 or below leaves its slot empty.
// PlotLeft is 0 afterwards. A count of 0 categories stops the program with
// "Division by zero", as does an empty tile set.
void DrawClusteredBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                           const console::Array<std::string>& seriesLabels, std::string_view title);

}  // namespace charts
