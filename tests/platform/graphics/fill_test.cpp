// The tiled flood fill against a plain reference: on random scenes of
// outlines in every tile layout, paintTile gives exactly the pixels of a
// breadth-first walk painted pixel by pixel from the tile string, and costs
// the emulated time of one drawing call and its pixels; paintTileWithin
// paints the same or, when the region reaches outside its rectangle,
// changes nothing at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/pacing.hpp"
#include "tests/platform/graphics/rig.hpp"

namespace {

using graphics::Coord;
using graphics::Graphics;
using graphics::Pixel;
using graphics_test::Rig;

struct Scene {
  int mode;
  uint64_t seed;
};

void PrintTo(const Scene& s, std::ostream* os) { *os << "mode " << s.mode << ", scene " << s.seed; }

// The colour a tile gives pixel (x, y), read straight from the string:
// rows of one byte (one bit a pixel, or two bits in the narrow layout of
// modes 1, 10 and 13) or of four plane bytes (modes 9 and 12), missing
// bytes as 0, colours above the mode's highest as the highest.
int tileColour(int mode, const std::string& tile, int x, int y, int highest) {
  const auto byteAt = [&](size_t i) { return i < tile.size() ? static_cast<unsigned char>(tile[i]) : 0U; };
  int c = 0;
  if (mode == 9 || mode == 12) {
    const size_t rows = (tile.size() + 3) / 4;
    const size_t r = static_cast<size_t>(y) % rows;
    for (size_t plane = 0; plane < 4; ++plane)
      c |= static_cast<int>((byteAt(r * 4 + plane) >> (7 - x % 8)) & 1) << plane;
  } else if (mode == 1 || mode == 10 || mode == 13) {
    c = static_cast<int>((byteAt(static_cast<size_t>(y) % tile.size()) >> (2 * (3 - x % 4))) & 3);
  } else {
    c = static_cast<int>((byteAt(static_cast<size_t>(y) % tile.size()) >> (7 - x % 8)) & 1);
  }
  return std::min(c, highest);
}

// The pixels 4-connected to the seed that are not the border colour, as a
// plain breadth-first walk.
std::vector<Pixel> referenceRegion(const Rig& rig, Pixel seed, int border) {
  const int w = rig.g.width(), h = rig.g.height();
  const auto pixels = rig.g.surface().pixels;
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; };
  std::vector<Pixel> region;
  if (seed.x < 0 || seed.y < 0 || seed.x >= w || seed.y >= h || at(seed.x, seed.y) == border) return region;
  std::vector<bool> seen(static_cast<size_t>(w * h), false);
  std::deque<Pixel> queue{seed};
  seen[static_cast<size_t>(seed.y * w + seed.x)] = true;
  while (!queue.empty()) {
    const Pixel p = queue.front();
    queue.pop_front();
    region.push_back(p);
    for (const Pixel n : {Pixel{p.x - 1, p.y}, Pixel{p.x + 1, p.y}, Pixel{p.x, p.y - 1}, Pixel{p.x, p.y + 1}}) {
      if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
      const auto i = static_cast<size_t>(n.y * w + n.x);
      if (seen[i] || at(n.x, n.y) == border) continue;
      seen[i] = true;
      queue.push_back(n);
    }
  }
  return region;
}

// Outlines of random shapes, some in the border colour (walls), some in
// other colours (which the fill passes through).
void drawScene(Rig& rig, std::mt19937& random, int border) {
  const int w = rig.g.width(), h = rig.g.height(), colours = rig.g.colourCount();
  auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int k = 0; k < 25; ++k) {
    const int colour = any(3) == 0 ? any(colours) : border;
    const double x0 = any(w), y0 = any(h), x1 = any(w), y1 = any(h);
    switch (any(4)) {
      case 0: rig.g.box(Coord{x0, y0}, Coord{x1, y1}, colour); break;
      case 1: rig.g.line(Coord{x0, y0}, Coord{x1, y1}, colour); break;
      case 2: rig.g.circle(Coord{x0, y0}, 5 + any(w / 3), colour); break;
      default: rig.g.filledBox(Coord{x0, y0}, Coord{x0 + any(30), y0 + any(20)}, colour); break;
    }
  }
}

