// Filled quadrilaterals and traced lines.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "charts/doline.hpp"
#include "charts/fillpoly.hpp"
#include "charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;

class Quadrilateral : public ChartTest {};

TEST_F(Quadrilateral, MonochromeScreensGetABlackFaceWithAWhiteOutline) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    int16_t edgeInFill;
  } cases[] = {
      {pc::AdapterKind::Vga, 6, 0},
      {pc::AdapterKind::Vga, 6, -1},
      {pc::AdapterKind::Hercules, 2, 0},
      {pc::AdapterKind::Hercules, 2, -1},
  };
  for (const auto& c : cases) {
    boot(c.adapter, c.code);
    b()[EdgeInFillColour] = c.edgeInFill;
    // Chain A runs along the top and down the right side, chain B down the
    // left side and along the bottom, so every side is walked.
    FillQuadrilateral(100, 50, 140, 50, 100, 80, 140, 80, 4);
    Picture want;
    for (int x = 100; x <= 140; ++x) want[{x, 50}] = want[{x, 80}] = 1;
    for (int y = 50; y <= 80; ++y) want[{100, y}] = want[{140, y}] = 1;
    EXPECT_EQ(inked(), want) << "code " << c.code << " EdgeInFillColour " << c.edgeInFill << "\n"
                             << differences(want, inked());
  }
}

// Unpaced, a large face whose chains move column by column the same way
// is drawn with its fill lines a row at a time; paced, or otherwise, it
// is drawn a column at a time as the chains walk. Both give the same
// screen, last point and generation, for random faces: convex and not,
// twisted, flat, upright, partly off the screen, on colour and monochrome
// screens, with the edges in the fill colour or not.
TEST(QuadrilateralByRows, IsTheFaceDrawnAsTheChainsWalk) {
  struct Outcome {
    std::vector<uint8_t> pixels;
    graphics::Pixel last;
    uint64_t generation;
  };
  struct Screen {
    pc::AdapterKind adapter;
    int16_t code;
  };
  const Screen screens[] = {{pc::AdapterKind::Vga, video::kVgaColour}, {pc::AdapterKind::Hercules, video::kHercules}};
  std::mt19937 random(90210);
  for (const Screen& screen : screens) {
    for (int round = 0; round < 150; ++round) {
      auto any = [&](int lo, int hi) { return static_cast<int16_t>(lo + static_cast<int>(random() % (hi - lo + 1))); };
      // Mostly faces like the charts' (upright sides, a slanted top and
      // bottom), then any four corners.
      std::array<int16_t, 8> v{};
      // Kites whose two chains turn back together, keeping to one column.
      const std::array<std::array<int16_t, 8>, 3> kites{{{100, 100, 200, 60, 200, 140, 120, 100},
                                                         {300, 200, 150, 100, 150, 300, 280, 200},
                                                         {50, 50, 250, 50, 250, 90, 60, 400}}};
      if (round < static_cast<int>(kites.size())) {
        v = kites[static_cast<size_t>(round)];
      } else if (round % 3 != 2) {
        const int16_t x0 = any(-80, 640), w = any(1, 260), y0 = any(-80, 480), h = any(0, 260);
        const int16_t rise = any(-120, 120), drop = any(-120, 120);
        v = {x0,
             y0,
             x0,
             static_cast<int16_t>(y0 + h),
             static_cast<int16_t>(x0 + w),
             static_cast<int16_t>(y0 + rise),
             static_cast<int16_t>(x0 + w),
             static_cast<int16_t>(y0 + h + drop)};
        if (round % 3 == 1) std::swap(v[2], v[4]), std::swap(v[3], v[5]);
      } else {
        for (auto& c : v) c = any(-100, 700);
      }
      const int16_t colour = any(0, 40);
      const int16_t edgeInFill = any(0, 1) == 0 ? 0 : -1;
      auto draw = [&](double speed) {
        pc::MachineConfig config = configFor(screen.adapter);
        config.speed = speed;
        Rig rig(config);
        block()[VideoMode] = screen.code;
        SetVideoMode();
        block()[EdgeInFillColour] = edgeInFill;
        FillQuadrilateral(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], colour);
        const graphics::Graphics& g = console::rt().graphics();
        return Outcome{std::vector<uint8_t>(g.surface().pixels.begin(), g.surface().pixels.end()), g.lastPoint(),
                       g.surface().generation};
      };
      const Outcome walked = draw(1);
      const Outcome fast = draw(0);
      SCOPED_TRACE("code " + std::to_string(screen.code) + ", round " + std::to_string(round));
      EXPECT_TRUE(walked.pixels == fast.pixels);
      EXPECT_EQ(walked.last, fast.last);
      EXPECT_EQ(walked.generation, fast.generation);
    }
  }
}

// A parallelogram with slanted top and bottom (rising 20 pixels over 60)
// and vertical sides, on the VGA screen.
class Parallelogram : public ChartTest {
 protected:
  void SetUp() override { boot(pc::AdapterKind::Vga, 8); }
  static double topAt(int x) { return 100 + (x - 100) / 3.0; }
  static double bottomAt(int x) { return 150 + (x - 100) / 3.0; }
  void draw(int16_t colour) { FillQuadrilateral(100, 100, 160, 120, 100, 150, 160, 170, colour); }
  // Pixels well inside, and pixels well outside (2 or more away).
  template <typename Check>
  void forEachPixel(Check check) {
    for (int y = 90; y <= 180; ++y) {
      for (int x = 90; x <= 170; ++x) {
        const bool inside = x > 101 && x < 159 && y > topAt(x) + 1.5 && y < bottomAt(x) - 1.5;
        const bool outside = x < 99 || x > 161 || y < topAt(x) - 1.5 || y > bottomAt(x) + 1.5;
        check(x, y, inside, outside);
      }
    }
  }
};

