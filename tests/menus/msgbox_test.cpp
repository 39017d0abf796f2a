// The message box: how a text wraps, where the box and its shadow go, and
// that removing it puts back exactly what was under it, once.
#include "menus/msgbox.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/menus/menus_test_support.hpp"

namespace {

using menus_test::attrs;
using menus_test::colourTable;
using menus_test::pad;
using menus_test::repeat;
using menus_test::Rig;
using menus_test::runs;
using menus_test::text;

constexpr int kFrame = 0x31;
constexpr int kText = 0x30;
constexpr int kShadow = 0x08;

const std::string kHelp =
    "Use the UP/DOWN arrow keys to highlight a selection and press ENTER to select.  Pressing ESCape will pop "
    "off previously displayed screens.";
const std::string kCannotDisplay =
    "Cannot display information.  Missing file ``About.Scr''  Press any key to continue.";

struct WrapCase {
  std::string text;
  int16_t width;
  std::vector<std::string> lines;
};

TEST(MessageBox, WrapsAtTheLastBlankWithinTheWidthAndLosesNoCharacter) {
  const WrapCase cases[] = {
      {kHelp,
       70,
       {"Use the UP/DOWN arrow keys to highlight a selection and press ENTER to",
        "select.  Pressing ESCape will pop off previously displayed screens."}},
      // The blank a line is broken at is dropped, a second blank of a
      // double space stays at the end of the line.
      {kCannotDisplay,
       27,
       {"Cannot display information.", "Missing file ``About.Scr'' ", "Press any key to continue."}},
      {"Missing file``ZSDemo.Scr''", 27, {"Missing file``ZSDemo.Scr''"}},
      {"short", 20, {"short"}},
      {"aaa bbb", 7, {"aaa bbb"}},                    // a rest of exactly the width is the last line
      {"aaa bbbb", 7, {"aaa", "bbbb"}},               // a rest of width + 1 breaks at its last blank
      {"aaaaaaa b", 7, {"aaaaaaa", "b"}},             // ... also when that blank is the last character of the width + 1
      {"   lead   blanks", 6, {"lead  ", "blanks"}},  // leading blanks go, inner ones may end a line
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},      // a word longer than the width is broken inside it
      {"ab abcdefghij c", 4, {"ab", "abcd", "efgh", "ij c"}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(menus::WrapMessageText(c.text, c.width), c.lines) << '"' << c.text << "\" at width " << c.width;
  }
}

TEST(MessageBox, TheHelpBoxSpansColumnsFourTo77WithItsShadowBeside) {
  Rig rig("");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  const console::Array<int16_t> colours = colourTable();
  rig.setCursor(2, 33);
  menus::MessageBox(kHelp, 70, colours);

  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, 2, 4, 77), "╔" + repeat("═", 72) + "╗");
  EXPECT_EQ(text(v, 3, 4, 77),
            "║ " + pad("Use the UP/DOWN arrow keys to highlight a selection and press ENTER to", 71) + "║");
  EXPECT_EQ(text(v, 4, 4, 77),
            "║ " + pad("select.  Pressing ESCape will pop off previously displayed screens.", 71) + "║");
  EXPECT_EQ(text(v, 5, 4, 77), "╚" + repeat("═", 72) + "╝");
  EXPECT_EQ(attrs(v, 2, 4, 77), runs({{kFrame, 74}}));
  EXPECT_EQ(attrs(v, 3, 4, 77), runs({{kFrame, 2}, {kText, 70}, {kFrame, 2}}));
  EXPECT_EQ(attrs(v, 5, 4, 77), runs({{kFrame, 74}}));
  for (int r = 3; r <= 5; ++r) EXPECT_EQ(attrs(v, r, 78, 79), runs({{kShadow, 2}})) << "row " << r;
  EXPECT_EQ(attrs(v, 6, 6, 79), runs({{kShadow, 74}}));
  // Nothing else changed: the columns left of the shadow row, column 80,
  // and every row from 7 down.
  const std::vector<uint8_t> now = rig.pageBytes();
  auto cell = [](int row, int column) { return static_cast<size_t>(((row - 1) * 80 + (column - 1)) * 2); };
  EXPECT_EQ(now[cell(6, 5) + 1], before[cell(6, 5) + 1]);
  EXPECT_EQ(now[cell(2, 78) + 1], before[cell(2, 78) + 1]) << "the shadow starts below the top border";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(now[cell(r, 80) + 1], before[cell(r, 80) + 1]) << "row " << r;
  EXPECT_TRUE(std::equal(now.begin() + static_cast<std::ptrdiff_t>(cell(7, 1)), now.end(),
                         before.begin() + static_cast<std::ptrdiff_t>(cell(7, 1))));
  EXPECT_EQ(rig.runtime.cursorRow(), 2);
  EXPECT_EQ(rig.runtime.cursorColumn(), 33) << "the caller's cursor stays where it was";

  menus::MessageBox("", 70, colours);
  EXPECT_EQ(rig.pageBytes(), before);
}

