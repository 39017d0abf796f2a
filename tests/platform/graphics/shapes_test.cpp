// Circles, arcs, flood fills and tiles: extremes with aspect, exact arc end
// pixels, radii of negative angles, fills that stop at the border, tile
// layouts, and pie sectors whose fills stay inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/raster.hpp"
#include "tests/platform/graphics/rig.hpp"

namespace {

using graphics::Coord;
using graphics::Pixel;
using graphics::raster::roundEven;
using graphics_test::Rig;

constexpr double kPi = std::numbers::pi;

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
};
Box boundsOf(const Rig& rig, int colour) {
  Box b;
  for (int y = 0; y < rig.g.height(); ++y) {
    for (int x = 0; x < rig.g.width(); ++x) {
      if (rig.at(x, y) != colour) continue;
      b.x0 = std::min(b.x0, x);
      b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

// Pixels that differ between the screen now and a copy taken before.
int changedSince(const Rig& rig, const std::vector<uint8_t>& before) {
  int n = 0;
  for (size_t i = 0; i < before.size(); ++i) n += rig.g.surface().pixels[i] != before[i] ? 1 : 0;
  return n;
}
std::vector<uint8_t> snapshot(const Rig& rig) {
  return std::vector<uint8_t>(rig.g.surface().pixels.begin(), rig.g.surface().pixels.end());
}

TEST(GraphicsCircles, ExtremesFollowTheAspect) {
  struct Case {
    int mode;
    double radius;
    std::optional<double> aspect;
    int rx, ry;
  };
  const Case cases[] = {
      {12, 50, std::nullopt, 50, 50},  {9, 50, std::nullopt, 50, 36},
      {2, 60, std::nullopt, 60, 25},   {1, 40, std::nullopt, 40, 33},
      {3, 100, std::nullopt, 100, 64}, {12, 50, 2.0, 25, 50},
      {12, 50, 0.5, 50, 25},           {9, 30, 1.0, 30, 30},
      {12, 0, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " r " + std::to_string(c.radius));
    Rig rig(Rig::adapterFor(c.mode));
    ASSERT_TRUE(rig.g.setMode(c.mode));
    const int cx = 150, cy = 100;
    rig.g.circle(Coord{cx, cy}, c.radius, 1, std::nullopt, std::nullopt, c.aspect);
    EXPECT_EQ(rig.at(cx + c.rx, cy), 1);
    EXPECT_EQ(rig.at(cx - c.rx, cy), 1);
    EXPECT_EQ(rig.at(cx, cy - c.ry), 1);
    EXPECT_EQ(rig.at(cx, cy + c.ry), 1);
    const Box b = boundsOf(rig, 1);
    EXPECT_EQ(b.x0, cx - c.rx);
    EXPECT_EQ(b.x1, cx + c.rx);
    EXPECT_EQ(b.y0, cy - c.ry);
    EXPECT_EQ(b.y1, cy + c.ry);
  }
}

TEST(GraphicsCircles, ASmallCircleLooksRound) {
  // Checked by eye: symmetric, one pixel thick, no corners doubled; each
  // pixel is the one nearest the true circle (x = 5 for |y| <= 2, since
  // 5 cos(asin(2/5)) = 4.58 rounds to 5).
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.circle(Coord{5, 5}, 5, 1);
  EXPECT_EQ(rig.grid(0, 0, 11, 11),
            "...11111...\n"
            "..1.....1..\n"
            ".1.......1.\n"
            "1.........1\n"
            "1.........1\n"
            "1.........1\n"
            "1.........1\n"
            "1.........1\n"
            ".1.......1.\n"
            "..1.....1..\n"
            "...11111...\n");
}

TEST(GraphicsCircles, OutlinesAreClosedForEveryRadiusAndAspect) {
  // A fill from outside stays out, a fill from the centre stays inside.
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(13));
  const int screen = 320 * 200;
  for (double aspect : {1.0, 0.7292, 0.4167, 0.12, 1.6, 3.0}) {
    for (double r = 1; r < 96; r += 4.37) {
      SCOPED_TRACE("aspect " + std::to_string(aspect) + " r " + std::to_string(r));
      rig.g.cls();
      rig.g.circle(Coord{160, 100}, r, 15, std::nullopt, std::nullopt, aspect);
      const int outline = rig.count(15);
      rig.g.paint(Coord{0, 0}, 4, 15);
      EXPECT_NE(rig.at(160, 100), 4) << "the fill got into the circle";
      const double rx = aspect <= 1 ? r : r / aspect;
      const double ry = aspect <= 1 ? r * aspect : r;
      EXPECT_LE(screen - rig.count(4) - outline, kPi * rx * ry + 1);
      if (rig.at(160, 100) == 0) {
        rig.g.paint(Coord{160, 100}, 2, 15);
        EXPECT_LE(rig.count(2), kPi * rx * ry + 1);
      }
    }
  }
}

// The end pixel of an arc at angle a, as the caller computes it.
Pixel endPixel(int cx, int cy, double rx, double ry, double a) {
  return Pixel{static_cast<int>(roundEven(cx + rx * std::cos(a))), static_cast<int>(roundEven(cy - ry * std::sin(a)))};
}

TEST(GraphicsArcs, EndPixelsAreExactlyWhereTheCallerPutsThem) {
  for (int mode : {12, 9, 2, 1}) {
    Rig rig(Rig::adapterFor(mode));
    ASSERT_TRUE(rig.g.setMode(mode));
    const double aspect = rig.g.defaultAspect();
    for (double r : {20.0, 53.0, 75.5, 90.0}) {
      for (double a : {0.0, 0.3, 1.0, 1.8, 2.5, 3.14159, 4.5, 5.9, 6.2}) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " r " + std::to_string(r) + " a " + std::to_string(a));
        rig.g.cls();
        const double b = a + 0.5 > 2 * kPi ? a + 0.5 - 2 * kPi : a + 0.5;
        rig.g.circle(Coord{150, 100}, r, 1, a, b);
        const Pixel s = endPixel(150, 100, r, r * aspect, a);
        const Pixel e = endPixel(150, 100, r, r * aspect, b);
        EXPECT_EQ(rig.at(s.x, s.y), 1);
        EXPECT_EQ(rig.at(e.x, e.y), 1);
        // The far side of the circle is not drawn.
        const Pixel opposite = endPixel(150, 100, r, r * aspect, a + 0.25 + kPi);
        EXPECT_EQ(rig.at(opposite.x, opposite.y), 0);
        EXPECT_EQ(rig.g.lastPoint(), (Pixel{150, 100}));
      }
    }
  }
}

