// The business part of the chart sequence in the test's own process: its
// sample data, the options each screen leaves for the next and those a
// shared screen changes between its charts, the plot rectangles of the
// shared screens, and the prompt after every screen.
#include "showplot/business.hpp"

#include <gtest/gtest.h>

#include "charts/support.hpp"
#include "showplot/startup.hpp"
#include "tests/charts/charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;
using showplot::BusinessScreen;

class Business : public ::testing::Test {
 protected:
  Business() {
    writeFile(dir_.path() / "EGA.GFN", fontFileBytes(16, {}));
    writeFile(dir_.path() / "CGA.GFN", fontFileBytes(16, {}));
  }
  std::unique_ptr<Rig> start(pc::AdapterKind adapter) {
    auto rig = std::make_unique<Rig>(configFor(adapter, dir_.path()));
    EXPECT_EQ(runtimeError([] { showplot::StartUp(); }), "");
    return rig;
  }
  ScratchDir dir_;
};

TEST_F(Business, TheSampleDataIsReadOneProductARow) {
  auto rig = start(pc::AdapterKind::Vga);
  const showplot::BusinessData d = showplot::ReadBusinessData();
  EXPECT_EQ(d.ProductSales.ubound(1), 3);
  EXPECT_EQ(d.ProductSales.ubound(2), 6);
  const float sales[6][3] = {{72, 70, 98}, {20, 42, 74}, {34, 32, 70}, {42, 34, 60}, {22, 12, 37}, {10, 37, 52}};
  for (int p = 1; p <= 6; ++p) {
    for (int m = 1; m <= 3; ++m)
      EXPECT_EQ(d.ProductSales(m, p), sales[p - 1][m - 1]) << "month " << m << " product " << p;
  }
  const float half[] = {11, 19, 30, 45, 78, 92};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(d.HalfYearSales(i), half[i - 1]) << i;
  EXPECT_EQ(d.MonthLabels(1), "SALES");
  EXPECT_EQ(d.MonthLabels(4), "Mar");
  EXPECT_EQ(d.ProductLabels(1), "PRODUCTS");
  EXPECT_EQ(d.ProductLabels(2), "Product X");
  EXPECT_EQ(d.ProductLabels(7), "Product C");
  EXPECT_EQ(d.HalfYearLabels(7), "June");
}

// What each screen leaves behind, from the start-up's defaults on. The
// high-low-close charts of screen 6 still have ShowLabels 0 from screen 5.
struct Options {
  int16_t labels, fillPlot, onEdges, depth, titleSize, showTitle, stagger, legendBoxes, frame, rotation, explode;
  const char* title;
};

TEST_F(Business, EachScreenLeavesItsOptionsToTheNext) {
  const Options after[] = {
      {-1, 0, 0, -1, 0, -1, -1, -1, -1, 80, 1, "Line_Graphs"},
      {-1, -1, -1, -1, 0, -1, -1, -1, -1, 80, 1, "Area_Charts"},
      {0, -1, -1, -1, 0, -1, -1, -1, -1, 80, 1, "Bar_Graphs"},
      {-1, -1, -1, -1, 0, -1, -1, -1, -1, 80, 1, "Stacked_Bars"},
      {0, -1, -1, -1, 0, -1, -1, -1, -1, 80, 1, "Layered_Bars"},
      {0, 0, -1, -1, 0, -1, -1, 0, -1, 80, 1, "High-Low-Close_Graphs"},
      {-1, -1, -1, -1, 0, -1, -1, 0, -1, 80, 1, "3D Graphs"},
      {-1, -1, -1, -1, 0, -1, -1, 0, -1, 50, 1, "3D Graphs"},
      {-1, -1, -1, -1, 0, -1, -1, 0, -1, 70, 1, "3D Graphs"},
      {-1, -1, -1, -1, 0, -1, -1, 0, -1, 60, 2, "3D Graphs"},
  };
  auto rig = start(pc::AdapterKind::Vga);
  showplot::BusinessData d = showplot::ReadBusinessData();
  for (int i = 1; i <= showplot::kBusinessScreenCount; ++i) {
    ASSERT_EQ(runtimeError([&] { showplot::DrawBusinessScreen(static_cast<BusinessScreen>(i), d); }), "");
    const ChartBlock& b = block();
    const Options& w = after[i - 1];
    const Options got{b[ShowLabels],    b[FillPlotArea], b[PointsOnEdges], b[BarDepth],     b[TitleSize],  b[ShowTitle],
                      b[StaggerLayers], b[LegendBoxes],  b[DrawFrame],     b[ViewRotation], b[PieExplode], nullptr};
    EXPECT_EQ(got.labels, w.labels) << "screen " << i;
    EXPECT_EQ(got.fillPlot, w.fillPlot) << "screen " << i;
    EXPECT_EQ(got.onEdges, w.onEdges) << "screen " << i;
    EXPECT_EQ(got.depth, w.depth) << "screen " << i;
    EXPECT_EQ(got.titleSize, w.titleSize) << "screen " << i;
    EXPECT_EQ(got.showTitle, w.showTitle) << "screen " << i;
    EXPECT_EQ(got.stagger, w.stagger) << "screen " << i;
    EXPECT_EQ(got.legendBoxes, w.legendBoxes) << "screen " << i;
    EXPECT_EQ(got.frame, w.frame) << "screen " << i;
    EXPECT_EQ(got.rotation, w.rotation) << "screen " << i;
    EXPECT_EQ(got.explode, w.explode) << "screen " << i;
    EXPECT_EQ(d.ChartTitle, w.title) << "screen " << i;
    EXPECT_EQ(b[PlotLeft], 0) << "every chart gives its rectangle back, screen " << i;
  }
  EXPECT_EQ(block()[CharSize], 10) << "the pies leave their character size";
}

