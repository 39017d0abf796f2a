// EditText through the headless frontend: the call protocol (the action
// codes, what is clipped and written back, resuming, closing), the frame
// and the text area as the screen shows them, and that the display update
// writes only what changed.
#include "editor/edit_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/edit_display.hpp"
#include "platform/pc/exit.hpp"
#include "tests/editor/editor_test_support.hpp"

namespace {

using editor::EditText;
using editor_test::Lines;
using menus_test::attrs;
using menus_test::pad;
using menus_test::repeat;
using menus_test::Rig;
using menus_test::runs;
using menus_test::text;

namespace action = editor::edit_action;

constexpr int16_t kGreen = 0x20;       // black on green, the demonstration's editor colour
constexpr int16_t kGreenFrame = 0x28;  // its bright version
constexpr int kRuler = 0x70;
constexpr int kNumbers = 0x3F;
constexpr int kColon = 0x30;

console::Array<std::string> linesOf(const Lines& content, int capacity = 400) {
  console::Array<std::string> a(console::Bounds{0, capacity});
  for (size_t i = 0; i < content.size(); ++i) a(static_cast<int32_t>(i + 1)) = editor_test::marked(content[i]);
  return a;
}

// One call of EditText with the cursor placed first; what it wrote back.
struct Call {
  int16_t width, rows, margin, action;
};

Call edit(Rig& rig, console::Array<std::string>& lines, int row, int column, Call c, int16_t frame = 1,
          int16_t colour = kGreen) {
  rig.setCursor(row, column);
  EditText(lines, c.width, c.rows, c.margin, frame, colour, c.action);
  return c;
}

TEST(EditText, TheFrameAroundTheTextArea) {
  // The demonstration's window: the frame's corner at row 2, column 1,
  // 65 x 14 text cells, margin 60.
  Rig rig("{Esc}");
  rig.fillPattern();
  const pc::TextView before = rig.view();
  auto lines = linesOf({"Hello#", "world#"});
  const Call back = edit(rig, lines, 2, 1, {65, 14, 60, action::kOpen});
  EXPECT_EQ(back.action, action::kResume);
  EXPECT_EQ(back.width, 65);
  EXPECT_EQ(back.rows, 14);
  const pc::TextView v = rig.view();
  // T = 3, L = 2, R = 14, W = 65: rows 2 .. 17, columns 1 .. 67.
  // The ruler shows text columns 1 .. 65: the left-margin triangle at
  // column 1, a cross at 5, 15, ..., the tens' digits at 10, 20, ..., the
  // right-margin triangle at 60.
  std::string ruler = "►┬┬┬┼┬┬┬┬1┬┬┬┬┼┬┬┬┬2┬┬┬┬┼┬┬┬┬3┬┬┬┬┼┬┬┬┬4┬┬┬┬┼┬┬┬┬5┬┬┬┬┼┬┬┬┬◄┬┬┬┬┼";
  EXPECT_EQ(text(v, 2, 1, 67), "↕" + ruler + "┐");
  EXPECT_EQ(attrs(v, 2, 1, 67), runs({{kGreenFrame, 1}, {kRuler, 65}, {kGreenFrame, 1}}));
  EXPECT_EQ(text(v, 3, 1, 67), "│Hello\u00a0" + pad("", 59) + "↑") << "the paragraph mark shows as a no-break space";
  EXPECT_EQ(text(v, 4, 1, 67), "│world\u00a0" + pad("", 59) + "♦") << "the vertical thumb at position 0";
  for (int row = 5; row <= 15; ++row) EXPECT_EQ(text(v, row, 1, 67), "│" + pad("", 65) + "░") << row;
  EXPECT_EQ(text(v, 16, 1, 67), "│" + pad("", 65) + "↓");
  for (int row = 3; row <= 16; ++row) {
    EXPECT_EQ(attrs(v, row, 1, 67), runs({{kGreenFrame, 1}, {kGreen, 65}, {kRuler, 1}})) << row;
  }
  // Line 1, column 1; the horizontal thumb at floor(1 x 55 / 61) = 0.
  EXPECT_EQ(text(v, 17, 1, 67), "└   1:  1←♦" + repeat("░", 54) + "→↕");
  EXPECT_EQ(attrs(v, 17, 1, 67),
            runs({{kGreenFrame, 1}, {kNumbers, 4}, {kColon, 1}, {kNumbers, 3}, {kRuler, 57}, {kGreenFrame, 1}}));
  // The cursor on the first text cell, the rest of the screen untouched.
  EXPECT_EQ(rig.runtime.cursorRow(), 3);
  EXPECT_EQ(rig.runtime.cursorColumn(), 2);
  EXPECT_TRUE(rig.cursorShown());
  for (int row = 1; row <= 25; ++row) {
    const bool framed = row >= 2 && row <= 17;
    EXPECT_EQ(text(v, row, framed ? 68 : 1, 80), text(before, row, framed ? 68 : 1, 80)) << row;
    EXPECT_EQ(attrs(v, row, framed ? 68 : 1, 80), attrs(before, row, framed ? 68 : 1, 80)) << row;
  }
}

struct ClipCase {
  const char* what;
  int row, column;
  int16_t frame;
  Call in, out;
};

std::ostream& operator<<(std::ostream& os, const ClipCase& c) { return os << c.what; }

class Clipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, SizesAndTheMarginAreClippedAndWrittenBack) {
  const ClipCase& c = GetParam();
  Rig rig("{Esc}");
  auto lines = linesOf({"x"});
  const Call back = edit(rig, lines, c.row, c.column, c.in, c.frame);
  EXPECT_EQ(back.width, c.out.width);
  EXPECT_EQ(back.rows, c.out.rows);
  EXPECT_EQ(back.margin, c.out.margin);
  EXPECT_EQ(back.action, action::kResume);
}

