// The two-line menu: two full screen rows at the cursor, the upper one
// listing the choices side by side, the lower one describing the
// highlighted choice. Choices that do not fit on one row are split into
// pages that replace each other as the highlight moves.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console/array.hpp"

namespace menus {

// Runs the menu modally, called with the cursor on the upper of its two
// rows, and returns when Enter or Escape is pressed, with both rows of the
// active page put back as they were.
//
// Reads: items(1) .. items(N), N being the last non-empty element (every
// item up to N must be non-empty); prompts(i), the description shown for
// items(i) (prompts must reach N); colour, the attribute of the choices.
// The highlight is the colour reversed (foreground and background
// exchanged, without blink or intensity in the new background), the
// description row a foreground of ((NOT colour) AND 7) OR 2 on black.
//
// Out: choice, the chosen item (1 .. N) after Enter, 0 after Escape; it
// starts at 1 whatever it was. With no items at all the routine returns 0
// at once and leaves the screen alone. Keys: Left and Right move to the
// neighbouring item, wrapping at the ends; Home and End go to the first
// and last; a character moves to the next item starting with it in either
// case (wrapping; nothing is chosen); other extended keys are ignored.
// The cursor is left hidden.
//
// Not checked: the two rows must lie on the screen, and no item may be
// longer than 77 characters.
void TwoLineMenu(const console::Array<std::string>& items, const console::Array<std::string>& prompts, int16_t& choice,
                 int16_t colour);

}  // namespace menus
