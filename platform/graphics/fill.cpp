// Flood fills: the region is chosen first (every pixel 4-connected to the
// seed that is not the border colour), then painted. Choosing first keeps
// the fill correct where the paint itself contains the border colour, as
// the monochrome axis tile does: painting while spreading would let freshly
// painted pixels wall off the rest of the region.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/graphics/graphics.hpp"

namespace graphics {
namespace {

constexpr int kTileWidthWide = 8;    // pixels per tile row in the 1-bit and plane layouts
constexpr int kTileWidthNarrow = 4;  // in the 2-bit layout
constexpr int kPlanes = 4;
constexpr int kBitsPerPixelNarrow = 2;
constexpr uint8_t kNarrowPixelMask = 0x03;
constexpr int kHighBit = 7;
// Two periods of the wide tile, so that eight bytes from any column of the
// first period on are one whole period.
constexpr int kPeriods = 2;
// The region is looked at eight pixels at a time.
constexpr int kWordBytes = 8;
constexpr size_t kQueueStep = 64;

// Which of eight pixels are open (not the border colour, not yet visited),
// eight at a time. The pixels and the visited marks (0 or 1) are read as
// little-endian words; in the pixels' word XOR the border's, a byte is zero
// exactly where the border is.
class OpenPixels {
 public:
  explicit OpenPixels(uint8_t border)
      : border_(kEveryByte * border)
#if defined(__SSE2__)
        ,
        border16_(_mm_set1_epi8(static_cast<char>(border)))
#endif
  {
  }

  // Bit 7 of byte k set when pixel k of the eight is open (kAllOpen when
  // all are, 0 when none is).
  uint64_t high(const uint8_t* pixels, const uint8_t* visited) const {
    const uint64_t t = word(pixels) ^ border_;
    const uint64_t notBorder = (((t & kLow7) + kLow7) | t) & kHigh;
    return notBorder & ~(word(visited) << kHighBit);
  }
  // The same as bit k for pixel k: the multiplication moves bit 7 of byte
  // k to bit 56 + k, each to a bit of its own, so nothing carries.
  static unsigned gathered(uint64_t high) {
    return static_cast<unsigned>(((high >> kHighBit) * kGather) >> kGatherShift);
  }
  // How many pixels from the first of eight on are open, and from the last
  // of them back.
  static int openFromFirst(uint64_t high) { return std::countr_zero(~high & kHigh) / kWordBytes; }
  static int openFromLast(uint64_t high) { return std::countl_zero(~high & kHigh) / kWordBytes; }
  static constexpr uint64_t kAllOpen = 0x8080808080808080ULL;

  // Bit k set when pixel k of sixteen is open: with SSE2 in one step,
  // otherwise as two words of eight.
  unsigned sixteen(const uint8_t* pixels, const uint8_t* visited) const {
#if defined(__SSE2__)
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(visited));
    const __m128i closed = _mm_or_si128(_mm_cmpeq_epi8(p, border16_), _mm_cmpgt_epi8(v, _mm_setzero_si128()));
    return ~static_cast<unsigned>(_mm_movemask_epi8(closed)) & kSixteenOpen;
#else
    return gathered(high(pixels, visited)) | gathered(high(pixels + kWordBytes, visited + kWordBytes)) << kWordBytes;
#endif
  }
  static constexpr unsigned kSixteenOpen = 0xFFFF;

 private:
  static uint64_t word(const uint8_t* p) {
    uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
  }
  static constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
  static constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  static constexpr uint64_t kHigh = kAllOpen;
  static constexpr uint64_t kGather = 0x0102040810204080ULL;
  static constexpr int kGatherShift = 56;
  uint64_t border_;
#if defined(__SSE2__)
  __m128i border16_;
#endif
};

}  // namespace

