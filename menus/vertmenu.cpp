#include "menus/vertmenu.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/mouse.hpp"
#include "toolkit/files_timing.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_geometry.hpp"
#include "toolkit/screen_output.hpp"
#include "toolkit/video_detect.hpp"

namespace menus {
namespace {

using toolkit::kScreenColumns;
using toolkit::kShadowAttribute;
constexpr int kColumnPixels = toolkit::kCellPixels;
constexpr int16_t kKeepAttributes = -1;
constexpr int16_t kActivePage = -1;
// Attribute bytes: the background is the high nibble, and the low three
// bits of the foreground are its colour without the intensity bit.
constexpr int kBackgroundStep = 16;
constexpr int kBaseColours = 8;

// Indices into the caller's colour table.
constexpr int kFrameColour = 2;
constexpr int kTextColour = 3;
constexpr int kBarColour = 5;

// Characters: a double frame, and the scroll bar's track, arrows and thumb.
constexpr int kTopLeft = pc::glyph::kDoubleTopLeft;
constexpr int kTopRight = pc::glyph::kDoubleTopRight;
constexpr int kBottomLeft = pc::glyph::kDoubleBottomLeft;
constexpr int kBottomRight = pc::glyph::kDoubleBottomRight;
constexpr int kHorizontal = pc::glyph::kDoubleHorizontal;
constexpr int kVertical = pc::glyph::kDoubleVertical;
constexpr int kTrack = pc::glyph::kDarkShade;
constexpr int kUpArrow = pc::glyph::kUpArrow;
constexpr int kDownArrow = pc::glyph::kDownArrow;
constexpr int kThumb = pc::glyph::kDiamond;

// Keys.
constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kFirstSearchKey = '!';
constexpr char kLastSearchKey = 'z';

// Mouse buttons (driver bits) and the buttons' numbers for the press query.
constexpr int16_t kLeftBit = 1;
constexpr int16_t kRightBit = 2;
constexpr int16_t kLeftButton = 1;

// Times in seconds.
constexpr double kDoubleClickSeconds = 0.5;
constexpr double kRepeatSeconds = 0.05;
constexpr double kFirstRepeatDelay = 0.2;
constexpr double kSecondsPerDay = 24.0 * 60 * 60;
// A time before any the timer can report, so that the first press or
// release is never taken for the second half of a double click.
constexpr double kLongAgo = -1.0E6;

std::string extendedKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Everything the menu keeps between calls. One menu at a time, per program.
struct VerticalMenuState {
  bool drawn = false;
  std::vector<int16_t> saved;  // rows top - 1 .. bottom + 2, columns left .. right + 2

  // Geometry, fixed when the menu is drawn: item rows top .. bottom, the
  // borders on the rows above and below them, the left border at column
  // left and the right border (or scroll bar) at column right.
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  int itemWidth = 0;
  int n = 0;        // items in the list
  int visible = 0;  // item rows in the box
  bool scrolls = false;
  int first = 0;          // items above the visible part (the scroll offset)
  int barRow = 0;         // the highlighted row, 0 for none
  int16_t barColour = 0;  // the colour it was painted in
  int thumbRow = 0;       // the scroll thumb's row, 0 for none
  int16_t screenRows = 0;
  int pixelRows = toolkit::kCellPixels;

  // The mouse between passes.
  int lastRow = 0;
  int lastColumn = 0;
  bool inside = false;             // the last left press was inside the box
  bool pressed = false;            // ... and the button has not been released since
  bool onBar = false;              // ... on the scroll bar's track
  bool dragging = false;           // ... on the thumb, which now follows the pointer
  bool handedBack = false;         // the pending press outside the box was handed back once
  bool releasedSinceRight = true;  // no button was down since the last right press
  double lastRight = kLongAgo;
  double clickTime = kLongAgo;  // the last release over an item
  int16_t clickChoice = 0;      // the choice at that release
  double repeatTime = kLongAgo;
  // The seconds timer starts again from 0 at midnight. The times above
  // count on across it, from the last reading and the days it passed.
  float lastTimer = 0;
  double timerDays = 0;

