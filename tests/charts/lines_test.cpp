// The flat line and area charts: dash patterns and colours of the series,
// point positions, skipped points, the strips of an area and its paint.
#include <gtest/gtest.h>

#include <functional>

#include "business_fixture.hpp"
#include "charts/line2.hpp"
#include "charts/line2f.hpp"

namespace {

using namespace charts;
using namespace charts_test;

class Lines : public BusinessChart {};

// Each series a level line over two categories, series s at value 10 s.
console::Array<float> levels(int count, float step) {
  console::Array<float> v(console::Bounds{0, 2}, console::Bounds{0, count});
  for (int s = 1; s <= count; ++s) v(1, s) = v(2, s) = step * static_cast<float>(s);
  return v;
}

TEST_F(Lines, OnAMonochromeScreenTheSeriesDifferByTheirDashes) {
  reboot(pc::AdapterKind::Vga, 6);  // 640 x 200: plot 50, 120, 480, 90
  DrawLineChart(levels(7, 10), labels(2), labels(7), "");
  // Points at 170 and 410 (GroupWidth 240); series s on row 121 - 9 s. The
  // line from the first point reads its mask from bit 15 there (that pixel
  // is the point itself, set anyway), bit 14 on the next, and so on; every
  // series in colour 1. Series 7 starts the masks again.
  const uint16_t masks[] = {0xFFFF, 0xAAAB, 0x3333, 0x5555, 0xF7F7, 0x028B, 0xFFFF};
  for (int s = 1; s <= 7; ++s) {
    const int row = 121 - 9 * s;
    std::string want, got;
    for (int k = 0; k < 16; ++k) {
      const bool bit = k == 0 || ((masks[s - 1] >> (15 - k)) & 1) != 0;
      want += bit ? '#' : '.';
      const int p = pixel(170 + k, row);
      got += p == 1 ? '#' : p == 0 ? '.' : '?';
    }
    EXPECT_EQ(got, want) << "series " << s;
  }
}

TEST_F(Lines, OnEgaTheColoursRunOneToSixteenAndStartAgain) {
  reboot(pc::AdapterKind::Vga, 5);  // plot 60, 250, 480, 180
  DrawLineChart(levels(17, 5), labels(2), labels(17), "");
  for (int s = 1; s <= 17; ++s) {
    // Colour 16 is above the mode's highest and shows as 15.
    EXPECT_EQ(pixel(300, 251 - 9 * s), std::min((s - 1) % 16 + 1, 15)) << "series " << s;
  }
}

TEST_F(Lines, PointsOnTheEdgesStartJustRightOfTheValueAxis) {
  b()[PointsOnEdges] = -1;
  // 4 categories over 480: GroupWidth 480 \ 3 = 160, points at PlotLeft +
  // 1, 161, 321, 481; 20 and 80 on rows 311 and 131.
  DrawLineChart(table({{20}, {80}, {20}, {80}}), labels(4), labels(1), "");
  EXPECT_EQ(b()[GroupWidth], 160);
  EXPECT_EQ(pixel(61, 311), 1);
  EXPECT_EQ(pixel(221, 131), 1);
  EXPECT_EQ(pixel(381, 311), 1);
  EXPECT_EQ(pixel(541, 131), 1);
  EXPECT_EQ(pixel(542, 131), 0);
}

TEST_F(Lines, InTheMiddleOfAnOddColumnTheLineRoundsAndTheAreaTruncates) {
  // 3 categories on a plot 159 wide: GroupWidth 53. The middle point of the
  // line is at round(60 + 53 + 26.5) = 140; the area's at 60 + 53 + 53 \ 2
  // = 139. 20, 80, 20: the peak on row 131 is that one pixel.
  struct Case {
    const char* name;
    std::function<void()> draw;
    int peak;
  } cases[] = {
      {"line",
       [] {
         DrawLineChart(table({{20}, {80}, {20}}), labels(3), labels(1), "");
       },
       140},
      {"area",
       [] {
         DrawAreaChart(table({{20}, {80}, {20}}), labels(3), labels(1), "");
       },
       139},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    plot(60, 370, 159, 300);
    c.draw();
    EXPECT_EQ(b()[GroupWidth], 53) << c.name;
    std::vector<int> lit;
    for (int x = 120; x <= 160; ++x) {
      if (pixel(x, 131) != 0) lit.push_back(x);
    }
    EXPECT_EQ(lit, std::vector<int>{c.peak}) << c.name;
  }
}

TEST_F(Lines, ASkippedPointIsBridgedButASeriesNeverStartsFromTheLastOne) {
  // Points at 140, 300, 460. Series 1 skips its middle point: the line
  // joins the two others. Series 2 skips its first: its line starts at its
  // second point instead of coming from the end of series 1 at (460, 311).
  DrawLineChart(table({{50, 0}, {0, 80}, {50, 80}}), labels(3), labels(2), "");
  EXPECT_EQ(pixel(300, 221), 1) << "series 1 across its gap";
  EXPECT_EQ(pixel(300, 131), 2);
  EXPECT_EQ(pixel(460, 131), 2);
  std::vector<int> between = coloursIn(301, 132, 459, 220);
  EXPECT_EQ(between, std::vector<int>{0}) << "no line from (460, 221) to (300, 131)";
}

TEST_F(Lines, OneCategoryOnTheEdgesIsADivisionByZero) {
  b()[PointsOnEdges] = -1;
  const std::string error = runtimeError([] { DrawLineChart(table({{50}}), labels(1), labels(1), ""); });
  EXPECT_NE(error.find("Division by zero"), std::string::npos) << error;
  b()[PointsOnEdges] = 0;
  const std::string area = runtimeError([] {
    DrawAreaChart(console::Array<float>(console::Bounds{0, 0}, console::Bounds{0, 1}), labels(0), labels(1), "");
  });
  EXPECT_NE(area.find("Division by zero"), std::string::npos) << area;
}

// Area charts with the points on the edges: 5 categories, GroupWidth 120,
// points at 61, 181, 301, 421, 541; 50 is row 221.
class Areas : public BusinessChart {
 protected:
  void SetUp() override { b()[PointsOnEdges] = -1; }
};

TEST_F(Areas, AZeroSplitsTheSeriesAndOnlyThePartWithTheStartIsPainted) {
  DrawAreaChart(table({{50}, {50}, {0}, {50}, {50}}), labels(5), labels(1), "");
  EXPECT_EQ(pixel(121, 300), 1) << "the first strip, painted";
  EXPECT_EQ(pixel(241, 300), 0) << "no strip for the zero";
  EXPECT_EQ(pixel(181, 300), 15) << "the edge where the region ends";
  EXPECT_EQ(pixel(301, 369), 0) << "the strip after it rises from the axis";
  EXPECT_EQ(pixel(481, 300), 0) << "the part after the zero stays black";
  EXPECT_EQ(pixel(481, 221), 15) << "though it is drawn";
  EXPECT_EQ(pixel(421, 300), 0) << "its inner edge erased";
}

TEST_F(Areas, AStripAfterAGapLeavesTheCategoryAxisAndItsTickWhole) {
  // The strip after a skipped (or nearly zero) point starts at or below the
  // axis: there is no edge between it and a strip before it to erase, and
  // the axis at 301 and its tick down to 375 stay.
  for (float gap : {0.0F, -20.0F, 0.5F}) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[PointsOnEdges] = -1;
    b()[ShowLabels] = -1;
    b()[ShowTicks] = -1;
    DrawAreaChart(table({{50}, {50}, {gap}, {50}, {50}}), labels(5), labels(1), "");
    for (int y = 370; y <= 375; ++y) EXPECT_EQ(pixel(301, y), 15) << "gap " << gap << " at row " << y;
    EXPECT_EQ(pixel(300, 370), 15) << "gap " << gap;
    EXPECT_EQ(pixel(302, 370), 15) << "gap " << gap;
  }
}