bool Graphics::chooseRegion(Pixel seed, uint8_t border, const Rect* within) {
  region_.clear();
  size_t queued = 0;  // the seeds waiting: pending_[0 .. queued)
  // The queue only grows, and its slots are written field by field: a
  // seed copied whole out of a slot just written so would wait for the
  // stores to reach the cache.
  auto queue = [this, &queued](const Seed& s) {
    if (queued == pending_.size()) pending_.resize(2 * queued + kQueueStep);
    pending_[queued++] = s;
  };
  if (!onScreen(seed.x, seed.y)) return false;
  const int w = width();
  const int h = height();
  const auto rowOf = [w](int y) { return static_cast<size_t>(y) * static_cast<size_t>(w); };
  if (pixels_[rowOf(seed.y) + static_cast<size_t>(seed.x)] == border) return false;
  const OpenPixels openPixels(border);

  // A scanline fill: each span is grown to its full width, marked, and the
  // runs of open pixels (not yet visited, not the border) above and below
  // it are queued once each. On the row a span was found from, only the
  // parts beyond its parent span can hold anything new. Rows are looked at
  // eight pixels at a time where eight fit.
  //
  // A queued run is made a span as it is, grown only at an end that
  // touched the end of the stretch scanned: elsewhere the pixel beyond it
  // was the border or visited, and stays so. And it is still whole when
  // its turn comes, or wholly taken: a span that takes any pixel of it
  // grows over all of it, the run being unvisited, open and unbroken.
  queue(Seed{seed.x, seed.x, seed.y, true, true, -1, 0, -1});
  while (queued > 0) {
    const Seed& top = pending_[--queued];
    const struct {
      int x, end, y;
      bool growLeft, growRight;
      int parentY, parentX0, parentX1;
    } p{top.x, top.end, top.y, top.growLeft, top.growRight, top.parentY, top.parentX0, top.parentX1};
    const uint8_t* pix = pixels_.data() + rowOf(p.y);
    uint8_t* vis = visited_.data() + rowOf(p.y);
    if (vis[p.x] != 0) continue;
    auto open = [&](int x) { return vis[x] == 0 && pix[x] != border; };
    int x0 = p.x;
    int x1 = p.end;
    while (p.growLeft && x0 >= kWordBytes) {
      const uint64_t m = openPixels.high(pix + x0 - kWordBytes, vis + x0 - kWordBytes);
      if (m == OpenPixels::kAllOpen) {
        x0 -= kWordBytes;
        continue;
      }
      x0 -= OpenPixels::openFromLast(m);
      break;
    }
    if (p.growLeft && x0 < kWordBytes) {
      while (x0 > 0 && open(x0 - 1)) --x0;
    }
    while (p.growRight && x1 + kWordBytes < w) {
      const uint64_t m = openPixels.high(pix + x1 + 1, vis + x1 + 1);
      if (m == OpenPixels::kAllOpen) {
        x1 += kWordBytes;
        continue;
      }
      x1 += OpenPixels::openFromFirst(m);
      break;
    }
    if (p.growRight && x1 + kWordBytes >= w) {
      while (x1 < w - 1 && open(x1 + 1)) ++x1;
    }
    std::fill(vis + x0, vis + x1 + 1, uint8_t{1});
    region_.push_back(Span{p.y, x0, x1});
    if (within != nullptr && (x0 < within->left || x1 > within->right || p.y < within->top || p.y > within->bottom)) {
      forgetRegion();
      return false;
    }
    // Queues each run of open pixels from `from` to `to`.
    auto scan = [&](int y, int from, int to) {
      const uint8_t* npix = pixels_.data() + rowOf(y);
      const uint8_t* nvis = visited_.data() + rowOf(y);
      bool inRun = false;
      int start = 0;
      auto found = [&](int end) { queue(Seed{start, end, y, start == from, end == to, p.y, x0, x1}); };
      // Each change between open and closed pixels among the bits `left`
      // of m (bit k for pixel base + k), in order.
      auto changes = [&](unsigned m, int base, unsigned left) {
        for (;;) {
          const unsigned next = (inRun ? ~m : m) & left;
          if (next == 0) return;
          const int k = std::countr_zero(next);
          if (inRun) {
            found(base + k - 1);
          } else {
            start = base + k;
          }
          inRun = !inRun;
          left &= ~((2U << k) - 1);
        }
      };
      int x = from;
      for (constexpr int kSixteen = 2 * kWordBytes; x + kSixteen - 1 <= to; x += kSixteen) {
        const unsigned m = openPixels.sixteen(npix + x, nvis + x);
        // Inside a run, and between runs, nothing starts or ends.
        if (m == OpenPixels::kSixteenOpen && inRun) continue;
        if (m == 0 && !inRun) continue;
        changes(m, x, OpenPixels::kSixteenOpen);
      }
      if (x + kWordBytes - 1 <= to) {
        const uint64_t open8 = openPixels.high(npix + x, nvis + x);
        if (!(open8 == OpenPixels::kAllOpen && inRun) && !(open8 == 0 && !inRun)) {
          changes(OpenPixels::gathered(open8), x, (1U << kWordBytes) - 1);
        }
        x += kWordBytes;
      }
      for (; x <= to; ++x) {
        const bool o = nvis[x] == 0 && npix[x] != border;
        if (o && !inRun) start = x;
        if (!o && inRun) found(x - 1);
        inRun = o;
      }
      if (inRun) found(to);
    };
    for (const int y : {p.y - 1, p.y + 1}) {
      if (y < 0 || y >= h) continue;
      if (y == p.parentY) {
        scan(y, x0, std::min(x1, p.parentX0 - 1));
        scan(y, std::max(x0, p.parentX1 + 1), x1);
      } else {
        scan(y, x0, x1);
      }
    }
  }
  return true;
}

void Graphics::forgetRegion() {
  const auto w = static_cast<size_t>(width());
  for (const Span& s : region_) {
    uint8_t* vis = visited_.data() + static_cast<size_t>(s.y) * w;
    std::fill(vis + s.x0, vis + s.x1 + 1, uint8_t{0});
  }
  region_.clear();
}