  // The mouse driver's state, saved at the start of every pass so that a
  // press outside the box can be put back for the caller.
  bool haveDriverBuffer = false;
  pc::FarPtr driverBuffer{};
};

VerticalMenuState& state() { return console::rt().local<VerticalMenuState>(); }

// The menu's colours for one call.
struct Colours {
  int16_t frame;
  int16_t text;
  int16_t bar;
  int16_t scroll;  // the frame colour with foreground and background exchanged
};

Colours coloursFrom(const console::Array<int16_t>& table) {
  Colours c{table(kFrameColour), table(kTextColour), table(kBarColour), 0};
  const int foreground = c.frame % kBackgroundStep;
  const int background = c.frame / kBackgroundStep;
  c.scroll = static_cast<int16_t>((foreground % kBaseColours) * kBackgroundStep + background);
  return c;
}

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursor(text, colour);
}

void paintRow(int row, int from, int to, int16_t colour) {
  toolkit::PaintRegion(static_cast<int16_t>(row), static_cast<int16_t>(from), static_cast<int16_t>(row),
                       static_cast<int16_t>(to), colour);
}

void freePointer(const VerticalMenuState& s) { toolkit::SetMouseRange(1, 1, s.screenRows, kScreenColumns); }

// The thumb's row for a choice: its place in the list mapped onto the
// track between the arrows. A track of one row holds the thumb on that
// row, and a list of fewer than three visible rows has no track.
int thumbRowFor(const VerticalMenuState& s, int choice) {
  if (s.visible < 3) return 0;
  const int trackFirst = s.top + 1;
  if (s.visible == 3 || s.n < 2) return trackFirst;
  const float place = static_cast<float>(choice) / static_cast<float>(s.n - 1) * static_cast<float>(s.visible - 3);
  return std::min(static_cast<int>(std::trunc(place)) + trackFirst, s.bottom - 1);
}

// Moves the bar (and the thumb) to the choice. Only what moves is
// painted: a menu polled at rest draws nothing, so it costs no drawing
// time and a frame presented meanwhile never catches a cell in between.
void highlight(VerticalMenuState& s, int16_t choice, const Colours& c) {
  if (s.n == 0) return;
  const int bar = choice + s.top - s.first - 1;
  const int barLeft = s.left + 1;
  const int barRight = s.left + s.itemWidth + 2;
  if (bar != s.barRow || c.bar != s.barColour) {
    if (s.barRow != 0 && s.barRow != bar) paintRow(s.barRow, barLeft, barRight, c.text);
    paintRow(bar, barLeft, barRight, c.bar);
    s.barRow = bar;
    s.barColour = c.bar;
  }
  if (!s.scrolls) return;
  const int thumb = thumbRowFor(s, choice);
  if (thumb == s.thumbRow) return;
  if (s.thumbRow != 0) printAt(s.thumbRow, s.right, console::chr(kTrack), c.scroll);
  if (thumb != 0) printAt(thumb, s.right, console::chr(kThumb), c.scroll);
  s.thumbRow = thumb;
}

// Prints the visible items again, characters only, so the bar stays.
void redrawItems(const VerticalMenuState& s, const console::Array<std::string>& items) {
  if (s.n == 0) return;
  console::rt().locate(s.top, s.left + 2);
  toolkit::PrintArrayPage(items.from(s.first + 1), static_cast<int16_t>(s.visible), 1,
                          static_cast<int16_t>(s.itemWidth), kKeepAttributes, kActivePage);
}

// The scroll offset that shows the choice: kept when it already does,
// otherwise the choice goes to the top row (or as far up as the end of
// the list allows). Returns whether it changed.
bool showChoice(VerticalMenuState& s, int choice) {
  if (s.n == 0) return false;
  const int lastFirst = std::max(0, s.n - s.visible);
  const int before = s.first;
  if (s.first < 0 || s.first > lastFirst || choice <= s.first || choice > s.first + s.visible) {
    s.first = std::clamp(choice - 1, 0, lastFirst);
  }
  return s.first != before;
}

int lastNonEmpty(const console::Array<std::string>& items) {
  const int32_t upper = items.ubound();
  if (upper < 1) return 0;
  return toolkit::FindLastNonEmpty(items.from(1), static_cast<int16_t>(std::min<int32_t>(upper, INT16_MAX)));
}

void draw(const console::Array<std::string>& items, int16_t& choice, int16_t itemWidth, int16_t& lowestRow,
          const Colours& c) {
  VerticalMenuState& s = state();
  console::Runtime& run = console::rt();
  s.saved.clear();
  s.drawn = false;

  int16_t mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  toolkit::GetVideoInfo(mode, page, pageSize, rows, columns);
  s.screenRows = rows;
  toolkit::SetMouseRange(1, 1, rows, kScreenColumns);
  s.pixelRows = toolkit::MenuRowPixels(rows);

  const auto lastUsable = static_cast<int16_t>(rows - 1);
  if (lowestRow == 0 || lowestRow > lastUsable) lowestRow = lastUsable;

  s.top = run.cursorRow() + 1;
  s.left = run.cursorColumn();
  s.itemWidth = itemWidth;
  s.n = lastNonEmpty(items);
  s.bottom = s.top + s.n - 1;
  s.scrolls = s.bottom >= lowestRow;
  if (s.scrolls) {
    // A menu placed too low for even one item row still gets one.
    s.bottom = std::max(lowestRow - 1, s.top);
  }
  s.visible = s.bottom - s.top + 1;
  s.right = s.left + itemWidth + 3;

  const int savedTop = s.top - 1;
  const int savedBottom = s.bottom + 2;
  const int savedRight = s.right + 2;
  s.saved.assign(
      static_cast<size_t>(toolkit::RegionCells(static_cast<int16_t>(savedTop), static_cast<int16_t>(s.left),
                                               static_cast<int16_t>(savedBottom), static_cast<int16_t>(savedRight))),
      0);
  toolkit::SaveRegion(static_cast<int16_t>(savedTop), static_cast<int16_t>(s.left), static_cast<int16_t>(savedBottom),
                      static_cast<int16_t>(savedRight), s.saved);
  s.drawn = true;

  if (choice < 1 || choice > s.n) {
    choice = 1;
    s.first = 0;
  }
  if (choice > s.visible && s.first == 0) {
    s.first = std::min(choice - 1, s.n - s.visible);
  } else if (choice <= s.visible) {
    s.first = 0;
  }
  // An offset kept from an earlier display may not suit this list or
  // this choice; the bar must land inside the box.
  showChoice(s, choice);

  run.locate(std::nullopt, std::nullopt, false);
  const std::string border = console::repeat(itemWidth + 2, kHorizontal);
  printAt(savedTop, s.left, console::chr(kTopLeft) + border + console::chr(kTopRight), c.frame);
  const std::string lead = console::chr(kVertical) + " ";
  for (int y = s.top; y <= s.bottom && s.n > 0; ++y) {
    const int i = y - s.top + 1 + s.first;
    printAt(y, s.left, lead, c.frame);
    // The item is cut to the width shown and followed by one blank, the
    // same characters a redraw of the items leaves in those columns.
    std::string text = console::left(items(i), itemWidth);
    text.resize(static_cast<size_t>(itemWidth) + 1, ' ');
    printAt(y, s.left + 2, text, c.text);
    if (!s.scrolls) {
      printAt(y, s.right, console::chr(kVertical), c.frame);
    } else if (y == s.top) {
      printAt(y, s.right, console::chr(kUpArrow), c.scroll);
    } else if (y == s.bottom) {
      printAt(y, s.right, console::chr(kDownArrow), c.scroll);
    } else {
      printAt(y, s.right, console::chr(kTrack), c.scroll);
    }
  }
  printAt(s.bottom + 1, s.left, console::chr(kBottomLeft) + border + console::chr(kBottomRight), c.frame);

  toolkit::PaintRegion(static_cast<int16_t>(s.top), static_cast<int16_t>(s.right + 1),
                       static_cast<int16_t>(s.bottom + 1), static_cast<int16_t>(savedRight), kShadowAttribute);
  toolkit::PaintRegion(static_cast<int16_t>(savedBottom), static_cast<int16_t>(s.left + 2),
                       static_cast<int16_t>(savedBottom), static_cast<int16_t>(savedRight), kShadowAttribute);

  s.barRow = 0;
  s.thumbRow = 0;
  highlight(s, choice, c);
}

void removeBox(VerticalMenuState& s) {
  if (!s.drawn) return;
  toolkit::RestoreRegion(static_cast<int16_t>(s.top - 1), static_cast<int16_t>(s.left),
                         static_cast<int16_t>(s.bottom + 2), static_cast<int16_t>(s.right + 2), s.saved);
  s.saved.clear();
  s.drawn = false;
}

// --- the mouse ---------------------------------------------------------------

void saveDriverState(VerticalMenuState& s) {
  if (!s.haveDriverBuffer) {
    int16_t ax = static_cast<int16_t>(pc::mouse_fn::kStateSize), bx = 0, cx = 0, dx = 0;
    toolkit::MouseCall(ax, bx, cx, dx);
    if (bx <= 0) return;  // no driver, nothing to save
    s.driverBuffer = console::rt().machine().allocate(static_cast<uint16_t>(bx));
    s.haveDriverBuffer = true;
  }
  int16_t ax = static_cast<int16_t>(pc::mouse_fn::kSaveState), bx = 0, cx = 0;
  auto dx = static_cast<int16_t>(s.driverBuffer.offset);
  toolkit::MouseCall(ax, bx, cx, dx, s.driverBuffer.segment);
}

void restoreDriverState(const VerticalMenuState& s) {
  if (!s.haveDriverBuffer) return;
  int16_t ax = static_cast<int16_t>(pc::mouse_fn::kRestoreState), bx = 0, cx = 0;
  auto dx = static_cast<int16_t>(s.driverBuffer.offset);
  toolkit::MouseCall(ax, bx, cx, dx, s.driverBuffer.segment);
}

// A held button on an arrow or beyond the list's ends repeats its key:
// the first time about a quarter second after the press, then about
// twenty times a second.
void autoRepeat(VerticalMenuState& s, int16_t& choice, std::string& key, uint8_t scan, bool onArrow, bool newPress,
                double now) {
  if (now <= s.repeatTime + kRepeatSeconds) return;
  if (onArrow) {
    // The bar first goes next to the end it moves to, so the list
    // scrolls at once.
    if (scan == toolkit::scan::kUp && choice > s.first + 1) choice = static_cast<int16_t>(s.first + 2);
    if (scan == toolkit::scan::kDown && choice < s.first + s.visible - 1) {
      choice = static_cast<int16_t>(s.first + s.visible - 1);
    }
    choice = static_cast<int16_t>(std::clamp<int>(choice, s.first + 1, s.first + s.visible));
  }
  key = extendedKey(scan);
  s.repeatTime = now + (newPress ? kFirstRepeatDelay : 0.0F);
}

void dragThumb(VerticalMenuState& s, const console::Array<std::string>& items, int16_t& choice, int row,
               const Colours& c) {
  if (s.visible < 4) return;  // a track of one row has nowhere to drag to
  const int r = std::clamp(row, s.top + 1, s.bottom - 1);
  const float place =
      static_cast<float>(r - s.top - 1) / static_cast<float>(s.visible - 3) * static_cast<float>(s.n - 1);
  choice = static_cast<int16_t>(static_cast<int>(std::trunc(place)) + 1);
  s.first = std::min(choice - 1, s.n - s.visible);
  redrawItems(s, items);
  highlight(s, choice, c);
}

// What one pass read from the mouse driver.
struct MouseReading {
  int row;
  int column;
  int16_t buttons;  // the buttons down at the last query
  bool newPress;    // the left button was pressed since the last pass
  bool rightPress;  // the right button went down since the last pass
  double now;
};

// Acts on one reading. It may set key (to a key that a mouse action
// stands for) and move the choice. It returns early after putting an
// outside press back for the caller, and after a new right press, as the
// key handling comes next either way.
void actOnMouse(VerticalMenuState& s, const console::Array<std::string>& items, int16_t& choice, std::string& key,
                const Colours& c, const MouseReading& m) {
  const int row = m.row;
  const int column = m.column;
  const bool leftDown = (m.buttons & kLeftBit) != 0;

  if (m.newPress) {
    const int rightLimit = s.scrolls ? s.right : s.right - 1;
    s.inside = row >= s.top - 1 && row <= s.bottom + 1 && column >= s.left + 1 && column <= rightLimit;
    if (s.inside) {
      toolkit::SetMouseRange(static_cast<int16_t>(s.top - 1), static_cast<int16_t>(s.left + 1),
                             static_cast<int16_t>(s.bottom + 1), static_cast<int16_t>(rightLimit));
    }
  }
  // The right button pressed twice within half a second is Escape.
  if (m.rightPress) {
    const double previous = s.lastRight;
    s.lastRight = m.now;
    if (m.now - previous < kDoubleClickSeconds) key = std::string(1, kEscape);
    return;
  }

  if (m.newPress && !s.inside) {
    // Left pending for the caller once; the next pass that still finds it
    // drops it.
    if (!s.handedBack) {
      restoreDriverState(s);
      s.handedBack = true;
    } else {
      s.handedBack = false;
    }
    return;
  }
  // No press is pending any more (the caller took it, or it was dropped):
  // the next outside press is handed back again.
  if (!m.newPress) s.handedBack = false;
  if (!s.inside) return;

  if (m.newPress) s.pressed = true;
  if (m.newPress && s.scrolls && column == s.right && row > s.top && row < s.bottom) {
    s.onBar = true;
    if (row == s.thumbRow) {
      s.dragging = true;
      toolkit::SetMouseRange(static_cast<int16_t>(s.top + 1), static_cast<int16_t>(s.right),
                             static_cast<int16_t>(s.bottom - 1), static_cast<int16_t>(s.right));
    }
  }
  const bool moved = row != s.lastRow || column != s.lastColumn;

  // A move and the release after it may both come between two looks at
  // the mouse: the move is taken first, as it was made with the button
  // held.
  if (s.onBar) {
    if (s.dragging && row != s.lastRow) dragThumb(s, items, choice, row, c);
    if (!leftDown) {
      if (row > s.thumbRow) {
        key = extendedKey(toolkit::scan::kPgDn);
      } else if (row < s.thumbRow) {
        key = extendedKey(toolkit::scan::kPgUp);
      }
      s.onBar = s.dragging = s.pressed = false;
      freePointer(s);
    }
    return;
  }

  if (leftDown && s.scrolls && column == s.right && (row == s.top || row == s.bottom)) {
    autoRepeat(s, choice, key, row == s.top ? toolkit::scan::kUp : toolkit::scan::kDown, true, m.newPress, m.now);
  } else if (m.buttons == kLeftBit && s.scrolls && (row < s.top || row > s.bottom)) {
    autoRepeat(s, choice, key, row < s.top ? toolkit::scan::kUp : toolkit::scan::kDown, false, m.newPress, m.now);
  } else if (row >= s.top && row <= s.bottom && s.pressed && (moved || m.newPress) && s.n > 0) {
    // The button is held (or was, until a release seen together with this
    // move or press): the item under the pointer is highlighted.
    choice = static_cast<int16_t>(std::min(row - s.top + s.first + 1, s.n));
    highlight(s, choice, c);
  }

  if (!leftDown && s.pressed) {
    const bool overItem = row >= s.top && row <= s.bottom && column >= s.left + 1 && column <= s.right - 1;
    if (overItem) {
      if (m.now - s.clickTime < kDoubleClickSeconds) {
        key = std::string(1, kEnter);
        choice = s.clickChoice;
        s.clickTime = kLongAgo;  // a third click starts a new double click
      } else {
        s.clickTime = m.now;
        s.clickChoice = choice;
      }
    }
    // Released anywhere, the pointer is free again: it is not left
    // confined to the box after a release on a border or an arrow.
    s.pressed = false;
    freePointer(s);
  }
}

// The run-time's seconds timer, which starts again from 0 at midnight, as
// a time that goes on counting past it. So a single click after midnight
// is never taken for the second half of a double click from the day
// before, and a repeat due before midnight still falls due after it.
double menuTime(VerticalMenuState& s) {
  const float reading = console::rt().timer();
  if (reading < s.lastTimer) s.timerDays += kSecondsPerDay;
  s.lastTimer = reading;
  return static_cast<double>(reading) + s.timerDays;
}

void mousePass(const console::Array<std::string>& items, int16_t& choice, std::string& key, const Colours& c) {
  VerticalMenuState& s = state();
  saveDriverState(s);
  int16_t status = 0, count = 0, x = 0, y = 0;
  toolkit::GetMousePresses(kLeftButton, status, count, x, y);
  // The time of this look at the mouse is taken right after the press
  // query: a frontend on a virtual clock may move the clock on to its next
  // event during the state query that follows, and a release seen now
  // must not be dated by that later event.
  const double now = menuTime(s);
  // A right press is new when no button was seen down since the last one.
  // That is kept as a flag rather than as a time, as two presses within
  // one timer tick would otherwise look like one long press; and both
  // queries are looked at in turn, as a release and the next press may
  // each show in only one of them.
  bool rightPress = false;
  auto look = [&](int16_t down) {
    if ((down & kRightBit) != 0 && s.releasedSinceRight) {
      s.releasedSinceRight = false;
      rightPress = true;
    }
    if (down == 0) s.releasedSinceRight = true;
  };
  look(status);
  int16_t buttons = status;
  if (count == 0) {
    toolkit::GetMouseState(x, y, buttons);
    look(buttons);
  }
  const MouseReading m{y / s.pixelRows + 1, x / kColumnPixels + 1, buttons, count > 0, rightPress, now};
  actOnMouse(s, items, choice, key, c, m);
  s.lastRow = m.row;
  s.lastColumn = m.column;
}

// --- the keys ------------------------------------------------------------------

// Letters, digits and signs move the bar to the next item that starts with
// the key in either case, wrapping once to the top; nothing is chosen.
void searchItem(VerticalMenuState& s, const console::Array<std::string>& items, int16_t& choice, char k, bool& redraw) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(k)));
  auto matches = [&](int i) {
    const std::string& text = items(i);
    return !text.empty() && (text[0] == upper || text[0] == lower);
  };
  int found = 0;
  for (int i = choice + 1; i <= s.n && found == 0; ++i) {
    if (matches(i)) found = i;
  }
  if (found == 0 && choice > 1) {
    for (int i = 1; i <= choice && found == 0; ++i) {
      if (matches(i)) found = i;
    }
  }
  if (found == 0) return;
  choice = static_cast<int16_t>(found);
  const int before = s.first;
  if (choice > s.first + s.visible) {
    s.first = choice - s.visible;
  } else if (choice <= s.first) {
    s.first = choice - 1;
  }
  redraw = s.first != before;
}

