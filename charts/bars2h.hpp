// The layered bar chart: the series of a category drawn over one another,
// the tallest behind.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// values(category, series), in a flat chart (axis2.hpp): axes, title, then
// BarWidth = PlotWidth \ (categories + 1) and
// GroupWidth = PlotWidth \ categories, the legend (DrawLegendBoxes with seriesLabels) and the
// category labels, and for each category its values sorted and drawn as
// layers (DrawLayeredBar), the largest first, so that each shorter bar lies
// in front of the taller ones; with StaggerLayers set each layer is moved
// further right. Of equal values the later series is drawn in front. Values
// of 0 or below are not drawn. PlotLeft is 0 afterwards. A count of 0
// categories stops the program with "Division by zero", as does an empty
// tile set.
void DrawLayeredBarChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                         const console::Array<std::string>& seriesLabels, std::string_view title);

}  // namespace charts
