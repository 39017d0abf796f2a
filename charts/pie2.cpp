/*
 * Draws a pie chart slice by slice, flat or as a tilted disc with a rim. DrawPieChart picks the
 * geometry for the video mode, sets the character size in the chart block, sums the values, and
 * then turns each value into a Slice that Pie::draw outlines, paints and labels. For a tilted pie,
 * draw calls drawRim between outlining the top face and painting it. The sizes must be in the
 * block before the first slice, because draw reads CharPixels to place labels, and both sizes keep
 * their new values afterwards.
 */
#include "charts/pie2.hpp"

#include <cmath>

#include "charts/chartkit.hpp"
#include "charts/display.hpp"
#include "charts/doline.hpp"
#include "charts/drawtext.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::roundToInt;

struct PieGeometry {
  int16_t radius, pulledRadius, x, y, outline;
  double flatAspect;
};

constexpr PieGeometry kHercules{164, 188, 300, 180, 15, 0.644};
constexpr PieGeometry kEga{164, 188, 300, 180, 15, 0.729};
constexpr PieGeometry kVga{210, 234, 300, 240, 15, 1.0};
constexpr PieGeometry kCgaHigh{120, 140, 300, 100, 1, 0.416};
constexpr PieGeometry kOther{80, 94, 140, 100, 3, 0.833};

// Codes 1 and 7 have no case of their own: SetVideoMode rewrites them to 5 and 8. If it has not
// run, they get the small kOther layout.
PieGeometry geometryFor(int16_t mode) {
  switch (mode) {
    case video::kHercules: return kHercules;
    case video::kEgaColour: return kEga;
    case video::kVgaColour: return kVga;
    case video::kCgaHigh: return kCgaHigh;
    default: return kOther;
  }
}

constexpr int16_t kLabelSize = 10;
constexpr float kReducedCell = 0.8F;
constexpr int16_t kTiltFrom = 41;
constexpr int16_t kDepthDivisor = 5;
// The slices' angles take pi as 3.1415926; the tilt takes the library's
// 22/7 (support.hpp).
constexpr double kPiePi = 3.1415926;
// About 1e-7 short of a true full turn, because of the shortened pi.
constexpr double kTurn = 2 * kPiePi;
constexpr double kNarrow = 0.1;
// The arc of a slice starts a little past its start, so that neighbouring
// slices do not share the radius pixels of the arc's end.
constexpr double kArcNudge = 0.001;
constexpr double kFlatFillAt = 0.4;
constexpr double kTiltedFillAt = 0.8;
constexpr int kLabelGap = 8;
constexpr int kUpperLabelRaise = 12;
constexpr int16_t kExplodeLast = 1;
constexpr int16_t kExplodeAll = 2;

// Angles are in radians, counter-clockwise from 3 o'clock. The tile and label are borrowed
// pointers, so the strings must outlive the draw call.
struct Slice {
  double start, end, middle;
  bool narrow;
  const std::string* tile;
  int16_t colour;
  const std::string* label;
};

// Tilt, aspect and rim depth are fixed at construction, so a later change of ViewRotation has no
// effect on this pie; CharPixels, ShowLabels and VideoMode are read from the block while drawing.
class Pie {
 public:
  Pie(const ChartBlock& b, const PieGeometry& geometry) : b_(b), g_(geometry), tilted_(b[ViewRotation] >= kTiltFrom) {
    aspect_ = tilted_ ? std::cos(radians(b[ViewRotation])) : g_.flatAspect;
    // Integer division: a radius of 164 gives a rim 32 pixels deep, 210 gives 42.
    depth_ = tilted_ ? console::intDiv(g_.radius, kDepthDivisor) : int16_t{0};
  }

  void draw(const Slice& s, bool pulled) {
    double cx = g_.x;
    double cy = g_.y;
    if (pulled) {
      // 24 pixels for the radii 164 and 188, 14 for 80 and 94. The moved centre is rounded to
      // whole pixels, so the outline, rim and paint points of the slice all start from the same
      // pixel.
      const int shift = g_.pulledRadius - g_.radius;
      cx = roundToInt(g_.x + std::cos(s.middle) * shift);
      cy = roundToInt(g_.y - std::sin(s.middle) * shift * (tilted_ ? aspect_ : 1.0));
    }
    const double r = g_.radius;
    // The paint of any face of the slice stays inside the slice's disc.
    const double halfHeight = std::ceil(r * aspect_);
    const FaceBounds disc{
        static_cast<int32_t>(std::floor(cx - r)) - 1, static_cast<int32_t>(std::floor(cy - halfHeight)) - 1,
        static_cast<int32_t>(std::ceil(cx + r)) + 1, static_cast<int32_t>(std::ceil(cy + halfHeight)) + depth_ + 1};
    graphics::Graphics& gr = gfx();
    const double cm = std::cos(s.middle);
    const double sm = std::sin(s.middle);
    const double labelWidth = static_cast<double>(s.label->size()) * b_[CharPixels];
    int16_t lx = 0;
    int16_t ly = 0;
    if (!tilted_) {
      // As in BASIC's CIRCLE, a negative angle also draws the radius to that end of the arc. The
      // nudge matters for the first slice: its start is 0, and -0 would not count as negative.
      gr.circle(pt(cx, cy), r, std::nullopt, -(s.start + kArcNudge), -s.end);
      if (!s.narrow) paintFace(cx + cm * r * kFlatFillAt, cy - sm * r * aspect_ * kFlatFillAt, *s.tile, disc);
      // On the right the label starts 8 pixels past the rim; on the left its whole width is
      // subtracted as well. With the centre at 300, radius 210 and a 50 pixel label, the outermost
      // positions are 518 and 32.
      lx = cm > 0 ? roundToInt(cx + cm * r + kLabelGap) : roundToInt(cx + cm * r - labelWidth - kLabelGap);
      ly = roundToInt(cy - sm * r * aspect_);
      if (sm > 0) ly = checked16(ly - kUpperLabelRaise);
    } else {
      gr.circle(pt(cx, cy), r, std::nullopt, -(s.start + kArcNudge), -s.end, aspect_);
      drawRim(s, cx, cy, pulled, disc);
      if (!s.narrow) {
        paintFace(cx + cm * r * kTiltedFillAt, cy - sm * r * kTiltedFillAt * aspect_, *s.tile, disc);
      }
      if (cm > 0) {
        lx = roundToInt(cx + cm * r + kLabelGap);
        lx = s.middle > kPiePi ? checked16(lx + depth_) : roundToInt(lx + depth_ * cm);
      } else {
        lx = roundToInt(cx + cm * r - labelWidth);
        if (s.middle < kPiePi) lx = roundToInt(lx - depth_ * cm);
      }
      ly = roundToInt(cy - sm * r * aspect_);
      // A label in the front half drops by the full depth to clear the rim; one in the back half
      // rises by up to that much, most at the top of the pie.
      ly = s.middle > kPiePi ? checked16(ly + depth_) : roundToInt(ly - depth_ * sm);
    }
    if (b_[ShowLabels] != 0) DrawText(lx, ly, *s.label, 0, s.colour, 1.0);
  }

