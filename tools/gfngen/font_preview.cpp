#include "tools/gfngen/font_preview.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/frontends/image/png_writer.hpp"

namespace gfngen {
namespace {

// The sheet's palette.
constexpr uint8_t kBackground = 0;
constexpr uint8_t kInkColour = 1;
constexpr uint8_t kGridDot = 2;
constexpr uint8_t kCellFrame = 3;
constexpr uint8_t kLabel = 4;
constexpr uint8_t kSample = 5;
constexpr uint8_t kGuide = 6;
constexpr std::array<uint32_t, 7> kPalette{0x000000, 0xFFFFFF, 0x505050, 0x202848, 0xFFFF55, 0x55FFFF, 0x583020};

// Design rows of the fonts, drawn as guides behind the large glyphs: the
// cap height, the x-height and the baseline.
constexpr std::array<int, 3> kGuideRows{2, 6, 13};

// The library converts degrees with pi taken as 22/7 in single precision.
const double kPi = static_cast<double>(22.0F / 7.0F);
constexpr double kDegreesPerHalfTurn = 180.0;

// Scales above this draw with the large-text thickness.
constexpr double kLargeTextScale = 1.401;
constexpr double kThousandths = 1000.0;
constexpr double kUprightThicknessBias = 0.1;
constexpr double kRotatedThicknessBias = 0.5;
constexpr int kLargeTextStep = 10;
constexpr int kUprightSlant = 90;

// The run-time's rounding: to the nearest integer, halves to even.
int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

double radians(double degrees) { return degrees * kPi / kDegreesPerHalfTurn; }

bool isLarge(double scale) { return std::floor(scale * kThousandths) > kLargeTextScale * kThousandths; }

int column(uint8_t point) { return point % kGrid; }
int row(uint8_t point) { return point / kGrid; }

// The upright path: each stroke is the box spanned by its two points,
// widened by t to the right and downwards.
void drawGlyphUpright(Canvas& canvas, int x, int y, const std::vector<uint8_t>& glyph, uint8_t colour, double s,
                      bool large) {
  int t = static_cast<int>(std::floor(s - kUprightThicknessBias));
  if (large) t += static_cast<int>(std::floor(s)) / kLargeTextStep + 1;
  for (size_t j = 0; j + 1 < glyph.size(); j += 2) {
    const int x1 = roundHalfEven(column(glyph[j]) * s);
    const int y1 = roundHalfEven(row(glyph[j]) * s);
    const int x2 = roundHalfEven(column(glyph[j + 1]) * s);
    const int y2 = roundHalfEven(row(glyph[j + 1]) * s);
    canvas.box(x + x1, y + y1, x + x2 + t, y + y2 + t, colour);
  }
}

// The rotated path: the glyph is sheared by the sine of the text's angle
// (or, for horizontal text, by the slant) and every stroke is filled with
// n + 1 one-pixel lines.
void drawGlyphSheared(Canvas& canvas, int x, int y, double sine, const std::vector<uint8_t>& glyph, uint8_t colour,
                      double s, bool large, int slant) {
  double thickness = std::floor(s - kRotatedThicknessBias);
  if (large) thickness += std::floor(s / kLargeTextStep) + 1;
  const int n = roundHalfEven(thickness);
  const double d = sine * thickness;
  const double f2 = sine;
  const double f1 = sine == 0.0 ? -std::cos(radians(slant)) : sine;
  for (size_t j = 0; j + 1 < glyph.size(); j += 2) {
    const int x1 = roundHalfEven(column(glyph[j]) * s);
    const int y1 = roundHalfEven(row(glyph[j]) * s);
    const int x2 = roundHalfEven(column(glyph[j + 1]) * s);
    const int y2 = roundHalfEven(row(glyph[j + 1]) * s);
    const int p1x = roundHalfEven(x1 + y1 * f1 + x);
    const int p1y = roundHalfEven(y1 - x1 * f2 + y);
    const int p2x = roundHalfEven(x2 + y2 * f1 + x);
    const int p2y = roundHalfEven(y2 - x2 * f2 + y);
    for (int k = 0; k <= n; ++k) {
      const int m = roundHalfEven(k * sine);
      if (x2 == x1 || y2 == y1) {
        canvas.line(p1x + m, p1y - m + k, roundHalfEven(p2x + m + d + thickness), roundHalfEven(p2y + k - d - m),
                    colour);
      } else {
        canvas.line(p1x + k + m, p1y - m, roundHalfEven(p2x + k + d + m), roundHalfEven(p2y - m + thickness - d),
                    colour);
      }
    }
  }
}

// Draws the design grid of one glyph cell behind a large glyph: a dot for
// every grid point and a line for each guide row.
void drawCellGuides(Canvas& canvas, int x, int y, double s) {
  const int extent = roundHalfEven((kGrid - 1) * s);
  canvas.box(x - 1, y - 1, x + extent + static_cast<int>(s) + 1, y + extent + static_cast<int>(s) + 1, kCellFrame);
  for (const int guide : kGuideRows) {
    const int gy = y + roundHalfEven(guide * s);
    canvas.box(x, gy, x + extent + static_cast<int>(s), gy, kGuide);
  }
  for (int gy = 0; gy < kGrid; ++gy) {
    for (int gx = 0; gx < kGrid; ++gx) canvas.set(x + roundHalfEven(gx * s), y + roundHalfEven(gy * s), kGridDot);
  }
}

// The layout of the sheet.
constexpr int kMargin = 12;
constexpr int kSheetWidth = 880;
constexpr int kSheetHeight = 2400;  // the picture is cut to what is used
constexpr int kLabelCharPixels = 9;
constexpr int kLabelHeight = 18;
constexpr int kSectionGap = 14;
constexpr int kCellGap = 6;

struct GlyphBlock {
  double scale;
  int perRow;
};
constexpr std::array<GlyphBlock, 3> kGlyphBlocks{GlyphBlock{1.0, 40}, GlyphBlock{2.0, 24}, GlyphBlock{3.0, 16}};

struct Sample {
  std::string_view label;
  std::string_view text;
  TextStyle style;
  int height;
};

// The sizes the charts and the demo draw at: labels at scale 1 in cells
// of 12, 10, 9 and 8 pixels, titles at 2.1 in cells of 21, the demo's
// intro words, its slanted byline and its tilted product name.
const std::array<Sample, 9> kSamples{
    Sample{"labels: scale 1, cells of 12", "Sales 1990: $12,345.67 (+8%) Quarterly Revenue by Region [A-Z]",
           TextStyle{1.0, 12, 0, 90}, 18},
    Sample{"scale 1, cells of 10", "The quick brown fox jumps over the lazy dog. 0123456789 #@&*?!",
           TextStyle{1.0, 10, 0, 90}, 18},
    Sample{"scale 1, cells of 8", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG; {x^2 + y_1} = 100%",
           TextStyle{1.0, 8, 0, 90}, 20},
    Sample{"titles: scale 2.1, cells of 21", "Line Graphs: Yearly Sales", TextStyle{2.1, 21, 0, 90}, 40},
    Sample{"intro: scale 3, cells of 25", "Zelvaron Software Presents", TextStyle{3.0, 25, 0, 90}, 54},
    Sample{"byline: slant 60, scale 2, cells of 16", "Charts for business and science", TextStyle{2.0, 16, 0, 60}, 40},
    Sample{"slant 60, scale 1.4, cells of 10", "Charts for business and science, 1990", TextStyle{1.4, 10, 0, 60}, 28},
    Sample{"angle 10, scale 4, cells of 40", "Plotrune", TextStyle{4.0, 40, 10, 90}, 72},
    Sample{"scale 1.5, cells of 14", "Pie Chart of Market Share (1989)", TextStyle{1.5, 14, 0, 90}, 30},
};

// On a 200-line screen pixels are about twice as tall as wide; these are
// drawn at their size and shown with every row doubled.
struct LowResolutionSample {
  std::string_view label;
  std::string_view text;
  TextStyle style;
  bool vertical;  // stacked downwards, as the value-axis captions are
};
const std::array<LowResolutionSample, 4> kLowResolutionSamples{
    LowResolutionSample{"200 lines: scale 1, cells of 10 (rows doubled)", "Sales by Quarter 1990: 45,210",
                        TextStyle{1.0, 10, 0, 90}, false},
    LowResolutionSample{"200 lines: scale 0.8, cells of 8", "Yearly Revenue 1,200 units", TextStyle{0.8, 8, 0, 90},
                        false},
    LowResolutionSample{"200 lines: rotated captions at 0.7 of scale 1, cells of 10", "PERCENT",
                        TextStyle{0.7, 10, -90, 90}, true},
    LowResolutionSample{"", "Units Sold", TextStyle{0.7, 10, -90, 90}, true},
};
constexpr int kRowRepeat = 2;

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), kBackground) {}

