// Editing one line of text in place on the screen.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// How EditField was left.
namespace field_exit {
inline constexpr int16_t kEnter = 0;
inline constexpr int16_t kUp = 1;
inline constexpr int16_t kEscape = 2;
inline constexpr int16_t kDown = 3;
inline constexpr int16_t kTab = 4;
inline constexpr int16_t kF1 = 11;  // F1 .. F10 give 11 .. 20
}  // namespace field_exit

// Lets the user edit `text` in a field as wide as the text, at row, column
// of the active page, in the edit colour. Keys come from the BIOS keyboard
// service (wait for key), not through the run-time:
//   Enter, Up, Escape, Down, Tab, F1-F10 leave the field (exit codes 0, 1,
//   2, 3, 4, 11-20);
//   Left, Right, Home, End move (End: just after the last non-blank
//   character, onto the last column when that is not blank, onto the first
//   when the field is blank); Backspace deletes left of the cursor (not at
//   the first column), Del at it, the cells to the right moving left with
//   their attributes and the last column becoming blank; Ins switches
//   between overwrite and insert (insert pushes the last character out);
//   Alt-C blanks the field; Alt-R writes the initial text back, the cursor
//   staying where it is; other extended keys are ignored;
//   any other character is stored at the cursor (character only, the
//   attribute stays) and the cursor moves right unless it is on the last
//   column.
// numbersOnly = 1 accepts only - + . E e and 0-9; capitalize = 1 turns a-z
// into A-Z as they are shown and typed.
//
// On leaving, for every leaving key Escape included, the field's
// characters are copied back into text (same length, blank-filled), every
// cell of the field gets the exit colour, the cursor is hidden (callers
// that need it show it again), and the low bytes of length (the position of
// the last non-blank character, 0 for a blank field) and exitCode are set;
// their high bytes are left as they were, so callers keep both between 0
// and 255. A caller that wants Escape to cancel keeps its own copy of the
// text. An empty text gives a field without cells: only the leaving keys
// do anything.
//
// The screen is reached without DetectMonitor: B000h when the BIOS CRT
// controller port is 3B4h, else B800h plus the active page's offset, with
// the CGA retrace wait when no EGA or VGA answers. The cursor is a block
// for insert and the last two scan lines for overwrite (lines 0-13 and
// 12-13 on monochrome adapters, 0-7 and 6-7 on colour ones).
void EditField(std::string& text, int16_t& length, int16_t& exitCode, int16_t numbersOnly, int16_t capitalize,
               int16_t exitColour, int16_t editColour, int16_t row, int16_t column);

}  // namespace toolkit
