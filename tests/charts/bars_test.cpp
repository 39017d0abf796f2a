// The flat bar charts: widths and positions, the category and series
// limits, skipped values, stacked segments, layered order with and without
// stagger, depth faces, tile repetition, the "Division by zero" of an empty
// chart, and bars that have no inside to paint. Tiles are one colour each:
// series (or category) k is painted in colour k.
#include <gtest/gtest.h>

#include <functional>

#include "business_fixture.hpp"
#include "charts/bars1.hpp"
#include "charts/bars2.hpp"
#include "charts/bars2h.hpp"
#include "charts/bars2s.hpp"

namespace {

using namespace charts;
using namespace charts_test;

// The VGA default plot: PlotLeft 60, PlotBottom 370, 480 x 300.
class Bars : public BusinessChart {};

TEST_F(Bars, ClusteredBarsStandSideBySideInTheirCategory) {
  // 3 categories, 6 series, PlotWidth 480: BarWidth (480 \ 7) \ 3 = 22,
  // GroupWidth 154; the first bar starts half a bar in, at PlotLeft + 11.
  DrawClusteredBarChart(table({{50, 50, 50, 50, 50, 50}, {50, 50, 50, 50, 50, 50}, {50, 50, 50, 50, 50, 50}}),
                        labels(3), labels(6), "");
  EXPECT_EQ(b()[BarWidth], 22);
  EXPECT_EQ(b()[GroupWidth], 154);
  EXPECT_EQ(pixel(70, 300), 0);
  EXPECT_EQ(pixel(71, 300), 15) << "the first bar's left edge";
  EXPECT_EQ(pixel(80, 300), 1) << "series 1";
  EXPECT_EQ(pixel(100, 300), 2) << "series 2, 22 pixels on";
  EXPECT_EQ(pixel(80, 221), 15) << "the top of a bar of 50: 370 - 150 + 1";
  EXPECT_EQ(pixel(80, 220), 0);
  EXPECT_EQ(pixel(225, 300), 15) << "category 2 starts GroupWidth later";
}

TEST_F(Bars, CategoryAndSeriesLimitsCutTheCountsTheWidthsAreTakenFrom) {
  // 3 categories of 3 series cut to 2 of 2: BarWidth (480 \ 3) \ 2 = 80,
  // GroupWidth 240; category 1's bars from 100 and 180, category 2's from
  // 340 and 420; the third series (from 260) and category are not drawn.
  b()[CategoryLimit] = 2;
  b()[SeriesLimit] = 2;
  DrawClusteredBarChart(table({{50, 50, 50}, {50, 50, 50}, {50, 50, 50}}), labels(3), labels(3), "");
  EXPECT_EQ(b()[BarWidth], 80);
  EXPECT_EQ(b()[GroupWidth], 240);
  EXPECT_EQ(pixel(140, 300), 1);
  EXPECT_EQ(pixel(220, 300), 2);
  EXPECT_EQ(pixel(380, 300), 1);
  EXPECT_EQ(pixel(460, 300), 2);
  EXPECT_EQ(coloursIn(261, 222, 339, 369), std::vector<int>{0}) << "no third series in category 1";
  EXPECT_EQ(coloursIn(580, 222, 639, 369), std::vector<int>{0}) << "no third category (it would start at 580)";
}

TEST_F(Bars, AValueOfZeroOrBelowLeavesItsSlotEmpty) {
  for (int16_t depth : {0, -1}) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[BarDepth] = depth;
    // BarWidth (480 \ 2) \ 3 = 80, slots from PlotLeft + 40 every 160.
    DrawSimpleBarChart(series({0, -5, 40}), labels(3), "");
    EXPECT_EQ(coloursIn(100, 71, 180, 369), std::vector<int>{0}) << "slot 1, depth " << depth;
    EXPECT_EQ(coloursIn(260, 71, 340, 369), std::vector<int>{0}) << "slot 2, depth " << depth;
    EXPECT_EQ(pixel(430, 360), 3) << "slot 3 in the tile of category 3, depth " << depth;
  }
}

