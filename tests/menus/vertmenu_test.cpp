// The vertical menu on the emulated PC: its box, shadow and the screen it
// puts back; the keys, with wrap-around and letter search; the scrolling
// list with its arrows, track and thumb; and the mouse: double clicks, the
// right button as Escape, presses outside the box left for the caller,
// the scroll bar and the thumb.
#include "menus/vertmenu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/menus/menus_test_support.hpp"
#include "toolkit/input.hpp"

namespace {

using menus_test::attrs;
using menus_test::colourTable;
using menus_test::kEnterKey;
using menus_test::kEscapeKey;
using menus_test::pad;
using menus_test::repeat;
using menus_test::Rig;
using menus_test::runs;
using menus_test::text;

constexpr int kFrame = 0x31;
constexpr int kText = 0x30;
constexpr int kBar = 0x1f;
constexpr int kScroll = 0x13;  // the frame colour 31h with its two halves exchanged
constexpr int kShadow = 0x08;

console::Array<std::string> mainMenu() {
  return menus_test::stringArray({"About Zelvaron Software", "Pull Down Menus", "Lotus Menus", "Editor Demonstration",
                                  "File Browsing", "Spread Sheet Demonstration", "Calculator", "Calendar", "Exit"});
}

// Twenty items with different first letters, for the scrolling list.
const std::vector<std::string> kAlphabet = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",   "Foxtrot", "Golf",
                                            "Hotel", "India", "Juliett", "Kilo",  "Lima",   "Mike",    "November",
                                            "Oscar", "Papa",  "Quebec",  "Romeo", "Sierra", "Tango"};
console::Array<std::string> alphabet() {
  console::Array<std::string> a(console::Bounds{0, 24});  // trailing empty elements are not items
  for (size_t i = 0; i < kAlphabet.size(); ++i) a(static_cast<int32_t>(i + 1)) = kAlphabet[i];
  return a;
}

// One menu and the variables a caller keeps for it.
struct Menu {
  explicit Menu(console::Array<std::string> list) : items(std::move(list)) {}

  console::Array<std::string> items;
  int16_t width = 26;
  int16_t lowest = 24;
  int16_t choice = 1;
  int16_t action = menus::vertical::kDraw;
  std::string key;
  console::Array<int16_t> colours = colourTable();
  std::vector<std::string> keys;  // every key a pass handled, in order

  void call() {
    menus::VerticalMenu(items, choice, width, lowest, key, action, colours);
    if (!key.empty()) keys.push_back(key);
  }
  // Polls until the menu reports Enter or Escape.
  void pollUntilDone() {
    try {
      for (int pass = 0; pass < 10'000 && action != menus::vertical::kDone; ++pass) call();
    } catch (const pc::ProgramExit&) {
      ADD_FAILURE() << "the key script ran out before Enter or Escape; keys handled: " << keys.size();
    }
    EXPECT_EQ(action, menus::vertical::kDone);
  }
  int count(const std::string& k) const {
    int n = 0;
    for (const auto& seen : keys) n += seen == k ? 1 : 0;
    return n;
  }
};

// The cells outside a rectangle that differ from `before`.
int changedOutside(Rig& rig, const std::vector<uint8_t>& before, int top, int left, int bottom, int right) {
  const std::vector<uint8_t> now = rig.pageBytes();
  int changed = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r >= top && r <= bottom && c >= left && c <= right) continue;
      const size_t at = static_cast<size_t>(((r - 1) * 80 + (c - 1)) * 2);
      changed += (now[at] != before[at] || now[at + 1] != before[at + 1]) ? 1 : 0;
    }
  }
  return changed;
}

