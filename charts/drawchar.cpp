/*
 * Turns glyph strings into filled boxes and lines on the screen. Each painter first works out the
 * stroke thickness t from the scale, the HeavyText entry and the large flag, then lets
 * forEachStroke decode the glyph and paints stroke by stroke in its own callback. The painters
 * share the font lookup and the rounding but differ in how they map a grid point and in what they
 * draw: boxes for upright and quarter-turned glyphs, bundles of lines for sheared ones.
 */
#include "charts/drawchar.hpp"

#include <cmath>
#include <string>

#include "charts/support.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::roundToInt;

// A design-grid point: column in the low four bits, row in the high four.
constexpr unsigned kGridSize = 16;

constexpr double kUprightBase = 0.1;
constexpr double kRotatedBase = 0.5;
constexpr int kHeavyDivisor = 3;
constexpr int kLargeDivisor = 10;

// floor(v) as the run-time's 32-bit integer: "Overflow" beyond its range.
int64_t floorLong(double v) {
  const double f = std::floor(v);
  // The range test is negated so that NaN, which fails both comparisons, raises the error too and
  // does not reach the cast.
  if (!(f >= INT32_MIN && f <= INT32_MAX)) console::raise(console::Error::Overflow, "glyph scale");
  return static_cast<int64_t>(f);
}

// The thickness additions shared by the upright and turned painters.
int64_t integerThickness(double scale, double base, int16_t large) {
  const int64_t whole = floorLong(scale);
  // With scale 1.5 and base 0.1 this starts at floor(1.4) = 1; heavy text adds 1 / 3 + 1 = 1 and
  // the large flag another 1, so t is 3.
  int64_t t = floorLong(scale - base);
  if (block()[HeavyText] != 0) t += whole / kHeavyDivisor + 1;
  if (large != 0) t += whole / kLargeDivisor + 1;
  return t;
}

struct Stroke {
  unsigned col1, row1, col2, row2;
};

// Calls paint(stroke) for each byte pair of the glyph.
template <typename Paint>
void forEachStroke(int16_t charIndex, Paint paint) {
  const ChartBlock& b = block();
  const std::string& g = b.FontTable(charIndex, b[CurrentFont]);
  for (size_t j = 0; j + 1 < g.size(); j += 2) {
    // The unsigned cast keeps bytes above 127 from turning negative where char is signed. Byte
    // 0x35 (53) decodes to column 53 % 16 = 5 and row 53 / 16 = 3.
    const auto p1 = static_cast<unsigned char>(g[j]);
    const auto p2 = static_cast<unsigned char>(g[j + 1]);
    paint(Stroke{p1 % kGridSize, p1 / kGridSize, p2 % kGridSize, p2 / kGridSize});
  }
}

// End points are scaled one by one, not as lengths, so strokes that share a grid point also share
// a pixel.
int16_t scaled(unsigned gridValue, double factor) { return roundToInt(gridValue * factor); }

}  // namespace

void DrawGlyph(int16_t x, int16_t y, int16_t charIndex, int16_t colour, double scale, int16_t large) {
  const auto t = static_cast<double>(integerThickness(scale, kUprightBase, large));
  graphics::Graphics& g = gfx();
  forEachStroke(charIndex, [&](const Stroke& s) {
    const int16_t x1 = scaled(s.col1, scale);
    const int16_t y1 = scaled(s.row1, scale);
    const int16_t x2 = scaled(s.col2, scale);
    const int16_t y2 = scaled(s.row2, scale);
    // The box fills everything between its corners, so a stroke that differs in both column and
    // row becomes a solid rectangle. Only the second point gets t, so the order of a stroke's
    // points matters.
    g.filledBox(pt(x + x1, y + y1), pt(x + x2 + t, y + y2 + t), colour);
  });
}

void DrawGlyphRotated(int16_t x, int16_t y, double sine, int16_t charIndex, int16_t colour, double scale,
                      int16_t large) {
  const ChartBlock& b = block();
  double t = static_cast<double>(floorLong(scale - kRotatedBase));
  if (b[HeavyText] != 0) t += static_cast<double>(floorLong(scale) / kHeavyDivisor + 1);
  if (large != 0) t += std::floor(scale / kLargeDivisor) + 1;
  // The parts of t are whole numbers, so this only narrows it. A scale below 0.5 with neither
  // addition gives -1, and the loop below then runs no round.
  const int16_t lines = roundToInt(t);
  const double depth = sine * t;
  const double f2 = sine;
  // Horizontal text takes its shear from the slant instead (none at the
  // upright slant of 90 degrees).
  const double f1 = sine == 0 ? -std::cos(radians(b[CharSlant])) : sine;

  graphics::Graphics& g = gfx();
  forEachStroke(charIndex, [&](const Stroke& s) {
    const int16_t x1 = scaled(s.col1, scale);
    const int16_t y1 = scaled(s.row1, scale);
    const int16_t x2 = scaled(s.col2, scale);
    const int16_t y2 = scaled(s.row2, scale);
    // With sine 0.5, the scaled point (10, 4) lands at x + 10 + 2 = x + 12 and y + 4 - 5 = y - 1.
    const int16_t p1x = roundToInt(x1 + y1 * f1 + x);
    const int16_t p1y = roundToInt(y1 - x1 * f2 + y);
    const int16_t p2x = roundToInt(x2 + y2 * f1 + x);
    const int16_t p2y = roundToInt(y2 - x2 * f2 + y);
    // Tested after scaling, so a slightly oblique stroke can count as aligned at a small scale.
    // Aligned strokes stack their lines downwards and the others sideways; m moves each line right
    // and up to follow the shear.
    const bool aligned = x1 == x2 || y1 == y2;
    for (int32_t k = 0; k <= lines; ++k) {
      const int16_t m = roundToInt(k * sine);
      if (aligned) {
        g.line(pt(p1x + m, p1y - m + k), pt(p2x + m + depth + t, p2y + k - depth - m), colour);
      } else {
        g.line(pt(p1x + k + m, p1y - m), pt(p2x + k + depth + m, p2y - m + t - depth), colour);
      }
    }
  });
}

void DrawGlyphTurned(int16_t x, int16_t y, int16_t charIndex, int16_t colour, double scale, int16_t large,
                     int16_t direction) {
  const auto t = static_cast<double>(integerThickness(scale, kRotatedBase, large));
  // Direction non-zero: design columns run up the screen, rows to the
  // right; direction 0: columns run down, rows to the left.
  const double fx = direction != 0 ? -1 : 1;
  const double fy = direction != 0 ? 1 : -1;
  graphics::Graphics& g = gfx();
  forEachStroke(charIndex, [&](const Stroke& s) {
    // At scale 2, grid point (3, 5) lands at (x + 10, y - 6) for a non-zero direction and at (x -
    // 10, y + 6) for direction 0. The thickness is added after the turn, to the right and
    // downwards in both cases.
    const int16_t a1 = roundToInt(s.col1 * fx * scale);
    const int16_t c1 = roundToInt(s.row1 * fy * scale);
    const int16_t a2 = roundToInt(s.col2 * fx * scale);
    const int16_t c2 = roundToInt(s.row2 * fy * scale);
    g.filledBox(pt(x + c1, y + a1), pt(x + c2 + t, y + a2 + t), colour);
  });
}

}  // namespace charts
