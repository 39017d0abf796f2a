#include "menus/pulldown.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "menus/pulldown_mouse.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/pc/cp437.hpp"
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

// The bar is row 1, the box's top border row 2, item i on row i + 2.
constexpr int kBarRow = 1;
constexpr int kBoxTop = 2;
constexpr int kItemRowOffset = 2;
// The saved screen holds four rows more than the tallest possible menu
// has items: the bar, the top border, the bottom border and the shadow.
constexpr int kRowsBesideItems = 4;

// Indices into the caller's colour table.
constexpr int kBarColour = 1;
constexpr int kFrameColour = 2;
constexpr int kItemColour = 3;
constexpr int kDisabledColour = 4;
constexpr int kHighlightColour = 5;
constexpr int kMouseEntry = 9;
// The open title: the bar's background as a bright foreground on black.
constexpr int kBackgroundStep = 16;
constexpr int kBrightForeground = 8;

// Frame characters: a double top over single sides, a single separator
// and bottom.
constexpr int kTopLeft = pc::glyph::kDoubleSingleTopLeft;
constexpr int kTopRight = pc::glyph::kDoubleSingleTopRight;
constexpr int kDoubleHorizontal = pc::glyph::kDoubleHorizontal;
constexpr int kVertical = pc::glyph::kSingleVertical;
constexpr int kSeparatorLeft = pc::glyph::kSingleTeeRight;
constexpr int kSeparatorRight = pc::glyph::kSingleTeeLeft;
constexpr int kSingleHorizontal = pc::glyph::kSingleHorizontal;
constexpr int kBottomLeft = pc::glyph::kSingleBottomLeft;
constexpr int kBottomRight = pc::glyph::kSingleBottomRight;

constexpr std::string_view kSeparator = "-";
constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr int16_t kLeftBit = 1;
constexpr int16_t kLeftButton = 1;

// The keys that Alt and a key give, by their Alt scan codes: the character
// at position p (from 1) is the key whose Alt scan code is p; Alt and a
// digit give 120-129, which stand for positions 1-10. Blanks mark scan
// codes of keys that are not letters or digits.
constexpr std::string_view kAltTable = "1234567890     QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
constexpr int kFirstAltDigitScan = 120;
constexpr int kAltDigits = 10;

// Alt and a letter that found an item arm the choice; releasing Alt then
// chooses the item.
enum class AltChoice : uint8_t { None, Armed };

// What the bar keeps between calls. One bar at a time, per program.
struct PullDownState {
  bool initialised = false;
  std::vector<int16_t> saved;  // rows 1 .. savedRows, all 80 columns
  int savedRows = 0;
  int16_t monitor = 0;
  int16_t screenRows = 0;
  int pixelRows = toolkit::kCellPixels;

  // The open menu: its title's area on the bar and its box.
  bool open = false;
  int openMenu = 0;
  int titleLeft = 0;  // the blank left of the title
  int titleLength = 0;
  int n = 0;      // items
  int width = 0;  // the longest item
  int boxLeft = 0;
  int shownChoice = 0;      // the highlighted item of the box, 0 for none
  int16_t shownColour = 0;  // the colour it was painted in

  AltChoice alt = AltChoice::None;
  int lastRow = 0;  // the pointer's cell at the last pass
  int lastColumn = 0;
  pulldown_mouse::State drag = pulldown_mouse::State::Idle;
};

PullDownState& state() { return console::rt().local<PullDownState>(); }

// The tables and colours of one call.
struct Menus {
  const console::Array<std::string>& table;
  const console::Array<int16_t>& status;
  const console::Array<int16_t>& colours;

  int lastItemRow() const { return table.ubound(1); }
  int lastMenu() const { return table.ubound(2); }
  const std::string& title(int m) const { return table(0, m); }
  const std::string& item(int i, int m) const { return table(i, m); }

  int itemCount(int m) const {
    int n = 0;
    while (n < lastItemRow() && !table(n + 1, m).empty()) ++n;
    return n;
  }
  bool selectable(int i, int m, int n) const {
    return i >= 1 && i <= n && table(i, m) != kSeparator && status(i, m) == 0;
  }
  int firstSelectable(int m, int n) const {
    for (int i = 1; i <= n; ++i) {
      if (selectable(i, m, n)) return i;
    }
    return 0;
  }
  bool mouse() const { return colours(kMouseEntry) != 0; }
};

