// The message box: a text word-wrapped to a given width, in a double-lined
// box with a drop shadow, centred on the 80-column screen with its top
// border on the cursor row. It does not wait for anything; the caller
// removes it again by calling with an empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/array.hpp"

namespace menus {

// Shows `text` (not empty) or removes the box that is shown (empty text).
//
// Showing: the text is wrapped into lines of at most `width` characters.
// Blanks at the start of every line are dropped; a line is broken at the
// last blank among the first width + 1 characters of what is left, and
// that blank is dropped; a rest of at most width characters is the last
// line. A word longer than the width is broken inside, after width
// characters, so that no character is lost. The box's left border is at
// column 40 - (width + 2) \ 2 and its right border width + 3 columns
// further; the top border is on the cursor row t, the n lines on rows
// t + 1 .. t + n from column left + 2, the bottom border on row t + n + 1.
// The shadow (attribute 8) covers the two columns right of the box from
// row t + 1 down and the row below it from column left + 2; shadow cells
// beyond column 80 or beyond the screen's last row are left out, and so
// are box rows beyond the screen's last row. Rows t to the lower of
// t + n + 2 and the last row, all 80 columns, are saved first. Colours:
// colours(2) the frame, colours(3) the text.
//
// Removing: the saved rows are put back; with no box shown nothing
// happens, so a second removal in a row is harmless.
//
// One box at a time: showing a box while another is shown replaces the
// saved screen, so the first box's background can no longer be put back;
// callers remove one box before showing the next. The cursor is left
// where the caller had it. A width below 1 is an "Illegal function call";
// a box wider than the screen (width above 76) is not checked, and
// placing it ends the program as the cursor placement's own error.
void MessageBox(std::string_view text, int16_t width, const console::Array<int16_t>& colours);

// The lines MessageBox shows for a text at a width (at least 1), without
// touching the screen.
std::vector<std::string> WrapMessageText(std::string_view text, int16_t width);

}  // namespace menus
