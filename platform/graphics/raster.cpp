#include "platform/graphics/raster.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace graphics::raster {
namespace {

// A half-axis of zero is drawn as if it were this small, which keeps the
// angle and the outline formulas free of 0/0 and still gives a straight
// line of pixels.
constexpr double kTinyAxis = 1e-9;

bool neighbours(Offset a, Offset b) { return std::abs(a.dx - b.dx) <= 1 && std::abs(a.dy - b.dy) <= 1; }

// The first quadrant (angle 0 to pi/2), in angular order: where the curve
// is steep, one pixel per row; where it is flat, one per column. The two
// halves meet where the slope is -1.
std::vector<Offset> quadrant(double rx, double ry) {
  const double hyp = std::hypot(rx, ry);
  const double xTurn = rx * rx / hyp;
  const double yTurn = ry * ry / hyp;
  std::vector<Offset> q;
  const int rows = static_cast<int>(std::floor(yTurn));
  const int columns = static_cast<int>(std::floor(xTurn));
  q.reserve(static_cast<size_t>(rows + columns + 2));
  for (int y = 0; y <= rows; ++y) {
    const double t = y / ry;
    q.push_back(Offset{static_cast<int>(roundEven(rx * std::sqrt(std::max(0.0, 1.0 - t * t)))), y});
  }
  for (int x = columns; x >= 0; --x) {
    const double t = x / rx;
    q.push_back(Offset{x, static_cast<int>(roundEven(ry * std::sqrt(std::max(0.0, 1.0 - t * t))))});
  }
  return q;
}

}  // namespace

long roundEven(double v) {
  double r = std::round(v);  // halves away from zero
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return static_cast<long>(r);
}

double offsetAngle(Offset o, double rx, double ry) {
  const double ex = std::max(rx, kTinyAxis);
  const double ey = std::max(ry, kTinyAxis);
  double a = std::atan2(o.dy * ex, o.dx * ey);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

std::vector<Offset> ellipseOutline(double rx, double ry) {
  const double ex = std::max(rx, kTinyAxis);
  const double ey = std::max(ry, kTinyAxis);
  const std::vector<Offset> q = quadrant(ex, ey);

  // The other quadrants by mirroring, each in counter-clockwise order.
  std::vector<Offset> chain;
  chain.reserve(q.size() * 4);
  auto add = [&chain](Offset o) {
    if (chain.empty() || !(chain.back() == o)) chain.push_back(o);
  };
  for (const Offset& o : q) add(o);
  for (auto it = q.rbegin(); it != q.rend(); ++it) add(Offset{-it->dx, it->dy});
  for (const Offset& o : q) add(Offset{-o.dx, -o.dy});
  for (auto it = q.rbegin(); it != q.rend(); ++it) add(Offset{it->dx, -it->dy});
  while (chain.size() > 1 && chain.back() == chain.front()) chain.pop_back();

  // Rounding can leave a step of two pixels where the curve turns fast;
  // close every such gap with a short line so that the chain is 8-connected.
  std::vector<Offset> closed;
  closed.reserve(chain.size() + chain.size() / 8);
  for (size_t i = 0; i < chain.size(); ++i) {
    const Offset a = chain[i];
    const Offset b = chain[(i + 1) % chain.size()];
    closed.push_back(a);
    if (!neighbours(a, b)) {
      walkLine(a.dx, a.dy, b.dx, b.dy, [&](int x, int y) {
        const Offset o{x, y};
        if (!(o == a) && !(o == b)) closed.push_back(o);
      });
    }
  }

  // Drop corner pixels whose two neighbours in the chain touch each other
  // diagonally: the outline stays closed and gets no thick spots.
  std::vector<Offset> thin;
  thin.reserve(closed.size());
  const size_t n = closed.size();
  for (size_t i = 0; i < n; ++i) {
    if (n > 4) {
      const Offset prev = thin.empty() ? closed[n - 1] : thin.back();
      const Offset next = closed[(i + 1) % n];
      const bool corner = (prev.dx == closed[i].dx || prev.dy == closed[i].dy) &&
                          (next.dx == closed[i].dx || next.dy == closed[i].dy) && neighbours(prev, next) &&
                          !(prev == next);
      if (corner) continue;
    }
    thin.push_back(closed[i]);
  }
  return thin;
}

}  // namespace graphics::raster