TEST(GraphicsArcs, NegativeAnglesDrawTheRadiiAndMinusZeroDoesNot) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  Rig lines;
  ASSERT_TRUE(lines.g.setMode(12));
  const int cx = 300, cy = 200;
  const double r = 80;
  struct Case {
    double start, end;
    bool radiusStart, radiusEnd;
  };
  const Case cases[] = {{-0.5, -2.0, true, true},  {0.5, -2.0, false, true},    {-0.5, 2.0, true, false},
                        {-0.0, 1.0, false, false}, {-0.0001, 1.0, true, false}, {-5.5, -0.8, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " .. " + std::to_string(c.end));
    rig.g.cls();
    rig.g.circle(Coord{cx, cy}, r, 3, c.start, c.end);
    for (const auto& [angle, drawn] :
         {std::pair{std::fabs(c.start), c.radiusStart}, std::pair{std::fabs(c.end), c.radiusEnd}}) {
      const Pixel end = endPixel(cx, cy, r, r, angle);
      lines.g.cls();
      lines.g.line(Coord{cx, cy}, Coord{double(end.x), double(end.y)}, 3);
      // Every pixel of the radius, except the ones next to the arc, is set
      // exactly when the radius is drawn.
      int set = 0, total = 0;
      for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
          if (lines.at(x, y) != 3) continue;
          const double d = std::hypot(x - cx, y - cy);
          if (d > r - 3) continue;
          ++total;
          set += rig.at(x, y) == 3 ? 1 : 0;
        }
      }
      ASSERT_GT(total, 40);
      if (drawn) {
        EXPECT_EQ(set, total) << "angle " << angle;
      } else {
        EXPECT_LT(set, total / 4) << "angle " << angle;  // only where the other radius passes
      }
    }
  }
}

TEST(GraphicsArcs, EndBelowStartRunsThroughZero) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.circle(Coord{300, 200}, 60, 2, 5.5, 0.8);
  EXPECT_EQ(rig.at(360, 200), 2) << "angle 0";
  EXPECT_EQ(rig.at(240, 200), 0) << "angle pi";
  EXPECT_EQ(rig.at(300, 140), 0) << "angle pi/2";
  EXPECT_EQ(rig.at(300, 260), 0) << "angle 3pi/2";
  // Beyond 2 pi an angle counts modulo 2 pi; exactly 0 to 2 pi is the whole circle.
  Rig whole;
  ASSERT_TRUE(whole.g.setMode(12));
  whole.g.circle(Coord{300, 200}, 60, 2, 0, 2 * kPi);
  Rig full;
  ASSERT_TRUE(full.g.setMode(12));
  full.g.circle(Coord{300, 200}, 60, 2);
  EXPECT_EQ(whole.grid(230, 130, 140, 140), full.grid(230, 130, 140, 140));
}

