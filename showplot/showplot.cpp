#include "showplot/showplot.hpp"

#include <cstdint>

#include "charts/boxtext.hpp"
#include "charts/support.hpp"
#include "showplot/business.hpp"
#include "showplot/intro.hpp"
#include "showplot/prompts.hpp"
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
  // Steps 8 to 12 (curve fitting, logarithmic charts, surfaces) come here.
  SayTheRestIsNotBuilt();
}

void SayTheRestIsNotBuilt() {
  constexpr int16_t kFrameNineTextFourteen = 9 * 1024 + 14;
  constexpr int16_t kCentred = 0;
  constexpr int16_t kMiddle = 50;
  constexpr int16_t kLinesCentred = 1;
  constexpr int16_t kFourPixelFrame = 3;
  // The pie left the character size at 10; the box is sized by it.
  charts::SetCharSize(kStartCharSize);
  int16_t height = kMiddle;
  charts::DrawBoxedText("Curve fitting and the charts after it_are not built yet", kFrameNineTextFourteen, kCentred,
                        height, kLinesCentred, kFourPixelFrame);
  PromptForKey();
}

}  // namespace showplot
