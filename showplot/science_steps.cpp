/*
 * Runs the scientific screens: each computes its sample data, passes it to a chart routine and
 * waits for a key. The fit and the two logarithmic charts share one ScienceData, kept by the
 * running program, so what one screen leaves in the label arrays is still there for the next. The
 * surfaces do not use it: each generator returns its own heights and cell colours, which are drawn
 * and then dropped. The fit's messages have two forms, plain text on the CGA and a box elsewhere,
 * and the three message functions must agree on position and size.
 */
#include "showplot/science_steps.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "charts/2dlinsci.hpp"
#include "charts/3dplots.hpp"
#include "charts/boxtext.hpp"
#include "charts/lsqfit2.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/data_list.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/runtime.hpp"
#include "showplot/prompts.hpp"

namespace showplot {
namespace {

using charts::block;
using console::Array;
using console::Bounds;
namespace video = charts::video;

constexpr int16_t kTrue = -1;
constexpr int16_t kFitCharSize = 12;
constexpr int16_t kTitleBlue = 9;

// Boxed messages: frame colour 9, text colour 14; centred on the screen,
// lines centred in the box.
constexpr int16_t kBoxColours = 9 * 1024 + 14;
constexpr int16_t kErased = 0;
constexpr int16_t kCentred = 0;
constexpr int16_t kLinesCentred = 1;
constexpr int16_t kMessageHeight = 25;  // percent of the screen height
constexpr int16_t kNoticeHeight = 60;
constexpr int16_t kThinFrame = 1;
constexpr int16_t kThickFrame = 3;
constexpr int kMessageRow = 25;
constexpr int kMessageColumn = 1;

// The scientific chart's arguments.
constexpr int16_t kLinearAxes = 0;
constexpr int16_t kLogY = 1;
constexpr int16_t kLogBoth = 2;
constexpr int16_t kSeparate = 0;
constexpr int16_t kJoined = 1;
constexpr int16_t kNoMarker = 0;
constexpr int16_t kSquareMarker = 1;
constexpr int32_t kX = 1;
constexpr int32_t kY = 2;

// The fit.
constexpr int16_t kReadings = 20;
constexpr int32_t kFitArrayLast = 21;
// Element 1 is the axis title and element s + 1 names series s, so four series need elements up to
// 5, and "Raw Data" in element 3 belongs to series 2.
constexpr int32_t kXLabelsLast = 21;
constexpr int32_t kYLabelsLast = 5;
constexpr int32_t kFitSeries = 4;
constexpr int32_t kRawSeries = 2;
struct FitRun {
  int16_t order;
  int32_t series;
};
// The third-order fit goes to series 3 and the sixth-order fit to series 4, next to the raw data
// in series 2.
constexpr FitRun kFits[] = {{3, 3}, {6, 4}};

// The semi-log and log-log data.
constexpr int32_t kSemiLogPoints = 10;
constexpr int32_t kLogLogPoints = 6;
constexpr int16_t kGridGrey = 7;

// The surfaces.
constexpr int16_t kSurfaceRotation = 80;
constexpr int16_t kSurfaceElevation = 60;
constexpr int16_t kMesh = 0;
constexpr int16_t kColumns = -1;
constexpr int32_t kSheetRows = 13;
constexpr int32_t kSheetColumns = 16;
// One colour for each cell of a sheet: 13 * 16 = 208. The three constants must change together.
constexpr int32_t kSheetColours = 208;
constexpr int32_t kHillSize = 40;
constexpr int16_t kTwisterColourCycle = 14;
constexpr int16_t kPlainColour = 2;
constexpr int16_t kWhite = 15;
constexpr int16_t kSineBand = 15;

// The readings, in pairs of depth and salinity. The last pair is never read.
console::DataList readings() {
  return console::DataList{
      {"DepthSalinity",
       {"0,0,1,1,2,1,3,2,4,3,5,6,6,10,7,9,8,10,9,9,10,10", "11,11,12,11,13,12,14,12,15,11,16,12,17,14,18,18,19,19",
        "20,20"}},
  };
}

// The arrays the screens share, as the program keeps them from one screen
// to the next.
struct ScienceData {
  Array<float> points;
  Array<std::string> xLabels;
  Array<std::string> yLabels;
  Array<double> fitX;
  Array<double> fitY;
  Array<double> coefficients;
  std::string title;
};

ScienceData& data() { return console::rt().local<ScienceData>(); }

bool onCgaScreen() { return block()[charts::VideoMode] == video::kCgaHigh; }

// The box is placed and sized from the text and height, so erasing one takes the same text, height
// and frame as drawing it.
void boxed(std::string_view text, int16_t colours, int16_t height, int16_t frame) {
  int16_t top = height;  // comes back as the box's top
  charts::DrawBoxedText(text, colours, kCentred, top, kLinesCentred, frame);
}

void printAtMessageRow(std::string_view text) {
  console::Runtime& run = console::rt();
  run.locate(kMessageRow, kMessageColumn);
  run.print(text);
}

void emptyLabels(ScienceData& d) {
  d.xLabels.redim(Bounds{0, kXLabelsLast});
  d.yLabels.redim(Bounds{0, kYLabelsLast});
}

// Fits one polynomial to fitX and fitY and stores its value at every reading as a series of
// points. Coefficient k belongs to x to the power k - 1, so order 3 needs elements 1 to 4 and
// order 6 elements 1 to 7; element 0 is not read here.
void fitAndPlace(ScienceData& d, const FitRun& run) {
  // A copy, because the value is changed below and the table of fits is constant.
  int16_t order = run.order;
  double quality = 0;
  d.coefficients.redim(Bounds{0, int32_t{order} + 1});
  charts::FitPolynomial(kReadings, d.fitX, d.fitY, order, quality, d.coefficients);
  --order;
  for (int32_t i = 1; i <= kReadings; ++i) {
    double sum = 0;
    for (int32_t k = 1; k <= order + 1; ++k) sum += std::pow(d.fitX(i), k - 1) * d.coefficients(k);
    d.points(i, run.series, kY) = static_cast<float>(sum);
    d.points(i, run.series, kX) = static_cast<float>(d.fitX(i));
  }
}

// Calls height for rows 1 to 13 and columns 1 to 16; row and column 0 exist but are not filled.
// The colours are only dimensioned here, so a generator sets them after this call.
void fillSheet(Surface& s, float (*height)(int32_t a, int32_t b)) {
  s.heights.redim(Bounds{0, kSheetRows}, Bounds{0, kSheetColumns});
  for (int32_t b = 1; b <= kSheetColumns; ++b) {
    for (int32_t a = 1; a <= kSheetRows; ++a) s.heights(a, b) = height(a, b);
  }
  s.cellColours.redim(Bounds{0, kSheetColours});
}

void drawSurface(const Surface& s, std::string_view title, int16_t mode) {
  console::rt().cls();
  charts::DrawSurfacePlot(s.heights, title, s.cellColours, mode);
  WaitForKey();
}

}  // namespace

// The order matters: the label arrays get their size in the fit screen, and the log-log chart
// reuses the axis titles set by the semi-log one.
void RunScienceSteps() {
  ShowCurveFitting();
  ShowSemiLogChart();
  ShowLogLogChart();
  ShowSurfaces();
}

void ShowFitMessage(std::string_view message) {
  if (onCgaScreen()) {
    printAtMessageRow(message);
  } else {
    boxed(message, kBoxColours, kMessageHeight, kThinFrame);
  }
}

// Neither form knows the old message, so the new one has to be at least as long to cover it:
// "Drawing fitted data" has 19 characters, "Fitting raw data" 16.
void ReplaceFitMessage(std::string_view message) {
  if (onCgaScreen()) {
    printAtMessageRow(message);
  } else {
    boxed(message, kErased, kMessageHeight, kThinFrame);
    boxed(message, kBoxColours, kMessageHeight, kThinFrame);
  }
}

// Needs the text that is showing, since its length decides how much is blanked or how large the
// erased box is.
void RemoveFitMessage(std::string_view message) {
  if (onCgaScreen()) {
    console::Runtime& run = console::rt();
    run.locate(kMessageRow, kMessageColumn);
    run.printSpaces(static_cast<int>(message.size()));
  } else {
    boxed(message, kErased, kMessageHeight, kThinFrame);
  }
}

std::string depthTitle(int16_t videoMode) { return videoMode == video::kCgaHigh ? "" : "Depth (Meters)"; }

void ShowCurveFitting() {
  charts::ChartBlock& b = block();
  b[charts::TitleColour] = kTitleBlue;
  b[charts::ShowTitle] = kTrue;
  charts::SetCharSize(kFitCharSize);
  ScienceData& d = data();
  emptyLabels(d);
  d.points.redim(Bounds{0, kReadings}, Bounds{1, kFitSeries}, Bounds{0, 2});
  d.fitX.redim(Bounds{0, kFitArrayLast});
  d.fitY.redim(Bounds{0, kFitArrayLast});
  console::DataList list = readings();
  for (int32_t i = 1; i <= kReadings; ++i) {
    // The list is read in sequence, depth first and then salinity, so these two reads must keep
    // their order.
    d.points(i, kRawSeries, kX) = list.readSingle();
    d.points(i, kRawSeries, kY) = list.readSingle();
    // The fit works on these double-precision copies, so the raw series in points can be zeroed
    // later without affecting it.
    d.fitX(i) = d.points(i, kRawSeries, kX);
    d.fitY(i) = d.points(i, kRawSeries, kY);
  }
  d.xLabels(1) = depthTitle(b[charts::VideoMode]);
  d.yLabels(1) = "Salinity";
  d.yLabels(3) = "Raw Data";
  d.yLabels(4) = "3rd Order Fit";
  d.yLabels(5) = "6th Order Fit";
  d.title = "CURVE FITTING    _by Calcivor Scientific    ";
  charts::DrawScientificChart(d.points, d.xLabels, d.yLabels, d.title, kLinearAxes, kSeparate, kSquareMarker);

  ShowFitMessage("Fitting raw data");
  for (const FitRun& run : kFits) fitAndPlace(d, run);
  for (int32_t i = 1; i <= kReadings; ++i) {
    d.points(i, kRawSeries, kX) = 0;
    d.points(i, kRawSeries, kY) = 0;
  }
  constexpr std::string_view kDrawing = "Drawing fitted data";
  ReplaceFitMessage(kDrawing);
  // The fitted curves go over the raw data, on axes drawn again without
  // titles; the emptied raw series only touches the origin.
  emptyLabels(d);
  d.title.clear();
  charts::DrawScientificChart(d.points, d.xLabels, d.yLabels, d.title, kLinearAxes, kJoined, kNoMarker);
  RemoveFitMessage(kDrawing);
  PromptForKey();
  boxed("Prepare For_Semi-Log Graph", kBoxColours, kNoticeHeight, kThickFrame);
  PromptForKey();
}

void ShowSemiLogChart() {
  console::rt().cls();
  ScienceData& d = data();
  d.points.redim(Bounds{0, kSemiLogPoints}, Bounds{0, 1}, Bounds{0, 2});
  block()[charts::GridColour] = kGridGrey;
  // x is i / 10 and the exponent 0.3 * i, which is 3x. The points run from (0.1, 2.70) to (1.0,
  // 40.17), all above zero as the logarithmic axis needs.
  for (int32_t i = 1; i <= kSemiLogPoints; ++i) {
    constexpr float kXStep = 0.1F;
    constexpr float kGrowth = 0.3F;
    constexpr float kFactor = 2;
    d.points(i, 1, kX) = kXStep * static_cast<float>(i);
    d.points(i, 1, kY) = kFactor * std::exp(kGrowth * static_cast<float>(i));
  }
  d.xLabels(1) = "This is the X axis";
  d.yLabels(1) = "The Y axis";
  d.title = "Y = 2e^3X";
  charts::DrawScientificChart(d.points, d.xLabels, d.yLabels, d.title, kLogY, kJoined, kSquareMarker);
  PromptForKey();
  boxed("The next Log-Log graph_shows how tricky_they are", kBoxColours, kNoticeHeight, kThickFrame);
  PromptForKey();
}

void ShowLogLogChart() {
  console::Runtime& run = console::rt();
  run.cls();
  ScienceData& d = data();
  d.points.redim(Bounds{0, kLogLogPoints}, Bounds{0, 1}, Bounds{0, 2});
  for (int32_t i = 1; i <= kLogLogPoints; ++i) {
    constexpr float kXStep = 0.7F;
    constexpr float kFactor = 2;
    // The added 1 starts x at 1.7; the last point is x = 0.7 * 6 + 1 = 5.2 with y = 2 * 140.608 =
    // 281.2. Both coordinates stay positive for the two logarithmic axes.
    const float x = kXStep * static_cast<float>(i) + 1;
    d.points(i, 1, kX) = x;
    d.points(i, 1, kY) = kFactor * x * x * x;
  }
  d.title = "Y = 2X^3";
  run.cls();
  charts::DrawScientificChart(d.points, d.xLabels, d.yLabels, d.title, kLogBoth, kJoined, kNoMarker);
  PromptForKey();
}

int16_t hillBandColour(float height) {
  static constexpr int16_t kBandColours[] = {0, 1, 2, 8, 6, 10, 11};
  // Height 20 gives 20 / 9 + 1 = 3.22, so band 3 and colour 8. Heights from hill() are never
  // negative and so start at band 1; a height low enough to round below band 0 raises an error
  // instead of reading before the table.
  int16_t band = console::roundToInt(height / 9 + 1);
  if (band > kHillBands) band = kHillBands;
  if (band < 0) console::raise(console::Error::SubscriptOutOfRange, "hill band below 0");
  return kBandColours[band];
}

Surface twister(int16_t videoMode) {
  Surface s;
  fillSheet(s, [](int32_t a, int32_t b) {
    constexpr int32_t kCornerFrom = 7;
    constexpr int32_t kFold = 35;
    // A plane falling from 66 at a = 1, b = 1 towards 0 at the far corner. Where both a and b
    // exceed 7 it is turned over and made three times as steep: at a = 13, b = 16 the 0 becomes 35
    // * 3 = 105.
    int32_t h = 3 * (kSheetRows - a) + 2 * (kSheetColumns - b);
    if (a > kCornerFrom && b > kCornerFrom) h = (kFold - h) * 3;
    return static_cast<float>(h);
  });
  for (int32_t k = 1; k <= kSheetColours; ++k) {
    // Modes numbered below the EGA colour mode use one colour throughout; the others cycle through
    // 1 to 14, so cell 15 starts again at 1.
    s.cellColours(k) =
        videoMode < video::kEgaColour ? kPlainColour : static_cast<int16_t>((k - 1) % kTwisterColourCycle + 1);
  }
  return s;
}

Surface oneSheet() {
  Surface s;
  fillSheet(s, [](int32_t a, int32_t b) {
    constexpr float kScale = 0.8F;
    constexpr float kBase = -20;
    const auto across = static_cast<float>(std::abs(b - 8));
    const auto down = static_cast<float>(std::abs(a - 7));
    // A saddle around a = 7, b = 8, where the height is 0.8 * -20 = -16. It rises along a, to 12.8
    // at a = 1 and 13, and falls along b, to -67.2 at b = 16.
    return kScale * (kBase - across * across + down * down * down);
  });
  for (int32_t k = 1; k <= kSheetColours; ++k) s.cellColours(k) = k % 2 == 0 ? kWhite : kPlainColour;
  return s;
}

Surface sineWave() {
  Surface s;
  fillSheet(s, [](int32_t a, int32_t b) {
    constexpr float kAmplitude = 50;
    constexpr float kLevel = 75;
    // The two steps give both directions the same span of the wave: 0.44625 * 16 and 0.5492308 *
    // 13 are both 7.14. With two sines of amplitude 50 around 75, heights stay within -25 and 175.
    constexpr float kAcross = 0.44625F;
    constexpr float kDown = 0.5492308F;
    constexpr float kPhase = 2;
    return kAmplitude *
               (std::sin(kAcross * static_cast<float>(b) - kPhase) + std::sin(kDown * static_cast<float>(a) - kPhase)) +
           kLevel;
  });
  for (int32_t k = 1; k <= kSheetColours; ++k) {
    // Alternates runs of 15 cells: 1 to 15 get colour 0, 16 to 30 colour 2, and so on.
    s.cellColours(k) = static_cast<int16_t>(kPlainColour * (((k - 1) / kSineBand) % 2));
  }
  return s;
}

Surface hill() {
  Surface s;
  s.heights.redim(Bounds{0, kHillSize}, Bounds{0, kHillSize});
  s.cellColours.redim(Bounds{0, kHillSize * kHillSize});
  console::Runtime& run = console::rt();
  for (int32_t b = 1; b <= kHillSize; ++b) {
    constexpr float kFoot = 3;
    constexpr float kRise = 3.5F;
    constexpr float kSettle = 7;
    float h = kFoot;
    // Each column is a random walk from height 3 at a = 40 towards a = 1. The random part averages
    // front / 7, which the last term takes off again, so there is no drift on average while the
    // steps grow with front, up to 38 / 7 = 5.4 either way for the last stored height.
    for (int32_t a = kHillSize; a >= 1; --a) {
      s.heights(a, b) = h;
      // Cells are numbered along b first: a = 1 holds 1 to 40, and a = 40, b = 40 is cell 1600.
      s.cellColours((a - 1) * kHillSize + b) = hillBandColour(h);
      const auto front = static_cast<float>(kHillSize - a);
      // One number is drawn per cell, in this loop order, even at a = 1 where the resulting height
      // is not stored. Changing the order or the count gives a different hill.
      const float r = run.rnd();
      h = std::abs(h + r * front / kRise - front / kSettle);
    }
  }
  return s;
}

void ShowSurfaces() {
  charts::ChartBlock& b = block();
  b[charts::DrawFrame] = 0;
  b[charts::ViewRotation] = kSurfaceRotation;
  b[charts::ViewElevation] = kSurfaceElevation;
  const int16_t mode = b[charts::VideoMode];

  ShowCalculating();
  // The surface is computed as an argument, before drawSurface clears the screen, so the notice
  // stays visible during the calculation. The same holds for the three below.
  drawSurface(twister(mode), "The_Twister", kMesh);
  ShowCalculating();
  drawSurface(oneSheet(), "One Sheet", kMesh);
  ShowCalculating();
  drawSurface(sineWave(), "Sine Wave", kMesh);
  ShowCalculating();
  drawSurface(hill(), "The Hill", kColumns);
}

}  // namespace showplot