// The last ellipse's outline and angles are kept (per thread) for the next
// circle or arc: whatever was drawn before, an arc or circle comes out as
// it does drawn first in a thread of its own.
TEST(GraphicsArcs, EachShapeIsItsOwnWhateverCameBefore) {
  struct Shape {
    double radius;
    std::optional<double> start, end, aspect;
  };
  // Same radius, other aspect (one axis alike, the other not), and back.
  const Shape shapes[] = {{210, 0.3, 1.2, std::nullopt},
                          {210, -1.2, -2.9, std::nullopt},
                          {210, {}, {}, std::nullopt},
                          {210, 0.3, 1.2, 0.5},
                          {209, 0.3, 1.2, std::nullopt},
                          {210, 5.0, 0.4, 0.5},
                          {210, {}, {}, 0.5},
                          {0, 1.0, 2.0, std::nullopt},
                          {210, 2.0, 2.0, 0.5},
                          {210, 6.1, -0.2, std::nullopt},
                          {40, {}, {}, 3.0},
                          {40, 1.0, 4.0, 3.0}};
  Rig all;
  ASSERT_TRUE(all.g.setMode(12));
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("radius " + std::to_string(shape.radius) + " from " + std::to_string(shape.start.value_or(-9)) +
                 " to " + std::to_string(shape.end.value_or(-9)) + " aspect " +
                 std::to_string(shape.aspect.value_or(-9)));
    std::vector<uint8_t> alone;
    std::thread([&] {
      Rig rig;
      if (!rig.g.setMode(12)) return;
      rig.g.circle(Coord{300, 240}, shape.radius, 9, shape.start, shape.end, shape.aspect);
      alone.assign(rig.g.surface().pixels.begin(), rig.g.surface().pixels.end());
    }).join();
    all.g.cls();
    all.g.circle(Coord{300, 240}, shape.radius, 9, shape.start, shape.end, shape.aspect);
    ASSERT_EQ(alone.size(), all.g.surface().pixels.size());
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), all.g.surface().pixels.begin()));
  }
}

TEST(GraphicsFill, StopsAtTheBorderAndLeavesHolesAlone) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.box(Coord{10, 10}, Coord{100, 60}, 15);
  rig.g.box(Coord{40, 20}, Coord{60, 40}, 15);  // a hole with its own wall
  rig.g.pset(Coord{80, 50}, 2);                 // another colour inside is painted over
  rig.g.paint(Coord{20, 20}, 4, 15);
  EXPECT_EQ(rig.at(20, 20), 4);
  EXPECT_EQ(rig.at(80, 50), 4);
  EXPECT_EQ(rig.at(50, 30), 0) << "inside the hole";
  EXPECT_EQ(rig.at(5, 5), 0) << "outside";
  EXPECT_EQ(rig.count(4), 89 * 49 - 21 * 21);
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{20, 20}));
}

TEST(GraphicsFill, DefaultBorders) {
  // Numeric fill without a border: the border is the fill colour, so a box
  // of another colour does not hold it.
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.box(Coord{10, 10}, Coord{20, 20}, 4);
  rig.g.paint(Coord{15, 15}, 4);
  EXPECT_EQ(rig.count(4), 11 * 11);
  rig.g.cls();
  rig.g.box(Coord{10, 10}, Coord{20, 20}, 15);
  rig.g.paint(Coord{15, 15}, 4);
  EXPECT_EQ(rig.count(4), 640 * 480);
  // A tile without a border stops at the foreground colour.
  for (const auto& [mode, fg] :
       std::vector<std::pair<int, int>>{{12, 15}, {9, 15}, {13, 15}, {1, 3}, {10, 3}, {2, 1}, {11, 1}}) {
    SCOPED_TRACE(mode);
    Rig r(Rig::adapterFor(mode));
    ASSERT_TRUE(r.g.setMode(mode));
    r.g.box(Coord{10, 10}, Coord{20, 20}, fg);
    EXPECT_TRUE(r.g.paintTile(Coord{15, 15}, std::string(4, '\x55')));
    EXPECT_EQ(r.at(5, 5), 0);
    EXPECT_NE(r.at(13, 13), 0);
  }
}

