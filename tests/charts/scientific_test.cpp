// The scientific chart: its automatic linear scales, logarithmic ticks and
// the labels they drop, legends, markers, joined and unjoined points, and
// the points that have no place on a logarithmic axis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "charts/2dlinsci.hpp"
#include "charts/axissci.hpp"
#include "charts/line2.hpp"
#include "charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;
using console::Array;
using console::Bounds;

// --- the automatic linear scale ------------------------------------------

struct ScaleCase {
  const char* name;
  float largest;
  SciAxis axis;
  float top, divisions, step;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class AutomaticScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AutomaticScale, GivesTheTopDivisionsAndStep) {
  const ScaleCase& c = GetParam();
  const AxisScale s = automaticScale(c.largest, c.axis);
  EXPECT_FLOAT_EQ(s.top, c.top);
  EXPECT_FLOAT_EQ(s.divisions, c.divisions);
  EXPECT_FLOAT_EQ(s.step, c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticScale,
    ::testing::Values(
        // " 20": unit 10, then 1 as 20 is a multiple of 10; top 21; the
        // labels 0, 10, 20 on an axis that ends at 21.
        ScaleCase{"x20", 20, SciAxis::X, 21, 2.1F, 10},
        // Unit 1000, then 100; top 1100; 110 divisions halved to 55 and
        // fifthed to 11.
        ScaleCase{"x1000", 1000, SciAxis::X, 1100, 11, 100},
        // Unit 100 (210 is no multiple of it), top 300, 30 divisions halved
        // to 15, within the y limit of 20.
        ScaleCase{"y210", 210, SciAxis::Y, 300, 15, 20},
        // The same on the x axis stays at 30 (limit 50).
        ScaleCase{"x210", 210, SciAxis::X, 300, 30, 10},
        // Unit 1, then 0.1; 7 / 0.1 falls just below 70 in binary, so the
        // top is 69 tenths and one more: 7 itself, not 7.1.
        ScaleCase{"y7", 7, SciAxis::Y, 7, 7, 1},
        // The salinity readings: at most 19, unit 10, top 20.
        ScaleCase{"y19", 19, SciAxis::Y, 20, 2, 10},
        // A fraction above 1: unit 1 on the y axis, 0.1 on the x axis (where
        // 1.5 itself is the top, 15 tenths falling just below 1.5).
        ScaleCase{"y40_17", 40.17F, SciAxis::Y, 41, 4.1F, 10}, ScaleCase{"x1_55", 1.55F, SciAxis::X, 1.6F, 1.6F, 1},
        ScaleCase{"x1_5", 1.5F, SciAxis::X, 1.5F, 1.5F, 1},
        // Below 1 (" .5"): unit 10^(2 - 3); a top below 1 has one label.
        ScaleCase{"y0_5", 0.5F, SciAxis::Y, 0.5F, 0.5F, 1}, ScaleCase{"y0_55", 0.55F, SciAxis::Y, 0.6F, 0.6F, 1},
        // Nothing above 0: the axis of 0, top 0.1 and the single label 0.
        ScaleCase{"zero", 0, SciAxis::Y, 0.1F, 0.1F, 1}, ScaleCase{"negative", -35, SciAxis::X, 0.1F, 0.1F, 1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(AutomaticScaleOfExtremes, ValuesInExponentFormKeepTheirSize) {
  // Below .01 the text is in exponent form: the unit is 10 to the
  // exponent, so the top stays within a unit of the value.
  for (const float m : {1e-5F, 3.7e-4F, 2.5e-3F}) {
    const AxisScale s = automaticScale(m, SciAxis::Y);
    EXPECT_GE(s.top, m * 0.999999F) << m;
    EXPECT_LE(s.top, 1.5F * m) << m;
    EXPECT_FLOAT_EQ(s.divisions, s.top) << m;
  }
  // Far above: " 2.137217E+13" has a point and is above 1, so the unit is 1,
  // then 0.1 (a single that large is whole): the top is the value itself
  // to single precision, in at most 20 divisions.
  const AxisScale big = automaticScale(2.137217e13F, SciAxis::Y);
  EXPECT_NEAR(big.top / 2.137217e13F, 1.0F, 1e-6F);
  EXPECT_LE(big.divisions, 20);
  EXPECT_GT(big.divisions, 2);
}

TEST(AutomaticScaleOfExtremes, AnInfiniteLargestValueIsAnOverflow) {
  pc::NullHost host;
  pc::Machine machine(configFor(pc::AdapterKind::Vga), host);
  console::Runtime runtime(machine, {"CHARTS", ""});
  EXPECT_NE(runtimeError([] { automaticScale(INFINITY, SciAxis::X); }).find("Overflow"), std::string::npos);
}

// --- the frame and the axis titles ----------------------------------------

TEST(ScientificAxes, TitlesAreCentredInWholeCellsAndTheFrameClosesWhenAsked) {
  for (const int16_t frame : {-1, 0}) {
    Rig rig(configFor(pc::AdapterKind::Vga));
    ChartBlock& b = block();
    b[VideoMode] = video::kEgaColour;
    b[CharSlant] = 90;
    b[DrawFrame] = frame;
    SetVideoMode();
    SetCharSize(12);
    fillCodeFont();
    Array<std::string> x(Bounds{0, 1}), y(Bounds{0, 1});
    x(1) = "DEPTH";
    y(1) = "SALT";
    DrawScientificAxes(x, y);
    // The EGA's plot: 70, 250, 480 x 180. The value axis and the x axis;
    // the top and the right side only with DrawFrame.
    Picture want;
    for (int v = 70; v <= 250; ++v) want[{70, v}] = 15;
    for (int h = 70; h <= 550; ++h) want[{h, 250}] = 15;
    if (frame != 0) {
      for (int v = 70; v <= 250; ++v) want[{550, v}] = 15;
      for (int h = 70; h <= 550; ++h) want[{h, 70}] = 15;
    }
    // The y title down the right side from (562, 70), after (180 \ 12 - 4)
    // \ 2 = 5 blank cells; the x title 24 pixels over the plot from x =
    // 70, after (480 \ 12 - 5) \ 2 = 17 blank cells. Both in colour 2.
    addCodeText(want, 562, 70, "     SALT", 2, 0, 12);
    addCodeText(want, 70, 46, std::string(17, ' ') + "DEPTH", 2, 12);
    EXPECT_EQ(inked(), want) << "DrawFrame " << frame << "\n" << differences(want, inked());
    EXPECT_EQ(b[PlotLeft], 70);
  }
}

// --- ticks and labels ------------------------------------------------------

// The EGA screen (plot 70, 250, 480 x 180), cells of 12 pixels, CharSize 9
// as the chart sets it for its ticks, and the code font, in which every
// character is one pixel whose place names it.
class Ticks : public ChartTest {
 protected:
  void SetUp() override {
    SetCharSize(12);
    fillCodeFont();
    DrawScientificAxisFrame();
    gfx().cls();
    b()[CharSize] = 9;
  }
  // The label pixels expected for y labels of these values at these
  // offsets: right-aligned 20 pixels left of the axis, 9 pixels a
  // character, drawn at 12-pixel advances.
  // Long labels start off the screen and run on past the axis: only their
  // pixels on the screen and left of the axis are counted.
  static Picture yLabels(const std::vector<std::pair<std::string, int>>& labels) {
    Picture p;
    for (const auto& [text, t] : labels) {
      addCodeText(p, 70 - 9 * static_cast<int>(text.size()) - 20, 250 - 6 - t, text, 15, 12);
    }
    std::erase_if(p, [](const auto& e) { return e.first.first < 0 || e.first.first >= 70; });
    return p;
  }
  // The pixels left of the axis that are not tick marks (a tick row is
  // inked next to the axis, the tick runs from x = 55 to it): the y labels.
  static Picture leftOfTicks() {
    Picture p;
    for (const auto& [at, c] : inked()) {
      const auto [x, y] = at;
      const bool tick = x >= 55 && pixel(69, y) > 0;
      if (x < 70 && !tick) p[at] = c;
    }
    return p;
  }
  static int offset(int perDecade, double w) { return static_cast<int>(std::lround(perDecade * std::log10(w))); }
};

TEST_F(Ticks, LogarithmicTicksDropTheLabelsThatWouldCollide) {
  // Top 21 on 180 pixels: 136 pixels a decade. From 7 on the next tick is
  // 9 pixels or less away, so 7, 8 and 9 lose their labels; 10 and 20 end
  // their decades and are labelled whatever the spacing.
  const int ppd = pixelsPerDecade(180, 21);
  ASSERT_EQ(ppd, 136);
  drawLogTicks(SciAxis::Y, AxisScale{21, 2.1F, 10}, static_cast<int16_t>(ppd));
  std::vector<std::pair<std::string, int>> labels;
  for (int w : {1, 2, 3, 4, 5, 6, 10, 20}) labels.emplace_back(std::to_string(w), offset(ppd, w));
  EXPECT_EQ(leftOfTicks(), yLabels(labels)) << differences(yLabels(labels), leftOfTicks());
  // A tick at every value 1..10 and at 20, 15 pixels long, left of the axis.
  for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}) {
    const int y = 250 - offset(ppd, w);
    for (int x = 55; x <= 70; ++x) EXPECT_EQ(pixel(x, y), 15) << w << " at " << x;
  }
  EXPECT_EQ(pixel(62, 250 - offset(ppd, 30)), 0) << "no tick beyond the last value below the top";
}

TEST_F(Ticks, OnALongScaleOnlyTheDecadeValuesKeepTheirLabels) {
  // Top 2.14E+13 on 180 pixels: round(180 / 13.33) = 14 pixels a decade, so
  // 2..9 of every decade lie closer than 9 pixels and are dropped (1 too);
  // each decade's end is labelled, and the last value, 2E+13. The values
  // are summed in single precision, decade by decade, as the scale always
  // did: from 9E+09 on the sums are no longer exact, and two decade ends
  // come out a unit in the seventh digit short of their power of ten.
  const float top = 2.14e13F;
  const int ppd = pixelsPerDecade(180, top);
  ASSERT_EQ(ppd, 14);
  drawLogTicks(SciAxis::Y, AxisScale{top, 20, top / 20}, static_cast<int16_t>(ppd));
  std::vector<std::pair<std::string, int>> labels;
  const char* decades[] = {"10",    "100",   "1000",         "10000",        "100000", "1000000", "1E+07",
                           "1E+08", "1E+09", "9.999999E+09", "9.999999E+10", "1E+12",  "1E+13"};
  double w = 10;
  for (const char* text : decades) {
    labels.emplace_back(text, offset(ppd, w));
    w *= 10;
  }
  labels.emplace_back("2E+13", offset(ppd, 2e13));
  EXPECT_EQ(leftOfTicks(), yLabels(labels)) << differences(yLabels(labels), leftOfTicks());
}

TEST_F(Ticks, LogarithmicXLabelsAreRightAlignedInThreeCharactersOrMore) {
  // Top 1100 on 480 pixels: round(480 / 3.04) = 158 pixels a decade. The
  // labels run downwards from 5 below the axis, each character 12 pixels
  // under the one before, in a field of three: "1" stands third, and
  // 1000, the end of the last whole decade below the top, shows all four
  // digits. Up to 7 of each decade the next tick lies more than 9 pixels
  // on; 8 and 9 lose their labels, 10, 100 and 1000 keep theirs as the ends
  // of their decades. Nothing lies beyond 1000: the next decade would not
  // end below the top.
  const int ppd = pixelsPerDecade(480, 1100);
  ASSERT_EQ(ppd, 158);
  drawLogTicks(SciAxis::X, AxisScale{1100, 11, 100}, static_cast<int16_t>(ppd));
  std::vector<int> labelled;
  for (int decade : {1, 10, 100}) {
    for (int d = 1; d <= 7; ++d) labelled.push_back(d * decade);
  }
  labelled.push_back(1000);
  Picture want;
  for (int v : labelled) {
    std::string text = std::to_string(v);
    if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
    addCodeText(want, 70 - 6 + offset(ppd, v), 255, text, 15, 0, 12);
  }
  // Below the axis, outside the tick columns (a tick runs down from y =
  // 250, where no label reaches).
  Picture below;
  for (const auto& [at, c] : inked()) {
    if (at.second > 250 && pixel(at.first, 250) == 0) below[at] = c;
  }
  EXPECT_EQ(below, want) << differences(want, below);
  for (int v : {1, 8, 9, 10, 80, 1000}) EXPECT_EQ(pixel(70 + offset(ppd, v), 265), 15) << "tick " << v;
  EXPECT_EQ(pixel(70 + offset(ppd, 1100), 265), 0);
}

TEST_F(Ticks, LinearYLabelsAlternateWhenTheDivisionsAreCloserThanALabel) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    int height;      // the plot height the code gives
    bool everyTick;  // height / 15 divisions >= 9
  } cases[] = {{pc::AdapterKind::Vga, 5, 180, true}, {pc::AdapterKind::Cga, 6, 90, false}};
  for (const auto& c : cases) {
    boot(c.adapter, c.code);
    SetCharSize(12);
    fillCodeFont();
    DrawScientificAxisFrame();
    gfx().cls();
    b()[CharSize] = 9;
    const int ink = std::min(15, gfx().colourCount() - 1);
    // Largest y 210: top 300, 15 divisions of 20.
    const AxisScale s = automaticScale(210, SciAxis::Y);
    drawLinearTicks(SciAxis::Y, s);
    const int left = b()[PlotLeft];
    const int bottom = b()[PlotBottom];
    const int cell = b()[CharPixels];
    const int step = static_cast<int>(std::lround(c.height / 15.0));
    Picture want;
    for (int tick = 0; tick * step <= c.height; ++tick) {
      if (!c.everyTick && tick % 2 == 1) continue;
      const std::string text = " " + std::to_string(20 * tick);
      addCodeText(want, left - 9 * static_cast<int>(text.size()) - 20, bottom - cell / 2 - tick * step, text, ink,
                  cell);
    }
    Picture labels;
    for (const auto& [at, colour] : inked()) {
      if (at.first < left - 15) labels[at] = colour;
    }
    EXPECT_EQ(labels, want) << "code " << c.code << "\n" << differences(want, labels);
  }
}