INSTANTIATE_TEST_SUITE_P(
    EditText, Clipping,
    ::testing::Values(
        ClipCase{"margin 5 becomes 10", 2, 1, 1, {65, 14, 5, 1}, {65, 14, 10, 3}},
        ClipCase{"margin 300 becomes 255", 2, 1, 1, {65, 14, 300, 1}, {65, 14, 255, 3}},
        ClipCase{"margin 0 is no word wrap", 2, 1, 1, {65, 14, 0, 1}, {65, 14, 0, 3}},
        ClipCase{"width 5 becomes 11, rows 1 become 3", 2, 1, 1, {5, 1, 60, 1}, {11, 3, 60, 3}},
        // With a frame at (2, 1): 79 - 1 columns, 25 - 2 - 1 rows.
        ClipCase{"a framed window too big for the screen shrinks", 2, 1, 1, {100, 40, 60, 1}, {78, 22, 60, 3}},
        // Without: from (1, 1) the whole screen.
        ClipCase{"without a frame it may fill the screen", 1, 1, 0, {100, 40, 60, 1}, {80, 25, 60, 3}},
        ClipCase{"and from further in, to the screen's edge", 10, 30, 0, {100, 40, 60, 1}, {51, 16, 60, 3}}));

TEST(EditText, AWindowThatCannotFitIsAnIllegalFunctionCall) {
  Rig rig("");
  auto lines = linesOf({"x"});
  const std::vector<uint8_t> before = rig.pageBytes();
  // A framed window with its corner on row 23 has one row for its text.
  EXPECT_THROW(edit(rig, lines, 23, 1, {65, 14, 60, action::kOpen}), pc::ProgramExit);
  EXPECT_THROW(edit(rig, lines, 2, 72, {65, 14, 60, action::kOpen}), pc::ProgramExit);
  EXPECT_EQ(rig.pageBytes(), before);
}

