// The chart demonstration as a whole: start-up, title screen, the chart
// sequence, end.
#pragma once

namespace showplot {

// Runs the demonstration on the current run-time; it ends by returning or
// through the run-time's end (Escape at a prompt, the start-up's refusals).
void RunShowPlot();

// The chart sequence after the title screen: the business charts (steps 1
// to 7, business.hpp), then the scientific ones.
void RunChartSequence();

// Where the scientific charts (curve fitting, logarithmic charts, surfaces)
// are to come: until they are built, a box says so, and the program ends
// after a key.
void SayTheRestIsNotBuilt();

}  // namespace showplot
