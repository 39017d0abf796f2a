#include "charts/chartkit.hpp"

#include <algorithm>
#include <cmath>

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
  const int32_t sx = pixelOf(x);
  const int32_t sy = pixelOf(y);
  // The graphics services choose the region once and paint it only when
  // it stays inside the bounds.
  switch (gfx().paintTileWithin(graphics::Pixel{sx, sy}, tile,
                                graphics::Graphics::Rect{bounds.left, bounds.top, bounds.right, bounds.bottom})) {
    case graphics::Graphics::HeldPaint::Painted: return true;
    case graphics::Graphics::HeldPaint::NotHeld: return false;
    case graphics::Graphics::HeldPaint::EmptyTile: break;
  }
  // The face holds the paint, but the tile is empty: the paint stops the
  // program as the run-time did.
  paintWithTile(static_cast<int16_t>(sx), static_cast<int16_t>(sy), tile);
  return false;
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
