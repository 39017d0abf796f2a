// The two-line menu on the emulated PC: the layout of the demonstration's
// ten commands, its colours, the keys (wrapping, letters, Escape), pages
// that replace each other whole, and the two rows put back exactly.
#include "menus/lts2menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menus/menus_test_support.hpp"

namespace {

using menus_test::attrs;
using menus_test::pad;
using menus_test::Rig;
using menus_test::runs;
using menus_test::text;
using menus_test::viewOf;

const std::vector<std::string> kItems = {"Worksheet", "Range", "Copy", "Move",   "File",
                                         "Print",     "Graph", "Data", "System", "Quit"};
const std::vector<std::string> kPrompts = {
    "Global, Insert, Delete, Column, Erase, Titles, Window, Status, Page",
    "Format, Label, Erase, Name, Justify, Protect, Input, Value, Transpose",
    "Copy a cell or range of cells",
    "Move a cell or range of cells",
    "Retrieve, Save, Combine, Xtract, Erase, List, Import, Directory",
    "Output a range to the printer or a print file",
    "Create a graph",
    "Fill, Table, Sort, Query, Distribution, Matrix, Regression, Parse",
    "Invoke the DOS Command Interpreter",
    "End 1-2-3 session (Have you saved your work?)",
};

console::Array<std::string> arrayOf(const std::vector<std::string>& values) {
  console::Array<std::string> a(console::Bounds{0, static_cast<int32_t>(values.size())});
  for (size_t i = 0; i < values.size(); ++i) a(static_cast<int32_t>(i + 1)) = values[i];
  return a;
}

constexpr int16_t kWhite = 15;

TEST(TwoLineMenu, ShowsTheCommandsSideBySideWithTheHighlightedOnesDescriptionBelow) {
  Rig rig("{Right}{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  rig.setCursor(1, 1);
  const console::Array<std::string> items = arrayOf(kItems);
  const console::Array<std::string> prompts = arrayOf(kPrompts);
  int16_t choice = 7;
  menus::TwoLineMenu(items, prompts, choice, kWhite);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(rig.pageBytes(), before) << "both rows as they were";
  EXPECT_FALSE(rig.cursorShown());

  const auto& frames = rig.headless().frames();
  ASSERT_GE(frames.size(), 2U);
  // The ten items, 50 characters in all, fit on one page: Worksheet with
  // its blanks takes columns 1-11, Range starts at column 12. Bright white
  // on black, the highlight black on white, the description green on black.
  const std::string row1 =
      " Worksheet  Range  Copy  Move  File  Print  Graph  Data  System  Quit " + std::string(10, ' ');
  const pc::TextView first = viewOf(frames[0]);
  EXPECT_EQ(text(first, 1, 1, 80), row1);
  EXPECT_EQ(attrs(first, 1, 1, 80), runs({{0x70, 11}, {0x0f, 69}}));
  const std::string prompt1 = " " + kPrompts[0] + " ";
  EXPECT_EQ(text(first, 2, 1, 80), pad(prompt1, 80));
  EXPECT_EQ(attrs(first, 2, 1, 80),
            runs({{0x02, static_cast<int>(prompt1.size())}, {0x07, 80 - static_cast<int>(prompt1.size())}}));

  const pc::TextView second = viewOf(frames.back());
  EXPECT_EQ(text(second, 1, 1, 80), row1);
  EXPECT_EQ(attrs(second, 1, 1, 80), runs({{0x0f, 11}, {0x70, 7}, {0x0f, 62}}));
  const std::string prompt2 = " " + kPrompts[1] + " ";
  EXPECT_EQ(text(second, 2, 1, 80), pad(prompt2, 80));
  EXPECT_EQ(attrs(second, 2, 1, 80),
            runs({{0x02, static_cast<int>(prompt2.size())}, {0x07, 80 - static_cast<int>(prompt2.size())}}));
}

struct KeyCase {
  const char* script;
  int16_t choice;
};

TEST(TwoLineMenu, KeysWrapAtTheEndsSearchByLetterAndEscapeChoosesNothing) {
  const KeyCase cases[] = {
      {"{Enter}", 1},
      {"{Esc}", 0},
      {"{Left}{Enter}", 10},       // from the first item to the last
      {"{End}{Right}{Enter}", 1},  // and back
      {"{Right}{Right}{Left}{Enter}", 2},
      {"{End}{Home}{Enter}", 1},
      {"c{Enter}", 3},   // Copy
      {"cc{Enter}", 3},  // no other item starts with C
      {"C{Enter}", 3},
      {"pg{Enter}", 7},      // Print, then Graph
      {"{End}w{Enter}", 1},  // the search wraps round
      {"x{Enter}", 1},
      {"{F1}{Up}{Enter}", 1},  // other extended keys are ignored
      {"{Right}{Esc}", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.script);
    Rig rig(c.script);
    rig.fillPattern();
    const std::vector<uint8_t> before = rig.pageBytes();
    rig.setCursor(12, 1);
    const console::Array<std::string> items = arrayOf(kItems);
    const console::Array<std::string> prompts = arrayOf(kPrompts);
    int16_t choice = 5;
    menus::TwoLineMenu(items, prompts, choice, kWhite);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(rig.pageBytes(), before);
  }
}

TEST(TwoLineMenu, ItemsThatDoNotFitGoOnPagesThatReplaceEachOtherWhole) {
  // "One" and "Two" fill columns 1-10; the 75-character item would pass
  // column 80 after them and starts page 2; "Four" starts page 3.
  const std::string longItem = "L" + std::string(74, 'o');
  Rig rig("{Right}{Right}{Left}{Esc}");
  rig.setCursor(5, 1);
  const console::Array<std::string> items = arrayOf({"One", "Two", longItem, "Four"});
  const console::Array<std::string> prompts = arrayOf({"first", "second", "third", "fourth"});
  int16_t choice = 0;
  const int16_t colour = 0x1f;  // bright white on blue: the highlight is 71h
  menus::TwoLineMenu(items, prompts, choice, colour);
  EXPECT_EQ(choice, 0);

  const auto& frames = rig.headless().frames();
  ASSERT_GE(frames.size(), 4U);
  const pc::TextView page2 = viewOf(frames[frames.size() - 2]);
  EXPECT_EQ(text(page2, 5, 1, 80), " " + longItem + "    ");
  EXPECT_EQ(attrs(page2, 5, 1, 80), runs({{0x71, 77}, {0x1f, 3}}));
  EXPECT_EQ(text(page2, 6, 1, 7), " third ");

  // Left from the first item of page 2 brings page 1 back whole: nothing
  // of the long item is left beside it.
  const pc::TextView page1 = viewOf(frames.back());
  EXPECT_EQ(text(page1, 5, 1, 80), " One  Two " + std::string(70, ' '));
  EXPECT_EQ(attrs(page1, 5, 1, 80), runs({{0x1f, 5}, {0x71, 5}, {0x1f, 70}}));
  EXPECT_EQ(text(page1, 6, 1, 8), " second ");
}

TEST(TwoLineMenu, PagesFollowTheHighlightBothWaysAndAtTheEnds) {
  const std::string longItem = "L" + std::string(74, 'o');
  Rig rig("{End}{Home}{Left}{Right}{Esc}");
  rig.setCursor(5, 1);
  const console::Array<std::string> items = arrayOf({"One", "Two", longItem, "Four"});
  const console::Array<std::string> prompts = arrayOf({"first", "second", "third", "fourth"});
  int16_t choice = 0;
  menus::TwoLineMenu(items, prompts, choice, 0x1f);
  const auto& frames = rig.headless().frames();
  ASSERT_EQ(frames.size(), 5U) << "one screen per key: End, Home, Left, Right";
  const char* firstWords[] = {" One  Two ", " Four ", " One  Two ", " Four ", " One  Two "};
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string shown = text(viewOf(frames[i]), 5, 1, 80);
    EXPECT_EQ(shown, pad(firstWords[i], 80)) << "screen " << i;
  }
}

TEST(TwoLineMenu, WithNoItemsItReturnsNothingChosenAndLeavesTheScreenAlone) {
  Rig rig("");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  rig.setCursor(3, 1);
  const console::Array<std::string> items = arrayOf({"", ""});
  const console::Array<std::string> prompts = arrayOf({"", ""});
  int16_t choice = 4;
  menus::TwoLineMenu(items, prompts, choice, kWhite);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(rig.pageBytes(), before);
}

}  // namespace
