// The pull-down menu bar on the emulated PC with the demonstration's menus:
// the bar, the box and its shadow, what the highlight skips, moving
// between menus with the screen put back under each box, letters and Alt,
// the mouse (dragging, clicking titles, releasing outside), the redraw
// after a changed item, and the hot keys of an idle bar.
#include "menus/pulldown.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/menus/menus_test_support.hpp"
#include "tests/menus/pulldown_sample.hpp"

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

constexpr int kBar = 0x30;
constexpr int kOpenTitle = 0x0b;  // 30h \ 16 + 8
constexpr int kFrame = 0x31;
constexpr int kItem = 0x30;
constexpr int kDisabled = 0x34;
constexpr int kHighlight = 0x1f;
constexpr int kShadow = 0x08;

// One bar and the variables a caller keeps for it.
struct Bar {
  explicit Bar(const std::vector<menus_test::SampleMenu>& list, int items = menus_test::kSampleItems) {
    menus_test::fillMenus(list, items, menus, status);
  }

  console::Array<std::string> menus;
  console::Array<int16_t> status;
  int16_t menu = 1;
  int16_t choice = 1;
  int16_t action = menus::pulldown::kDraw;
  std::string key;
  console::Array<int16_t> colours = colourTable();
  std::vector<std::string> keys;

  void call() {
    menus::PullDownMenu(menus, status, menu, choice, key, action, colours);
    if (!key.empty()) keys.push_back(key);
  }
  // Polls until the bar reports Enter or Escape.
  void pollUntilDone() {
    try {
      for (int pass = 0; pass < 10'000 && action != menus::pulldown::kDone; ++pass) call();
    } catch (const pc::ProgramExit&) {
      ADD_FAILURE() << "the key script ran out before Enter or Escape; keys handled: " << keys.size();
    }
    EXPECT_EQ(action, menus::pulldown::kDone);
  }
};

Bar sampleBar() { return Bar(menus_test::sampleMenus()); }

const std::string kBarText = " ≡  File  Edit  View  Search  Run  Debug  Calls" + std::string(33, ' ');

TEST(PullDownMenu, DrawsTheBarAndTheOpenMenuWithDisabledItemsSeparatorsAndShadow) {
  Rig rig("{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  Bar bar = sampleBar();
  bar.pollUntilDone();
  EXPECT_EQ(bar.key, kEscapeKey);
  EXPECT_FALSE(rig.cursorShown());

  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, 1, 1, 80), kBarText);
  EXPECT_EQ(attrs(v, 1, 1, 80), runs({{kBar, 3}, {kOpenTitle, 6}, {kBar, 71}}));

  // The File menu: width 15 (its longest item), box columns 4 to 22.
  EXPECT_EQ(text(v, 2, 4, 22), "╒" + repeat("═", 17) + "╕");
  const std::vector<std::string> file = menus_test::sampleMenus()[1].items;
  const std::vector<int> disabled = {4, 5, 6, 10, 12};
  for (int i = 1; i <= 16; ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const std::string& item = file[static_cast<size_t>(i - 1)];
    const int row = i + 2;
    if (item == "-") {
      EXPECT_EQ(text(v, row, 4, 22), "├" + repeat("─", 17) + "┤");
      EXPECT_EQ(attrs(v, row, 4, 22), runs({{kFrame, 19}}));
      continue;
    }
    EXPECT_EQ(text(v, row, 4, 22), "│ " + pad(item, 16) + "│");
    const bool off = std::find(disabled.begin(), disabled.end(), i) != disabled.end();
    const int length = static_cast<int>(item.size());
    if (i == 1) {
      EXPECT_EQ(attrs(v, row, 4, 22), runs({{kFrame, 1}, {kHighlight, 17}, {kFrame, 1}}));
    } else {
      EXPECT_EQ(attrs(v, row, 4, 22), runs({{kFrame, 2}, {off ? kDisabled : kItem, length}, {kFrame, 17 - length}}));
    }
  }
  EXPECT_EQ(text(v, 19, 4, 22), "└" + repeat("─", 17) + "┘");
  for (int r = 3; r <= 19; ++r) EXPECT_EQ(attrs(v, r, 23, 24), runs({{kShadow, 2}})) << "row " << r;
  EXPECT_EQ(attrs(v, 20, 6, 24), runs({{kShadow, 19}}));
  const std::vector<uint8_t> now = rig.pageBytes();
  EXPECT_EQ(now[(1 * 80 + 22) * 2 + 1], before[(1 * 80 + 22) * 2 + 1]) << "the shadow starts on row 3";
  EXPECT_EQ(now[(19 * 80 + 4) * 2 + 1], before[(19 * 80 + 4) * 2 + 1]) << "the shadow row starts at column 6";
  EXPECT_TRUE(std::equal(now.begin() + 20 * 160, now.end(), before.begin() + 20 * 160)) << "rows 21 to 25";

