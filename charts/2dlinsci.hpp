// The scientific (x-y) line chart: series of (x, y) points on axes it
// scales itself, linear on both axes, logarithmic on the y axis, or
// logarithmic on both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// Draws a complete chart:
// - points(i, k, c): point i = 1..n of series k = 1..m (n and m the upper
//   bounds of the first two dimensions), c = 1 for x and 2 for y. Every
//   point of every series is drawn.
// - xLabels(1) is the x-axis title; yLabels(1) the y-axis title and
//   yLabels(k + 1) the legend name of series k (a legend is drawn only for
//   more than one series, in two columns below the plot).
// - logAxes: 0 both axes linear, 1 the y axis logarithmic, 2 both. Another
//   value draws logarithmic y ticks (when above 0) but leaves the points
//   unscaled.
// - joinPoints: 1 joins the points of a series by lines, 0 sets a pixel
//   for each.
// - markerType: 0 none, 1 a filled 3 x 3 square, 2 two circles of radius 2
//   and 3, at every point.
// The axes are scaled from the largest x and the largest y of all points
// (axissci.hpp). Series k takes dash mask (k MOD 6) + 1 of the line
// chart's style table (LineStyleTable, line2.hpp: series 1 the second
// mask) and the colours run 1, 2, ..., the table's colour count, 1, ... in
// the legend and again in the plot. Points at or below 0 on a logarithmic
// axis have no place on it: they are left out, and the point after one
// starts its line afresh; an axis whose largest value is at or below 0 is drawn as
// the linear axis of 0 (the single label 0). CharSize is 9 while the ticks
// are drawn and is restored afterwards; the plot rectangle keeps the values
// the chart set (axissci.hpp).
void DrawScientificChart(const console::Array<float>& points, const console::Array<std::string>& xLabels,
                         const console::Array<std::string>& yLabels, std::string_view title, int16_t logAxes,
                         int16_t joinPoints, int16_t markerType);

}  // namespace charts