TEST_F(Ticks, LinearLabelsInExponentFormKeepTheirExponent) {
  // Largest y 2.4E+07: top 2.4E+07 in 12 divisions of 2000000, a tick every
  // 15 pixels, each labelled. From 1E+07 on the number text is in exponent
  // form; cut at its point, 1.2E+07 would read " 1". Such a label is shown
  // whole.
  const AxisScale s = automaticScale(2.4e7F, SciAxis::Y);
  ASSERT_FLOAT_EQ(s.divisions, 12);
  drawLinearTicks(SciAxis::Y, s);
  std::vector<std::pair<std::string, int>> labels;
  for (int tick = 0; tick <= 4; ++tick) labels.emplace_back(" " + std::to_string(2000000 * tick), 15 * tick);
  const char* exponents[] = {" 1E+07",   " 1.2E+07", " 1.4E+07", " 1.6E+07",
                             " 1.8E+07", " 2E+07",   " 2.2E+07", " 2.4E+07"};
  for (int tick = 5; tick <= 12; ++tick) labels.emplace_back(exponents[tick - 5], 15 * tick);
  labels.front().first = " 0";
  EXPECT_EQ(leftOfTicks(), yLabels(labels)) << differences(yLabels(labels), leftOfTicks());
}

TEST_F(Ticks, LinearXLabelsStandUnderEveryTick) {
  // Largest x 20: top 21, 2.1 divisions, ticks every round(480 / 2.1) =
  // 229 pixels: 0, 10 and 20 (at 458, before the axis's end at 21).
  drawLinearTicks(SciAxis::X, automaticScale(20, SciAxis::X));
  Picture want;
  for (auto [text, t] : {std::pair<std::string, int>{"0", 0}, {"10", 229}, {"20", 458}}) {
    addCodeText(want, 70 - 6 + t - 2, 255, text, 15, 0, 12);
    for (int y = 250; y <= 265; ++y) want[{70 + t, y}] = 15;
  }
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

// --- the chart ----------------------------------------------------------

// Points(1..n, 1..m, 1..2) from a list per series.
Array<float> pointsOf(const std::vector<std::vector<std::pair<float, float>>>& series) {
  size_t n = 0;
  for (const auto& s : series) n = std::max(n, s.size());
  Array<float> p(Bounds{0, static_cast<int32_t>(n)}, Bounds{1, static_cast<int32_t>(series.size())}, Bounds{0, 2});
  for (size_t k = 0; k < series.size(); ++k) {
    for (size_t i = 0; i < series[k].size(); ++i) {
      p(static_cast<int32_t>(i + 1), static_cast<int32_t>(k + 1), 1) = series[k][i].first;
      p(static_cast<int32_t>(i + 1), static_cast<int32_t>(k + 1), 2) = series[k][i].second;
    }
  }
  return p;
}

// The EGA screen, cells of 12, no font (text draws nothing), no frame, no
// grid: what is drawn is the axes, the ticks, the legend samples and the
// points.
class Chart : public ChartTest {
 protected:
  void SetUp() override {
    SetCharSize(12);
    b()[DrawFrame] = 0;
    b()[ShowTitle] = 0;
  }
  void draw(const Array<float>& points, int16_t logAxes, int16_t join, int16_t marker) {
    DrawScientificChart(points, labels_, labels_, "", logAxes, join, marker);
  }
  Array<std::string> labels_{Bounds{0, 8}};
};

TEST_F(Chart, MarkersAreSquaresCentredOnThePoints) {
  // Largest 9 on both axes gives tops of 9 (9 / 0.1 falls below 90): x
  // maps to 480 x / 9 pixels and y to 20 y, so (3, 3), (6, 6) and (9, 9)
  // land on (230, 190), (390, 130) and (550, 70).
  draw(pointsOf({{{3, 3}, {6, 6}, {9, 9}}}), 0, 0, 1);
  for (auto [x, y] : {std::pair{230, 190}, {390, 130}, {550, 70}}) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(pixel(x + dx, y + dy), 1) << x + dx << "," << y + dy;
    }
    EXPECT_EQ(pixel(x - 2, y), 0) << x << "," << y;
    EXPECT_EQ(pixel(x + 2, y), 0) << x << "," << y;
    EXPECT_EQ(pixel(x, y - 2), 0) << x << "," << y;
    EXPECT_EQ(pixel(x, y + 2), 0) << x << "," << y;
  }
  EXPECT_EQ(pixel(310, 160), 0) << "unjoined points leave the space between them empty";
}