TEST(MessageBox, AOneLineBoxIsAsWideAsTheWidthAndCentred) {
  Rig rig("");
  const console::Array<int16_t> colours = colourTable();
  rig.setCursor(6, 1);
  menus::MessageBox(kCannotDisplay, 27, colours);
  const pc::TextView v = rig.view();
  // left = 40 - 29 \ 2 = 26, right = 26 + 30 = 56.
  EXPECT_EQ(text(v, 6, 26, 56), "╔" + repeat("═", 29) + "╗");
  EXPECT_EQ(text(v, 7, 26, 56), "║ Cannot display information. ║");
  EXPECT_EQ(text(v, 8, 26, 56), "║ Missing file ``About.Scr''  ║");
  EXPECT_EQ(text(v, 9, 26, 56), "║ Press any key to continue.  ║");
  EXPECT_EQ(text(v, 10, 26, 56), "╚" + repeat("═", 29) + "╝");
  menus::MessageBox("", 27, colours);

  rig.setCursor(6, 1);
  menus::MessageBox("Hi", 27, colours);
  EXPECT_EQ(text(rig.view(), 7, 26, 56), "║ " + pad("Hi", 28) + "║");
  EXPECT_EQ(attrs(rig.view(), 7, 57, 58), runs({{kShadow, 2}}));
}

TEST(MessageBox, RemovingTwiceRestoresOnceAndThenDoesNothing) {
  Rig rig("");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  const console::Array<int16_t> colours = colourTable();
  rig.setCursor(10, 1);
  menus::MessageBox("Two removals in a row", 30, colours);
  menus::MessageBox("", 30, colours);
  EXPECT_EQ(rig.pageBytes(), before);
  // Something the caller draws afterwards where the box was stays.
  rig.runtime.locate(11, 30);
  rig.runtime.print("mine");
  const std::vector<uint8_t> drawn = rig.pageBytes();
  menus::MessageBox("", 30, colours);
  EXPECT_EQ(rig.pageBytes(), drawn);
}

TEST(MessageBox, AShadowRowBelowTheScreenIsLeftOut) {
  Rig rig("");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  const console::Array<int16_t> colours = colourTable();
  // The 80 cells after the last row, which a shadow row 26 would reach.
  std::vector<uint8_t> beyond(160);
  rig.machine.memory().copyOut(rig.machine.textPageAddress(0) + 4000, beyond);
  const std::vector<uint8_t> beyondBefore = beyond;
  rig.setCursor(22, 1);
  menus::MessageBox("first line and then the second", 16, colours);  // two lines: rows 23 and 24
  const pc::TextView v = rig.view();
  // left = 40 - 18 \ 2 = 31, right = 50.
  EXPECT_EQ(text(v, 22, 31, 50), "╔" + repeat("═", 18) + "╗");
  EXPECT_EQ(text(v, 23, 31, 50), "║ " + pad("first line and", 17) + "║");
  EXPECT_EQ(text(v, 24, 31, 50), "║ " + pad("then the second", 17) + "║");
  EXPECT_EQ(text(v, 25, 31, 50), "╚" + repeat("═", 18) + "╝");
  for (int r = 23; r <= 25; ++r) EXPECT_EQ(attrs(v, r, 51, 52), runs({{kShadow, 2}})) << "row " << r;
  rig.machine.memory().copyOut(rig.machine.textPageAddress(0) + 4000, beyond);
  EXPECT_EQ(beyond, beyondBefore) << "nothing is painted below the last row";
  menus::MessageBox("", 16, colours);
  EXPECT_EQ(rig.pageBytes(), before);
}

TEST(MessageBox, AWidthBelowOneIsAnIllegalFunctionCall) {
  Rig rig("");
  const console::Array<int16_t> colours = colourTable();
  EXPECT_THROW(menus::MessageBox("text", 0, colours), pc::ProgramExit);
  EXPECT_THROW(menus::MessageBox("text", -5, colours), pc::ProgramExit);
}

}  // namespace
