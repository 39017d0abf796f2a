/*
 * Draws triples of values as vertical spans with a mark at the middle value. The chart function
 * fixes the counts, draws the axes, title and legend, and stores the cell widths in the chart
 * block; it then ranks each triple and passes it to the box or the line routine. Both routines
 * find their place from the widths and PlotLeft in that block, so PlotLeft is cleared only after
 * the last mark.
 */
#include "charts/highlow.hpp"

#include "charts/axis2.hpp"
#include "charts/chartkit.hpp"
#include "charts/display.hpp"
#include "charts/line2.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::intDiv;
using console::intMod;

constexpr int kOutline = 15;
constexpr int kTickHalf = 2;
constexpr int32_t kTriple = 3;
constexpr int16_t kStyleCount = 6;

struct Ranked {
  float high, low, close;
};

// High, low and close of a triple, by strict comparisons in a fixed order;
// of two equal values the branch taken decides which is called which, and
// the picture is the same.
Ranked rank(float a, float b, float c) {
  // For (5, 9, 7) the first test fails, b > c holds and a < c holds, giving high 9, low 5, close
  // 7.
  if (a > b) {
    if (a > c) return b < c ? Ranked{a, b, c} : Ranked{a, c, b};
    return Ranked{c, b, a};
  }
  if (b > c) return a < c ? Ranked{b, a, c} : Ranked{b, c, a};
  return Ranked{c, a, b};
}

}  // namespace

void DrawHighLowCloseBar(int16_t row, int16_t column, float high, float low, float close, std::string_view tile) {
  const ChartBlock& b = block();
  // The row counts table rows, not triples. With GroupWidth 20, BarWidth 10 and PlotLeft 50,
  // column 1 at row 3 starts at 100, so the box runs from 105 to 115.
  const int32_t start = int32_t{b[GroupWidth]} * column + b[PlotLeft] + int32_t{b[BarWidth]} * row;
  const int16_t x1 = console::roundToInt(static_cast<float>(start) + static_cast<float>(b[BarWidth]) / 2.0F);
  const int32_t x2 = x1 + b[BarWidth];
  const int16_t yC = ValueRow(close);
  drawBoxBar(x1, ValueRow(low), x2, ValueRow(high), tile);
  gfx().box(pt(x1 - 1, yC), pt(x2 + 1, yC), kOutline);
}

void DrawHighLowCloseMark(int16_t row, int16_t column, float high, float low, float close, int16_t colour,
                          int16_t style) {
  const ChartBlock& b = block();
  // With the same numbers this gives 110, the middle of the box that the other look would draw.
  const int32_t x =
      int32_t{b[GroupWidth]} * column + b[PlotLeft] + int32_t{b[BarWidth]} * row + intDiv(b[GroupWidth], 2);
  graphics::Graphics& g = gfx();
  g.line(pt(x, ValueRow(high)), pt(x, ValueRow(low)), colour, static_cast<uint16_t>(style));
  const int16_t yC = ValueRow(close);
  // No mask is passed here, so the tick does not take on the dashes of the span.
  g.line(pt(x - kTickHalf, yC), pt(x + kTickHalf, yC), colour);
}

void DrawHighLowCloseChart(const console::Array<float>& values, const console::Array<std::string>& /*categoryLabels*/,
                           const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  int16_t columns = checked16(values.ubound(2));
  if (b[SeriesLimit] > 0) columns = b[SeriesLimit];
  // Whole division drops an incomplete triple: 8 rows give 2. A positive limit replaces the count
  // rather than capping it.
  int16_t triples = checked16(values.ubound(1) / kTriple);
  if (b[CategoryLimit] > 0) triples = b[CategoryLimit];

  DrawAxes2D();
  DrawTitle(title);
  const LineStyles styles = LineStyleTable();
  b[BarWidth] = intDiv(intDiv(b[PlotWidth], 2), columns);
  b[GroupWidth] = checked16(2 * b[BarWidth]);
  const bool boxes = b[LegendBoxes] != 0;
  if (boxes) {
    DrawLegendBoxes(seriesLabels, columns);
  } else {
    DrawLegendLines(seriesLabels, columns, styles.masks, styles.colours);
  }

  for (int16_t j = 1; j <= columns; ++j) {
    const int16_t k = checked16(j - 1);
    for (int32_t r = 1; r <= kTriple * int32_t{triples}; r += kTriple) {
      // The test looks at the first value as stored, before ranking; written as a negation, it
      // also skips a NaN.
      if (!(values(r, j) > 0)) continue;
      const Ranked v = rank(values(r, j), values(r + 1, j), values(r + 2, j));
      const auto row = static_cast<int16_t>(r - 1);
      if (boxes) {
        DrawHighLowCloseBar(row, k, v.high, v.low, v.close, seriesTile(j));
      } else {
        // Colours and masks wrap separately: with 4 colours, the fifth column returns to colour 1
        // but takes mask 5.
        const int16_t colour = checked16(intMod(k, styles.colours) + 1);
        const int16_t style = styles.masks(intMod(k, kStyleCount) + 1);
        DrawHighLowCloseMark(row, k, v.high, v.low, v.close, colour, style);
      }
    }
  }
  b[PlotLeft] = 0;
}

}  // namespace charts
