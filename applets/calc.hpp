// The calculator: a four-function adding machine in a boxed window. Each
// number is typed into an entry field and ended by an operator key; every
// entry and the running result go on a tape that scrolls inside the
// window and, switched on with F7, on the first parallel printer. The
// screen under the window is put back when the calculator closes.
#pragma once

#include <cstdint>
#include <string>

namespace applets {

// The window: 18 rows by 22 columns.
inline constexpr int16_t kCalculatorRows = 18;
inline constexpr int16_t kCalculatorColumns = 22;

// How CalcEntryField was left.
namespace calc_key {
inline constexpr int16_t kPlus = 1;
inline constexpr int16_t kMinus = 2;
inline constexpr int16_t kTimes = 3;
inline constexpr int16_t kDivide = 4;
inline constexpr int16_t kEquals = 5;
inline constexpr int16_t kPrinter = 7;  // F7
inline constexpr int16_t kEnter = 13;
inline constexpr int16_t kEscape = 27;
}  // namespace calc_key

// Runs the calculator with its window's top left corner at boxTop,
// boxLeft, in MakeAttribute(foreground, background), until Escape, or "Q"
// or Escape at the end of a calculation.
//
// The window's cells of the active page are saved, the window is cleared
// and framed with double lines, "╡ Calculator ╞" is written on the top
// line and the printer label "╡ F7 for Printer ╞" on the bottom one.
// Numbers are typed into a 13-position field (black on white) on the entry
// row, from column boxLeft + 5; the entry row starts at boxTop + 2 and
// moves down two rows an entry, the tape scrolling up two rows an entry
// once the entry row has reached boxTop + 15. The key that ends an entry
// is its operator: "+", "-", "*", "/", or "=" (also Enter). The first
// entry's operator becomes the pending one; every later entry is applied
// to the running result with the pending operator and its own operator is
// pending next. The result row under each entry shows "=" and the running
// result (the first entry's result takes the entry's own row). A pending
// "=" ends the calculation at the next entry without using it; Enter ends
// it at once after the first entry. A result beyond +-99,899,998,208, and
// a division by zero, show percent signs and sound "L16N40N36"; after a
// division by zero the running result stays what it was. An entry above
// 1E10 cannot be ended at all (not by an operator, Enter, F7 or Escape):
// the field stays open and the same sound plays.
//
// At the end of a calculation the bottom line asks "╡(A)nother / (Q)uit╞";
// a key typed ahead is taken as the answer like one typed after the
// question, "A" (either case) clears the tape for a new calculation, "Q"
// or Escape closes, other keys are ignored.
//
// F7 switches the printed tape: on, the label says "╡ Turn printer on ╞"
// until LPT1 is ready (PrinterReady) or a key is pressed (and discarded);
// the label then shows the printing state, "═════╡ Print ╞═════" or
// "╡ F7 for Printer ╞", here and after "A". The entry being typed is
// dropped. On the printer each entry is a line with its operator at print
// column 9 (none for the first) and its value at column 12 in
// "##########.##", and each result a line "= " (two blanks for the first
// entry) from column 9 with the result in "###########.## *". A line left
// unfinished when printing is switched off or the calculator closes is
// ended.
//
// The cursor's position, visibility and shape are put back on return. The
// window must lie on the screen (not checked).
void Calculator(int16_t boxTop, int16_t boxLeft, int16_t foreground, int16_t background);

// The entry field: 13 blanks in `colour` from row, column of the active
// page, edited until an ending key (see calc_key), which ends it only
// while its number (the field read as a number) is at most 1E10; above
// that the complaint sounds and editing goes on. text receives the field's 13
// characters. Keys: digits and "." are written at the cursor, which moves
// on (it stays on the last position), in insert mode after the characters
// from the cursor on have moved one place right; Ins switches between
// overwrite (cursor scan lines 7 to 7) and insert (0 to 7); Home, End,
// Left and Right move; Del moves the characters right of the cursor one
// place left; Backspace blanks the character left of the cursor and steps
// back onto it; on the last position it blanks the character there and
// stays, or, when that position is blank already, steps back and blanks
// the character it steps onto. The screen is the field's buffer.
// Everything else is ignored.
int16_t CalcEntryField(int16_t row, int16_t column, int16_t colour, std::string& text);

}  // namespace applets