TEST(VerticalMenu, DrawsADoubleFramedBoxWithItsShadowAndPutsTheScreenBackExactly) {
  Rig rig("{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  rig.setCursor(7, 26);
  Menu m(mainMenu());
  m.choice = 0;  // taken as 1
  m.pollUntilDone();
  EXPECT_EQ(m.key, kEscapeKey);
  EXPECT_EQ(m.choice, 1);
  EXPECT_TRUE(rig.cursorShown()) << "the cursor is shown again after Escape";

  const pc::TextView v = rig.view();
  // The box: columns 26 (left border) to 55 (left + width + 3), rows 7 to
  // 17; nine items need no scroll bar above row 24.
  EXPECT_EQ(text(v, 7, 26, 55), "╔" + repeat("═", 28) + "╗");
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(text(v, 7 + i, 26, 55), "║ " + pad(m.items(i), 27) + "║");
    if (i == 1) {
      EXPECT_EQ(attrs(v, 8, 26, 55), runs({{kFrame, 1}, {kBar, 28}, {kFrame, 1}}));
    } else {
      EXPECT_EQ(attrs(v, 7 + i, 26, 55), runs({{kFrame, 2}, {kText, 27}, {kFrame, 1}}));
    }
  }
  EXPECT_EQ(text(v, 17, 26, 55), "╚" + repeat("═", 28) + "╝");
  EXPECT_EQ(attrs(v, 7, 26, 55), runs({{kFrame, 30}}));
  EXPECT_EQ(attrs(v, 17, 26, 55), runs({{kFrame, 30}}));
  // The shadow: columns 56-57 from row 8 to 17 and row 18 from column 28,
  // attributes only.
  for (int r = 8; r <= 17; ++r) EXPECT_EQ(attrs(v, r, 56, 57), runs({{kShadow, 2}})) << "row " << r;
  EXPECT_EQ(attrs(v, 18, 28, 57), runs({{kShadow, 30}}));
  const std::vector<uint8_t> now = rig.pageBytes();
  auto cell = [](int row, int column) { return static_cast<size_t>(((row - 1) * 80 + (column - 1)) * 2); };
  for (int r = 8; r <= 18; ++r) {
    EXPECT_EQ(now[cell(r, 56)], before[cell(r, 56)]) << "the shadow keeps the characters, row " << r;
    EXPECT_EQ(now[cell(r, 57)], before[cell(r, 57)]) << "the shadow keeps the characters, row " << r;
  }
  for (int c = 26; c <= 27; ++c) {
    EXPECT_EQ(now[cell(18, c) + 1], before[cell(18, c) + 1]) << "the shadow row starts at column 28, not " << c;
  }
  EXPECT_EQ(changedOutside(rig, before, 7, 26, 18, 57), 0);

  m.action = menus::vertical::kRemove;
  m.call();
  EXPECT_EQ(rig.pageBytes(), before);
}

struct KeyCase {
  const char* script;
  int16_t choice;
};

TEST(VerticalMenu, KeysMoveTheBarWrapAtTheEndsOfAShortListAndSearchByLetter) {
  const KeyCase cases[] = {
      {"{Enter}", 1},
      {"{Up}{Enter}", 9},         // from the first item to the last
      {"{End}{Down}{Enter}", 1},  // and back
      {"{Down}{Down}{Up}{Enter}", 2},
      {"{PgDn}{Enter}", 1},       // a list that does not scroll has no pages
      {"c{Enter}", 7},            // Calculator
      {"cc{Enter}", 8},           // Calendar
      {"ccc{Enter}", 7},          // round again
      {"C{Enter}", 7},            // either case
      {"ee{Enter}", 9},           // Editor, then Exit
      {"q{Enter}", 1},            // no item starts with q
      {"{F1}{Right}{Enter}", 1},  // other extended keys do nothing
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script);
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.pollUntilDone();
    EXPECT_EQ(m.key, kEnterKey);
    EXPECT_EQ(m.choice, c.choice);
    // The bar is on the chosen item's row and only there.
    const pc::TextView v = rig.view();
    for (int i = 1; i <= 9; ++i) {
      EXPECT_EQ(attrs(v, 7 + i, 28, 54), runs({{i == c.choice ? kBar : kText, 27}})) << "item " << i;
    }
  }
}

