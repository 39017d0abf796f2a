// The demonstration's parts on an emulated PC: the colour table, the
// window stack, the screen image files, the curtain's time, the sample
// menus, and the about box with its five transition pairs.
#include "showkit/showkit.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "showkit/drivers.hpp"
#include "showkit/effects.hpp"
#include "showkit/sample_data.hpp"
#include "tests/menus/menus_test_support.hpp"
#include "tests/showkit/showkit_test_support.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace showkit_test;

// Entry 0 of the table is the input, the monitor code, and entries 1 to 8 are the result. Codes 1
// to 7 are tried: 3, 5 and 7 give colours, and 5 differs from the other two only in entry 8, which
// is 7 instead of 13.
TEST(ColourTable, ColourDisplaysGetTheColourSetAndEveryOtherTheMonochromeSet) {
  const std::vector<int16_t> colourSet = {48, 49, 48, 52, 31, 64, 30, 13};
  const std::vector<int16_t> egaColourSet = {48, 49, 48, 52, 31, 64, 30, 7};
  const std::vector<int16_t> monoSet = {112, 112, 112, 112, 15, 80, 7, 13};
  const struct {
    int16_t monitor;
    const std::vector<int16_t>& expected;
  } cases[] = {
      {1, monoSet}, {2, monoSet}, {3, colourSet}, {4, monoSet}, {5, egaColourSet}, {6, monoSet}, {7, colourSet},
  };
  for (const auto& c : cases) {
    console::Array<int16_t> table({0, 9});
    table(0) = c.monitor;
    // A value that no set contains, so that a write running past entry 8 would show.
    table(9) = -1;
    showkit::SetColourTable(table);
    std::vector<int16_t> got;
    for (int i = 1; i <= 8; ++i) got.push_back(table(i));
    EXPECT_EQ(got, c.expected) << "monitor code " << c.monitor;
    EXPECT_EQ(table(0), c.monitor);
    EXPECT_EQ(table(9), -1) << "the mouse entry is left alone";
  }
}

// Copies entries 1 to 4, top first, so that a whole stack is compared at once. Entries 0 and 5 lie
// outside it and need checks of their own.
std::vector<int16_t> entries(const console::Array<int16_t>& stack) { return {stack(1), stack(2), stack(3), stack(4)}; }

// Builds a stack whose top is entry 1 from a list that starts with the top. The bounds are 0 to 5,
// so the list may hold at most five ids; the cases give four.
console::Array<int16_t> stackOf(std::vector<int16_t> top) {
  console::Array<int16_t> stack({0, 5});
  for (size_t i = 0; i < top.size(); ++i) stack(static_cast<int32_t>(i + 1)) = top[i];
  return stack;
}

// A push moves entries 1 to 3 down and does not look for an older copy of the id. With 4, 3, 2, 1
// on the stack, pushing 2 gives 2, 4, 3, 2: the 1 falls off and both 2s stay.
TEST(WindowStack, APushPutsTheIdOnTopAndLosesTheFourthEntry) {
  console::Array<int16_t> stack({0, 5});
  showkit::PushWindow(stack, 1);
  showkit::PushWindow(stack, 2);
  EXPECT_EQ(entries(stack), (std::vector<int16_t>{2, 1, 0, 0}));
  showkit::PushWindow(stack, 3);
  showkit::PushWindow(stack, 4);
  showkit::PushWindow(stack, 2);
  EXPECT_EQ(entries(stack), (std::vector<int16_t>{2, 4, 3, 2})) << "the editor, pushed first, is gone";
  EXPECT_EQ(stack(0), 0);
  EXPECT_EQ(stack(5), 0) << "entries 0 and 5 are not used";
}

