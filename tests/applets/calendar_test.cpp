// The calendar: the box, the title, the weekday line and the week rows of
// months whose weekdays and lengths are known, the highlight, and the
// removal that puts back what the last drawing found.
#include "applets/calendar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/errors.hpp"
#include "tests/menus/menus_test_support.hpp"

namespace {

using menus_test::attrs;
using menus_test::Rig;
using menus_test::runs;
using menus_test::text;

constexpr int kTop = 2;
constexpr int kLeft = 57;
constexpr int16_t kBox = 112;
constexpr int16_t kText = 31;     // bright white on blue
constexpr int kHighlight = 0x71;  // blue on white
constexpr int kWeekRows = 6;

struct Month {
  int16_t month;
  int16_t year;
  int firstWeekday;  // 0 Sunday .. 6 Saturday, from the calendar of record
  int days;
  const char* title;
};

void PrintTo(const Month& m, std::ostream* os) { *os << m.month << "/" << m.year; }

// The week rows of a month: three columns a day from the weekday of the
// 1st, seven days a row, blank past the last day.
std::vector<std::string> weekRows(int firstWeekday, int days) {
  std::vector<std::string> rows(kWeekRows, std::string(22, ' '));
  for (int d = 1; d <= days; ++d) {
    const int cell = firstWeekday + d - 1;
    const std::string number = (d < 10 ? "  " : " ") + std::to_string(d);
    rows[static_cast<size_t>(cell / 7)].replace(static_cast<size_t>(cell % 7 * 3), 3, number);
  }
  for (auto& r : rows) r = "║" + r + "║";
  return rows;
}

class CalendarMonths : public ::testing::TestWithParam<Month> {};

TEST_P(CalendarMonths, ShowsTheMonthWithItsWeekdaysAndLength) {
  const Month m = GetParam();
  Rig rig("");
  applets::ShowCalendar(m.month, 0, m.year, kTop, kLeft, kBox, kText, 1);
  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, kTop, kLeft, kLeft + 23), "╔══════════════════════╗");
  EXPECT_EQ(text(v, kTop + 1, kLeft, kLeft + 23), std::string("║  ") + m.title + " ║");
  EXPECT_EQ(text(v, kTop + 2, kLeft, kLeft + 23), "╠══════════════════════╣");
  EXPECT_EQ(text(v, kTop + 3, kLeft, kLeft + 23), "║ Su Mo Tu We Th Fr Sa ║");
  EXPECT_EQ(text(v, kTop + 4, kLeft, kLeft + 23), "╠══════════════════════╣");
  const std::vector<std::string> expected = weekRows(m.firstWeekday, m.days);
  for (int r = 0; r < kWeekRows; ++r)
    EXPECT_EQ(text(v, kTop + 5 + r, kLeft, kLeft + 23), expected[r]) << "week " << r + 1;
  EXPECT_EQ(text(v, kTop + 11, kLeft, kLeft + 23), "╚══════════════════════╝");
  // The frame in the box colour, the title and the weekdays in the text colour.
  EXPECT_EQ(attrs(v, kTop + 1, kLeft, kLeft + 23), runs({{kBox, 3}, {kText, 20}, {kBox, 1}}));
  EXPECT_EQ(attrs(v, kTop + 3, kLeft, kLeft + 23), runs({{kBox, 1}, {kText, 21}, {kBox, 2}}));
}

INSTANTIATE_TEST_SUITE_P(
    KnownMonths, CalendarMonths,
    ::testing::Values(Month{1, 1990, 1, 31, " January    1990   "}, Month{1, 2000, 6, 31, " January    2000   "},
                      Month{2, 1999, 1, 28, " February   1999   "}, Month{2, 2000, 2, 29, " February   2000   "},
                      Month{10, 2000, 0, 31, " October    2000   "},  // starts on a Sunday: no blanks
                      Month{3, 2002, 5, 31, " March      2002   "},   // 31 days from a Friday: six week rows
                      Month{12, 1999, 3, 31, " December   1999   "},  // its length from "month 13"
                      Month{2, 1900, 4, 28, " February   1900   "},   // the century rule: 1900 is no leap year
                      Month{3, 1900, 4, 31, " March      1900   "},   // where the day count becomes Gregorian
                      Month{2, 2100, 1, 28, " February   2100   "},   // nor is 2100
                      Month{3, 2100, 1, 31, " March      2100   "}, Month{1, 1800, 3, 31, " January    1800   "},
                      Month{2, 1600, 2, 29, " February   1600   "},  // but 1600 and 2400 are
                      Month{2, 2400, 2, 29, " February   2400   "}),
    [](const ::testing::TestParamInfo<Month>& p) {
      return "Month" + std::to_string(p.param.month) + "Of" + std::to_string(p.param.year);
    });