TEST(VerticalMenu, ModalUseKeepsControlUntilEnterAndRemovesItself) {
  Rig rig("{Up}{Down}{Down}{Enter}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  rig.setCursor(7, 26);
  Menu m(mainMenu());
  m.action = menus::vertical::kModal;
  m.call();
  EXPECT_EQ(m.key, kEnterKey);
  EXPECT_EQ(m.choice, 2) << "Up wrapped to Exit, Down back to About, Down went on to Pull Down Menus";
  EXPECT_EQ(m.action, menus::vertical::kModal);
  EXPECT_EQ(rig.pageBytes(), before);
  EXPECT_TRUE(rig.cursorShown());
}

TEST(VerticalMenu, TheLowestRowIsKeptOnTheScreenAndWrittenBack) {
  for (const int16_t given : {int16_t{0}, int16_t{40}}) {
    Rig rig("{Esc}");
    rig.setCursor(2, 1);
    Menu m(mainMenu());
    m.lowest = given;
    m.pollUntilDone();
    EXPECT_EQ(m.lowest, 24) << given;
  }
}

// --- scrolling -------------------------------------------------------------------

// Twenty items at row 3, column 10, width 12, lowest row 12: item rows 4 to
// 11 (eight visible), the scroll bar in column 25.
Menu scrollingMenu() {
  Menu m(alphabet());
  m.width = 12;
  m.lowest = 12;
  return m;
}

TEST(VerticalMenu, AListThatDoesNotFitGetsArrowsATrackAndADiamondThumb) {
  Rig rig("{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  rig.setCursor(3, 10);
  Menu m = scrollingMenu();
  m.pollUntilDone();
  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, 3, 10, 25), "╔" + repeat("═", 14) + "╗");
  const char* bar[] = {"↑", "♦", "▓", "▓", "▓", "▓", "▓", "↓"};
  for (int r = 4; r <= 11; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(text(v, r, 10, 24), "║ " + pad(kAlphabet[static_cast<size_t>(r - 4)], 13));
    EXPECT_EQ(text(v, r, 25, 25), bar[r - 4]);
    EXPECT_EQ(attrs(v, r, 25, 25), runs({{kScroll, 1}}));
  }
  EXPECT_EQ(text(v, 12, 10, 25), "╚" + repeat("═", 14) + "╝");
  EXPECT_EQ(attrs(v, 13, 12, 27), runs({{kShadow, 16}}));
  EXPECT_EQ(changedOutside(rig, before, 3, 10, 13, 27), 0);
  m.action = menus::vertical::kRemove;
  m.call();
  EXPECT_EQ(rig.pageBytes(), before);
}

struct ScrollCase {
  const char* script;
  int16_t choice;
  int first;  // items above the visible part
  int thumbRow;
};

TEST(VerticalMenu, ScrollingKeysMoveTheListTheBarAndTheThumb) {
  const ScrollCase cases[] = {
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Esc}", 8, 0, 7},
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Esc}", 9, 1, 7},  // the bar stays on the bottom row
      {"{Up}{Esc}", 1, 0, 5},                                              // no wrap in a scrolling list
      {"{End}{Down}{Esc}", 20, 12, 10},
      {"{End}{Up}{Esc}", 19, 12, 10},
      {"{PgDn}{Esc}", 9, 8, 7},
      {"{PgDn}{PgDn}{Esc}", 13, 12, 8},
      {"{PgDn}{PgDn}{PgDn}{Esc}", 13, 12, 8},
      {"{PgDn}{PgDn}{PgUp}{Esc}", 5, 4, 6},
      {"{Down}{Down}{Down}{PgDn}{Esc}", 12, 8, 8},  // the bar keeps its screen row
      {"{End}{Home}{Esc}", 1, 0, 5},
      {"p{Esc}", 16, 8, 9},   // Papa, below the visible part, comes to the bottom row
      {"pb{Esc}", 2, 1, 5},   // Bravo, above it, comes to the top row
      {"pp{Esc}", 16, 8, 9},  // the only item with P stays
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script);
    rig.setCursor(3, 10);
    Menu m = scrollingMenu();
    m.pollUntilDone();
    EXPECT_EQ(m.choice, c.choice);
    const pc::TextView v = rig.view();
    for (int r = 4; r <= 11; ++r) {
      const int item = r - 4 + c.first;
      EXPECT_EQ(text(v, r, 12, 24), pad(kAlphabet[static_cast<size_t>(item)], 13)) << "row " << r;
      const bool onBar = item + 1 == c.choice;
      EXPECT_EQ(attrs(v, r, 12, 24), runs({{onBar ? kBar : kText, 13}})) << "row " << r;
      EXPECT_EQ(text(v, r, 25, 25), r == 4 ? "↑" : r == 11 ? "↓" : r == c.thumbRow ? "♦" : "▓") << "row " << r;
    }
  }
}

