/*
 * Walks a string character by character, picks a glyph painter and moves the pen by the cell in
 * CharPixels. Both routines settle scale, large flag, shadow and ink once before the loop, so
 * these hold for the whole string. DrawText lets the angle and CharSlant shape the glyphs
 * themselves, while DrawRotatedText uses the angle only to place them and takes a quarter turn
 * from the colour value. A shadow is painted before its own character, so the ink lies on top.
 */
#include "charts/drawtext.hpp"

#include <cmath>

#include "charts/drawchar.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::roundToInt;

constexpr double kSmallestScale = 0.001;
constexpr double kDefaultScale = 1.0;
// The large-text flag: floor(1000 s) above these.
constexpr double kMilli = 1000;
constexpr double kLargeTextMilli = 1401;
constexpr double kLargeRotatedMilli = 1000;
// Rotated captions outside the full-resolution modes.
constexpr double kReducedRotatedScale = 0.7;

constexpr int16_t kShadowBit = 128;
constexpr int16_t kColourBits = 127;
constexpr int16_t kTurnedColourBits = 255;
constexpr int16_t kTurnDownFrom = 256;  // 256..511: glyphs read top to bottom
constexpr int16_t kTurnUpFrom = 512;    // 512 and above: bottom to top
constexpr double kShadowX = 0.6;
constexpr double kShadowY = 0.3;
constexpr int16_t kUprightSlant = 90;
constexpr int16_t kTurnUp = -1;
constexpr int16_t kTurnDown = 0;

// Codes with a slot in the font table: 31 (never loaded) to 126.
constexpr unsigned kFirstCode = 31;
constexpr unsigned kLastCode = 126;

struct Shadow {
  bool on = false;
  int16_t dx = 0;
  int16_t dy = 0;
};

// At scale 1.5 the offsets are round(1.9) = 2 across and round(1.45) = 1 down.
Shadow shadowFor(int16_t colour, double s) {
  if (colour <= kColourBits) return {};
  return Shadow{true, roundToInt(s * kShadowX + 1), roundToInt(s * kShadowY + 1)};
}

// The glyph index of a character, or -1 when it has none.
int16_t glyphIndex(char c) {
  const auto code = static_cast<unsigned char>(c);
  // The cast above makes bytes from 128 up compare as large codes, so they are refused here
  // instead of giving a negative index. "A" (65) has index 34.
  if (code < kFirstCode || code > kLastCode) return -1;
  return static_cast<int16_t>(code - kFirstCode);
}

struct Advance {
  int16_t dx;
  int16_t dy;
};

Advance advanceFor(int16_t angle, int16_t cell) {
  const double a = radians(angle);
  // The step is rounded once and then repeated, so characters stay evenly spaced while a long text
  // may drift from the exact angle: 30 degrees at cell 10 gives (9, 5), not (8.66, 5). A positive
  // dy means up, hence the callers subtract it.
  return Advance{roundToInt(std::cos(a) * cell), roundToInt(std::sin(a) * cell)};
}

}  // namespace

void DrawText(int16_t x, int16_t y, std::string_view text, int16_t angle, int16_t colour, double scale) {
  const ChartBlock& b = block();
  const double s = scale < kSmallestScale ? kDefaultScale : scale;
  const int16_t large = std::floor(s * kMilli) > kLargeTextMilli ? -1 : 0;
  const int16_t cell = b[CharPixels];
  const Advance step = advanceFor(angle, cell);
  const Shadow shadow = shadowFor(colour, s);
  const auto ink = static_cast<int16_t>(colour & kColourBits);
  // A slant other than 90 needs the shearing painter even at angle 0, because DrawGlyph ignores
  // CharSlant.
  const bool rotated = angle != 0 || b[CharSlant] != kUprightSlant;
  const double sine = std::sin(radians(angle));

  // The pen is kept in 32 bits and narrowed only at the next character, so the advance after the
  // last one needs no 16-bit value.
  int32_t cx = x;
  int32_t cy = y;
  for (char c : text) {
    const int16_t i = glyphIndex(c);
    const int16_t gx = checked16(cx);
    const int16_t gy = checked16(cy);
    if (rotated) {
      if (i >= 0) {
        if (shadow.on) {
          DrawGlyphRotated(checked16(gx + shadow.dx), checked16(gy + shadow.dy), sine, i, b[ShadowColour], s, large);
        }
        DrawGlyphRotated(gx, gy, sine, i, ink, s, large);
      }
      cx += step.dx;
      cy -= step.dy;
    } else {
      if (i >= 0) {
        if (shadow.on) DrawGlyph(checked16(gx + shadow.dx), checked16(gy + shadow.dy), i, b[ShadowColour], s, large);
        DrawGlyph(gx, gy, i, ink, s, large);
      }
      cx += cell;
    }
  }
}

void DrawRotatedText(int16_t x, int16_t y, std::string_view text, int16_t angle, int16_t colour, double scale) {
  const ChartBlock& b = block();
  // The reduction comes before the smallest-scale test, so the fallback of 1.0 is itself not
  // reduced. It also decides the large flag: 1.4 sets it at full resolution, but 0.98 does not.
  double s = isFullResolution(b[VideoMode]) ? scale : scale * kReducedRotatedScale;
  if (s < kSmallestScale) s = kDefaultScale;
  const int16_t large = std::floor(s * kMilli) <= kLargeRotatedMilli ? 0 : -1;
  const Advance step = advanceFor(angle, b[CharPixels]);

  enum class Turn { None, Up, Down };
  Turn turn = Turn::None;
  int16_t value = colour;
  // The higher limit is tested first, since values from 512 also pass the lower one. Colour 655
  // (512 + 128 + 15) turns up and leaves 143, which gives a shadow and ink 15.
  if (colour >= kTurnUpFrom) {
    turn = Turn::Up;
  } else if (colour >= kTurnDownFrom) {
    turn = Turn::Down;
  }
  if (turn != Turn::None) value = static_cast<int16_t>(colour & kTurnedColourBits);
  const Shadow shadow = shadowFor(value, s);
  const auto ink = static_cast<int16_t>(value % kShadowBit);

  // Shadow and text go through the same painter, so the shadow gets the same turn as its
  // character.
  auto paint = [&](int16_t gx, int16_t gy, int16_t i, int16_t c) {
    switch (turn) {
      case Turn::None: DrawGlyph(gx, gy, i, c, s, large); break;
      case Turn::Up: DrawGlyphTurned(gx, gy, i, c, s, large, kTurnUp); break;
      case Turn::Down: DrawGlyphTurned(gx, gy, i, c, s, large, kTurnDown); break;
    }
  };

  int32_t cx = x;
  int32_t cy = y;
  for (char c : text) {
    const int16_t i = glyphIndex(c);
    if (i >= 0) {
      const int16_t gx = checked16(cx);
      const int16_t gy = checked16(cy);
      if (shadow.on) paint(checked16(gx + shadow.dx), checked16(gy + shadow.dy), i, b[ShadowColour]);
      paint(gx, gy, i, ink);
    }
    // The advance stands outside the glyph test so that characters without a glyph still take up
    // their cell.
    cx += step.dx;
    cy -= step.dy;
  }
}

}  // namespace charts
