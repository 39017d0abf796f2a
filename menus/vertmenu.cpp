#include "menus/vertmenu.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "menus/vertmenu_mouse.hpp"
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

// The left button's number for the press query.
constexpr int16_t kLeftButton = 1;

constexpr double kSecondsPerDay = 24.0 * 60 * 60;

// Everything the menu keeps between calls. One menu at a time, per program.
struct VerticalMenuState {
  bool drawn = false;
  std::vector<int16_t> saved;  // rows top - 1 .. bottom + 2, columns left .. right + 2

  // Geometry, fixed when the menu is drawn (the scroll offset moves): item
  // rows top .. bottom, the borders on the rows above and below them, the
  // left border at column left and the right border (or scroll bar) at
  // column right.
  vertical_mouse::Layout box;
  int itemWidth = 0;
  int barRow = 0;         // the highlighted row, 0 for none
  int16_t barColour = 0;  // the colour it was painted in
  int thumbRow = 0;       // the scroll thumb's row, 0 for none
  int16_t screenRows = 0;
  int pixelRows = toolkit::kCellPixels;

  vertical_mouse::State mouse;
  // The seconds timer starts again from 0 at midnight. The mouse's times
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

// Moves the bar (and the thumb) to the choice. Only what moves is
// painted: a menu polled at rest draws nothing, so it costs no drawing
// time and a frame presented meanwhile never catches a cell in between.
void highlight(VerticalMenuState& s, int16_t choice, const Colours& c) {
  if (s.box.items == 0) return;
  const int bar = choice + s.box.top - s.box.first - 1;
  const int barLeft = s.box.left + 1;
  const int barRight = s.box.left + s.itemWidth + 2;
  if (bar != s.barRow || c.bar != s.barColour) {
    if (s.barRow != 0 && s.barRow != bar) paintRow(s.barRow, barLeft, barRight, c.text);
    paintRow(bar, barLeft, barRight, c.bar);
    s.barRow = bar;
    s.barColour = c.bar;
  }
  if (!s.box.scrolls) return;
  const int thumb = vertical_mouse::thumbRowFor(s.box, choice);
  if (thumb == s.thumbRow) return;
  if (s.thumbRow != 0) printAt(s.thumbRow, s.box.right, console::chr(kTrack), c.scroll);
  if (thumb != 0) printAt(thumb, s.box.right, console::chr(kThumb), c.scroll);
  s.thumbRow = thumb;
}

// Prints the visible items again, characters only, so the bar stays.
void redrawItems(const VerticalMenuState& s, const console::Array<std::string>& items) {
  if (s.box.items == 0) return;
  console::rt().locate(s.box.top, s.box.left + 2);
  toolkit::PrintArrayPage(items.from(s.box.first + 1), static_cast<int16_t>(s.box.visible), 1,
                          static_cast<int16_t>(s.itemWidth), kKeepAttributes, kActivePage);
}

// The scroll offset that shows the choice: kept when it already does,
// otherwise the choice goes to the top row (or as far up as the end of
// the list allows). Returns whether it changed.
bool showChoice(VerticalMenuState& s, int choice) {
  if (s.box.items == 0) return false;
  const int lastFirst = std::max(0, s.box.items - s.box.visible);
  const int before = s.box.first;
  if (s.box.first < 0 || s.box.first > lastFirst || choice <= s.box.first || choice > s.box.first + s.box.visible) {
    s.box.first = std::clamp(choice - 1, 0, lastFirst);
  }
  return s.box.first != before;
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

  s.box.top = run.cursorRow() + 1;
  s.box.left = run.cursorColumn();
  s.itemWidth = itemWidth;
  s.box.items = lastNonEmpty(items);
  s.box.bottom = s.box.top + s.box.items - 1;
  s.box.scrolls = s.box.bottom >= lowestRow;
  if (s.box.scrolls) {
    // A menu placed too low for even one item row still gets one.
    s.box.bottom = std::max(lowestRow - 1, s.box.top);
  }
  s.box.visible = s.box.bottom - s.box.top + 1;
  s.box.right = s.box.left + itemWidth + 3;

  const int savedTop = s.box.top - 1;
  const int savedBottom = s.box.bottom + 2;
  const int savedRight = s.box.right + 2;
  s.saved.assign(
      static_cast<size_t>(toolkit::RegionCells(static_cast<int16_t>(savedTop), static_cast<int16_t>(s.box.left),
                                               static_cast<int16_t>(savedBottom), static_cast<int16_t>(savedRight))),
      0);
  toolkit::SaveRegion(static_cast<int16_t>(savedTop), static_cast<int16_t>(s.box.left),
                      static_cast<int16_t>(savedBottom), static_cast<int16_t>(savedRight), s.saved);
  s.drawn = true;

  if (choice < 1 || choice > s.box.items) {
    choice = 1;
    s.box.first = 0;
  }
  if (choice > s.box.visible && s.box.first == 0) {
    s.box.first = std::min(choice - 1, s.box.items - s.box.visible);
  } else if (choice <= s.box.visible) {
    s.box.first = 0;
  }
  // An offset kept from an earlier display may not suit this list or
  // this choice; the bar must land inside the box.
  showChoice(s, choice);

  run.locate(std::nullopt, std::nullopt, false);
  const std::string border = console::repeat(itemWidth + 2, kHorizontal);
  printAt(savedTop, s.box.left, console::chr(kTopLeft) + border + console::chr(kTopRight), c.frame);
  const std::string lead = console::chr(kVertical) + " ";
  for (int y = s.box.top; y <= s.box.bottom && s.box.items > 0; ++y) {
    const int i = y - s.box.top + 1 + s.box.first;
    printAt(y, s.box.left, lead, c.frame);
    // The item is cut to the width shown and followed by one blank, the
    // same characters a redraw of the items leaves in those columns.
    std::string text = console::left(items(i), itemWidth);
    text.resize(static_cast<size_t>(itemWidth) + 1, ' ');
    printAt(y, s.box.left + 2, text, c.text);
    if (!s.box.scrolls) {
      printAt(y, s.box.right, console::chr(kVertical), c.frame);
    } else if (y == s.box.top) {
      printAt(y, s.box.right, console::chr(kUpArrow), c.scroll);
    } else if (y == s.box.bottom) {
      printAt(y, s.box.right, console::chr(kDownArrow), c.scroll);
    } else {
      printAt(y, s.box.right, console::chr(kTrack), c.scroll);
    }
  }
  printAt(s.box.bottom + 1, s.box.left, console::chr(kBottomLeft) + border + console::chr(kBottomRight), c.frame);

  toolkit::PaintRegion(static_cast<int16_t>(s.box.top), static_cast<int16_t>(s.box.right + 1),
                       static_cast<int16_t>(s.box.bottom + 1), static_cast<int16_t>(savedRight), kShadowAttribute);
  toolkit::PaintRegion(static_cast<int16_t>(savedBottom), static_cast<int16_t>(s.box.left + 2),
                       static_cast<int16_t>(savedBottom), static_cast<int16_t>(savedRight), kShadowAttribute);

  s.barRow = 0;
  s.thumbRow = 0;
  highlight(s, choice, c);
}

void removeBox(VerticalMenuState& s) {
  if (!s.drawn) return;
  toolkit::RestoreRegion(static_cast<int16_t>(s.box.top - 1), static_cast<int16_t>(s.box.left),
                         static_cast<int16_t>(s.box.bottom + 2), static_cast<int16_t>(s.box.right + 2), s.saved);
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

// Does what a pass of the mouse asks for.
void apply(VerticalMenuState& s, const console::Array<std::string>& items, int16_t& choice, std::string& key,
           const Colours& c, const vertical_mouse::Effects& e) {
  const vertical_mouse::Layout& box = s.box;
  if (e.handBack) restoreDriverState(s);
  if (e.confineToBox) {
    toolkit::SetMouseRange(static_cast<int16_t>(box.top - 1), static_cast<int16_t>(box.left + 1),
                           static_cast<int16_t>(box.bottom + 1), static_cast<int16_t>(box.insideRight()));
  }
  if (e.confineToTrack) {
    toolkit::SetMouseRange(static_cast<int16_t>(box.top + 1), static_cast<int16_t>(box.right),
                           static_cast<int16_t>(box.bottom - 1), static_cast<int16_t>(box.right));
  }
  if (e.first) {
    s.box.first = *e.first;
    redrawItems(s, items);
  }
  if (e.highlight) highlight(s, *e.highlight, c);
  if (e.choice) choice = *e.choice;
  if (!e.key.empty()) key = e.key;
  if (e.freePointer) freePointer(s);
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
  vertical_mouse::Reading r;
  r.pressButtons = status;
  r.newPress = count > 0;
  // The time of this look at the mouse is taken right after the press
  // query: a frontend on a virtual clock may move the clock on to its next
  // event during the state query that follows, and a release seen now
  // must not be dated by that later event.
  r.now = menuTime(s);
  if (count == 0) {
    int16_t buttons = 0;
    toolkit::GetMouseState(x, y, buttons);
    r.stateButtons = buttons;
  }
  r.row = y / s.pixelRows + 1;
  r.column = x / kColumnPixels + 1;
  apply(s, items, choice, key, c, vertical_mouse::step(s.mouse, s.box, choice, r));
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
  for (int i = choice + 1; i <= s.box.items && found == 0; ++i) {
    if (matches(i)) found = i;
  }
  if (found == 0 && choice > 1) {
    for (int i = 1; i <= choice && found == 0; ++i) {
      if (matches(i)) found = i;
    }
  }
  if (found == 0) return;
  choice = static_cast<int16_t>(found);
  const int before = s.box.first;
  if (choice > s.box.first + s.box.visible) {
    s.box.first = choice - s.box.visible;
  } else if (choice <= s.box.first) {
    s.box.first = choice - 1;
  }
  redraw = s.box.first != before;
}

void navigate(VerticalMenuState& s, int16_t& choice, uint8_t scan, bool& redraw) {
  switch (scan) {
    case toolkit::scan::kUp:
      if (choice > 1) {
        if (choice == s.box.first + 1) {
          --s.box.first;
          redraw = true;
        }
        --choice;
      } else if (!s.box.scrolls) {
        choice = static_cast<int16_t>(s.box.items);
      }
      break;
    case toolkit::scan::kDown:
      if (choice < s.box.items) {
        if (choice == s.box.first + s.box.visible) {
          ++s.box.first;
          redraw = true;
        }
        ++choice;
      } else if (!s.box.scrolls) {
        choice = 1;
      }
      break;
    case toolkit::scan::kPgUp:
      if (s.box.first > 0) {
        s.box.first = std::max(0, s.box.first - s.box.visible);
        choice = static_cast<int16_t>(s.barRow - s.box.top + s.box.first + 1);
        redraw = true;
      }
      break;
    case toolkit::scan::kPgDn:
      s.box.first =
          s.box.first + 2 * s.box.visible < s.box.items ? s.box.first + s.box.visible : s.box.items - s.box.visible;
      choice = static_cast<int16_t>(s.barRow - s.box.top + s.box.first + 1);
      redraw = true;
      break;
    case toolkit::scan::kHome:
      choice = 1;
      s.box.first = 0;
      redraw = true;
      break;
    case toolkit::scan::kEnd:
      choice = static_cast<int16_t>(s.box.items);
      s.box.first = s.box.items - s.box.visible;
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
    if (choice < 1 || choice > s.box.items) choice = 1;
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
    if (s.box.items > 0) {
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