  bar.action = menus::pulldown::kRemove;
  bar.call();
  EXPECT_EQ(rig.pageBytes(), before);
}

struct KeyCase {
  int16_t menu, choice;
  const char* script;
  int16_t endMenu, endChoice;
  const std::string& key;
};

TEST(PullDownMenu, TheHighlightSkipsSeparatorsAndDisabledItemsAndWrapsAcrossItemsAndMenus) {
  const KeyCase cases[] = {
      {1, 1, "{Down}{Down}{Down}{Enter}", 1, 8, kEnterKey},  // past Save, Save As, Save All and the line
      {1, 1, "{End}{Down}{Enter}", 1, 1, kEnterKey},
      {1, 1, "{Up}{Enter}", 1, 16, kEnterKey},
      {1, 1, "{End}{Up}{Enter}", 1, 14, kEnterKey},
      {1, 9, "{Home}{Enter}", 1, 1, kEnterKey},
      {1, 1, "d{Enter}", 1, 14, kEnterKey},  // DOS Shell
      {1, 1, "e{Enter}", 1, 16, kEnterKey},  // Exit
      {1, 1, "s{Enter}", 1, 1, kEnterKey},   // every Save is disabled
      {1, 4, "{Enter}", 1, 1, kEnterKey},    // a disabled choice gives way to the first one that can be chosen
      {6, 3, "{Enter}", 6, 1, kEnterKey},
      {3, 1, "{Enter}", 3, 3, kEnterKey},  // View's first two items are disabled
      {6, 1, "{End}{Enter}", 6, 10, kEnterKey},
      {6, 1, "{Up}{Enter}", 6, 10, kEnterKey},
      {6, 1, "t{Enter}", 6, 9, kEnterKey},  // "  Trace On" starts with a blank
      {1, 1, "{Right}{Enter}", 2, 4, kEnterKey},
      {2, 4, "{Down}{Enter}", 2, 7, kEnterKey},
      {2, 4, "u{Enter}", 2, 4, kEnterKey},
      {1, 1, "{Left}{Enter}", 0, 0, kEnterKey},  // menu 0 has no items: its title is chosen
      {1, 1, "{Left}{Left}{Enter}", 7, 1, kEnterKey},
      {7, 1, "{Right}{Right}{Enter}", 1, 1, kEnterKey},
      {4, 1, "{Down}{F1}{Enter}", 4, 2, kEnterKey},
      {1, 3, "{Esc}", 1, 3, kEscapeKey},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.choice) + " " + c.script);
    Rig rig(c.script);
    Bar bar = sampleBar();
    bar.menu = c.menu;
    bar.choice = c.choice;
    bar.pollUntilDone();
    EXPECT_EQ(bar.key, c.key);
    EXPECT_EQ(bar.menu, c.endMenu);
    EXPECT_EQ(bar.choice, c.endChoice);
  }
}

