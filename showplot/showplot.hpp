// The chart demonstration as a whole: start-up, title screen, the chart
// sequence, end.
#pragma once

namespace showplot {

// Runs the demonstration on the current run-time; it ends by returning or
// through the run-time's end (Escape at a prompt, the start-up's refusals).
void RunShowPlot();

// The chart sequence after the title screen: the business charts (steps 1
// to 7, business.hpp), then the scientific ones (steps 8 to 11,
// science_steps.hpp); it returns after the last surface.
void RunChartSequence();

}  // namespace showplot
