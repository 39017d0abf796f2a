// Stroke text: thickness, scale, shadows, slant, the turned glyphs of the
// vertical captions, titles and boxed messages.
#include <gtest/gtest.h>

#include "charts/boxtext.hpp"
#include "charts/display.hpp"
#include "charts/drawtext.hpp"
#include "charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;

class Text : public ChartTest {
 protected:
  void SetUp() override {
    SetCharSize(12);
    b()[CharSlant] = 90;
  }
};

TEST_F(Text, StrokesThickenWithTheScaleTheLargeFlagAndHeavyText) {
  fillFont(dot(0, 0));
  struct Case {
    double scale;
    int16_t heavy;
    int extra;  // pixels added to the 1-pixel stroke
  } cases[] = {
      {1.0, 0, 0},                                           // floor(0.9)
      {1.5, 0, 2},                                           // floor(1.4) + the large flag's floor(1.5) \ 10 + 1
      {1.0, -1, 1},                                          // HeavyText: floor(1.0) \ 3 + 1
      {1.4, 0, 1},                                           // below the large flag
      {1.45, 0, 2}, {3.0, 0, 3}, {3.0, -1, 5}, {0.0, 0, 0},  // scales below 0.001 draw at 1.0
      {-2.0, 0, 0},
  };
  for (const auto& c : cases) {
    gfx().cls();
    b()[HeavyText] = c.heavy;
    DrawText(100, 100, "A", 0, 15, c.scale);
    Picture want;
    addBox(want, 100, 100, 100 + c.extra, 100 + c.extra, 15);
    EXPECT_EQ(inked(), want) << "scale " << c.scale << " heavy " << c.heavy << "\n" << differences(want, inked());
  }
}

