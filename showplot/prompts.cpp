/*
 * Prints the key prompts and the calculating notice at a text position chosen from VideoMode. Both
 * prompts follow the same order: empty the key queue, print, report to the host, wait, then test
 * for Escape before touching the screen again. One polls the keyboard so that it can blink; the
 * other blocks in waitKey.
 */
#include "showplot/prompts.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/runtime.hpp"

namespace showplot {
namespace {

using charts::block;
using charts::VideoMode;
namespace video = charts::video;

constexpr std::string_view kPrompt = "Press a key . . .";
constexpr std::string_view kPromptDark = "Press a key      ";  // the same width, dots blanked
static_assert(kPrompt.size() == kPromptDark.size());
constexpr float kBlinkSeconds = 0.2F;
constexpr std::string_view kEscape = "\x1b";

constexpr int kTopRow = 1;
constexpr int kFirstColumn = 1;
constexpr int kBottomRow = 25;
constexpr int kPromptColumn = 60;
constexpr int kLastColumn = 80;
constexpr std::string_view kCalculating = "Calculating some sample data . . .";

struct Spot {
  int row, column;
};

Spot promptSpot() {
  const int16_t code = block()[VideoMode];
  if (code == video::kCga || code == video::kMcga256 || code == video::kVgaColour) {
    return Spot{kTopRow, kFirstColumn};
  }
  return Spot{kBottomRow, kPromptColumn};
}

void discardWaitingKeys() {
  console::Runtime& run = console::rt();
  while (!run.inkey().empty()) {
  }
}

// Compares the whole string, so a longer key string that merely contains character 27 does not end
// the program.
void endOnEscape(const std::string& key) {
  if (key == kEscape) console::rt().end();
}

}  // namespace

void WaitForKey() {
  console::Runtime& run = console::rt();
  discardWaitingKeys();
  const Spot at = promptSpot();
  bool lit = true;
  bool reported = false;
  std::string key;
  while (key.empty()) {
    run.locate(at.row, at.column);
    const float start = run.timer();
    const float deadline = start + kBlinkSeconds;
    run.print(lit ? kPrompt : kPromptDark);
    // Reported once per wait, after the first print, so the host finds the text on the screen;
    // later blinks do not report again.
    if (!reported) {
      run.machine().promptStarted();
      reported = true;
    }
    for (;;) {
      key = run.inkey();
      if (!key.empty()) break;
      const float now = run.timer();
      // The timer starts again from 0 at midnight: the blink phase is over
      // then too, or the prompt would stop blinking until the next day.
      if (now > deadline || now < start) break;
    }
    lit = !lit;
  }
  endOnEscape(key);
  run.cls();
}

void PromptForKey() {
  console::Runtime& run = console::rt();
  discardWaitingKeys();
  const Spot at = promptSpot();
  run.locate(at.row, at.column);
  run.print(kPrompt);
  run.machine().promptStarted();
  const std::string key = run.waitKey();
  endOnEscape(key);
  const int width = static_cast<int>(kPrompt.size());
  // Steps back over the text just printed: from column 60 its 17 characters leave the cursor at
  // 77, and 77 - 17 = 60. The limit keeps the column from falling below 1.
  run.locate(run.cursorRow(), std::max(run.cursorColumn() - width, kFirstColumn));
  run.printSpaces(width);
}

void ShowCalculating() {
  console::Runtime& run = console::rt();
  run.cls();
  const int16_t code = block()[VideoMode];
  if (code == video::kCga || code == video::kMcga256) {
    run.locate(kTopRow, kFirstColumn);
  } else {
    // The notice has 34 characters, so it starts at 80 + 1 - 34 = 47 and its last one lands in
    // column 80.
    run.locate(kBottomRow, kLastColumn + 1 - static_cast<int>(kCalculating.size()));
  }
  run.print(kCalculating);
}

}  // namespace showplot