TEST(GraphicsFill, SeedOnTheBorderOrOffTheScreenDoesNothing) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.box(Coord{10, 10}, Coord{20, 20}, 15);
  const auto before = snapshot(rig);
  rig.g.paint(Coord{10, 15}, 4, 15);
  rig.g.paint(Coord{-1, 15}, 4, 15);
  rig.g.paint(Coord{15, 480}, 4, 15);
  EXPECT_TRUE(rig.g.paintTile(Coord{20, 20}, "\xFF\xFF\xFF\xFF", 15));
  EXPECT_EQ(changedSince(rig, before), 0);
  EXPECT_FALSE(rig.g.paintTile(Coord{15, 15}, "")) << "an empty tile is refused";
  EXPECT_EQ(changedSince(rig, before), 0);
}

TEST(GraphicsTiles, EveryLayoutAnchoredToTheScreen) {
  struct Case {
    int mode;
    std::string tile;
    std::string grid;  // pixels (0..15, 0..2)
  };
  const Case cases[] = {
      // One bit a pixel, most significant bit leftmost.
      {2, "\xC3\x18", "11....1111....11\n...11......11...\n11....1111....11\n"},
      {11, "\xC3\x18", "11....1111....11\n...11......11...\n11....1111....11\n"},
      {3, "\x80", "1.......1.......\n1.......1.......\n1.......1.......\n"},
      // Two bits a pixel, bits 7-6 leftmost, read alike in modes 1, 10, 13.
      {1, "\x1B\xE4", ".123.123.123.123\n321.321.321.321.\n.123.123.123.123\n"},
      {10, "\x1B\xE4", ".123.123.123.123\n321.321.321.321.\n.123.123.123.123\n"},
      {13, "\x1B\xE4", ".123.123.123.123\n321.321.321.321.\n.123.123.123.123\n"},
      // Four planes a row: blue, green, red, intensity.
      {12, std::string("\x80\x40\x20\x10\xFF\xFF\xFF\xFF", 8),
       "1248....1248....\nFFFFFFFFFFFFFFFF\n1248....1248....\n"},
      {9, std::string("\x81\x03\x00\x01", 4), "1.....2B1.....2B\n1.....2B1.....2B\n1.....2B1.....2B\n"},
      // A partial last row: its missing planes are 0. The 6-byte intro tile
      // is a row of colour 12 and a row of colour 0.
      {12, std::string("\x00\x00\xFF\xFF\x00\x00", 6), "CCCCCCCCCCCCCCCC\n................\nCCCCCCCCCCCCCCCC\n"},
      {9, std::string("\xFF\x00\x00\x00\x00\xFF", 6), "1111111111111111\n2222222222222222\n1111111111111111\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " tile of " + std::to_string(c.tile.size()));
    Rig rig(Rig::adapterFor(c.mode));
    ASSERT_TRUE(rig.g.setMode(c.mode));
    // The whole screen is the region; painted pixels of the border colour
    // (the foreground) do not wall off the rest, because the region is
    // chosen before any of it is painted.
    EXPECT_TRUE(rig.g.paintTile(Coord{100, 100}, c.tile));
    EXPECT_EQ(rig.grid(0, 0, 16, 3), c.grid);
    EXPECT_EQ(rig.grid(160, 64, 16, 3), c.grid) << "anchored to the screen, not the seed";
  }
  // A tile taller than the screen: each screen row takes its own tile row.
  {
    Rig tall;
    ASSERT_TRUE(tall.g.setMode(2));
    std::string t(300, '\0');
    t[150] = '\xFF';
    t[199] = '\x80';
    EXPECT_TRUE(tall.g.paintTile(Coord{5, 5}, t));
    EXPECT_EQ(tall.count(1), 8 * 80 + 80);
    EXPECT_EQ(tall.at(3, 150), 1);
    EXPECT_EQ(tall.at(8, 199), 1);
    EXPECT_EQ(tall.at(9, 199), 0);
  }
  // Inside a box the tile lines up with the screen too.
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(2));
  rig.g.box(Coord{2, 0}, Coord{13, 3}, 1);
  EXPECT_TRUE(rig.g.paintTile(Coord{5, 1}, "\x55"));
  EXPECT_EQ(rig.grid(0, 0, 16, 4), "..111111111111..\n..11.1.1.1.1.1..\n..11.1.1.1.1.1..\n..111111111111..\n");
}

