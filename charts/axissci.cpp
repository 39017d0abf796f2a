#include "charts/axissci.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "charts/drawtext.hpp"
#include "charts/plotbox.hpp"
#include "charts/support.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/strings.hpp"

namespace charts {
namespace {

using console::Array;
using console::checked16;
using console::intDiv;
using console::roundToInt;

// The rectangle by screen layout: 350 lines, the VGA, the CGA, the others.
constexpr detail::PlotBoxes kPlotBoxes{
    {70, 250, 480, 180}, {70, 360, 480, 280}, {50, 135, 480, 90}, {50, 140, 230, 90}};

constexpr int16_t kTitleColour = 2;
constexpr double kTitleScale = 1.0;
constexpr int16_t kUpright = 0;
constexpr int16_t kDownwards = -90;
constexpr int32_t kTitleElement = 1;
constexpr int kXTitleCells = 2;  // the x title stands this many cells over the plot

constexpr int16_t kTickLabelColour = 15;
constexpr double kTickLabelScale = 0.9;
constexpr int kTickLength = 15;
// y labels end this far left of their tick's end; x labels start this far
// below the axis.
constexpr int kYLabelGap = 20;
constexpr int kXLabelDrop = 5;
// Linear x labels stand 2 pixels further left than logarithmic ones.
constexpr int kLinearXLabelShift = 2;
constexpr size_t kLogXLabelField = 3;

// The axis limits on the number of label intervals.
constexpr float kXDivisionLimit = 50;
constexpr float kYDivisionLimit = 20;
constexpr float kTen = 10;
constexpr float kHalve = 2;
constexpr float kFifth = 5;
constexpr float kXUnitAboveOne = 0.1F;
constexpr float kYUnitAboveOne = 1.0F;

float checkedQuotient(float a, float b) {
  if (b == 0) console::raise(console::Error::DivisionByZero, "scientific axis scale");
  return a / b;
}

// n blanks before `text` that centre it in `cells` character cells.
std::string centred(std::string_view text, int16_t cells) {
  const int pad = std::max(0, (cells - static_cast<int>(text.size())) / 2);
  return console::spaces(pad) + std::string(text);
}

std::string withoutLeadingBlank(std::string text) {
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

float powerOfTen(int exponent) { return static_cast<float>(std::pow(10.0, exponent)); }

// The unit of step 1 of the automatic scale.
float leadingUnit(float m, SciAxis axis) {
  const std::string text = console::numberText(m);
  const size_t exponent = text.find("E-");
  if (exponent != std::string::npos) return powerOfTen(std::stoi(text.substr(exponent + 1)));
  const size_t point = text.find('.');
  if (point == std::string::npos) return powerOfTen(static_cast<int>(text.size()) - 2);
  if (m > 1) return axis == SciAxis::X ? kXUnitAboveOne : kYUnitAboveOne;
  // The point's 1-based position is point + 1: 10^(position - 3).
  return powerOfTen(static_cast<int>(point) - 2);
}

// The geometry shared by the linear and logarithmic ticks of one axis.
class AxisPainter {
 public:
  explicit AxisPainter(SciAxis axis) : axis_(axis), b_(block()) {}

  // Offset of the far end from the origin, in pixels.
  int16_t length() const { return axis_ == SciAxis::X ? b_[PlotWidth] : b_[PlotHeight]; }

  void tickAndGrid(int32_t t) const {
    graphics::Graphics& g = gfx();
    const int32_t left = b_[PlotLeft];
    const int32_t bottom = b_[PlotBottom];
    const int16_t grid = b_[GridColour];
    if (axis_ == SciAxis::Y) {
      g.line(pt(left - kTickLength, bottom - t), pt(left, bottom - t));
      if (grid != 0) g.line(pt(left, bottom - t), pt(left + b_[PlotWidth], bottom - t), grid);
    } else {
      g.line(pt(left + t, bottom), pt(left + t, bottom + kTickLength));
      if (grid != 0) g.line(pt(left + t, bottom), pt(left + t, bottom - b_[PlotHeight]), grid);
    }
  }

  // A y label, right-aligned in CharSize cells left of the tick.
  void yLabel(int32_t t, const std::string& text) const {
    const int32_t width = b_[CharSize] * static_cast<int32_t>(text.size());
    const int32_t x = b_[PlotLeft] - width - kYLabelGap;
    const int32_t y = b_[PlotBottom] - intDiv(b_[CharPixels], 2) - t;
    DrawText(checked16(x), checked16(y), text, kUpright, kTickLabelColour, kTickLabelScale);
  }

  // An x label running down from under the tick, `shift` pixels left.
  void xLabel(int32_t t, const std::string& text, int shift) const {
    const int32_t x = b_[PlotLeft] - intDiv(b_[CharPixels], 2) + t - shift;
    const int32_t y = b_[PlotBottom] + kXLabelDrop;
    DrawRotatedText(checked16(x), checked16(y), text, kDownwards, kTickLabelColour, kTickLabelScale);
  }

  SciAxis axis() const { return axis_; }
  const ChartBlock& state() const { return b_; }

 private:
  SciAxis axis_;
  const ChartBlock& b_;
};

// A FOR loop from 0 to `limit` by `step` as the run-time ran it (a negative
// step counts down and so stops at once here). A step of 0 would never end;
// it visits the origin only.
template <typename Visit>
void everyStep(int32_t limit, int32_t step, Visit visit) {
  if (step == 0) {
    visit(0);
    return;
  }
  for (int32_t t = 0; step > 0 ? t <= limit : t >= limit; t += step) visit(t);
}

}  // namespace

void DrawScientificAxisFrame() {
  const detail::PlotBox box = detail::setPlotBox(block(), kPlotBoxes);
  graphics::Graphics& g = gfx();
  g.line(pt(box.left, box.bottom - box.height), pt(box.left, box.bottom));
  g.lineTo(pt(box.left + box.width, box.bottom));
}

void DrawScientificAxes(const Array<std::string>& xLabels, const Array<std::string>& yLabels) {
  DrawScientificAxisFrame();
  const ChartBlock& b = block();
  const int32_t left = b[PlotLeft];
  const int32_t top = b[PlotBottom] - b[PlotHeight];
  const int32_t right = left + b[PlotWidth];
  if (b[DrawFrame] != 0) {
    graphics::Graphics& g = gfx();
    g.line(pt(left, top), pt(right, top));
    g.lineTo(pt(right, b[PlotBottom]));
  }
  const int16_t cell = b[CharPixels];
  const std::string yTitle = centred(yLabels(kTitleElement), intDiv(b[PlotHeight], cell));
  DrawRotatedText(checked16(right + cell), checked16(top), yTitle, kDownwards, kTitleColour, kTitleScale);
  const std::string xTitle = centred(xLabels(kTitleElement), intDiv(b[PlotWidth], cell));
  DrawText(checked16(left), checked16(top - kXTitleCells * cell), xTitle, kUpright, kTitleColour, kTitleScale);
}

void Log10Of(float value, float& result) { result = log10Of(value); }

float log10Of(float value) {
  if (!(value > 0)) console::raise(console::Error::IllegalFunctionCall, "LOG of a number that is not above 0");
  const auto ln = static_cast<float>(std::log(static_cast<double>(value)));
  const auto ln10 = static_cast<float>(std::log(static_cast<double>(kTen)));
  return ln / ln10;
}

AxisScale automaticScale(float largest, SciAxis axis) {
  if (!std::isfinite(largest)) console::raise(console::Error::Overflow, "scientific axis scale");
  const float m = largest > 0 ? largest : 0.0F;
  float unit = leadingUnit(m, axis);
  const double md = m;
  if (md / unit == std::floor(md / unit)) unit = unit / kTen;
  AxisScale s;
  s.top = static_cast<float>(std::floor(md / unit) * unit + unit);
  if (!std::isfinite(s.top)) console::raise(console::Error::Overflow, "scientific axis scale");
  s.divisions = s.top / kTen > 1 ? s.top / kTen : s.top;
  const float limit = axis == SciAxis::X ? kXDivisionLimit : kYDivisionLimit;
  while (s.divisions > limit) {
    s.divisions = s.divisions / kHalve;
    if (s.divisions > limit) s.divisions = s.divisions / kFifth;
  }
  s.step = checkedQuotient(s.top, s.divisions);
  return s;
}

int16_t pixelsPerDecade(int16_t length, float top) {
  const float decades = log10Of(top);
  if (decades == 0) return 0;
  return roundToInt(static_cast<float>(length) / decades);
}

void drawLinearTicks(SciAxis axis, const AxisScale& scale) {
  const AxisPainter paint(axis);
  const ChartBlock& b = paint.state();
  const int16_t length = paint.length();
  // Less than one division (a top below 1) puts the next tick beyond the
  // end of the axis, however far: only the origin has one, and a step too
  // large for 16 bits (a top below a hundredth) is not an overflow.
  const float quotient = checkedQuotient(static_cast<float>(length), scale.divisions);
  const int32_t pixelStep = quotient >= static_cast<float>(length) + 1 ? length + 1 : roundToInt(quotient);
  // y labels need CharSize pixels each; closer ticks get every other one.
  const bool alternate = static_cast<float>(b[PlotHeight]) / scale.divisions < static_cast<float>(b[CharSize]);
  bool labelled = true;
  float value = 0;
  everyStep(length, pixelStep, [&](int32_t t) {
    paint.tickAndGrid(t);
    // The integer part: the text up to its point. A text in exponent form
    // (1E+07 and above) would lose its exponent that way and is kept whole.
    std::string text = console::numberText(value);
    if (text.find('E') == std::string::npos) text = text.substr(0, text.find('.'));
    if (axis == SciAxis::Y) {
      if (labelled) paint.yLabel(t, text);
      if (alternate) labelled = !labelled;
    } else {
      paint.xLabel(t, withoutLeadingBlank(text), kLinearXLabelShift);
    }
    value += scale.step;
  });
}

void drawLogTicks(SciAxis axis, const AxisScale& scale, int16_t perDecade) {
  const AxisPainter paint(axis);
  const auto room = static_cast<float>(paint.state()[CharSize]);
  const auto offset = [&](float w) { return roundToInt(static_cast<float>(perDecade) * log10Of(w)); };
  const auto label = [&](int32_t t, float w) {
    std::string text = withoutLeadingBlank(console::numberText(w));
    if (axis == SciAxis::Y) {
      paint.yLabel(t, text);
    } else {
      if (text.size() < kLogXLabelField) text.insert(0, kLogXLabelField - text.size(), ' ');
      paint.xLabel(t, text, 0);
    }
  };
  float h = 1;
  float w = 1;
  while (h + w < scale.top) {
    while (w <= kTen * h && w <= scale.top) {
      const int16_t t = offset(w);
      paint.tickAndGrid(t);
      if ((log10Of(w + h) - log10Of(w)) * static_cast<float>(perDecade) > room) label(t, w);
      w = w + h;
    }
    w = w - h;
    const int16_t t = offset(w);
    paint.tickAndGrid(t);
    label(t, w);
    h = kTen * h;
  }
}

}  // namespace charts