TEST_F(Chart, CircleMarkersRingThePoint) {
  draw(pointsOf({{{3, 3}, {9, 9}}}), 0, 0, 2);
  // Radius 2 and 3 about (230, 190) (the EGA's circles are squashed to
  // 0.73 of their width): the rings' ends on the x axis.
  for (int x : {227, 228, 232, 233}) EXPECT_EQ(pixel(x, 190), 1) << x;
  EXPECT_EQ(pixel(230, 190), 1) << "the point itself";
  EXPECT_EQ(pixel(226, 190), 0);
  EXPECT_EQ(pixel(234, 190), 0);
}

TEST_F(Chart, JoinedSeriesAreSeparatePolylinesInTheirOwnColours) {
  // Four series of two points each, joined, on the EGA: colours 1 to 4.
  // Each line runs from (3, k) to (9, k); a series's first point is never
  // joined to the last point of the one before.
  std::vector<std::vector<std::pair<float, float>>> series;
  for (int k = 1; k <= 4; ++k) series.push_back({{3, 2.0F * static_cast<float>(k)}, {9, 1.0F + 2.0F * k}});
  // The largest y is 9, as the largest x: both tops are 9.
  draw(pointsOf(series), 0, 1, 0);
  for (int k = 1; k <= 4; ++k) {
    const int y0 = 250 - 40 * k;
    const int y1 = 250 - 20 * (1 + 2 * k);
    EXPECT_EQ(pixel(230, y0), k) << "series " << k;
    EXPECT_EQ(pixel(550, y1), k) << "series " << k;
    EXPECT_EQ(pixel(390, (y0 + y1) / 2), k) << "series " << k << " is joined";
  }
  // From the end of series 1 (550, 190) to the start of series 2 (230,
  // 170) nothing is drawn.
  EXPECT_EQ(pixel(390, 180), 0);
}

