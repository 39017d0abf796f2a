// The flat line chart, and the table of line styles and colours that its
// series, its legend, the high-low-close chart's line look and the
// scientific chart (2dlinsci.hpp) share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// Six 16-bit line-style masks (elements 1..6) and the number of colours
// the series run through, by VideoMode:
//
// | VideoMode                | masks 1..6                                     | colours |
// |--------------------------|------------------------------------------------|---------|
// | 5, or above 7            | all FFFF (solid)                               | 16 (256 for 9) |
// | 2, 6 (monochrome)        | FFFF, AAAB, 3333, 5555, F7F7, 028B             | 1       |
// | any other                | FFFF, 5555, 3333, 5555, F7F7, FFFF             | 4       |
//
// Series s draws with mask ((s - 1) MOD 6) + 1; series 1 in colour 1, and
// after each series the colour becomes (colour MOD colours) + 1.
struct LineStyles {
  console::Array<int16_t> masks;
  int16_t colours = 0;
};
LineStyles LineStyleTable();

// values(category, series) as one line per series across the categories,
// in a flat chart (axis2.hpp): axes, title, then GroupWidth = BarWidth =
// PlotWidth \ (categories - 1) with PointsOnEdges set (points from the
// value axis to the right edge), PlotWidth \ categories otherwise (points in
// the middle of their columns); the legend (DrawLegendLines with
// seriesLabels and the style table) and the point labels (DrawPointLabels
// with categoryLabels); then the series one after another (PlotLinePoint),
// each in its colour and mask, so later series lie over earlier ones. A
// point is drawn only when its value is above 0 and ShowMarkers is set; a
// skipped point leaves the line to join the next drawn point to the last
// one, and a series whose first points are skipped starts its line at its
// first drawn point. PlotLeft is 0 afterwards. A count that makes a width
// divide by 0 (no categories, or a single one with PointsOnEdges) stops the
// program with "Division by zero".
void DrawLineChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                   const console::Array<std::string>& seriesLabels, std::string_view title);

// GroupWidth = BarWidth for `categories` points: PlotWidth \ (categories -
// 1) with PointsOnEdges set, PlotWidth \ categories otherwise.
void SetPointSpacing(int16_t categories);

}  // namespace charts
