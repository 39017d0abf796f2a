// The three-dimensional bar and line charts: their boxes in each mode, the
// grid of bars, nearer bars covering farther ones, flat and black bars,
// ribbons covering their end faces, every series and category drawn, the
// titles and names and the tile colours of the names.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "business_fixture.hpp"
#include "charts/3dbars.hpp"
#include "charts/3dline.hpp"
#include "charts/bars3.hpp"
#include "charts/chartkit.hpp"
#include "charts/line3.hpp"

namespace {

using namespace charts;
using namespace charts_test;

// The demonstration's sales: 3 months by 6 products.
console::Array<float> sales() {
  return table({{72, 20, 34, 42, 22, 10}, {70, 42, 32, 34, 12, 37}, {98, 74, 70, 60, 37, 52}});
}

// The EGA screen, views at 80 and 60 degrees.
class Charts3D : public BusinessChart {
 protected:
  void SetUp() override { reboot(pc::AdapterKind::Vga, 5); }
  // The EGA box with the given bar spacing, for the painters on their own.
  void box(int16_t groupWidth, int16_t barWidth, int16_t elevation) {
    plot(320, 150, 190, 100);
    b()[GroupWidth] = groupWidth;
    b()[BarWidth] = barWidth;
    SetViewAngles(b()[ViewRotation], elevation);
  }
};

TEST_F(Charts3D, ThreeMonthsOfSixProductsStandOnAGridOfThirtyPixels) {
  DrawBarChart3D(sales(), labels(3), labels(6), "");
  // 190 \ 6 - 1.
  EXPECT_EQ(b()[GroupWidth], 30);
  EXPECT_EQ(b()[BarWidth], 30);
  EXPECT_EQ(b()[PlotLeft], 0);
  EXPECT_EQ(b()[PlotBottom], 150) << "the default box stays";
}

TEST_F(Charts3D, EachModeHasItsBoxesTheRibbonsLeftOfTheBars) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    PlotRectangle bars, ribbons;
  } cases[] = {
      {pc::AdapterKind::Hercules, 2, {320, 150, 190, 100}, {240, 150, 190, 100}},
      {pc::AdapterKind::Vga, 5, {320, 150, 190, 100}, {240, 150, 190, 100}},
      {pc::AdapterKind::Vga, 8, {320, 200, 220, 170}, {240, 200, 220, 170}},
      {pc::AdapterKind::Vga, 6, {320, 80, 140, 70}, {240, 80, 120, 58}},
      {pc::AdapterKind::Vga, 9, {175, 90, 95, 70}, {132, 90, 95, 70}},
  };
  for (const auto& c : cases) {
    for (bool ribbons : {false, true}) {
      reboot(c.adapter, c.code);
      const auto low = table({{10, 10}, {10, 10}});
      if (ribbons) {
        DrawLineChart3D(low, labels(2), labels(2), "");
      } else {
        DrawBarChart3D(low, labels(2), labels(2), "");
      }
      const PlotRectangle& r = ribbons ? c.ribbons : c.bars;
      const char* chart = ribbons ? "ribbons" : "bars";
      EXPECT_EQ(b()[PlotLeft], 0) << chart << ", code " << c.code;
      EXPECT_EQ(b()[PlotBottom], r.bottom) << chart << ", code " << c.code;
      EXPECT_EQ(b()[PlotWidth], r.width) << chart << ", code " << c.code;
      EXPECT_EQ(b()[PlotHeight], r.height) << chart << ", code " << c.code;
      // The value axis up the back edge, from the box's back corner.
      EXPECT_NE(pixel(r.left, r.bottom - r.height), 0) << chart << ", code " << c.code;
      EXPECT_EQ(pixel(r.left, r.bottom - r.height - 1), 0) << chart << ", code " << c.code;
    }
  }
}

