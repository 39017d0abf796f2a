// The spreadsheet: a caller's table of cells in a boxed window with column
// letters and row numbers, a highlighted cell cursor, entry of labels and
// numbers, editing of a cell, a jump to a cell by its address, and the
// recalculation of the sample sheet (a parts list: quantity times unit
// price, and their grand total). There is no formula language. The
// window stays on the screen when the user leaves it and is closed by a
// later call.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console/array.hpp"

namespace applets {

// The action codes of SpreadSheet.
namespace sheet {
inline constexpr int16_t kModal = 0;  // open at the cursor and run
inline constexpr int16_t kOpen = 1;   // the same
inline constexpr int16_t kRun = 2;    // run again in the open window (3 and 4 too)
inline constexpr int16_t kClose = 5;  // put back the screen under the window
}  // namespace sheet

// The spreadsheet's texts.
inline constexpr std::string_view kOutOfMemoryText = "Out of memory!  Press any key to continue.";
inline constexpr std::string_view kIllegalAddressText = "Illegal cell or range address.  Press any key to continue.";
inline constexpr std::string_view kGoToPrompt = "Enter address to go to: ";
// What an entry needs in the run-time's free string space beyond its own
// length.
inline constexpr int kStringSpaceReserve = 400;

// The name of column c: "A" .. "Z" for 1 .. 26, then two letters ("AA"
// for 27, "AZ" for 52, "BA" for 53).
std::string ColumnName(int column);

// The column and row of a go-to address, as the user typed it (blanks
// around it and lower case allowed): one or two letters, then the row
// number. 0, 0 for anything else (no letters, more than two, no row part,
// a row below 1 such as "B0", "7B", "B").
struct CellAddress {
  int32_t row = 0;
  int32_t column = 0;
};
CellAddress ParseCellAddress(std::string_view text);

// Shows and runs the sheet until Escape or "/" in READY mode.
//
// cells(row, column), rows and columns from 1 to the array's upper bounds
// (element 0 of either dimension not used): "" nothing; a label, whose
// first character says how it is aligned ("'" left, "^" centred, a double
// quote or "`" right) and is not shown; any other first character a value.
// pictures, of the same shape: a non-empty picture (FormatNumber) shows
// that cell's value through it and makes the cell take numbers only.
// widths(column): screen columns, one of them left blank at the right of
// values and right-aligned labels; the array must reach the last column.
//
// The window: the cursor position when it opens is its top left corner;
// it is sheetWidth + 2 columns wide and sheetRows + 2 rows high, with a
// double frame, a mode box at the right of the top line ("READY",
// "VALUE", "LABEL", "EDIT", "WAIT"), the address line (the cell cursor's
// address and entry), the column letters, and sheetRows - 2 sheet rows
// with their numbers. Colours: header 48 on a colour display (monitor
// codes 3, 5, 7), 112 otherwise; cells 31, or 7; the cell cursor 112.
//
// Keys in READY mode: the cursor keys move the cell cursor (scrolling at
// the window's edges); PgUp and PgDn move by a window of rows; Tab and
// Ctrl-Right page right, Shift-Tab and Ctrl-Left page left; Home goes to
// A1; F2 edits the cell's entry; F5 asks for an address to go to; F9
// recalculates; any other character starts a new entry with it, the keys
// typed after it following it into the field (numbers
// only in a cell with a picture or when the character is one of
// " +-.0123456789"). An entry is stored trimmed: empty, as the number text
// of its value when it starts like a number, as it is when it starts with
// a label prefix, and with "'" in front otherwise; Escape abandons it.
// Before it is stored the run-time's free string space must hold the
// entry's length + kStringSpaceReserve bytes, or the beep sounds and
// kOutOfMemoryText stands on the address line until a key is pressed, the
// cell keeping its old entry. Every change of a cell is charged to the
// run-time's string space. A bad address gives kIllegalAddressText.
//
// Recalculation (on every call before the sheet is shown, after every
// stored entry and with F9), when the sheet reaches row 32 and column 5:
// cells(r, 5) = cells(r, 2) x cells(r, 4) for rows 6 .. 30, in double
// precision, and cells(32, 5) their sum.
//
// action: 0 or 1 open the window and run (then 2); 2, 3 and 4 run again
// in the open window (unchanged; a closed one is opened first); 5 closes
// it, putting back the screen under it (then 1). State is kept between
// calls, once per program.
void SpreadSheet(console::Array<std::string>& cells, const console::Array<std::string>& pictures,
                 const console::Array<int16_t>& widths, int16_t sheetWidth, int16_t sheetRows, int16_t& action);

}  // namespace applets