TEST_F(Text, AScaleOfZeroPlacesTheGridAtScaleOne) {
  fillFont(dot(4, 7) + stroke(2, 1, 5, 1));
  DrawText(100, 100, "AB", 0, 15, 0);
  Picture want;
  for (int x : {100, 112}) {
    want[{x + 4, 100 + 7}] = 15;
    addBox(want, x + 2, 101, x + 5, 101, 15);
  }
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

TEST_F(Text, ColourWithBitSevenDrawsAShadowFirst) {
  fillFont(dot(0, 0));
  b()[ShadowColour] = 4;
  DrawText(100, 100, "A", 0, 140, 3.0);
  Picture want;
  // t = 3 at scale 3; the shadow is offset by (round(2.8), round(1.9)).
  addBox(want, 103, 102, 106, 105, 4);
  addBox(want, 100, 100, 103, 103, 12);  // colour 140 without bit 7, over the shadow
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

TEST_F(Text, CharactersWithoutAGlyphDrawNothingButAdvance) {
  fillCodeFont();
  DrawText(100, 100, std::string("A\x01") + "\xC8" + "B", 0, 15, 1.0);
  Picture want;
  addCodeText(want, 100, 100, "A", 15, 12);
  addCodeText(want, 136, 100, "B", 15, 12);
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

TEST_F(Text, ASlantOtherThanNinetyShearsUprightTextToTheRight) {
  setGlyph('I', stroke(4, 0, 4, 12));
  DrawText(100, 100, "I", 0, 15, 1.0);
  Picture upright;
  addBox(upright, 104, 100, 104, 112, 15);
  EXPECT_EQ(inked(), upright) << differences(upright, inked());

  gfx().cls();
  b()[CharSlant] = 60;
  DrawText(100, 100, "I", 0, 15, 1.0);
  // The stroke's top stays; its foot moves left by half its height: the
  // glyph leans to the right.
  const Picture slanted = inked();
  EXPECT_EQ(pixel(104, 100), 15);
  EXPECT_EQ(pixel(98, 112), 15);
  EXPECT_EQ(pixel(104, 112), 0);
  int lastX = 104;
  for (int y = 100; y <= 112; ++y) {
    int count = 0;
    for (int x = 90; x <= 110; ++x) {
      if (pixel(x, y) == 15) {
        ++count;
        EXPECT_LE(x, lastX) << "row " << y;
        lastX = x;
      }
    }
    EXPECT_EQ(count, 1) << "row " << y;
  }
  EXPECT_EQ(slanted.size(), 13u);
}

TEST_F(Text, TextAtAnAngleAdvancesAlongItAndShearsEachGlyphByTheSine) {
  // At 10 degrees a cell of 12 advances by (round(11.82), round(2.08)) =
  // (12, 2), upwards on the screen.
  fillFont(dot(0, 0));
  b()[ShadowColour] = 4;
  DrawText(100, 100, "AAA", 10, 15, 1.0);
  DrawText(100, 200, "A", 10, 140, 1.0);
  Picture want{{{100, 100}, 15}, {{112, 98}, 15}, {{124, 96}, 15}};
  // The shadow: offset (round(1.6), round(1.3)), then the text in colour 12.
  want[{102, 201}] = 4;
  want[{100, 200}] = 12;
  EXPECT_EQ(inked(), want) << differences(want, inked());

  // A point keeps its own coordinate and moves by the other one times the
  // sine (0.1736): the foot of a 10-row bar moves 2 right, the end of a
  // 10-column bar 2 up.
  gfx().cls();
  setGlyph('I', stroke(0, 0, 0, 10));
  setGlyph('-', stroke(0, 0, 10, 0));
  DrawText(100, 100, "I", 10, 15, 1.0);
  DrawText(200, 100, "-", 10, 15, 1.0);
  const Picture drawn = inked();
  for (auto [x, y] : {std::pair{100, 100}, {102, 110}, {200, 100}, {210, 98}}) {
    EXPECT_EQ(pixel(x, y), 15) << x << "," << y;
  }
  EXPECT_EQ(pixel(100, 110), 0);
  EXPECT_EQ(pixel(210, 100), 0);
  EXPECT_EQ(drawn.size(), 22u) << "two one-pixel lines of 11 pixels";
}

TEST_F(Text, RotatedTextTurnsGlyphsByTheColourRange) {
  // A bar along the top of the grid and a dot below its start show how a
  // glyph lies.
  fillFont(stroke(0, 0, 6, 0) + dot(0, 4));
  struct Case {
    const char* name;
    int16_t colour;
    int barX1, barY1, barX2, barY2, dotX, dotY;  // relative to the character's place
  } cases[] = {
      {"upright", 2, 0, 0, 6, 0, 0, 4},
      {"reading bottom to top", 2 + 512, 0, -6, 0, 0, 4, 0},
      {"reading top to bottom", 2 + 256, 0, 0, 0, 6, -4, 0},
  };
  for (const auto& c : cases) {
    gfx().cls();
    DrawRotatedText(100, 100, "AA", -90, c.colour, 1.0);
    Picture want;
    for (int y : {100, 112}) {  // angle -90: the characters stack downwards, one cell apart
      addBox(want, 100 + c.barX1, y + c.barY1, 100 + c.barX2, y + c.barY2, 2);
      want[{100 + c.dotX, y + c.dotY}] = 2;
    }
    EXPECT_EQ(inked(), want) << c.name << "\n" << differences(want, inked());
  }
}

TEST_F(Text, RotatedTextIsSmallerOutsideTheFullResolutionModes) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    bool rotated;
    int barEnd;
  } cases[] = {
      {pc::AdapterKind::Vga, 5, true, 10}, {pc::AdapterKind::Vga, 8, true, 10},  {pc::AdapterKind::Vga, 6, true, 7},
      {pc::AdapterKind::Vga, 4, true, 7},  {pc::AdapterKind::Vga, 6, false, 10},  // DrawText keeps the full scale
  };
  for (const auto& c : cases) {
    boot(c.adapter, c.code);
    fillFont(stroke(0, 0, 10, 0));
    if (c.rotated) {
      DrawRotatedText(100, 50, "A", 0, 1, 1.0);
    } else {
      DrawText(100, 50, "A", 0, 1, 1.0);
    }
    Picture want;
    addBox(want, 100, 50, 100 + c.barEnd, 50, 1);
    EXPECT_EQ(inked(), want) << "code " << c.code << (c.rotated ? " rotated" : " upright") << "\n"
                             << differences(want, inked());
  }
}

struct TitleCase {
  const char* name;
  pc::AdapterKind adapter;
  int16_t code;
  int16_t titleSize;
  int16_t align;
  std::string title;
  std::vector<std::pair<int, int>> lineStarts;  // (x, y) of each line
  int cell;
  int extra;   // stroke thickening at the title's scale
  int colour;  // TitleColour 9 as the mode shows it
};

// The case as the test's name and a failure show it.
void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.name << ": code " << c.code << ", size " << c.titleSize << ", align " << c.align << ", " << c.title;
}

class Title : public ChartTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(Title, LinesAreCentredOnOnePointOfTheBlock) {
  const TitleCase& c = GetParam();
  boot(c.adapter, c.code);
  fillFont(dot(0, 0));
  SetCharSize(12);
  const int16_t cellBefore = b()[CharPixels];
  b()[ShowTitle] = -1;
  b()[TitleColour] = 9;
  b()[TitleSize] = c.titleSize;
  b()[TitleAlign] = c.align;
  DrawTitle(c.title);

  Picture want;
  size_t from = 0;
  for (const auto& [x, y] : c.lineStarts) {
    const size_t cut = c.title.find('_', from);
    const std::string line = c.title.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    from = cut + 1;
    for (size_t i = 0; i < line.size(); ++i) {
      const int cx = x + static_cast<int>(i) * c.cell;
      addBox(want, cx, y, cx + c.extra, y + c.extra, c.colour);
    }
  }
  EXPECT_EQ(inked(), want) << differences(want, inked());
  EXPECT_EQ(b()[CharPixels], cellBefore);
}

