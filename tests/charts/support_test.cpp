// The shared chart state's small routines, and the label and legend
// routines, drawn on an EGA screen (code 5) in the code font of the test
// support, where each character is one pixel whose place in its cell says
// which character it is.
#include "charts/support.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "charts_test_support.hpp"
#include "platform/console/array.hpp"

namespace {

using namespace charts;
using namespace charts_test;
using console::Array;
using console::Bounds;

class Support : public ChartTest {};

TEST_F(Support, CharacterCellsAreFourFifthsOfTheSizeOutsideTheFullResolutionModes) {
  struct Case {
    int16_t mode, size, pixels;
  } cases[] = {
      {5, 12, 12}, {8, 12, 12}, {2, 12, 12}, {6, 12, 10}, {4, 12, 10}, {9, 12, 10},
      {0, 12, 10}, {6, 3, 2},   {6, 7, 6},   {6, 8, 6},   {6, 0, 0},   {6, -12, -10},
  };
  for (const auto& c : cases) {
    b()[VideoMode] = c.mode;
    SetCharSize(c.size);
    EXPECT_EQ(b()[CharPixels], c.pixels) << "mode " << c.mode << " size " << c.size;
    EXPECT_EQ(b()[CharSize], c.size) << "mode " << c.mode << " size " << c.size;
  }
}

TEST_F(Support, SelectFontTakesOnlyExistingSlots) {
  CreateChartBlock(2);
  b()[CurrentFont] = 1;
  for (int16_t refused : {-1, 3, 32767, -32768}) {
    SelectFont(refused);
    EXPECT_EQ(b()[CurrentFont], 1) << refused;
  }
  SelectFont(0);
  EXPECT_EQ(b()[CurrentFont], 0);
  SelectFont(2);
  EXPECT_EQ(b()[CurrentFont], 2);
}

TEST_F(Support, ViewAnglesUseTwentyTwoSeventhsForPi) {
  SetViewAngles(90, 0);
  // With 22/7 a right angle is 1.5714285 radians, a little past pi / 2.
  EXPECT_NEAR(b().CosRotation, -0.00063221, 1e-7);
  EXPECT_NEAR(b().SinRotation, 0.9999998, 1e-7);
  EXPECT_DOUBLE_EQ(b().SinElevation, 0.0);
  EXPECT_DOUBLE_EQ(b().CosElevation, 1.0);
}

Array<std::string> labelArray(std::initializer_list<std::string> items) {
  Array<std::string> a(Bounds{0, static_cast<int32_t>(items.size())});
  int32_t i = 1;
  for (const auto& s : items) a(i++) = s;
  return a;
}

// A tile of one colour in the four-plane layout: one row, bit k of the
// colour in plane k.
std::string solidTile(int colour) {
  std::string t(4, '\0');
  for (int k = 0; k < 4; ++k) t[static_cast<size_t>(k)] = (colour >> k) & 1 ? '\xFF' : '\0';
  return t;
}

class Labels : public ChartTest {
 protected:
  void SetUp() override {
    fillCodeFont();
    SetCharSize(12);
    b()[PlotLeft] = 60;
    b()[PlotBottom] = 250;
    b()[PlotWidth] = 480;
    b()[PlotHeight] = 180;
    b()[YAxisMax] = 100;
    b()[YAxisMin] = 0;
    b()[YAxisStep] = 25;
    b()[ShowLabels] = 0;
  }
};

TEST_F(Labels, ValueLabelsStandRightAlignedInThreeCellsAboveTheirTicks) {
  DrawValueLabels(0);
  Picture want;
  // 27 pixels left of PlotLeft, 9-pixel cells, at PlotBottom - 185, -140, ...
  const std::pair<const char*, int> labels[] = {{"100", 65}, {" 75", 110}, {" 50", 155}, {" 25", 200}, {"  0", 245}};
  for (const auto& [text, y] : labels) addCodeText(want, 33, y, text, 15, 9);
  EXPECT_EQ(inked(), want) << differences(want, inked());
  EXPECT_EQ(b()[CharPixels], 12) << "the cell is put back";
}

TEST_F(Labels, NegativeLabelsAreCutOnTheLeftAndKeepTheirSignOnTheRight) {
  b()[YAxisMin] = -100;
  b()[YAxisStep] = 50;
  b()[PlotHeight] = 200;
  b()[YLabelSide] = 2;
  DrawValueLabels(0);
  Picture want;
  const int ys[] = {45, 95, 145, 195, 245};
  const char* left[] = {"100", " 50", "  0", "-50", "100"};  // -100 keeps its last three characters
  const char* right[] = {"100", "50", "0", "-50", "-100"};
  for (int i = 0; i < 5; ++i) {
    addCodeText(want, 33, ys[i], left[i], 15, 9);
    addCodeText(want, 60 + 9 + 480, ys[i], right[i], 15, 9);
  }
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

TEST_F(Labels, BothCaptionsRunDownAndTheRightOneRoundsItsPadding) {
  b()[ShowLabels] = -1;
  b()[YLabelSide] = 2;
  b()[PlotHeight] = 14 * 12;  // 14 cells: 7 to spare for "PERCENT"
  DrawValueLabels(0);
  Picture want;
  // Labels every 42 pixels from PlotBottom - 5 - 168.
  const char* texts[] = {"100", " 75", " 50", " 25", "  0"};
  for (int i = 0; i < 5; ++i) {
    addCodeText(want, 33, 77 + 42 * i, texts[i], 15, 9);
    std::string right = texts[i];
    right.erase(0, right.find_first_not_of(' '));
    addCodeText(want, 549, 77 + 42 * i, right, 15, 9);
  }
  // The captions: 12 pixels per letter downwards from the plot's top, left
  // of the labels after 3 blanks, right of them after round(3.5) = 4.
  const int top = 250 - 168;
  addCodeText(want, 60 - 12 * 4, top + 3 * 12, "PERCENT", 2, 0, 12);
  addCodeText(want, 60 + 12 * 4 + 480, top + 4 * 12, "PERCENT", 2, 0, 12);
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

// With depth the left column moves back along the rotation and the right
// one stands at the far end of the depth edge, along the elevation. A
// rotation of 90 degrees (sine 1, cosine about 0) and an elevation of 0
// (sine 0, cosine 1) tell the two apart.
TEST_F(Labels, DepthShiftsTheLeftColumnByTheRotationAndTheRightOneByTheElevation) {
  b()[ShowLabels] = -1;
  b()[YLabelSide] = 2;
  b()[PlotLeft] = 100;
  b()[PlotWidth] = 40;
  SetViewAngles(90, 0);
  DrawValueLabels(-1);
  Picture want;
  const char* texts[] = {"100", " 75", " 50", " 25", "  0"};
  for (int i = 0; i < 5; ++i) {
    // Left: x = round(100 - 27 - 40 x 0.9999998) = 33, bottom round(245 - 40 x 0.0006) = 245.
    addCodeText(want, 33, 65 + 45 * i, texts[i], 15, 9);
    // Right: x = round(100 + 9 + 40 x 0) = 109, bottom round(245 + 40 x 1) = 285.
    std::string right = texts[i];
    right.erase(0, right.find_first_not_of(' '));
    addCodeText(want, 109, 105 + 45 * i, right, 15, 9);
  }
  // Captions after (15 - 7) \ 2 = 4 blanks: left at x round(max(100 - 48, 0) - 40) = 12,
  // y = 70; right at x round(100 + 48 + 0) = 148, y = round(70 + 40) = 110.
  addCodeText(want, 12, 70 + 4 * 12, "PERCENT", 2, 0, 12);
  addCodeText(want, 148, 110 + 4 * 12, "PERCENT", 2, 0, 12);
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

TEST_F(Labels, APlotLowerThanItsIntervalsGetsNoLabelsInsteadOfLoopingForever) {
  b()[PlotHeight] = 3;  // 4 intervals: a step of 0 pixels
  DrawValueLabels(0);
  EXPECT_TRUE(inked().empty());
}

TEST_F(Labels, CategoryAndPointLabelsStandUnderTheirColumns) {
  b()[ShowLabels] = -1;
  b()[ShowTicks] = -1;
  b()[GroupWidth] = 96;
  const auto labels = labelArray({"Months", "Jan", "Feb"});
  struct Case {
    const char* name;
    bool points;
    int16_t onEdges;
    int firstColumnX;
  } cases[] = {
      {"category", false, -1, 60 + 48},  // the column's centre: PointsOnEdges does not apply
      {"point, centred", true, 0, 60 + 48},
      {"point, on edges", true, -1, 60 + 1},
  };
  for (const auto& c : cases) {
    gfx().cls();
    b()[PointsOnEdges] = c.onEdges;
    if (c.points) {
      DrawPointLabels(labels, 2);
    } else {
      DrawCategoryLabels(labels, 2);
    }
    Picture want;
    // The title: (40 cells - 6) \ 2 = 17 blanks, then the text, one cell below the axis less 3.
    addCodeText(want, 60 + 17 * 12, 250 + 12 - 3, "Months", 2, 12);
    for (int k = 0; k < 2; ++k) {
      const int x = c.firstColumnX + 96 * k;
      addBox(want, x, 250, x, 255, 15);  // the tick
      addCodeText(want, x - 18, 250 + 24, k == 0 ? "Jan" : "Feb", 15, 12);
    }
    EXPECT_EQ(inked(), want) << c.name << "\n" << differences(want, inked());
  }
  gfx().cls();
  b()[ShowLabels] = 0;
  DrawCategoryLabels(labels, 2);
  DrawPointLabels(labels, 2);
  EXPECT_TRUE(inked().empty());
}

TEST_F(Labels, LegendBoxesFillTwoColumnsAndRepeatTheTiles) {
  b()[ShowLabels] = -1;
  b().FillTiles.redim(Bounds{0, 2});
  b().FillTiles(1) = solidTile(4);
  b().FillTiles(2) = solidTile(2);
  DrawLegendBoxes(labelArray({"Series", "A", "B", "C", "D", "E"}), 5);

  Picture want;
  addCodeText(want, 60, 250 + 36 + 4, "Series", 2, 12);
  struct Entry {
    int x, y, tileColour;
    const char* label;
  } entries[] = {
      {40, 310, 4, "A"}, {320, 310, 2, "B"},  // row 5: entries 1 and 2
      {40, 322, 4, "C"}, {320, 322, 2, "D"},  // row 6
      {40, 334, 4, "E"},                      // row 7: the tiles start again
  };
  for (const auto& e : entries) {
    addBox(want, e.x, e.y, e.x + 12, e.y + 11, 15);
    addBox(want, e.x + 1, e.y + 1, e.x + 11, e.y + 10, e.tileColour);
    addCodeText(want, e.x + 24, e.y - 1, e.label, 15, 12);
  }
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

TEST_F(Labels, LegendLinesCycleThroughTheColours) {
  b()[ShowLabels] = -1;
  Array<int16_t> styles(Bounds{0, 2});
  styles(1) = -1;                            // solid
  styles(2) = static_cast<int16_t>(0xAAAA);  // every other pixel, from the first
  const auto labels = labelArray({"Lines", "A", "B", "C", "D", "E"});
  struct Case {
    int16_t colourCount;
    int colours[5];
  } cases[] = {{4, {1, 2, 3, 4, 1}}, {1, {1, 1, 1, 1, 1}}, {2, {1, 2, 1, 2, 1}}};
  for (const auto& c : cases) {
    gfx().cls();
    DrawLegendLines(labels, 5, styles, c.colourCount);
    Picture want;
    addCodeText(want, 60, 290, "Lines", 2, 12);
    const int xs[] = {40, 320, 40, 320, 40};
    const int ys[] = {310, 310, 322, 322, 334};
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int k = 0; k < 5; ++k) {
      for (int dx = 0; dx <= 15; ++dx) {
        if (k % 2 == 0 || dx % 2 == 0) want[{xs[k] + dx, ys[k] + 6}] = c.colours[k];
      }
      addCodeText(want, xs[k] + 20, ys[k] - 1, names[k], c.colours[k], 12);
    }
    EXPECT_EQ(inked(), want) << "colour count " << c.colourCount << "\n" << differences(want, inked());
  }
}

TEST_F(Labels, AnEmptyTileSetStopsWithDivisionByZero) {
  b()[ShowLabels] = -1;
  b().FillTiles.redim(Bounds{0, 0});
  const std::string error = runtimeError([&] { DrawLegendBoxes(labelArray({"S", "A"}), 1); });
  EXPECT_NE(error.find("Division by zero"), std::string::npos) << error;
}

}  // namespace
