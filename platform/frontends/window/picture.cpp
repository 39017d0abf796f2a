/*
 * Works out how a PC picture is placed, coloured and timed in a window, and maps the mouse back
 * onto it. The rectangle from letterbox is what the pointer functions expect as `shown`, and the
 * tables from paletteLut or surfaceLut feed convertPicture.
 */
#include "platform/frontends/window/picture.hpp"

#include <algorithm>

namespace window {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

// The cell (or virtual pixel) of a window position: its place across the
// shown picture, scaled to `units` and kept inside 0 .. units - 1.
int scaled(int position, int origin, int extent, int units) {
  // Also keeps the clamp's upper bound from falling below 0. Example: position 330, origin 10,
  // extent 640 and 80 units give 320 * 80 / 640 = 40.
  if (extent <= 0 || units <= 0) return 0;
  const long v = static_cast<long>(position - origin) * units / extent;
  return static_cast<int>(std::clamp<long>(v, 0, units - 1));
}

}  // namespace

Rect letterbox(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return Rect{};
  Rect r;
  // Cross-multiplying compares the two ratios without rounding; a window that is too wide gets
  // full height and bars at the sides.
  if (static_cast<long>(outputWidth) * kAspectHeight > static_cast<long>(outputHeight) * kAspectWidth) {
    r.h = outputHeight;
    r.w = outputHeight * kAspectWidth / kAspectHeight;
  } else {
    r.w = outputWidth;
    r.h = outputWidth * kAspectHeight / kAspectWidth;
  }
  r.x = (outputWidth - r.w) / 2;
  r.y = (outputHeight - r.h) / 2;
  return r;
}

Lut paletteLut(std::span<const uint32_t> palette) {
  Lut lut;
  // Indices past the palette's end show as black.
  lut.fill(kOpaque);
  for (size_t i = 0; i < palette.size() && i < lut.size(); ++i) lut[i] = kOpaque | (palette[i] & 0xFFFFFF);
  return lut;
}

Lut surfaceLut(const pc::GraphicsSurface& surface, bool lit) {
  Lut lut = paletteLut(surface.palette);
  if (!lit) {
    for (size_t i = 0; i < lut.size(); ++i) {
      // Entry 0 can only be replaced by itself, so the colour copied stays the same throughout the
      // loop.
      if (surface.blinks[i]) lut[i] = lut[0];
    }
  }
  return lut;
}

void convertPicture(std::span<const uint8_t> indices, int width, int height, const Lut& lut, uint32_t* out,
                    size_t pitchPixels) {
  // Source rows lie `width` bytes apart, while output rows are `pitchPixels` apart, counted in
  // pixels and not bytes.
  const auto w = static_cast<size_t>(width);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = indices.data() + static_cast<size_t>(y) * w;
    uint32_t* dst = out + static_cast<size_t>(y) * pitchPixels;
    for (size_t x = 0; x < w; ++x) dst[x] = lut[src[x]];
  }
}

bool blinkLit(uint64_t wallMicros) { return (wallMicros / kBlinkHalfMicros) % 2 == 0; }
bool cursorLit(uint64_t wallMicros) { return (wallMicros / kCursorHalfMicros) % 2 == 0; }

// The result is later than now even on a boundary: with a half of 250, both 500 and 600 give 750.
uint64_t nextPhaseChange(uint64_t wallMicros, uint64_t half) { return (wallMicros / half + 1) * half; }

DriverPoint textPointer(int windowX, int windowY, const Rect& shown, int columns, int rows) {
  // The inner max avoids dividing by zero columns, the outer one a cell width of 0.
  const int cellWidth = std::max(kDriverTextWidth / std::max(columns, 1), 1);
  return DriverPoint{scaled(windowX, shown.x, shown.w, columns) * cellWidth,
                     scaled(windowY, shown.y, shown.h, rows) * kDriverRowHeight};
}

DriverPoint graphicsPointer(int windowX, int windowY, const Rect& shown, int mouseWidth, int mouseHeight) {
  return DriverPoint{scaled(windowX, shown.x, shown.w, mouseWidth), scaled(windowY, shown.y, shown.h, mouseHeight)};
}

}  // namespace window