// The column just left of title m: titles are two blanks apart and the
// first one starts at column 2.
int titleLeftOf(const console::Array<std::string>& table, int m) {
  int left = 1;
  for (int k = 0; k < m; ++k) left += static_cast<int>(table(0, k).size()) + 2;
  return left;
}

// The title whose area (its characters and a blank on each side) holds
// the column, or -1.
int titleAt(const console::Array<std::string>& table, int column) {
  for (int m = 0; m <= table.ubound(2); ++m) {
    const int left = titleLeftOf(table, m);
    const int length = static_cast<int>(table(0, m).size());
    if (column >= left && column <= left + length + 1) return m;
  }
  return -1;
}

void printAt(const PullDownState& s, std::string_view text, int16_t colour, int row, int column) {
  toolkit::PrintAt(text, colour, static_cast<int16_t>(-s.monitor), static_cast<int16_t>(row),
                   static_cast<int16_t>(column));
}

void paint(int top, int left, int bottom, int right, int16_t colour) {
  toolkit::PaintRegion(static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                       static_cast<int16_t>(right), colour);
}

void restoreRows(const PullDownState& s, int from, int to) {
  to = std::min(to, s.savedRows);
  if (to < from) return;
  const auto cells = std::span<const int16_t>(s.saved).subspan(static_cast<size_t>((from - 1) * kScreenColumns));
  toolkit::RestoreRegion(static_cast<int16_t>(from), 1, static_cast<int16_t>(to), kScreenColumns, cells);
}

void closeMenu(PullDownState& s, const Menus& t) {
  if (!s.open) return;
  restoreRows(s, kBoxTop, s.n + kRowsBesideItems);
  paint(kBarRow, s.titleLeft, kBarRow, s.titleLeft + s.titleLength + 1, t.colours(kBarColour));
  s.open = false;
}

// Moves the highlight to the choice. Only a move is painted: the bar
// painted off and on again at every poll would flicker, and a menu at
// rest costs no drawing time.
void highlight(PullDownState& s, const Menus& t, int16_t choice) {
  if (!s.open || t.firstSelectable(s.openMenu, s.n) == 0) return;
  if (choice == s.shownChoice && t.colours(kHighlightColour) == s.shownColour) return;
  const int from = s.boxLeft + 1;
  const int to = s.boxLeft + s.width + 2;
  if (s.shownChoice >= 1 && s.shownChoice <= s.n) {
    const int row = s.shownChoice + kItemRowOffset;
    paint(row, from, row, to, t.colours(kItemColour));
  }
  if (choice >= 1 && choice <= s.n) {
    const int row = choice + kItemRowOffset;
    paint(row, from, row, to, t.colours(kHighlightColour));
  }
  s.shownChoice = choice;
  s.shownColour = t.colours(kHighlightColour);
}

// Opens menu m (closing the one that is open when it is another menu, or
// always when `reopen` is set) and draws its box; the choice becomes one
// that can be chosen, or 0.
void openMenu(PullDownState& s, const Menus& t, int16_t m, int16_t& choice, bool reopen) {
  if (s.open && (m != s.openMenu || reopen)) closeMenu(s, t);

  s.openMenu = m;
  s.titleLeft = titleLeftOf(t.table, m);
  s.titleLength = static_cast<int>(t.title(m).size());
  s.n = t.itemCount(m);
  s.width = 0;
  for (int i = 1; i <= s.n; ++i) s.width = std::max(s.width, static_cast<int>(t.item(i, m).size()));
  s.boxLeft = s.titleLeft;
  // A box that would reach past the screen moves left until its right
  // border is on column 80.
  if (s.width + s.boxLeft + 3 >= kScreenColumns) s.boxLeft = kScreenColumns - s.width - 3;
  s.open = true;
  s.shownChoice = 0;

  paint(kBarRow, s.titleLeft, kBarRow, s.titleLeft + s.titleLength + 1,
        static_cast<int16_t>(t.colours(kBarColour) / kBackgroundStep + kBrightForeground));

  if (choice != 0 && !t.selectable(choice, m, s.n)) choice = 0;
  if (choice == 0) choice = static_cast<int16_t>(t.firstSelectable(m, s.n));
  if (s.n == 0) return;

  const int16_t frame = t.colours(kFrameColour);
  const int inner = s.width + 2;
  const int right = s.boxLeft + s.width + 3;
  toolkit::HideMouse();
  printAt(s, console::chr(kTopLeft) + console::repeat(inner, kDoubleHorizontal) + console::chr(kTopRight), frame,
          kBoxTop, s.boxLeft);
  const std::string blankRow = console::chr(kVertical) + console::spaces(inner) + console::chr(kVertical);
  const std::string separator =
      console::chr(kSeparatorLeft) + console::repeat(inner, kSingleHorizontal) + console::chr(kSeparatorRight);
  for (int i = 1; i <= s.n; ++i) {
    const int row = i + kItemRowOffset;
    const std::string& text = t.item(i, m);
    if (text == kSeparator) {
      printAt(s, separator, frame, row, s.boxLeft);
      continue;
    }
    printAt(s, blankRow, frame, row, s.boxLeft);
    const int16_t colour = t.status(i, m) != 0 ? t.colours(kDisabledColour) : t.colours(kItemColour);
    printAt(s, text, colour, row, s.boxLeft + 2);
  }
  printAt(s, console::chr(kBottomLeft) + console::repeat(inner, kSingleHorizontal) + console::chr(kBottomRight), frame,
          s.n + kItemRowOffset + 1, s.boxLeft);
  toolkit::ShowMouse();

  // The shadow, without the cells beyond column 80.
  const int shadowRight = std::min(right + 2, kScreenColumns);
  if (right + 1 <= kScreenColumns) {
    paint(kItemRowOffset + 1, right + 1, s.n + kItemRowOffset + 1, shadowRight, kShadowAttribute);
  }
  paint(s.n + kRowsBesideItems, s.boxLeft + 2, s.n + kRowsBesideItems, shadowRight, kShadowAttribute);
}

