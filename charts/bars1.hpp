// The one-series bar chart.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// One bar per category for values(1..count) (count the upper bound, or
// CategoryLimit when above 0), in a flat chart (axis2.hpp): axes, title,
// then BarWidth = (PlotWidth \ 2) \ count and GroupWidth = 2 BarWidth, the
// category labels (DrawCategoryLabels with categoryLabels), and the bars,
// each in the tile of its category, with depth faces (DrawShadedBar) when
// BarDepth is set, flat (DrawFlatBar) otherwise. A value of 0 or below
// leaves its slot empty. PlotLeft is 0 afterwards. A count of 0 stops the
// program with "Division by zero", as does an empty tile set.
void DrawSimpleBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                        std::string_view title);

}  // namespace charts
