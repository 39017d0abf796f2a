// The scientific screens of the chart demonstration, run in the test's own
// process: the curve fit drawn over its raw data, its messages (boxes, or
// text on the CGA's bottom row), the prompts and Escape, and the sample
// surfaces.
#include "showplot/science_steps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "charts/support.hpp"
#include "tests/charts/charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;
using showplot::hillBandColour;

constexpr pc::KeyWord kSpace{' ', 0x39};
constexpr pc::KeyWord kEscape{27, 0x01};

// A font in which every character but the blank is a solid 8 x 8 block, so
// that text shows as ink of its colour; the options of the demonstration's
// start-up that the screens rely on.
class Screens : public ChartTest {
 protected:
  void SetUp() override { start(pc::AdapterKind::Vga, video::kVgaColour); }
  void start(pc::AdapterKind adapter, int16_t code) {
    boot(adapter, code);
    fillFont(stroke(0, 0, 7, 7));
    b()[ShowLabels] = -1;
    b()[DrawFrame] = -1;
    b()[TitleAlign] = 2;
    SetCharSize(12);
  }
  // Keys for the prompts, and the screen as each prompt shows it.
  void answer(std::vector<pc::KeyWord> keys) {
    rig().host.keys = std::move(keys);
    rig().host.onPoll = [this](pc::Machine&) {
      if (screens_.size() < rig().host.promptTimes.size()) screens_.push_back(inked());
    };
  }
  static int count(const Picture& p, int colour) {
    return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const auto& e) { return e.second == colour; }));
  }
  static Picture region(const Picture& p, int x0, int y0, int x1, int y1) {
    Picture r;
    for (const auto& [xy, c] : p) {
      if (xy.first >= x0 && xy.first <= x1 && xy.second >= y0 && xy.second <= y1) r[xy] = c;
    }
    return r;
  }
  std::vector<Picture> screens_;
};

TEST_F(Screens, TheFittedCurvesAreDrawnOverTheRawData) {
  answer({kSpace, kSpace});
  ASSERT_EQ(runtimeError([] { showplot::ShowCurveFitting(); }), "");
  ASSERT_EQ(screens_.size(), 2u);
  const Picture& fit = screens_[0];
  // The raw readings stay as green squares: depth 0..19 over 24 pixels a
  // metre (top 20 on 480 pixels), salinity 14 pixels a unit (top 20 on 280).
  const int readings[][2] = {{1, 1},   {2, 1},   {3, 2},   {4, 3},   {5, 6},   {6, 10},  {7, 9},
                             {8, 10},  {9, 9},   {10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12},
                             {15, 11}, {16, 12}, {17, 14}, {18, 18}, {19, 19}};
  for (const auto& r : readings) {
    const int x = 70 + 24 * r[0], y = 360 - 14 * r[1];
    // (The fitted lines may cross a square, but not hide it.)
    EXPECT_GE(count(region(fit, x - 1, y - 1, x + 1, y + 1), 2), 3) << "reading at depth " << r[0];
  }
  // The two fits as lines in colours 3 and 4 across the plot, and the
  // title of the first chart still at the top: the screen was not cleared.
  EXPECT_GT(count(region(fit, 71, 80, 550, 400), 3), 400);
  EXPECT_GT(count(region(fit, 71, 80, 550, 400), 4), 400);
  // Each curve through its fit's values at the readings' depths: the
  // third-order fit in colour 3, the sixth-order one in colour 4 (the
  // values of the least-squares polynomials worked out exactly from the
  // normal equations, outside this program).
  struct Vertex {
    int depth;
    double cubic, sixth;
  } vertices[] = {{0, -1.8268, 0.3829}, {3, 4.0404, 2.4953}, {8, 8.7677, 9.8679}, {15, 12.8001, 11.8034}};
  for (const auto& v : vertices) {
    const int x = 70 + 24 * v.depth;
    EXPECT_EQ(fit.at({x, static_cast<int>(std::lround(360 - 14 * v.cubic))}), 3) << "depth " << v.depth;
    EXPECT_EQ(fit.at({x, static_cast<int>(std::lround(360 - 14 * v.sixth))}), 4) << "depth " << v.depth;
  }
  EXPECT_GT(count(region(fit, 140, 0, 639, 60), 9), 1000) << "the title";
  // The green axis titles of the first chart are there too.
  EXPECT_GT(count(region(fit, 70, 50, 550, 70), 2), 100) << "Depth (Meters)";
  EXPECT_GT(count(region(fit, 560, 80, 580, 360), 2), 100) << "Salinity";
  // The legend: a sample line for each of the four series, in its colour,
  // the raw data and the fits named beside theirs.
  for (int k = 0; k < 4; ++k) {
    const int x = 70 + 240 * (k % 2), y = 360 + 12 * (k / 2 + 3) + 4;
    EXPECT_EQ(count(region(fit, x - 15, y, x, y), k + 1), 16) << "legend sample " << k + 1;
  }
  // "Drawing fitted data" has been taken off, and its box with it: a black
  // 21 x 2 cell box a quarter down the screen (top 120 - 12), frame and all.
  EXPECT_TRUE(region(fit, 193, 107, 447, 133).empty());

  // The notice before the next chart: two lines in a box of 16 x 3 cells
  // with a 4-pixel frame in colour 9, centred 60 % down (top 288 - 18).
  const Picture& notice = screens_[1];
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(notice.at({224 - d, 270 - d}), 9) << d;
    EXPECT_EQ(notice.at({416 + d, 306 + d}), 9) << d;
  }
  EXPECT_EQ(notice.count({224 - 4, 270 - 4}), 0u);
  EXPECT_GT(count(region(notice, 225, 271, 415, 305), 14), 500) << "its text";
}