TEST(PullDownMenu, MovingToAnotherMenuPutsBackTheScreenUnderThePreviousBox) {
  Rig rig("{Right}{Right}{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  Bar bar = sampleBar();
  bar.menu = 6;  // Debug, then Calls, then menu 0, which has no box
  bar.pollUntilDone();
  EXPECT_EQ(bar.menu, 0);
  EXPECT_EQ(bar.choice, 0);
  const std::vector<uint8_t> now = rig.pageBytes();
  EXPECT_TRUE(std::equal(now.begin() + 160, now.end(), before.begin() + 160)) << "rows 2 to 25 as they were";
  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, 1, 1, 80), kBarText);
  EXPECT_EQ(attrs(v, 1, 1, 80), runs({{kOpenTitle, 3}, {kBar, 77}})) << "only menu 0's title is shown open";
  bar.action = menus::pulldown::kRemove;
  bar.call();
  EXPECT_EQ(rig.pageBytes(), before);
}

std::vector<menus_test::SampleMenu> altMenus() {
  return {{"File", {"Open", "Save", "Search", "print", "Send"}, {}}, {"Other", {"One"}, {}}};
}

struct AltCase {
  const char* script;
  int16_t choice;
  const std::string& key;
};

TEST(PullDownMenu, ReleasingAltChoosesTheItemFoundWithAltAndALetter) {
  const AltCase cases[] = {
      {"{Alt down}s{Alt up}", 2, kEnterKey},
      {"{Alt down}ss{Alt up}", 3, kEnterKey},
      {"{Alt down}sss{Alt up}", 5, kEnterKey},
      {"{Alt+S}", 2, kEnterKey},                         // Alt for one key only
      {"{Alt down}p{Alt up}{Esc}", 1, kEscapeKey},       // "print" is stored in lower case
      {"{Alt down}{Down}{Alt up}{Esc}", 1, kEscapeKey},  // Alt and an arrow is no key at all
      {"s{Esc}", 2, kEscapeKey},                         // without Alt a letter only moves the highlight
  };
  for (const AltCase& c : cases) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script);
    Bar bar(altMenus(), 5);
    bar.menu = 0;
    bar.pollUntilDone();
    EXPECT_EQ(bar.key, c.key);
    EXPECT_EQ(bar.choice, c.choice);
  }
}

// Alt with a key that is no letter or digit stands for no key, even where
// its code, counted on from the Alt digits' 120-129, would name a letter
// that an item starts with.
TEST(PullDownMenu, AltWithACursorKeyTabOrF11FindsNoItem) {
  const std::vector<menus_test::SampleMenu> keys = {
      {"Keys", {"Begin", "Find", "Clear", "Trace", "Down", "Jump", "Last", "Go", "Zap", "Yes", "1 One"}, {}}};
  const char* noLetter[] = {"{Up}", "{Left}", "{Right}", "{Home}", "{PgUp}", "{Del}", "{Tab}", "{F11}", "{F12}"};
  for (const char* key : noLetter) {
    const std::string script = std::string("{Alt down}") + key + "{Alt up}{Esc}";
    SCOPED_TRACE(script);
    Rig rig(script);
    Bar bar(keys, 11);
    bar.menu = 0;
    bar.pollUntilDone();
    EXPECT_EQ(bar.keys, std::vector<std::string>{kEscapeKey});
    EXPECT_EQ(bar.choice, 1);
  }
  const AltCase found[] = {
      {"{Alt down}f{Alt up}", 2, kEnterKey}, {"{Alt+1}", 11, kEnterKey},  // Alt and a digit
  };
  for (const AltCase& c : found) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script);
    Bar bar(keys, 11);
    bar.menu = 0;
    bar.pollUntilDone();
    EXPECT_EQ(bar.key, c.key);
    EXPECT_EQ(bar.choice, c.choice);
  }
}

struct MouseCase {
  const char* script;
  int16_t menu, choice;
  const std::string& key;
};

