// The pie chart: one series of values as slices of a flat pie or, with a
// view rotation of 41 degrees or more, of a tilted disc with a visible rim.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// labels has the slice count n = its upper bound - 1 (element 1 is not
// used); slice k is values(k), labelled labels(k + 1). Each slice takes
// its share of the total, counter-clockwise from 3 o'clock, painted with
// FillTiles(((k - 1) MOD m) + 1).
//
// Geometry by VideoMode (radius, pulled-out radius, centre, outline colour,
// flat aspect): 2: 164, 188, (300, 180), 15, 0.644; 5: the same with
// 0.729; 8: 210, 234, (300, 240), 15, 1.0; 6: 120, 140, (300, 100), 1,
// 0.416; any other: 80, 94, (140, 100), 3, 0.833. CharSize becomes 10 and
// CharPixels 10 (modes 2, 5, 8) or 8, and they stay so.
//
// - Tilt: ViewRotation t >= 41 tilts the pie to the aspect cos t, with a
//   rim R \ 5 deep under its front half; below 41 the pie is flat.
// - Pull-out: PieExplode 1 moves the last slice, 2 every slice, out along
//   its middle by the difference of the two radii; 0 none.
// - A slice narrower than 0.1 radian is outlined but not painted.
// - Where a pulled-out tilted slice shows the cut face at its start (its
//   rim starts past 3/2 pi), the hidden lower edge of that face is traced
//   from the rim toward the centre (TraceLine) and stops where it meets the
//   drawing.
// - With ShowLabels set each slice is labelled beside its rim in the colour
//   its tile shows first (tileColour); labels on the left end short of the
//   rim by their width.
// The title is drawn with DrawTitle. A total of 0 stops the program with
// "Division by zero", as does an empty tile set. A paint whose slice has no
// inside is left out (chartkit.hpp, paintFace).
void DrawPieChart(const console::Array<float>& values, const console::Array<std::string>& labels,
                  std::string_view title);

}  // namespace charts
