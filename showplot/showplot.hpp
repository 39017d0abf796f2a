// The chart demonstration as a whole: start-up, title screen, the chart
// sequence, end.
#pragma once

namespace showplot {

// Runs the demonstration on the current run-time; it ends by returning or
// through the run-time's end (Escape at a prompt, the start-up's refusals).
void RunShowPlot();

// The chart sequence after the title screen. The chart routines are not
// part of the library yet: until they are, it says so in a box and ends
// after a key.
void RunChartSequence();

}  // namespace showplot
