#include "charts/2dlinsci.hpp"

#include "charts/axissci.hpp"
#include "charts/display.hpp"
#include "charts/drawtext.hpp"
#include "charts/line2.hpp"
#include "charts/linesci.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::Array;
using console::checked16;
using console::intDiv;
using console::intMod;

constexpr int16_t kStyleCount = 6;

// The chart's labels are laid out in cells of this many pixels.
constexpr int16_t kTickCell = 9;

constexpr int16_t kLinear = 0;
constexpr int16_t kLogY = 1;
constexpr int16_t kLogBoth = 2;
constexpr int32_t kX = 1;
constexpr int32_t kY = 2;

// Legend entries: two columns below the plot from the third cell row, each
// a 15-pixel sample ending at the entry's x and a label 10 pixels right of
// it.
constexpr int kLegendFirstRow = 3;
constexpr int kSampleLength = 15;
constexpr int kSampleDrop = 4;
constexpr int kLegendLabelGap = 10;
constexpr int32_t kFirstLegendLabel = 2;
constexpr double kLegendScale = 1.0;
constexpr int16_t kUpright = 0;

int16_t nextColour(int16_t colour, int16_t count) { return checked16(intMod(colour, count) + 1); }

// Mask element of series k (1-based): series 1 takes element 2.
uint16_t seriesMask(const LineStyles& styles, int32_t k) {
  return static_cast<uint16_t>(styles.masks(intMod(checked16(k), kStyleCount) + 1));
}

void drawLegend(const Array<std::string>& yLabels, int32_t series, const LineStyles& styles) {
  const ChartBlock& b = block();
  graphics::Graphics& g = gfx();
  int16_t colour = 1;
  for (int32_t k = 0; k < series; ++k) {
    const int32_t x = b[PlotLeft] + intDiv(b[PlotWidth], 2) * (k % 2);
    const int32_t y = b[PlotBottom] + b[CharPixels] * (k / 2 + kLegendFirstRow);
    g.line(pt(x, y + kSampleDrop), pt(x - kSampleLength, y + kSampleDrop), colour, seriesMask(styles, k + 1));
    DrawText(checked16(x + kLegendLabelGap), checked16(y - 1), yLabels(k + kFirstLegendLabel), kUpright, colour,
             kLegendScale);
    colour = nextColour(colour, styles.colours);
  }
}

// Where a point lies, in pixels from the origin, or nothing when it has no
// place on a logarithmic axis.
struct Placement {
  bool drawn = false;
  float x = 0;
  float y = 0;
};

struct Scales {
  int16_t logAxes = kLinear;
  AxisScale x, y;
  int16_t xPerDecade = 0;
  int16_t yPerDecade = 0;
};

Placement place(const Scales& s, float x, float y) {
  const ChartBlock& b = block();
  const auto linearX = [&] { return static_cast<float>(b[PlotWidth]) * x / s.x.top; };
  const auto linearY = [&] { return static_cast<float>(b[PlotHeight]) * y / s.y.top; };
  switch (s.logAxes) {
    case kLinear: return Placement{true, linearX(), linearY()};
    case kLogY:
      if (!(y > 0)) return {};
      return Placement{true, linearX(), static_cast<float>(s.yPerDecade) * log10Of(y)};
    case kLogBoth:
      if (!(x > 0) || !(y > 0)) return {};
      return Placement{true, static_cast<float>(s.xPerDecade) * log10Of(x),
                       static_cast<float>(s.yPerDecade) * log10Of(y)};
    default: return Placement{true, x, y};
  }
}

}  // namespace

void DrawScientificChart(const Array<float>& points, const Array<std::string>& xLabels,
                         const Array<std::string>& yLabels, std::string_view title, int16_t logAxes, int16_t joinPoints,
                         int16_t markerType) {
  const int16_t marker = checked16(markerType * kMarkerStep);
  const int16_t mode = checked16(marker + joinPoints + 1);
  DrawScientificAxes(xLabels, yLabels);
  DrawTitle(title);
  ChartBlock& b = block();
  const LineStyles styles = LineStyleTable();

  const int32_t count = points.ubound(1);
  const int32_t series = points.ubound(2);
  float xMax = points(1, 1, kX);
  float yMax = points(1, 1, kY);
  for (int32_t k = 1; k <= series; ++k) {
    for (int32_t i = 1; i <= count; ++i) {
      if (points(i, k, kX) > xMax) xMax = points(i, k, kX);
      if (points(i, k, kY) > yMax) yMax = points(i, k, kY);
    }
  }
  Scales s;
  s.logAxes = logAxes;
  s.x = automaticScale(xMax, SciAxis::X);
  s.y = automaticScale(yMax, SciAxis::Y);
  // A logarithmic axis needs a largest value above 0; otherwise it is the
  // linear axis of 0, and none of its points can be drawn.
  const bool yLog = logAxes > kLinear && yMax > 0;
  const bool xLog = logAxes == kLogBoth && xMax > 0;

  const int16_t savedSize = b[CharSize];
  b[CharSize] = kTickCell;
  s.yPerDecade = pixelsPerDecade(b[PlotHeight], s.y.top);
  if (yLog) {
    drawLogTicks(SciAxis::Y, s.y, s.yPerDecade);
  } else {
    drawLinearTicks(SciAxis::Y, s.y);
  }
  if (series > 1) drawLegend(yLabels, series, styles);
  s.xPerDecade = pixelsPerDecade(b[PlotWidth], s.x.top);
  if (xLog) {
    drawLogTicks(SciAxis::X, s.x, s.xPerDecade);
  } else {
    drawLinearTicks(SciAxis::X, s.x);
  }

  int16_t colour = 1;
  for (int32_t k = 1; k <= series; ++k) {
    const auto mask = static_cast<int16_t>(seriesMask(styles, k));
    bool first = true;  // the first point of a series is joined to nothing
    for (int32_t i = 1; i <= count; ++i) {
      const Placement at = place(s, points(i, k, kX), points(i, k, kY));
      if (!at.drawn) {
        first = true;
        continue;
      }
      PlotScientificPoint(at.x, at.y, colour, mask, first ? checked16(marker + kPointAlone) : mode);
      first = false;
    }
    colour = nextColour(colour, styles.colours);
  }
  b[CharSize] = savedSize;
}

}  // namespace charts