// The options a shared screen changes between its charts, seen in the
// charts on VGA with the demonstration's tiles (fill 1 shows colour 9, fill
// 4 colour 6, fill 6 colour 13). Quarters: upper left (40, 220, 270, 200),
// lower left (40, 460, ...), lower right (360, 460, ...).
TEST_F(Business, EachChartOfASharedScreenHasItsOwnOptions) {
  struct Probe {
    const char* what;
    int x, y, colour;
  };
  struct Case {
    BusinessScreen screen;
    std::vector<Probe> probes;
  } cases[] = {
      // BarWidth 22: January's bar from 51 to 73 (flat), then with depth a
      // front face to 66 and the depth to 73; the clustered bars (BarWidth
      // 12) with depth: front 46 to 54, side face to 58.
      {BusinessScreen::Bars,
       {{"flat bar, upper left", 66, 215, 9},
        {"its right edge", 73, 215, 15},
        {"bar with depth, lower right: front edge", 386, 450, 15},
        {"its side face", 389, 450, 9},
        {"clustered with depth: front edge", 54, 440, 15},
        {"its side face", 56, 440, 9}}},
      // Centred layers (BarWidth 67) all from 52, product C (10) in front;
      // staggered layers from 360, 364, 368, 372, 375, 379.
      {BusinessScreen::LayeredBars,
       {{"centred: every layer's left edge", 52, 215, 15},
        {"centred: product C in front", 53, 215, 13},
        {"staggered: layer 1's left edge", 364, 455, 15},
        {"staggered: layer 1, product A", 366, 455, 6},
        {"staggered: product C's left edge", 379, 455, 15}}},
      // Boxes upper left: product X from row 81 (70) up to row 25 (98);
      // lines lower right, on an unpainted plot: at 382 in colour 1.
      {BusinessScreen::HighLowClose,
       {{"boxed look", 60, 50, 9},
        {"line look", 382, 300, 1},
        {"line look: beside the line", 384, 300, 0},
        {"the lower plot unpainted", 450, 300, 0}}},
  };
  auto rig = start(pc::AdapterKind::Vga);
  showplot::BusinessData d = showplot::ReadBusinessData();
  for (int i = 1; i <= showplot::kBusinessScreenCount; ++i) {
    const auto screen = static_cast<BusinessScreen>(i);
    console::rt().graphics().cls();
    ASSERT_EQ(runtimeError([&] { showplot::DrawBusinessScreen(screen, d); }), "");
    for (const auto& c : cases) {
      if (c.screen != screen) continue;
      for (const auto& p : c.probes) EXPECT_EQ(pixel(p.x, p.y), p.colour) << "screen " << i << ": " << p.what;
    }
  }
}

TEST_F(Business, EveryScreenIsFollowedByTheBlinkingPrompt) {
  auto rig = start(pc::AdapterKind::Ega);
  rig->host.keys.assign(showplot::kBusinessScreenCount, pc::KeyWord{' ', 0x39});
  EXPECT_EQ(runtimeError([] { showplot::RunBusinessCharts(); }), "");
  EXPECT_EQ(rig->host.promptTimes.size(), static_cast<size_t>(showplot::kBusinessScreenCount));
  EXPECT_TRUE(inked().empty()) << "the last prompt cleared the screen";
}

TEST_F(Business, EscapeAtAChartsPromptEndsTheProgram) {
  auto rig = start(pc::AdapterKind::Cga);
  rig->host.keys = {pc::KeyWord{' ', 0x39}, pc::KeyWord{27, 0x01}, pc::KeyWord{' ', 0x39}};
  EXPECT_EQ(runtimeError([] { showplot::RunBusinessCharts(); }), "(normal end)");
  EXPECT_EQ(rig->host.promptTimes.size(), 2u);
  EXPECT_EQ(rig->host.keys.size(), 1u);
}

}  // namespace
