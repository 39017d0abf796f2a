// The flat area chart: each series' line closed down to the category axis
// and painted with the series' tile.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// values(category, series), in a flat chart (axis2.hpp): axes, title, the
// point spacing of the line chart (SetPointSpacing), the legend
// (DrawLegendBoxes with seriesLabels) and the point labels (DrawPointLabels
// with categoryLabels); then the series one after another, each as strips
// from point to point down to the category axis (PlotAreaSegment), so later
// series lie over earlier ones. A point is drawn only when its value is
// above 0 and ShowMarkers is set; a skipped point leaves a gap, and the
// strip after it rises from the category axis. After each series its
// region is painted with its tile from (PlotLeft + GroupWidth \ 2 + 1,
// PlotBottom - 1), in its first strip; when that strip was not drawn (the
// series' first points skipped, or ShowMarkers clear) the series gets no
// such paint, since it would flood the plot around it. PlotLeft is 0
// afterwards. A count that makes the spacing divide by 0 stops the program
// with "Division by zero", as does an empty tile set.
void DrawAreaChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                   const console::Array<std::string>& seriesLabels, std::string_view title);

}  // namespace charts
