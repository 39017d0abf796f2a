// The high-low-close chart: ranking a triple in any order, skipped
// triples, column positions, further triples of a column and
// CategoryLimit, the two looks and their styles.
#include "charts/highlow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "business_fixture.hpp"

namespace {

using namespace charts;
using namespace charts_test;

class HighLowClose : public BusinessChart {};

// One column of one triple.
console::Array<float> triple(float a, float b, float c) { return table({{a}, {b}, {c}}); }

// `count` columns of the same triple.
console::Array<float> columns(int32_t count, float a, float b, float c) {
  console::Array<float> v(console::Bounds{0, 3}, console::Bounds{0, count});
  for (int32_t j = 1; j <= count; ++j) {
    v(1, j) = a;
    v(2, j) = b;
    v(3, j) = c;
  }
  return v;
}

TEST_F(HighLowClose, ATripleIsRankedWhateverItsOrder) {
  // 70, 20, 42 in the boxed look: BarWidth 240, the box from 180 to 420,
  // from the row of 20 (311) up to the row of 70 (161), a white bar at the
  // row of 42 (245) one pixel wider on each side.
  std::array<float, 3> v{20, 42, 70};
  DrawHighLowCloseChart(triple(70, 20, 42), labels(3), labels(1), "");
  EXPECT_EQ(pixel(180, 250), 15);
  EXPECT_EQ(pixel(300, 250), 1);
  EXPECT_EQ(pixel(300, 161), 15);
  EXPECT_EQ(pixel(300, 160), 0);
  EXPECT_EQ(pixel(300, 311), 15);
  EXPECT_EQ(pixel(300, 312), 0);
  EXPECT_EQ(pixel(300, 245), 15) << "close";
  EXPECT_EQ(pixel(179, 245), 15);
  EXPECT_EQ(pixel(421, 245), 15);
  EXPECT_EQ(pixel(178, 245), 0);
  EXPECT_EQ(pixel(422, 245), 0);
  const Picture first = inked();
  do {
    reboot(pc::AdapterKind::Vga, 8);
    DrawHighLowCloseChart(triple(v[0], v[1], v[2]), labels(3), labels(1), "");
    EXPECT_EQ(inked(), first) << v[0] << ", " << v[1] << ", " << v[2];
  } while (std::next_permutation(v.begin(), v.end()));
}

TEST_F(HighLowClose, ATripleWhoseFirstValueIsNotAboveZeroIsSkipped) {
  for (float first : {0.0F, -1.0F}) {
    reboot(pc::AdapterKind::Vga, 8);
    DrawHighLowCloseChart(triple(first, 50, 60), labels(3), labels(1), "");
    EXPECT_EQ(coloursIn(61, 71, 539, 369), std::vector<int>{0}) << first;
  }
}

TEST_F(HighLowClose, TheLineLookStandsInTheMiddleOfEachColumnInItsColour) {
  b()[LegendBoxes] = 0;
  // Six columns of 480: BarWidth 40, GroupWidth 80; column 1 at PlotLeft
  // + 40, then every 80. 90, 10, 50: from row 101 to 341, the close at 221.
  DrawHighLowCloseChart(columns(6, 90, 10, 50), labels(3), labels(6), "");
  EXPECT_EQ(b()[BarWidth], 40);
  EXPECT_EQ(b()[GroupWidth], 80);
  for (int j = 1; j <= 6; ++j) {
    const int x = 60 + 40 + 80 * (j - 1);
    EXPECT_EQ(pixel(x, 101), j) << "column " << j;
    EXPECT_EQ(pixel(x, 341), j) << "column " << j;
    EXPECT_EQ(pixel(x, 100), 0) << "column " << j;
    EXPECT_EQ(pixel(x - 2, 221), j) << "the close tick, column " << j;
    EXPECT_EQ(pixel(x + 2, 221), j) << "column " << j;
    EXPECT_EQ(pixel(x + 3, 221), 0) << "column " << j;
  }
}

TEST_F(HighLowClose, OnAMonochromeScreenTheColumnsHaveTheLineChartsDashes) {
  reboot(pc::AdapterKind::Vga, 6);  // plot 50, 120, 480, 90
  b()[LegendBoxes] = 0;
  // Seven columns: BarWidth 34, GroupWidth 68, marks at 84 + 68 k; 90 down
  // to 10 is row 40 down to 112; the mask is read from the high end.
  DrawHighLowCloseChart(columns(7, 90, 10, 50), labels(3), labels(7), "");
  const uint16_t masks[] = {0xFFFF, 0xAAAB, 0x3333, 0x5555, 0xF7F7, 0x028B, 0xFFFF};
  for (int j = 0; j < 7; ++j) {
    std::string want, got;
    for (int k = 0; k < 16; ++k) {
      want += ((masks[j] >> (15 - k)) & 1) != 0 ? '#' : '.';
      got += pixel(84 + 68 * j, 40 + k) == 1 ? '#' : '.';
    }
    EXPECT_EQ(got, want) << "column " << j + 1;
  }
}

TEST_F(HighLowClose, EachFurtherTripleOfAColumnStandsThreeBarsFurtherRightUnlessCategoryLimitStopsIt) {
  // One column on a plot 120 wide: BarWidth 60. Triple 1 (50, 60, 70) from
  // 90 to 150, rows 221 to 161; triple 2 (20, 30, 40) at row 3 of the data,
  // 180 further right: 270 to 330, rows 311 to 251.
  for (int16_t limit : {0, 1}) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[CategoryLimit] = limit;
    plot(60, 370, 120, 300);
    DrawHighLowCloseChart(table({{50}, {60}, {70}, {20}, {30}, {40}}), labels(3), labels(1), "");
    EXPECT_EQ(pixel(120, 200), 1) << "triple 1, CategoryLimit " << limit;
    EXPECT_EQ(pixel(270, 300), limit == 0 ? 15 : 0) << "triple 2's left edge, CategoryLimit " << limit;
    EXPECT_EQ(pixel(300, 300), limit == 0 ? 1 : 0) << "triple 2, CategoryLimit " << limit;
    EXPECT_EQ(pixel(300, 250), 0) << "above triple 2, CategoryLimit " << limit;
  }
}

TEST_F(HighLowClose, NoColumnsIsADivisionByZero) {
  const std::string error = runtimeError([] {
    DrawHighLowCloseChart(console::Array<float>(console::Bounds{0, 3}, console::Bounds{0, 0}), labels(3), labels(0),
                          "");
  });
  EXPECT_NE(error.find("Division by zero"), std::string::npos) << error;
}

TEST_F(HighLowClose, AFirstDimensionBelowThreeHoldsNoTriple) {
  b()[DrawFrame] = -1;
  DrawHighLowCloseChart(table({{50}, {60}}), labels(3), labels(1), "");
  EXPECT_EQ(coloursIn(61, 71, 539, 369), std::vector<int>{0});
  EXPECT_EQ(pixel(540, 200), 15) << "the axes and frame are drawn";
}

}  // namespace
