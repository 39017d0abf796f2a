/*
 * Fixes the size of a picture once, in layoutImage, and derives everything else from that layout.
 * scaleImage and imagePointer both go from picture to screen through sourceColumn and sourceRow,
 * so the pointer maps to the source pixel that is shown there. Divisions are in whole numbers;
 * only the height taken from the pixel aspect is rounded.
 */
#include "platform/frontends/terminal/image_layout.hpp"

#include <algorithm>
#include <cmath>

namespace terminal {

ImageLayout layoutImage(int sourceWidth, int sourceHeight, double pixelAspect, int areaWidth, int areaHeight) {
  ImageLayout l;
  if (sourceWidth < 1 || sourceHeight < 1) return l;
  l.sourceWidth = sourceWidth;
  l.sourceHeight = sourceHeight;
  l.repeatX = sourceWidth < kNarrowScreenWidth ? kNarrowRepeat : 1;
  l.fullWidth = sourceWidth * l.repeatX;
  // A pixel aspect that is no number or below 1 pixel per row would lose
  // rows: such a screen is shown with square pixels.
  const double aspect = std::isfinite(pixelAspect) && pixelAspect >= 1.0 ? pixelAspect : 1.0;
  constexpr double kMaxAspect = 8.0;
  // 320x200 at 1.2 is 640 wide after doubling and 200 x 2 x 1.2 = 480 high.
  l.fullHeight = static_cast<int>(std::lround(sourceHeight * l.repeatX * std::min(aspect, kMaxAspect)));
  l.downscale = 1;
  if (areaWidth > 0 && areaHeight > 0) {
    // 640x480 into 300x300: a divisor of 2 leaves 320, still too wide, so 3 is taken and 213x160
    // is sent.
    while (l.downscale < kMaxDownscale &&
           (l.fullWidth / l.downscale > areaWidth || l.fullHeight / l.downscale > areaHeight)) {
      ++l.downscale;
    }
  }
  l.width = std::max(l.fullWidth / l.downscale, 1);
  l.height = std::max(l.fullHeight / l.downscale, 1);
  return l;
}

int sourceColumn(const ImageLayout& l, int x) { return std::min(x * l.downscale / l.repeatX, l.sourceWidth - 1); }

// Divides by fullHeight, so callers rule out an empty layout first. For 640x200 at 2.4 (fullHeight
// 480, no downscale), picture rows 0 to 5 show source rows 0, 0, 0, 1, 1, 2.
int sourceRow(const ImageLayout& l, int y) {
  // 64-bit: fullHeight times sourceHeight can pass 2^31 for absurd sizes.
  const int64_t full = static_cast<int64_t>(y) * l.downscale;
  return static_cast<int>(std::min<int64_t>(full * l.sourceHeight / l.fullHeight, l.sourceHeight - 1));
}

void scaleImage(std::span<const uint8_t> pixels, const ImageLayout& l, std::vector<uint8_t>& out) {
  const size_t needed = static_cast<size_t>(l.sourceWidth) * static_cast<size_t>(l.sourceHeight);
  if (l.width < 1 || l.height < 1 || pixels.size() < needed) {
    out.clear();
    return;
  }
  const auto w = static_cast<size_t>(l.width);
  out.resize(w * static_cast<size_t>(l.height));
  std::vector<int> columns(w);
  for (int x = 0; x < l.width; ++x) columns[static_cast<size_t>(x)] = sourceColumn(l, x);
  // No source row is -1, so the first row is always built and the copy below never reaches before
  // the buffer.
  int lastSource = -1;
  for (int y = 0; y < l.height; ++y) {
    uint8_t* row = out.data() + static_cast<size_t>(y) * w;
    const int source = sourceRow(l, y);
    if (source == lastSource) {
      // A repeated row (the aspect rule): a copy of the one above.
      std::copy(row - w, row, row);
      continue;
    }
    lastSource = source;
    const uint8_t* from = pixels.data() + static_cast<size_t>(source) * static_cast<size_t>(l.sourceWidth);
    if (l.repeatX == 1 && l.downscale == 1) {
      std::copy(from, from + w, row);
    } else {
      for (size_t x = 0; x < w; ++x) row[x] = from[columns[x]];
    }
  }
}

ImagePlacement placeImage(const ImageLayout& l, int columns, int rows, int cellWidth, int cellHeight) {
  if (cellWidth < 1 || cellHeight < 1) return ImagePlacement{};
  const int spareX = columns * cellWidth - l.width;
  const int spareY = rows * cellHeight - l.height;
  // Half the spare space, cut down to whole cells: 320x200 in 80x25 cells of 8x16 leaves 320 and
  // 200 pixels, which gives column 20 and row 6. Negative spare space becomes 0.
  return ImagePlacement{std::max(spareY / 2 / cellHeight, 0), std::max(spareX / 2 / cellWidth, 0)};
}

DriverPixel imagePointer(const ImageLayout& l, ImagePlacement placement, int cellWidth, int cellHeight, int row,
                         int column, int mouseWidth, int mouseHeight) {
  if (l.width < 1 || l.height < 1) return DriverPixel{};
  cellWidth = std::max(cellWidth, 1);
  cellHeight = std::max(cellHeight, 1);
  const int px = std::clamp((column - 1 - placement.column) * cellWidth + cellWidth / 2, 0, l.width - 1);
  const int py = std::clamp((row - 1 - placement.row) * cellHeight + cellHeight / 2, 0, l.height - 1);
  const int sx = sourceColumn(l, px);
  const int sy = sourceRow(l, py);
  // With a source 320 wide and a mouse screen 640 wide, source column 100 becomes 200.
  return DriverPixel{sx * mouseWidth / l.sourceWidth, sy * mouseHeight / l.sourceHeight};
}

}  // namespace terminal
