// The vertical menu's mouse as data and a step function: what the menu
// keeps of the mouse between passes, what one pass read from the driver,
// and what the menu is to do about it. Nothing here touches the screen or
// the driver, so the rules can be tested on their own; the menu reads the
// driver, steps, and then draws and calls the driver as the step says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace menus::vertical_mouse {

// A time before any the menu's clock can give, so that the first press or
// release is never taken for the second half of a double click.
inline constexpr double kLongAgo = -1.0E6;

// The box as the mouse sees it: screen rows and columns from 1.
struct Layout {
  int top = 0;     // the first item row (the top border is the row above)
  int bottom = 0;  // the last item row
  int left = 0;    // the left border's column
  int right = 0;   // the right border's column, the scroll bar's when the list scrolls
  bool scrolls = false;
  int items = 0;    // N, the items in the list
  int visible = 0;  // the item rows
  int first = 0;    // the items above the visible part (the scroll offset)

  // The last column of the box in which a press counts as inside: the
  // scroll bar belongs to it, a plain right border does not.
  int insideRight() const { return scrolls ? right : right - 1; }
};

// The scroll thumb's row for a choice: its place in the list mapped onto
// the track between the arrows. A track of one row holds the thumb on that
// row; a list of fewer than three visible rows has no track (0).
int thumbRowFor(const Layout& box, int choice);

// Where the last left press left the button.
enum class Press : uint8_t {
  Outside,   // the last press was outside the box, or there was none
  Released,  // it was inside, and the button has been released since
  Held,      // it was inside, and the button is held: the bar follows the pointer over the items
  OnTrack,   // ... on the scroll bar's track: releasing it pages towards the pointer
  OnThumb,   // ... on the thumb, which follows the pointer along the track
};

// What the menu keeps of the mouse between passes.
struct State {
  Press press = Press::Outside;
  bool handedBack = false;    // the pending press outside the box was handed back once
  bool rightReleased = true;  // no button was seen down since the last right press
  int lastRow = 0;            // the pointer's cell at the last pass
  int lastColumn = 0;
  double lastRight = kLongAgo;   // the last right press
  double clickTime = kLongAgo;   // the last release over an item
  int16_t clickChoice = 0;       // the choice at that release
  double repeatTime = kLongAgo;  // the last repeat of a held arrow
};

// What one pass read from the driver.
struct Reading {
  int row = 0;  // the pointer's cell: where the new press was, if any, else where it is
  int column = 0;
  int16_t pressButtons = 0;             // the buttons down at the press query
  std::optional<int16_t> stateButtons;  // the buttons at the state query, made when there was no new press
  bool newPress = false;                // the left button was pressed since the last pass
  double now = 0;                       // seconds, on a clock that counts on past midnight
};

// What the menu is to do, in this order.
struct Effects {
  bool handBack = false;  // put back the driver state saved at the start of the pass, so the press stays pending
  bool confineToBox =
      false;  // keep the pointer in the box: rows top - 1 .. bottom + 1, columns left + 1 .. insideRight
  bool confineToTrack = false;       // keep the pointer on the track: column right, rows top + 1 .. bottom - 1
  std::optional<int> first;          // a new scroll offset: the items are drawn again
  std::optional<int16_t> highlight;  // move the bar (and the thumb) to this item
  std::optional<int16_t> choice;     // the choice becomes this
  std::string key;                   // the key the mouse action stands for; empty for none
  bool freePointer = false;          // let the pointer go anywhere on the screen again
};

// One pass: the reading against the box and the current choice. Updates
// the state and says what to do:
// - the right button pressed twice within half a second is Escape;
// - a left press outside the box is handed back once for the caller's own
//   press query; a pass that still finds it drops it;
// - a left press inside confines the pointer to the box; held over the
//   items, the bar follows it; released over an item within half a second
//   of the last such release, it chooses (Enter) the item of that release;
// - on the track, the release pages towards the pointer (PgUp or PgDn);
//   the thumb, once pressed, follows the pointer and scrolls the list;
// - held on an arrow, or above or below a scrolling list, the button
//   repeats Up or Down, the first time about a quarter second after the
//   press and then about twenty times a second.
// Not checked: a scrolling list needs four visible rows for the thumb to
// be dragged (with fewer it stays where it is).
Effects step(State& state, const Layout& box, int16_t choice, const Reading& reading);

}  // namespace menus::vertical_mouse
