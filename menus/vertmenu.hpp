// The vertical menu: a list of choices in a double-lined box with a drop
// shadow at the cursor, a highlight bar moved with the keys or the mouse,
// and a scroll bar when the list does not fit above a given row. It runs
// modally (it keeps control until Enter or Escape) or in polling mode, in
// which every call handles at most one key or mouse event and returns, so
// the caller can do other work between calls.
#pragma once

#include <cstdint>
#include <string>

#include "menus/menu_action.hpp"
#include "platform/console/array.hpp"

namespace menus {

// The action codes of VerticalMenu (see menu_action.hpp).
namespace vertical {
inline constexpr int16_t kModal = action::kModal;    // draw, keep control until Enter or Escape, remove, return
inline constexpr int16_t kDraw = action::kDraw;      // draw and poll once; the action becomes kPoll
inline constexpr int16_t kRedraw = action::kRedraw;  // the caller changed the item texts: redraw them and poll
inline constexpr int16_t kPoll = action::kPoll;      // poll once
inline constexpr int16_t kDone = action::kDone;      // set by the menu after Enter or Escape in polling use
inline constexpr int16_t kRemove = action::kRemove;  // remove the box and put back the screen under it
}  // namespace vertical

// Shows and runs the menu of items(1) .. items(N), N being the last
// non-empty element (empty elements before it are shown as blank lines).
//
// Reads: the items; the cursor row r and column c when drawing (the top
// border goes on row r from column c, the items below it); itemWidth, the
// characters shown of each item; the colour table: colours(2) the frame,
// colours(3) the item text, colours(5) the highlight bar (colours is
// indexed 0-9 as the caller's colour table, and only these entries are
// read). The scroll bar takes the frame colour with foreground and
// background exchanged.
//
// In/out: choice, the highlighted item (0 or a value beyond the list is
// taken as 1 when drawing); lowestRow, the last row the bottom border may
// occupy (0 or a value beyond the screen's last row - 1 becomes that row
// and is written back); action (see namespace vertical: 0 and 1 draw, 1
// and 2 become 3, 4 is taken as 1, Enter or Escape in polling use sets 4).
// Out: key, the key handled in this call in the key-string form (empty,
// one character, or chr(0) and a scan code), including the keys that
// mouse actions stand for: Enter for a double click, Escape for two
// presses of the right button within half a second, PgUp and PgDn for a
// click on the scroll bar, Up and Down for the arrows. The caller tells
// Enter from Escape by the key.
//
// The menu keeps its state (the saved screen under it, its geometry, the
// scroll position, the mouse state) between calls, once per program: only
// one vertical menu can be on the screen at a time. A left press outside
// the box while polling is left pending in the mouse driver for the
// caller's own press query; if the caller does not take it, the next call
// drops it.
//
// Not checked: the box must fit on the screen (columns c to
// c + itemWidth + 5, rows r to lowestRow + 1); a scrolling list needs at
// least four visible rows for its thumb to move and be dragged. A call
// with action 2 or 3 when no menu is on the screen draws it first, so
// that it never paints over a screen it has not saved.
void VerticalMenu(const console::Array<std::string>& items, int16_t& choice, int16_t itemWidth, int16_t& lowestRow,
                  std::string& key, int16_t& action, const console::Array<int16_t>& colours);

}  // namespace menus