void navigate(VerticalMenuState& s, int16_t& choice, uint8_t scan, bool& redraw) {
  switch (scan) {
    case toolkit::scan::kUp:
      if (choice > 1) {
        if (choice == s.first + 1) {
          --s.first;
          redraw = true;
        }
        --choice;
      } else if (!s.scrolls) {
        choice = static_cast<int16_t>(s.n);
      }
      break;
    case toolkit::scan::kDown:
      if (choice < s.n) {
        if (choice == s.first + s.visible) {
          ++s.first;
          redraw = true;
        }
        ++choice;
      } else if (!s.scrolls) {
        choice = 1;
      }
      break;
    case toolkit::scan::kPgUp:
      if (s.first > 0) {
        s.first = std::max(0, s.first - s.visible);
        choice = static_cast<int16_t>(s.barRow - s.top + s.first + 1);
        redraw = true;
      }
      break;
    case toolkit::scan::kPgDn:
      s.first = s.first + 2 * s.visible < s.n ? s.first + s.visible : s.n - s.visible;
      choice = static_cast<int16_t>(s.barRow - s.top + s.first + 1);
      redraw = true;
      break;
    case toolkit::scan::kHome:
      choice = 1;
      s.first = 0;
      redraw = true;
      break;
    case toolkit::scan::kEnd:
      choice = static_cast<int16_t>(s.n);
      s.first = s.n - s.visible;
      redraw = true;
      break;
    default: break;  // other extended keys change nothing
  }
}

}  // namespace

