// Flood fills: the region is chosen first (every pixel 4-connected to the
// seed that is not the border colour), then painted. Choosing first keeps
// the fill correct where the paint itself contains the border colour, as
// the monochrome axis tile does: painting while spreading would let freshly
// painted pixels wall off the rest of the region.
#include <algorithm>

#include "platform/graphics/graphics.hpp"

namespace graphics {
namespace {

constexpr int kTileWidthWide = 8;    // pixels per tile row in the 1-bit and plane layouts
constexpr int kTileWidthNarrow = 4;  // in the 2-bit layout
constexpr int kPlanes = 4;
constexpr int kBitsPerPixelNarrow = 2;
constexpr uint8_t kNarrowPixelMask = 0x03;
constexpr int kHighBit = 7;

}  // namespace

bool Graphics::chooseRegion(Pixel seed, uint8_t border) {
  region_.clear();
  pending_.clear();
  if (!onScreen(seed.x, seed.y)) return false;
  const int w = width();
  const int h = height();
  auto index = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
  auto open = [&](int x, int y) { return visited_[index(x, y)] == 0 && pixels_[index(x, y)] != border; };
  if (pixels_[index(seed.x, seed.y)] == border) return false;

  // A scanline fill: each span is grown to its full width, marked, and the
  // runs of open pixels above and below it are queued once each.
  pending_.push_back(seed);
  while (!pending_.empty()) {
    const Pixel p = pending_.back();
    pending_.pop_back();
    if (!open(p.x, p.y)) continue;
    int x0 = p.x;
    int x1 = p.x;
    while (x0 > 0 && open(x0 - 1, p.y)) --x0;
    while (x1 < w - 1 && open(x1 + 1, p.y)) ++x1;
    std::fill(visited_.begin() + static_cast<std::ptrdiff_t>(index(x0, p.y)),
              visited_.begin() + static_cast<std::ptrdiff_t>(index(x1, p.y)) + 1, uint8_t{1});
    region_.push_back(Span{p.y, x0, x1});
    for (const int y : {p.y - 1, p.y + 1}) {
      if (y < 0 || y >= h) continue;
      bool inRun = false;
      for (int x = x0; x <= x1; ++x) {
        const bool o = open(x, y);
        if (o && !inRun) pending_.push_back(Pixel{x, y});
        inRun = o;
      }
    }
  }
  return true;
}

template <typename ColourAt>
void Graphics::paintRegion(ColourAt colourAt) {
  const auto w = static_cast<size_t>(width());
  for (const Span& s : region_) {
    const size_t row = static_cast<size_t>(s.y) * w;
    for (int x = s.x0; x <= s.x1; ++x) {
      pixels_[row + static_cast<size_t>(x)] = colourAt(x, s.y);
      visited_[row + static_cast<size_t>(x)] = 0;  // ready for the next fill
    }
  }
  if (!region_.empty()) changed_ = true;
  touched();
}

void Graphics::paint(Coord seed, std::optional<int> colour, std::optional<int> border) {
  const Pixel s = resolve(seed);
  last_ = s;
  if (!info_) return;
  const uint8_t fill = colourOr(colour);
  const uint8_t stop = border ? mapColour(*border) : fill;
  if (!chooseRegion(s, stop)) return;
  paintRegion([fill](int, int) { return fill; });
}

bool Graphics::paintTile(Coord seed, std::string_view tile, std::optional<int> border) {
  const Pixel s = resolve(seed);
  last_ = s;
  if (tile.empty()) return false;
  if (!info_) return true;

  // The tile as a small grid of colour numbers.
  const TileLayout layout = info_->tileLayout;
  const int tileWidth = layout == TileLayout::TwoBits ? kTileWidthNarrow : kTileWidthWide;
  const int bytesPerRow = layout == TileLayout::FourPlanes ? kPlanes : 1;
  const int rows = (static_cast<int>(tile.size()) + bytesPerRow - 1) / bytesPerRow;
  std::vector<uint8_t> grid(static_cast<size_t>(rows * tileWidth));
  auto byteAt = [&tile](int i) {
    return i < static_cast<int>(tile.size()) ? static_cast<uint8_t>(tile[static_cast<size_t>(i)]) : uint8_t{0};
  };
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < tileWidth; ++x) {
      int c = 0;
      switch (layout) {
        case TileLayout::OneBit:
          c = (byteAt(r) >> (kHighBit - x)) & 1;
          break;
        case TileLayout::TwoBits:
          c = (byteAt(r) >> ((kTileWidthNarrow - 1 - x) * kBitsPerPixelNarrow)) & kNarrowPixelMask;
          break;
        case TileLayout::FourPlanes:
          for (int plane = 0; plane < kPlanes; ++plane) {
            c |= ((byteAt(r * kPlanes + plane) >> (kHighBit - x)) & 1) << plane;
          }
          break;
      }
      grid[static_cast<size_t>(r * tileWidth + x)] = mapColour(c);
    }
  }

  const uint8_t stop = mapColour(border.value_or(foreground_));
  if (!chooseRegion(s, stop)) return true;
  paintRegion([&](int x, int y) {
    return grid[static_cast<size_t>((y % rows) * tileWidth + x % tileWidth)];
  });
  return true;
}

}  // namespace graphics
