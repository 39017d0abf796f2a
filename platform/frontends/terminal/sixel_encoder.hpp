// Pictures as sixel graphics (DEC's format, which xterm in its VT340
// personality, mlterm, foot, WezTerm and others draw): a picture of
// palette indices becomes one device control string with the colours it
// uses as colour registers and the pixels in bands of six rows, each
// colour's row of sixels run-length encoded. Pure: no terminal here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace terminal {

// Runs of the same sixel longer than this are sent as "!count sixel".
inline constexpr int kSixelRunMin = 4;
// Rows per band: a sixel is six pixels stacked.
inline constexpr int kSixelBandRows = 6;

class SixelEncoder {
 public:
  // Appends to `out` the sixel image of a width x height picture of
  // palette indices (row by row), drawn at the terminal's cursor:
  //
  //   ESC P 0;1;0 q  " 1;1;width;height  #r;2;R;G;B ...  bands  ESC \ (ST)
  //
  // Square pixels (the raster attributes 1:1 and the size), pixels that no
  // colour sets left as they are (every pixel is set here, so nothing
  // shows through). Colour registers are numbered from 0 in the order of
  // the lowest palette index using each distinct colour, so two indices of
  // the same colour share one register and a picture of at most 16 colours
  // fits a terminal with 16 registers whatever its indices; each register
  // is defined as RGB in percent (rounded). In each band of six rows (the
  // last may have fewer) the registers that occur come in ascending order,
  // each as "#r" and its sixels from the first column to the last one it
  // sets, separated by "$" (back to the band's start); bands are separated
  // by "-". `palette` holds 0xRRGGBB for every index the picture uses
  // (indices beyond its size count as black). A picture whose index count
  // is not width x height, or that is empty, appends nothing.
  void encode(std::span<const uint8_t> picture, int width, int height, std::span<const uint32_t> palette,
              std::string& out);

 private:
  std::vector<uint8_t> bits_;    // registers x width: the sixel bits of the current band
  std::vector<int> lastColumn_;  // per register: the last column it sets in the band, -1 for none
};

}  // namespace terminal
