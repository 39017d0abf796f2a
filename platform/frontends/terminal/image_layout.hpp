// How a graphics screen becomes a picture on a terminal that can show
// pictures (the kitty graphics protocol or sixel): the size it is sent at,
// so that every mode looks as it does on a 4:3 monitor; the integer
// downscale that fits it into the terminal; where it sits; and the way
// back from a terminal cell to the mouse driver's pixels. Pure: the tests
// and both picture encoders use it without a terminal.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace terminal {

// Screens narrower than this (320x200) are shown with every pixel doubled
// across before the aspect rule, so they come out as large as the others.
inline constexpr int kNarrowScreenWidth = 400;
inline constexpr int kNarrowRepeat = 2;
// A terminal too small for the picture gets it divided by 2, 3, ... up to
// this; beyond it the picture is shown at this divisor and cut off.
inline constexpr int kMaxDownscale = 8;

struct ImageLayout {
  int sourceWidth = 0;  // the surface, in its own pixels
  int sourceHeight = 0;
  int repeatX = 1;    // each source column is shown this many times across
  int fullWidth = 0;  // the picture at its pixel aspect, before the downscale
  int fullHeight = 0;
  int downscale = 1;  // every downscale-th pixel of the full picture is sent
  int width = 0;      // the picture sent: fullWidth / downscale
  int height = 0;
  friend bool operator==(const ImageLayout&, const ImageLayout&) = default;
};

// The picture for a sourceWidth x sourceHeight screen whose pixels are
// `pixelAspect` times as high as wide on a 4:3 monitor (2.4 at 640x200,
// 1.37 at 640x350, 1.55 at 720x348, 1.2 at 320x200, 1 at 640x480):
// columns repeated repeatX times (2 for narrow screens), rows repeated so
// that the height is round(sourceHeight x repeatX x pixelAspect), then
// divided by the smallest integer that fits areaWidth x areaHeight
// terminal pixels. An area of 0 in either direction means the terminal
// did not say how large it is: no downscale then. Sizes below 1 give an
// empty layout (width and height 0).
ImageLayout layoutImage(int sourceWidth, int sourceHeight, double pixelAspect, int areaWidth, int areaHeight);

// The source column and row that picture pixel (x, y) shows (x, y inside
// the picture; not checked).
int sourceColumn(const ImageLayout& layout, int x);
int sourceRow(const ImageLayout& layout, int y);

// The picture's palette indices, width x height row by row, into `out`
// (resized). `pixels` holds sourceWidth x sourceHeight indices; a smaller
// span gives an empty picture.
void scaleImage(std::span<const uint8_t> pixels, const ImageLayout& layout, std::vector<uint8_t>& out);

// The terminal cell (0-based) of the picture's top-left corner: centred in
// `columns` x `rows` cells of cellWidth x cellHeight pixels, at the top
// left when it does not fit or the cell size is unknown (0).
struct ImagePlacement {
  int row = 0;
  int column = 0;
  friend bool operator==(const ImagePlacement&, const ImagePlacement&) = default;
};
ImagePlacement placeImage(const ImageLayout& layout, int columns, int rows, int cellWidth, int cellHeight);

// The mouse driver's pixel for a terminal cell (1-based, as mouse reports
// give it): the centre of the cell, taken into the picture (cells outside
// it go to its nearest edge), back to the source screen and scaled to the
// driver's virtual screen of mouseWidth x mouseHeight pixels. Cell sizes
// below 1 count as 1.
struct DriverPixel {
  int x = 0;
  int y = 0;
  friend bool operator==(const DriverPixel&, const DriverPixel&) = default;
};
DriverPixel imagePointer(const ImageLayout& layout, ImagePlacement placement, int cellWidth, int cellHeight, int row,
                         int column, int mouseWidth, int mouseHeight);

}  // namespace terminal
