// The bar painters of the flat bar charts (bars1, bars2, bars2s, bars2h):
// a flat bar, a bar with depth faces, a layered bar and a stacked segment.
// Every bar is a box cleared in colour 0, outlined in colour 15 and painted
// with its tile, so that bars stay distinct on monochrome screens and a bar
// covers what lies beneath it. Positions are 0-based; they read PlotLeft,
// PlotBottom, PlotHeight, GroupWidth, BarWidth and the value scale, which
// the calling chart has set. A face too flat or too narrow to have an
// inside is left black rather than painted from outside its outline
// (chartkit.hpp, paintFace).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "charts/axis2.hpp"
#include "platform/console/array.hpp"

namespace charts {

// How the bars of a chart of several series share a category: side by side
// (BarWidth = (PlotWidth \ (series + 1)) \ categories, GroupWidth =
// (series + 1) BarWidth), or all in one bar, stacked or layered
// (BarWidth = PlotWidth \ (categories + 1), GroupWidth = PlotWidth \ categories).
enum class BarSharing { SideBySide, OneBar };

// The start of a bar chart of several series: DrawAxes2D, DrawTitle, the
// widths, the legend (DrawLegendBoxes with seriesLabels) and the category
// labels (DrawCategoryLabels with categoryLabels). A width that divides by
// 0 stops the program with "Division by zero".
void BeginSeriesBarChart(const ChartCounts& counts, BarSharing sharing,
                         const console::Array<std::string>& categoryLabels,
                         const console::Array<std::string>& seriesLabels, std::string_view title);

// Bar `series` of category `category` from the category axis up to the
// row of `value`: x1 = round(GroupWidth category + PlotLeft + BarWidth
// series + BarWidth / 2), BarWidth wide.
void DrawFlatBar(int16_t category, int16_t series, float value, std::string_view tile);

// The same bar with depth: a front face of floor(0.7 BarWidth + 0.5)
// pixels, and a side face and a top face that rise d pixels over the d
// pixels of BarWidth left, each black with a white outline and painted with
// the tile.
void DrawShadedBar(int16_t category, int16_t series, float value, std::string_view tile);

// Layer `layer` of `layerCount` of a layered category, from the category
// axis to the row of `value`. Centred in its category; with StaggerLayers
// set, moved right by (GroupWidth - BarWidth) layer / layerCount from the
// category's left edge instead. A staggered layer count of 0 stops the
// program with "Division by zero".
void DrawLayeredBar(int16_t category, int16_t layer, float value, std::string_view tile, int16_t layerCount);

// One segment of a stacked bar, centred in its category: from row `base`
// to round(base - PlotHeight (value - YAxisMin) / (YAxisMax - YAxisMin) +
// 1). `base` comes back as that top row, where the next segment starts; a
// negative value draws downwards.
void DrawStackedBarSegment(int16_t category, float value, std::string_view tile, int16_t& base);

}  // namespace charts