TEST_F(Bars, StackedSegmentsAreEachValueOverTheSeriesCount) {
  // 60, 30, 30 of three series give segments of 20, 10 and 10 on 0..100,
  // 60, 30 and 30 pixels of the 300, each one row short (the + 1 of the
  // mapping): tops at 311, 282 and 253.
  DrawStackedBarChart(table({{60, 30, 30}}), labels(1), labels(3), "");
  EXPECT_EQ(b()[BarWidth], 240);
  EXPECT_EQ(b()[GroupWidth], 480);
  std::vector<int> want;
  for (int y = 250; y <= 370; ++y) {
    int c = 0;
    if (y == 370 || y == 311 || y == 282 || y == 253) {
      c = 15;
    } else if (y > 311) {
      c = 1;
    } else if (y > 282) {
      c = 2;
    } else if (y > 253) {
      c = 3;
    }
    want.push_back(c);
  }
  std::vector<int> got;
  for (int y = 250; y <= 370; ++y) got.push_back(pixel(300, y));
  EXPECT_EQ(got, want);
  EXPECT_EQ(pixel(180, 300), 15) << "centred: (GroupWidth - BarWidth) \\ 2 in";
  EXPECT_EQ(pixel(179, 300), 0);
}

TEST_F(Bars, ANegativeSegmentHangsBelowTheStackAndIsPaintedInside) {
  // 60 and -30 of two series: 30 up to row 281, then -15 down to 327.
  DrawStackedBarChart(table({{60, -30}}), labels(1), labels(2), "");
  EXPECT_EQ(pixel(300, 327), 15);
  EXPECT_EQ(pixel(300, 300), 2) << "painted from inside its own box";
  EXPECT_EQ(pixel(300, 200), 0) << "the plot above is not flooded";
}