TEST_F(Chart, LegendEntriesFillTwoColumnsBelowThePlot) {
  // Five series: entries at (left, row 3), (middle, row 3), (left, row 4),
  // (middle, row 4), (left, row 5) in cells of 12 below the plot, each a
  // 15-pixel sample line ending at the entry's x, in the series colour.
  std::vector<std::vector<std::pair<float, float>>> series(5, {{9, 9}});
  draw(pointsOf(series), 0, 0, 0);
  const int columns[] = {70, 70 + 240};
  for (int k = 0; k < 5; ++k) {
    const int x = columns[k % 2];
    const int y = 250 + 12 * (k / 2 + 3) + 4;
    for (int dx = 0; dx <= 15; ++dx) EXPECT_EQ(pixel(x - dx, y), k + 1) << "entry " << k << " at " << x - dx;
    EXPECT_EQ(pixel(x - 16, y), 0) << "entry " << k;
  }
}

TEST_F(Chart, OnAMonochromeScreenSeriesOneTakesTheSecondDash) {
  // Hercules (plot 70, 250, 480 x 180), two level lines from x = 3 to 9:
  // series 1 at y 3 (row 160), series 2 at y 6 (row 70), both in colour 1.
  // Unlike the line chart's, the scientific chart's series k takes mask
  // (k MOD 6) + 1: 0xAAAB for series 1, 0x3333 for series 2, in the plot
  // and in the legend alike. A line reads its mask from bit 15 at its first
  // pixel; a plot line starts at its first point (set anyway), a legend
  // sample at the entry's x and runs 15 pixels left.
  boot(pc::AdapterKind::Hercules, video::kHercules);
  SetCharSize(12);
  b()[DrawFrame] = 0;
  b()[ShowTitle] = 0;
  draw(pointsOf({{{3, 3}, {9, 3}}, {{3, 6}, {9, 6}}}), 0, 1, 0);
  const auto dashes = [](int x, int y, int direction) {
    std::string got;
    for (int k = 0; k < 16; ++k) got += pixel(x + direction * k, y) == 1 ? '#' : '.';
    return got;
  };
  const auto bits = [](uint16_t mask, bool firstSet) {
    std::string want;
    for (int k = 0; k < 16; ++k) want += (firstSet && k == 0) || ((mask >> (15 - k)) & 1) != 0 ? '#' : '.';
    return want;
  };
  EXPECT_EQ(dashes(230, 160, 1), bits(0xAAAB, true)) << "series 1";
  EXPECT_EQ(dashes(230, 70, 1), bits(0x3333, true)) << "series 2";
  EXPECT_EQ(dashes(70, 290, -1), bits(0xAAAB, false)) << "legend entry of series 1";
  EXPECT_EQ(dashes(310, 290, -1), bits(0x3333, false)) << "legend entry of series 2";
}

