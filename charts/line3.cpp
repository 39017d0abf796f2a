/*
 * Draws each series as a ribbon in a three-dimensional box, with optional titles and names around
 * it. The chart function sets the view angles and box, then derives the row depth and point
 * spacing, which both the labels and the ribbons read from the chart block. Labels and ribbons
 * walk the rows separately with the same grid step, and that keeps a name level with its ribbon.
 */
#include "charts/line3.hpp"

#include "charts/3dline.hpp"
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

// The line chart's own default box, left of the bar chart's: Hercules and
// EGA, VGA, CGA 640 x 200, others.
constexpr RectangleByMode kDefaultBox{
    {240, 150, 190, 100}, {240, 200, 220, 170}, {240, 80, 120, 58}, {132, 90, 95, 70}};

constexpr int16_t kLevel = 90;
constexpr int16_t kQuarterTurn = 90;
constexpr int16_t kDownwards = -90;
constexpr int16_t kUpright = 0;
constexpr int16_t kNameColour = 9;
constexpr double kTitleScale = 1.0;
constexpr double kNameScale = 0.9;
// The series title stands left of and above the far end of the left floor
// edge.
constexpr int kSeriesTitleLeft = 16;
constexpr int kSeriesTitleRaise = 32;
constexpr int kCategoryTitleCells = 2;

void drawLabels(const ChartBlock& b, const ChartCounts& n, const console::Array<std::string>& categoryLabels,
                const console::Array<std::string>& seriesLabels) {
  const double l = b[PlotLeft];
  const double base = b[PlotBottom];
  const double w = b[PlotWidth];
  const int16_t h = b[PlotHeight];
  const int16_t cell = b[CharPixels];
  const int16_t gw = b[GroupWidth];
  // The number of character cells that fit the plot width; both titles are centred in it by
  // leading blanks.
  const int16_t cells = intDiv(b[PlotWidth], cell);
  // The share of a row left free on one side of a name. With gw 30 and cell 8 it is 22/60, or 11
  // pixels, so the 8-pixel text sits centred in its row.
  const float f = divide(static_cast<float>(gw - cell), static_cast<float>(2 * gw));

  // Element 1 of the label arrays is the title; names start at element 2, hence the offsets below.
  const std::string& seriesTitle = seriesLabels(1);
  DrawText(roundToInt(l - w * b.SinRotation - kSeriesTitleLeft),
           roundToInt(base + w * b.CosRotation - h - kSeriesTitleRaise),
           CentringBlanks(cells, seriesTitle.size()) + seriesTitle,
           static_cast<int16_t>(kQuarterTurn - b[ViewRotation]), kNameColour, kTitleScale);

  const int16_t slots = intDiv(b[PlotWidth], gw);
  int32_t i = 2;
  // The step must match the one in DrawLineChart3D, whose slots already include the 2.
  forEachStep(0, slots, gridStep(checked16(slots + 2), n.series), [&](int32_t r) {
    // The grid can have more places than there are series; the surplus ones are passed over.
    if (i <= n.series + 1) {
      const double along = (r + f) * gw;
      DrawText(roundToInt(l + w + cell - along * b.SinRotation), roundToInt(base + along * b.CosRotation),
               seriesLabels(i), kUpright, tileColour(seriesTile(i - 1)), kNameScale);
    }
    ++i;
  });

  const std::string& categoryTitle = categoryLabels(1);
  DrawText(b[PlotLeft], checked16(b[PlotBottom] - h - kCategoryTitleCells * cell),
           CentringBlanks(cells, categoryTitle.size()) + categoryTitle, kUpright, kNameColour, kTitleScale);
  for (int16_t c = 1; c <= n.categories; ++c) {
    DrawRotatedText(roundToInt(l - w * b.SinRotation + (c - 1) * b[BarWidth]),
                    roundToInt(base + w * b.CosRotation + cell), categoryLabels(c + 1), kDownwards, kNameColour,
                    kNameScale);
  }
}

}  // namespace

void DrawLineChart3D(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                     const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  const ChartCounts n = CountCategoriesAndSeries(values);
  SetViewAngles(b[ViewRotation], kLevel);
  // A zero PlotLeft means that no box was chosen. The chart clears it again at the end, so a
  // chosen box serves one chart only.
  if (b[PlotLeft] == 0) usePlotRectangle(kDefaultBox);
  DrawAxes3D();
  DrawTitle(title);
  b[GroupWidth] = checked16(intDiv(b[PlotWidth], n.series) - 1);
  b[BarWidth] = checked16(intDiv(b[PlotWidth], checked16(n.categories - 1)) - 1);
  // Both widths must be stored by now, since the labels divide by GroupWidth and space the
  // category names by BarWidth.
  if (b[ShowLabels] != 0) drawLabels(b, n, categoryLabels, seriesLabels);

  const int16_t slots = checked16(intDiv(b[PlotWidth], b[GroupWidth]) + 2);
  int32_t s = 1;
  forEachStep(0, slots - 3, gridStep(slots, n.series), [&](int32_t r) {
    if (s <= n.series) {
      const std::string& tile = seriesTile(s);
      for (int16_t c = 1; c <= n.categories; ++c) {
        // The first segment takes its earlier value from element 0 of the category dimension.
        DrawRibbonSegment3D(static_cast<int16_t>(c - 1), static_cast<int16_t>(r), values(c, s), values(c - 1, s), tile);
      }
    }
    ++s;
  });
  b[PlotLeft] = 0;
}

}  // namespace charts