// "Line_Graphs" at scale 2.1 in cells of 21: the block of 6 cells is
// centred on xc; "Line" starts at xc - 42, "Graphs" at xc - 63 one line
// (23 pixels) lower.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Title,
    ::testing::Values(
        // Right: xc = 639 - 63 - 4, so the last cell ends at 635, 4 pixels before 639.
        TitleCase{"right", pc::AdapterKind::Vga, 5, 0, 2, "Line_Graphs", {{530, 0}, {509, 23}}, 21, 3, 9},
        TitleCase{"left", pc::AdapterKind::Vga, 5, 0, 0, "Line_Graphs", {{25, 0}, {4, 23}}, 21, 3, 9},
        TitleCase{"centred", pc::AdapterKind::Vga, 5, 0, 1, "Line_Graphs", {{277, 0}, {256, 23}}, 21, 3, 9},
        // TitleSize 4: scale 4.0 in cells of 40.
        TitleCase{"size 4", pc::AdapterKind::Vga, 5, 4, 2, "AB", {{555, 0}}, 40, 4, 9},
        // Code 6: cell round(16.8) = 17, scale 1.68.
        TitleCase{"medium", pc::AdapterKind::Vga, 6, 0, 2, "Title", {{551, 0}}, 17, 2, 1},
        // Code 4: against 319 in cells of round(12.6) = 13 at scale 1.26.
        TitleCase{"low", pc::AdapterKind::Vga, 4, 0, 2, "Title", {{251, 0}}, 13, 1, 3},
        // A trailing separator starts no line.
        TitleCase{"trailing separator", pc::AdapterKind::Vga, 5, 0, 2, "Line_", {{551, 0}}, 21, 3, 9}),
    [](const ::testing::TestParamInfo<TitleCase>& param) {
      std::string n = param.param.name;
      for (char& ch : n) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST_F(Text, NoTitleWhenShowTitleIsOff) {
  fillFont(dot(0, 0));
  b()[ShowTitle] = 0;
  DrawTitle("Line_Graphs");
  EXPECT_TRUE(inked().empty());
}

class BoxedText : public ChartTest {
 protected:
  void SetUp() override {
    fillCodeFont();
    SetCharSize(12);
  }
};

TEST_F(BoxedText, TwoLinesMakeABoxOfSixteenByThreeCells) {
  int16_t height = 60;
  DrawBoxedText("Prepare For_Semi-Log Graph", 9230, 0, height, 1, 3);
  // 16 x 12 wide, 3 x 12 high, centred on x 320, its middle at 60% of 350.
  const int left = 320 - 96, right = 320 + 96, top = 210 - 18, bottom = top + 36;
  EXPECT_EQ(height, top) << "the box's top is written back";
  Picture want;
  for (int d = 0; d <= 3; ++d) {
    for (int x = left - d; x <= right + d; ++x) want[{x, top - d}] = want[{x, bottom + d}] = 9;
    for (int y = top - d; y <= bottom + d; ++y) want[{left - d, y}] = want[{right + d, y}] = 9;
  }
  // Centred lines: x = 320 - (len \ 2) cells, y = top + 12 j - 6.
  addCodeText(want, 320 - 5 * 12, top + 6, "Prepare For", 14, 12);
  addCodeText(want, 320 - 7 * 12, top + 18, "Semi-Log Graph", 14, 12);
  EXPECT_EQ(inked(), want) << differences(want, inked());

  height = 60;
  DrawBoxedText("Prepare For_Semi-Log Graph", 0, 0, height, 1, 3);
  EXPECT_TRUE(inked().empty()) << "drawing again in colour 0 leaves the screen as it was";
}

TEST_F(BoxedText, PlacesAndTheRoundingOfTheTop) {
  struct Case {
    int16_t size, place, height;
    int frameLeft, top;
  } cases[] = {
      {12, 0, 25, 320 - 24, 76},  // round(87.5 - 12): halves to even give 76
      {11, 0, 25, 320 - 22, 76},  // round(76.5) = 76, not 77
      {12, 1, 25, 6, 76},         // centre at W \ 2 + CharSize \ 2
      {12, 2, 25, 640 - 30 - 24, 76},
  };
  for (const auto& c : cases) {
    gfx().cls();
    SetCharSize(c.size);
    int16_t height = c.height;
    DrawBoxedText("AB", 9 * 1024 + 14, c.place, height, 0, 0);
    EXPECT_EQ(height, c.top) << "size " << c.size << " place " << c.place;
    EXPECT_EQ(pixel(c.frameLeft, c.top), 9) << "size " << c.size << " place " << c.place;
    EXPECT_EQ(pixel(c.frameLeft - 1, c.top), 0) << "size " << c.size << " place " << c.place;
  }
}

TEST_F(BoxedText, AHeightWhoseProductLeavesSixteenBitsStopsWithOverflow) {
  int16_t height = 94;  // 94 x 350 = 32900
  const std::string error = runtimeError([&] { DrawBoxedText("AB", 9230, 0, height, 0, 0); });
  EXPECT_NE(error.find("Overflow"), std::string::npos) << error;
}

}  // namespace