TEST_F(Screens, OnTheCgaTheFitMessagesAreTextOnTheBottomRow) {
  start(pc::AdapterKind::Cga, video::kCgaHigh);
  // The 8 x 8 cells of row 25: y 192..199. A cell is inked when its letter
  // is; blanks and cells past the message are not.
  const auto cells = [] {
    std::string row;
    for (int column = 0; column < 80; ++column) {
      bool ink = false;
      for (int y = 192; y < 200; ++y) {
        for (int x = 8 * column; x < 8 * column + 8; ++x) ink = ink || pixel(x, y) > 0;
      }
      row += ink ? '#' : '.';
    }
    return row.substr(0, row.find_last_of('#') + 1);
  };
  showplot::ShowFitMessage("Fitting raw data");
  EXPECT_EQ(cells(), "#######.###.####");
  EXPECT_TRUE(region(inked(), 0, 0, 639, 191).empty()) << "no box";
  showplot::ReplaceFitMessage("Drawing fitted data");
  EXPECT_EQ(cells(), "#######.######.####");
  showplot::RemoveFitMessage("Drawing fitted data");
  EXPECT_TRUE(inked().empty());
  EXPECT_EQ(showplot::depthTitle(video::kCgaHigh), "") << "and the depth axis has no title";
  EXPECT_EQ(showplot::depthTitle(video::kEgaColour), "Depth (Meters)");
}

TEST_F(Screens, OnTheCgaTheFitScreenKeepsItsBottomRowForThePrompt) {
  // The whole screen on the CGA: when the prompt comes, "Drawing fitted
  // data" has been blanked out of row 25 (y 192..199) and nothing but the
  // prompt, from column 60 (x 472) on, stands there; the chart has not
  // moved up a row (its x axis is still at y 135).
  start(pc::AdapterKind::Cga, video::kCgaHigh);
  answer({kSpace, kSpace});
  ASSERT_EQ(runtimeError([] { showplot::ShowCurveFitting(); }), "");
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_TRUE(region(screens_[0], 0, 192, 471, 199).empty());
  EXPECT_FALSE(region(screens_[0], 472, 192, 639, 199).empty()) << "the prompt";
  EXPECT_EQ(count(region(screens_[0], 51, 135, 529, 135), 1), 479) << "the x axis";
}

