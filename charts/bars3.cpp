/*
 * Draws a grid of solid bars, one per category and series, in a rotated box. The view angles, the
 * box and the title come first; the cell width is then stored in the shared chart block, where the
 * label drawing reads it. Labels and bars walk the same grid with the same step, which keeps each
 * name in line with its bars.
 */
#include "charts/bars3.hpp"

#include <algorithm>

#include "charts/3dbars.hpp"
#include "charts/axis2.hpp"
#include "charts/axis3.hpp"
#include "charts/chartkit.hpp"
#include "charts/display.hpp"
#include "charts/drawtext.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::intDiv;
using console::roundToInt;

constexpr int16_t kNameColour = 9;
constexpr int16_t kSeriesTitleColour = 2;
constexpr double kTitleScale = 1.0;
constexpr double kNameScale = 0.9;
constexpr int16_t kQuarterTurn = 90;
// The category title stands this far above the top of the left wall's far
// edge, the series title above the back edge.
constexpr int kCategoryTitleRaise = 18;
constexpr int kSeriesTitleRaise = 20;
// Series names end two pixels short of the floor's left edge.
constexpr int kNameGap = 2;

int16_t length16(const std::string& s) { return checked16(static_cast<int32_t>(s.size())); }

// Element 1 of each label array is the title and the names start at element 2, so series k has its
// name in element k + 1. That is why both walks below start i at 2 and the tile is taken for i -
// 1.
void drawLabels(const ChartBlock& b, const ChartCounts& n, const console::Array<std::string>& categoryLabels,
                const console::Array<std::string>& seriesLabels) {
  const double l = b[PlotLeft];
  const double base = b[PlotBottom];
  const double w = b[PlotWidth];
  const int16_t h = b[PlotHeight];
  const int16_t cell = b[CharPixels];
  const int16_t gw = b[GroupWidth];
  const int16_t cells = intDiv(b[PlotWidth], cell);
  // Text follows the floor edges: a ViewRotation of 30 gives an angle of 60, a ViewElevation of 30
  // gives -60.
  const auto alongRotation = static_cast<int16_t>(kQuarterTurn - b[ViewRotation]);
  const auto alongElevation = static_cast<int16_t>(b[ViewElevation] - kQuarterTurn);

  const std::string& categoryTitle = categoryLabels(1);
  DrawText(roundToInt(l - w * b.SinRotation), roundToInt(base + w * b.CosRotation - h - kCategoryTitleRaise),
           CentringBlanks(cells, categoryTitle.size()) + categoryTitle, alongRotation, kNameColour, kTitleScale);
  const std::string& seriesTitle = seriesLabels(1);
  DrawText(b[PlotLeft], checked16(b[PlotBottom] - h - kSeriesTitleRaise),
           CentringBlanks(cells, seriesTitle.size(), 1) + seriesTitle, alongElevation, kSeriesTitleColour, kTitleScale);

  const int16_t slots = intDiv(b[PlotWidth], gw);
  // The names go row by row with the bars: the step is the bars' own, over
  // the grid's W \ gw + 2 places (the plain W \ gw would put the second of
  // two series, say, a row short of its bars).
  int32_t i = 2;
  // The guard on i ends the names after the last series, however many places the walk offers.
  forEachStep(0, slots + 1, gridStep(checked16(slots + 2), n.series), [&](int32_t r) {
    if (i <= n.series + 1) {
      const std::string& name = seriesLabels(i);
      // The start of a name is pushed outward by its own length, so that long and short names end
      // at the same distance from the floor edge. Five characters of 8 pixels give 42.
      const double len = length16(name) * cell + 2;
      DrawText(roundToInt(l - (w + len) * b.SinRotation + gw * r * b.SinElevation + kNameGap),
               roundToInt(base + (w + cell + len) * b.CosRotation + gw * r * b.CosElevation + kNameGap), name,
               alongRotation, tileColour(seriesTile(i - 1)), kTitleScale);
    }
    ++i;
  });
  i = 2;
  forEachStep(0, slots, gridStep(checked16(slots + 2), n.categories), [&](int32_t u) {
    if (i <= n.categories + 1) {
      DrawText(roundToInt(l + w * b.SinElevation - gw * u * b.SinRotation),
               roundToInt(base + (w + cell) * b.CosElevation + gw * u * b.CosRotation), categoryLabels(i),
               alongElevation, kNameColour, kNameScale);
    }
    ++i;
  });
}

}  // namespace

void DrawBarChart3D(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                    const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  const ChartCounts n = CountCategoriesAndSeries(values);
  SetViewAngles(b[ViewRotation], b[ViewElevation]);
  DrawAxes3D();
  DrawTitle(title);
  b[GroupWidth] = checked16(intDiv(b[PlotWidth], std::max(n.categories, n.series)) - 1);
  b[BarWidth] = b[GroupWidth];
  if (b[ShowLabels] != 0) drawLabels(b, n, categoryLabels, seriesLabels);

  // Here slots already includes the two extra places that drawLabels adds itself. With width 240
  // and cells of 59 it is 4 + 2 = 6, and the last place a bar can take is 6 - 3 = 3. Change both
  // together, or names and bars drift apart.
  const int16_t slots = checked16(intDiv(b[PlotWidth], b[GroupWidth]) + 2);
  int32_t s = 1;
  forEachStep(0, slots - 3, gridStep(slots, n.series), [&](int32_t r) {
    if (s <= n.series) {
      const std::string& tile = seriesTile(s);
      int32_t c = 1;
      forEachStep(0, slots - 3, gridStep(slots, n.categories), [&](int32_t q) {
        // No value is filtered here: zero and negative ones reach DrawBar3D too.
        if (c <= n.categories) DrawBar3D(static_cast<int16_t>(q), static_cast<int16_t>(r), values(c, s), tile);
        ++c;
      });
    }
    ++s;
  });
  b[PlotLeft] = 0;
}

}  // namespace charts