TEST_F(Charts3D, NearerBarsCoverTheOnesBehindThem) {
  DrawBarChart3D(sales(), labels(3), labels(6), "");
  const Picture chart = inked();
  // Alone on a clear screen: the last bar drawn, March of product 6 (grid
  // place 4 along the first floor axis, row 5 along the second, nearest
  // the viewer), and March of product 5 just behind it.
  auto alone = [&](int16_t row, float value, int tile) {
    reboot(pc::AdapterKind::Vga, 5);
    box(30, 30, 60);
    DrawBar3D(4, row, value, solidTile(tile));
    return inked();
  };
  const Picture front = alone(5, 52, 6);
  const Picture behind = alone(4, 37, 5);
  ASSERT_FALSE(front.empty());
  int covered = 0;
  for (const auto& [at, colour] : front) {
    const auto it = chart.find(at);
    EXPECT_TRUE(it != chart.end() && it->second == colour)
        << "the front bar shows whole at " << at.first << "," << at.second;
  }
  for (const auto& [at, colour] : behind) {
    const auto in = front.find(at);
    if (in == front.end()) continue;
    const auto it = chart.find(at);
    if (it != chart.end() && it->second == in->second && in->second != colour) ++covered;
  }
  EXPECT_GT(covered, 50) << "pixels of the bar behind that the front one covers";
}

TEST_F(Charts3D, ABarAtTheBottomOfTheScaleLiesFlatBelowItsFloorCorner) {
  box(30, 30, 60);
  // Grid place 0: A = (round(320 - 30 sR), 150), depth dy = round(30 cR) =
  // 5, height round(0 - 1 - 5) = -6: the front face runs from row 155 to
  // 156, 1 + dy below the floor corner.
  DrawBar3D(0, 0, 0, solidTile(4));
  EXPECT_EQ(pixel(290, 154), 0);
  EXPECT_EQ(pixel(290, 155), 15);
  EXPECT_EQ(pixel(290, 156), 15);
  EXPECT_EQ(pixel(290, 157), 0);
  // Front and side are two rows thick with nothing inside: their paints,
  // which would start below them, are left out. The top, the bar's whole
  // footprint, is painted: every pixel of the tile's colour lies inside the
  // bar's corners (290..346, 151..171).
  int top = 0;
  for (const auto& [at, colour] : inked()) {
    if (colour != 4) continue;
    ++top;
    EXPECT_TRUE(at.first > 290 && at.first < 346 && at.second > 151 && at.second < 171) << at.first << "," << at.second;
  }
  EXPECT_GT(top, 300);
}

TEST_F(Charts3D, ABlackTileLeavesTheFacesBlackWithWhiteOutlines) {
  struct Case {
    std::string tile;
    bool painted;
  } cases[] = {
      {std::string("\0\0\0\0", 4), false},
      {std::string("\xFF\0\0\0\0\0\0\xFF", 8), false},  // four zero bytes anywhere
      {solidTile(4), true},
  };
  for (const auto& c : cases) {
    SetUp();
    box(30, 30, 60);
    DrawBar3D(2, 2, 60, c.tile);
    bool other = false;
    for (const auto& [at, colour] : inked()) other = other || colour != 15;
    EXPECT_EQ(other, c.painted) << c.tile.size() << "-byte tile";
  }
}

TEST_F(Charts3D, EachNewRibbonPieceCoversTheEndFaceOfThePreviousOne) {
  // Rows 40 deep, points 60 apart, the second floor axis level: dx = 39,
  // dy = 7, the front of point 1 at 320 + 60 - 39 = 341, its end face's
  // white back edge at 380 from row 101 down to 149; point 2's front face
  // (341 to 401, rows 108 to 156) covers it; point 2's own end face keeps
  // its edge at 440.
  box(40, 60, 90);
  const std::string tile = solidTile(3);
  DrawRibbonSegment3D(0, 0, 50, 0, tile);
  DrawRibbonSegment3D(1, 0, 50, 50, tile);
  EXPECT_EQ(pixel(380, 130), 15);
  DrawRibbonSegment3D(2, 0, 50, 50, tile);
  EXPECT_EQ(pixel(380, 130), 3);
  EXPECT_EQ(pixel(440, 130), 15);
  EXPECT_EQ(pixel(420, 130), 3) << "the last end face, painted";
}