TEST(VerticalMenu, ItemsLongerThanTheWidthAreCutTheSameWayWhenTheListScrolls) {
  Rig rig("{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Esc}");
  rig.setCursor(3, 10);
  Menu m = scrollingMenu();
  m.width = 5;  // "Charlie" and "November" are longer
  m.pollUntilDone();
  const pc::TextView v = rig.view();
  for (int r = 4; r <= 11; ++r) {
    const std::string& item = kAlphabet[static_cast<size_t>(r - 3)];
    EXPECT_EQ(text(v, r, 12, 17), pad(item.substr(0, 5), 6)) << "row " << r;
  }
}

// --- the mouse ----------------------------------------------------------------------

TEST(VerticalMenu, OneClickHighlightsAnItemAndADoubleClickChoosesIt) {
  {
    Rig rig("{click 10,30}{click 10,30}");
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.pollUntilDone();
    EXPECT_EQ(m.key, kEnterKey);
    EXPECT_EQ(m.choice, 3);
    EXPECT_EQ(m.keys.size(), 1U) << "the first click chose nothing";
  }
  {
    // The second click comes too late for a double click; it only moves
    // the highlight.
    Rig rig("{click 10,30}{wait 600}{click 12,40}{Esc}");
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.pollUntilDone();
    EXPECT_EQ(m.key, kEscapeKey);
    EXPECT_EQ(m.count(kEnterKey), 0);
    EXPECT_EQ(m.choice, 5);
    EXPECT_EQ(attrs(rig.view(), 12, 27, 54), runs({{kBar, 28}}));
    EXPECT_EQ(attrs(rig.view(), 10, 27, 54), runs({{kText, 28}}));
  }
  {
    // A double click chooses the item of the first click.
    Rig rig("{click 10,30}{click 11,30}");
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.pollUntilDone();
    EXPECT_EQ(m.key, kEnterKey);
    EXPECT_EQ(m.choice, 3);
  }
}

TEST(VerticalMenu, TheRightButtonPressedTwiceWithinHalfASecondIsEscape) {
  {
    Rig rig("{rclick 20,5}{rclick 20,5}");
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.pollUntilDone();
    EXPECT_EQ(m.key, kEscapeKey);
  }
  {
    Rig rig("{rclick 20,5}{wait 600}{rclick 20,5}{Enter}");
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.pollUntilDone();
    EXPECT_EQ(m.key, kEnterKey);
    EXPECT_EQ(m.count(kEscapeKey), 0);
  }
}

// A left click outside the box, made while the menu reads the keyboard,
// before it looks at the mouse.
menus_test::StepHost::Step clickAt(int row, int column) {
  return [row, column](pc::Machine& machine) {
    machine.mouse().hostMove((column - 1) * 8, (row - 1) * 8);
    machine.mouse().hostButtons(1);
    machine.mouse().hostButtons(0);
  };
}