TEST(EditText, ResumingKeepsTheCursorInsertModeAndScreenAndClosingRestoresIt) {
  Rig rig("{Ins}ab{Esc}c{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  auto lines = linesOf({"xyz"});
  Call c = edit(rig, lines, 2, 1, {65, 14, 0, action::kOpen});
  ASSERT_EQ(c.action, action::kResume);
  EXPECT_EQ(lines(1), "abxyz");
  const std::vector<uint8_t> left = rig.pageBytes();

  rig.setCursor(20, 70);  // where the caller leaves the cursor does not matter to a resumed window
  EditText(lines, c.width, c.rows, c.margin, 1, kGreen, c.action);
  EXPECT_EQ(c.action, action::kResume);
  EXPECT_EQ(lines(1), "abcxyz") << "still in insert mode, at column 3";
  const editor::EditorState& s = editor::EditorStateOfProgram();
  EXPECT_EQ(s.cursorColumn, 4);
  EXPECT_TRUE(s.insertMode);
  // Resuming drew nothing but the typed line, the column number and its
  // thumb: the text row and the bottom frame row.
  const std::vector<uint8_t> now = rig.pageBytes();
  for (size_t i = 0; i < now.size(); ++i) {
    const int row = static_cast<int>(i / 160) + 1;
    if (row != 3 && row != 17) {
      ASSERT_EQ(now[i], left[i]) << "row " << row << ", byte " << i % 160;
    }
  }

  c.action = action::kClose;
  EditText(lines, c.width, c.rows, c.margin, 1, 47, c.action);
  EXPECT_EQ(c.action, action::kClosed);
  EXPECT_EQ(rig.pageBytes(), before);
  EXPECT_EQ(lines(1), "abcxyz");
}

TEST(EditText, ModalEditingRestoresTheScreenOnEscape) {
  Rig rig("typed{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  auto lines = linesOf({""});
  const Call c = edit(rig, lines, 5, 10, {30, 5, 20, action::kModal});
  EXPECT_EQ(c.action, action::kModal);
  EXPECT_EQ(lines(1), "typed");
  EXPECT_EQ(rig.pageBytes(), before);
}

TEST(EditText, RedrawResumeAndCloseWithNoWindowOpenDoNothing) {
  for (const int16_t a : {action::kRedraw, action::kResume, action::kResumeToo, action::kClose}) {
    Rig rig("x{Esc}");  // keys that must stay unread
    rig.fillPattern();
    const std::vector<uint8_t> before = rig.pageBytes();
    auto lines = linesOf({"abc"});
    const Call c = edit(rig, lines, 2, 1, {65, 14, 60, a});
    EXPECT_EQ(c.action, action::kClosed) << a;
    EXPECT_EQ(rig.pageBytes(), before) << a;
    EXPECT_EQ(lines(1), "abc") << a;
    EXPECT_EQ(rig.headless().eventsLeft(), 2) << a;
  }
}

TEST(EditText, RedrawRewrapsAndRedrawsTheOpenWindow) {
  Rig rig("{Esc}{Esc}");
  auto lines = linesOf({"aaa bbb ccc ddd"});
  Call c = edit(rig, lines, 2, 1, {30, 5, 0, action::kOpen});
  EXPECT_EQ(lines(1), "aaa bbb ccc ddd");
  lines(1) = "new text that wraps";
  c.margin = 10;
  c.action = action::kRedraw;
  EditText(lines, c.width, c.rows, c.margin, 1, kGreen, c.action);
  EXPECT_EQ(lines(1), "new text ");
  EXPECT_EQ(lines(2), "that wraps");
  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, 3, 2, 31), pad("new text", 30));
  EXPECT_EQ(text(v, 4, 2, 31), pad("that wraps", 30));
  EXPECT_EQ(text(v, 2, 2, 12), "►┬┬┬┼┬┬┬┬◄┬") << "the ruler with the new margin";
}

TEST(EditText, OpeningAgainKeepsTheScreenSavedUnderTheFirstWindow) {
  Rig rig("{Esc}{Esc}");
  rig.fillPattern();
  const std::vector<uint8_t> before = rig.pageBytes();
  auto lines = linesOf({"one"});
  edit(rig, lines, 2, 1, {65, 14, 60, action::kOpen});
  edit(rig, lines, 5, 10, {30, 5, 60, action::kOpen});
  Call c{30, 5, 60, action::kClose};
  EditText(lines, c.width, c.rows, c.margin, 1, 47, c.action);
  EXPECT_EQ(rig.pageBytes(), before);
}

// The cells of the screen that differ between two byte copies of it, as
// "row,column" (characters and attributes alike).
std::vector<std::string> changedCells(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::vector<std::string> cells;
  for (size_t i = 0; i + 1 < a.size(); i += 2) {
    if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
      cells.push_back(std::to_string(i / 160 + 1) + "," + std::to_string(i % 160 / 2 + 1));
    }
  }
  return cells;
}

