// Pixel arithmetic shared by the drawing services: rounding coordinates and
// the outline of an ellipse. Internal to sk_graphics (and its tests).
#pragma once

#include <cstdint>
#include <vector>

namespace graphics::raster {

inline constexpr int kCoordMin = -32768;
inline constexpr int kCoordMax = 32767;

// The style mask of a solid line: every pixel drawn.
inline constexpr uint16_t kSolidStyle = 0xFFFF;

// Nearest integer, halves to the even neighbour, limited to the 16-bit
// coordinate range; NaN gives kCoordMin. Every drawn pixel comes through
// here, so it is inline and calls nothing: adding and taking away 1.5 x 2^52
// rounds a value of this range to the nearest integer, halves to even, by
// the default rounding of double arithmetic itself.
inline int roundCoord(double v) {
  constexpr double kRoundingBias = 0x1.8p52;
  if (v != v) return kCoordMin;  // NaN
  const double c = v < kCoordMin ? kCoordMin : (v > kCoordMax ? kCoordMax : v);
  return static_cast<int>((c + kRoundingBias) - kRoundingBias);
}

// Nearest integer with halves to even, for values the caller has already
// limited (no range check beyond what an int holds).
long roundEven(double v);

struct Offset {
  int dx = 0;  // right of the centre
  int dy = 0;  // above the centre (mathematical orientation)
  friend bool operator==(const Offset&, const Offset&) = default;
};

// The outline of the ellipse with half-axes rx and ry (>= 0) about the
// origin, as an 8-connected closed chain of offsets in counter-clockwise
// order starting at angle 0, each pixel once (consecutive pixels are
// neighbours, the last one neighbours the first).
std::vector<Offset> ellipseOutline(double rx, double ry);

// The parametric angle (0 .. 2 pi) of an offset on the ellipse: the a with
// (rx cos a, ry sin a) in the direction of the offset.
double offsetAngle(Offset o, double rx, double ry);

// Calls plot(x, y) for each pixel of the line from (x0, y0) to (x1, y1),
// from the first point to the second, both ends included.
template <typename Plot>
void walkLine(int x0, int y0, int x1, int y1, Plot plot) {
  const long dx = x1 > x0 ? long{x1} - x0 : long{x0} - x1;
  const long dy = -(y1 > y0 ? long{y1} - y0 : long{y0} - y1);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

}  // namespace graphics::raster
