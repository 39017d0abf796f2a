#include "charts/fillpoly.hpp"

#include <algorithm>
#include <utility>
#include <vector>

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

  // Sets the pixels it passes (plot(x, y)) until its x changes; false
  // when its second edge ends first. The pixel it stops on is set by the
  // next call, after the fill line has been drawn to it.
  template <typename Plot>
  bool advance(Plot plot) {
    const int32_t startX = walk_.x();
    for (;;) {
      plot(walk_.x(), walk_.y());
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

// The face drawn with its fill lines a row at a time, when that gives the
// same picture; false, having drawn nothing, when it would not.
//
// It does when the two chains move column by column the same way: each
// round both reach the next column, where the fill line is drawn, and the
// outline pixels set before that line all lie in the columns already
// passed. Then no line covers an outline pixel set before it, and the face
// is the same drawn as all its fill lines (each in a column of its own)
// and then all its outline pixels, in their order (so the last point and
// the surface's generation come out as before). The chains are walked
// first, and the face drawn only if every round kept to that.
bool fillByRows(graphics::Graphics& g, Point v1, Point v2, Point v3, Point v4, int edge, int fill) {
  thread_local std::vector<graphics::Pixel> outline;
  thread_local std::vector<std::pair<int, int>> lines;
  outline.clear();
  lines.clear();
  auto keep = [](int32_t x, int32_t y) { outline.push_back(graphics::Pixel{x, y}); };
  Chain a(v1, v2, v4);
  Chain c(v1, v3, v4);
  int32_t column = v1.x;
  int32_t step = 0;
  for (;;) {
    if (!a.advance(keep) || !c.advance(keep)) break;
    const int32_t next = a.x() - column;
    if (c.x() != a.x() || (step != 0 && next != step)) return false;
    step = next;
    column = a.x();
    lines.emplace_back(a.y(), c.y());
  }
  if (!lines.empty()) g.uprightLines(v1.x + step, step, lines, fill);
  for (const graphics::Pixel p : outline) g.psetAt(p, edge);
  return true;
}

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
  // Small faces (the surfaces' patches) are drawn as they come: walking
  // them twice costs more than their few columns.
  constexpr int32_t kRowsWorthIt = 1024;
  const int32_t across = std::max({x1, x2, x3, x4}) - std::min({x1, x2, x3, x4}) + 1;
  const int32_t down = std::max({y1, y2, y3, y4}) - std::min({y1, y2, y3, y4}) + 1;
  if (!g.paced() && across * down >= kRowsWorthIt && fillByRows(g, v1, v2, v3, v4, edge, fill)) return;
  Chain a(v1, v2, v4);
  Chain c(v1, v3, v4);
  auto outline = [&g, edge](int32_t x, int32_t y) { g.psetAt(graphics::Pixel{x, y}, edge); };
  for (;;) {
    if (!a.advance(outline)) return;
    if (!c.advance(outline)) return;
    g.lineAt(graphics::Pixel{a.x(), a.y()}, graphics::Pixel{c.x(), c.y()}, fill);
  }
}

}  // namespace charts
