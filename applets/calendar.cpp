/*
 * Draws a month's grid into a boxed region of the active page and later puts back what was there.
 * The day count of MonthDayNumber() supplies the weekday of the 1st and, as the difference from
 * the next month's count, the month's length, so no table of month lengths is needed.
 * ShowCalendar() keeps the saved cells and their place in CalendarState, which the run-time holds
 * between calls; a removal works from that state and not from its box arguments.
 */
#include "applets/calendar.hpp"

#include <optional>
#include <string>
#include <vector>

#include "platform/console/data_list.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/pc/cp437.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_output.hpp"

namespace applets {
namespace {

constexpr int16_t kActivePage = -1;
constexpr int kInner = kCalendarColumns - 2;  // 22 columns between the frame lines
constexpr int kDaysInWeek = 7;
constexpr int kSunday = 7;
constexpr int kDayWidth = 3;
constexpr int kNameWidth = 10;
constexpr int kTitleColumn = 3;  // from the box's left column
// 22 - 3 + 1 = 20, just what the title takes for a four-digit year: a blank, 10 for the name, 5
// for the year with its leading blank, and 4 blanks.
constexpr int kTitleRoom = kInner - kTitleColumn + 1;
constexpr int kFirstWeekRow = 5;
constexpr int kLastMonth = 12;
constexpr std::string_view kWeekdays = " Su Mo Tu We Th Fr Sa";

// The day-count rule's constants, and the century correction that is 0
// for y' = 1900 .. 2099, where the rule is Gregorian already.
constexpr int64_t kDaysIn4Years = 1461;
constexpr int64_t kMonthDaysTimes10 = 306;
constexpr int64_t kEpoch = 693975;
constexpr int64_t kCorrectionInRange = 15;

// The months' names as the program keeps them: two lines of six.
const console::DataList& monthNames() {
  static const console::DataList names{
      {"MonthNames", {"January,February,March,April,May,June", "July,August,September,October,November,December"}}};
  return names;
}

// C++ division cuts toward zero, but the day count needs rounding down for negative years too:
// floorDiv(-1, 4) starts from 0 and returns -1.
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct CalendarState {
  std::vector<int16_t> saved;  // empty: nothing to put back
  int16_t top = 0;
  int16_t left = 0;
};

CalendarState& state() { return console::rt().local<CalendarState>(); }

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursorPage(text, colour, kActivePage);
}

std::string frameLine(uint8_t leftEnd, uint8_t fill, uint8_t rightEnd) {
  return console::chr(leftEnd) + console::repeat(kInner, fill) + console::chr(rightEnd);
}

}  // namespace

int32_t MonthDayNumber(int m, int y) {
  int64_t mm = m + 1;
  int64_t yy = y;
  if (m <= 2) {
    mm = m + 13;
    yy = y - 1;
  }
  // For January 2000 mm is 14 and yy is 1999: 730134 + 428 - 693975 = 36587. Divided by 7 that
  // leaves 5, so the 1st has weekday 6, a Saturday. Counting January and February with the year
  // before puts the leap day at the end of the counted year.
  const int64_t julian = floorDiv(kDaysIn4Years * yy, 4) + floorDiv(kMonthDaysTimes10 * mm, 10) - kEpoch;
  const int64_t century = -floorDiv(yy, 100) + floorDiv(yy, 400) + kCorrectionInRange;
  return static_cast<int32_t>(julian + century);
}