TEST_F(Bars, LayersAreDrawnTallestFirstEachShorterOneInFront) {
  // One category with 5, 1, 3 on 0..10: heights 150, 30, 90. BarWidth 240,
  // GroupWidth 480.
  struct Probe {
    int x, y, colour;
  };
  struct Case {
    const char* name;
    int16_t stagger;
    float second;  // the value of series 2
    std::vector<Probe> probes;
  } cases[] = {
      // Staggered: layer k from PlotLeft + 240 k / 3: 5 at 60, 3 (series 3)
      // at 140, 1 (series 2) at 220, the last in front.
      {"staggered",
       -1,
       1,
       {{100, 250, 1}, {250, 300, 3}, {250, 355, 2}, {350, 300, 3}, {430, 355, 2}, {430, 300, 0}, {61, 300, 1}}},
      // Centred: all from 180 to 420.
      {"centred", 0, 1, {{300, 250, 1}, {300, 300, 3}, {300, 355, 2}, {150, 300, 0}}},
      // A value of 0 (or below) takes the place under the smallest and is
      // not drawn: the others keep layers 0 and 1, and layer 2 stays empty.
      {"a zero", -1, 0, {{100, 250, 1}, {250, 355, 3}, {430, 355, 0}, {380, 355, 15}}},
      {"a negative value", -1, -4, {{100, 250, 1}, {250, 355, 3}, {430, 355, 0}, {380, 355, 15}}},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[YAxisMax] = 10;
    b()[YAxisStep] = 5;
    b()[StaggerLayers] = c.stagger;
    DrawLayeredBarChart(table({{5, c.second, 3}}), labels(1), labels(3), "");
    for (const auto& p : c.probes) EXPECT_EQ(pixel(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
  }
}

TEST_F(Bars, OfEqualLayersTheLaterSeriesIsInFront) {
  b()[YAxisMax] = 10;
  b()[YAxisStep] = 5;
  // Two layers of 4: series 1 from 60, series 2 from 180, over it.
  DrawLayeredBarChart(table({{4, 4}}), labels(1), labels(2), "");
  EXPECT_EQ(pixel(100, 300), 1);
  EXPECT_EQ(pixel(250, 300), 2);
}

TEST_F(Bars, ABarOfTenPixelsWithDepthHasASevenPixelFrontAndThreeOfDepth) {
  b()[BarDepth] = -1;
  plot(100, 300, 20, 200);  // one category: BarWidth 10, the bar from 105
  DrawSimpleBarChart(series({50}), labels(1), "");
  // Front face 105..112, rows 201 (the row of 50) to 300; the side face
  // and the top rise 3 pixels over the 3 pixels to 115.
  EXPECT_EQ(pixel(105, 250), 15);
  EXPECT_EQ(pixel(108, 250), 1);
  EXPECT_EQ(pixel(112, 250), 15);
  EXPECT_EQ(pixel(113, 250), 1) << "side face";
  EXPECT_EQ(pixel(115, 250), 15) << "the back edge";
  EXPECT_EQ(pixel(116, 250), 0);
  EXPECT_EQ(pixel(110, 199), 1) << "top face";
  EXPECT_EQ(pixel(110, 198), 15) << "the top's far edge, 3 above the front";
  EXPECT_EQ(pixel(110, 197), 0);
  EXPECT_EQ(pixel(115, 297), 15) << "the back edge ends 3 above the axis";
}

TEST_F(Bars, MoreSeriesThanTilesRepeatTheTiles) {
  setTiles(b().FillTiles, {1, 2});
  // BarWidth (480 \ 4) \ 1 = 120: series 1, 2, 3 from 120, 240, 360.
  DrawClusteredBarChart(table({{50, 50, 50}}), labels(1), labels(3), "");
  EXPECT_EQ(pixel(180, 300), 1);
  EXPECT_EQ(pixel(300, 300), 2);
  EXPECT_EQ(pixel(420, 300), 1) << "series 3 takes tile 1 again";
}

TEST_F(Bars, AnEmptyChartOrTileSetIsADivisionByZero) {
  struct Case {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"no category",
       [] {
         DrawSimpleBarChart(console::Array<float>(console::Bounds{0, 0}), labels(0), "");
       }},
      {"clustered, no category",
       [] {
         DrawClusteredBarChart(console::Array<float>(console::Bounds{0, 0}, console::Bounds{0, 2}), labels(0),
                               labels(2), "");
       }},
      {"stacked, no category",
       [] {
         DrawStackedBarChart(console::Array<float>(console::Bounds{0, 0}, console::Bounds{0, 2}), labels(0), labels(2),
                             "");
       }},
      {"no tile",
       [] {
         block().FillTiles.redim(console::Bounds{0, 0});
         DrawSimpleBarChart(series({50}), labels(1), "");
       }},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    EXPECT_NE(runtimeError(c.draw).find("Division by zero"), std::string::npos) << c.name;
  }
}

TEST_F(Bars, ABarWithNoInsideIsLeftUnpaintedRatherThanFloodingThePlot) {
  struct Case {
    const char* name;
    int16_t depth;
    std::function<void()> draw;
    std::vector<std::pair<int, int>> clear;  // pixels that stay colour 0
  } cases[] = {
      // 0.2 of 300 pixels: the box is one row, its paint would start above it.
      {"flat", 0, [] { DrawSimpleBarChart(series({0.2F}), labels(1), ""); }, {{300, 150}, {300, 365}}},
      // The same with depth: front and side faces are lines, the top (72
      // pixels deep on a bar 240 wide) is a face of its own and painted.
      {"with depth", -1, [] { DrawSimpleBarChart(series({0.2F}), labels(1), ""); }, {{300, 150}, {170, 365}}},
      // 250 categories: BarWidth 0, every bar a line on the value axis.
      {"no width",
       0,
       [] {
         console::Array<float> v(console::Bounds{0, 250});
         for (int32_t i = 1; i <= 250; ++i) v(i) = 50;
         DrawSimpleBarChart(v, labels(250), "");
       },
       {{300, 150}, {300, 365}}},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[DrawFrame] = -1;
    b()[BarDepth] = c.depth;
    c.draw();
    for (auto [x, y] : c.clear) EXPECT_EQ(pixel(x, y), 0) << c.name << " at " << x << "," << y;
  }
  EXPECT_EQ(pixel(300, 340), 0);
}

}  // namespace
