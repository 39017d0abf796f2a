// The flat and three-dimensional axes: default rectangles and boxes, ticks
// and grid lines, the plot and wall paints, the value mapping, and the
// "Division by zero" of a bad scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "business_fixture.hpp"
#include "charts/axis2.hpp"
#include "charts/axis3.hpp"
#include "charts/bars1.hpp"

namespace {

using namespace charts;
using namespace charts_test;

class FlatAxes : public BusinessChart {};

TEST_F(FlatAxes, EachModeHasItsDefaultRectangleAndOnlyPlotLeftIsClearedAfterAChart) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    int16_t left, bottom, width, height;
  } cases[] = {
      {pc::AdapterKind::Hercules, 2, 60, 250, 480, 180}, {pc::AdapterKind::Vga, 5, 60, 250, 480, 180},
      {pc::AdapterKind::Vga, 8, 60, 370, 480, 300},      {pc::AdapterKind::Vga, 6, 50, 120, 480, 90},
      {pc::AdapterKind::Vga, 9, 50, 120, 230, 90},
  };
  for (const auto& c : cases) {
    reboot(c.adapter, c.code);
    DrawAxisFrame2D();
    EXPECT_EQ(b()[PlotLeft], c.left) << "code " << c.code;
    EXPECT_EQ(b()[PlotBottom], c.bottom) << "code " << c.code;
    EXPECT_EQ(b()[PlotWidth], c.width) << "code " << c.code;
    EXPECT_EQ(b()[PlotHeight], c.height) << "code " << c.code;
    // The value axis runs up from the origin, the category axis right.
    EXPECT_NE(pixel(c.left, c.bottom - c.height), 0) << "code " << c.code;
    EXPECT_EQ(pixel(c.left, c.bottom - c.height - 1), 0) << "code " << c.code;
    EXPECT_NE(pixel(c.left + c.width, c.bottom), 0) << "code " << c.code;
    EXPECT_EQ(pixel(c.left + c.width + 1, c.bottom), 0) << "code " << c.code;

    b()[PlotLeft] = 0;
    DrawSimpleBarChart(series({50}), labels(1), "");
    EXPECT_EQ(b()[PlotLeft], 0) << "code " << c.code;
    EXPECT_EQ(b()[PlotBottom], c.bottom) << "code " << c.code;
    EXPECT_EQ(b()[PlotWidth], c.width) << "code " << c.code;
    EXPECT_EQ(b()[PlotHeight], c.height) << "code " << c.code;
  }
}

TEST_F(FlatAxes, ACallersRectangleIsUsedAsItStands) {
  plot(100, 0, 0, 0);
  DrawAxisFrame2D();
  EXPECT_EQ(b()[PlotLeft], 100);
  EXPECT_EQ(b()[PlotBottom], 0);
  EXPECT_EQ(b()[PlotWidth], 0);
  EXPECT_EQ(b()[PlotHeight], 0);
}

TEST_F(FlatAxes, TicksRunDownFromTheTopInTruncatedSteps) {
  struct Case {
    const char* name;
    int16_t height, side;
    std::vector<int> rowsAbove;  // PlotBottom - row of each tick
    bool left, right;
  } cases[] = {
      {"four steps of 45", 180, 0, {180, 135, 90, 45, 0}, true, false},
      {"22-pixel steps stop 2 above the axis", 90, 0, {90, 68, 46, 24, 2}, true, false},
      {"right side only", 180, 1, {180, 135, 90, 45, 0}, false, true},
      {"both sides", 180, 2, {180, 135, 90, 45, 0}, true, true},
      {"a plot lower than its steps has none", 3, 0, {}, false, false},
  };
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[ShowTicks] = -1;
    b()[YLabelSide] = c.side;
    plot(60, 250, 480, c.height);
    DrawAxes2D();
    // Everything left of the value axis and right of the plot is ticks (no
    // font: the value labels draw nothing).
    Picture want, got;
    for (int up : c.rowsAbove) {
      for (int x = 55; x < 60; ++x) {
        if (c.left) want[{x, 250 - up}] = 15;
      }
      for (int x = 541; x <= 545; ++x) {
        if (c.right) want[{x, 250 - up}] = 15;
      }
    }
    for (const auto& [at, colour] : inked()) {
      if (at.first < 60 || at.first > 540) got[at] = colour;
    }
    EXPECT_EQ(got, want) << c.name << "\n" << differences(want, got);
  }
}

