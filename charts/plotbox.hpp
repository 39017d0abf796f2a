// Plot rectangles chosen by VideoMode (internal to the chart library): the
// charts that always take their own rectangle keep one per screen layout
// and set it into the chart block.
#pragma once

#include <cstdint>

#include "charts/setvideo.hpp"
#include "charts/support.hpp"

namespace charts::detail {

struct PlotBox {
  int16_t left, bottom, width, height;
};

// One rectangle for each layout: the 350-line screens (codes 2 and 5), the
// VGA (8), the CGA's 640 x 200 (6), and every other code.
struct PlotBoxes {
  PlotBox lines350, lines480, cgaHigh, other;

  const PlotBox& forMode(int16_t mode) const {
    switch (mode) {
      case video::kHercules:
      case video::kEgaColour: return lines350;
      case video::kVgaColour: return lines480;
      case video::kCgaHigh: return cgaHigh;
      default: return other;
    }
  }
};

// Sets PlotLeft, PlotBottom, PlotWidth and PlotHeight to the rectangle for
// the block's VideoMode, and returns it.
inline PlotBox setPlotBox(ChartBlock& b, const PlotBoxes& boxes) {
  const PlotBox box = boxes.forMode(b[VideoMode]);
  b[PlotLeft] = box.left;
  b[PlotBottom] = box.bottom;
  b[PlotWidth] = box.width;
  b[PlotHeight] = box.height;
  return box;
}

}  // namespace charts::detail
