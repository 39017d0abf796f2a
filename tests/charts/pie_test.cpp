// The pie chart: the geometry of each mode, then on VGA (radius 210, centre
// (300, 240), pulled out by 24) flat or tilted, pulled-out slices, narrow
// slices, labels of flat and tilted pies, the rim, and the traced hidden
// edge of a pulled-out slice.
#include <gtest/gtest.h>

#include <cmath>

#include "business_fixture.hpp"
#include "charts/pie2.hpp"

namespace {

using namespace charts;
using namespace charts_test;

class Pie : public BusinessChart {};

TEST_F(Pie, FromFortyOneDegreesThePieIsTiltedWithARim) {
  struct Case {
    int16_t rotation;
    int above, below, rim, underRim;
  } cases[] = {
      // Flat: a circle of 210 (aspect 1 on VGA).
      {40, 1, 1, 1, 1},
      // Tilted: aspect cos 41 = 0.755, the top face 158 high each way, the
      // rim 210 \ 5 = 42 deep under the front half.
      {41, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[ViewRotation] = c.rotation;
    DrawPieChart(series({1}), labels(1), "");
    EXPECT_EQ(pixel(300, 240 - 165), c.above) << c.rotation;
    EXPECT_EQ(pixel(300, 240 + 205), c.below) << c.rotation;
    EXPECT_EQ(pixel(300, 240 + 158 + 21), c.rim) << c.rotation;
    EXPECT_EQ(pixel(300, 240 + 158 + 45), c.underRim) << c.rotation;
  }
}

TEST_F(Pie, EachModeHasItsRadiusCentreAndLabelCells) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    int x, y, radius;
    double aspect;  // the screen's standard circle
    int16_t cells;
  } cases[] = {
      {pc::AdapterKind::Hercules, 2, 300, 180, 164, 0.644, 10}, {pc::AdapterKind::Vga, 5, 300, 180, 164, 0.729, 10},
      {pc::AdapterKind::Vga, 8, 300, 240, 210, 1.0, 10},        {pc::AdapterKind::Vga, 6, 300, 100, 120, 0.417, 8},
      {pc::AdapterKind::Vga, 9, 140, 100, 80, 0.833, 8},
  };
  for (const auto& c : cases) {
    reboot(c.adapter, c.code);
    b()[ViewRotation] = 0;
    DrawPieChart(series({1}), labels(1), "");
    // One slice, the whole disc, painted; nothing beyond its rim.
    const int up = static_cast<int>(std::lround(c.radius * c.aspect));
    EXPECT_NE(pixel(c.x + c.radius - 3, c.y + 3), 0) << "code " << c.code;
    EXPECT_EQ(pixel(c.x + c.radius + 2, c.y + 3), 0) << "code " << c.code;
    EXPECT_NE(pixel(c.x - c.radius + 3, c.y - 3), 0) << "code " << c.code;
    EXPECT_EQ(pixel(c.x - c.radius - 2, c.y - 3), 0) << "code " << c.code;
    EXPECT_NE(pixel(c.x, c.y - up + 2), 0) << "code " << c.code;
    EXPECT_EQ(pixel(c.x, c.y - up - 2), 0) << "code " << c.code;
    EXPECT_EQ(b()[CharSize], 10) << "code " << c.code;
    EXPECT_EQ(b()[CharPixels], c.cells) << "code " << c.code;
  }
}