// The pop closes every gap it makes, so the remaining ids keep their order and zeros fill the end.
// From 4, 2, 4, 3 it takes the 4, leaving 2, 4, 3, then drops the second 4, leaving 2, 3, 0, 0. In
// 1, 2, 1, 1 removing one 1 moves the next into the place just examined, so a scan that steps on
// at once would miss it.
TEST(WindowStack, APopTakesTheTopAndDropsItsLaterDuplicates) {
  const struct {
    std::vector<int16_t> before;
    int16_t popped;
    std::vector<int16_t> after;
  } cases[] = {
      {{0, 0, 0, 0}, 0, {0, 0, 0, 0}},  // nothing on the screen: the start-up screen is redrawn
      {{1, 1, 0, 0}, 1, {0, 0, 0, 0}},  // the editor run twice goes at once
      {{1, 2, 1, 1}, 1, {2, 0, 0, 0}},  // adjacent duplicates, each examined in turn
      {{1, 1, 1, 1}, 1, {0, 0, 0, 0}}, {{4, 2, 4, 3}, 4, {2, 3, 0, 0}},
      {{2, 3, 4, 1}, 2, {3, 4, 1, 0}}, {{0, 2, 0, 2}, 0, {2, 0, 2, 0}},  // an empty top drops nothing else
  };
  for (const auto& c : cases) {
    // A fresh stack for each case, because the pop changes it in place.
    console::Array<int16_t> stack = stackOf(c.before);
    EXPECT_EQ(showkit::PopWindow(stack), c.popped) << ::testing::PrintToString(c.before);
    EXPECT_EQ(entries(stack), c.after) << ::testing::PrintToString(c.before);
  }
}

