// The pull-down menu bar: a bar of titles on row 1 and, below the current
// title, the box of its items. Items can be disabled, "-" items are
// separator lines, the highlight skips what cannot be chosen, Left and
// Right move between the menus, letters jump to items, Alt and a letter
// chooses one, and the mouse opens menus and chooses items by dragging.
// Like the vertical menu it runs modally or in polling mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menus/menu_action.hpp"
#include "platform/console/array.hpp"

namespace menus {

// The action codes of PullDownMenu (see menu_action.hpp).
namespace pulldown {
inline constexpr int16_t kModal = action::kModal;    // returns after Enter or Escape
inline constexpr int16_t kDraw = action::kDraw;      // save the screen, draw, poll once; the action becomes kPoll
inline constexpr int16_t kRedraw = action::kRedraw;  // the caller changed item texts: redraw the open menu and poll
inline constexpr int16_t kPoll = action::kPoll;      // poll once
inline constexpr int16_t kDone = action::kDone;      // set after Enter or Escape in polling use; taken as kDraw
inline constexpr int16_t kRemove = action::kRemove;  // put back the screen and end
}  // namespace pulldown

// Shows and runs the menu bar.
//
// Reads: menus, a two-dimensional table (item 0 .. R, menu 0 .. M): entry
// (0, m) is the title of menu m, entries (1.., m) its items up to the
// first empty one, "-" a separator line; status, a table of the same
// shape in which a non-zero entry disables its item; the colour table
// (indexed 0-9): colours(1) the bar, colours(2) the box frame, colours(3)
// the items, colours(4) disabled items, colours(5) the highlight, and
// colours(9) non-zero when the mouse is to be used (with 0 the mouse is
// not looked at at all). The open title is shown in (colours(1) \ 16) + 8.
//
// In/out: menu (0 .. M), the open menu; choice, its highlighted item (0 for
// none); action (see namespace pulldown). When a menu opens, a choice that
// cannot be chosen becomes 0 and a choice of 0 becomes the first item that
// can. Out: key, the key handled in this call (key-string form); Enter when
// an item was chosen (by Enter, by releasing Alt after Alt and a letter
// found it, or by releasing the mouse button over it: a choice of 0 then
// means a title without selectable items, or a disabled item, was
// chosen), Escape to leave (also a mouse button released outside the bar
// and the box). Enter in modal use puts back the screen; Escape in modal
// use leaves the bar on the screen for a call with action 5.
//
// The screen under the bar, rows 1 to R + 4 (no further than the screen's
// last row), is saved when the bar is drawn; the box of a menu that closes
// is replaced from it. State is kept between calls, once per program.
// Not checked: M must keep every title on the 80-column bar, and an item
// no longer than 76 characters; menu must lie in 0 .. M (an entry outside
// the tables is the run-time's "Subscript out of range").
void PullDownMenu(const console::Array<std::string>& menus, const console::Array<int16_t>& status, int16_t& menu,
                  int16_t& choice, std::string& key, int16_t& action, const console::Array<int16_t>& colours);

// For a caller whose menu bar is idle: which menu the user asks for.
// With init non-zero, first builds the list of hot keys, one per title in
// menu order (the Alt scan code of the title's first non-blank character,
// upper-cased: letters by the Alt key table, digits 1-9 and 0 as 120-129,
// anything else and an empty or blank title 0, meaning none), keeps it
// for later calls and sets init to 0. Then menu = -1; or m when key is an
// extended key whose scan code is the first entry of the list equal to it;
// or, overriding that, m when any mouse button is down with the pointer on
// row 1 over title m's area (its characters and one blank either side).
void PullDownHotKey(std::string_view key, const console::Array<std::string>& menus, int16_t& menu, int16_t& init);

}  // namespace menus