void ShowCalendar(int16_t month, int16_t highlightDay, int16_t year, int16_t boxTop, int16_t boxLeft, int16_t boxColour,
                  int16_t textColour, int16_t calendarAction) {
  console::Runtime& rt = console::rt();
  CalendarState& s = state();
  const int row = rt.cursorRow();
  const int column = rt.cursorColumn();
  const auto putCursorBack = [&] { rt.locate(row, column, false); };

  if (calendarAction == 0) {
    if (!s.saved.empty()) {
      toolkit::RestoreRegionPage(s.top, s.left, static_cast<int16_t>(s.top + kCalendarRows - 1),
                                 static_cast<int16_t>(s.left + kCalendarColumns - 1), s.saved, kActivePage);
      s.saved.clear();
      s.saved.shrink_to_fit();
    }
    putCursorBack();
    return;
  }
  // Checked before the state or the screen is touched, so a bad month leaves an earlier calendar's
  // saved cells as they were.
  if (month < 1 || month > kLastMonth) console::raise(console::Error::IllegalFunctionCall, "calendar month");

  const int16_t bottom = static_cast<int16_t>(boxTop + kCalendarRows - 1);
  const int16_t right = static_cast<int16_t>(boxLeft + kCalendarColumns - 1);
  s.top = boxTop;
  s.left = boxLeft;
  s.saved.assign(static_cast<size_t>(toolkit::RegionCells(boxTop, boxLeft, bottom, right)), 0);
  toolkit::SaveRegionPage(boxTop, boxLeft, bottom, right, s.saved, kActivePage);

  namespace g = pc::glyph;
  const std::string top = frameLine(g::kDoubleTopLeft, g::kDoubleHorizontal, g::kDoubleTopRight);
  const std::string cross = frameLine(g::kDoubleTeeRight, g::kDoubleHorizontal, g::kDoubleTeeLeft);
  const std::string blank =
      console::chr(g::kDoubleVertical) + console::spaces(kInner) + console::chr(g::kDoubleVertical);
  const std::string end = frameLine(g::kDoubleBottomLeft, g::kDoubleHorizontal, g::kDoubleBottomRight);
  const std::string lines[kCalendarRows] = {top,   blank, cross, blank, cross, blank,
                                            blank, blank, blank, blank, blank, end};
  for (int r = 0; r < kCalendarRows; ++r) printAt(boxTop + r, boxLeft, lines[r], boxColour);

  // Reading moves the list's position, so a copy is read and the shared constant list stays as it
  // is.
  console::DataList names = monthNames();
  names.restore("MonthNames");
  std::string name;
  for (int m = 1; m <= month; ++m) name = names.readString();
  // The title is cut to the room inside the frame, which only a year of
  // more than four digits would need.
  const std::string title = console::left(
      " " + console::left(name + console::spaces(kNameWidth), kNameWidth) + console::numberText(int32_t{year}) + "    ",
      kTitleRoom);
  printAt(boxTop + 1, boxLeft + kTitleColumn, title, textColour);
  printAt(boxTop + 3, boxLeft + 1, kWeekdays, textColour);

  const int32_t first = MonthDayNumber(month, year);
  int64_t weekday = first - kDaysInWeek * floorDiv(first, kDaysInWeek) + 1;
  // For December this asks for month 13, which gives mm = 14 and yy = y, the same as January of
  // the next year.
  const int32_t days = MonthDayNumber(month + 1, year) - first;
  // For 0x1F the swap gives 0x01 + 0xF0 = 0xF1, and the mask drops the blink bit to leave 0x71.
  const auto highlight = static_cast<int16_t>((((textColour & 0x70) >> 4) + ((textColour & 0x0F) << 4)) & 0x7F);

  int weekRow = boxTop + kFirstWeekRow;
  int at = boxLeft + 1;
  if (weekday != kSunday) {
    printAt(weekRow, at, console::spaces(static_cast<int>(kDayWidth * weekday)), boxColour);
    at += static_cast<int>(kDayWidth * weekday);
  }
  for (int d = 1; d <= days; ++d) {
    printAt(weekRow, at, " ", textColour);
    const std::string number = console::right(" " + console::ltrim(console::numberText(int32_t{d})), 2);
    printAt(weekRow, at + 1, number, d == highlightDay ? highlight : textColour);
    at += kDayWidth;
    ++weekday;
    // weekday runs on past 7, and a multiple of 7 means that the next day is a Sunday. With the
    // 1st on a Saturday, 18 blanks come first and day 2 opens the second row; 31 days then end in
    // the sixth row, the last one above the frame.
    if (weekday % kDaysInWeek == 0) {
      ++weekRow;
      at = boxLeft + 1;
    }
  }
  putCursorBack();
}

}  // namespace applets
