// Indexed-colour PNG files: the screen pictures of the image writer, and a
// reader so that tests and golden checks can compare pictures pixel by
// pixel and colour by colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/display.hpp"

namespace image {

// A picture of palette indices, row by row from the top left.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;    // width x height palette indices
  std::vector<uint32_t> palette;  // 0xRRGGBB per index

  uint8_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  uint32_t rgbAt(int x, int y) const { return palette[at(x, y)]; }
};

inline constexpr size_t kMaxPaletteSize = 256;

// The bit depth an indexed PNG needs for a palette of this many colours:
// 1 for up to 2, 2 for up to 4, 4 for up to 16, otherwise 8.
int indexedBitDepth(size_t paletteSize);

// Writes a true indexed PNG: bit depth from indexedBitDepth(palette size),
// a palette of exactly paletteRgb.size() entries (0xRRGGBB each, the top
// byte ignored) and one index per pixel, row by row. Checks that the size
// is positive and at most kMaxPngSide, that there are width x height
// pixels, that the palette has 1 to 256 colours and that every pixel is an
// index into it. The rows are unfiltered and deflated with the fixed codes,
// matching runs, repeats eight pixels apart and the row above: built for
// screens (a chart screen in about a tenth of zlib's fastest time, files
// about a third larger than zlib's). The file is
// written under a temporary name beside the target and renamed when
// complete, so a failure leaves an existing file as it was. On any failure
// returns false with the reason in *error (when error is not null); it
// never throws.
inline constexpr int kMaxPngSide = 1'000'000;  // what libpng reads by default
bool writeIndexedPng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> pixels,
                     std::span<const uint32_t> paletteRgb, std::string* error);
// The same PNG in memory, for a caller that writes the file itself; the
// reason of a failure is about the picture (there is no file yet).
std::optional<std::vector<uint8_t>> encodeIndexedPng(int width, int height, std::span<const uint8_t> pixels,
                                                     std::span<const uint32_t> paletteRgb, std::string* error);

// Reads an indexed PNG of any bit depth (1, 2, 4 or 8) back into one index
// per pixel and its palette. Anything else (a missing or damaged file, a
// PNG that is not indexed, an index beyond the palette, a picture of more
// than kMaxReadPixels pixels) gives nullopt, with the reason in *error
// when error is not null.
std::optional<IndexedImage> readIndexedPng(const std::filesystem::path& path, std::string* error = nullptr);

inline constexpr size_t kMaxReadPixels = size_t{1} << 26;

// A graphics screen at its native resolution with the surface's palette,
// trimmed to the mode's colours: 2 in modes 2, 3 and 11, 4 in modes 1 and
// 10, 16 in modes 9 and 12, 256 in mode 13. An unknown mode, a pixel count
// that does not match the size, or a pixel beyond the mode's colours is
// reported as an error, like the failures of writeIndexedPng.
bool writeGraphicsPng(const std::filesystem::path& path, const pc::GraphicsSurface& surface, std::string* error);
std::optional<std::vector<uint8_t>> encodeGraphicsPng(const pc::GraphicsSurface& surface, std::string* error);

// The number of colours of a graphics mode, or nullopt for a mode the
// graphics services do not have.
std::optional<size_t> graphicsModeColours(int mode);

}  // namespace image
