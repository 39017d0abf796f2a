// The calendar: one month in a small double-lined box, the month's name
// and year, the weekday names and the days in week rows from Sunday to
// Saturday, one day optionally highlighted. A second call with action 0
// takes the box away again.
#pragma once

#include <cstdint>

namespace applets {

// The box is 12 rows by 24 columns.
inline constexpr int16_t kCalendarRows = 12;
inline constexpr int16_t kCalendarColumns = 24;

// The day count of the 1st of month m (1 .. 12, or 13 for January of the
// next year) of year y: with m' = m + 13 and y' = y - 1 for January and
// February, m' = m + 1 and y' = y otherwise, floor(1461 y' / 4) +
// floor(306 m' / 10) - 693975. That rule makes every fourth year a leap
// year and agrees with the Gregorian calendar from March 1900 to
// February 2100; outside that range the Gregorian century rule is applied
// on top (1900 and 2100 are no leap years, 2000 and 1600 are), so that
// every year gets its Gregorian weekdays and month lengths. Day 0 is a
// Monday: (n MOD 7) + 1 gives 1 for Monday .. 7 for Sunday.
int32_t MonthDayNumber(int m, int y);

// Draws (action non-zero) or removes (action 0) the calendar.
//
// Drawing: the 288 cells of rows boxTop .. boxTop + 11, columns boxLeft ..
// boxLeft + 23 of the active page are saved, then the box is drawn in the
// box colour: a double frame with two cross lines under the title row and
// the weekday row. The title (a blank, the month's name left-aligned in
// ten characters, the year as the run-time's number text, four blanks) is
// written from column boxLeft + 3, the weekday line " Su Mo Tu We Th Fr Sa"
// from column boxLeft + 1, in the text colour. The days follow from row
// boxTop + 5, three columns each (a blank and the day right-aligned in
// two), Sunday first; the highlighted day is in the text colour with
// foreground and background exchanged and without blink, and a highlight
// of 0 or beyond the month's last day marks nothing. Drawing twice
// without a removal saves the first calendar as the background.
//
// Removing puts back the cells saved by the last drawing and forgets
// them; with nothing saved it does nothing.
//
// The cursor is put back where it was, hidden. A month outside 1 .. 12 is
// an "Illegal function call"; the box must lie on the screen (not
// checked). The parameters are only read. One calendar per program.
void ShowCalendar(int16_t month, int16_t highlightDay, int16_t year, int16_t boxTop, int16_t boxLeft, int16_t boxColour,
                  int16_t textColour, int16_t calendarAction);

}  // namespace applets