std::vector<uint8_t> pixelsOf(const Rig& rig) {
  return std::vector<uint8_t>(rig.g.surface().pixels.begin(), rig.g.surface().pixels.end());
}

// The screen with the region painted pixel by pixel from the tile string.
std::vector<uint8_t> paintedByHand(const Rig& rig, const std::vector<Pixel>& region, int mode,
                                   const std::string& tile) {
  std::vector<uint8_t> pixels = pixelsOf(rig);
  for (const Pixel p : region) {
    pixels[static_cast<size_t>(p.y * rig.g.width() + p.x)] =
        static_cast<uint8_t>(tileColour(mode, tile, p.x, p.y, rig.g.colourCount() - 1));
  }
  return pixels;
}

uint64_t fillCost(size_t pixels) {
  return static_cast<uint64_t>(
      std::llround(pc::pacing::kGraphicsCallMicros + pc::pacing::kGraphicsPixelMicros * static_cast<double>(pixels)));
}

class TiledFill : public ::testing::TestWithParam<Scene> {};

TEST_P(TiledFill, MatchesAPlainWalkAndItsCost) {
  const Scene scene = GetParam();
  std::mt19937 random(static_cast<uint32_t>(scene.seed * 7919 + static_cast<uint64_t>(scene.mode)));
  Rig rig(Rig::adapterFor(scene.mode));
  ASSERT_TRUE(rig.g.setMode(scene.mode));
  const int highest = rig.g.colourCount() - 1;
  const int border = 1 + static_cast<int>(random() % static_cast<unsigned>(highest));
  drawScene(rig, random, border);
  std::string tile(1 + random() % 40, '\0');
  for (char& c : tile) c = static_cast<char>(random());
  const Pixel seed{static_cast<int>(random() % static_cast<unsigned>(rig.g.width())),
                   static_cast<int>(random() % static_cast<unsigned>(rig.g.height()))};

  const std::vector<Pixel> region = referenceRegion(rig, seed, border);
  const std::vector<uint8_t> expected = paintedByHand(rig, region, scene.mode, tile);

  // A rectangle that sometimes holds the region and sometimes does not.
  int left = rig.g.width(), top = rig.g.height(), right = -1, bottom = -1;
  for (const Pixel p : region) {
    left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  if (region.empty()) left = right = seed.x, top = bottom = seed.y;
  const bool tight = random() % 2 == 0;
  const Graphics::Rect within{left + (tight ? 0 : 1), top, right, bottom};
  const bool held = !region.empty() && tight;

  {
    SCOPED_TRACE("paintTileWithin");
    const std::vector<uint8_t> before = pixelsOf(rig);
    const Pixel lastBefore = rig.g.lastPoint();
    const uint64_t start = rig.machine.now();
    // An empty tile is refused only once the region is known to be held,
    // and changes nothing either way.
    EXPECT_EQ(rig.g.paintTileWithin(seed, "", within, border),
              held ? Graphics::HeldPaint::EmptyTile : Graphics::HeldPaint::NotHeld);
    EXPECT_TRUE(pixelsOf(rig) == before);
    EXPECT_EQ(rig.machine.now(), start);
    const Graphics::HeldPaint result = rig.g.paintTileWithin(seed, tile, within, border);
    EXPECT_EQ(result, held ? Graphics::HeldPaint::Painted : Graphics::HeldPaint::NotHeld)
        << region.size() << " pixels in the region";
    if (held) {
      EXPECT_TRUE(pixelsOf(rig) == expected);
      EXPECT_EQ(rig.g.lastPoint(), seed);
      EXPECT_EQ(rig.machine.now() - start, fillCost(region.size()));
    } else {
      EXPECT_TRUE(pixelsOf(rig) == before) << "a region the rectangle does not hold is left alone";
      EXPECT_EQ(rig.g.lastPoint(), lastBefore);
      EXPECT_EQ(rig.machine.now(), start);
    }
  }

  // The same scene again, painted with paintTile: the visited marks of the
  // fills above must all have been cleared.
  Rig again(Rig::adapterFor(scene.mode));
  ASSERT_TRUE(again.g.setMode(scene.mode));
  std::mt19937 same(static_cast<uint32_t>(scene.seed * 7919 + static_cast<uint64_t>(scene.mode)));
  same();
  drawScene(again, same, border);
  const uint64_t start = again.machine.now();
  EXPECT_TRUE(again.g.paintTile(Coord{static_cast<double>(seed.x), static_cast<double>(seed.y)}, tile, border));
  EXPECT_TRUE(pixelsOf(again) == expected) << region.size() << " pixels in the region";
  EXPECT_EQ(again.machine.now() - start, region.empty() ? 0 : fillCost(region.size()));
  // And once more on the painted screen, from a fresh seed: a second fill
  // on the same Graphics sees no stale marks.
  const Pixel other{static_cast<int>(random() % static_cast<unsigned>(rig.g.width())),
                    static_cast<int>(random() % static_cast<unsigned>(rig.g.height()))};
  const std::vector<Pixel> second = referenceRegion(again, other, border);
  const std::vector<uint8_t> expectedAgain = paintedByHand(again, second, scene.mode, tile);
  EXPECT_TRUE(again.g.paintTile(Coord{static_cast<double>(other.x), static_cast<double>(other.y)}, tile, border));
  EXPECT_TRUE(pixelsOf(again) == expectedAgain) << second.size() << " pixels in the second region";
}

// The graphics services keep the last tile's colours for the next paint:
// a different tile, the same bytes in another mode, or the same tile
// after a change of mode must not be taken for it.
TEST(TiledFills, EachPaintUsesItsOwnTileInItsOwnMode) {
  struct Paint {
    int mode;
    std::string tile;
  };
  const Paint paints[] = {{12, std::string("\x80\x40\x20\x10", 4)},       {12, std::string("\x80\x40\x20\x11", 4)},
                          {12, std::string("\x80\x40\x20\x11", 4)},       {2, std::string("\x80\x40\x20\x11", 4)},
                          {13, std::string("\x80\x40\x20\x11", 4)},       {13, std::string("\x1B", 1)},
                          {9, std::string("\xFF\x00\x00\x00\x00\xFF", 6)}};
  Rig rig;
  int mode = -1;
  for (const Paint& p : paints) {
    SCOPED_TRACE("mode " + std::to_string(p.mode) + ", a tile of " + std::to_string(p.tile.size()));
    if (p.mode != mode) {
      ASSERT_TRUE(rig.g.setMode(p.mode));
    }
    mode = p.mode;
    rig.g.cls();
    rig.g.box(Coord{3, 3}, Coord{40, 30}, rig.g.foreground());
    EXPECT_EQ(rig.g.paintTileWithin(Pixel{10, 10}, p.tile, Graphics::Rect{3, 3, 40, 30}), Graphics::HeldPaint::Painted);
    for (int y = 4; y < 30; ++y) {
      for (int x = 4; x < 40; ++x) {
        ASSERT_EQ(rig.at(x, y), tileColour(p.mode, p.tile, x, y, rig.g.colourCount() - 1)) << x << "," << y;
      }
    }
  }
}

std::vector<Scene> scenes() {
  std::vector<Scene> all;
  for (const int mode : {1, 2, 3, 9, 10, 11, 12, 13}) {
    for (uint64_t s = 0; s < 12; ++s) all.push_back(Scene{mode, s});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(RandomScenes, TiledFill, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& p) {
                           return "mode" + std::to_string(p.param.mode) + "_scene" + std::to_string(p.param.seed);
                         });

}  // namespace
