#include "showplot/showplot.hpp"

#include <cstdint>

#include "charts/boxtext.hpp"
#include "charts/support.hpp"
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
  constexpr int16_t kFrameNineTextFourteen = 9 * 1024 + 14;
  constexpr int16_t kCentred = 0;
  constexpr int16_t kMiddle = 50;
  constexpr int16_t kLinesCentred = 1;
  constexpr int16_t kFourPixelFrame = 3;
  int16_t height = kMiddle;
  charts::DrawBoxedText("The charts are not built yet_Press a key to end", kFrameNineTextFourteen, kCentred, height,
                        kLinesCentred, kFourPixelFrame);
  PromptForKey();
}

}  // namespace showplot