TEST_F(Chart, OneSeriesHasNoLegend) {
  draw(pointsOf({{{3, 3}, {9, 9}}}), 0, 1, 0);
  for (int x = 40; x < 640; ++x) EXPECT_EQ(pixel(x, 250 + 36 + 4), 0) << x;
}

TEST_F(Chart, LogLogPlacesEachDecadeAlike) {
  // x = 1..6, y = 2x^3 on both axes logarithmic. Tops 6 and 500:
  // round(480 / log10 6) = 617 and round(180 / log10 500) = 67 pixels a
  // decade. The first point (1, 2) lies on the y axis, round(67 log10 2) =
  // 20 pixels up; the last (6, 432) at 617 log10 6, 67 log10 432.
  std::vector<std::pair<float, float>> s;
  for (int x = 1; x <= 6; ++x) s.emplace_back(static_cast<float>(x), 2.0F * static_cast<float>(x * x * x));
  draw(pointsOf({s}), 2, 0, 0);
  EXPECT_EQ(pixel(70, 230), 1);
  EXPECT_EQ(pixel(70 + static_cast<int>(std::lround(617 * std::log10(6.0))),
                  250 - static_cast<int>(std::lround(67 * std::log10(432.0)))),
            1);
  // Both axes carry decade ticks: the y axis at 1, 10, 100 (and 2..9,
  // 20..90, 200..500), the x axis at 1..6.
  for (int w : {1, 10, 100}) EXPECT_EQ(pixel(60, 250 - static_cast<int>(std::lround(67 * std::log10(w)))), 15) << w;
  for (int w : {2, 3, 4, 5, 6}) {
    EXPECT_EQ(pixel(70 + static_cast<int>(std::lround(617 * std::log10(w))), 260), 15) << w;
  }
}

