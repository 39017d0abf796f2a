// The axes of the flat business charts (bar, stacked, layered, line, area
// and high-low-close charts), and the two conventions they share: how a
// data value becomes a screen row, and how a chart counts its categories
// and series.
//
// Every flat chart is drawn in one plot rectangle: PlotLeft is the x of the
// value axis, PlotBottom the y of the category axis, PlotWidth and
// PlotHeight its size. PlotLeft 0 asks for the default rectangle of the
// screen mode, which the axis routines fill in:
//
// | VideoMode            | PlotLeft | PlotBottom | PlotWidth | PlotHeight |
// |----------------------|----------|------------|-----------|------------|
// | 2 (Hercules), 5 (EGA)| 60       | 250        | 480       | 180        |
// | 8 (VGA)              | 60       | 370        | 480       | 300        |
// | 6 (CGA 640x200)      | 50       | 120        | 480       | 90         |
// | any other            | 50       | 120        | 230       | 90         |
//
// Every chart routine sets PlotLeft back to 0 when it has finished, so a
// caller that wants a rectangle of its own sets all four entries before
// each chart. The value scale is the caller's: YAxisMax, YAxisMin and
// YAxisStep are used as they stand, never chosen from the data. A step of
// 0, or a range without one whole step, stops the program with "Division
// by zero" (the tick spacing divides by the number of steps), as does a
// range of 0 when a value is mapped.
//
// A flat chart routine runs these steps in order: count the categories and
// series (CountCategoriesAndSeries), DrawAxes2D, DrawTitle, its widths
// (GroupWidth, BarWidth), its labels and legend, its data, PlotLeft = 0.
#pragma once

#include <cstdint>

#include "platform/console/array.hpp"

namespace charts {

// Fills in the default rectangle when PlotLeft is 0, then draws the value
// axis from (PlotLeft, PlotBottom - PlotHeight) down to (PlotLeft,
// PlotBottom) and on along the category axis to (PlotLeft + PlotWidth,
// PlotBottom), in the current colour.
void DrawAxisFrame2D();

// The whole axis drawing of a flat chart:
// 1. DrawAxisFrame2D;
// 2. with ShowTicks set, 5-pixel ticks outside the left axis (YLabelSide 0
//    or 2) and outside the right edge (1 or 2), from the top of the axis
//    down every PlotHeight \ n pixels, n the number of steps
//    (YAxisMax - YAxisMin) \ YAxisStep, so the last one may stop a few pixels above the category
//    axis; a plot lower than n pixels gets none;
// 3. DrawValueLabels(0), the numbers and caption of the value axis, with or
//    without ticks;
// 4. with DrawFrame set, the top and right sides of the rectangle, and then
//    with FillPlotArea also set the inside painted with AxisTiles(1) from
//    (PlotLeft + 5, PlotBottom - 5).
void DrawAxes2D();

// The screen row of data value v: round(PlotBottom - PlotHeight (v -
// YAxisMin) / (YAxisMax - YAxisMin) + 1) in single precision, halves to
// even, so YAxisMin lands one row below the category axis and YAxisMax one
// row below the top of the frame. Values outside the range are not clipped.
int16_t ValueRow(float v);

// Categories: the upper bound of the first dimension of the values, or
// CategoryLimit when that is above 0. Series: the upper bound of the second
// dimension (1 for a one-dimensional array), or SeriesLimit when that is
// above 0. Index 0 of each dimension is never drawn.
struct ChartCounts {
  int16_t categories = 0;
  int16_t series = 0;
};
ChartCounts CountCategoriesAndSeries(const console::Array<float>& values);

}  // namespace charts