TEST(PullDownMenu, TheMouseOpensMenusAndChoosesByDraggingAndReleasing) {
  const MouseCase cases[] = {
      // From the Edit title down to Paste.
      {"{press 1,12}{mouse 3,14}{mouse 6,14}{release 6,14}", 2, 4, kEnterKey},
      // Released over a disabled item: Enter with nothing chosen.
      {"{press 1,12}{mouse 6,14}{release 3,14}", 2, 0, kEnterKey},
      // Released outside the bar and the box.
      {"{press 1,12}{mouse 6,14}{release 20,60}", 2, 0, kEscapeKey},
      // A click on a title opens its menu with the first item that can be
      // chosen highlighted, and leaves it open.
      {"{click 1,18}{Enter}", 3, 3, kEnterKey},
      {"{click 1,18}{click 7,20}", 3, 5, kEnterKey},
      // A click on the title of a menu without items chooses it.
      {"{click 1,2}", 0, 0, kEnterKey},
      // A click on the bar past the titles keeps the open menu.
      {"{click 1,70}{Esc}", 1, 1, kEscapeKey},
      // A separator is no choice.
      {"{click 9,10}", 1, 0, kEnterKey},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script);
    Bar bar = sampleBar();
    bar.pollUntilDone();
    EXPECT_EQ(bar.key, c.key);
    EXPECT_EQ(bar.menu, c.menu);
    EXPECT_EQ(bar.choice, c.choice);
  }
}

TEST(PullDownMenu, WithoutTheMouseEntryTheMouseIsIgnored) {
  Rig rig("{press 1,12}{mouse 6,14}{release 6,14}{click 1,2}{Esc}");
  Bar bar = sampleBar();
  bar.colours(9) = 0;
  bar.pollUntilDone();
  EXPECT_EQ(bar.key, kEscapeKey);
  EXPECT_EQ(bar.menu, 1);
  EXPECT_EQ(bar.choice, 1);
  EXPECT_EQ(bar.keys.size(), 1U);
}

TEST(PullDownMenu, ACallWithActionTwoRedrawsTheChangedItemWhileTheMenuStaysOpen) {
  Rig rig("{Up}{Enter}{Enter}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  Bar bar = sampleBar();
  bar.menu = 2;
  bar.pollUntilDone();  // Up from Paste wraps to Syntax Checking
  ASSERT_EQ(bar.choice, 10);
  EXPECT_EQ(text(rig.view(), 12, 12, 28), "√ Syntax Checking");

  bar.menus(10, 2)[0] = ' ';
  bar.action = menus::pulldown::kRedraw;
  bar.keys.clear();
  bar.pollUntilDone();
  EXPECT_EQ(bar.keys, std::vector<std::string>{kEnterKey});
  EXPECT_EQ(bar.choice, 10);
  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, 12, 12, 28), "  Syntax Checking");
  EXPECT_EQ(attrs(v, 12, 11, 34), runs({{kHighlight, 24}})) << "the item is still highlighted";

  bar.action = menus::pulldown::kRemove;
  bar.call();
  EXPECT_EQ(rig.pageBytes(), before);
}

// --- hot keys of an idle bar ------------------------------------------------------