TEST_F(Areas, WithFillAreasEveryStripIsPaintedAndKeepsItsEdges) {
  struct Case {
    int16_t fillAreas;
    int innerEdge;
  } cases[] = {{-1, 15}, {0, 1}};
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[PointsOnEdges] = -1;
    b()[FillAreas] = c.fillAreas;
    DrawAreaChart(table({{50}, {50}, {0}, {50}, {50}}), labels(5), labels(1), "");
    EXPECT_EQ(pixel(121, 300), 1) << "FillAreas " << c.fillAreas;
    EXPECT_EQ(pixel(481, 300), c.fillAreas != 0 ? 1 : 0) << "FillAreas " << c.fillAreas;
    EXPECT_EQ(pixel(421, 300), c.fillAreas != 0 ? 15 : 0) << "FillAreas " << c.fillAreas;
    reboot(pc::AdapterKind::Vga, 8);
    b()[PointsOnEdges] = -1;
    b()[FillAreas] = c.fillAreas;
    DrawAreaChart(table({{50}, {50}, {50}}), labels(3), labels(1), "");
    // 3 categories: points at 61, 301, 541.
    EXPECT_EQ(pixel(301, 300), c.innerEdge) << "FillAreas " << c.fillAreas;
  }
}

TEST_F(Areas, LaterSeriesLieOverEarlierOnes) {
  DrawAreaChart(table({{80, 40}, {80, 40}, {80, 40}}), labels(3), labels(2), "");
  EXPECT_EQ(pixel(300, 200), 1) << "series 1 above series 2";
  EXPECT_EQ(pixel(300, 300), 2) << "series 2 over series 1";
}

TEST_F(Areas, ASeriesWithoutItsFirstStripIsNotPaintedAtAll) {
  struct Case {
    const char* name;
    int16_t markers;
    std::initializer_list<std::initializer_list<float>> values;
  } cases[] = {
      {"no markers", 0, {{50}, {50}, {50}}},
      {"the first two points skipped", -1, {{0}, {0}, {50}}},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[PointsOnEdges] = -1;
    b()[DrawFrame] = -1;
    b()[ShowMarkers] = c.markers;
    DrawAreaChart(table(c.values), labels(3), labels(1), "");
    EXPECT_EQ(coloursIn(62, 72, 539, 369).back(), c.markers != 0 ? 15 : 0) << c.name << ": no paint, no flood";
  }
}

TEST_F(Areas, AFirstValueOfZeroStillPaintsTheStripRisingFromTheAxis) {
  DrawAreaChart(table({{0}, {50}, {50}}), labels(3), labels(1), "");
  EXPECT_EQ(pixel(121, 350), 1);
  EXPECT_EQ(pixel(121, 150), 0) << "the plot above is not flooded";
}

}  // namespace
