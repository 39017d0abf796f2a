#include "showplot/quarters.hpp"

#include <cstdint>

#include "charts/setvideo.hpp"
#include "charts/support.hpp"

namespace showplot {
namespace {

using namespace charts;

struct Rectangle {
  int16_t left, bottom, width, height;
};

// One quarter's rectangle in each layout.
struct Quarter {
  Rectangle wide350;  // codes 2 and 5
  Rectangle vga;      // code 8
  Rectangle cgaHigh;  // code 6
  Rectangle other;
};

constexpr Quarter kUpperLeft{{40, 150, 270, 145}, {40, 220, 270, 200}, {45, 90, 250, 85}, {30, 90, 125, 85}};
constexpr Quarter kLowerLeft{{40, 325, 270, 145}, {40, 460, 270, 200}, {45, 190, 250, 85}, {30, 190, 125, 85}};
constexpr Quarter kLowerRight{{360, 325, 270, 145}, {360, 460, 270, 200}, {365, 190, 250, 85}, {190, 190, 125, 85}};

void use(const Quarter& q) {
  ChartBlock& b = block();
  const Rectangle* r = &q.other;
  switch (b[VideoMode]) {
    case video::kHercules:
    case video::kEgaColour: r = &q.wide350; break;
    case video::kVgaColour: r = &q.vga; break;
    case video::kCgaHigh: r = &q.cgaHigh; break;
    default: break;
  }
  b[PlotLeft] = r->left;
  b[PlotBottom] = r->bottom;
  b[PlotWidth] = r->width;
  b[PlotHeight] = r->height;
}

}  // namespace

void UseUpperLeftQuarter() { use(kUpperLeft); }
void UseLowerLeftQuarter() { use(kLowerLeft); }
void UseLowerRightQuarter() { use(kLowerRight); }

}  // namespace showplot