TEST_F(Chart, PointsAtOrBelowZeroHaveNoPlaceOnALogarithmicAxis) {
  // On the semi-log axes the points with y -1 and 0 are left out; the
  // line starts afresh at the first point that has a place, so nothing
  // joins it to the origin.
  draw(pointsOf({{{1, -1}, {2, 0}, {5, 5}, {9, 9}}}), 1, 1, 0);
  const float top = automaticScale(9, SciAxis::Y).top;
  const int ppd = pixelsPerDecade(180, top);
  const int y5 = 250 - static_cast<int>(std::lround(ppd * std::log10(5.0)));
  const int y9 = 250 - static_cast<int>(std::lround(ppd * std::log10(9.0)));
  const int x5 = static_cast<int>(std::lround(70 + 480 * 5 / 9.0));
  EXPECT_EQ(pixel(x5, y5), 1);
  EXPECT_EQ(pixel(550, y9), 1);
  // Inside the plot, left of x = 5, nothing at all.
  for (int x = 71; x < x5; ++x) {
    for (int y = 70; y < 250; ++y) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
  }
}

TEST_F(Chart, ALogarithmicAxisWithNothingAboveZeroIsTheLinearAxisOfZero) {
  fillCodeFont();
  draw(pointsOf({{{1, -3}, {2, 0}, {3, -1}}}), 1, 1, 1);
  // One y tick, at the origin, labelled " 0"; no point inside the plot.
  Picture left;
  for (const auto& [at, c] : inked()) {
    if (at.first < 55) left[at] = c;
  }
  Picture want;
  addCodeText(want, 70 - 18 - 20, 244, " 0", 15, 12);
  EXPECT_EQ(left, want) << differences(want, left);
  for (int y = 70; y < 250; ++y) {
    for (int x = 71; x <= 550; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
  }
}

TEST_F(Chart, ValuesBelowAHundredthSpanTheirAxesWithTheSingleLabelZero) {
  // Largest x .005 and y .004: tops just above them, far less than one
  // division, so each axis has its tick and label at the origin only (a
  // pixel step of 480 / .005 would not fit 16 bits).
  fillCodeFont();
  const Array<float> p = pointsOf({{{0.002F, 0.001F}, {0.005F, 0.004F}}});
  ASSERT_EQ(runtimeError([&] { draw(p, 0, 0, 1); }), "");
  const float xTop = automaticScale(0.005F, SciAxis::X).top;
  const float yTop = automaticScale(0.004F, SciAxis::Y).top;
  ASSERT_LT(xTop, 0.006F);
  ASSERT_LT(yTop, 0.005F);
  const auto place = [&](float x, float y) {
    return std::pair<int, int>{70 + static_cast<int>(std::lround(480 * x / xTop)),
                               250 - static_cast<int>(std::lround(180 * y / yTop))};
  };
  for (const auto& [x, y] : {place(0.002F, 0.001F), place(0.005F, 0.004F)}) EXPECT_EQ(pixel(x, y), 1) << x << "," << y;
  // The labels: " 0" left of the origin and "0" under it, nothing else
  // outside the plot but the two ticks at the origin.
  Picture outside;
  for (const auto& [at, c] : inked()) {
    if (at.first < 70 || at.second > 250) outside[at] = c;
  }
  Picture want;
  addCodeText(want, 70 - 18 - 20, 244, " 0", 15, 12);
  addCodeText(want, 70 - 6 - 2, 255, "0", 15, 0, 12);
  for (int d = 1; d <= 15; ++d) want[{70 - d, 250}] = want[{70, 250 + d}] = 15;
  EXPECT_EQ(outside, want) << differences(want, outside);
}

TEST_F(Chart, TheGridRunsAcrossAtEveryTick) {
  b()[GridColour] = 7;
  draw(pointsOf({{{20, 19}}}), 0, 0, 0);
  // y: top 20 in 2 divisions, ticks every 90 pixels; x: top 21, ticks
  // every 229.
  // The grid lines lie over the axes too.
  for (int t : {0, 90, 180}) EXPECT_EQ(pixel(300, 250 - t), 7) << "y tick " << t;
  for (int t : {229, 458}) EXPECT_EQ(pixel(70 + t, 150), 7) << "x tick " << t;
  EXPECT_EQ(pixel(300, 200), 0);
}

TEST_F(Chart, SetsThePlotRectangleByModeAndPutsCharSizeBack) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    int left, bottom, width, height;
  } cases[] = {
      {pc::AdapterKind::Vga, 5, 70, 250, 480, 180},      {pc::AdapterKind::Vga, 8, 70, 360, 480, 280},
      {pc::AdapterKind::Hercules, 2, 70, 250, 480, 180}, {pc::AdapterKind::Cga, 6, 50, 135, 480, 90},
      {pc::AdapterKind::Vga, 9, 50, 140, 230, 90},
  };
  for (const auto& c : cases) {
    boot(c.adapter, c.code);
    SetCharSize(12);
    b()[PlotLeft] = 3;  // ignored
    draw(pointsOf({{{9, 9}}}), 0, 0, 0);
    EXPECT_EQ(b()[PlotLeft], c.left) << c.code;
    EXPECT_EQ(b()[PlotBottom], c.bottom) << c.code;
    EXPECT_EQ(b()[PlotWidth], c.width) << c.code;
    EXPECT_EQ(b()[PlotHeight], c.height) << c.code;
    EXPECT_EQ(b()[CharSize], 12) << c.code;
    // The value axis and the x axis in the current colour.
    EXPECT_EQ(pixel(c.left, c.bottom - c.height), std::min(15, gfx().colourCount() - 1)) << c.code;
    EXPECT_EQ(pixel(c.left + c.width, c.bottom), pixel(c.left, c.bottom - c.height)) << c.code;
  }
}

