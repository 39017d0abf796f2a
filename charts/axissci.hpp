// The axes of the scientific (x-y) chart: its plot frame and axis titles,
// the automatic linear scale it derives from the largest value of each
// axis, the logarithmic scale, and the ticks, grid lines and labels of
// both. Both axes start at 0 (linear) or at 1 (logarithmic); the chart has
// no room for negative values.
//
// The plot rectangle is always set by VideoMode, whatever the caller left
// there, and it stays set after the chart:
//
// | VideoMode | PlotLeft | PlotBottom | PlotWidth | PlotHeight |
// |-----------|----------|------------|-----------|------------|
// | 2 or 5    | 70       | 250        | 480       | 180        |
// | 8         | 70       | 360        | 480       | 280        |
// | 6         | 50       | 135        | 480       | 90         |
// | any other | 50       | 140        | 230       | 90         |
//
// The tick routines are the parts of DrawScientificChart (2dlinsci.hpp)
// that draw a scale; they expect CharSize to be the 9 pixels that the chart
// sets for them (the assumed width of a label character and the least room
// a label needs), and they draw tick labels at scale 0.9 in colour 15, tick
// marks in the current colour, and grid lines in GridColour when that is
// not 0.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console/array.hpp"

namespace charts {

// Sets the plot rectangle by VideoMode (the table above) and draws the
// value axis from the top of the plot down to (PlotLeft, PlotBottom) and on
// along the bottom to (PlotLeft + PlotWidth, PlotBottom), in the current
// colour.
void DrawScientificAxisFrame();

// The frame; with DrawFrame set also the top and right sides; then the y
// title (yLabels(1)) running down the right-hand side, CharPixels right of
// the plot, and the x title (xLabels(1)) above the plot, 2 x CharPixels
// over its top. Both titles are centred by leading blanks in whole
// CharPixels cells and drawn in colour 2 at scale 1.0 (the y title through
// DrawRotatedText at angle -90).
void DrawScientificAxes(const console::Array<std::string>& xLabels, const console::Array<std::string>& yLabels);

// The decimal logarithm in single precision, ln(value) / ln(10). A value
// of 0 or below has no logarithm: "Illegal function call", as the
// run-time's LOG.
void Log10Of(float value, float& result);
// The same as a function.
float log10Of(float value);

enum class SciAxis { X, Y };

// One axis's scale: the value at its far end, the number of label
// intervals (a real number, not always whole) and the value between two
// labels (top / divisions), all single precision.
struct AxisScale {
  float top = 0;
  float divisions = 0;
  float step = 0;
};

// The automatic linear scale of an axis whose largest value is `largest`:
// 1. the unit is the power of ten of the leading digit of its number text
//    (10^(length - 2) for a whole number, whose text carries a leading
//    blank); a text with a point gives 0.1 (x axis) or 1 (y axis) for a
//    value above 1, and 0.1 for one below (the text " .xx"); a text in
//    exponent form below .01 (" 1.5E-03") gives 10 to its exponent;
// 2. when the value is a whole multiple of the unit, the unit is a tenth;
// 3. top = the next multiple of the unit above the value;
// 4. divisions = top / 10 when that is above 1, else top; then halved and
//    fifthed in turn while more than the axis's limit (50 for x, 20 for y);
// 5. step = top / divisions.
// The quotient value / unit of steps 2 and 3 is taken in double precision,
// so a unit of 0.1 (not exact in binary) makes 7 / 0.1 fall just below 70.
// A largest value of 0 or below is scaled as 0 (top 0.1, one label "0"),
// and an infinite or NaN one stops the program with "Overflow".
AxisScale automaticScale(float largest, SciAxis axis);

// Pixels per decade of a logarithmic axis of `length` pixels that ends at
// `top`: round(length / log10(top)), 0 when log10(top) is 0.
int16_t pixelsPerDecade(int16_t length, float top);

// Linear ticks every round(length / divisions) pixels from the origin to the
// end of the axis, labelled 0, step, 2 step, ... (each value's number text
// up to its point, the integer part; a text in exponent form, from 1E+07
// up, whole); an axis of less than one division, however small, has its
// one tick at the origin. y labels stand right-aligned left of the axis
// (their leading blank kept); when the plot height per division is below
// CharSize only every other tick is labelled. x labels run downwards under
// their ticks; every x tick is labelled.
void drawLinearTicks(SciAxis axis, const AxisScale& scale);

// Logarithmic ticks at 1, 2, ..., 10, 20, ..., 100, ... up to the top, a
// value w round(perDecade x log10(w)) pixels from the origin. A label is
// drawn only where the next tick lies more than CharSize pixels away, but
// the last value of every decade is always labelled (so 10, 100, ... keep
// their labels however close the ticks are). The value that ends one decade
// begins the next, so its tick is drawn twice. y labels are the number text
// without its blank, right-aligned left of the axis; x labels are at least
// three characters, right-aligned, running downwards (values of 1000 and
// more show all their digits).
void drawLogTicks(SciAxis axis, const AxisScale& scale, int16_t perDecade);

}  // namespace charts