TEST(PullDownHotKey, AltAndATitlesFirstLetterOrAPressOnTheBarNamesAMenu) {
  auto host = std::make_unique<menus_test::StepHost>();
  Rig rig(std::move(host));
  std::vector<menus_test::SampleMenu> list = menus_test::sampleMenus();
  list.push_back({"  2nd", {"x"}, {}});
  list.push_back({"   ", {"y"}, {}});
  Bar bar(list);

  int16_t init = 1;
  int16_t menu = 99;
  struct Case {
    std::string key;
    int16_t menu;
  };
  const Case cases[] = {
      {menus_test::extended(33), 1},   // Alt+F
      {menus_test::extended(18), 2},   // Alt+E
      {menus_test::extended(31), 4},   // Alt+S
      {menus_test::extended(19), 5},   // Alt+R
      {menus_test::extended(46), 7},   // Alt+C
      {menus_test::extended(121), 8},  // Alt+2: the title's first non-blank character
      {menus_test::extended(45), -1},  // Alt+X: no title starts with X
      {menus_test::extended(0), -1},   // no hot key, although menu 0 and the blank title have none
      {"f", -1},                       // an ordinary key
      {"", -1},
  };
  for (const Case& c : cases) {
    menus::PullDownHotKey(c.key, bar.menus, menu, init);
    EXPECT_EQ(init, 0);
    EXPECT_EQ(menu, c.menu) << "scan code " << (c.key.size() == 2 ? int{static_cast<uint8_t>(c.key[1])} : -1);
  }

  // A button held on row 1 over a title's area (its characters and a blank
  // on each side) names that menu, whatever the key.
  rig.machine.mouse().hostMove((16 - 1) * 8, 0);  // column 16: the blank left of View
  rig.machine.mouse().hostButtons(2);
  menus::PullDownHotKey(menus_test::extended(33), bar.menus, menu, init);
  EXPECT_EQ(menu, 3);
  rig.machine.mouse().hostMove((48 - 1) * 8, 0);  // the blank right of Calls
  menus::PullDownHotKey("", bar.menus, menu, init);
  EXPECT_EQ(menu, 7);
  rig.machine.mouse().hostMove((48 - 1) * 8, 8);  // row 2
  menus::PullDownHotKey("", bar.menus, menu, init);
  EXPECT_EQ(menu, -1);
  rig.machine.mouse().hostButtons(0);
  rig.machine.mouse().hostMove((12 - 1) * 8, 0);
  menus::PullDownHotKey("", bar.menus, menu, init);
  EXPECT_EQ(menu, -1) << "no button is down";
}

// --- at rest ------------------------------------------------------------------------

// The bar polled while nothing happens draws nothing, with any menu open:
// no cell of video memory changes, not even for a moment (the highlight
// painted off and on again would show as a flickering bar), and no
// drawing time is spent, also on a CGA.
TEST(PullDownMenu, AtRestItChangesNoCellAndSpendsNoDrawingTime) {
  for (const pc::AdapterKind adapter : {pc::AdapterKind::Vga, pc::AdapterKind::Cga}) {
    for (int16_t menu = 0; menu <= menus_test::kSampleMenus; ++menu) {
      SCOPED_TRACE(std::string(adapter == pc::AdapterKind::Vga ? "VGA" : "CGA") + ", menu " + std::to_string(menu));
      auto host = std::make_unique<menus_test::WatchHost>();
      menus_test::WatchHost& watch = *host;
      Rig rig(std::move(host), adapter, 1.0);
      Bar bar = sampleBar();
      bar.menu = menu;
      bar.call();
      watch.watch(rig.machine);
      for (int pass = 0; pass < 50; ++pass) bar.call();
      EXPECT_EQ(watch.changedLooks, 0) << "the screen changed while the bar rested";
      EXPECT_EQ(watch.drawingNotices, 0) << "the bar spent drawing time at rest";
      EXPECT_TRUE(bar.keys.empty());
    }
  }
}

// The same seen from a terminal: the frames presented while the bar rests
// with the Edit menu open make the terminal frontend send nothing. Without
// the mouse the bar polls only the keyboard, so the frame presented when
// drawing time passes after a poll is not followed at once by a mouse
// poll's frame: a bar painted off and on again would be seen.
TEST(PullDownMenu, AtRestATerminalIsSentNoByte) {
  for (const pc::AdapterKind adapter : {pc::AdapterKind::Vga, pc::AdapterKind::Cga}) {
    SCOPED_TRACE(adapter == pc::AdapterKind::Vga ? "VGA" : "CGA");
    Rig rig(menus_test::restingScript(150), adapter, true, Rig::kNoon, 1.0);
    Bar bar = sampleBar();
    bar.colours = colourTable(false);
    bar.menu = 2;
    bar.call();
    const size_t rest = rig.headless().frames().size();
    for (int pass = 0; pass < 100; ++pass) bar.call();
    const std::string sent = menus_test::terminalBytesFrom(rig.headless().frames(), rest);
    EXPECT_EQ(sent.size(), 0U) << rig.headless().frames().size() - rest << " frames presented at rest";
  }
}

}  // namespace