void VerticalMenu(const console::Array<std::string>& items, int16_t& choice, int16_t itemWidth, int16_t& lowestRow,
                  std::string& key, int16_t& action, const console::Array<int16_t>& colours) {
  VerticalMenuState& s = state();
  console::Runtime& run = console::rt();
  const MenuCall call = menuCall(action, s.drawn);
  if (call == MenuCall::Remove) {
    removeBox(s);
    return;
  }
  const Colours c = coloursFrom(colours);
  const bool modal = call == MenuCall::Modal;
  if (modal || call == MenuCall::Draw) {
    draw(items, choice, itemWidth, lowestRow, c);
  } else {
    if (choice < 1 || choice > s.n) choice = 1;
    // The caller may have moved the choice between calls.
    const bool scrolled = showChoice(s, choice);
    if (call == MenuCall::Redraw || scrolled) redrawItems(s, items);
    highlight(s, choice, c);
  }
  if (!modal) action = vertical::kPoll;

  for (;;) {
    key = run.inkey();
    mousePass(items, choice, key, c);

    if (key.empty()) {
      if (modal) continue;
      return;
    }
    if (key.size() == 1 && (key[0] == kEnter || key[0] == kEscape)) {
      if (modal) {
        removeBox(s);
      } else {
        action = vertical::kDone;
      }
      run.locate(std::nullopt, std::nullopt, true);
      return;
    }
    if (s.n > 0) {
      bool redraw = false;
      if (key.size() == 1 && key[0] >= kFirstSearchKey && key[0] <= kLastSearchKey) {
        searchItem(s, items, choice, key[0], redraw);
      } else if (key.size() == 2 && key[0] == '\0') {
        navigate(s, choice, static_cast<uint8_t>(key[1]), redraw);
      }
      if (redraw) redrawItems(s, items);
      highlight(s, choice, c);
    }
    if (!modal) return;
  }
}

}  // namespace menus
