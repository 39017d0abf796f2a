// The pull-down menu bar's mouse as data and a step function: whether a
// drag is on, what one look at the driver found, and what the bar is to do
// about it. Nothing here touches the screen or the driver, so the rules can
// be tested on their own; the bar reads the driver, finds what lies under
// the pointer, steps, and draws as the step says.
#pragma once

#include <cstdint>

namespace menus::pulldown_mouse {

// The left button went down (or the pointer moved with it down) over the
// bar or a menu, and has not been released since.
enum class State : uint8_t { Idle, Dragging };

// What lies under the pointer, as the bar and its open menu show it.
struct Spot {
  enum class Kind : uint8_t {
    Item,      // an item row of the open menu's box
    Bar,       // row 1
    Elsewhere  // anywhere else
  };
  Kind kind = Kind::Elsewhere;
  int index = 0;  // Item: the item, 0 when it cannot be chosen; Bar: the title under the pointer, -1 for none
};

// What one look at the driver found.
struct Reading {
  bool leftDown = false;    // the left button is down
  bool othersDown = false;  // another button is down
  bool newPress = false;    // the left button was pressed since the last pass
  bool moved = false;       // the pointer is on another cell than at the last pass
};

// One reading is looked at twice: for the press or move first (made with
// the button held), then for a release, since a press and its release may
// both come between two passes. The bar acts on the first look before the
// second is made, as the first may open another menu.
enum class Look : uint8_t { Hold, Release };

// What the bar is to do.
struct Action {
  enum class Kind : uint8_t {
    None,
    Point,        // the choice becomes `index` (0: none), highlighted
    OpenTitle,    // the choice becomes 0 and menu `index` opens, if it is another, with its first item highlighted
    Choose,       // the choice becomes `index` (0: an item that cannot be chosen) and the key Enter
    ChooseTitle,  // menu `index` (-1: the open one) is taken: opened if it is another; Enter when it has no
                  // item that can be chosen, otherwise its first such item becomes the choice and it stays open
    Leave,        // the key becomes Escape
  };
  Kind kind = Kind::None;
  int index = 0;
};

// One look: with the left button alone held and newly pressed or moved, a
// drag starts or goes on and picks what is under the pointer; the release
// that ends a drag chooses it (an item, a title) or leaves (elsewhere).
Action step(State& state, Look look, const Reading& reading, const Spot& spot);

}  // namespace menus::pulldown_mouse