void initialise(PullDownState& s, const Menus& t, int16_t menu, int16_t& choice) {
  s.saved.clear();
  s.open = false;
  s.drag = pulldown_mouse::State::Idle;
  s.monitor = toolkit::DetectMonitor();
  int16_t mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  toolkit::GetVideoInfo(mode, page, pageSize, rows, columns);
  s.screenRows = rows;

  s.savedRows = std::clamp(t.lastItemRow() + kRowsBesideItems, 1, static_cast<int>(rows));
  s.saved.assign(static_cast<size_t>(s.savedRows * kScreenColumns), 0);
  toolkit::SaveRegion(1, 1, static_cast<int16_t>(s.savedRows), kScreenColumns, s.saved);
  s.initialised = true;

  std::string bar = console::spaces(kScreenColumns);
  for (int m = 0; m <= t.lastMenu(); ++m) {
    const int at = titleLeftOf(t.table, m);  // the title starts one column after this, 1-based
    if (at >= kScreenColumns) break;
    console::midAssign(bar, at + 1, t.title(m));
  }
  printAt(s, bar, t.colours(kBarColour), kBarRow, 1);

  if (t.mouse()) toolkit::SetMouseRange(1, 1, rows, kScreenColumns);
  s.pixelRows = toolkit::MenuRowPixels(rows);
  openMenu(s, t, menu, choice, true);
}

// The key that Alt and an extended key stand for, or "" for none. The
// codes above the Alt digits' (Alt with a cursor key, Tab, F11 or F12)
// stand for none: counted on from the digits, they would land on letters,
// and Alt and an arrow would find, and on Alt's release choose, an item.
std::string altKey(uint8_t scan) {
  if (scan >= kFirstAltDigitScan + kAltDigits) return {};
  const int position = scan >= kFirstAltDigitScan ? scan - (kFirstAltDigitScan - 1) : scan;
  if (position < 1 || position > static_cast<int>(kAltTable.size())) return {};
  const char c = kAltTable[static_cast<size_t>(position - 1)];
  if (c == ' ') return {};
  return std::string(1, c);
}

// What lies under the pointer.
pulldown_mouse::Spot spotAt(const PullDownState& s, const Menus& t, int row, int column) {
  using Where = pulldown_mouse::Spot::Kind;
  const bool overItem = s.open && row >= kItemRowOffset + 1 && row <= s.n + kItemRowOffset && column >= s.boxLeft + 1 &&
                        column <= s.boxLeft + s.width + 1;
  if (overItem) {
    const int i = row - kItemRowOffset;
    return {Where::Item, t.selectable(i, s.openMenu, s.n) ? i : 0};
  }
  if (row == kBarRow) return {Where::Bar, titleAt(t.table, column)};
  return {Where::Elsewhere, 0};
}

