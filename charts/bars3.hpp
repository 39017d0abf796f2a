// The three-dimensional bar chart: a field of solid bars, one per category
// and series, in the box of axis3.hpp.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// values(category, series): SetViewAngles(ViewRotation, ViewElevation), the
// box (DrawAxes3D, the default box when PlotLeft is 0), the title, then
// GroupWidth = BarWidth = W \ max(categories, series) - 1. With ShowLabels
// set: the category title along the left floor edge (colour 9) and the
// series title along the right one (colour 2), each centred by leading
// blanks in W \ CharPixels cells (a title longer than that gets none); the
// series names in front of the left floor edge, each in the colour its
// tile shows first (tileColour), and the category names beyond the right
// floor edge at scale 0.9 in colour 9. Then the bars (DrawBar3D), series
// rows from the back wall toward the viewer and within a row the
// categories likewise, so nearer bars cover farther ones. The rows and
// the categories are spread over the grid of W \ gw + 2 places with
// gridStep (chartkit.hpp), so every one of them gets its bars and the
// category and series names stand at their bars. PlotLeft is 0
// afterwards. Fewer than one pixel per bar (W below twice the larger count)
// stops the program with "Division by zero", as does an empty tile set.
void DrawBarChart3D(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                    const console::Array<std::string>& seriesLabels, std::string_view title);

}  // namespace charts