TEST_F(Screens, ElsewhereTheFitMessagesAreBoxes) {
  start(pc::AdapterKind::Ega, video::kEgaColour);
  // A 18 x 2 cell box centred a quarter down the 350 lines: top round(87.5
  // - 12) = 76 (halves to even), 2-pixel frame in colour 9, text in 14.
  showplot::ShowFitMessage("Fitting raw data");
  EXPECT_EQ(pixel(212, 76), 9);
  EXPECT_EQ(pixel(211, 75), 9);
  EXPECT_EQ(pixel(428, 100), 9);
  EXPECT_GT(count(inked(), 14), 200);
  EXPECT_TRUE(region(inked(), 0, 192, 639, 349).empty()) << "nothing on the bottom row";
  // The second message's box is wider (21 cells): erased first, it covers
  // the first box, frame and all.
  showplot::ReplaceFitMessage("Drawing fitted data");
  EXPECT_EQ(pixel(211, 95), 0) << "the first box's frame";
  EXPECT_EQ(pixel(194, 76), 9);
  EXPECT_EQ(pixel(193, 75), 9);
  showplot::RemoveFitMessage("Drawing fitted data");
  EXPECT_TRUE(inked().empty());
}

TEST_F(Screens, TheScreensRunOnEveryAdapterAndStopAtEscape) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
  } cases[] = {{pc::AdapterKind::Vga, 8},     {pc::AdapterKind::VgaMono, 7}, {pc::AdapterKind::Ega, 5},
               {pc::AdapterKind::EgaMono, 1}, {pc::AdapterKind::Cga, 6},     {pc::AdapterKind::Hercules, 2},
               {pc::AdapterKind::Mcga, 6}};
  for (const auto& c : cases) {
    start(c.adapter, c.code);
    screens_.clear();
    answer(std::vector<pc::KeyWord>(9, kSpace));
    EXPECT_EQ(runtimeError([] { showplot::RunScienceSteps(); }), "") << "code " << c.code;
    // Two steady prompts after the fit, two after the semi-log chart, one
    // after the log-log chart, one after each of the four surfaces.
    EXPECT_EQ(rig().host.promptTimes.size(), 9u) << "code " << c.code;
    EXPECT_TRUE(rig().host.keys.empty()) << "code " << c.code;
    EXPECT_EQ(b()[DrawFrame], 0);
    EXPECT_EQ(b()[GridColour], 7);
  }
  // Escape at the third prompt (after the semi-log chart) ends the program
  // there: no log-log chart, the semi-log chart stays on the screen.
  start(pc::AdapterKind::Vga, 8);
  screens_.clear();
  answer({kSpace, kSpace, kEscape, kSpace});
  EXPECT_EQ(runtimeError([] { showplot::RunScienceSteps(); }), "(normal end)");
  EXPECT_EQ(rig().host.promptTimes.size(), 3u);
  EXPECT_EQ(rig().host.keys.size(), 1u) << "the key after Escape is never read";
  EXPECT_GT(count(region(inked(), 71, 80, 549, 359), 7), 2000) << "the semi-log chart's grid";
}

TEST(Hill, HeightsFromTheBandsUpGetTheLastBandsColour) {
  struct Case {
    float height;
    int16_t colour;
  } cases[] = {
      {0, 1},      {4.4F, 1}, {4.5F, 2},   {9, 2},      {13.5F, 2}, {18, 8},     {27, 6},    {36, 10},
      {40.5F, 11}, {45, 11},  {49.4F, 11}, {49.5F, 11}, {50, 11},   {58.5F, 11}, {1000, 11},
  };
  for (const auto& c : cases) EXPECT_EQ(hillBandColour(c.height), c.colour) << c.height;
}