TEST_F(FlatAxes, ThePlotIsPaintedOnlyInsideAFrame) {
  struct Case {
    int16_t frame, fill;
    int inside;
  } cases[] = {{-1, -1, 8}, {0, -1, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    reboot(pc::AdapterKind::Vga, 8);
    b()[DrawFrame] = c.frame;
    b()[FillPlotArea] = c.fill;
    DrawAxes2D();
    EXPECT_EQ(pixel(300, 200), c.inside) << "frame " << c.frame << " fill " << c.fill;
    EXPECT_EQ(pixel(300, 380), 0) << "below the axis stays clear";
    EXPECT_EQ(pixel(540, 70), c.frame != 0 ? 15 : 0) << "the frame's top right corner";
  }
}

TEST_F(FlatAxes, AValueBecomesARowOneBelowItsPlaceRoundedHalfToEven) {
  struct Case {
    int16_t bottom, height, min, max;
    float value;
    int16_t row;
  } cases[] = {
      {370, 300, 0, 100, 100, 71},    // the top of the frame plus one
      {370, 300, 0, 100, 0, 371},     // one below the category axis
      {370, 300, 0, 100, 120, 11},    // not clipped
      {150, 145, 0, 100, 10, 136},    // 150 - 14.5 + 1 = 136.5: to the even 136
      {150, 145, 0, 100, 70, 50},     // 49.5: to 50
      {250, 180, -50, 50, -50, 251},  // YAxisMin at the bottom
  };
  for (const auto& c : cases) {
    plot(60, c.bottom, 480, c.height);
    b()[YAxisMin] = c.min;
    b()[YAxisMax] = c.max;
    EXPECT_EQ(ValueRow(c.value), c.row) << c.value << " on " << c.min << ".." << c.max << " height " << c.height;
  }
}

TEST_F(FlatAxes, ABadScaleIsADivisionByZero) {
  struct Case {
    const char* name;
    int16_t max, min, step, ticks;
    std::function<void()> draw;
  } cases[] = {
      {"a step of 0", 100, 0, 0, -1, [] { DrawAxes2D(); }},
      {"no whole step, with ticks", 20, 0, 25, -1, [] { DrawAxes2D(); }},
      {"no whole step, without ticks", 20, 0, 25, 0, [] { DrawAxes2D(); }},
      {"an empty range, mapped", 50, 50, 25, 0, [] { ValueRow(10); }},
      {"an empty range, 3-D", 50, 50, 25, 0, [] { ValueHeight3D(10); }},
      {"no whole step in a 3-D box", 20, 0, 25, -1, [] { DrawAxes3D(); }},
  };
  for (const auto& c : cases) {
    b()[YAxisMax] = c.max;
    b()[YAxisMin] = c.min;
    b()[YAxisStep] = c.step;
    b()[ShowTicks] = c.ticks;
    EXPECT_NE(runtimeError(c.draw).find("Division by zero"), std::string::npos) << c.name;
  }
}

class BoxAxes : public BusinessChart {
 protected:
  void SetUp() override {
    reboot(pc::AdapterKind::Vga, 5);
    SetViewAngles(80, 60);
  }
};

TEST_F(BoxAxes, TheEgaBoxSeenAtEightyAndSixtyDegrees) {
  DrawAxisFrame3D();
  EXPECT_EQ(b()[PlotLeft], 320);
  EXPECT_EQ(b()[PlotBottom], 150);
  EXPECT_EQ(b()[PlotWidth], 190);
  EXPECT_EQ(b()[PlotHeight], 100);
  // The left floor axis ends near (320 - 187, 150 + 33), the right one near
  // (320 + 165, 150 + 95); the value axis rises 100 pixels.
  EXPECT_EQ(pixel(133, 183), 15);
  EXPECT_EQ(pixel(132, 183) + pixel(133, 184), 0) << "and goes no further";
  EXPECT_EQ(pixel(485, 245), 15);
  EXPECT_EQ(pixel(486, 245) + pixel(485, 246), 0);
  EXPECT_EQ(pixel(320, 50), 15);
  EXPECT_EQ(pixel(320, 49), 0);
}

// Points on the two walls, one per grid band (range 0..100 in steps of 25 on
// walls 100 high: bands between the grid lines 25 pixels apart), 10 pixels
// out from the back edge.
std::vector<std::pair<int, int>> wallPoints() {
  std::vector<std::pair<int, int>> points;
  for (int up : {88, 63, 38, 13}) {
    points.emplace_back(330, 150 + 6 - up);  // the right wall falls 5.8 pixels in 10
    points.emplace_back(310, 150 + 2 - up);  // the left one 1.8
  }
  return points;
}

TEST_F(BoxAxes, WallsArePaintedBandByBandWithTicksAndWholeWithout) {
  struct Case {
    int16_t ticks, frame, fill;
    int wall, floor;
  } cases[] = {
      {-1, -1, -1, 12, 10},  // bands in AxisTiles(3), the floor in AxisTiles(2)
      {0, -1, -1, 8, 10},    // whole walls in AxisTiles(1)
      {-1, -1, 0, 12, 0},    // no floor without FillPlotArea
      {-1, 0, -1, 0, 0},     // nothing without a frame
  };
  for (const auto& c : cases) {
    SetUp();
    b()[ShowTicks] = c.ticks;
    b()[DrawFrame] = c.frame;
    b()[FillPlotArea] = c.fill;
    DrawAxes3D();
    for (auto [x, y] : wallPoints()) {
      EXPECT_EQ(pixel(x, y), c.wall) << x << "," << y << " ticks " << c.ticks << " frame " << c.frame;
    }
    EXPECT_EQ(pixel(320, 170), c.floor) << "the floor, ticks " << c.ticks << " frame " << c.frame;
    // The outer edges: the front corner of the floor, and the far edge of
    // the left wall.
    const int edge = c.frame != 0 ? 15 : 0;
    EXPECT_EQ(pixel(296, 278), edge) << "front corner, (320 + 190 (sE - sR) - 1, 150 + 190 (cE + cR))";
    EXPECT_EQ(pixel(133, 140), edge) << "the far edge of the left wall, between two grid lines";
  }
}

TEST_F(BoxAxes, WallsLowerThanTheirStepsHaveNoGridLinesAndNoBands) {
  // Walls 3 pixels high for 4 steps: the spacing 3 \ 4 is 0, so there is
  // neither a grid line nor a band to paint (a loop stepping by 0 would
  // never end); the floor is still painted.
  b()[ShowTicks] = -1;
  b()[DrawFrame] = -1;
  b()[FillPlotArea] = -1;
  plot(320, 150, 190, 3);
  DrawAxes3D();
  EXPECT_EQ(pixel(330, 154), 0) << "inside the right wall";
  EXPECT_EQ(pixel(310, 150), 0) << "inside the left wall";
  EXPECT_EQ(pixel(320, 170), 10) << "the floor";
  EXPECT_EQ(pixel(600, 20), 0) << "and nothing outside the box";
}

TEST_F(BoxAxes, GridLinesCrossBothWallsAtEachStep) {
  b()[ShowTicks] = -1;
  DrawAxes3D();
  // 10 pixels right of the back edge the right wall's floor line is at
  // 155.8; the grid lines lie 100, 75, 50, 25 and 0 above it, one pixel in
  // each column (they rise less than one pixel per column).
  std::vector<int> rows;
  for (int y = 40; y <= 170; ++y) {
    if (pixel(330, y) == 15) rows.push_back(y);
  }
  ASSERT_EQ(rows.size(), 5u);
  const double floorLine = 150 + 10 * 0.49964 / 0.86624;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i], floorLine - 100 + 25.0 * static_cast<double>(i), 1.0) << i;
  }
}

}  // namespace
