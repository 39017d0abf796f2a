// The transition effects on the emulated PC, seen through the frames the
// headless host keeps.
#include "showkit/effects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/showkit/showkit_test_support.hpp"

namespace {

using namespace showkit_test;

const Screen kBefore = distinctScreen(0x40);  // what is on the screen when an effect starts
const Screen kTarget = distinctScreen(0x10);  // the image it brings

struct EffectCase {
  std::string name;
  std::function<void(std::span<const int16_t>)> run;
};

std::vector<EffectCase> allEffects() {
  return {
      {"opening curtain", [](std::span<const int16_t> img) { showkit::OpeningCurtain(kBefore, img); }},
      {"closing curtain", [](std::span<const int16_t> img) { showkit::ClosingCurtain(img); }},
      {"flying tiles, SpeedSeconds 0", [](std::span<const int16_t> img) { showkit::TilesFlyingIn(img, 0); }},
      {"flying tiles, SpeedSeconds 2", [](std::span<const int16_t> img) { showkit::TilesFlyingIn(img, 2); }},
      {"push up", [](std::span<const int16_t> img) { showkit::PushUp(img); }},
      {"clock sweep", [](std::span<const int16_t> img) { showkit::ClockSweep(img); }},
      {"push down", [](std::span<const int16_t> img) { showkit::PushDown(img); }},
      {"spiral", [](std::span<const int16_t> img) { showkit::Spiral(img); }},
      {"push left, SpeedSeconds 1", [](std::span<const int16_t> img) { showkit::PushLeft(img, 1); }},
      {"push left, SpeedSeconds 2", [](std::span<const int16_t> img) { showkit::PushLeft(img, 2); }},
      {"dissolve", [](std::span<const int16_t> img) { showkit::Dissolve(img); }},
      {"push right, SpeedSeconds 1", [](std::span<const int16_t> img) { showkit::PushRight(img, 1); }},
      {"push right, SpeedSeconds 2", [](std::span<const int16_t> img) { showkit::PushRight(img, 2); }},
      {"expanding box", [](std::span<const int16_t> img) { showkit::ExpandingBox(img); }},
      {"blinds", [](std::span<const int16_t> img) { showkit::Blinds(img); }},
  };
}

// At the platform's own pacing, every effect animates (the screen shows
// frames that are neither the old screen nor the new one) and ends with
// the whole new image.
TEST(Effects, EveryEffectAnimatesAndEndsWithTheWholeImage) {
  for (const EffectCase& effect : allEffects()) {
    Rig rig(configWith(1.0));
    rig.put(kBefore);
    effect.run(kTarget);
    EXPECT_EQ(rig.screen(), kTarget) << effect.name << ": " << firstDifference(rig.screen(), kTarget);
    int between = 0;
    for (const auto& f : rig.frames()) {
      const Screen s = screenOf(f);
      if (s != kBefore && s != kTarget) ++between;
    }
    EXPECT_GE(between, 2) << effect.name << " shows no intermediate frames";
  }
}

TEST(Effects, AnImageOfFewerThan2000CellsIsRefused) {
  for (const EffectCase& effect : allEffects()) {
    Rig rig(configWith(1.0));
    rig.put(kBefore);
    const Screen shortImage(kCells - 1, 0x0741);
    effect.run(shortImage);
    EXPECT_EQ(rig.screen(), kBefore) << effect.name;
  }
}

// Without pacing only the pauses take time, and each frame the host keeps
// shows the screen between two steps. The first step draws the old halves
// moved out by one column with the new image's columns 40-41 between them,
// and does not pause: the pauses of the steps 39 down to 2 are all the
// time the curtain takes.
TEST(Effects, TheOpeningCurtainsFirstStepOpensColumns40And41WithoutAPause) {
  Rig rig(configWith(0));
  rig.put(kBefore);
  const uint64_t start = rig.machine.now();
  showkit::OpeningCurtain(kBefore, kTarget);
  const uint64_t took = rig.machine.now() - start;

  Screen firstStep = kBefore;
  copyRect(firstStep, kBefore, 1, 1, 25, 39, 1, 2);
  copyRect(firstStep, kTarget, 1, 40, 25, 41, 1, 40);
  copyRect(firstStep, kBefore, 1, 42, 25, 80, 1, 41);
  const headless::Frame* first = nullptr;
  for (const auto& f : rig.frames()) {
    if (screenOf(f) != kBefore) {
      first = &f;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(screenOf(*first), firstStep) << firstDifference(screenOf(*first), firstStep);

  uint64_t pauses = 0;
  for (int a = 39; a >= 2; --a) pauses += static_cast<uint64_t>(a) * 700;
  // The pause counts timer ticks of 21/25 microseconds, a little short of
  // the timer's real 0.838.
  EXPECT_GE(took, pauses * 99 / 100);
  EXPECT_LT(took, pauses + 28'000 / 2) << "the first step paused as well";
}

// The curtain's time is what the start-up measures as the machine's speed;
// on the platform's default pacing it rounds to at most one second.
TEST(Effects, TheOpeningCurtainTakesUnderASecondAndAHalfAtDefaultSpeed) {
  Rig rig(configWith(1.0));
  rig.put(kBefore);
  const uint64_t start = rig.machine.now();
  showkit::OpeningCurtain(kBefore, kTarget);
  const uint64_t took = rig.machine.now() - start;
  EXPECT_LT(took, 1'500'000u);
  EXPECT_GT(took, 545'300u) << "the pauses alone take that long";
}

// Where the top-left corner of tile n passes, from the documented flight:
// distance from the bottom-right corner falling by 1 + 2 x SpeedSeconds,
// rounded to cells. Consecutive repeats are merged, as the frames do.
std::vector<std::pair<int, int>> documentedCorners(int tile, int speedSeconds) {
  const int top = ((tile - 1) / 8) * 5 + 1;
  const int left = ((tile - 1) % 8) * 10 + 1;
  const int dy = 25 - top;
  const int dx = 80 - left;
  const int distance = static_cast<int>(std::nearbyint(std::sqrt(dy * dy + dx * dx)));
  const double angle = std::atan2(dx, dy);
  std::vector<std::pair<int, int>> corners;
  const auto add = [&](int r, int c) {
    if (corners.empty() || corners.back() != std::make_pair(r, c)) corners.emplace_back(r, c);
  };
  for (int d = distance; d >= 0; d -= 1 + 2 * speedSeconds) {
    add(static_cast<int>(std::nearbyint(d * std::cos(angle) + top)),
        static_cast<int>(std::nearbyint(d * std::sin(angle) + left)));
  }
  add(top, left);
  return corners;
}

// Every tile flies from the bottom-right corner to its home along the
// documented path, one cell of distance per step with SpeedSeconds 0 and
// five with SpeedSeconds 2. A tile is followed by its top-left cell, which
// no other cell of the image shares; its uppermost occurrence in a frame
// is where the tile is now (the last position may still show lower down
// until it is wiped).
TEST(Effects, TilesFlyInFromTheCornerByOneOrFiveCellsOfDistancePerStep) {
  for (const int speedSeconds : {0, 2}) {
    Rig rig(configWith(kEveryCallAFrame));
    rig.put(kBefore);
    showkit::TilesFlyingIn(kTarget, static_cast<int16_t>(speedSeconds));
    ASSERT_EQ(rig.screen(), kTarget);

    std::map<int16_t, int> tileOfCorner;
    for (int tile = 1; tile <= 40; ++tile) {
      tileOfCorner[kTarget[at(((tile - 1) / 8) * 5 + 1, ((tile - 1) % 8) * 10 + 1)]] = tile;
    }
    std::map<int, std::vector<std::pair<int, int>>> seen;
    for (const auto& f : rig.frames()) {
      const Screen s = screenOf(f);
      std::map<int, std::pair<int, int>> uppermost;
      for (int r = kRows; r >= 1; --r) {
        for (int c = kColumns; c >= 1; --c) {
          const auto it = tileOfCorner.find(s[at(r, c)]);
          if (it != tileOfCorner.end()) uppermost[it->second] = {r, c};
        }
      }
      for (const auto& [tile, where] : uppermost) {
        auto& path = seen[tile];
        if (path.empty() || path.back() != where) path.push_back(where);
      }
    }
    ASSERT_EQ(seen.size(), 40u) << "SpeedSeconds " << speedSeconds;
    for (int tile = 1; tile <= 40; ++tile) {
      EXPECT_EQ(seen[tile], documentedCorners(tile, speedSeconds))
          << "tile " << tile << ", SpeedSeconds " << speedSeconds;
      EXPECT_EQ(seen[tile].front(), std::make_pair(25, 80)) << "tile " << tile;
    }
  }
}

TEST(Effects, TilePathsEndAtHomeAndStepByTheSpeed) {
  EXPECT_EQ(showkit::TileHome(1), (showkit::TilePosition{1, 1}));
  EXPECT_EQ(showkit::TileHome(8), (showkit::TilePosition{1, 71}));
  EXPECT_EQ(showkit::TileHome(9), (showkit::TilePosition{6, 1}));
  EXPECT_EQ(showkit::TileHome(40), (showkit::TilePosition{21, 71}));
  // Tile 1 is 24 rows and 79 columns from the corner: a distance of 83.
  EXPECT_EQ(showkit::TilePath(1, 0).size(), 84u + 1);
  EXPECT_EQ(showkit::TilePath(1, 2).size(), 17u + 1);  // 83, 78, ..., 3
  EXPECT_EQ(showkit::TilePath(1, 2).back(), showkit::TileHome(1));
  EXPECT_EQ(showkit::TilePath(1, -5).size(), showkit::TilePath(1, 0).size()) << "a negative speed counts as 0";
}

// Each pair's effects are told apart by their first frames; the
// recogniser used by the about-box tests must know them all.
TEST(Effects, EachPairShowsAndHidesWithItsOwnEffects) {
  for (int16_t pair = 1; pair <= 5; ++pair) {
    Rig rig(configWith(kEveryCallAFrame));
    rig.put(kBefore);
    showkit::ShowPair(pair, kTarget, 0);
    EXPECT_EQ(rig.screen(), kTarget) << "pair " << pair;
    showkit::HidePair(pair, kBefore, 0);
    EXPECT_EQ(rig.screen(), kBefore) << "pair " << pair;
    EXPECT_EQ(pairsShown(rig.frames(), kBefore, kTarget), std::vector<int>{pair});
  }
  Rig rig(configWith(1.0));
  rig.put(kBefore);
  showkit::ShowPair(6, kTarget, 0);
  showkit::HidePair(0, kTarget, 0);
  EXPECT_EQ(rig.screen(), kBefore) << "pairs outside 1-5 draw nothing";
}

}  // namespace

namespace {

// How long the effects take on the emulated PC of the time (speed 1, VGA):
// they have no waits of their own, so their length is the pacing rule's.
TEST(Effects, TheEffectsWithoutWaitsTakeAboutAsLongAsOnAPcOfTheTime) {
  struct Aim {
    std::string name;
    double lowSeconds, highSeconds;
  } aims[] = {
      {"dissolve", 0.4, 0.6},
      {"spiral", 0.7, 1.3},
      {"flying tiles, SpeedSeconds 0", 0.8, 2.5},
      {"opening curtain", 0.6, 1.45},  // SpeedSeconds comes out as 1
  };
  for (const Aim& aim : aims) {
    for (const EffectCase& effect : allEffects()) {
      if (effect.name != aim.name) continue;
      Rig rig(configWith(1.0));
      rig.put(kBefore);
      const uint64_t start = rig.machine.clock().now();
      effect.run(kTarget);
      const double seconds = static_cast<double>(rig.machine.clock().now() - start) / 1e6;
      EXPECT_GE(seconds, aim.lowSeconds) << aim.name;
      EXPECT_LE(seconds, aim.highSeconds) << aim.name;
    }
  }
}

}  // namespace
