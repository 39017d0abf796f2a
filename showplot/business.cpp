/*
 * Draws a series of business charts, pausing for a key after each screen, from one set of sample
 * figures held in a data list. The figures are read once into arrays, and the same data object is
 * then passed to every screen. Drawing routines choose their look by writing settings into the
 * shared chart block before calling the chart library. Most of those settings are not put back, so
 * a screen can depend on what an earlier one left there, and the order of the screens matters.
 */
#include "showplot/business.hpp"

#include <cstdint>

#include "charts/bars1.hpp"
#include "charts/bars2.hpp"
#include "charts/bars2h.hpp"
#include "charts/bars2s.hpp"
#include "charts/bars3.hpp"
#include "charts/highlow.hpp"
#include "charts/line2.hpp"
#include "charts/line2f.hpp"
#include "charts/line3.hpp"
#include "charts/pie2.hpp"
#include "charts/support.hpp"
#include "platform/console/data_list.hpp"
#include "showplot/prompts.hpp"
#include "showplot/quarters.hpp"

namespace showplot {
namespace {

using namespace charts;
using console::Array;
using console::Bounds;

// All bits set, the BASIC form of true; the block's switches are written as this or 0.
constexpr int16_t kTrue = -1;
constexpr int32_t kMonths = 3;
constexpr int32_t kProducts = 6;
constexpr int32_t kHalfYear = 6;
constexpr int16_t kBigTitle = 4;
constexpr int16_t kPieRotation = 70;
constexpr int16_t kExplodedPieRotation = 60;
constexpr int16_t kLineRotation = 50;
constexpr int16_t kExplodeAll = 2;

// The sample data as the program's data lists: the sales one line per
// product, months in order.
console::DataList businessData() {
  // Reading is purely sequential, so the order of these sections and their item counts must match
  // the reads in ReadBusinessData.
  return console::DataList{
      {"ProductSales", {"72, 70, 98", "20, 42, 74", "34, 32, 70", "42, 34, 60", "22, 12, 37", "10, 37, 52"}},
      {"HalfYearSales", {"11, 19, 30, 45, 78, 92"}},
      {"MonthLabels", {"SALES, Jan, Feb, Mar"}},
      {"ProductLabels", {"PRODUCTS, Product X, Product Y, Product Z, Product A, Product B, Product C"}},
      {"HalfYearLabels", {"SALES, Jan, Feb, Mar, Apr, May, June"}},
  };
}

// Reads count + 1 strings, because each label list starts with a heading. With count 3 the months
// give labels(1) = "SALES", labels(2) = "Jan" and labels(4) = "Mar", so the label of item i is at
// i + 1. Element 0 is not filled.
Array<std::string> readLabels(console::DataList& data, int32_t count) {
  Array<std::string> labels(Bounds{0, count + 1});
  for (int32_t i = 1; i <= count + 1; ++i) labels(i) = data.readString();
  return labels;
}

void drawLines(BusinessData& d, ChartBlock& b) {
  d.ChartTitle = "Line_Graphs";
  b[FillPlotArea] = 0;
  DrawLineChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
}

void drawAreas(BusinessData& d, ChartBlock& b) {
  b[FillPlotArea] = kTrue;
  b[PointsOnEdges] = kTrue;
  d.ChartTitle = "Area_Charts";
  DrawAreaChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
}

// Three charts on one screen: only the first has a title, at scale 4.
void drawBars(BusinessData& d, ChartBlock& b) {
  d.ChartTitle = "Bar_Graphs";
  b[ShowLabels] = 0;
  b[BarDepth] = 0;
  b[TitleSize] = kBigTitle;
  UseUpperLeftQuarter();
  DrawSimpleBarChart(d.HalfYearSales, d.HalfYearLabels, d.ChartTitle);
  // The two smaller charts share this screen with the first, so the title is switched off for
  // both.
  b[TitleSize] = 0;
  b[ShowTitle] = 0;
  b[BarDepth] = kTrue;
  UseLowerRightQuarter();
  DrawSimpleBarChart(d.HalfYearSales, d.HalfYearLabels, d.ChartTitle);
  UseLowerLeftQuarter();
  DrawClusteredBarChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
  // Later screens set a title text but do not switch titles on themselves, so this must be put
  // back.
  b[ShowTitle] = kTrue;
}

void drawStackedBars(BusinessData& d, ChartBlock& b) {
  d.ChartTitle = "Stacked_Bars";
  // Labels were switched off for the bar graphs and need turning on again here.
  b[ShowLabels] = kTrue;
  b[FillPlotArea] = kTrue;
  DrawStackedBarChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
}

// Centred layers with the big title, then staggered ones without a title.
void drawLayeredBars(BusinessData& d, ChartBlock& b) {
  d.ChartTitle = "Layered_Bars";
  b[TitleSize] = kBigTitle;
  b[StaggerLayers] = 0;
  b[ShowLabels] = 0;
  UseUpperLeftQuarter();
  DrawLayeredBarChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
  b[StaggerLayers] = kTrue;
  b[TitleSize] = 0;
  b[ShowTitle] = 0;
  UseLowerRightQuarter();
  DrawLayeredBarChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
  b[ShowTitle] = kTrue;
}

// The boxed look, then the line look on a plain background without a
// title. Labels are still off from the layered bars.
void drawHighLowClose(BusinessData& d, ChartBlock& b) {
  d.ChartTitle = "High-Low-Close_Graphs";
  UseUpperLeftQuarter();
  DrawHighLowCloseChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
  // Changed only after the boxed chart is drawn, since both charts read the same block.
  b[FillPlotArea] = 0;
  b[LegendBoxes] = 0;
  b[ShowTitle] = 0;
  UseLowerRightQuarter();
  DrawHighLowCloseChart(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
  b[ShowTitle] = kTrue;
}

void drawBars3D(BusinessData& d, ChartBlock& b) {
  // The 3D line and pie screens set no title of their own and reuse this one from the data object.
  d.ChartTitle = "3D Graphs";
  b[ShowLabels] = kTrue;
  b[FillPlotArea] = kTrue;
  b[DrawFrame] = kTrue;
  DrawBarChart3D(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
}

void drawLines3D(BusinessData& d, ChartBlock& b) {
  b[ViewRotation] = kLineRotation;
  DrawLineChart3D(d.ProductSales, d.MonthLabels, d.ProductLabels, d.ChartTitle);
}

void drawTiltedPie(BusinessData& d, ChartBlock& b) {
  // The 3D line chart writes this same setting, so each pie sets its own angle.
  b[ViewRotation] = kPieRotation;
  DrawPieChart(d.HalfYearSales, d.HalfYearLabels, d.ChartTitle);
}

void drawExplodedPie(BusinessData& d, ChartBlock& b) {
  b[ViewRotation] = kExplodedPieRotation;
  b[PieExplode] = kExplodeAll;
  DrawPieChart(d.HalfYearSales, d.HalfYearLabels, d.ChartTitle);
}

}  // namespace

BusinessData ReadBusinessData() {
  console::DataList data = businessData();
  BusinessData d;
  d.ProductSales.redim(Bounds{0, kMonths}, Bounds{0, kProducts});
  for (int32_t p = 1; p <= kProducts; ++p) {
    // Months vary fastest, matching the one line per product in the list: the second value, 70,
    // goes to (2, 1), and the fourth, 20, to (1, 2). Index 0 is left unused in both dimensions.
    for (int32_t m = 1; m <= kMonths; ++m) d.ProductSales(m, p) = data.readSingle();
  }
  d.HalfYearSales.redim(Bounds{0, kHalfYear});
  for (int32_t i = 1; i <= kHalfYear; ++i) d.HalfYearSales(i) = data.readSingle();
  d.MonthLabels = readLabels(data, kMonths);
  d.ProductLabels = readLabels(data, kProducts);
  d.HalfYearLabels = readLabels(data, kHalfYear);
  return d;
}

// Takes the data by non-const reference because screens store their title in it. A value outside
// the listed screens draws nothing.
void DrawBusinessScreen(BusinessScreen screen, BusinessData& data) {
  ChartBlock& b = block();
  switch (screen) {
    case BusinessScreen::Lines: drawLines(data, b); break;
    case BusinessScreen::Areas: drawAreas(data, b); break;
    case BusinessScreen::Bars: drawBars(data, b); break;
    case BusinessScreen::StackedBars: drawStackedBars(data, b); break;
    case BusinessScreen::LayeredBars: drawLayeredBars(data, b); break;
    case BusinessScreen::HighLowClose: drawHighLowClose(data, b); break;
    case BusinessScreen::Bars3D: drawBars3D(data, b); break;
    case BusinessScreen::Lines3D: drawLines3D(data, b); break;
    case BusinessScreen::TiltedPie: drawTiltedPie(data, b); break;
    case BusinessScreen::ExplodedPie: drawExplodedPie(data, b); break;
  }
}

void RunBusinessCharts() {
  BusinessData data = ReadBusinessData();
  // Screen numbers start at 1, and running them in ascending order lets settings and the title
  // carry over as the drawing routines expect.
  for (int i = 1; i <= kBusinessScreenCount; ++i) {
    DrawBusinessScreen(static_cast<BusinessScreen>(i), data);
    WaitForKey();
  }
}

}  // namespace showplot