TEST(EditText, TheDisplayUpdateWritesOnlyWhatChanged) {
  // Frames are kept at every poll; the dumps are not needed. The cursor
  // moves right once, then a letter is typed over the "b".
  Rig rig("{Right}{wait 50}x{wait 50}{Esc}");
  auto lines = linesOf({"abc", "def"});
  edit(rig, lines, 2, 1, {30, 5, 0, action::kOpen});
  std::vector<std::vector<uint8_t>> screens;
  for (const headless::Frame& f : rig.headless().frames()) screens.push_back(f.cells);
  ASSERT_GE(screens.size(), 3u);
  const auto& opened = screens[screens.size() - 3];
  const auto& moved = screens[screens.size() - 2];
  const auto& typed = screens.back();
  // Right: the column number's last cell ("1" to "2"); the thumb stays
  // at floor(2 x 20 / 256) = 0.
  EXPECT_EQ(changedCells(opened, moved), (std::vector<std::string>{"8,9"}));
  // The letter: its cell, and the column number again.
  EXPECT_EQ(changedCells(moved, typed), (std::vector<std::string>{"3,3", "8,9"}));
}

TEST(EditText, AOneLineScrollMovesTheTextAndWritesTheNewRow) {
  Rig rig("{Down}{Down}{Down}{Esc}");
  auto lines = linesOf({"one", "two", "three", "four"});
  edit(rig, lines, 2, 1, {20, 3, 0, action::kOpen});
  const pc::TextView v = rig.view();
  EXPECT_EQ(text(v, 3, 2, 21), pad("two", 20));
  EXPECT_EQ(text(v, 4, 2, 21), pad("three", 20));
  EXPECT_EQ(text(v, 5, 2, 21), pad("four", 20));
  EXPECT_EQ(text(v, 6, 1, 9), "└   4:  1");
  EXPECT_EQ(rig.runtime.cursorRow(), 5);
}

struct ShapeCase {
  pc::AdapterKind adapter;
  const char* name;
  uint8_t overwriteStart, overwriteEnd, insertStart, insertEnd;
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

class CursorShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapes, FollowTheAdapterAndTheInsertMode) {
  const ShapeCase& c = GetParam();
  Rig rig("{Esc}{Ins}{Esc}", c.adapter);
  auto lines = linesOf({"x"});
  Call call = edit(rig, lines, 2, 1, {30, 5, 0, action::kOpen});
  EXPECT_EQ(rig.machine.bios().cursorStartLine(), c.overwriteStart);
  EXPECT_EQ(rig.machine.bios().cursorEndLine(), c.overwriteEnd);
  EditText(lines, call.width, call.rows, call.margin, 1, kGreen, call.action);
  EXPECT_EQ(rig.machine.bios().cursorStartLine(), c.insertStart);
  EXPECT_EQ(rig.machine.bios().cursorEndLine(), c.insertEnd);
}

// Colour adapters show the cursor's bottom at scan line 7, the others at
// 12; the CGA's bottom line is 4, its overwrite cursor moving only its
// start line to 4 (the end stays at 7, where opening put it). The MCGA is
// told apart from a CGA by nothing the toolkit asks, so it takes the
// CGA's shape.
INSTANTIATE_TEST_SUITE_P(EditText, CursorShapes,
                         ::testing::Values(ShapeCase{pc::AdapterKind::Vga, "vga", 6, 7, 0, 7},
                                           ShapeCase{pc::AdapterKind::Ega, "ega", 6, 7, 0, 7},
                                           ShapeCase{pc::AdapterKind::Cga, "cga", 4, 7, 0, 4},
                                           ShapeCase{pc::AdapterKind::Mcga, "mcga", 4, 7, 0, 4},
                                           ShapeCase{pc::AdapterKind::Mda, "mda", 11, 12, 0, 12},
                                           ShapeCase{pc::AdapterKind::Hercules, "hercules", 11, 12, 0, 12},
                                           ShapeCase{pc::AdapterKind::EgaMono, "ega-mono", 11, 12, 0, 12},
                                           ShapeCase{pc::AdapterKind::VgaMono, "vga-mono", 11, 12, 0, 12}));

}  // namespace
