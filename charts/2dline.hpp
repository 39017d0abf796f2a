// The painters of the flat line and area charts (line2, line2f): one vertex
// of a line, one column strip of an area. Points are 0-based; they read
// PlotLeft, PlotBottom, PlotHeight, GroupWidth, PointsOnEdges and the value
// scale, which the calling chart has set.
#pragma once

#include <cstdint>
#include <string_view>

namespace charts {

// Where point `point` of a line chart stands across the screen: with
// PointsOnEdges set GroupWidth point + PlotLeft + 1 (the first point just
// right of the value axis), otherwise the middle of its column, round(
// GroupWidth point + PlotLeft + GroupWidth / 2).
int16_t LinePointX(int16_t point);

// The same for an area chart: with PointsOnEdges as for a line, otherwise
// GroupWidth point + PlotLeft + GroupWidth \ 2 (integer division, so for an
// odd GroupWidth it may stand one pixel left of the line chart's point).
int16_t AreaPointX(int16_t point);

// One vertex of a line at (LinePointX(point), ValueRow(value)): point 0 sets
// that pixel in `colour`, which also starts the line there; any other point
// draws a line to it from the last point drawn, in `colour` with the 16-bit
// `style` mask.
void PlotLinePoint(int16_t point, float value, int16_t colour, int16_t style);

// The strip of an area from the previous point to this one: x1 =
// AreaPointX(point), x0 = x1 - GroupWidth. Point 0 only sets its pixel in
// colour 15. Otherwise the strip between the vertical edges under the two
// points is cleared and outlined (FillQuadrilateral), the edge under this
// point drawn in colour 15, and then with FillAreas set the strip is painted
// with the tile at once; without it, from point 2 on, the edge between this
// strip and the previous one is erased, so that the strips of a series make
// one region for the chart to paint after the series. Where the previous
// point was skipped (previousValue 0 or below) there is no previous strip,
// and where its row is at or below the category axis no edge above the
// axis: nothing is erased, so the axis and its ticks stay whole.
void PlotAreaSegment(int16_t point, float value, float previousValue, std::string_view tile);

}  // namespace charts
