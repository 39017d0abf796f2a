#include "showplot/showplot.hpp"

#include <cstdint>

#include "charts/support.hpp"
#include "showplot/business.hpp"
#include "showplot/intro.hpp"
#include "showplot/prompts.hpp"
#include "showplot/science_steps.hpp"
#include "showplot/startup.hpp"

namespace showplot {

void RunShowPlot() {
  StartUp();
  DrawIntroScreen();
  charts::SetCharSize(kStartCharSize);
  WaitForKey();
  RunChartSequence();
}

void RunChartSequence() {
  // Steps 1 to 7: line, area, bar, stacked, layered, high-low-close, 3-D
  // charts and pies (business.cpp).
  RunBusinessCharts();
  // Steps 8 to 11: curve fitting, logarithmic charts and surfaces
  // (science_steps.cpp). Step 12 is the end: returning ends the program.
  RunScienceSteps();
}

}  // namespace showplot
