#include "charts/chartkit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/strings.hpp"

namespace charts {
namespace {

// The four-plane tiles: bit 7 of each of the first four bytes is one plane
// of the first pixel.
constexpr size_t kPlanes = 4;
constexpr unsigned kFirstPixelBit = 0x80;
constexpr int16_t kPlaneColours = 8;
// The two-bit tiles: the first pixel is the top two bits.
constexpr unsigned kFirstPairBits = 0xC0;
constexpr unsigned kPairShift = 6;
// A tile whose first pixel is black names its series in grey instead.
constexpr int16_t kBlackStandIn = 7;
constexpr int16_t kMonochromeInk = 1;

// A coordinate as the graphics services take it: the nearest pixel, halves
// to the even neighbour.
int32_t pixelOf(double v) {
  if (std::isnan(v)) return INT16_MIN;
  return static_cast<int32_t>(std::clamp(std::nearbyint(v), double{INT16_MIN}, double{INT16_MAX}));
}

}  // namespace

float divide(float a, float b) {
  if (b == 0) console::raise(console::Error::DivisionByZero);
  return a / b;
}

double divide(double a, double b) {
  if (b == 0) console::raise(console::Error::DivisionByZero);
  return a / b;
}

void usePlotRectangle(const RectangleByMode& choices) {
  ChartBlock& b = block();
  const PlotRectangle* r = &choices.other;
  switch (b[VideoMode]) {
    case video::kHercules:
    case video::kEgaColour: r = &choices.wide350; break;
    case video::kVgaColour: r = &choices.vga; break;
    case video::kCgaHigh: r = &choices.cgaHigh; break;
    default: break;
  }
  b[PlotLeft] = r->left;
  b[PlotBottom] = r->bottom;
  b[PlotWidth] = r->width;
  b[PlotHeight] = r->height;
}

int16_t gridStep(int16_t places, int16_t count) {
  constexpr int32_t kUnusedPlaces = 3;
  const int16_t step = console::intDiv(places, count);
  const int32_t last = places - kUnusedPlaces;
  if (count > 1 && int32_t{step} * (count - 1) > last) {
    return console::intDiv(console::checked16(last), static_cast<int16_t>(count - 1));
  }
  return step;
}

const std::string& seriesTile(int32_t k) {
  const ChartBlock& b = block();
  const int16_t tiles = console::checked16(b.FillTiles.ubound());
  return b.FillTiles(console::intMod(console::checked16(k - 1), tiles) + 1);
}

std::string CentringBlanks(int16_t cells, size_t length, int extra) {
  const int32_t n = (int32_t{cells} - static_cast<int32_t>(length)) / 2 + extra;
  return n > 0 ? console::spaces(n) : std::string();
}

int16_t tileColour(std::string_view tile) {
  auto byte = [&](size_t i) { return i < tile.size() ? static_cast<unsigned char>(tile[i]) : 0U; };
  const int16_t mode = block()[VideoMode];
  if (mode == video::kEgaColour || mode == video::kVgaColour) {
    int16_t colour = 0;
    for (size_t p = 0; p < kPlanes; ++p) {
      if ((byte(p) & kFirstPixelBit) != 0) colour = static_cast<int16_t>(colour + (1 << p));
    }
    return colour % kPlaneColours == 0 ? kBlackStandIn : colour;
  }
  if (mode == video::kCgaHigh) return kMonochromeInk;
  const auto colour = static_cast<int16_t>((byte(0) & kFirstPairBits) >> kPairShift);
  return colour == 0 ? kBlackStandIn : colour;
}

FaceBounds boundsOf(std::initializer_list<int32_t> xs, std::initializer_list<int32_t> ys) {
  return FaceBounds{std::min(xs), std::min(ys), std::max(xs), std::max(ys)};
}

bool paintFace(double x, double y, std::string_view tile, const FaceBounds& bounds) {
  graphics::Graphics& g = gfx();
  const pc::GraphicsSurface& screen = g.surface();
  const int32_t sx = pixelOf(x);
  const int32_t sy = pixelOf(y);
  if (sx < bounds.left || sx > bounds.right || sy < bounds.top || sy > bounds.bottom) return false;
  if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) return false;
  const auto border = static_cast<uint8_t>(g.foreground());
  if (screen.pixels[static_cast<size_t>(sy) * static_cast<size_t>(screen.width) + static_cast<size_t>(sx)] == border) {
    return false;
  }

  // The region the paint would take: the pixels 4-connected to the seed
  // that are not the border colour (off the screen is no part of it),
  // walked a row span at a time. Reaching a pixel of it outside the bounds
  // ends the walk: the outline does not hold the paint.
  const int32_t left = std::max(bounds.left, 0);
  const int32_t top = std::max(bounds.top, 0);
  const int32_t right = std::min(bounds.right, screen.width - 1);
  const int32_t bottom = std::min(bounds.bottom, screen.height - 1);
  const auto stride = static_cast<size_t>(screen.width);
  const auto width = static_cast<size_t>(right - left + 1);
  std::vector<uint8_t> seen(width * static_cast<size_t>(bottom - top + 1), 0);
  const uint8_t* pixels = screen.pixels.data();
  auto rowOf = [&](int32_t py) { return pixels + static_cast<size_t>(py) * stride; };
  auto seenRowOf = [&](int32_t py) { return seen.data() + static_cast<size_t>(py - top) * width; };
  struct Spot {
    int32_t x, y;
  };
  std::vector<Spot> pending{{sx, sy}};
  while (!pending.empty()) {
    const Spot s = pending.back();
    pending.pop_back();
    const uint8_t* row = rowOf(s.y);
    uint8_t* seenRow = seenRowOf(s.y);
    if (seenRow[s.x - left] != 0) continue;
    int32_t x0 = s.x;
    int32_t x1 = s.x;
    while (x0 > 0 && row[x0 - 1] != border) {
      if (--x0 < left) return false;
    }
    while (x1 + 1 < screen.width && row[x1 + 1] != border) {
      if (++x1 > right) return false;
    }
    std::fill(seenRow + (x0 - left), seenRow + (x1 - left) + 1, uint8_t{1});
    for (const int32_t ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= screen.height) continue;
      const uint8_t* next = rowOf(ny);
      if (ny < top || ny > bottom) {
        for (int32_t px = x0; px <= x1; ++px) {
          if (next[px] != border) return false;
        }
        continue;
      }
      const uint8_t* seenNext = seenRowOf(ny) - left;
      bool inRun = false;
      for (int32_t px = x0; px <= x1; ++px) {
        const bool open = next[px] != border;
        if (open && !inRun && seenNext[px] == 0) pending.push_back({px, ny});
        inRun = open;
      }
    }
  }
  paintWithTile(static_cast<int16_t>(sx), static_cast<int16_t>(sy), tile);
  return true;
}

void drawBoxBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::string_view tile) {
  constexpr int kErase = 0;
  constexpr int kOutline = 15;
  graphics::Graphics& g = gfx();
  g.filledBox(pt(x1, y1), pt(x2, y2), kErase);
  g.box(pt(x1, y1), pt(x2, y2), kOutline);
  const int32_t lower = std::max(y1, y2);
  paintFace(std::min(x1, x2) + 1, lower - 1, tile, boundsOf({x1, x2}, {y1, y2}));
}

}  // namespace charts
