#include "charts/support.hpp"

#include <algorithm>
#include <cmath>

#include "charts/drawtext.hpp"
#include "charts/setvideo.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"

namespace charts {
namespace {

using console::Array;
using console::Bounds;
using console::checked16;
using console::intDiv;
using console::intMod;
using console::roundToInt;

// Character cells outside the full-resolution modes are 0.8 of the size.
constexpr float kReducedCell = 0.8F;

// Label colours and sizes shared by the axis and legend routines.
constexpr int16_t kTitleTextColour = 2;
constexpr int16_t kLabelColour = 15;
constexpr double kLabelScale = 1.0;
constexpr int16_t kUpright = 0;
constexpr int kTickLength = 5;
// The category axis title sits this many pixels above one cell below the axis.
constexpr int kAxisTitleRaise = 3;
// Category labels stand two cells below the axis.
constexpr int kCategoryLabelCells = 2;

// Legend geometry: the title 3 cells and 4 pixels below the axis; entries
// from row 5 (row v \ 2 + 4 for label element v), the left column 20
// pixels left of the plot, the right column 40 pixels right of the plot's
// middle (less the same 20).
constexpr int kLegendTitleCells = 3;
constexpr int kLegendTitleGap = 4;
constexpr int kLegendFirstRow = 4;
constexpr int kLegendColumnOffset = 20;
constexpr int kLegendColumnGap = 40;
constexpr int kSwatchLabelCells = 2;
constexpr int kSampleLength = 15;
constexpr int kSampleLabelGap = 20;

// Value labels: a fixed cell of 9 pixels at scale 0.9, 5 pixels above the
// tick they belong to, padded from the left with up to six blanks.
constexpr int16_t kValueLabelCell = 9;
constexpr double kValueLabelScale = 0.9;
constexpr int kValueLabelRaise = 5;
constexpr int kValueLabelPad = 6;
constexpr std::string_view kValueCaption = "PERCENT";
constexpr int16_t kDownwards = -90;

// Label array element 1 is the title; elements 2.. the labels.
constexpr int32_t kTitleElement = 1;
constexpr int32_t kFirstLabel = 2;

int16_t length16(std::string_view s) { return checked16(static_cast<int32_t>(s.size())); }

// n blanks, none when n is 0 or negative.
std::string blanks(int n) { return n > 0 ? console::spaces(n) : std::string(); }

// The category and point labels differ only in where a column's label
// stands: its centre, or its left edge when the points lie on the edges.
void drawColumnLabels(const Array<std::string>& labels, int16_t count, bool onEdges) {
  ChartBlock& b = block();
  if (b[ShowLabels] == 0) return;
  const int16_t cell = b[CharPixels];
  const int16_t left = b[PlotLeft];
  const int16_t bottom = b[PlotBottom];
  const int16_t group = b[GroupWidth];

  const std::string& title = labels(kTitleElement);
  const int16_t cells = intDiv(b[PlotWidth], cell);
  const int pad = intDiv(checked16(cells - length16(title)), 2);
  DrawText(left, checked16(bottom + cell - kAxisTitleRaise), blanks(pad) + title, kUpright, kTitleTextColour,
           kLabelScale);

  for (int32_t v = kFirstLabel; v <= int32_t{count} + 1; ++v) {
    const int32_t column = checked16(left + (v - kFirstLabel) * group);
    const int16_t x = onEdges ? checked16(column + 1) : checked16(column + intDiv(group, 2));
    const int16_t y = checked16(bottom + kCategoryLabelCells * cell);
    if (b[ShowTicks] != 0) gfx().line(pt(x, bottom), pt(x, bottom + kTickLength));
    const std::string& label = labels(v);
    const int16_t lx = checked16(x - intDiv(checked16(length16(label) * cell), 2));
    DrawText(lx, y, label, kUpright, kLabelColour, kLabelScale);
  }
}

// Where legend entry v (label element v) stands.
struct LegendSpot {
  int16_t x;
  int16_t y;
};

LegendSpot legendSpot(const ChartBlock& b, int32_t v) {
  const int16_t column = static_cast<int16_t>(v % 2);  // 0: left column, 1: right
  const int32_t x = b[PlotLeft] + (intDiv(b[PlotWidth], 2) + kLegendColumnGap) * column - kLegendColumnOffset;
  const int32_t y = b[PlotBottom] + b[CharPixels] * (v / 2 + kLegendFirstRow);
  return LegendSpot{checked16(x), checked16(y)};
}

void drawLegendTitle(const ChartBlock& b, const Array<std::string>& labels) {
  const int16_t y = checked16(b[PlotBottom] + kLegendTitleCells * b[CharPixels] + kLegendTitleGap);
  DrawText(b[PlotLeft], y, labels(kTitleElement), kUpright, kTitleTextColour, kLabelScale);
}

// The walk of one label column: y from top to bottom in steps of `step`
// pixels, the value from YAxisMax down by YAxisStep; draw(x, y, v) for each
// value not below YAxisMin. A step of 0 would never reach the bottom, so it
// draws nothing.
template <typename Draw>
void walkLabels(const ChartBlock& b, int32_t bottom, int16_t step, Draw draw) {
  if (step == 0) return;
  int32_t v = b[YAxisMax];
  for (int32_t y = bottom - b[PlotHeight]; step > 0 ? y <= bottom : y >= bottom; y += step) {
    if (v >= b[YAxisMin]) draw(checked16(y), v);
    v -= b[YAxisStep];
  }
}

}  // namespace

ChartBlock::ChartBlock(int16_t fontSlots)
    : FontTable(Bounds{0, kFontTableLast}, Bounds{0, fontSlots}),
      FillTiles(Bounds{0, 1}),
      AxisTiles(Bounds{0, 1}),
      ChartState(Bounds{0, kChartStateLast}) {}

ChartBlock& block() { return console::rt().local<ChartBlock>(); }

graphics::Graphics& gfx() { return console::rt().graphics(); }

void paintWithTile(int16_t x, int16_t y, std::string_view tile, std::optional<int> border) {
  if (!gfx().paintTile(pt(x, y), tile, border))
    console::raise(console::Error::IllegalFunctionCall, "PAINT with an empty tile");
}

void CreateChartBlock(int16_t fontSlots) {
  ChartBlock fresh(fontSlots);
  fresh[FontCount] = fontSlots;
  block() = std::move(fresh);
}

bool isFullResolution(int16_t videoMode) {
  return videoMode == video::kHercules || videoMode == video::kEgaColour || videoMode == video::kVgaColour;
}

void SetViewAngles(int16_t rotation, int16_t elevation) {
  ChartBlock& b = block();
  b.SinRotation = std::sin(radians(rotation));
  b.CosRotation = std::cos(radians(rotation));
  b.SinElevation = std::sin(radians(elevation));
  b.CosElevation = std::cos(radians(elevation));
}

void SelectFont(int16_t font) {
  ChartBlock& b = block();
  if (font >= 0 && font <= b[FontCount]) b[CurrentFont] = font;
}

void SetCharSize(int16_t size) {
  ChartBlock& b = block();
  b[CharSize] = size;
  b[CharPixels] = isFullResolution(b[VideoMode]) ? size : roundToInt(static_cast<float>(size) * kReducedCell);
}

void DrawCategoryLabels(const Array<std::string>& labels, int16_t count) { drawColumnLabels(labels, count, false); }

void DrawPointLabels(const Array<std::string>& labels, int16_t count) {
  drawColumnLabels(labels, count, block()[PointsOnEdges] != 0);
}

void DrawLegendBoxes(const Array<std::string>& labels, int16_t count) {
  ChartBlock& b = block();
  if (b[ShowLabels] == 0) return;
  drawLegendTitle(b, labels);
  const int16_t tiles = checked16(b.FillTiles.ubound());
  const int16_t cell = b[CharPixels];
  for (int32_t v = kFirstLabel; v <= int32_t{count} + 1; ++v) {
    const LegendSpot at = legendSpot(b, v);
    gfx().box(pt(at.x, at.y), pt(at.x + cell, at.y + cell - 1));
    const int32_t tile = intMod(checked16(v - kFirstLabel), tiles) + 1;
    paintWithTile(checked16(at.x + 1), checked16(at.y + 1), b.FillTiles(tile));
    DrawText(checked16(at.x + kSwatchLabelCells * cell), checked16(at.y - 1), labels(v), kUpright, kLabelColour,
             kLabelScale);
  }
}

void DrawLegendLines(const Array<std::string>& labels, int16_t count, const Array<int16_t>& lineStyles,
                     int16_t colourCount) {
  ChartBlock& b = block();
  if (b[ShowLabels] == 0) return;
  drawLegendTitle(b, labels);
  const int16_t styles = checked16(lineStyles.ubound());
  const int16_t cell = b[CharPixels];
  int16_t colour = 1;
  for (int32_t v = kFirstLabel; v <= int32_t{count} + 1; ++v) {
    const LegendSpot at = legendSpot(b, v);
    const double y = checked16(at.y + intDiv(cell, 2));
    const auto mask = static_cast<uint16_t>(lineStyles(intMod(checked16(v - kFirstLabel), styles) + 1));
    gfx().line(pt(at.x, y), pt(at.x + kSampleLength, y), colour, mask);
    DrawText(checked16(at.x + kSampleLabelGap), checked16(at.y - 1), labels(v), kUpright, colour, kLabelScale);
    colour = checked16(intMod(colour, colourCount) + 1);
  }
}

void DrawValueLabels(int16_t depth3D) {
  ChartBlock& b = block();
  const std::string topText = console::numberText(int32_t{b[YAxisMax]});
  const int16_t digits = checked16(length16(topText) - 1);
  const int16_t savedCell = b[CharPixels];
  b[CharPixels] = kValueLabelCell;

  const int16_t intervals = intDiv(checked16(b[YAxisMax] - b[YAxisMin]), b[YAxisStep]);
  const int16_t step = intDiv(b[PlotHeight], intervals);
  const int16_t side = b[YLabelSide];
  const bool leftSide = side == 0 || side == 2;
  const bool rightSide = side == 1 || side == 2;

  if (leftSide) {
    int32_t x = b[PlotLeft] - kValueLabelCell * digits;
    int32_t bottom = b[PlotBottom] - kValueLabelRaise;
    if (depth3D != 0) {
      x = roundToInt(x - b[PlotWidth] * b.SinRotation);
      bottom = roundToInt(bottom + b[PlotWidth] * b.CosRotation);
    }
    const int16_t lx = checked16(x);
    walkLabels(b, bottom, step, [&](int16_t y, int32_t v) {
      const std::string text = console::right(blanks(kValueLabelPad) + console::numberText(v), digits);
      DrawText(lx, y, text, kUpright, kLabelColour, kValueLabelScale);
    });
  }
  if (rightSide) {
    int32_t x = b[PlotLeft] + kValueLabelCell + b[PlotWidth];
    int32_t bottom = b[PlotBottom] - kValueLabelRaise;
    if (depth3D != 0) {
      x = roundToInt(b[PlotLeft] + kValueLabelCell + b[PlotWidth] * b.SinElevation);
      bottom = roundToInt(bottom + b[PlotWidth] * b.CosElevation);
    }
    const int16_t rx = checked16(x);
    walkLabels(b, bottom, step, [&](int16_t y, int32_t v) {
      // Left-aligned: the blank that stands for a plus sign goes; a minus
      // sign stays, so that negative values keep their sign.
      std::string text = console::numberText(v);
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      DrawText(rx, y, text, kUpright, kLabelColour, kValueLabelScale);
    });
  }
  b[CharPixels] = savedCell;

  if (b[ShowLabels] == 0) return;
  const int16_t cell = b[CharPixels];
  const int16_t cells = intDiv(b[PlotHeight], cell);
  const int16_t spare = checked16(cells - static_cast<int16_t>(kValueCaption.size()));
  const int32_t top = b[PlotBottom] - b[PlotHeight];
  if (leftSide) {
    // The left caption's padding is truncated, the right one's rounded
    // (halves to even), so the two may start one cell apart.
    const std::string text = blanks(intDiv(spare, 2)) + std::string(kValueCaption);
    int32_t x = std::max(b[PlotLeft] - cell * (digits + 1), 0);
    int32_t y = top;
    if (depth3D != 0) {
      x = roundToInt(x - b[PlotWidth] * b.SinRotation);
      y = roundToInt(y + b[PlotWidth] * b.CosRotation);
    }
    DrawRotatedText(checked16(x), checked16(y), text, kDownwards, kTitleTextColour, kLabelScale);
  }
  if (rightSide) {
    const std::string text = blanks(roundToInt(spare / 2.0)) + std::string(kValueCaption);
    int32_t x = b[PlotLeft] + cell * (digits + 1) + b[PlotWidth];
    int32_t y = top;
    if (depth3D != 0) {
      x = roundToInt(b[PlotLeft] + cell * (digits + 1) + b[PlotWidth] * b.SinElevation);
      y = roundToInt(y + b[PlotWidth] * b.CosElevation);
    }
    DrawRotatedText(checked16(x), checked16(y), text, kDownwards, kTitleTextColour, kLabelScale);
  }
}

}  // namespace charts