TEST(Calendar, TheDayCountAgreesWithTheGregorianCalendarAcrossCenturies) {
  // Consecutive 1sts of months differ by the month's length, and days
  // 0, 7, 14, ... are Mondays, as 1 January 1900 and 1990 were.
  EXPECT_EQ(applets::MonthDayNumber(1, 1900) % 7, 0);
  EXPECT_EQ(applets::MonthDayNumber(1, 1990) % 7, 0);
  EXPECT_EQ(applets::MonthDayNumber(3, 1900) - applets::MonthDayNumber(2, 1900), 28);
  EXPECT_EQ(applets::MonthDayNumber(3, 2000) - applets::MonthDayNumber(2, 2000), 29);
  EXPECT_EQ(applets::MonthDayNumber(13, 1999), applets::MonthDayNumber(1, 2000));
  // 400 Gregorian years are 146,097 days, before 1900 and after 2100 too.
  EXPECT_EQ(applets::MonthDayNumber(1, 2200) - applets::MonthDayNumber(1, 1800), 146'097);
  EXPECT_EQ(applets::MonthDayNumber(1, 1) - applets::MonthDayNumber(1, -399), 146'097);
}

TEST(Calendar, AMonthOutsideOneToTwelveIsAnIllegalFunctionCall) {
  for (const int16_t month : {0, 13, -1}) {
    Rig rig("");
    const std::vector<uint8_t> before = rig.pageBytes();
    try {
      applets::ShowCalendar(month, 0, 1990, kTop, kLeft, kBox, kText, 1);
      ADD_FAILURE() << "month " << month << " was drawn";
    } catch (const console::RuntimeError& e) {
      EXPECT_EQ(e.error, console::Error::IllegalFunctionCall) << month;
    }
    EXPECT_EQ(rig.pageBytes(), before) << "month " << month << ": nothing drawn";
  }
}

TEST(Calendar, TheHighlightMarksOnlyADayOfTheMonth) {
  const struct {
    int16_t day;
    int row, column;  // where the day's first digit stands, or 0 for none
  } cases[] = {{15, kTop + 7, kLeft + 5}, {0, 0, 0}, {32, 0, 0}, {31, kTop + 9, kLeft + 11}};
  for (const auto& c : cases) {
    Rig rig("");
    applets::ShowCalendar(1, c.day, 1990, kTop, kLeft, kBox, kText, 1);  // Monday the 1st
    const pc::TextView v = rig.view();
    int highlighted = 0;
    for (int r = kTop + 5; r <= kTop + 10; ++r) {
      for (int col = kLeft + 1; col <= kLeft + 22; ++col) {
        if (v.attribute(r - 1, col - 1) != kHighlight) continue;
        ++highlighted;
        EXPECT_EQ(r, c.row) << "day " << c.day;
        EXPECT_TRUE(col == c.column || col == c.column + 1) << "day " << c.day << " column " << col;
      }
    }
    EXPECT_EQ(highlighted, c.row == 0 ? 0 : 2) << "day " << c.day << ": its two digits, not the blank before";
  }
}

TEST(Calendar, RemovingPutsBackWhatTheLastDrawingFoundAndTheCursorStays) {
  Rig rig("");
  rig.fillPattern();
  rig.setCursor(20, 5);
  applets::ShowCalendar(1, 0, 1990, kTop, kLeft, kBox, kText, 1);
  EXPECT_EQ(rig.runtime.cursorRow(), 20);
  EXPECT_EQ(rig.runtime.cursorColumn(), 5);
  EXPECT_FALSE(rig.cursorShown()) << "the cursor comes back hidden";
  const std::vector<uint8_t> first = rig.pageBytes();
  applets::ShowCalendar(2, 0, 1990, kTop, kLeft, kBox, kText, 1);
  applets::ShowCalendar(2, 0, 1990, kTop, kLeft, kBox, kText, 0);
  EXPECT_EQ(rig.pageBytes(), first) << "drawn twice, the removal brings back the first calendar";
  applets::ShowCalendar(2, 0, 1990, kTop, kLeft, kBox, kText, 0);
  EXPECT_EQ(rig.pageBytes(), first) << "a second removal has nothing to put back";
  applets::ShowCalendar(1, 0, 1990, kTop, kLeft, kBox, kText, 1);
  applets::ShowCalendar(1, 0, 1990, kTop, kLeft, kBox, kText, 0);
  EXPECT_EQ(rig.pageBytes(), first);

  Rig fresh("");
  fresh.fillPattern();
  const std::vector<uint8_t> pattern = fresh.pageBytes();
  applets::ShowCalendar(6, 0, 2024, kTop, kLeft, kBox, kText, 1);
  applets::ShowCalendar(6, 0, 2024, kTop, kLeft, kBox, kText, 0);
  EXPECT_EQ(fresh.pageBytes(), pattern) << "cell for cell";
}

}  // namespace
