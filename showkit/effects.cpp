#include "showkit/effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/console/numbers.hpp"
#include "platform/console/runtime.hpp"
#include "toolkit/files_timing.hpp"
#include "toolkit/regions.hpp"

namespace showkit {
namespace {

// The scroll routines work on page 0, where the demonstration draws.
constexpr int16_t kPage0 = 0;

// The screen's middle: the curtains part and close between columns 40 and
// 41; the clock's hand turns between rows 12 and 13 and columns 39 and 40.
constexpr int kMiddleColumn = 40;
constexpr int kMiddleRow = 12;

// The curtains pause a x 700 microseconds at step a. The pause routine
// returns at once for values above its limit, so the opening curtain's
// first step (a = 40) does not wait.
constexpr int kCurtainPauseMicros = 700;

// Rows and columns of the screen as the loops count them.
constexpr int kTop = 1;
constexpr int kLeft = 1;
constexpr int kBottom = kScreenRows;
constexpr int kRight = kScreenColumns;

struct Rect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

bool usable(std::span<const int16_t> image) { return image.size() >= static_cast<size_t>(kScreenCells); }

size_t cellIndex(int row, int column) { return static_cast<size_t>((row - 1) * kScreenColumns + (column - 1)); }

// Copies the image's rectangle whose top-left cell is (imageRow,
// imageColumn) to screen rows top..bottom, columns left..right. Empty
// rectangles draw nothing.
void place(std::span<const int16_t> image, int imageRow, int imageColumn, const Rect& screen) {
  if (screen.bottom < screen.top || screen.right < screen.left) return;
  toolkit::ShowImageRegion(static_cast<int16_t>(screen.top), static_cast<int16_t>(screen.left),
                           static_cast<int16_t>(screen.bottom), static_cast<int16_t>(screen.right),
                           static_cast<int16_t>(kScreenColumns), image.subspan(cellIndex(imageRow, imageColumn)));
}

// Shows the image's rectangle at its own place.
void show(std::span<const int16_t> image, const Rect& r) { place(image, r.top, r.left, r); }

void showWhole(std::span<const int16_t> image) { show(image, Rect{kTop, kLeft, kBottom, kRight}); }

void oneTick() { toolkit::WaitTicks(1); }

int clampColumn(int column) { return std::clamp(column, kLeft, kRight); }
int clampRow(int row) { return std::clamp(row, kTop, kBottom); }

// floor(numerator / denominator) for a positive denominator, exactly: the
// clock's slopes are ratios of small integers, and their products with the
// row distance land on whole numbers that floating point could miss by an
// ulp.
int floorDiv(int numerator, int denominator) {
  const int q = numerator / denominator;
  return (numerator % denominator != 0 && numerator < 0) ? q - 1 : q;
}

int horizontalStep(int16_t speedSeconds) { return speedSeconds > 1 ? 2 : 1; }

// --- flying tiles ------------------------------------------------------------

constexpr int kTilesPerRow = kScreenColumns / kTileColumns;  // 8 tile columns

// One tile's flight: shown at each position of its path over what is on
// the screen, the cells its previous position leaves uncovered put back
// from the screen as it was when the tile set off.
void flyTile(std::span<const int16_t> image, std::span<const int16_t> before, int tile, int16_t speedSeconds) {
  const TilePosition home = TileHome(tile);
  std::optional<Rect> previous;
  // The path takes a square root and an arc tangent, and a cosine and a
  // sine for its direction, in the run-time's floating point.
  constexpr int kPathFunctions = 4;
  console::rt().machine().chargeFloatFunctions(kPathFunctions);
  for (const TilePosition& at : TilePath(tile, speedSeconds)) {
    const Rect now{at.row, at.column, std::min(kBottom, at.row + kTileRows - 1),
                   std::min(kRight, at.column + kTileColumns - 1)};
    place(image, home.row, home.column, now);
    if (previous) {
      // The tile only moves up and to the left, so what it leaves behind is
      // the strip below it and the strip to its right.
      show(before, Rect{now.bottom + 1, now.left, previous->bottom, previous->right});
      show(before, Rect{now.top, now.right + 1, previous->bottom, previous->right});
    }
    previous = now;
  }
}

}  // namespace

// --- curtains ------------------------------------------------------------------

void OpeningCurtain(std::span<const int16_t> oldImage, std::span<const int16_t> newImage) {
  if (!usable(oldImage) || !usable(newImage)) return;
  for (int a = kMiddleColumn; a >= 2; --a) {
    toolkit::PauseMicroseconds(static_cast<int16_t>(a * kCurtainPauseMicros));
    // The old left half slides left, the old right half slides right.
    place(oldImage, kTop, kMiddleColumn + 2 - a, Rect{kTop, kLeft, kBottom, a - 1});
    place(oldImage, kTop, kMiddleColumn + 1, Rect{kTop, kRight + 2 - a, kBottom, kRight});
    show(newImage, Rect{kTop, a, kBottom, kRight + 1 - a});
  }
  showWhole(newImage);
}

void ClosingCurtain(std::span<const int16_t> image) {
  if (!usable(image)) return;
  for (int a = 1; a < kMiddleColumn; ++a) {
    place(image, kTop, kMiddleColumn + 1 - a, Rect{kTop, kLeft, kBottom, a});
    place(image, kTop, kMiddleColumn + 1, Rect{kTop, kRight + 1 - a, kBottom, kRight});
    toolkit::PauseMicroseconds(static_cast<int16_t>(a * kCurtainPauseMicros));
  }
  showWhole(image);
}

// --- pair 1: flying tiles, push up ------------------------------------------------

TilePosition TileHome(int tile) {
  return TilePosition{((tile - 1) / kTilesPerRow) * kTileRows + 1, ((tile - 1) % kTilesPerRow) * kTileColumns + 1};
}

std::vector<TilePosition> TilePath(int tile, int16_t speedSeconds) {
  const TilePosition home = TileHome(tile);
  // The tiles set off from the bottom-right corner. Every home lies above
  // the last tile row's start, so dy is never 0.
  const int dy = kBottom - home.row;
  const int dx = kRight - home.column;
  const int distance = console::roundToInt(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
  const double angle = std::atan(static_cast<double>(dx) / static_cast<double>(dy));
  const int step = 1 + 2 * std::max<int>(speedSeconds, 0);
  std::vector<TilePosition> path;
  for (int d = distance; d >= 0; d -= step) {
    // The rounded distance can exceed the true one by a fraction, which
    // never carries a position past the screen's corner; the clamp makes
    // sure of it.
    path.push_back(TilePosition{std::min<int>(kBottom, console::roundToInt(d * std::cos(angle) + home.row)),
                                std::min<int>(kRight, console::roundToInt(d * std::sin(angle) + home.column))});
  }
  path.push_back(home);
  return path;
}

void TilesFlyingIn(std::span<const int16_t> image, int16_t speedSeconds) {
  if (!usable(image)) return;
  console::Runtime& rt = console::rt();
  rt.randomize(rt.timer());
  std::array<bool, kTileCount + 1> used{};
  std::vector<int16_t> before(static_cast<size_t>(kScreenCells));
  for (int placed = 0; placed < kTileCount; ++placed) {
    int tile = 0;
    do {
      tile = std::min(kTileCount, static_cast<int>(console::floorInt(rt.rnd() * kTileCount)) + 1);
    } while (used[static_cast<size_t>(tile)]);
    used[static_cast<size_t>(tile)] = true;
    toolkit::SaveRegion(kTop, kLeft, kBottom, kRight, before);
    flyTile(image, before, tile, speedSeconds);
  }
}

void PushUp(std::span<const int16_t> image) {
  if (!usable(image)) return;
  for (int a = kBottom; a >= 2; --a) {
    toolkit::ScrollRegionUp(kTop, kLeft, static_cast<int16_t>(a), kRight, 1, kPage0);
    place(image, kTop, kLeft, Rect{a, kLeft, kBottom, kRight});
    oneTick();
  }
  showWhole(image);
}

// --- pair 2: clock sweep, push down -------------------------------------------------

void ClockSweep(std::span<const int16_t> image) {
  if (!usable(image)) return;
  // The hand's pivot: rows 1-12 lie above it, 13-25 below; columns 1-39 to
  // its left, 40-80 to its right. Each phase moves the hand's far end
  // along one stretch of the border; the slope k of the hand is given as
  // a ratio of whole numbers and every column worked out as
  // floor(distance from the pivot's row x k).
  constexpr int kAbove = kMiddleRow;            // 12: the last row above the pivot
  constexpr int kBelow = kMiddleRow + 1;        // 13: the first row below it
  constexpr int kRightHalf = kMiddleColumn;     // 40: the first column right of it
  constexpr int kLeftHalf = kMiddleColumn - 1;  // 39: the last column left of it
  constexpr int kSweepStep = 8;                 // columns the far end moves along the top and bottom
  const auto row = [&](int r, int left, int right) { show(image, Rect{r, clampColumn(left), r, clampColumn(right)}); };

  // From 12 o'clock along the top border to the top-right corner.
  for (int a = kRightHalf; a <= kRight; a += kSweepStep) {
    for (int r = kTop; r <= kAbove; ++r)
      row(r, kRightHalf, kRightHalf + floorDiv((kBelow - r) * (a - kRightHalf), kAbove));
  }
  // Down the right border to 3 o'clock; each step shows rows 1 to r.
  for (int e = 2; e <= kAbove; ++e) {
    for (int r = e; r <= kAbove; ++r) {
      show(image, Rect{kTop, kRightHalf, r, clampColumn(kRightHalf + floorDiv((kBelow - r) * kRightHalf, kBelow - e))});
    }
  }
  // On down the right border to the bottom-right corner.
  for (int e = kBelow; e <= kBottom; ++e) {
    for (int r = kBelow; r <= e; ++r) row(r, kRightHalf + floorDiv((r - kAbove) * kRightHalf, e - kAbove), kRight);
  }
  // Along the bottom border to the bottom-left corner.
  for (int a = kRight + 1 - kSweepStep; a >= kLeft; a -= kSweepStep) {
    for (int r = kBelow; r <= kBottom; ++r)
      row(r, kLeftHalf + floorDiv((r - kAbove) * (a - kLeftHalf), kBelow), kRight);
  }
  // Up the left border to 9 o'clock.
  for (int e = kBottom - 1; e >= kBelow; --e) {
    for (int r = kBelow; r <= e; ++r) row(r, kLeftHalf - floorDiv((r - kAbove) * kLeftHalf, e - kAbove), kLeftHalf);
  }
  // On up the left border to the top-left corner.
  for (int e = kAbove; e >= kTop; --e) {
    for (int r = kAbove; r >= e; --r) row(r, kLeft, kLeftHalf - floorDiv((kBelow - r) * kLeftHalf, kBelow - e));
  }
  // Along the top border back to 12 o'clock.
  for (int a = kSweepStep; a <= kMiddleColumn; a += kSweepStep) {
    for (int r = kTop; r <= kAbove; ++r) row(r, kLeft, kLeftHalf - floorDiv((kBelow - r) * (kLeftHalf - a), kAbove));
  }
}

void PushDown(std::span<const int16_t> image) {
  if (!usable(image)) return;
  for (int a = kTop; a < kBottom; ++a) {
    toolkit::ScrollRegionDown(static_cast<int16_t>(a), kLeft, kBottom, kRight, 1, kPage0);
    place(image, kBottom + 1 - a, kLeft, Rect{kTop, kLeft, a, kRight});
    oneTick();
  }
  showWhole(image);
}

// --- pair 3: spiral, push left ------------------------------------------------------

void Spiral(std::span<const int16_t> image) {
  if (!usable(image)) return;
  console::Runtime& rt = console::rt();
  constexpr int kCentreRow = 10;
  constexpr int kCentreColumn = 39;
  constexpr int kBlockRows = 5;
  constexpr int kBlockColumns = 11;
  constexpr double kGrowthPerTurn = 11;    // the radius grows by a block's width each turn
  constexpr double kHeightRatio = 0.3125;  // rows are about three times as tall as columns are wide
  constexpr int kFirstStep = 21;           // degrees between the blocks of the first turn
  constexpr int kStepShrink = 4;           // degrees fewer per step on each later turn
  constexpr int kFirstRadius = 3;
  constexpr int kLastRadius = 50;
  constexpr int kFullTurn = 360;
  constexpr double kHalfTurn = 180;
  int step = kFirstStep;
  int base = kFirstRadius;
  int radius = base;
  do {
    for (int a = 0; a <= kFullTurn; a += step) {
      radius = console::roundToInt(a * kGrowthPerTurn / kFullTurn + base);
      const int height = console::roundToInt(radius * kHeightRatio);
      const double radians = a * std::numbers::pi / kHalfTurn;
      const int top = console::roundToInt(height * rt.cos(radians)) + kCentreRow;
      const int left = console::roundToInt(radius * rt.sin(radians)) + kCentreColumn;
      show(image, Rect{clampRow(top), clampColumn(left), clampRow(top + kBlockRows - 1),
                       clampColumn(left + kBlockColumns - 1)});
    }
    base = radius;
    step -= kStepShrink;
  } while (radius < kLastRadius && step > 0);
}

void PushLeft(std::span<const int16_t> image, int16_t speedSeconds) {
  if (!usable(image)) return;
  const int s = horizontalStep(speedSeconds);
  for (int a = kRight - 1; a >= 3; a -= s) {
    toolkit::ScrollRegionLeft(kTop, kLeft, kBottom, static_cast<int16_t>(a), static_cast<int16_t>(s), kPage0);
    place(image, kTop, kLeft, Rect{kTop, a, kBottom, kRight});
  }
  showWhole(image);
}

// --- pair 4: dissolve, push right -----------------------------------------------------

void Dissolve(std::span<const int16_t> image) {
  if (!usable(image)) return;
  // Sixteen passes over 4 x 4 blocks of cells; in each pass a cell of every
  // block, on a diagonal that wraps round the screen's width.
  constexpr int kBlock = 4;
  for (int d = kBlock - 1; d >= 0; --d) {
    for (int r0 = kTop; r0 <= kBottom; r0 += kBlock) {
      for (int e = kBlock - 1; e >= 0; --e) {
        const int r = r0 + e;
        if (r > kBottom) continue;
        for (int c0 = kLeft; c0 <= kRight - kBlock + 1; c0 += kBlock) {
          int c = c0 + d + e;
          if (c > kRight) c -= kScreenColumns;
          show(image, Rect{r, c, r, c});
        }
      }
    }
  }
}

void PushRight(std::span<const int16_t> image, int16_t speedSeconds) {
  if (!usable(image)) return;
  const int s = horizontalStep(speedSeconds);
  for (int a = kLeft; a <= kRight - 2; a += s) {
    toolkit::ScrollRegionRight(kTop, static_cast<int16_t>(a), kBottom, kRight, static_cast<int16_t>(s), kPage0);
    place(image, kTop, kRight + 1 - a, Rect{kTop, kLeft, kBottom, a});
  }
  showWhole(image);
}

// --- pair 5: expanding box, blinds -------------------------------------------------------

void ExpandingBox(std::span<const int16_t> image) {
  if (!usable(image)) return;
  constexpr int kGrowColumns = 3;  // each side per tick; the rows grow by one
  constexpr int kFirstLeft = 34;   // the first box: rows 12-14, columns 34-47
  int left = kFirstLeft;
  for (int t = kMiddleRow; t >= kTop; --t) {
    show(image, Rect{t, left, kBottom + 1 - t, kRight + 1 - left});
    oneTick();
    left -= kGrowColumns;
  }
}

void Blinds(std::span<const int16_t> image) {
  if (!usable(image)) return;
  constexpr int kStrip = 10;
  for (int k = 0; k < kStrip; ++k) {
    for (int x = kLeft; x <= kRight - kStrip + 1; x += kStrip) show(image, Rect{kTop, x, kBottom, x + k});
    oneTick();
  }
}

// --- the pairs ------------------------------------------------------------------------------

void ShowPair(int16_t pair, std::span<const int16_t> image, int16_t speedSeconds) {
  switch (pair) {
    case 1: TilesFlyingIn(image, speedSeconds); break;
    case 2: ClockSweep(image); break;
    case 3: Spiral(image); break;
    case 4: Dissolve(image); break;
    case 5: ExpandingBox(image); break;
    default: break;
  }
}

void HidePair(int16_t pair, std::span<const int16_t> saved, int16_t speedSeconds) {
  switch (pair) {
    case 1: PushUp(saved); break;
    case 2: PushDown(saved); break;
    case 3: PushLeft(saved, speedSeconds); break;
    case 4: PushRight(saved, speedSeconds); break;
    case 5: Blinds(saved); break;
    default: break;
  }
}

}  // namespace showkit