TEST_F(Charts3D, EverySeriesAndCategoryIsDrawn) {
  // Changing one value changes the picture only if its bar or ribbon is
  // drawn. With the grid step of W \ gw + 2 places over the count alone, 2
  // categories, or 6 categories of 4 series, would lose their last one.
  struct Case {
    const char* name;
    int categories, count;
    bool ribbons;
  } cases[] = {
      {"bars, 2 categories of 1 series", 2, 1, false},
      {"bars, 2 by 2", 2, 2, false},
      {"bars, 6 categories of 4 series", 6, 4, false},
      {"bars, 3 by 6", 3, 6, false},
      {"ribbons, 2 series", 3, 2, true},
      {"ribbons, 6 series", 3, 6, true},
  };
  for (const auto& c : cases) {
    auto draw = [&](float last) {
      SetUp();
      console::Array<float> v(console::Bounds{0, c.categories}, console::Bounds{0, c.count});
      for (int i = 1; i <= c.categories; ++i) {
        for (int s = 1; s <= c.count; ++s) v(i, s) = 40;
      }
      v(c.categories, c.count) = last;
      if (c.ribbons) {
        DrawLineChart3D(v, labels(c.categories), labels(c.count), "");
      } else {
        DrawBarChart3D(v, labels(c.categories), labels(c.count), "");
      }
      return inked();
    };
    EXPECT_NE(draw(40), draw(90)) << c.name;
  }
}

// Every character a dot at its reference point (at scales 0.9 and 1.0 a
// rotated dot is one pixel), so a text shows where it starts.
class Charts3DLabels : public Charts3D {
 protected:
  void SetUp() override {
    Charts3D::SetUp();
    b()[ShowLabels] = -1;
    fillFont(dot(0, 0));
  }
  int at(double v) const { return static_cast<int>(std::nearbyint(v)); }
};

TEST_F(Charts3DLabels, TheBarChartsTitlesAndNamesStandAtTheFloorsEdgesLevelWithTheirRows) {
  // 3 months of 2 series on the EGA box (320, 150, 190, 100): gw = 190 \ 3
  // - 1 = 62, a grid of 190 \ 62 + 2 = 5 places, series rows at 0 and 5 \ 2
  // = 2, categories at 0, 1, 2. Cells of 12: the titles are centred in 190
  // \ 12 = 15 of them.
  console::Array<std::string> months = labels(3);
  months(1) = "MONTHS-OF-THE-YEAR";  // 18 characters, longer than its cells: no blanks
  DrawBarChart3D(table({{40, 40}, {40, 40}, {40, 40}}), months, labels(2), "");
  const double sR = b().SinRotation, cR = b().CosRotation, sE = b().SinElevation, cE = b().CosElevation;
  // The category title from the far end of the left floor edge, 118 above it.
  EXPECT_EQ(pixel(at(320 - 190 * sR), at(150 + 190 * cR - 100 - 18)), 9) << "category title";
  // The series title over the back edge after (15 - 5) \ 2 + 1 = 6 blanks of
  // 12 along -30 degrees.
  EXPECT_EQ(pixel(320 + 6 * at(12 * std::cos(radians(-30))), 150 - 100 - 20 - 6 * at(12 * std::sin(radians(-30)))), 2)
      << "series title";
  // Each series name ends near the front-left edge of the floor, level with
  // its row of bars (len = 2 cells + 2 = 26), in its tile's colour.
  for (int s = 1; s <= 2; ++s) {
    const int row = 2 * (s - 1);
    const int x = at(320 - (190 + 26) * sR + 62 * row * sE + 2);
    const int y = at(150 + (190 + 12 + 26) * cR + 62 * row * cE + 2);
    EXPECT_EQ(pixel(x, y), s) << "series " << s << " at row " << row;
  }
  // The category names beyond the front-right edge, one grid place apart.
  for (int u = 0; u <= 2; ++u) {
    EXPECT_EQ(pixel(at(320 + 190 * sE - 62 * u * sR), at(150 + (190 + 12) * cE + 62 * u * cR)), 9) << "category " << u;
  }
}