 private:
  // The rim under the part of the slice that lies in the front half (pi to
  // 2 pi): its lower arc, its two ends, and its paint. A slice wholly in the
  // back half has none.
  void drawRim(const Slice& s, double cx, double cy, bool pulled, const FaceBounds& disc) {
    double a = s.start + kArcNudge;
    const double e = s.end;
    if (a < kPiePi) {
      // A slice that crosses pi keeps only its front part: one from 2.5 to 4.0 gets a rim from pi
      // to 4.0.
      if (!(e > kPiePi)) return;
      a = kPiePi;
    }
    if (!(e > 0)) return;
    const double r = g_.radius;
    const double d = depth_;
    graphics::Graphics& gr = gfx();
    // Positive angles here, so only the arc is drawn, one depth below the top face; the loop then
    // joins its two ends to that face with vertical lines.
    gr.circle(pt(cx, cy + d), r, std::nullopt, a, e, aspect_);
    for (const double angle : {a, e}) {
      const double x = cx + std::cos(angle) * r;
      const double y = cy - std::sin(angle) * r * aspect_;
      gr.line(pt(x, y), pt(x, y + d));
    }
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    // Past 3/2 pi the rim starts in the right front quarter, where the cut at the slice's start
    // faces the viewer. A start clipped to pi never qualifies.
    if (pulled && a > 3 * kPiePi / 2) {
      // The lower edge of the cut face at the slice's start, hidden behind
      // the slice itself until it was pulled out: traced toward the centre
      // until it meets the drawing.
      const auto icx = static_cast<int16_t>(cx);
      const auto icy = static_cast<int16_t>(cy);
      TraceLine(roundToInt(cx + ca * r), roundToInt(cy - sa * r * aspect_ + d), icx, checked16(icy + depth_),
                g_.outline);
      if (b_[VideoMode] == video::kCgaHigh) TraceLine(icx, icy, icx, checked16(icy + depth_), g_.outline);
      if (!s.narrow) paintFace(cx + ca * r - 1, cy - sa * r * aspect_ + d / 2, *s.tile, disc);
    }
    if (!s.narrow) {
      // The middle of the visible rim, not of the slice: for a slice from 2.0 to 4.0 this is about
      // 3.57, while the slice's own middle, 3.0, lies in the back half where there is no rim to
      // paint.
      const double v = (a + e) / 2;
      paintFace(cx + std::cos(v) * r, cy - std::sin(v) * r * aspect_ + d / 2, *s.tile, disc);
    }
  }

  const ChartBlock& b_;
  PieGeometry g_;
  bool tilted_;
  double aspect_ = 1;
  int16_t depth_ = 0;
};

}  // namespace

void DrawPieChart(const console::Array<float>& values, const console::Array<std::string>& labels,
                  std::string_view title) {
  ChartBlock& b = block();
  const PieGeometry geometry = geometryFor(b[VideoMode]);
  b[CharSize] = kLabelSize;
  b[CharPixels] = isFullResolution(b[VideoMode]) ? kLabelSize : roundToInt(kLabelSize * kReducedCell);
  Pie pie(b, geometry);

  // Labels set the slice count, not values: an upper bound of 6 gives 5 slices, labelled by
  // elements 2 to 6, so values must reach element 5.
  const int32_t n = labels.ubound() - 1;
  float total = 0;
  for (int32_t k = 1; k <= n; ++k) total += values(k);
  DrawTitle(title);

  double start = 0;
  for (int32_t k = 1; k <= n; ++k) {
    // The title is already on the screen when a total of 0 stops the program here.
    const double share = divide(values(k), total);
    const double end = start + share * kTurn;
    const std::string& tile = seriesTile(k);
    // The 0.1 radian limit is about 1.6 percent of the total; such a slice keeps its outline and
    // label.
    const Slice slice{start, end, (start + end) / 2, end - start < kNarrow, &tile, tileColour(tile), &labels(k + 1)};
    const bool pulled = (b[PieExplode] == kExplodeLast && k == n) || b[PieExplode] == kExplodeAll;
    pie.draw(slice, pulled);
    // Passing the end on unchanged gives neighbours exactly the same boundary angle. With values
    // 25 and 75, the first slice ends and the second starts at about 1.571.
    start = end;
  }
}

}  // namespace charts