TEST_F(Pie, PieExplodeMovesTheLastSliceOrEverySlice) {
  struct Case {
    int16_t explode;
    std::vector<int> pulled;  // slices 1..6
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},
      {1, {0, 0, 0, 0, 0, 1}},
      {2, {1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[ViewRotation] = 0;
    b()[PieExplode] = c.explode;
    DrawPieChart(series({1, 1, 1, 1, 1, 1}), labels(6), "");
    // 12 pixels out along the middle of slice k: inside it where it stayed,
    // in the gap it left where it moved 24 pixels out.
    for (int k = 1; k <= 6; ++k) {
      const double middle = (k - 0.5) * 3.1415926 / 3;
      const int x = static_cast<int>(std::lround(300 + 12 * std::cos(middle)));
      const int y = static_cast<int>(std::lround(240 - 12 * std::sin(middle)));
      EXPECT_EQ(pixel(x, y), c.pulled[static_cast<size_t>(k - 1)] != 0 ? 0 : k)
          << "PieExplode " << c.explode << ", slice " << k;
    }
  }
}

TEST_F(Pie, ASliceNarrowerThanATenthOfARadianIsOutlinedButNotPainted) {
  b()[ViewRotation] = 0;
  // 1 of 100 is 0.063 radian.
  DrawPieChart(series({1, 99}), labels(2), "");
  bool slice1 = false, slice2 = false;
  for (const auto& [at, colour] : inked()) {
    slice1 = slice1 || colour == 1;
    slice2 = slice2 || colour == 2;
  }
  EXPECT_FALSE(slice1);
  EXPECT_TRUE(slice2);
  EXPECT_EQ(pixel(480, 235), 0) << "inside the narrow slice";
}

TEST_F(Pie, LabelsStandBesideTheRimInTheSlicesColours) {
  // Each character a dot at the top left of its 10-pixel cell.
  fillFont(dot(0, 0));
  console::Array<std::string> names(console::Bounds{0, 5});
  for (int32_t i = 2; i <= 5; ++i) names(i) = "AB";
  b()[ViewRotation] = 0;
  struct Spot {
    int x, y, colour;
  };
  // Quarters, middles at 45, 135, 225 and 315 degrees, where the rim is
  // 148.5 pixels out each way: right-hand labels start 8 pixels past it,
  // left-hand ones end 8 short of it (124 + 20 = 144 against 151.5), and
  // labels of the upper half stand 12 pixels higher.
  const Spot spots[] = {{456, 80, 1}, {124, 80, 2}, {124, 388, 3}, {456, 388, 4}};
  for (int16_t show : {-1, 0}) {
    reboot(pc::AdapterKind::Vga, 8);
    fillFont(dot(0, 0));
    b()[ViewRotation] = 0;
    b()[ShowLabels] = show;
    DrawPieChart(series({1, 1, 1, 1}), names, "");
    for (const auto& s : spots) {
      EXPECT_EQ(pixel(s.x, s.y), show != 0 ? s.colour : 0) << s.x << "," << s.y << " ShowLabels " << show;
      EXPECT_EQ(pixel(s.x + 10, s.y), show != 0 ? s.colour : 0) << s.x + 10 << "," << s.y;
    }
    EXPECT_EQ(b()[CharSize], 10);
    EXPECT_EQ(b()[CharPixels], 10);
  }
}

TEST_F(Pie, OnATiltedPieLabelsMoveOutByTheRimsDepth) {
  fillFont(dot(0, 0));
  console::Array<std::string> names(console::Bounds{0, 5});
  for (int32_t i = 2; i <= 5; ++i) names(i) = "AB";
  b()[ViewRotation] = 60;  // aspect cos 60 = 0.4996, rim 42
  b()[ShowLabels] = -1;
  DrawPieChart(series({1, 1, 1, 1}), names, "");
  // Middles at 45, 135, 225 and 315 degrees, the rim 148.5 across and 74.2
  // up or down. Back half: right labels 8 past the rim and 42 cos 45 = 29.7
  // further out, left ones their width (20) short of it and 29.7 out;
  // both 29.7 higher. Front half: right labels 8 + 42 out, left ones their
  // width short; both 42 lower, under the rim.
  struct Spot {
    int x, y, colour;
  };
  const Spot spots[] = {{486, 136, 1}, {162, 136, 2}, {132, 356, 3}, {498, 356, 4}};
  for (const auto& s : spots) {
    EXPECT_EQ(pixel(s.x, s.y), s.colour) << s.x << "," << s.y;
    EXPECT_EQ(pixel(s.x + 10, s.y), s.colour) << s.x + 10 << "," << s.y;
    EXPECT_EQ(pixel(s.x - 1, s.y) + pixel(s.x, s.y - 1) + pixel(s.x, s.y + 1), 0) << "only the dot at " << s.x;
  }
}

TEST_F(Pie, ATiltedSliceInTheBackHalfHasNoRim) {
  b()[ViewRotation] = 60;  // aspect 0.5
  DrawPieChart(series({1, 1}), labels(2), "");
  for (const auto& [at, colour] : inked()) {
    if (colour == 1) {
      EXPECT_LT(at.second, 241) << "slice 1 (0 to pi) below the middle at " << at.first;
    }
  }
  EXPECT_EQ(pixel(300, 240 + 105 + 21), 2) << "slice 2's rim";
}

// The lower edge of the cut face of a pulled-out tilted slice whose rim
// starts past 3/2 pi is traced from the rim toward the slice's centre and
// stops where it meets the drawing.
TEST_F(Pie, TheHiddenEdgeOfAPulledOutSliceStopsWhereItMeetsTheDrawing) {
  // The tilt of the exploded pie of the sequence (60 degrees: aspect 0.5,
  // rim 42), 80 and 20 with only the last slice pulled out, as the tilted
  // pie before it does. Slice 2 starts at 1.6 pi (past 3/2 pi) and moves to
  // (319, 247); its edge runs from (384, 389) toward (319, 289) and meets
  // the unmoved slice 1's rim edge at x = 365, row 360.
  b()[ViewRotation] = 60;
  b()[PieExplode] = 1;
  DrawPieChart(series({80, 20}), labels(2), "");
  auto along = [](int y) { return static_cast<int>(std::lround(384 - 0.65 * (389 - y))); };
  for (int y = 363; y <= 388; ++y) {
    const int x = along(y);
    EXPECT_TRUE(pixel(x - 1, y) == 15 || pixel(x, y) == 15 || pixel(x + 1, y) == 15) << "traced at row " << y;
  }
  for (int y = 343; y <= 356; ++y) {
    const int x = along(y);
    EXPECT_EQ(pixel(x, y), 1) << "slice 1's rim, where the edge would have gone on, at row " << y;
    EXPECT_NE(pixel(x - 1, y), 15) << y;
    EXPECT_NE(pixel(x + 1, y), 15) << y;
  }
  // The cut face above the edge opens into the gap between the slices, so
  // painting it would paint the whole background: it stays black.
  EXPECT_EQ(pixel(380, 375), 0);
  EXPECT_EQ(pixel(600, 50), 0);
  EXPECT_EQ(pixel(20, 460), 0);
}

TEST_F(Pie, InTheExplodedPieTheEdgeStopsAtTheNeighboursRim) {
  // The options of the sequence's exploded pie (60 degrees, every slice
  // pulled out), with the half-year figures largest first so that the last
  // two slices start past 3/2 pi. Slice 6 moves to (323, 243); its edge
  // starts at (514, 329) and after two pixels of gap meets slice 5's rim
  // edge at x = 511 (slice 5 moved to (320, 246)); slice 5's rim strip
  // beyond it keeps its tile.
  b()[ViewRotation] = 60;
  b()[PieExplode] = 2;
  DrawPieChart(series({45, 78, 92, 30, 11, 19}), labels(6), "");
  EXPECT_EQ(pixel(513, 329), 15);
  EXPECT_EQ(pixel(512, 329), 15);
  for (int x = 500; x <= 509; ++x) {
    const int y = static_cast<int>(std::lround(329 - (514 - x) * 44.0 / 191));
    EXPECT_EQ(pixel(x, y), 5) << x << "," << y;
  }
}

TEST_F(Pie, AZeroTotalIsADivisionByZero) {
  const std::string error = runtimeError([] { DrawPieChart(series({0, 0}), labels(2), ""); });
  EXPECT_NE(error.find("Division by zero"), std::string::npos) << error;
}

}  // namespace