uint8_t Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBackground;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::set(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colour;
}

void Canvas::box(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) set(x, y, colour);
  }
}

void Canvas::line(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    set(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

GlyphTable glyphTable(const FontSource& font) {
  GlyphTable table;
  table.reserve(font.glyphs.size());
  for (const Glyph& glyph : font.glyphs) table.push_back(strokeBytes(deriveStrokes(glyph.ink)));
  return table;
}

void drawText(Canvas& canvas, const GlyphTable& glyphs, int x, int y, std::string_view text, uint8_t colour,
              const TextStyle& style) {
  const double s = style.scale < 1.0 / kThousandths ? 1.0 : style.scale;
  const bool large = isLarge(s);
  const double sine = std::sin(radians(style.angle));
  const int dx = roundHalfEven(std::cos(radians(style.angle)) * style.charPixels);
  const int dy = roundHalfEven(sine * style.charPixels);
  const bool sheared = style.angle != 0 || style.slant != kUprightSlant;
  for (const char c : text) {
    const int code = static_cast<unsigned char>(c);
    const bool known = code >= kFirstCode && code - kFirstCode < static_cast<int>(glyphs.size());
    if (known) {
      const std::vector<uint8_t>& glyph = glyphs[static_cast<size_t>(code - kFirstCode)];
      if (sheared) {
        drawGlyphSheared(canvas, x, y, sine, glyph, colour, s, large, style.slant);
      } else {
        drawGlyphUpright(canvas, x, y, glyph, colour, s, large);
      }
    }
    if (sheared) {
      x += dx;
      y -= dy;
    } else {
      x += style.charPixels;
    }
  }
}

bool writeFontPreview(const std::filesystem::path& path, const FontSource& font, std::string_view title,
                      std::string* error) {
  const GlyphTable glyphs = glyphTable(font);
  Canvas canvas(kSheetWidth, kSheetHeight);
  const TextStyle labelStyle{1.0, kLabelCharPixels, 0, kUprightSlant};
  int y = kMargin;
  const auto label = [&](std::string_view text) {
    drawText(canvas, glyphs, kMargin, y, text, kLabel, labelStyle);
    y += kLabelHeight;
  };

  label(title);
  y += kSectionGap / 2;
  for (const GlyphBlock& block : kGlyphBlocks) {
    const int cell = static_cast<int>(kGrid * block.scale) + kCellGap;
    label("scale " + std::to_string(static_cast<int>(block.scale)) + ": codes 32 to 126");
    for (int k = 0; k < kGlyphCount; ++k) {
      const int x = kMargin + (k % block.perRow) * cell;
      const int top = y + (k / block.perRow) * cell;
      if (block.scale > 1.0) drawCellGuides(canvas, x, top, block.scale);
      drawGlyphUpright(canvas, x, top, glyphs[static_cast<size_t>(k)], kInkColour, block.scale, isLarge(block.scale));
    }
    y += ((kGlyphCount + block.perRow - 1) / block.perRow) * cell + kSectionGap;
  }

  for (const Sample& sample : kSamples) {
    label(sample.label);
    // A tilted sample rises to the right: start it as low as it rises.
    const double rise =
        std::sin(radians(sample.style.angle)) * sample.style.charPixels * static_cast<double>(sample.text.size());
    const int start = y + std::max(0, static_cast<int>(rise));
    drawText(canvas, glyphs, kMargin, start, sample.text, kSample, sample.style);
    y = start + sample.height;
  }

  // The 200-line samples: drawn into a strip, then copied with each row
  // repeated.
  int verticalX = kMargin;
  for (const LowResolutionSample& sample : kLowResolutionSamples) {
    if (!sample.label.empty()) label(sample.label);
    const int stripHeight =
        sample.vertical ? static_cast<int>(sample.text.size()) * sample.style.charPixels + kGrid : kGrid + 2;
    Canvas strip(kSheetWidth, stripHeight);
    if (sample.vertical) {
      // Rotated captions with upright glyphs go one below the other, each
      // drawn on the upright path.
      TextStyle upright = sample.style;
      upright.angle = 0;
      for (size_t k = 0; k < sample.text.size(); ++k) {
        drawText(strip, glyphs, verticalX, static_cast<int>(k) * sample.style.charPixels, sample.text.substr(k, 1),
                 kSample, upright);
      }
    } else {
      drawText(strip, glyphs, kMargin, 0, sample.text, kSample, sample.style);
    }
    for (int sy = 0; sy < stripHeight; ++sy) {
      for (int sx = 0; sx < kSheetWidth; ++sx) {
        if (strip.at(sx, sy) == kBackground) continue;
        for (int r = 0; r < kRowRepeat; ++r) canvas.set(sx, y + sy * kRowRepeat + r, strip.at(sx, sy));
      }
    }
    if (sample.vertical) {
      verticalX += 3 * kGrid;
      if (&sample == &kLowResolutionSamples.back()) y += stripHeight * kRowRepeat;
    } else {
      y += stripHeight * kRowRepeat + kSectionGap / 2;
    }
  }

  const int usedHeight = std::min(kSheetHeight, y + kMargin);
  std::vector<uint8_t> pixels(canvas.pixels().begin(),
                              canvas.pixels().begin() + static_cast<std::ptrdiff_t>(usedHeight) * kSheetWidth);
  return image::writeIndexedPng(path, kSheetWidth, usedHeight, pixels, kPalette, error);
}

}  // namespace gfngen
