// The toolkit demonstration's spine: start-up (colours for the adapter,
// the screen found at start, the two screen images, the opening curtain
// that measures the machine's speed, the start-up question), the main
// menu loop with its stack of windows left on the screen, and the exit
// that puts back the screen found at start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/array.hpp"
#include "showkit/sample_data.hpp"

namespace showkit {

// The colour table handed to the menus and the message box.
namespace colour {
inline constexpr int kMonitor = 0;  // the monitor code (2 after "/B")
inline constexpr int kFirstAttribute = 1;
inline constexpr int kLastAttribute = 8;
inline constexpr int kMouse = 9;  // -1 when a mouse driver answered, else 0
}  // namespace colour

// The applets' colours, chosen by the start-up question.
namespace applet {
inline constexpr int kEditor = 1;
inline constexpr int kBrowser = 2;
inline constexpr int kCalendarFirst = 3;
inline constexpr int kCalendarSecond = 4;
}  // namespace applet

// The ids of the windows that stay on the screen.
namespace window {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kEditor = 1;
inline constexpr int16_t kBrowser = 2;
inline constexpr int16_t kSpreadsheet = 3;
inline constexpr int16_t kCalendar = 4;
inline constexpr int kStackDepth = 4;  // entries 1-4 of an array 0 To 5; entry 1 is the top
}  // namespace window

// The screen images: an unused word at index 0, then the 2000 cells of an
// 80 x 25 screen at indices 1-2000 (dimensioned 0 To 2002). A file's data
// are exactly those 4002 bytes.
inline constexpr int kImageUpper = 2002;
inline constexpr size_t kImageFileBytes = 4002;

// Everything the demonstration keeps for the whole run.
struct DemoState {
  console::Array<int16_t> colourTable{{0, colour::kMouse}};
  console::Array<int16_t> appletColours{{applet::kEditor, applet::kCalendarSecond}};
  console::Array<int16_t> startImage{{0, kImageUpper}};
  console::Array<int16_t> aboutImage{{0, kImageUpper}};
  bool aboutMissing = false;
  // The screen found at start (cells from index 0), and where the cursor
  // and the row count were.
  console::Array<int16_t> dosScreen;
  int startRow = 1;
  int startColumn = 1;
  int startRows = 25;
  console::Array<int16_t> windowStack{{0, window::kStackDepth + 1}};
  console::Array<std::string> menuItems{{0, kMainMenuItems}};
  int16_t menuChoice = 0;
  int16_t aboutEffect = 1;   // the transition pair of the next about box, 1-5
  int16_t speedSeconds = 0;  // the opening curtain's time, in whole seconds
  // The screen under the calendar (rows 2-13, columns 57-80), in the size
  // the calendar's driver gives it.
  console::Array<int16_t> calendarSave{{0, 521}};
};

// Runs the whole demonstration on the running program's run-time: start-up,
// the main loop until Exit is chosen, and the exit. Returns after the
// screen found at start has been put back.
void RunShowkit();

// --- the parts, for the program and its tests ----------------------------------

// Fills entries 1-8 of the colour table from entry 0, the monitor code:
// the colour set on a CGA, an EGA or a VGA with a colour display (codes 3,
// 5, 7), the monochrome set on any other.
void SetColourTable(console::Array<int16_t>& colourTable);

// Loads a screen image file (found as DOS finds files: the current
// directory, then the data folder) into image indices 0-2000. A file that
// is missing, that is not a memory image, or whose data are not exactly
// 4002 bytes is refused: false, and the image is left as it was.
bool LoadScreenImage(std::string_view dosName, console::Array<int16_t>& image);

// The opening curtain's time as the start-up keeps it: the difference of
// two readings of the seconds-since-midnight timer, rounded to whole
// seconds (halves to even). A reading that passed midnight counts from
// the day before, so the result is never negative.
int16_t SpeedSecondsBetween(float startTimer, float endTimer);

// The window stack (entries 1-4; 0 is empty). A push moves entries 1-3
// down one place, losing entry 4, and puts the id on top. A pop takes the
// top id, drops every later occurrence of it from entries 2-4 (a non-zero
// id only), moves the rest up and returns the id it took.
void PushWindow(console::Array<int16_t>& stack, int16_t id);
int16_t PopWindow(console::Array<int16_t>& stack);

}  // namespace showkit