// A pie drawn as the pie chart draws it: each slice an arc with negative
// angles from -(s + 0.001) to -e, then filled from a point 0.4 of the way
// out along its middle. Each fill must stay inside its slice.
struct PieCase {
  int mode;
  std::optional<double> aspect;  // the tilted pie's; default: the mode's
  int cx, cy;
  double radius;
  std::vector<double> values;
};

TEST(GraphicsFill, FillsInsidePieSectorsStayInside) {
  const PieCase cases[] = {
      {12, std::nullopt, 300, 240, 210, {10, 20, 30, 15, 25}},
      {9, std::nullopt, 300, 180, 164, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {9, std::cos(50 * 22.0 / 7 / 180), 300, 180, 164, {5, 3, 7, 2, 9, 4}},
      {2, std::nullopt, 300, 100, 120, {50, 1, 49, 8, 13}},
      {1, std::nullopt, 140, 100, 80, {2, 3, 5, 7, 11, 13}},
      {12, 0.755, 300, 240, 210, {17, 4, 23, 9, 31, 1, 15}},
  };
  for (const PieCase& c : cases) {
    Rig rig(Rig::adapterFor(c.mode));
    ASSERT_TRUE(rig.g.setMode(c.mode));
    const double aspect = c.aspect.value_or(rig.g.defaultAspect());
    const int outline = rig.g.foreground();
    double total = 0;
    for (double v : c.values) total += v;
    double s = 0;
    for (size_t k = 0; k < c.values.size(); ++k) {
      const double e = s + c.values[k] / total * 2 * 3.1415926;
      const double mid = (s + e) / 2;
      SCOPED_TRACE("mode " + std::to_string(c.mode) + " slice " + std::to_string(k + 1));
      rig.g.circle(Coord{double(c.cx), double(c.cy)}, c.radius, outline, -(s + 0.001), -e, c.aspect);
      if (e - s >= 0.1) {
        const auto before = snapshot(rig);
        const int fill = 1 + static_cast<int>(k % 6);
        rig.g.paint(Coord{c.cx + std::cos(mid) * c.radius * 0.4, c.cy - std::sin(mid) * c.radius * aspect * 0.4}, fill,
                    outline);
        const int painted = changedSince(rig, before);
        const double rx = aspect <= 1 ? c.radius : c.radius / aspect;
        const double ry = aspect <= 1 ? c.radius * aspect : c.radius;
        const double sector = 0.5 * rx * ry * (e - s);
        EXPECT_LE(painted, sector + 2 * c.radius) << "the fill leaked out of its slice";
        EXPECT_GT(painted, sector * 0.5) << "the seed lay inside the slice";
        EXPECT_EQ(rig.at(0, 0), 0);
      }
      s = e;
    }
  }
}

TEST(GraphicsFill, FillsBetweenAnArcAndTheCallersLinesStayInside) {
  // The tilted pie draws the rim's sides itself, to (cx + r cos a,
  // cy - r aspect sin a): the arc's end pixels must meet those lines.
  for (int mode : {12, 9, 2}) {
    for (double aspect : {1.0, 0.755, 0.5, 0.3}) {
      for (const auto& [a, b] : std::vector<std::pair<double, double>>{
               {0.2, 1.3}, {1.8, 4.5}, {3.3, 6.1}, {5.0, 0.7}, {0.0, 3.14159}, {2.9, 3.5}}) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " aspect " + std::to_string(aspect) + " " + std::to_string(a) +
                     ".." + std::to_string(b));
        Rig rig(Rig::adapterFor(mode));
        ASSERT_TRUE(rig.g.setMode(mode));
        const double cx = 300, cy = 110, r = 97;
        rig.g.circle(Coord{cx, cy}, r, 1, a, b, aspect);
        rig.g.line(Coord{cx, cy}, Coord{cx + r * std::cos(a), cy - r * aspect * std::sin(a)}, 1);
        rig.g.line(Coord{cx, cy}, Coord{cx + r * std::cos(b), cy - r * aspect * std::sin(b)}, 1);
        const double span = b > a ? b - a : b - a + 2 * kPi;
        const double mid = a + span / 2;
        const auto before = snapshot(rig);
        rig.g.paint(Coord{cx + std::cos(mid) * r * 0.5, cy - std::sin(mid) * r * aspect * 0.5}, mode == 2 ? 1 : 4, 1);
        EXPECT_LE(changedSince(rig, before), 0.5 * r * r * aspect * span + 2 * r);
        EXPECT_EQ(rig.at(0, 0), 0);
      }
    }
  }
}

}  // namespace
