// The business part of the chart sequence, after the title screen: line,
// area, bar, stacked-bar, layered-bar and high-low-close charts, then the
// three-dimensional bar and line charts and two pies, drawn from small
// built-in data sets. Each screen is followed by the blinking prompt, which
// clears it. Options a screen changes stay changed for the screens after
// it, which is why, for example, the high-low-close charts are drawn
// without labels (the layered bars turned them off).
#pragma once

#include <string>

#include "platform/console/array.hpp"

namespace showplot {

// The sample data, read from the program's data lists when the sequence
// starts. ProductSales(m, p) is the sales of product p (1..6) in month m
// (1..3, January to March); HalfYearSales(1..6) six months' sales. Element
// 1 of each label array is the axis or legend title, the following ones
// label the categories or series.
struct BusinessData {
  console::Array<float> ProductSales;
  console::Array<float> HalfYearSales;
  console::Array<std::string> MonthLabels;
  console::Array<std::string> ProductLabels;
  console::Array<std::string> HalfYearLabels;
  std::string ChartTitle;
};
BusinessData ReadBusinessData();

// The screens of the business part, in their order. Step 7 shows four: the
// 3-D bars, the 3-D lines and the two pies.
enum class BusinessScreen {
  Lines = 1,     // step 1
  Areas,         // step 2
  Bars,          // step 3: two simple bar charts and a clustered one
  StackedBars,   // step 4
  LayeredBars,   // step 5: centred and staggered layers
  HighLowClose,  // step 6: the boxed look and the line look
  Bars3D,        // step 7
  Lines3D,
  TiltedPie,
  ExplodedPie,
};
inline constexpr int kBusinessScreenCount = 10;

// Sets the options and the title that `screen` changes and draws it on the
// screen as it is (no prompt, nothing cleared).
void DrawBusinessScreen(BusinessScreen screen, BusinessData& data);

// Every screen of the business part in order, each followed by WaitForKey
// (Escape there ends the program).
void RunBusinessCharts();

}  // namespace showplot
