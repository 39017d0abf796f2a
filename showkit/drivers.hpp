// The demonstrations behind the main menu's choices. Each prepares its
// sample data, runs one component and returns to the main loop with the
// screen as it found it (the windows that stay on the screen excepted).
#pragma once

#include <cstdint>
#include <string_view>

#include "showkit/showkit.hpp"

namespace showkit {

// The main menu's choices.
namespace choice {
inline constexpr int16_t kAbout = 1;
inline constexpr int16_t kPullDown = 2;
inline constexpr int16_t kTwoLine = 3;
inline constexpr int16_t kEditor = 4;
inline constexpr int16_t kBrowser = 5;
inline constexpr int16_t kSpreadsheet = 6;
inline constexpr int16_t kCalculator = 7;
inline constexpr int16_t kCalendar = 8;
inline constexpr int16_t kExit = 9;
}  // namespace choice

// Choice 1: the about box. Saves the whole screen, shows the about image
// with the show effect of transition pair state.aboutEffect, waits for a
// key, brings the saved screen back with the pair's hide effect and moves
// aboutEffect on (1 -> 2 -> 3 -> 4 -> 5 -> 1). Without the about image
// (state.aboutMissing) a message box says so until a key is pressed.
void ShowAboutBox(DemoState& state);

// Choice 2: the pull-down menu bar over the screen with its sample menus,
// until Escape. A chosen item is reported in a message box on row 21 until
// the next key; choosing "Syntax Checking", "Trace On" or "History On"
// instead toggles the check mark in front of it, and the open menu shows
// it at once. The screen under the bar is put back at the end.
void PullDownDemo(DemoState& state);

// Choice 3: the two-line menu on rows 1-2, then a message box saying which
// command was picked (0 after Escape) until a key is pressed.
void TwoLineDemo(DemoState& state);

// Choice 4: the editor demonstration. Pushes the editor's window (id 1)
// on the window stack and opens the editor at row 2, column 1 (its
// frame's corner) over the instructions, 65 columns by 14 rows with the
// margin at 60, in the applets' editor colour, with the mouse pointer
// shown. Escape leaves the window on the screen; the pop of id 1 closes
// it.
void EditorDemo(DemoState& state);

// Choice 5: pushes the browser's window id and browses routines.lst from
// row 6, column 1, 78 columns by 14 rows, in the browser's colour, until
// Escape; the window stays. Without the file a message box says so until
// a key is pressed.
void FileBrowserDemo(DemoState& state);

// Choice 6: pushes the spreadsheet's window id and runs the sample parts
// list from row 10, column 1, 72 columns by 14 rows, until Escape or "/";
// the window stays. The sample's strings are charged to the run-time's
// string space while the sheet runs.
void SpreadsheetDemo(DemoState& state);

// Choice 7: the calculator at row 8, column 59, white on blue, with Num
// Lock on while it runs.
void CalculatorDemo(DemoState& state);

// Choice 8: pushes the calendar's window id, saves rows 2-13, columns
// 57-80 for its removal and shows the current month (from the run-time's
// date) at row 2, column 57 with today highlighted, under a help box on
// row 14. Left and Right show the month before and after, Up and Down the
// year before and after (years 1 to 9999), until Escape; the calendar
// stays, the help box goes.
void CalendarDemo(DemoState& state);

// Takes a window off the screen after it was popped from the window stack:
// the editor's by calling it once more to close (it puts back the screen
// saved when it opened), the file browser's and the spreadsheet's by
// closing them, the calendar's by putting back the screen saved under it,
// any other id (0 included) by redrawing the start-up screen.
void RemoveWindow(DemoState& state, int16_t id);

}  // namespace showkit