// Does what a look at the mouse asks for.
void apply(PullDownState& s, const Menus& t, int16_t& menu, int16_t& choice, std::string& key,
           const pulldown_mouse::Action& a) {
  using Kind = pulldown_mouse::Action::Kind;
  // The title under the pointer: the choice becomes 0, and when it is
  // another menu that menu opens (with its first item that can be chosen
  // highlighted).
  auto takeTitle = [&](int m) {
    choice = 0;
    if (m == menu) return;
    menu = static_cast<int16_t>(m);
    openMenu(s, t, menu, choice, false);
  };
  switch (a.kind) {
    case Kind::None: return;
    case Kind::Point:
      choice = static_cast<int16_t>(a.index);
      highlight(s, t, choice);
      return;
    case Kind::OpenTitle:
      takeTitle(a.index);
      highlight(s, t, choice);
      return;
    case Kind::Choose:
      choice = static_cast<int16_t>(a.index);
      key = std::string(1, kEnter);
      return;
    case Kind::ChooseTitle: {
      // Released over another title than the one the drag opened last.
      if (a.index >= 0 && a.index != menu) takeTitle(a.index);
      const int first = t.firstSelectable(s.openMenu, s.n);
      if (first == 0) {
        key = std::string(1, kEnter);  // the title itself is chosen
      } else {
        choice = static_cast<int16_t>(first);
      }
      return;
    }
    case Kind::Leave: key = std::string(1, kEscape); return;
  }
}

// The mouse: the left button held and moved (or newly pressed) picks the
// item or title under the pointer; its release chooses.
void mousePass(PullDownState& s, const Menus& t, int16_t& menu, int16_t& choice, std::string& key) {
  int16_t status = 0, count = 0, x = 0, y = 0;
  toolkit::GetMousePresses(kLeftButton, status, count, x, y);
  int16_t buttons = status;
  if (count == 0) toolkit::GetMouseState(x, y, buttons);
  const int row = y / s.pixelRows + 1;
  const int column = x / kColumnPixels + 1;
  const pulldown_mouse::Reading r{(buttons & kLeftBit) != 0, (buttons & ~kLeftBit) != 0, count > 0,
                                  row != s.lastRow || column != s.lastColumn};
  s.lastRow = row;
  s.lastColumn = column;
  for (const auto look : {pulldown_mouse::Look::Hold, pulldown_mouse::Look::Release}) {
    apply(s, t, menu, choice, key, pulldown_mouse::step(s.drag, look, r, spotAt(s, t, row, column)));
  }
}

// Moves the choice among the items that can be chosen: Up, Down, Home, End.
void moveChoice(const PullDownState& s, const Menus& t, int16_t& choice, uint8_t scan) {
  const int m = s.openMenu;
  const int n = s.n;
  auto sel = [&](int i) { return t.selectable(i, m, n); };
  switch (scan) {
    case toolkit::scan::kUp: {
      // From no choice, Up starts at the bottom.
      const int from = choice == 0 ? n + 1 : choice;
      for (int step = 1; step <= n; ++step) {
        const int i = ((from - 1 - step) % n + n) % n + 1;
        if (sel(i)) {
          choice = static_cast<int16_t>(i);
          return;
        }
      }
      return;
    }
    case toolkit::scan::kDown:
      for (int step = 1; step <= n; ++step) {
        const int i = ((choice - 1 + step) % n + n) % n + 1;
        if (sel(i)) {
          choice = static_cast<int16_t>(i);
          return;
        }
      }
      return;
    case toolkit::scan::kHome: choice = static_cast<int16_t>(t.firstSelectable(m, n)); return;
    case toolkit::scan::kEnd:
      for (int i = n; i >= 1; --i) {
        if (sel(i)) {
          choice = static_cast<int16_t>(i);
          return;
        }
      }
      return;
    default: return;
  }
}

