/*
 * Draws one line per series over flat axes and supplies the style table and point spacing that
 * other charts use too. The chart function stores the spacing in the chart block before it plots,
 * then walks the series with a running colour and a mask chosen by series number. Consecutive
 * points join through the graphics current point, so a series has to be finished before the next
 * begins.
 */
#include "charts/line2.hpp"

#include <array>

#include "charts/2dline.hpp"
#include "charts/axis2.hpp"
#include "charts/display.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::intMod;

constexpr size_t kStyleCount = 6;
using Masks = std::array<uint16_t, kStyleCount>;
constexpr Masks kSolid{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
// On the monochrome screens the series differ by their dashes; the second
// is AAAB rather than AAAA, so that it never repeats the dots of the
// fourth.
constexpr Masks kMonochrome{0xFFFF, 0xAAAB, 0x3333, 0x5555, 0xF7F7, 0x028B};
// Masks 2 and 4 are alike, as are 1 and 6, but with four colours those series differ in colour:
// series 6 is solid in colour 2.
constexpr Masks kFourColours{0xFFFF, 0x5555, 0x3333, 0x5555, 0xF7F7, 0xFFFF};
constexpr int16_t kEgaColours = 16;
constexpr int16_t kMcgaColours = 256;
constexpr int16_t kOneColour = 1;
constexpr int16_t kCgaColours = 4;

}  // namespace

LineStyles LineStyleTable() {
  const int16_t mode = block()[VideoMode];
  const Masks* masks = &kFourColours;
  LineStyles table;
  // The four-colour table is the fallback for modes that neither branch below picks out.
  table.colours = kCgaColours;
  if (mode == video::kEgaColour || mode > video::kVgaMonochrome) {
    masks = &kSolid;
    table.colours = mode == video::kMcga256 ? kMcgaColours : kEgaColours;
  } else if (mode == video::kHercules || mode == video::kCgaHigh) {
    masks = &kMonochrome;
    // With one colour, (1 MOD 1) + 1 stays 1, so only the dashes tell series apart.
    table.colours = kOneColour;
  }
  // Element 0 exists but is not filled here; users index from 1.
  table.masks.redim(console::Bounds{0, static_cast<int32_t>(kStyleCount)});
  // Masks such as 0xAAAB do not fit a positive int16_t. The cast keeps the bit pattern, and
  // casting back to uint16_t when drawing restores the mask.
  for (size_t i = 0; i < kStyleCount; ++i) table.masks(static_cast<int32_t>(i + 1)) = static_cast<int16_t>((*masks)[i]);
  return table;
}

void SetPointSpacing(int16_t categories) {
  ChartBlock& b = block();
  // Points on the edges have one gap fewer than there are points: 5 points across 400 pixels stand
  // 100 apart, otherwise 80.
  const int16_t columns = b[PointsOnEdges] != 0 ? checked16(categories - 1) : categories;
  b[GroupWidth] = console::intDiv(b[PlotWidth], columns);
  b[BarWidth] = b[GroupWidth];
}

void DrawLineChart(const console::Array<float>& values, const console::Array<std::string>& categoryLabels,
                   const console::Array<std::string>& seriesLabels, std::string_view title) {
  ChartBlock& b = block();
  const ChartCounts n = CountCategoriesAndSeries(values);
  DrawAxes2D();
  DrawTitle(title);
  const LineStyles styles = LineStyleTable();
  SetPointSpacing(n.categories);
  DrawLegendLines(seriesLabels, n.series, styles.masks, styles.colours);
  DrawPointLabels(categoryLabels, n.categories);

  const auto styleCount = static_cast<int16_t>(kStyleCount);
  int16_t colour = 1;
  for (int16_t s = 1; s <= n.series; ++s) {
    const int16_t style = styles.masks(intMod(checked16(s - 1), styleCount) + 1);
    bool started = false;
    for (int16_t c = 1; c <= n.categories; ++c) {
      const float v = values(c, s);
      // The negated test also skips a NaN. With ShowMarkers clear no point is drawn, though the
      // legend and labels already are.
      if (!(v > 0) || b[ShowMarkers] == 0) continue;
      const auto point = static_cast<int16_t>(c - 1);
      // A series whose first points are skipped starts afresh at its first
      // drawn point, rather than joining it to the end of the last series.
      if (!started && point > 0) gfx().pset(pt(LinePointX(point), ValueRow(v)), colour);
      PlotLinePoint(point, v, colour, style);
      started = true;
    }
    // The colour advances even when a series drew nothing, so it depends on the series number
    // alone.
    colour = checked16(intMod(colour, styles.colours) + 1);
  }
  b[PlotLeft] = 0;
}

}  // namespace charts
