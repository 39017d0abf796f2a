// A sheet of all glyphs of a stroke font, drawn the way the chart library
// draws them: the upright path (one filled box per stroke, widened by the
// scale's thickness) at scales 1, 2 and 3, sample texts at the sizes the
// charts and the demo use, slanted text through the shear of the rotated
// path, and text as a 200-line screen shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gfngen/stroke_font.hpp"

namespace gfngen {

// An indexed picture to draw into; pixels outside it are clipped.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint8_t at(int x, int y) const;

  void set(int x, int y, uint8_t colour);
  // A filled box between two corners, both included, in any order.
  void box(int x1, int y1, int x2, int y2, uint8_t colour);
  // A one-pixel line between two points, both included.
  void line(int x1, int y1, int x2, int y2, uint8_t colour);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// How a text is drawn: the scale of the glyphs, the advance from one
// character to the next, the direction in degrees and the slant (90 is
// upright).
struct TextStyle {
  double scale = 1.0;
  int charPixels = 12;
  int angle = 0;
  int slant = 90;
};

// The glyph bytes of every code 32 .. 126, as the library holds them.
using GlyphTable = std::vector<std::vector<uint8_t>>;
GlyphTable glyphTable(const FontSource& font);

// Draws text with its reference point (the top left of the first glyph's
// grid) at x, y. Characters outside 32 .. 126 advance without drawing.
void drawText(Canvas& canvas, const GlyphTable& glyphs, int x, int y, std::string_view text, uint8_t colour,
              const TextStyle& style);

// Writes the whole sheet as an indexed PNG. Returns false with the reason
// in *error on failure.
bool writeFontPreview(const std::filesystem::path& path, const FontSource& font, std::string_view title,
                      std::string* error);

}  // namespace gfngen