TEST_F(Charts3DLabels, TheRibbonsNamesStandRightOfTheBoxLevelWithTheirRibbons) {
  // 3 months of 2 series at rotation 50 in the line chart's own EGA box
  // (240, 150, 190, 100): rows gw = 190 \ 2 - 1 = 94 deep, at rows 0 and 1
  // (the grid's 4 places shared by 2), names a fraction f = (94 - 12) /
  // 188 into their row; points bw = 94 apart.
  b()[ViewRotation] = 50;
  DrawLineChart3D(table({{10, 10}, {10, 10}, {10, 10}}), labels(3), labels(2), "");
  const double sR = b().SinRotation, cR = b().CosRotation;
  const double f = (94.0 - 12) / 188;
  for (int s = 1; s <= 2; ++s) {
    const double along = (s - 1 + f) * 94;
    EXPECT_EQ(pixel(at(240 + 190 + 12 - along * sR), at(150 + along * cR)), s) << "series " << s;
  }
  // The category title above the box after (15 - 5) \ 2 = 5 blanks; the
  // series title up the far end of the left floor edge at 40 degrees.
  EXPECT_EQ(pixel(240 + 5 * 12, 150 - 100 - 2 * 12), 9) << "category title";
  EXPECT_EQ(pixel(at(240 - 190 * sR - 16) + 5 * at(12 * std::cos(radians(40))),
                  at(150 + 190 * cR - 100 - 32) - 5 * at(12 * std::sin(radians(40)))),
            9)
      << "series title";
  // The category names run down from below the front edge, one per point.
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(pixel(at(240 - 190 * sR + (c - 1) * 94), at(150 + 190 * cR + 12)), 9) << "category " << c;
  }
}

TEST_F(Charts3D, SeriesNamesTakeTheColourOfTheirTilesFirstPixel) {
  struct Case {
    int16_t code;
    std::string tile;
    int16_t colour;
  } cases[] = {
      {5, std::string("\xFF\0\0\xFF", 4), 9},  // planes 0 and 3
      {8, std::string("\0\xFF\xFF\0", 4), 6},
      {5, std::string("\0\0\0\xFF", 4), 7},  // 8 MOD 8 is 0: grey instead
      {8, std::string("\x7F\x7F\x7F\x7F", 4), 7},
      {6, std::string("\0", 1), 1},  // one colour on the CGA
      {2, std::string("\xAA", 1), 2},
      {9, std::string("\xC0", 1), 3},
      {2, std::string("\x3F", 1), 7},
  };
  for (const auto& c : cases) {
    b()[VideoMode] = c.code;
    EXPECT_EQ(tileColour(c.tile), c.colour) << "code " << c.code;
  }
}

TEST_F(Charts3D, ImpossibleCountsAreADivisionByZero) {
  struct Case {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"a ribbon of one category",
       [] {
         DrawLineChart3D(table({{50, 60}}), labels(1), labels(2), "");
       }},
      {"ribbons of no series",
       [] {
         DrawLineChart3D(console::Array<float>(console::Bounds{0, 3}, console::Bounds{0, 0}), labels(3), labels(0), "");
       }},
      {"bars of nothing",
       [] {
         DrawBarChart3D(console::Array<float>(console::Bounds{0, 0}, console::Bounds{0, 0}), labels(0), labels(0), "");
       }},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_NE(runtimeError(c.draw).find("Division by zero"), std::string::npos) << c.name;
  }
}

}  // namespace
