// Plot rectangles for charts that share the screen: each routine sets
// PlotLeft, PlotBottom, PlotWidth and PlotHeight for a chart in one quarter
// of the screen, by VideoMode:
//
// | routine              | codes 2, 5          | code 8              | code 6             | other codes        |
// |----------------------|---------------------|---------------------|--------------------|--------------------|
// | UseUpperLeftQuarter  | 40, 150, 270, 145   | 40, 220, 270, 200   | 45, 90, 250, 85    | 30, 90, 125, 85    |
// | UseLowerLeftQuarter  | 40, 325, 270, 145   | 40, 460, 270, 200   | 45, 190, 250, 85   | 30, 190, 125, 85   |
// | UseLowerRightQuarter | 360, 325, 270, 145  | 360, 460, 270, 200  | 365, 190, 250, 85  | 190, 190, 125, 85  |
#pragma once

namespace showplot {

void UseUpperLeftQuarter();
void UseLowerLeftQuarter();
void UseLowerRightQuarter();

}  // namespace showplot