template <typename PaintSpan>
void Graphics::paintRegion(PaintSpan paintSpan) {
  const auto w = static_cast<size_t>(width());
  for (const Span& s : region_) {
    const size_t row = static_cast<size_t>(s.y) * w;
    paintSpan(s.y, s.x0, s.x1, pixels_.data() + row);
    written_ += static_cast<uint64_t>(s.x1 - s.x0 + 1);
    // Ready for the next fill.
    std::fill(visited_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(s.x0)),
              visited_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(s.x1)) + 1, uint8_t{0});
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
  paintRegion([fill](int, int x0, int x1, uint8_t* row) { std::fill(row + x0, row + x1 + 1, fill); });
}

bool Graphics::tilePeriods(std::string_view tile) {
  if (tile.empty()) return false;
  // The charts paint with a few tiles over and over: the last one is kept.
  if (tile == periodsTile_ && info_->mode == periodsMode_) return true;
  periodsTile_.assign(tile);
  periodsMode_ = info_->mode;
  std::vector<uint8_t>& periods = periods_;
  int& rows = periodsRows_;
  const TileLayout layout = info_->tileLayout;
  const int tileWidth = layout == TileLayout::TwoBits ? kTileWidthNarrow : kTileWidthWide;
  const int bytesPerRow = layout == TileLayout::FourPlanes ? kPlanes : 1;
  // Rows past the screen's height are never reached (row y mod rows is y
  // itself there), so a longer tile is cut to the screen's height.
  tile = tile.substr(0, static_cast<size_t>(height()) * static_cast<size_t>(bytesPerRow));
  rows = (static_cast<int>(tile.size()) + bytesPerRow - 1) / bytesPerRow;
  auto byteAt = [&tile](int i) {
    return i < static_cast<int>(tile.size()) ? static_cast<uint8_t>(tile[static_cast<size_t>(i)]) : uint8_t{0};
  };
  // Each tile row as two periods of eight columns (the narrow tile four
  // times over), so that the eight bytes from column x mod 8 on are the
  // row's pixels from x on.
  periods.resize(static_cast<size_t>(rows) * kPeriods * kTileWidthWide);
  for (int r = 0; r < rows; ++r) {
    uint8_t* row = periods.data() + static_cast<size_t>(r) * kPeriods * kTileWidthWide;
    for (int x = 0; x < tileWidth; ++x) {
      int c = 0;
      switch (layout) {
        case TileLayout::OneBit: c = (byteAt(r) >> (kHighBit - x)) & 1; break;
        case TileLayout::TwoBits:
          c = (byteAt(r) >> ((kTileWidthNarrow - 1 - x) * kBitsPerPixelNarrow)) & kNarrowPixelMask;
          break;
        case TileLayout::FourPlanes:
          for (int plane = 0; plane < kPlanes; ++plane) {
            c |= ((byteAt(r * kPlanes + plane) >> (kHighBit - x)) & 1) << plane;
          }
          break;
      }
      for (int k = x; k < kPeriods * kTileWidthWide; k += tileWidth) row[k] = mapColour(c);
    }
  }
  return true;
}

void Graphics::paintTileRegion() {
  const std::vector<uint8_t>& periods = periods_;
  const int rows = periodsRows_;
  // A span is painted eight pixels a copy, the same eight bytes each time.
  constexpr auto kEight = static_cast<size_t>(kTileWidthWide);
  paintRegion([&](int y, int x0, int x1, uint8_t* row) {
    const uint8_t* eight =
        periods.data() + static_cast<size_t>(y % rows) * kPeriods * kEight + static_cast<size_t>(x0) % kEight;
    uint8_t* at = row + x0;
    auto left = static_cast<size_t>(x1 - x0 + 1);
    for (; left >= kEight; left -= kEight, at += kEight) std::memcpy(at, eight, kEight);
    std::memcpy(at, eight, left);
  });
}

bool Graphics::paintTile(Coord seed, std::string_view tile, std::optional<int> border) {
  const Pixel s = resolve(seed);
  last_ = s;
  if (tile.empty()) return false;
  if (!info_) return true;
  const uint8_t stop = mapColour(border.value_or(foreground_));
  if (!chooseRegion(s, stop)) return true;
  tilePeriods(tile);
  paintTileRegion();
  return true;
}

Graphics::HeldPaint Graphics::paintTileWithin(Pixel seed, std::string_view tile, Rect within,
                                              std::optional<int> border) {
  if (!info_ || !onScreen(seed.x, seed.y)) return HeldPaint::NotHeld;
  if (seed.x < within.left || seed.x > within.right || seed.y < within.top || seed.y > within.bottom) {
    return HeldPaint::NotHeld;
  }
  const Rect clipped{std::max(within.left, 0), std::max(within.top, 0), std::min(within.right, width() - 1),
                     std::min(within.bottom, height() - 1)};
  const uint8_t stop = mapColour(border.value_or(foreground_));
  if (!chooseRegion(seed, stop, &clipped)) return HeldPaint::NotHeld;
  if (!tilePeriods(tile)) {
    forgetRegion();
    return HeldPaint::EmptyTile;
  }
  last_ = seed;
  paintTileRegion();
  return HeldPaint::Painted;
}

}  // namespace graphics