// A character moves the choice to the next item that can be chosen and
// starts with it as stored (so items that start with a blank or a
// lower-case letter are not reached), wrapping once to the top.
bool searchItem(const PullDownState& s, const Menus& t, int16_t& choice, char k) {
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
  const int m = s.openMenu;
  for (int step = 1; step <= s.n; ++step) {
    const int i = (choice + step - 1) % s.n + 1;
    if (t.selectable(i, m, s.n) && t.item(i, m)[0] == wanted) {
      choice = static_cast<int16_t>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

void PullDownMenu(const console::Array<std::string>& table, const console::Array<int16_t>& status, int16_t& menu,
                  int16_t& choice, std::string& key, int16_t& action, const console::Array<int16_t>& colours) {
  PullDownState& s = state();
  const Menus t{table, status, colours};
  console::Runtime& run = console::rt();
  run.locate(std::nullopt, std::nullopt, false);

  const MenuCall call = menuCall(action, s.initialised);
  if (call == MenuCall::Remove) {
    if (!s.initialised) return;
    restoreRows(s, 1, s.savedRows);
    s.saved.clear();
    s.initialised = false;
    s.open = false;
    return;
  }
  const bool modal = call == MenuCall::Modal;
  if (modal || call == MenuCall::Draw) {
    initialise(s, t, menu, choice);
  } else if (call == MenuCall::Redraw || !s.open || menu != s.openMenu) {
    openMenu(s, t, menu, choice, false);
  }
  highlight(s, t, choice);
  if (!modal) action = pulldown::kPoll;

  for (;;) {
    key = run.inkey();
    // Releasing Alt after Alt and a letter found an item chooses it.
    const bool altHeld = toolkit::AltKeyDown() != 0;
    if (!altHeld && s.alt == AltChoice::Armed) {
      key = std::string(1, kEnter);
      s.alt = AltChoice::None;
    }

    if (t.mouse()) mousePass(s, t, menu, choice, key);

    if (altHeld && key.size() == 2 && key[0] == '\0') key = altKey(static_cast<uint8_t>(key[1]));

    if (key.size() == 1 && key[0] == kEnter) {
      if (modal) {
        restoreRows(s, 1, s.savedRows);
        s.saved.clear();
        s.initialised = false;
        s.open = false;
      } else {
        action = pulldown::kDone;
      }
      return;
    }
    if (key.size() == 1 && key[0] == kEscape) {
      if (!modal) action = pulldown::kDone;
      return;
    }

    const bool hasSelectable = s.open && t.firstSelectable(s.openMenu, s.n) != 0;
    if (key.size() == 1) {
      if (hasSelectable && searchItem(s, t, choice, key[0]) && altHeld) s.alt = AltChoice::Armed;
    } else if (key.size() == 2 && key[0] == '\0') {
      const auto scan = static_cast<uint8_t>(key[1]);
      if (scan == toolkit::scan::kLeft || scan == toolkit::scan::kRight) {
        const int count = t.lastMenu() + 1;
        const int step = scan == toolkit::scan::kLeft ? -1 : 1;
        menu = static_cast<int16_t>(((menu + step) % count + count) % count);
        choice = 0;
        openMenu(s, t, menu, choice, modal);
      } else if (hasSelectable) {
        moveChoice(s, t, choice, scan);
      }
    }
    highlight(s, t, choice);
    if (!modal) return;
  }
}

void PullDownHotKey(std::string_view key, const console::Array<std::string>& table, int16_t& menu, int16_t& init) {
  struct HotKeys {
    std::vector<uint8_t> codes;  // per title, 0 for none
  };
  HotKeys& hot = console::rt().local<HotKeys>();
  if (init != 0) {
    hot.codes.clear();
    for (int m = 0; m <= table.ubound(2); ++m) {
      const std::string& title = table(0, m);
      const size_t at = title.find_first_not_of(' ');
      uint8_t code = 0;
      if (at != std::string::npos) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(title[at])));
        if (c >= '1' && c <= '9') {
          code = static_cast<uint8_t>(kFirstAltDigitScan + (c - '1'));
        } else if (c == '0') {
          code = static_cast<uint8_t>(kFirstAltDigitScan + kAltDigits - 1);
        } else if (c >= 'A' && c <= 'Z') {
          code = static_cast<uint8_t>(kAltTable.find(c) + 1);
        }
      }
      hot.codes.push_back(code);
    }
    init = 0;
  }

  menu = -1;
  // A scan code of 0 (Ctrl+Break's key) is no hot key, also for titles
  // that have none.
  if (key.size() == 2 && key[0] == '\0' && key[1] != '\0') {
    const auto scan = static_cast<uint8_t>(key[1]);
    const auto it = std::find(hot.codes.begin(), hot.codes.end(), scan);
    if (it != hot.codes.end()) menu = static_cast<int16_t>(it - hot.codes.begin());
  }
  int16_t x = 0, y = 0, buttons = 0;
  toolkit::GetMouseState(x, y, buttons);
  if (buttons != 0 && y / toolkit::kCellPixels + 1 == kBarRow) {
    const int m = titleAt(table, x / kColumnPixels + 1);
    if (m >= 0) menu = static_cast<int16_t>(m);
  }
}

}  // namespace menus
