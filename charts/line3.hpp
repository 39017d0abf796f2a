// The three-dimensional line chart: one ribbon per series running across
// the categories, in the box of axis3.hpp seen with its second floor axis
// turned level.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// values(category, series): SetViewAngles(ViewRotation, 90), so the second
// floor axis runs straight across the screen (ViewElevation itself is not
// changed); when PlotLeft is 0 a box of its own, left of the bar chart's:
//
// | VideoMode | L   | B   | W   | H   |
// |-----------|-----|-----|-----|-----|
// | 2 or 5    | 240 | 150 | 190 | 100 |
// | 8         | 240 | 200 | 220 | 170 |
// | 6         | 240 | 80  | 120 | 58  |
// | any other | 132 | 90  | 95  | 70  |
//
// then the box (DrawAxes3D) and the title. GroupWidth = W \ series - 1 is
// the depth of a ribbon row, BarWidth = W \ (categories - 1) - 1 the
// spacing of its points. With ShowLabels set: the series title along the
// left floor edge, the series names right of the box level with their
// ribbons (scale 0.9, each in the colour its tile shows first), the
// category title above the box and the category names running down below
// the front edge (DrawRotatedText, scale 0.9), titles centred as in the bar
// chart. Then the ribbons (DrawRibbonSegment3D), from the back row to the
// front, each from its first category to its last; no value is skipped.
// The rows are spread over the grid of W \ gw + 2 places with gridStep
// (chartkit.hpp), so every series gets its ribbon, and its name stands
// level with it.
// PlotLeft is 0 afterwards. A single category, no series, or a box too
// small for one pixel per row stops the program with "Division by zero",
// as does an empty tile set.
void DrawLineChart3D(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                     const console::Array<std::string>& seriesLabels, std::string_view title);

}  // namespace charts
