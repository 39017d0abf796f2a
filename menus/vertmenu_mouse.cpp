#include "menus/vertmenu_mouse.hpp"

#include <algorithm>
#include <cmath>

#include "toolkit/input.hpp"

namespace menus::vertical_mouse {
namespace {

// Mouse buttons as the driver reports them.
constexpr int16_t kLeftBit = 1;
constexpr int16_t kRightBit = 2;

// Times in seconds.
constexpr double kDoubleClickSeconds = 0.5;
constexpr double kRepeatSeconds = 0.05;
constexpr double kFirstRepeatDelay = 0.2;

constexpr char kEnter = 13;
constexpr char kEscape = 27;

std::string extendedKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// A right press is new when no button was seen down since the last one.
// That is kept as a flag rather than as a time, as two presses within one
// timer tick would otherwise look like one long press.
bool newRightPress(State& s, int16_t buttons) {
  bool pressed = false;
  if ((buttons & kRightBit) != 0 && s.rightReleased) {
    s.rightReleased = false;
    pressed = true;
  }
  if (buttons == 0) s.rightReleased = true;
  return pressed;
}

// A held button on an arrow or beyond the list's ends repeats its key.
void autoRepeat(State& s, const Layout& box, int16_t choice, uint8_t scan, bool onArrow, const Reading& r, Effects& e) {
  if (r.now <= s.repeatTime + kRepeatSeconds) return;
  if (onArrow) {
    // The bar first goes next to the end it moves to, so the list
    // scrolls at once.
    if (scan == toolkit::scan::kUp && choice > box.first + 1) choice = static_cast<int16_t>(box.first + 2);
    if (scan == toolkit::scan::kDown && choice < box.first + box.visible - 1) {
      choice = static_cast<int16_t>(box.first + box.visible - 1);
    }
    e.choice = static_cast<int16_t>(std::clamp<int>(choice, box.first + 1, box.first + box.visible));
  }
  e.key = extendedKey(scan);
  s.repeatTime = r.now + (r.newPress ? kFirstRepeatDelay : 0.0);
}

// The thumb follows the pointer: the row's place on the track gives the
// choice, and the list scrolls to show it at the top.
void dragThumb(const Layout& box, int row, Effects& e) {
  if (box.visible < 4) return;  // a track of one row has nowhere to drag to
  const int r = std::clamp(row, box.top + 1, box.bottom - 1);
  const float place =
      static_cast<float>(r - box.top - 1) / static_cast<float>(box.visible - 3) * static_cast<float>(box.items - 1);
  const auto choice = static_cast<int16_t>(static_cast<int>(std::trunc(place)) + 1);
  e.first = std::min(choice - 1, box.items - box.visible);
  e.highlight = choice;
  e.choice = choice;
}

bool onItemRows(const Layout& box, int row) { return row >= box.top && row <= box.bottom; }

// The left button pressed on the track or the thumb, until its release.
void onTrack(State& s, const Layout& box, int16_t choice, const Reading& r, bool leftDown, Effects& e) {
  if (s.press == Press::OnThumb && r.row != s.lastRow) dragThumb(box, r.row, e);
  if (leftDown) return;
  // A move and the release after it may both come between two looks at
  // the mouse: the move is taken first, as it was made with the button
  // held, so the release is measured against where the thumb is now.
  const int thumb = thumbRowFor(box, e.choice.value_or(choice));
  if (r.row > thumb) {
    e.key = extendedKey(toolkit::scan::kPgDn);
  } else if (r.row < thumb) {
    e.key = extendedKey(toolkit::scan::kPgUp);
  }
  s.press = Press::Released;
  e.freePointer = true;
}

void act(State& s, const Layout& box, int16_t choice, const Reading& r, int16_t buttons, bool rightPress, Effects& e) {
  const int row = r.row;
  const int column = r.column;
  const bool leftDown = (buttons & kLeftBit) != 0;

  if (r.newPress) {
    const bool inside =
        row >= box.top - 1 && row <= box.bottom + 1 && column >= box.left + 1 && column <= box.insideRight();
    s.press = inside ? Press::Released : Press::Outside;
    e.confineToBox = inside;
  }
  // The right button pressed twice within half a second is Escape; a new
  // right press goes straight on to the keys.
  if (rightPress) {
    const double previous = s.lastRight;
    s.lastRight = r.now;
    if (r.now - previous < kDoubleClickSeconds) e.key = std::string(1, kEscape);
    return;
  }

  if (r.newPress && s.press == Press::Outside) {
    // Left pending for the caller once; the next pass that still finds it
    // drops it.
    e.handBack = !s.handedBack;
    s.handedBack = !s.handedBack;
    return;
  }
  // No press is pending any more (the caller took it, or it was dropped):
  // the next outside press is handed back again.
  if (!r.newPress) s.handedBack = false;
  if (s.press == Press::Outside) return;

  if (r.newPress) {
    s.press = Press::Held;
    if (box.scrolls && column == box.right && row > box.top && row < box.bottom) {
      s.press = row == thumbRowFor(box, choice) ? Press::OnThumb : Press::OnTrack;
      e.confineToTrack = s.press == Press::OnThumb;
    }
  }
  if (s.press == Press::OnTrack || s.press == Press::OnThumb) {
    onTrack(s, box, choice, r, leftDown, e);
    return;
  }

  const bool moved = row != s.lastRow || column != s.lastColumn;
  if (leftDown && box.scrolls && column == box.right && (row == box.top || row == box.bottom)) {
    autoRepeat(s, box, choice, row == box.top ? toolkit::scan::kUp : toolkit::scan::kDown, true, r, e);
  } else if (buttons == kLeftBit && box.scrolls && (row < box.top || row > box.bottom)) {
    autoRepeat(s, box, choice, row < box.top ? toolkit::scan::kUp : toolkit::scan::kDown, false, r, e);
  } else if (onItemRows(box, row) && s.press == Press::Held && (moved || r.newPress) && box.items > 0) {
    // The button is held (or was, until a release seen together with this
    // move or press): the item under the pointer is highlighted.
    const auto item = static_cast<int16_t>(std::min(row - box.top + box.first + 1, box.items));
    e.highlight = item;
    e.choice = item;
  }

  if (!leftDown && s.press == Press::Held) {
    const bool overItem = onItemRows(box, row) && column >= box.left + 1 && column <= box.right - 1;
    if (overItem) {
      if (r.now - s.clickTime < kDoubleClickSeconds) {
        e.key = std::string(1, kEnter);
        e.choice = s.clickChoice;
        s.clickTime = kLongAgo;  // a third click starts a new double click
      } else {
        s.clickTime = r.now;
        s.clickChoice = e.choice.value_or(choice);
      }
    }
    // Released anywhere, the pointer is free again: it is not left
    // confined to the box after a release on a border or an arrow.
    s.press = Press::Released;
    e.freePointer = true;
  }
}

}  // namespace

int thumbRowFor(const Layout& box, int choice) {
  if (box.visible < 3) return 0;
  const int trackFirst = box.top + 1;
  if (box.visible == 3 || box.items < 2) return trackFirst;
  const float place =
      static_cast<float>(choice) / static_cast<float>(box.items - 1) * static_cast<float>(box.visible - 3);
  return std::min(static_cast<int>(std::trunc(place)) + trackFirst, box.bottom - 1);
}

Effects step(State& state, const Layout& box, int16_t choice, const Reading& reading) {
  // Both queries are looked at in turn for the right button, as a release
  // and the next press may each show in only one of them.
  bool rightPress = newRightPress(state, reading.pressButtons);
  if (reading.stateButtons && newRightPress(state, *reading.stateButtons)) rightPress = true;
  Effects e;
  act(state, box, choice, reading, reading.stateButtons.value_or(reading.pressButtons), rightPress, e);
  state.lastRow = reading.row;
  state.lastColumn = reading.column;
  return e;
}

}  // namespace menus::vertical_mouse
