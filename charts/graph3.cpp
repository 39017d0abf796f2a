/*
 * Works out where one cell of a surface plot falls on the screen and hands its faces to
 * FillQuadrilateral. Both drawing functions read the plot box, cell sizes and view-angle factors
 * from the chart block on each call, so these must be set beforehand. A patch is one face; a
 * column is three, filled front, side, then top, with EdgeInFillColour changed in the shared block
 * meanwhile.
 */
#include "charts/graph3.hpp"

#include "charts/fillpoly.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::roundToInt;

constexpr float kPercent = 100;
constexpr int16_t kTrue = -1;
constexpr int16_t kBlack = 0;

// The projection's factors for one cell. The view-angle factors are the
// block's doubles: a product with one of them is taken in double precision
// (and the patch keeps it as a single).
struct CellGeometry {
  explicit CellGeometry(const ChartBlock& b)
      : left(b[PlotLeft]),
        bottom(b[PlotBottom]),
        height(b[PlotHeight]),
        gw(b[GroupWidth]),
        bw(b[BarWidth]),
        sR(b.SinRotation),
        cR(b.CosRotation),
        sE(b.SinElevation),
        cE(b.CosElevation) {}
  // Heights are percentages of the plot height: with height 170, z = 50 gives 85 pixels. Screen
  // rows count downwards, so callers subtract the result.
  float lift(float z) const { return static_cast<float>(height) * z / kPercent; }

  int16_t left, bottom, height, gw, bw;
  double sR, cR, sE, cE;
};

}  // namespace

void DrawSurfacePatch(int16_t row, int16_t column, float z, float zLeft, float zNext, float zNextLeft, int16_t colour) {
  const CellGeometry c(block());
  const auto a = static_cast<float>(c.bw * c.sE);
  const auto bb = static_cast<float>(c.bw * c.cE);
  const auto cc = static_cast<float>(c.gw * c.sR);
  const auto d = static_cast<float>(c.gw * c.cR);
  const auto left = static_cast<float>(c.left);
  const auto bottom = static_cast<float>(c.bottom);
  const float x0 = left - static_cast<float>(row) * cc + static_cast<float>(column) * a;
  const float y0 = bottom + static_cast<float>(row - 1) * d + static_cast<float>(column) * bb;
  // Subtracting (a, bb) goes one column back; adding (-cc, d) goes one row on.
  const float x1 = x0 - a;
  const float y1 = y0 - bb;
  const float x2 = x0 - cc;
  const float y2 = y0 + d;
  const float x3 = x0 - cc - a;
  const float y3 = (d - bb) + y0;
  // The diagonal neighbour goes last, because the filler's two edge chains both end at its fourth
  // corner.
  FillQuadrilateral(roundToInt(x0), roundToInt(y0 - c.lift(z)), roundToInt(x1), roundToInt(y1 - c.lift(zLeft)),
                    roundToInt(x2), roundToInt(y2 - c.lift(zNext)), roundToInt(x3), roundToInt(y3 - c.lift(zNextLeft)),
                    colour);
}

void DrawSurfaceColumn(int16_t row, int16_t column, float z, int16_t colour) {
  ChartBlock& b = block();
  const CellGeometry c(b);
  const int across = c.bw * column;
  const int16_t xA = roundToInt(c.left - c.gw * (row + 1) * c.sR + across * c.sE);
  const int16_t yA = roundToInt(c.bottom + c.gw * row * c.cR + across * c.cE);
  const int16_t xB = roundToInt(xA + c.bw * c.sE);
  const int16_t yB = roundToInt(yA + c.bw * c.cE);
  const int16_t xC = roundToInt(xB + c.gw * c.sR);
  const int16_t yC = roundToInt(yA - c.gw * c.cR + c.bw * c.cE);
  const int16_t dy = roundToInt(c.bw * c.cR);
  // The foot lies dy below a floor corner and the top h above it, so a side is lift - 1 pixels
  // tall. With lift 40 and dy 5, h is 34, and the side runs from y + 5 to y - 34, which is 39
  // rows.
  const int16_t h = roundToInt(c.lift(z) - 1 - static_cast<float>(dy));

  const int16_t savedEdges = b[EdgeInFillColour];
  b[EdgeInFillColour] = kTrue;
  const auto low = [&](int16_t y) { return checked16(y + dy); };
  const auto high = [&](int16_t y) { return checked16(y - h); };
  FillQuadrilateral(xA, low(yA), xA, high(yA), xB, low(yB), xB, high(yB), colour);
  FillQuadrilateral(xB, low(yB), xB, high(yB), xC, low(yC), xC, high(yC), colour);
  // The top's remaining corner is C moved one column step back.
  FillQuadrilateral(xC, high(yC), checked16(xC - roundToInt(c.bw * c.sE)), checked16(yC - roundToInt(c.bw * c.cE) - h),
                    xB, high(yB), xA, high(yA), colour);
  b[EdgeInFillColour] = savedEdges;

  const int16_t mode = b[VideoMode];
  if (mode == video::kHercules || mode == video::kCgaHigh) {
    graphics::Graphics& g = gfx();
    const int top = yC - h + dy;
    g.line(pt(xC, top), pt(xC - c.bw * c.sE, top - c.bw * c.cE), kBlack);
    // lineTo goes on from the end of the line above, so the order of these two calls matters.
    g.lineTo(pt(xA, yA - h + dy), kBlack);
  }
}

}  // namespace charts
