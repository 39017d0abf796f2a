// The high-low-close chart: for each column a span from the highest to the
// lowest of three values with a mark at the remaining (closing) one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// values(row, column) holds triples down each column: rows 1-3 are the first
// triple, 4-6 the second, ..., in any order (the largest is the high, the
// smallest the low, the middle one the close). Columns: the upper bound of
// the second dimension, or SeriesLimit when above 0; triples: the upper
// bound of the first dimension \ 3, or CategoryLimit when above 0.
//
// A flat chart (axis2.hpp): axes, title, then
// BarWidth = (PlotWidth \ 2) \ columns and GroupWidth = 2 BarWidth; the legend from seriesLabels, tile
// swatches (DrawLegendBoxes) when LegendBoxes is set, line samples in the
// line chart's styles (DrawLegendLines) otherwise; then column by column
// each triple whose first value is above 0: a tiled box from low to high
// with a white bar at the close when LegendBoxes is set
// (DrawHighLowCloseBar), otherwise a line in the column's colour and mask
// with a tick at the close (DrawHighLowCloseMark). Each further triple of a
// column stands 3 BarWidth further right. categoryLabels is not used: the
// category axis gets no labels. PlotLeft is 0 afterwards. No columns stop
// the program with "Division by zero", as does an empty tile set.
void DrawHighLowCloseChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                           const console::Array<std::string>& seriesLabels, std::string_view title);

// The boxed look at row `row` (0, 3, 6, ...) of column `column` (0-based):
// x1 = round(GroupWidth column + PlotLeft + BarWidth row + BarWidth / 2),
// a box BarWidth wide from the row of `low` to the row of `high`, cleared,
// outlined in colour 15 and painted with the tile, then a bar at the row of
// `close` one pixel wider than the box on each side, in colour 15.
void DrawHighLowCloseBar(int16_t row, int16_t column, float high, float low, float close, std::string_view tile);

// The line look: at x = GroupWidth column + PlotLeft + BarWidth row +
// GroupWidth \ 2, a line from the row of `high` to the row of `low` in
// `colour` with the `style` mask, and a solid 5-pixel tick across it at the
// row of `close`.
void DrawHighLowCloseMark(int16_t row, int16_t column, float high, float low, float close, int16_t colour,
                          int16_t style);

}  // namespace charts