TEST(SeriesStyles, TheLineChartsTableFollowsTheScreen) {
  // The scientific chart draws with the line chart's table: all solid in
  // 16 colours (256 on code 9) on the colour screens from the EGA up, six
  // dashes in one colour on the two-colour screens, the four-colour set
  // otherwise (the CGA's own code 4 and the monochrome VGA's 7).
  struct Case {
    int16_t code;
    std::array<uint16_t, 6> masks;
    int16_t colours;
  };
  constexpr std::array<uint16_t, 6> kSolid{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  constexpr std::array<uint16_t, 6> kDashes{0xFFFF, 0xAAAB, 0x3333, 0x5555, 0xF7F7, 0x028B};
  constexpr std::array<uint16_t, 6> kFour{0xFFFF, 0x5555, 0x3333, 0x5555, 0xF7F7, 0xFFFF};
  const Case cases[] = {{5, kSolid, 16}, {8, kSolid, 16}, {9, kSolid, 256}, {2, kDashes, 1},
                        {6, kDashes, 1}, {4, kFour, 4},   {7, kFour, 4},    {1, kFour, 4}};
  Rig rig(configFor(pc::AdapterKind::Vga));
  for (const auto& c : cases) {
    block()[VideoMode] = c.code;
    const LineStyles s = LineStyleTable();
    ASSERT_EQ(s.masks.ubound(), 6) << c.code;
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(static_cast<uint16_t>(s.masks(n)), c.masks[n - 1]) << c.code << ", " << n;
    EXPECT_EQ(s.colours, c.colours) << c.code;
  }
}

}  // namespace
