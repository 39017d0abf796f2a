#include "charts/fillpoly.hpp"

#include "charts/setvideo.hpp"
#include "charts/stepper.hpp"
#include "charts/support.hpp"

namespace charts {
namespace {

constexpr int16_t kColourRange = 16;
constexpr int16_t kOutlineColour = 15;
constexpr int16_t kMonochromeFace = 0;

struct Point {
  int32_t x, y;
};

// One chain of two edges, first -> middle -> last.
class Chain {
 public:
  Chain(Point first, Point middle, Point last) : walk_(first.x, first.y, middle.x, middle.y), last_(last) {}

  int32_t x() const { return walk_.x(); }
  int32_t y() const { return walk_.y(); }

  // Sets the pixels it passes in `edge` until its x changes; false when its
  // second edge ends first. The pixel it stops on is set by the next call,
  // after the fill line has been drawn to it.
  bool advance(graphics::Graphics& g, int edge) {
    const int32_t startX = walk_.x();
    for (;;) {
      g.psetAt(graphics::Pixel{walk_.x(), walk_.y()}, edge);
      if (!walk_.step()) {
        if (onSecond_) return false;
        walk_ = detail::LineStepper(walk_.x(), walk_.y(), last_.x, last_.y);
        onSecond_ = true;
        continue;
      }
      if (walk_.x() != startX) return true;
    }
  }

 private:
  detail::LineStepper walk_;
  Point last_;
  bool onSecond_ = false;
};

}  // namespace

void FillQuadrilateral(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4, int16_t y4,
                       int16_t colour) {
  const ChartBlock& b = block();
  int fill = colour % kColourRange;
  int edge = kOutlineColour;
  const bool monochrome = b[VideoMode] == video::kHercules || b[VideoMode] == video::kCgaHigh;
  if (b[EdgeInFillColour] != 0 && !monochrome) edge = fill;
  if (monochrome) fill = kMonochromeFace;

  graphics::Graphics& g = gfx();
  const Point v1{x1, y1}, v2{x2, y2}, v3{x3, y3}, v4{x4, y4};
  Chain a(v1, v2, v4);
  Chain c(v1, v3, v4);
  for (;;) {
    if (!a.advance(g, edge)) return;
    if (!c.advance(g, edge)) return;
    g.lineAt(graphics::Pixel{a.x(), a.y()}, graphics::Pixel{c.x(), c.y()}, fill);
  }
}

}  // namespace charts
