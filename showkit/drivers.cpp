/*
 * Runs the individual demonstrations of the show and closes the windows they leave behind. All but
 * the calculator work on a shared DemoState, which carries the colours, the window stack and the
 * saved screen images from one call to the next. The editor, browser, spreadsheet and calendar
 * demos push a window id before they open, and their window outlasts the call; RemoveWindow later
 * takes that id and closes it, using the same window constants. Message boxes are shorter lived:
 * the demo that shows one takes it away with a second MessageBox call.
 */
#include "showkit/drivers.hpp"

#include <optional>
#include <string>
#include <utility>

#include "applets/calc.hpp"
#include "applets/calendar.hpp"
#include "applets/spread.hpp"
#include "applets/viewfile.hpp"
#include "editor/edit_text.hpp"
#include "menus/lts2menu.hpp"
#include "menus/msgbox.hpp"
#include "menus/pulldown.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "showkit/effects.hpp"
#include "showkit/sample_data.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"

namespace showkit {
namespace {

constexpr char kEnter[] = "\r";
constexpr char kEscape[] = "\x1b";

// The about box cannot be shown without its image.
constexpr std::string_view kAboutMissingText =
    "Cannot display information.  Missing file ``About.Scr''  Press any key to continue.";
constexpr int kAboutMissingRow = 6;
constexpr int16_t kAboutMissingWidth = 27;

// The pull-down demonstration's report. The chosen item's number goes into
// a two-character field at position 23, left-aligned, and the menu's at
// position 37, right-aligned.
constexpr std::string_view kPullDownReport =
    "You chose selection #    from menu #  .  Press the Escape key to quit the Pull Down menu demonstration.";
constexpr int kReportChoiceAt = 23;
constexpr int kReportMenuAt = 37;
constexpr int kReportField = 2;
constexpr int kReportRow = 21;
constexpr int16_t kReportWidth = 39;
constexpr int16_t kReportRemoveWidth = 38;

// The items whose first character is a check mark that Enter toggles, as
// (menu, item): Edit's "Syntax Checking", Debug's "Trace On" and "History
// On".
constexpr std::pair<int16_t, int16_t> kCheckItems[] = {{2, 10}, {6, 6}, {6, 7}};

constexpr int16_t kTwoLineColour = 15;
constexpr int16_t kTwoLineReportWidth = 43;

// The editor's window: the frame's corner at row 2, column 1; 65 columns
// by 14 rows of text, the margin at 60. It is closed in colour 47.
constexpr int kEditorRow = 2;
constexpr int kEditorColumn = 1;
constexpr int16_t kEditorWidth = 65;
constexpr int16_t kEditorRows = 14;
constexpr int16_t kEditorMargin = 60;
constexpr int16_t kEditorFramed = 1;
constexpr int16_t kEditorCloseColour = 47;

// The file browser's window and its message when routines.lst is missing.
constexpr std::string_view kBrowserFile = "routines.lst";
constexpr int kBrowserRow = 6;
constexpr int16_t kBrowserWidth = 78;
constexpr int16_t kBrowserRows = 14;
constexpr std::string_view kBrowserMissingText = "Missing file ``routines.lst''.   Press any key...";
constexpr int kBrowserMissingRow = 10;
constexpr int16_t kBrowserMissingWidth = 28;
constexpr int16_t kBrowserMissingRemoveWidth = 26;

// The spreadsheet's window.
constexpr int kSheetRow = 10;
constexpr int16_t kSheetWidth = 72;
constexpr int16_t kSheetRowsShown = 14;

// The calculator's window, white on blue.
constexpr int16_t kCalculatorTop = 8;
constexpr int16_t kCalculatorLeft = 59;
constexpr int16_t kCalculatorForeground = 15;
constexpr int16_t kCalculatorBackground = 1;

// The calendar's window, put back from its save area when it is popped,
// and its help box.
constexpr int16_t kCalendarTop = 2;
constexpr int16_t kCalendarLeft = 57;
constexpr int16_t kCalendarBottom = 13;
constexpr int16_t kCalendarRight = 80;
constexpr std::string_view kCalendarHelp =
    "Use the Left/Right arrow keys to change the displayed month.  The Up/Down arrow keys will change the year.  "
    "Escape to quit.";
constexpr int kCalendarHelpRow = 14;
constexpr int16_t kCalendarHelpWidth = 45;
constexpr int16_t kCalendarHelpRemoveWidth = 50;
constexpr int16_t kFirstYear = 1;
constexpr int16_t kLastYear = 9999;
constexpr int16_t kMonthsInYear = 12;

// A number's digits, without the blank the number text puts before a
// positive number.
std::string digits(int value) { return console::ltrim(console::numberText(static_cast<int32_t>(value))); }

// Overwrites the two fields of a copy of the template in place, so its length stays the same. Item
// 10 of menu 6 reads "selection # 10 from menu # 6." A three-digit number would lose a digit: the
// item keeps its first two, the menu its last two.
std::string pullDownReport(int16_t menu, int16_t item) {
  std::string report(kPullDownReport);
  const std::string itemDigits = digits(item);
  const std::string menuDigits = digits(menu);
  // Left-aligned and right-aligned in the field, cut to its width.
  std::string itemField = console::left(itemDigits + console::spaces(kReportField), kReportField);
  std::string menuField = console::right(console::spaces(kReportField) + menuDigits, kReportField);
  console::midAssign(report, kReportChoiceAt, kReportField, itemField);
  console::midAssign(report, kReportMenuAt, kReportField, menuField);
  return report;
}

void hideCursor() { console::rt().locate(std::nullopt, std::nullopt, false); }

// The bytes of a table's strings, as the run-time's string space counts
// them.
int64_t stringBytes(const console::Array<std::string>& table) {
  int64_t bytes = 0;
  for (const std::string& s : table.elements()) bytes += static_cast<int64_t>(s.size());
  return bytes;
}

}  // namespace

void ShowAboutBox(DemoState& state) {
  console::Runtime& rt = console::rt();
  if (state.aboutMissing) {
    rt.locate(kAboutMissingRow);
    menus::MessageBox(kAboutMissingText, kAboutMissingWidth, state.colourTable);
    rt.waitKey();
    menus::MessageBox("", kAboutMissingWidth, state.colourTable);
    return;
  }
  console::Array<int16_t> saved({0, kScreenCells + 1});
  // The screen is saved before the image is shown, since HidePair needs the old contents to bring
  // them back.
  toolkit::SaveRegion(1, 1, kScreenRows, kScreenColumns, saved.from(0));
  ShowPair(state.aboutEffect, state.aboutImage.from(1), state.speedSeconds);
  rt.waitKey();
  HidePair(state.aboutEffect, saved.from(0), state.speedSeconds);
  // Each showing uses the next effect pair. The numbers run from 1 to kPairCount: at kPairCount
  // the remainder is 0, and the next number is 1 again.
  state.aboutEffect = static_cast<int16_t>(state.aboutEffect % kPairCount + 1);
}

// action carries the state between this loop and PullDownMenu: it starts as kDraw, and after a
// finished choice the loop sets it to kRedraw or kPoll before calling again. A call may come back
// with no key, so the loop keeps calling until the key is Escape.
void PullDownDemo(DemoState& state) {
  toolkit::ShowMouse();
  console::Array<std::string> bar;
  console::Array<int16_t> status;
  LoadPullDownMenus(bar, status);
  int16_t action = menus::pulldown::kDraw;
  int16_t menu = 1;
  int16_t item = 1;
  std::string key;
  bool reportShown = false;
  do {
    menus::PullDownMenu(bar, status, menu, item, key, action, state.colourTable);
    // The report stays up while calls return no key; the first key takes it down, before an Enter
    // can put up the next report.
    if (!key.empty() && reportShown) {
      menus::MessageBox("", kReportRemoveWidth, state.colourTable);
      reportShown = false;
    }
    if (action == menus::pulldown::kDone && key == kEnter) {
      bool toggled = false;
      for (const auto& [checkMenu, checkItem] : kCheckItems) {
        if (menu != checkMenu || item != checkItem) continue;
        // The table is indexed item first, the reverse of the pairs in kCheckItems.
        std::string& text = bar(item, menu);
        const bool marked = !text.empty() && static_cast<uint8_t>(text[0]) == kCheckMark;
        console::midAssign(text, 1, 1, marked ? " " : console::chr(kCheckMark));
        toggled = true;
      }
      if (toggled) {
        // The item's text has changed, so the menu must be drawn again. A report leaves the table
        // as it was, and polling simply goes on.
        action = menus::pulldown::kRedraw;
      } else {
        console::rt().locate(kReportRow);
        menus::MessageBox(pullDownReport(menu, item), kReportWidth, state.colourTable);
        reportShown = true;
        action = menus::pulldown::kPoll;
      }
    }
  } while (key != kEscape);
  action = menus::pulldown::kRemove;
  menus::PullDownMenu(bar, status, menu, item, key, action, state.colourTable);
}

void TwoLineDemo(DemoState& state) {
  console::Runtime& rt = console::rt();
  console::Array<std::string> items;
  console::Array<std::string> prompts;
  LoadTwoLineMenu(items, prompts);
  int16_t picked = 0;
  rt.locate(1, 1);
  menus::TwoLineMenu(items, prompts, picked, kTwoLineColour);
  rt.locate(1);
  menus::MessageBox("You picked Choice #" + console::numberText(static_cast<int32_t>(picked)) +
                        " from the Lotus menu.  Press any key to continue...",
                    kTwoLineReportWidth, state.colourTable);
  rt.waitKey();
  menus::MessageBox("", kTwoLineReportWidth, state.colourTable);
}

void EditorDemo(DemoState& state) {
  // The id goes on the stack before the window opens. The text lives only as long as this call,
  // because lines is local; the window that stays behind is closed later without it.
  PushWindow(state.windowStack, window::kEditor);
  console::Array<std::string> lines;
  LoadEditorInstructions(lines);
  console::rt().locate(kEditorRow, kEditorColumn);
  toolkit::ShowMouse();
  int16_t width = kEditorWidth;
  int16_t rows = kEditorRows;
  int16_t margin = kEditorMargin;
  int16_t action = editor::edit_action::kOpen;
  editor::EditText(lines, width, rows, margin, kEditorFramed, state.appletColours(applet::kEditor), action);
  toolkit::HideMouse();
}

void FileBrowserDemo(DemoState& state) {
  console::Runtime& rt = console::rt();
  PushWindow(state.windowStack, window::kBrowser);
  rt.locate(kBrowserRow, 1);
  std::string name(kBrowserFile);
  int16_t action = applets::view::kOpen;
  int16_t error = 0;
  applets::ViewFile(name, kBrowserWidth, kBrowserRows, state.appletColours(applet::kBrowser), 0, action, error);
  // Zero leaves the window open for RemoveWindow. Every other value is reported as a missing file,
  // whatever the number.
  if (error == 0) return;
  rt.locate(kBrowserMissingRow);
  hideCursor();
  menus::MessageBox(kBrowserMissingText, kBrowserMissingWidth, state.colourTable);
  rt.waitKey();
  menus::MessageBox("", kBrowserMissingRemoveWidth, state.colourTable);
}

void SpreadsheetDemo(DemoState& state) {
  console::Runtime& rt = console::rt();
  PushWindow(state.windowStack, window::kSpreadsheet);
  console::Array<std::string> cells;
  console::Array<std::string> pictures;
  console::Array<int16_t> widths;
  LoadSpreadsheet(cells, pictures, widths);
  // Charges the run-time's string space for both tables before the sheet works on them. The
  // release below counts the bytes anew: if 500 bytes go in and editing makes them 520, the sheet
  // has charged the extra 20, and releasing 520 brings the balance back to where it began.
  rt.chargeStringSpace(stringBytes(cells) + stringBytes(pictures));
  rt.locate(kSheetRow, 1);
  int16_t action = applets::sheet::kOpen;
  applets::SpreadSheet(cells, pictures, widths, kSheetWidth, kSheetRowsShown, action);
  // The tables are released; the sheet charged what it changed in them.
  rt.chargeStringSpace(-(stringBytes(cells) + stringBytes(pictures)));
}

// Pushes no window id, so there is nothing for RemoveWindow to close. Num Lock is switched off at
// the end whatever its state was before.
void CalculatorDemo(DemoState&) {
  toolkit::NumLockOn();
  applets::Calculator(kCalculatorTop, kCalculatorLeft, kCalculatorForeground, kCalculatorBackground);
  toolkit::NumLockOff();
}

void CalendarDemo(DemoState& state) {
  console::Runtime& rt = console::rt();
  PushWindow(state.windowStack, window::kCalendar);
  rt.locate(kCalendarHelpRow);
  menus::MessageBox(kCalendarHelp, kCalendarHelpWidth, state.colourTable);
  // The saved region ends at row 13 and the help box is placed at row 14, just below it. The save
  // must come before the first ShowCalendar, and it lives in the state because RemoveWindow
  // restores it after this function has returned.
  toolkit::SaveRegion(kCalendarTop, kCalendarLeft, kCalendarBottom, kCalendarRight, state.calendarSave.from(0));
  rt.locate(kCalendarTop, kCalendarLeft, false);

  // The run-time's date is "mm-dd-yyyy".
  const std::string today = rt.date();
  const auto month = static_cast<int16_t>(console::parseNumber(console::mid(today, 1, 2)));
  const auto day = static_cast<int16_t>(console::parseNumber(console::mid(today, 4, 2)));
  const auto year = static_cast<int16_t>(console::parseNumber(console::mid(today, 7, 4)));
  int16_t shownMonth = month;
  int16_t shownYear = year;
  std::string key;
  do {
    // Today's day is passed only while the current month and year are shown; otherwise the mark is
    // 0, which is no day of a month.
    const int16_t mark = shownMonth == month && shownYear == year ? day : 0;
    applets::ShowCalendar(shownMonth, mark, shownYear, static_cast<int16_t>(rt.cursorRow()),
                          static_cast<int16_t>(rt.cursorColumn()), state.appletColours(applet::kCalendarFirst),
                          state.appletColours(applet::kCalendarSecond), 1);
    key = rt.waitKey();
    // A special key arrives as two characters with the scan code second. For a one-character key,
    // continue jumps to the loop condition, not to the top of the body, so Escape still ends the
    // loop.
    if (key.size() != 2) continue;
    switch (static_cast<uint8_t>(key[1])) {
      case toolkit::scan::kLeft:
        // January steps back to December of the year before. In January of year 1 neither branch
        // applies, so the display stays where it is. The right arrow mirrors this at December
        // 9999.
        if (shownMonth > 1) {
          --shownMonth;
        } else if (shownYear > kFirstYear) {
          shownMonth = kMonthsInYear;
          --shownYear;
        }
        break;
      case toolkit::scan::kRight:
        if (shownMonth < kMonthsInYear) {
          ++shownMonth;
        } else if (shownYear < kLastYear) {
          shownMonth = 1;
          ++shownYear;
        }
        break;
      case toolkit::scan::kUp:
        if (shownYear > kFirstYear) --shownYear;
        break;
      case toolkit::scan::kDown:
        if (shownYear < kLastYear) ++shownYear;
        break;
      default: break;
    }
  } while (key != kEscape);
  menus::MessageBox("", kCalendarHelpRemoveWidth, state.colourTable);
}

// Closes the window that belongs to one id. The calendar's region and the start image are put back
// over whatever has been drawn there since they were saved, so windows that overlap have to be
// removed last opened first.
void RemoveWindow(DemoState& state, int16_t id) {
  if (id == window::kEditor) {
    // Closing needs no text; the editor's own state knows the window.
    console::Array<std::string> none({0, 1});
    int16_t width = kEditorWidth;
    int16_t rows = kEditorRows;
    int16_t margin = kEditorMargin;
    int16_t action = editor::edit_action::kClose;
    editor::EditText(none, width, rows, margin, kEditorFramed, kEditorCloseColour, action);
    return;
  }
  if (id == window::kBrowser) {
    std::string name(kBrowserFile);
    int16_t action = applets::view::kClose;
    int16_t error = 0;
    applets::ViewFile(name, kBrowserWidth, kBrowserRows, state.appletColours(applet::kBrowser), 0, action, error);
    return;
  }
  if (id == window::kSpreadsheet) {
    // Empty tables are enough here: the demo's own tables were released when it returned, so no
    // string space is charged or given back.
    console::Array<std::string> cells;
    console::Array<std::string> pictures;
    console::Array<int16_t> widths;
    int16_t action = applets::sheet::kClose;
    applets::SpreadSheet(cells, pictures, widths, kSheetWidth, kSheetRowsShown, action);
    return;
  }
  if (id == window::kCalendar) {
    toolkit::RestoreRegion(kCalendarTop, kCalendarLeft, kCalendarBottom, kCalendarRight, state.calendarSave.from(0));
    return;
  }
  // Any id not handled above puts back the whole start screen. startImage is read from element 1,
  // while the calendar's save area begins at 0.
  toolkit::RestoreRegion(1, 1, kScreenRows, kScreenColumns, state.startImage.from(1));
}

}  // namespace showkit