TEST(VerticalMenu, APressOutsideTheBoxIsLeftForTheCallerOnceAndThenDropped) {
  auto host = std::make_unique<menus_test::StepHost>();
  menus_test::StepHost& steps = *host;
  Rig rig(std::move(host));
  rig.setCursor(7, 26);
  Menu m(mainMenu());
  int16_t status = 0, count = 0, x = 0, y = 0;

  // The caller takes the press with its own query.
  steps.steps.push_back(clickAt(20, 5));
  m.call();
  EXPECT_EQ(m.key, "");
  toolkit::GetMousePresses(1, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 4 * 8);
  EXPECT_EQ(y, 19 * 8);

  // The caller does not take it: the next call drops it.
  steps.steps.push_back(clickAt(22, 70));
  m.call();
  m.call();
  toolkit::GetMousePresses(1, status, count, x, y);
  EXPECT_EQ(count, 0);

  // Another press is handed back again.
  steps.steps.push_back(clickAt(2, 2));
  m.call();
  toolkit::GetMousePresses(1, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(m.choice, 1) << "no press outside moves the highlight";
  EXPECT_EQ(m.action, menus::vertical::kPoll);
}

TEST(VerticalMenu, AClickOnTheTrackPagesAndTheThumbCanBeDragged) {
  {
    Rig rig("{press 8,25}{wait 100}{release 8,25}{Esc}");  // below the thumb
    rig.setCursor(3, 10);
    Menu m = scrollingMenu();
    m.pollUntilDone();
    EXPECT_EQ(m.count(menus_test::extended(toolkit::scan::kPgDn)), 1);
    EXPECT_EQ(m.choice, 9);
    EXPECT_EQ(text(rig.view(), 4, 12, 16), "India");
  }
  {
    Rig rig("{End}{press 6,25}{wait 100}{release 6,25}{Esc}");  // above the thumb on row 10
    rig.setCursor(3, 10);
    Menu m = scrollingMenu();
    m.pollUntilDone();
    EXPECT_EQ(m.count(menus_test::extended(toolkit::scan::kPgUp)), 1);
    EXPECT_EQ(m.choice, 12);
    EXPECT_EQ(text(rig.view(), 4, 12, 15), "Echo");
  }
  {
    Rig rig("{press 5,25}{mouse 7,25}{mouse 10,25}{release 10,25}{Esc}");
    rig.setCursor(3, 10);
    Menu m = scrollingMenu();
    m.pollUntilDone();
    EXPECT_EQ(m.keys, std::vector<std::string>{kEscapeKey}) << "releasing on the thumb is no page key";
    EXPECT_EQ(m.choice, 20);
    const pc::TextView v = rig.view();
    EXPECT_EQ(text(v, 4, 12, 15), "Mike");
    EXPECT_EQ(text(v, 10, 25, 25), "♦");
    EXPECT_EQ(text(v, 5, 25, 25), "▓");
    EXPECT_EQ(attrs(v, 11, 11, 24), runs({{kBar, 14}}));
  }
}

TEST(VerticalMenu, HoldingTheButtonOnAnArrowRepeatsItsKeyAfterAPause) {
  std::string script = "{press 11,25}";
  constexpr int kMoves = 16;  // 30 ms apart: about half a second held
  for (int i = 0; i < kMoves; ++i) script += "{mouse 11,25}";
  script += "{release 11,25}{Esc}";
  Rig rig(script);
  rig.setCursor(3, 10);
  Menu m = scrollingMenu();
  m.pollUntilDone();
  const int downs = m.count(menus_test::extended(toolkit::scan::kDown));
  EXPECT_GE(downs, 3);
  EXPECT_LT(downs, kMoves / 2) << "a quarter second before the first repeat, then one a tick at most";
  // The first repeat brought the bar to the bottom row, every later one
  // scrolled the list by one.
  EXPECT_EQ(m.choice, 7 + downs);
  EXPECT_EQ(text(rig.view(), 4, 12, 23), pad(kAlphabet[static_cast<size_t>(m.choice - 8)], 12));
}

// The seconds timer starts again from 0 at midnight. A click before it
// and one three seconds later, after it, are two single clicks; and a held
// arrow repeats after midnight as it did before.
TEST(VerticalMenu, MidnightMakesNoDoubleClickAndDoesNotStopTheRepeat) {
  constexpr uint64_t kBeforeMidnight = pc::kMicrosPerDay - 2 * pc::kMicrosPerSecond;  // 23:59:58
  {
    Rig rig("{click 10,30}{wait 3000}{click 16,30}{Esc}", pc::AdapterKind::Vga, true, kBeforeMidnight);
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.pollUntilDone();
    EXPECT_EQ(m.count(kEnterKey), 0) << "the second click chose something";
    EXPECT_EQ(m.key, kEscapeKey);
    EXPECT_EQ(m.choice, 9) << "the second click highlights Exit";
  }
  {
    std::string hold = "{press 11,25}";
    constexpr int kMoves = 16;  // about half a second held on the down arrow
    for (int i = 0; i < kMoves; ++i) hold += "{mouse 11,25}";
    hold += "{release 11,25}{Esc}";
    Rig rig(hold + "{wait 3000}" + hold, pc::AdapterKind::Vga, true, kBeforeMidnight);
    rig.setCursor(3, 10);
    Menu m = scrollingMenu();
    m.pollUntilDone();
    EXPECT_GE(m.count(menus_test::extended(toolkit::scan::kDown)), 3) << "before midnight";
    m.keys.clear();
    m.action = menus::vertical::kDraw;
    rig.setCursor(3, 10);
    m.pollUntilDone();
    EXPECT_GE(m.count(menus_test::extended(toolkit::scan::kDown)), 3) << "after midnight";
  }
}

// --- at rest ------------------------------------------------------------------------

// A menu polled while nothing happens draws nothing: no cell of video
// memory changes, not even for a moment, and no drawing time is spent,
// with and without a scroll bar, also on a CGA (where every cell written
// waits for a retrace).
TEST(VerticalMenu, AtRestItChangesNoCellAndSpendsNoDrawingTime) {
  for (const pc::AdapterKind adapter : {pc::AdapterKind::Vga, pc::AdapterKind::Cga}) {
    for (const bool scrolling : {false, true}) {
      SCOPED_TRACE(std::string(adapter == pc::AdapterKind::Vga ? "VGA" : "CGA") + (scrolling ? ", scrolling" : ""));
      auto host = std::make_unique<menus_test::WatchHost>();
      menus_test::WatchHost& watch = *host;
      Rig rig(std::move(host), adapter, 1.0);
      rig.setCursor(3, 10);
      Menu m = scrolling ? scrollingMenu() : Menu(mainMenu());
      m.choice = 3;
      m.call();
      watch.watch(rig.machine);
      for (int pass = 0; pass < 100; ++pass) m.call();
      EXPECT_EQ(watch.changedLooks, 0) << "the screen changed while the menu rested";
      EXPECT_EQ(watch.drawingNotices, 0) << "the menu spent drawing time at rest";
      EXPECT_TRUE(m.keys.empty());
    }
  }
}

// The same seen from a terminal: the frames presented while the menu
// rests make the terminal frontend send nothing.
TEST(VerticalMenu, AtRestATerminalIsSentNoByte) {
  for (const pc::AdapterKind adapter : {pc::AdapterKind::Vga, pc::AdapterKind::Cga}) {
    SCOPED_TRACE(adapter == pc::AdapterKind::Vga ? "VGA" : "CGA");
    Rig rig(menus_test::restingScript(150), adapter, true, Rig::kNoon, 1.0);
    rig.setCursor(7, 26);
    Menu m(mainMenu());
    m.call();
    const size_t rest = rig.headless().frames().size();
    for (int pass = 0; pass < 100; ++pass) m.call();
    const std::string sent = menus_test::terminalBytesFrom(rig.headless().frames(), rest);
    EXPECT_EQ(sent.size(), 0U) << rig.headless().frames().size() - rest << " frames presented at rest";
  }
}

TEST(VerticalMenu, AButtonHeldOverTheItemsDragsTheHighlight) {
  Rig rig("{press 8,30}{mouse 9,30}{mouse 11,40}{release 11,40}{Esc}");
  rig.setCursor(7, 26);
  Menu m(mainMenu());
  m.pollUntilDone();
  EXPECT_EQ(m.keys, std::vector<std::string>{kEscapeKey});
  EXPECT_EQ(m.choice, 4);
}

}  // namespace