TEST_F(Parallelogram, TheFaceIsFilledBetweenTheChainsAndClosedByTheOutline) {
  draw(4 + 16);  // the fill colour is taken MOD 16
  forEachPixel([&](int x, int y, bool inside, bool outside) {
    if (inside) {
      EXPECT_EQ(pixel(x, y), 4) << x << "," << y;
    }
    if (outside) {
      EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
    }
  });
  // Corners and edges are outlined in 15.
  for (auto [x, y] : {std::pair{100, 100}, {160, 120}, {100, 150}, {160, 170}, {100, 125}, {130, 110}, {130, 160}}) {
    EXPECT_EQ(pixel(x, y), 15) << x << "," << y;
  }
  // The outline holds a fill: painting the face inside it stays inside.
  gfx().paint(pt(130, 135), 9, 15);
  forEachPixel([&](int x, int y, bool inside, bool outside) {
    if (inside) {
      EXPECT_EQ(pixel(x, y), 9) << x << "," << y;
    }
    if (outside) {
      EXPECT_EQ(pixel(x, y), 0) << x << "," << y;
    }
  });
}

TEST_F(Parallelogram, EdgesTakeTheFillColourWhenAsked) {
  b()[EdgeInFillColour] = -1;
  draw(4);
  int filled = 0;
  for (const auto& [at, c] : inked()) {
    EXPECT_EQ(c, 4) << at.first << "," << at.second;
    ++filled;
  }
  EXPECT_GT(filled, 60 * 45);
}

// A vertical wall across the whole screen.
void wall(int x1, int x2, int colour) { gfx().filledBox(pt(x1, 0), pt(x2, 479), colour); }

class Trace : public ChartTest {
 protected:
  void SetUp() override { boot(pc::AdapterKind::Vga, 8); }
};

TEST_F(Trace, StopsAtAnOutlineOnlyAfterCrossingBackground) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int firstDrawn, lastDrawn;  // the run of colour 9 along y = 100 from x = 100
  } cases[] = {
      {"reaches an outline", [] { wall(150, 150, 15); }, 100, 149},
      {"runs to its end", [] {}, 100, 200},
      {"crosses two pixels of its own colour",
       [] {
         wall(100, 101, 9);
         wall(150, 150, 15);
       },
       100, 149},
      {"gives up on the third pixel of its own colour", [] { wall(100, 102, 9); }, 100, 102},
      {"draws over another colour until it has met background",
       [] {
         wall(100, 104, 4);
         wall(150, 150, 15);
       },
       100, 149},
  };
  for (const auto& c : cases) {
    gfx().cls();
    c.setUp();
    TraceLine(100, 100, 200, 100, 9);
    for (int x = 95; x <= 210; ++x) {
      const bool drawn = x >= c.firstDrawn && x <= c.lastDrawn;
      if (drawn) {
        EXPECT_EQ(pixel(x, 100), 9) << c.name << " x " << x;
      } else {
        EXPECT_NE(pixel(x, 100), 9) << c.name << " x " << x;
      }
    }
  }
}

// The pie draws its outlines in 15 on every screen and traces its hidden
// edges in the same colour: where the screen keeps 15 as its highest colour,
// those pixels still count as the line's own.
TEST_F(Trace, KnowsItsOwnColourAsTheScreenStoresIt) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    int16_t colour;
    int height;
  } cases[] = {
      {pc::AdapterKind::Hercules, 2, 15, 348},  // stored as 1
      {pc::AdapterKind::Vga, 6, 15, 200},       // stored as 1
      {pc::AdapterKind::Vga, 8, 16, 480},       // stored as 15
      {pc::AdapterKind::Vga, 6, 1, 200},
  };
  for (const auto& c : cases) {
    boot(c.adapter, c.code);
    auto wallOf = [&](int x1, int x2, int colour) { gfx().filledBox(pt(x1, 0), pt(x2, c.height - 1), colour); };
    // Three pixels of its own colour: it gives up on the third.
    wallOf(100, 102, c.colour);
    TraceLine(100, 100, 200, 100, c.colour);
    for (int x = 103; x <= 200; ++x) {
      EXPECT_EQ(pixel(x, 100), 0) << "code " << c.code << " colour " << c.colour << " x " << x;
    }
    // Two of them: it passes over them, then stops at the next outline.
    gfx().cls();
    wallOf(100, 101, c.colour);
    wallOf(150, 150, c.colour);
    TraceLine(100, 100, 200, 100, c.colour);
    const int stored = pixel(100, 100);
    for (int x = 102; x <= 149; ++x) {
      EXPECT_EQ(pixel(x, 100), stored) << "code " << c.code << " colour " << c.colour << " x " << x;
    }
    for (int x = 151; x <= 200; ++x) {
      EXPECT_EQ(pixel(x, 100), 0) << "code " << c.code << " colour " << c.colour << " x " << x;
    }
  }
}

TEST_F(Trace, AWallOfAnotherColourIsDrawnOverThenTheNextOneStopsIt) {
  wall(100, 104, 4);
  wall(120, 121, 4);
  TraceLine(100, 100, 200, 100, 9);
  EXPECT_EQ(pixel(104, 100), 9);
  EXPECT_EQ(pixel(119, 100), 9);
  EXPECT_EQ(pixel(120, 100), 4);
  EXPECT_EQ(pixel(122, 100), 0);
}

}  // namespace