TEST(Hill, IsTheSameOnEveryRunAndColouredByItsBands) {
  std::vector<float> first;
  for (int run = 0; run < 2; ++run) {
    Rig rig(configFor(pc::AdapterKind::Vga));
    const showplot::Surface hill = showplot::hill();
    std::vector<float> heights(hill.heights.elements().begin(), hill.heights.elements().end());
    if (run == 0) {
      first = heights;
    } else {
      EXPECT_EQ(heights, first);
    }
    ASSERT_EQ(hill.heights.ubound(1), 40);
    ASSERT_EQ(hill.cellColours.ubound(), 1600);
    for (int a = 1; a <= 40; ++a) {
      for (int b = 1; b <= 40; ++b) {
        ASSERT_EQ(hill.cellColours((a - 1) * 40 + b), hillBandColour(hill.heights(a, b))) << a << "," << b;
      }
    }
    for (int b = 1; b <= 40; ++b) EXPECT_EQ(hill.heights(40, b), 3) << "every column of the hill starts at 3";
  }
}

TEST(Sheets, TheTwisterIsPlainBelowTheEga) {
  Rig rig(configFor(pc::AdapterKind::Hercules));
  const showplot::Surface plain = showplot::twister(video::kHercules);
  const showplot::Surface coloured = showplot::twister(video::kEgaColour);
  for (int k = 1; k <= 208; ++k) {
    EXPECT_EQ(plain.cellColours(k), 2) << k;
    EXPECT_EQ(coloured.cellColours(k), (k - 1) % 14 + 1) << k;
  }
  // 3 (13 - a) + 2 (16 - b), folded over where both pass 7.
  EXPECT_EQ(coloured.heights(1, 1), 66);
  EXPECT_EQ(coloured.heights(7, 16), 18);
  EXPECT_EQ(coloured.heights(8, 8), (35 - (15 + 16)) * 3);
  EXPECT_EQ(coloured.heights(13, 16), 105);
}

TEST(Sheets, OneSheetAndTheSineWave) {
  Rig rig(configFor(pc::AdapterKind::Vga));
  // 0.8 (-20 - |b - 8|^2 + |a - 7|^3) at row a, column b; the patches
  // alternate colour 2 (odd) and 15 (even).
  const showplot::Surface sheet = showplot::oneSheet();
  ASSERT_EQ(sheet.heights.ubound(1), 13);
  ASSERT_EQ(sheet.heights.ubound(2), 16);
  EXPECT_NEAR(sheet.heights(1, 13), 136.8, 1e-4);
  EXPECT_NEAR(sheet.heights(13, 1), 117.6, 1e-4);
  EXPECT_NEAR(sheet.heights(7, 8), -16, 1e-4);
  ASSERT_EQ(sheet.cellColours.ubound(), 208);
  for (auto [k, colour] : {std::pair{1, 2}, {2, 15}, {207, 2}, {208, 15}}) EXPECT_EQ(sheet.cellColours(k), colour) << k;
  // 50 (SIN(.44625 b - 2) + SIN(.5492308 a - 2)) + 75, the values worked
  // out in double precision; bands of 15 patches in colours 0 and 2.
  const showplot::Surface wave = showplot::sineWave();
  EXPECT_NEAR(wave.heights(1, 1), -24.633005, 1e-3);
  EXPECT_NEAR(wave.heights(1, 16), -20.138222, 1e-3);
  EXPECT_NEAR(wave.heights(13, 1), -20.490680, 1e-3);
  EXPECT_NEAR(wave.heights(7, 8), 173.137242, 1e-3);
  for (auto [k, colour] : {std::pair{1, 0}, {15, 0}, {16, 2}, {30, 2}, {31, 0}, {181, 0}, {208, 2}}) {
    EXPECT_EQ(wave.cellColours(k), colour) << k;
  }
}

}  // namespace
