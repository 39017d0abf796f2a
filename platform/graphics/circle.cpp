// Circles, ellipses and arcs.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.hpp"
#include "platform/graphics/raster.hpp"

namespace graphics {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMaxRadius = 65536;

// An angle as the caller gave it: its magnitude within 0 .. 2 pi and whether
// the radius to that end is drawn too. NaN and infinities count as 0.
struct ArcEnd {
  double angle;
  bool radius;
};
ArcEnd arcEnd(double a) {
  if (!std::isfinite(a)) return ArcEnd{0, false};
  ArcEnd e{std::fabs(a), a < 0};  // -0 is not below 0
  if (e.angle > kTwoPi) e.angle = std::fmod(e.angle, kTwoPi);
  return e;
}

bool touching(Pixel a, Pixel b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// The outline of the last ellipse drawn (in this thread) and, once an arc
// has needed them, its pixels' angles: a pie chart draws every slice's arc
// on the same ellipse, and working out the outline and an angle for each of
// its pixels was most of an arc's cost.
struct Outline {
  double rx = -1;
  double ry = -1;
  std::vector<raster::Offset> offsets;
  std::vector<double> angles;  // empty until an arc asks
};

const Outline& outlineOf(double rx, double ry, bool withAngles) {
  thread_local Outline last;
  if (last.rx != rx || last.ry != ry) {
    last.rx = rx;
    last.ry = ry;
    last.offsets = raster::ellipseOutline(rx, ry);
    last.angles.clear();
  }
  if (withAngles && last.angles.size() != last.offsets.size()) {
    last.angles.clear();
    last.angles.reserve(last.offsets.size());
    for (const raster::Offset& o : last.offsets) last.angles.push_back(raster::offsetAngle(o, rx, ry));
  }
  return last;
}

}  // namespace

void Graphics::circle(Coord centre, double radius, std::optional<int> colourNumber, std::optional<double> start,
                      std::optional<double> end, std::optional<double> aspectRatio) {
  const Pixel c = resolve(centre);
  last_ = c;
  if (!info_ || !(radius >= 0)) return;
  double aspect = aspectRatio.value_or(defaultAspect());
  if (std::isnan(aspect)) aspect = defaultAspect();
  aspect = std::fabs(aspect);
  const double r = std::min(radius, kMaxRadius);
  // Above 1 the aspect shrinks the horizontal radius instead, so the
  // vertical one never exceeds r.
  const double rx = aspect <= 1 ? r : r / aspect;
  const double ry = aspect <= 1 ? r * aspect : r;
  const uint8_t colour = colourOr(colourNumber);
  const bool arc = start || end;
  const Outline& cached = outlineOf(rx, ry, arc);
  const std::vector<raster::Offset>& outline = cached.offsets;
  auto toPixel = [c](raster::Offset o) { return Pixel{c.x + o.dx, c.y - o.dy}; };

  if (!arc) {
    for (const raster::Offset& o : outline) {
      const Pixel p = toPixel(o);
      plot(p.x, p.y, colour);
    }
    touched();
    return;
  }

  const ArcEnd from = arcEnd(start.value_or(0));
  const ArcEnd to = arcEnd(end.value_or(kTwoPi));
  const double span = to.angle >= from.angle ? to.angle - from.angle : to.angle - from.angle + kTwoPi;

  // The end pixels are placed exactly where the caller computes them, as
  // rounded screen coordinates, so that the caller's own lines meet them.
  auto endPixel = [&](double a) {
    return Pixel{raster::roundCoord(c.x + rx * std::cos(a)), raster::roundCoord(c.y - ry * std::sin(a))};
  };
  const Pixel first = endPixel(from.angle);
  const Pixel last = endPixel(to.angle);

  // The outline's pixels inside the arc, ordered by their angle from the
  // start; the arc is the chain from the first end pixel through them to
  // the last, with short lines where a step is more than one pixel.
  std::vector<std::pair<double, Pixel>> inside;
  inside.reserve(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    double d = cached.angles[i] - from.angle;
    if (d < 0) d += kTwoPi;
    if (d <= span) inside.emplace_back(d, toPixel(outline[i]));
  }
  std::stable_sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  Pixel at = first;
  plot(at.x, at.y, colour);
  auto chainTo = [&](Pixel next) {
    if (touching(at, next)) {
      plot(next.x, next.y, colour);
    } else {
      raster::walkLine(at.x, at.y, next.x, next.y, [&](int x, int y) { plot(x, y, colour); });
    }
    at = next;
  };
  for (const auto& [d, p] : inside) chainTo(p);
  chainTo(last);

  if (from.radius) drawLine(c, first, colour, raster::kSolidStyle);
  if (to.radius) drawLine(c, last, colour, raster::kSolidStyle);
  touched();
}

}  // namespace graphics
