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

// The projection's factors for one cell, in single precision.
struct CellGeometry {
  explicit CellGeometry(const ChartBlock& b)
      : left(b[PlotLeft]),
        bottom(b[PlotBottom]),
        height(b[PlotHeight]),
        gw(b[GroupWidth]),
        bw(b[BarWidth]),
        sR(static_cast<float>(b.SinRotation)),
        cR(static_cast<float>(b.CosRotation)),
        sE(static_cast<float>(b.SinElevation)),
        cE(static_cast<float>(b.CosElevation)) {}
  float lift(float z) const { return height * z / kPercent; }

  float left, bottom, height, gw, bw;
  float sR, cR, sE, cE;
};

}  // namespace

void DrawSurfacePatch(int16_t row, int16_t column, float z, float zLeft, float zNext, float zNextLeft, int16_t colour) {
  const CellGeometry c(block());
  const float a = c.bw * c.sE;
  const float bb = c.bw * c.cE;
  const float cc = c.gw * c.sR;
  const float d = c.gw * c.cR;
  const float x0 = c.left - static_cast<float>(row) * cc + static_cast<float>(column) * a;
  const float y0 = c.bottom + static_cast<float>(row - 1) * d + static_cast<float>(column) * bb;
  const float x1 = x0 - a;
  const float y1 = y0 - bb;
  const float x2 = x0 - cc;
  const float y2 = y0 + d;
  const float x3 = x0 - cc - a;
  const float y3 = (d - bb) + y0;
  FillQuadrilateral(roundToInt(x0), roundToInt(y0 - c.lift(z)), roundToInt(x1), roundToInt(y1 - c.lift(zLeft)),
                    roundToInt(x2), roundToInt(y2 - c.lift(zNext)), roundToInt(x3), roundToInt(y3 - c.lift(zNextLeft)),
                    colour);
}

void DrawSurfaceColumn(int16_t row, int16_t column, float z, int16_t colour) {
  ChartBlock& b = block();
  const CellGeometry c(b);
  const auto r = static_cast<float>(row);
  const float across = c.bw * static_cast<float>(column);
  const int16_t xA = roundToInt(c.left - c.gw * (r + 1) * c.sR + across * c.sE);
  const int16_t yA = roundToInt(c.bottom + c.gw * r * c.cR + across * c.cE);
  const int16_t xB = roundToInt(static_cast<float>(xA) + c.bw * c.sE);
  const int16_t yB = roundToInt(static_cast<float>(yA) + c.bw * c.cE);
  const int16_t xC = roundToInt(static_cast<float>(xB) + c.gw * c.sR);
  const int16_t yC = roundToInt(static_cast<float>(yA) - c.gw * c.cR + c.bw * c.cE);
  const int16_t dy = roundToInt(c.bw * c.cR);
  const int16_t h = roundToInt(c.lift(z) - 1 - static_cast<float>(dy));

  const int16_t savedEdges = b[EdgeInFillColour];
  b[EdgeInFillColour] = kTrue;
  const auto low = [&](int16_t y) { return checked16(y + dy); };
  const auto high = [&](int16_t y) { return checked16(y - h); };
  FillQuadrilateral(xA, low(yA), xA, high(yA), xB, low(yB), xB, high(yB), colour);
  FillQuadrilateral(xB, low(yB), xB, high(yB), xC, low(yC), xC, high(yC), colour);
  FillQuadrilateral(xC, high(yC), checked16(xC - roundToInt(c.bw * c.sE)), checked16(yC - roundToInt(c.bw * c.cE) - h),
                    xB, high(yB), xA, high(yA), colour);
  b[EdgeInFillColour] = savedEdges;

  const int16_t mode = b[VideoMode];
  if (mode == video::kHercules || mode == video::kCgaHigh) {
    graphics::Graphics& g = gfx();
    const float top = static_cast<float>(yC - h + dy);
    g.line(pt(xC, top), pt(static_cast<float>(xC) - c.bw * c.sE, top - c.bw * c.cE), kBlack);
    g.lineTo(pt(xA, yA - h + dy), kBlack);
  }
}

}  // namespace charts
