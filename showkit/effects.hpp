// Screen transition effects: the opening and closing curtains, and the five
// pairs that show the about box and take it away again. Every effect is
// built from region copies out of an 80 x 25 screen image
// (toolkit::ShowImageRegion) and the four scroll routines, so each one
// costs the time its drawing costs on the machine; some add tick waits or
// microsecond pauses of their own.
//
// An image is an 80 x 25 screen of cells, row by row, passed as the span
// that starts at its cell (1, 1): image.from(1) for the start-up and about
// images, saved.from(0) for a saved screen. Cell (row, column) is element
// (row - 1) x 80 + column - 1. A span of fewer than 2000 cells is refused:
// the effect draws nothing. Every effect copies to the active page, the
// pushes scroll page 0 (the page this program shows), and each ends with
// the whole image on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/screen_geometry.hpp"

namespace showkit {

using toolkit::kScreenCells;
using toolkit::kScreenColumns;
using toolkit::kScreenRows;

// The old screen parts in the middle and slides away to both sides while
// the new image appears between its halves. Pauses between the steps, the
// first step without one. `oldImage` is the screen that is there now.
void OpeningCurtain(std::span<const int16_t> oldImage, std::span<const int16_t> newImage);

// The image slides in from both sides and closes in the middle.
void ClosingCurtain(std::span<const int16_t> image);

// The about-box pairs: 1 flying tiles / push up, 2 clock sweep / push down,
// 3 spiral / push left, 4 dissolve / push right, 5 expanding box / blinds.
inline constexpr int16_t kFirstPair = 1;
inline constexpr int16_t kPairCount = 5;

// The show effect of a pair draws the image over what is on the screen;
// its hide effect brings back a saved screen. `speedSeconds` is the
// opening curtain's measured time: the flying tiles and the horizontal
// pushes take bigger steps when it says the machine is slow. A pair
// outside 1-5 draws nothing.
void ShowPair(int16_t pair, std::span<const int16_t> image, int16_t speedSeconds);
void HidePair(int16_t pair, std::span<const int16_t> saved, int16_t speedSeconds);

// The effects one by one. A negative speedSeconds counts as 0.
void TilesFlyingIn(std::span<const int16_t> image, int16_t speedSeconds);
void PushUp(std::span<const int16_t> image);
void ClockSweep(std::span<const int16_t> image);
void PushDown(std::span<const int16_t> image);
void Spiral(std::span<const int16_t> image);
void PushLeft(std::span<const int16_t> image, int16_t speedSeconds);
void Dissolve(std::span<const int16_t> image);
void PushRight(std::span<const int16_t> image, int16_t speedSeconds);
void ExpandingBox(std::span<const int16_t> image);
void Blinds(std::span<const int16_t> image);

// The flying tiles: 40 tiles of 5 rows by 10 columns, numbered 1-40 row by
// row. Where tile n sits at home, and the top-left corners it passes on its
// way in from the bottom-right corner, in order, ending at home. The
// distance falls by 1 + 2 x speedSeconds from one position to the next.
struct TilePosition {
  int row = 0;
  int column = 0;
  bool operator==(const TilePosition&) const = default;
};
inline constexpr int kTileCount = 40;
inline constexpr int kTileRows = 5;
inline constexpr int kTileColumns = 10;
TilePosition TileHome(int tile);
std::vector<TilePosition> TilePath(int tile, int16_t speedSeconds);

}  // namespace showkit