// Exact halves go to the even second: 0.5 gives 0 but 1.5 gives 2. An end before the start means a
// new day, so a day's 86400 seconds are added: 0.25 - 86399.5 + 86400 is 0.75, which rounds to 1.
// Equal times must give 0 and not a whole day.
TEST(SpeedSeconds, TheCurtainsTimeRoundsToWholeSecondsAndSurvivesMidnight) {
  const struct {
    float start, end;
    int16_t seconds;
  } cases[] = {
      {43200.0f, 43200.4f, 0}, {43200.0f, 43200.89f, 1}, {43200.0f, 43201.5f, 2}, {43200.0f, 43200.5f, 0},
      {43200.0f, 43206.4f, 6}, {86399.5f, 0.25f, 1},  // the timer passed midnight during the curtain
      {86399.9f, 86399.9f, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(showkit::SpeedSecondsBetween(c.start, c.end), c.seconds) << c.start << " to " << c.end;
  }
}

// A scratch directory that the machine's drive C: shows.
class ImageFiles : public ::testing::Test {
 protected:
  // The configuration must name the directory before the machine is built from it, which is why
  // the rig is made here through a pointer and is not a plain member.
  void SetUp() override {
    pc::MachineConfig config = configWith(0);
    config.dos.currentDir = dir_;
    rig_ = std::make_unique<Rig>(config);
  }
  // The machine goes first, while the directory it uses still exists; the scratch directory lasts
  // until the fixture itself is destroyed.
  void TearDown() override { rig_.reset(); }

  // A memory-image file: header byte, segment B800h, offset 0, the stated
  // length, then `dataBytes` bytes counting 0, 1, 2, ...
  void write(const std::string& name, size_t dataBytes, uint8_t mark = 0xFD, int statedLength = -1) {
    // Binary mode keeps byte 10 from being expanded on systems that translate line ends. Opening
    // also empties an older file of that name, so a test may write the same name repeatedly.
    std::ofstream out(dir_ / name, std::ios::binary);
    // A negative stated length means the true one. Giving 4002 with only 4000 data bytes makes a
    // file that ends two bytes before its header says.
    const auto length = static_cast<uint16_t>(statedLength < 0 ? dataBytes : static_cast<size_t>(statedLength));
    // Words are stored low byte first: B800h becomes 00 B8, and a length of 4002, 0FA2h, becomes
    // A2 0F.
    const uint8_t header[7] = {
        mark, 0x00, 0xB8, 0, 0, static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    // The count wraps at 256, so a data byte's value tells its offset within a block of 256: byte
    // 4000 holds 4000 - 15 * 256 = 160, or A0h.
    for (size_t i = 0; i < dataBytes; ++i) out.put(static_cast<char>(i & 0xFF));
  }

  // Must stay declared before dir_, since members are initialised in order of declaration and dir_
  // takes its path from this one.
  const test_support::ScratchDir scratch_{"sk-showkit"};
  const fs::path& dir_ = scratch_.path();
  std::unique_ptr<Rig> rig_;
};

// 4002 bytes are 2001 words: one unused word for index 0 and the 2000 cells of 25 rows by 80
// columns for indices 1 to 2000. The array is longer than that, and its last two entries must stay
// untouched.
TEST_F(ImageFiles, AScreenOfExactly4002DataBytesLoadsFromIndex0) {
  write("zsdemo.scr", 4002);
  console::Array<int16_t> image({0, showkit::kImageUpper});
  ASSERT_TRUE(showkit::LoadScreenImage("ZSDemo.Scr", image)) << "names match without regard to case";
  EXPECT_EQ(image(0), 0x0100) << "the unused word";
  EXPECT_EQ(image(1), 0x0302) << "cell (1, 1): character 2, attribute 3";
  // The word at index n comes from bytes 2n and 2n + 1, low byte first. The cast is needed because
  // A1A0h is negative as a 16-bit integer, and the plain constant would never compare equal.
  EXPECT_EQ(image(2000), static_cast<int16_t>(0xA1A0)) << "cell (25, 80): bytes 4000 and 4001";
  EXPECT_EQ(image(2001), 0);
  EXPECT_EQ(image(2002), 0);
}

// The data must be exactly 4002 bytes, so a length that would still fit the array is refused too.
// The file is judged before anything is stored: a failed load may not leave half an image behind.
TEST_F(ImageFiles, MissingOrMalformedScreensAreRefusedAndTheImageStaysAsItWas) {
  const struct {
    std::string what;
    size_t dataBytes;
    uint8_t mark;
    int statedLength;
  } cases[] = {
      {"one byte short", 4001, 0xFD, -1},
      {"one word long", 4004, 0xFD, -1},
      {"the whole array's worth", 4006, 0xFD, -1},
      {"longer than the array", 4100, 0xFD, -1},
      {"a wrong header byte", 4002, 0xFE, -1},
      {"shorter than its stated length", 4000, 0xFD, 4002},
      {"empty", 0, 0xFD, -1},
  };
  for (const auto& c : cases) {
    write("ABOUT.SCR", c.dataBytes, c.mark, c.statedLength);
    console::Array<int16_t> image({0, showkit::kImageUpper});
    // A mark that a partial load would overwrite, as the file's own data would put 0302h here.
    // Index 0 serves the same way: it starts at 0 and would become 0100h.
    image(1) = 0x1234;
    EXPECT_FALSE(showkit::LoadScreenImage("About.Scr", image)) << c.what;
    EXPECT_EQ(image(1), 0x1234) << c.what;
    EXPECT_EQ(image(0), 0) << c.what;
  }
  console::Array<int16_t> image({0, showkit::kImageUpper});
  EXPECT_FALSE(showkit::LoadScreenImage("NoSuch.Scr", image));
  // The name matches here, so finding an entry of that name is not enough for a load to succeed.
  fs::create_directories(dir_ / "DIR.SCR");
  EXPECT_FALSE(showkit::LoadScreenImage("Dir.Scr", image)) << "a directory is not a screen";
}

// Mistakes in the grid of menu lines (a field in the wrong column) show as
// wrong item counts, titles or positions.
TEST(SampleData, ThePullDownMenusHaveTheirItemsDisabledItemsAndCheckMarks) {
  console::Array<std::string> menus;
  console::Array<int16_t> status;
  showkit::LoadPullDownMenus(menus, status);
  // Both arrays are indexed by row and then menu: row 0 holds the titles, rows 1 to 16 the items.
  // The bounds are asserted because the loops below index up to them.
  ASSERT_EQ(menus.ubound(1), 16);
  ASSERT_EQ(menus.ubound(2), 7);
  EXPECT_EQ(menus(0, 0), "\xF0");
  EXPECT_EQ(menus(1, 0), "") << "menu 0 has no items";
  const struct {
    const char* title;
    int items;
    std::vector<int> disabled;
  } expected[] = {
      {"File", 16, {4, 5, 6, 10, 12}},
      {"Edit", 10, {1, 2, 3, 5}},
      {"View", 11, {1, 2, 8, 9}},
      {"Search", 5, {}},
      {"Run", 7, {}},
      {"Debug", 11, {3, 4, 11}},
      {"Calls", 1, {}},
  };
  for (int m = 1; m <= 7; ++m) {
    const auto& e = expected[m - 1];
    EXPECT_EQ(menus(0, m), e.title);
    // Counts up to the first empty row. The limit is tested before the row is read, which matters
    // for the File menu: all its 16 rows are filled and row 17 does not exist.
    int items = 0;
    while (items < 16 && !menus(items + 1, m).empty()) ++items;
    EXPECT_EQ(items, e.items) << e.title;
    // Nothing may follow the first empty row; otherwise an item after a gap would escape the
    // count.
    for (int row = items + 1; row <= 16; ++row) EXPECT_EQ(menus(row, m), "") << e.title << " row " << row;
    std::vector<int> disabled;
    // Starts at row 0, so a title marked as disabled would show up as an unexpected 0 in the list.
    for (int row = 0; row <= 16; ++row) {
      if (status(row, m) != 0) {
        EXPECT_EQ(status(row, m), -1);
        disabled.push_back(row);
      }
    }
    EXPECT_EQ(disabled, e.disabled) << e.title;
  }
  EXPECT_EQ(menus(16, 1), "Exit");
  EXPECT_EQ(menus(7, 1), "-");
  // The mark is a single byte before the text. The blank after it also ends the hexadecimal
  // escape, which would otherwise take in any hex digits that followed.
  EXPECT_EQ(menus(10, 2), "\xFB Syntax Checking");
  EXPECT_EQ(menus(6, 6), "  Trace On");
  EXPECT_EQ(menus(7, 6), "  History On");
  EXPECT_EQ(menus(2, 4), "Selected Text     Ctrl+\\") << "one backslash";
  EXPECT_EQ(menus(1, 7), "MENUTEST.BAS");
}

TEST(SampleData, TheTwoLineMenuHasTenCommandsWithTheirDescriptions) {
  console::Array<std::string> items;
  console::Array<std::string> prompts;
  showkit::LoadTwoLineMenu(items, prompts);
  ASSERT_EQ(items.ubound(), 10);
  ASSERT_EQ(prompts.ubound(), 10);
  const char* names[] = {"Worksheet", "Range", "Copy", "Move", "File", "Print", "Graph", "Data", "System", "Quit"};
  int total = 0;
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(items(i), names[i - 1]);
    EXPECT_FALSE(prompts(i).empty()) << names[i - 1];
    total += static_cast<int>(items(i).size());
  }
  // 9 + 5 + 4 + 4 + 4 + 5 + 5 + 4 + 6 + 4 characters, which leaves 30 of the 80 columns for the
  // gaps.
  EXPECT_EQ(total, 50) << "the ten fit one row of the menu";
  EXPECT_EQ(prompts(1), "Global, Insert, Delete, Column, Erase, Titles, Window, Status, Page");
  EXPECT_EQ(prompts(10), "End 1-2-3 session (Have you saved your work?)");
}

TEST(SampleData, TheEditorsInstructionsAreLines1To41OfAnArrayOf400) {
  // Checked by hand against the instructions as the demonstration gives
  // them: each text line keeps its trailing blank (word wrap keeps the
  // words apart with it when it joins the lines).
  const std::vector<std::string> instructions = {
      "                       Edmora Instructions",
      "",
      "    The Edmora editing window may be positioned anywhere on the ",
      "screen, and sized to nearly any number of rows and columns. ",
      "It features on-line help, full word-wrap, both horizontal and ",
      "vertical scrolling, as well as block operations for insert, ",
      "delete, and copy. ",
      "",
      "    All of the standard editing keys are supported.  For example, ",
      "Home and End move to the beginning and end of the line, the ",
      "PgUp and PgDn keys scroll the screen by pages, and Ctrl-PgUp ",
      "and Ctrl-PgDn move to the first and last lines respectively. ",
      "The cursor may also be moved to the top or bottom of the edit ",
      "window with the Ctrl-Home and Ctrl-End keys. ",
      "",
      "    Similar to the QuickBASIC editor, Edmora uses the Ctrl-Left ",
      "and Ctrl-Right arrow keys to move the cursor by words, and ",
      "blocks are marked with any of the Shift-Cursor keys.  Notice ",
      "that blocks may also be marked using a combination of the ",
      "Shift AND Ctrl arrows to jump by whole words.  Beyond the ",
      "usual block operations, however, Edmora also supports block ",
      "operations on COLUMNS. ",
      "",
      "    To mark a block in sentence mode, place the cursor at the ",
      "beginning of the block and press the Shift-Right arrow key. ",
      "The marked block will be highlighted as the cursor travels ",
      "over the text.  Alternately, entire lines may be marked by ",
      "placing the cursor at the desired starting point and pressing ",
      "the Shift-Down arrow key. ",
      "",
      "    To mark a column, place the cursor at the upper left corner ",
      "of the block and press the Shift-Right arrow key until the ",
      "highlight extends to the desired right edge.  Then, press ",
      "Shift-Down until the bottom of the block has been reached. ",
      "",
      "    Regardless of which marking mode is used, the block will be ",
      "captured as soon as any non-marking key has been pressed.  If ",
      "either Del or Shift-Del is pressed, the block will first be ",
      "captured and then deleted.  To paste the block from the ",
      "buffer into the text at the current cursor location, simply ",
      "press Shift-Ins. ",
  };
  console::Array<std::string> lines;
  showkit::LoadEditorInstructions(lines);
  ASSERT_EQ(lines.lbound(), 0);
  ASSERT_EQ(lines.ubound(), 400);
  for (int i = 1; i <= 41; ++i) EXPECT_EQ(lines(i), instructions[static_cast<size_t>(i - 1)]) << "line " << i;
  EXPECT_TRUE(lines(0).empty());
  // An assertion, so that a wrongly filled array stops at its first bad line instead of reporting
  // up to 359 of them.
  for (int i = 42; i <= 400; ++i) ASSERT_TRUE(lines(i).empty()) << "line " << i;
}

// The about box with its image, over a screen of its own, as the main loop
// calls it: six showings run the five pairs in turn and start again.
TEST(AboutBox, SixShowingsRunTheFivePairsInTurnAndStartAgain) {
  // The speed makes the host keep a frame after each toolkit call, which the recognition of the
  // effects relies on. The script has six keys, one to close each showing.
  Rig rig(configWith(kEveryCallAFrame), "abcdef");
  showkit::DemoState state;
  showkit::SetColourTable(state.colourTable);
  // The attributes run from 10h to 17h here and from 40h to 47h in the other screen, so no cell is
  // alike in both and a frame shows which image each cell came from.
  const Screen about = distinctScreen(0x10);
  const Screen underneath = distinctScreen(0x40);
  // The image is counted from 1 because index 0 is the file's unused word, while the test screen
  // is counted from 0.
  for (int i = 0; i < kCells; ++i) state.aboutImage(i + 1) = about[static_cast<size_t>(i)];
  rig.put(underneath);
  for (int showing = 0; showing < 6; ++showing) showkit::ShowAboutBox(state);
  EXPECT_EQ(rig.screen(), underneath);
  EXPECT_EQ(pairsShown(rig.frames(), underneath, about), (std::vector<int>{1, 2, 3, 4, 5, 1}));
  // The state holds the pair for the next showing: the sixth one wrapped round to pair 1, so 2 is
  // due.
  EXPECT_EQ(state.aboutEffect, 2);
  EXPECT_EQ(rig.host.eventsLeft(), 0) << "each showing waited for one key";
}

TEST(AboutBox, WithoutItsImageAMessageSaysSoUntilAKeyIsPressed) {
  Rig rig(configWith(1.0), "x");
  showkit::DemoState state;
  // The monitor code has to be in entry 0 before the table is filled, because the colours are
  // chosen by it.
  state.colourTable(0) = 7;
  showkit::SetColourTable(state.colourTable);
  state.aboutMissing = true;
  const Screen underneath = distinctScreen(0x40);
  rig.put(underneath);
  showkit::ShowAboutBox(state);
  EXPECT_EQ(rig.screen(), underneath) << "the box is gone again";
  EXPECT_EQ(state.aboutEffect, 1) << "no pair was used";
  // The box was on the screen while the key was awaited: its first line on
  // row 7, two columns inside the left border at 40 - (27 + 2) \ 2 = 26.
  bool seen = false;
  // The final screen no longer has the box, so the kept frames are searched for it. Only the low
  // bytes are compared, which leaves the colours out of the check.
  for (const auto& f : rig.frames()) {
    const Screen s = screenOf(f);
    std::string row7;
    for (int c = 28; c < 28 + 27; ++c) row7.push_back(static_cast<char>(s[at(7, c)] & 0xFF));
    if (row7 == "Cannot display information.") seen = true;
  }
  EXPECT_TRUE(seen);
}

// The calendar is removed by copying its saved cells back, the other ids tried by drawing the
// whole start image.
TEST(RemoveWindow, TheCalendarsScreenComesBackFromItsSaveAreaAndAnythingElseRedrawsTheStartScreen) {
  Rig rig(configWith(0));
  showkit::DemoState state;
  const Screen start = distinctScreen(0x10);
  for (int i = 0; i < kCells; ++i) state.startImage(i + 1) = start[static_cast<size_t>(i)];
  // The calendar's save area: rows 2-13, columns 57-80, row by row.
  const Screen other = distinctScreen(0x40);
  for (int r = 2; r <= 13; ++r) {
    // The save area counts from 0, unlike the screen images: 12 rows of 24 cells, from index 0 for
    // (2, 57) to 11 * 24 + 23 = 287 for (13, 80).
    for (int c = 57; c <= 80; ++c) state.calendarSave((r - 2) * 24 + (c - 57)) = other[at(r, c)];
  }
  rig.put(start);
  showkit::RemoveWindow(state, showkit::window::kCalendar);
  Screen expected = start;
  // Only the calendar's rectangle may change. The saved cells differ from the start screen, so a
  // restore that is shifted or too large cannot pass.
  copyRect(expected, other, 2, 57, 13, 80, 2, 57);
  EXPECT_EQ(rig.screen(), expected) << firstDifference(rig.screen(), expected);

  // No window at all, and an id outside those of the known windows. The screen is filled with
  // other cells first, so that doing nothing would fail.
  for (const int16_t id : {showkit::window::kNone, int16_t{7}}) {
    rig.put(other);
    showkit::RemoveWindow(state, id);
    EXPECT_EQ(rig.screen(), start) << "id " << id;
  }
}

TEST(SampleData, TheSpreadsheetIsThePartsListWithItsPicturesAndWidths) {
  console::Array<std::string> cells;
  console::Array<std::string> pictures;
  console::Array<int16_t> widths;
  showkit::LoadSpreadsheet(cells, pictures, widths);
  ASSERT_EQ(cells.ubound(1), 100);
  ASSERT_EQ(cells.ubound(2), 28);
  ASSERT_EQ(pictures.ubound(1), 100);
  ASSERT_EQ(widths.ubound(), 28);
  EXPECT_EQ(cells(1, 1), "'          This the title line of a sample spreadsheet");
  EXPECT_EQ(cells(4, 2), "`Quantity");
  EXPECT_EQ(cells(4, 3), "'Units ") << "with its trailing blank";
  EXPECT_EQ(cells(6, 2), " 26");
  EXPECT_EQ(cells(26, 4), " .82");
  EXPECT_EQ(cells(30, 1), "'8 oz Glass Cloth");
  EXPECT_EQ(cells(31, 5), "'=============");
  EXPECT_EQ(cells(32, 3), "'     Grand Total =");
  EXPECT_EQ(cells(6, 5), "") << "the totals are the spreadsheet's to work out";
  EXPECT_EQ(cells(33, 1), "");
  int parts = 0;
  for (int row = 6; row <= 30; ++row) {
    // A row counts only when columns 1, 2 and 4 are all filled. Rows 6 to 30 are 25 rows, so a
    // count of 25 means that none has a gap.
    parts += !cells(row, 1).empty() && !cells(row, 2).empty() && !cells(row, 4).empty();
    EXPECT_EQ(pictures(row, 4), "$$#####,.##") << row;
    EXPECT_EQ(pictures(row, 5), "$$######,.##") << row;
  }
  EXPECT_EQ(parts, 25);
  // The pictures widen towards the total: five number signs before the comma in column 4, six in
  // column 5 and eight in the grand total.
  EXPECT_EQ(pictures(32, 5), "$$########,.##");
  EXPECT_EQ(pictures(5, 4), "");
  const std::vector<int16_t> firstFive = {widths(1), widths(2), widths(3), widths(4), widths(5)};
  EXPECT_EQ(firstFive, (std::vector<int16_t>{26, 9, 8, 11, 14}));
  for (int c = 6; c <= 28; ++c) EXPECT_EQ(widths(c), 8) << c;
}

// Num Lock is on while the calculator runs, so that the keypad types
// digits, and off again after it.
TEST(CalculatorDemo, NumLockIsOnAroundTheCalculator) {
  // Bit 5 of the BIOS keyboard flags, which is set while Num Lock is on.
  constexpr uint8_t kNumLock = 0x20;
  auto host = std::make_unique<menus_test::StepHost>();
  // Taken before the host is moved into the rig, which then owns it; the pointer itself is empty
  // after the move.
  menus_test::StepHost& steps = *host;
  bool onMeanwhile = false;
  // Runs while the calculator has control: it notes the flag, then presses Esc (character 27, scan
  // code 1) to let the calculator end.
  steps.steps.push_back([&](pc::Machine& m) {
    onMeanwhile = (m.bios().shiftFlags() & kNumLock) != 0;
    m.keyboard().push(pc::KeyWord{27, 1});
  });
  menus_test::Rig rig(std::move(host));
  // Starts from a known off state, so that finding the light on during the step can only be the
  // demonstration's doing.
  toolkit::NumLockOff();
  showkit::DemoState state;
  showkit::CalculatorDemo(state);
  // The variable starts as false, so this also fails if the step never ran.
  EXPECT_TRUE(onMeanwhile);
  EXPECT_EQ(rig.machine.bios().shiftFlags() & kNumLock, 0);
}

}  // namespace
