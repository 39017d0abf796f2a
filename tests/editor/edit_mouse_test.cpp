// The editor's mouse: the step function on its own (where a press lands,
// what it confines the pointer to, when the timers let a held button act),
// and then through the key loop on the headless machine: placing the
// cursor, marking by dragging, edge scrolling, a held track, resizing by
// both corners with the screen behind put back, the margin icon, and the
// help box.
#include "editor/edit_mouse.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/edit_text.hpp"
#include "tests/editor/editor_test_support.hpp"

namespace {

using editor::CellRect;
using editor::DragMode;
using editor::MouseDecision;
using editor::MousePart;
using editor::MousePoll;
using editor::MouseState;
using editor::MouseView;
using editor_test::Lines;
using editor_test::Shot;
using editor_test::Steps;
using menus_test::attrs;
using menus_test::runs;
using menus_test::text;

namespace action = editor::edit_action;

// T = 3, L = 2, R = 5, W = 30: the frame on rows 2 and 8, columns 1 and
// 32; the vertical thumb at row 4, the horizontal one at column 11, the
// margin icon at column 21.
MouseView window(bool frame = true) {
  MouseView v;
  v.top = 3;
  v.left = 2;
  v.rows = 5;
  v.width = 30;
  v.frame = frame;
  v.lastLine = 20;
  v.marginIconColumn = 21;
  return v;
}

struct PressCase {
  const char* what;
  int row, column;
  bool frame;
  DragMode drag;
  bool confine;
  CellRect range;
};

std::ostream& operator<<(std::ostream& os, const PressCase& c) { return os << c.what; }

class Presses : public ::testing::TestWithParam<PressCase> {};

TEST_P(Presses, AreLocatedOnTheWindow) {
  const PressCase& c = GetParam();
  MouseState state;
  const MouseDecision d = editor::StepMouse(state, window(c.frame), MousePoll{true, true, c.row, c.column, 0});
  EXPECT_TRUE(d.pressed);
  EXPECT_EQ(d.drag, c.drag);
  EXPECT_EQ(state.drag, c.drag);
  EXPECT_EQ(d.confine, c.confine);
  if (c.confine) {
    EXPECT_EQ(d.range, c.range);
  }
  EXPECT_TRUE(state.confined);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, Presses,
    ::testing::Values(PressCase{"the text area", 5, 10, true, DragMode::Text, true, {2, 1, 8, 32}},
                      PressCase{"the up arrow", 3, 32, true, DragMode::None, true, {3, 32, 3, 32}},
                      PressCase{"the down arrow", 7, 32, true, DragMode::None, true, {7, 32, 7, 32}},
                      PressCase{"the vertical thumb", 4, 32, true, DragMode::VerticalThumb, true, {4, 32, 6, 32}},
                      PressCase{"the vertical track", 6, 32, true, DragMode::None, false, {}},
                      PressCase{"the left arrow", 8, 10, true, DragMode::None, true, {8, 10, 8, 10}},
                      PressCase{"the right arrow", 8, 31, true, DragMode::None, true, {8, 31, 8, 31}},
                      PressCase{"the horizontal thumb", 8, 11, true, DragMode::HorizontalThumb, true, {8, 11, 8, 30}},
                      PressCase{"the bottom-right corner", 8, 32, true, DragMode::BottomRightCorner, false, {}},
                      PressCase{"the top-left corner", 2, 1, true, DragMode::TopLeftCorner, false, {}},
                      PressCase{"the margin icon", 2, 21, true, DragMode::MarginIcon, true, {2, 2, 2, 31}},
                      PressCase{"the ruler elsewhere", 2, 15, true, DragMode::None, false, {}},
                      PressCase{"outside the window", 12, 50, true, DragMode::None, false, {}},
                      PressCase{"an arrow's cell without a frame", 3, 32, false, DragMode::None, false, {}},
                      PressCase{"a corner's cell without a frame", 8, 32, false, DragMode::None, false, {}}));

// Which of a run of polls, `step` seconds apart with the button held at a
// cell, let it act.
std::vector<bool> firing(DragMode drag, int row, int column, double step, int polls) {
  MouseState state;
  state.drag = drag;
  state.previousRow = row;
  state.previousColumn = column;
  std::vector<bool> fires;
  for (int i = 0; i < polls; ++i) {
    fires.push_back(editor::StepMouse(state, window(), MousePoll{true, false, row, column, 100 + i * step}).fires);
  }
  return fires;
}

TEST(MouseTimers, AHeldButtonActsEveryTenthOrTwentiethOfASecond) {
  // The down arrow and the vertical track every 0.1 s; the bottom track
  // every 0.05 s; the marking drag's edge every 0.1 s down the rows,
  // every 0.05 s across the columns.
  using V = std::vector<bool>;
  EXPECT_EQ(firing(DragMode::None, 7, 32, 0.025, 9), (V{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(firing(DragMode::None, 6, 32, 0.025, 5), (V{1, 0, 0, 0, 1}));
  EXPECT_EQ(firing(DragMode::None, 8, 20, 0.025, 5), (V{1, 0, 1, 0, 1}));
  EXPECT_EQ(firing(DragMode::Text, 8, 10, 0.025, 5), (V{1, 0, 0, 0, 1}));
  EXPECT_EQ(firing(DragMode::Text, 5, 32, 0.025, 5), (V{1, 0, 1, 0, 1}));
  EXPECT_EQ(firing(DragMode::None, 5, 10, 0.025, 3), (V{0, 0, 0})) << "held over the text, nothing repeats";
}

TEST(MouseTimers, TheRepeatsKnowWhichPartTheyAreOn) {
  MouseState state;
  const auto part = [&](int row, int column) {
    state = MouseState{};
    return editor::StepMouse(state, window(), MousePoll{true, false, row, column, 0}).repeat;
  };
  EXPECT_EQ(part(3, 32), MousePart::UpArrow);
  EXPECT_EQ(part(7, 32), MousePart::DownArrow);
  EXPECT_EQ(part(5, 32), MousePart::TrackBelowThumb);
  EXPECT_EQ(part(8, 10), MousePart::LeftArrow);
  EXPECT_EQ(part(8, 31), MousePart::RightArrow);
  EXPECT_EQ(part(8, 20), MousePart::TrackRightOfThumb);
  EXPECT_EQ(part(4, 32), MousePart::None) << "the thumb itself";
}

TEST(MouseTimers, ReleasingFreesAConfinedPointer) {
  MouseState state;
  editor::StepMouse(state, window(), MousePoll{true, true, 3, 32, 0});
  const MouseDecision up = editor::StepMouse(state, window(), MousePoll{false, false, 3, 32, 0.1});
  EXPECT_TRUE(up.freePointer);
  EXPECT_FALSE(state.confined);
  EXPECT_FALSE(editor::StepMouse(state, window(), MousePoll{false, false, 3, 32, 0.2}).freePointer);
}

// --- through the key loop ------------------------------------------------------------

struct Edited {
  menus_test::Rig rig;
  console::Array<std::string> lines;
  int16_t width = 30, rows = 5, margin = 0, action = action::kOpen;

  Edited(Steps& steps, int count, int16_t wrapMargin = 0) : rig(steps.take()), lines(console::Bounds{0, 100}) {
    margin = wrapMargin;
    for (int i = 1; i <= count; ++i) lines(i) = "line " + std::to_string(i) + " of the text";
  }
  void run() {
    rig.setCursor(2, 1);
    editor::EditText(lines, width, rows, margin, 1, 0x20, action);
  }
  const editor::EditorState& state() { return editor::EditorStateOfProgram(); }
};

TEST(Mouse, PressAndReleaseWithoutMovingOnlyMovesTheCursor) {
  Steps steps;
  int anchorLine = 0, anchorColumn = 0;
  bool marking = true;
  steps.click(5, 10).then([&](pc::Machine&) { marking = editor::EditorStateOfProgram().mark.marking; });
  steps.keys("{Shift+Right}").then([&](pc::Machine&) {
    anchorLine = editor::EditorStateOfProgram().mark.anchorLine;
    anchorColumn = editor::EditorStateOfProgram().mark.anchorColumn;
  });
  steps.keys("{Esc}{Esc}");
  Edited e(steps, 20);
  e.run();
  EXPECT_FALSE(marking);
  EXPECT_EQ(anchorLine, 3) << "a fresh marking starts where the click put the cursor";
  EXPECT_EQ(anchorColumn, 9);
}

TEST(Mouse, OnAFiftyRowScreenTheDriversEightPixelRowsAreRead) {
  // Under DOS 6 the mouse driver keeps 8 pixel rows per text row on a
  // 50-row screen (it confines the pointer in them too): a click on row
  // 40 lands on row 40.
  Steps steps;
  steps.click(40, 10).keys("{Esc}");
  Edited e(steps, 60);
  e.rig.machine.bios().setRowsMinusOne(49);
  e.rig.machine.mouse().setScreen(640, 400, true);
  e.rows = 45;
  e.run();
  EXPECT_EQ(e.state().cursorLine, 40 - 3 + 1);
  EXPECT_EQ(e.state().cursorColumn, 9);
}

TEST(Mouse, APressAnywhereEndsAMarkingWithoutACapture) {
  Shot marked, pressed;
  Steps steps;
  // Marked with the keys, then a press on the bottom frame's track.
  steps.keys("{Shift+Right}{Shift+Right}").look(marked).press(8, 15).look(pressed).release(8, 15).keys("{Esc}");
  Edited e(steps, 20);
  e.run();
  EXPECT_EQ(attrs(marked.view(), 3, 2, 4), runs({{0x70, 2}, {0x20, 1}}));
  EXPECT_EQ(attrs(pressed.view(), 3, 2, 4), runs({{0x20, 3}})) << "the highlight went at once";
  EXPECT_FALSE(e.state().paste.captured);
}

TEST(Mouse, TheFirstDirectionOfADragDecidesTheShape) {
  Shot across, down;
  Steps first;
  first.press(3, 5).move(3, 8).move(4, 8).look(across).release(4, 8).keys("x{Esc}");
  Edited e(first, 20);
  e.run();
  // Right first: a column block, text columns 4-6 of lines 1-2 (screen 5-7).
  EXPECT_EQ(attrs(across.view(), 3, 2, 31), runs({{0x20, 3}, {0x70, 3}, {0x20, 24}}));
  EXPECT_EQ(attrs(across.view(), 4, 2, 31), runs({{0x20, 3}, {0x70, 3}, {0x20, 24}}));
  EXPECT_TRUE(e.state().paste.columnMode) << "released, the block stayed marked until the letter captured it";
  EXPECT_EQ(e.state().paste.rows, (Lines{"e 1", "e 2"}));

  Steps second;
  second.press(3, 5).move(4, 5).move(4, 8).look(down).release(4, 8).keys("{Esc}{Esc}");
  Edited f(second, 20);
  f.run();
  // Down first: a sentence block from line 1, column 4 to line 2, column 6.
  EXPECT_EQ(attrs(down.view(), 3, 2, 31), runs({{0x20, 3}, {0x70, 27}}));
  EXPECT_EQ(attrs(down.view(), 4, 2, 31), runs({{0x70, 6}, {0x20, 24}}));
}

TEST(Mouse, HeldOnTheRowBelowTheTextAMarkingScrollsALineEveryTenthOfASecond) {
  Steps steps;
  int topAtEdge = 0, topAfter = 0;
  uint64_t startMicros = 0, endMicros = 0;
  steps.press(5, 5).move(8, 5).then([&](pc::Machine& m) {
    topAtEdge = editor::EditorStateOfProgram().topLine;
    startMicros = m.clock().now();
  });
  for (int i = 0; i < 50; ++i) steps.wait(0);
  steps.then([&](pc::Machine& m) {
    topAfter = editor::EditorStateOfProgram().topLine;
    endMicros = m.clock().now();
  });
  steps.release(8, 5).keys("{Esc}{Esc}");
  Edited e(steps, 60);
  e.run();
  const double seconds = static_cast<double>(endMicros - startMicros) / 1e6;
  const int scrolled = topAfter - topAtEdge;
  ASSERT_GT(seconds, 0.5);
  // The seconds timer moves in ticks of 1/18.2 s, so a tenth of a second
  // is two ticks: between 9 and 10 lines a second.
  EXPECT_GE(scrolled, static_cast<int>(seconds * 9) - 1) << seconds << " s";
  EXPECT_LE(scrolled, static_cast<int>(seconds * 10) + 1) << seconds << " s";
}

TEST(Mouse, AtTheFramesCornerAMarkingScrollsByRowsAndKeepsTheCursorInTheColumns) {
  // Dragged from the text onto the top-right corner (row T-1, column
  // L+W): the row above the text scrolls it, and the cursor stays in the
  // window's last column, so the window does not also move a column.
  Steps steps;
  int top = 0, left = 0, column = 0;
  steps.keys("{PgDn}").press(5, 10).move(4, 20).move(2, 32).then([&](pc::Machine&) {
    const editor::EditorState& s = editor::EditorStateOfProgram();
    top = s.topLine;
    left = s.leftColumn;
    column = s.cursorColumn;
  });
  steps.release(2, 32).keys("{Esc}{Esc}");
  Edited e(steps, 60);
  e.run();
  EXPECT_EQ(top, 5) << "one line up from line 6";
  EXPECT_EQ(left, 1);
  EXPECT_EQ(column, 30);
}

TEST(Mouse, AButtonHeldOnTheTrackPagesWhileHeld) {
  Steps steps;
  std::vector<int> tops;
  const auto note = [&](pc::Machine&) { tops.push_back(editor::EditorStateOfProgram().topLine); };
  // Below the thumb (row 4) on the vertical track: the press is only
  // located; held, the button pages down at the next pass, and goes on
  // paging while it is held.
  steps.press(6, 32).then(note).then(note).wait(300).then(note).release(6, 32).keys("{Esc}");
  Edited e(steps, 90);
  e.run();
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_EQ(tops[0], 1);
  EXPECT_EQ(tops[1], 6);
  EXPECT_GE(tops[2], 11);
}

// Every cell of a rectangle of the screen but those `skip` names shows
// what `before` had there, character and attribute.
template <class Skip>
void expectAsBefore(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before, int top, int left, int bottom,
                    int right, Skip skip) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      if (skip(row, column)) continue;
      const size_t at = static_cast<size_t>(((row - 1) * 80 + column - 1) * 2);
      ASSERT_EQ(now[at], before[at]) << "row " << row << ", column " << column;
      ASSERT_EQ(now[at + 1], before[at + 1]) << "row " << row << ", column " << column;
    }
  }
}

TEST(Mouse, TheBottomRightCornerStopsAtElevenColumnsAndThreeRowsAndTheScreenBehindComesBack) {
  Steps steps;
  Shot shown;
  steps.press(8, 32).move(4, 5).look(shown).release(4, 5).keys("{Esc}");
  Edited e(steps, 20);
  e.rig.fillPattern();
  const std::vector<uint8_t> before = e.rig.pageBytes();
  e.run();
  EXPECT_EQ(e.width, 11);
  EXPECT_EQ(e.rows, 3);
  // The window now covers rows 2-6, columns 1-13; every other cell of
  // the old window's rectangle (rows 2-8, columns 1-32) shows what was
  // there before it opened.
  expectAsBefore(shown.bytes, before, 2, 1, 8, 32, [](int row, int column) { return row <= 6 && column <= 13; });
  EXPECT_EQ(text(shown.view(), 6, 1, 13), "└   1:  1←♦→↕");
}

TEST(Mouse, TheTopLeftCornerResizesWithTheBottomRightFixed) {
  Steps steps;
  Shot shown;
  steps.press(2, 1).move(20, 70).look(shown).release(20, 70).keys("{Esc}");
  Edited e(steps, 20);
  e.rig.fillPattern();
  const std::vector<uint8_t> before = e.rig.pageBytes();
  e.run();
  // The right frame column stays at 32 and the bottom row at 8: 11
  // columns from column 21, 3 rows from row 5.
  EXPECT_EQ(e.width, 11);
  EXPECT_EQ(e.rows, 3);
  EXPECT_EQ(e.state().left, 21);
  EXPECT_EQ(e.state().top, 5);
  expectAsBefore(shown.bytes, before, 2, 1, 8, 32, [](int row, int column) { return row >= 4 && column >= 20; });
  EXPECT_EQ(text(shown.view(), 4, 20, 20), "↕");
}

TEST(Mouse, TheThumbsAreDraggedAlongTheirTracks) {
  // 90 lines: the vertical thumb at row 4 (position 0) maps its three
  // cells to floor(90 x (row - 4) / 2) + 1. Down to row 6: line 91, the
  // window from min(91, 90 - 5 + 2) = 87; back up to row 5: line 46, the
  // window from min(87, 46 - 5 + 1) = 42.
  struct View {
    int top, cursorLine, left, cursorColumn;
  };
  std::vector<View> seen;
  const auto note = [&](pc::Machine&) {
    const editor::EditorState& s = editor::EditorStateOfProgram();
    seen.push_back(View{s.topLine, s.cursorLine, s.leftColumn, s.cursorColumn});
  };
  Steps steps;
  steps.press(4, 32).move(6, 32).then(note).move(5, 32).then(note).release(5, 32);
  // The horizontal thumb at column 11 (no word wrap: 256 columns over the
  // 20 cells of the track). To column 21: column floor(256 x 10 / 20) + 1
  // = 129, the window from 129; back to 16: column 65, the window from
  // min(129, 65 - 30 + 1) = 36.
  steps.press(8, 11).move(8, 21).then(note).move(8, 16).then(note).release(8, 16).keys("{Esc}");
  Edited e(steps, 90);
  e.run();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].top, 87);
  EXPECT_EQ(seen[0].cursorLine, 91);
  EXPECT_EQ(seen[1].top, 42);
  EXPECT_EQ(seen[1].cursorLine, 46);
  EXPECT_EQ(seen[2].left, 129);
  EXPECT_EQ(seen[2].cursorColumn, 129);
  EXPECT_EQ(seen[3].left, 36);
  EXPECT_EQ(seen[3].cursorColumn, 65);
  EXPECT_EQ(seen[3].cursorLine, 46) << "the horizontal thumb leaves the line alone";
}

TEST(Mouse, TheArrowsScrollByALineOrAColumnWhileHeld) {
  std::vector<int> tops, lefts, columns;
  const auto note = [&](pc::Machine&) {
    const editor::EditorState& s = editor::EditorStateOfProgram();
    tops.push_back(s.topLine);
    lefts.push_back(s.leftColumn);
    columns.push_back(s.cursorColumn);
  };
  Steps steps;
  // The up arrow at the top does nothing; the down arrow moves the window
  // a line and takes the cursor with it (line 1 would be above it); the
  // right arrow a column, the cursor too; the left arrow back. Each press
  // waits out the repeat timer the one before set.
  steps.press(3, 32).then(note).then(note).release(3, 32).wait(100);
  steps.press(7, 32).then(note).then(note).release(7, 32).wait(100);
  steps.press(8, 31).then(note).then(note).release(8, 31).wait(100);
  steps.press(8, 10).then(note).then(note).release(8, 10).keys("{Esc}");
  Edited e(steps, 20);
  e.run();
  ASSERT_EQ(tops.size(), 8u);
  EXPECT_EQ(tops[1], 1);
  EXPECT_EQ(tops[3], 2);
  EXPECT_EQ(e.state().cursorLine, 2);
  EXPECT_EQ(lefts[5], 2);
  EXPECT_EQ(columns[5], 2);
  EXPECT_EQ(lefts[7], 1);
  EXPECT_EQ(columns[7], 2) << "still inside the window";
}

TEST(Mouse, TheMarginIconDraggedRightPutsBackTheRulerItCovered) {
  Steps steps;
  steps.press(2, 21).move(2, 24).move(2, 26).release(2, 26).keys("{Esc}");
  Edited e(steps, 0, 20);
  e.lines(1) = "aaa bbb ccc ddd eee ";
  e.lines(2) = editor_test::marked("fff ggg#");
  e.run();
  EXPECT_EQ(e.margin, 25);
  // Text columns 1-30: the old place (20) shows its digit again, the
  // icon stands at 25.
  EXPECT_EQ(text(e.rig.view(), 2, 2, 31), "►┬┬┬┼┬┬┬┬1┬┬┬┬┼┬┬┬┬2┬┬┬┬◄┬┬┬┬3");
  EXPECT_EQ(e.lines(1), "aaa bbb ccc ddd eee fff ");
  EXPECT_EQ(e.lines(2), editor_test::marked("ggg#"));
}

TEST(Mouse, TheMarginIconStaysAtColumnTenAndTheTextIsRewrapped) {
  Steps steps;
  // The margin at 20: its icon on the ruler at column L + 20 - 1 = 21.
  steps.press(2, 21).move(2, 15).move(2, 4).release(2, 4).keys("{Esc}");
  Edited e(steps, 0, 20);
  e.lines(1) = "aaa bbb ccc ddd eee ";
  e.lines(2) = editor_test::marked("fff#");
  e.run();
  EXPECT_EQ(e.margin, 10) << "written back, never left of column 10";
  EXPECT_EQ(e.lines(1), "aaa bbb ");
  EXPECT_EQ(e.lines(2), "ccc ddd ");
  EXPECT_EQ(e.lines(3), "eee fff\xFF");
  EXPECT_EQ(text(e.rig.view(), 2, 2, 13), "►┬┬┬┼┬┬┬┬◄┬┬");
}

TEST(HelpBox, ShowsItsPagesAndTheLetterThatClosesItIsTyped) {
  Steps steps;
  Shot first, second;
  steps.keys("{F1}").look(first).keys("{PgDn}").look(second).keys("x{Esc}");
  Edited e(steps, 3);
  e.rig.fillPattern();
  const std::vector<uint8_t> before = e.rig.pageBytes();
  e.run();
  EXPECT_EQ(text(first.view(), 2, 22, 78), "╔═══════════════════════╡ Help ╞════════════════════════╗");
  EXPECT_EQ(text(first.view(), 3, 22, 78), "║ Home/End        - Move cursor to start/end of line    ║");
  EXPECT_EQ(text(first.view(), 11, 22, 78), "╚═════════════╡ Press Escape to exit help ╞═════════════╝");
  EXPECT_EQ(attrs(first.view(), 3, 22, 24), runs({{79, 3}}));
  EXPECT_EQ(attrs(first.view(), 10, 78, 78), runs({{207, 1}})) << "the blinking more-pages marker";
  EXPECT_EQ(attrs(first.view(), 12, 24, 80), runs({{8, 57}})) << "the shadow";
  EXPECT_EQ(text(second.view(), 4, 22, 78), "║ Use the Shift-Cursor keys to begin a block operation. ║");
  EXPECT_EQ(text(second.view(), 10, 78, 78), "↕") << "the marker stays";
  EXPECT_EQ(e.lines(1), "xine 1 of the text") << "the letter closed the help and was typed";
  // Closed, the help box's rectangle right of the window shows what was
  // there before, cell for cell.
  expectAsBefore(e.rig.pageBytes(), before, 2, 33, 12, 80, [](int, int) { return false; });
}

TEST(HelpBox, UpGoesToTheLastPageAndEscapeOrAPressClosesIt) {
  Steps steps;
  Shot last, closed;
  // Up from the first page shows the fourth (lines 27-34); Escape closes
  // the help and goes no further; a letter is typed; F1 again, and a
  // press of the button closes it too.
  steps.keys("{F1}{Up}").look(last).keys("{Esc}").look(closed).keys("y{F1}").click(20, 40).keys("z{Esc}");
  Edited e(steps, 3);
  e.run();
  EXPECT_EQ(text(last.view(), 3, 22, 78), "║ The text may be scrolled either by sliding the scroll ║");
  EXPECT_EQ(text(last.view(), 10, 22, 78), "║ it to the desired new position.                       ↕");
  EXPECT_EQ(text(closed.view(), 2, 22, 31), "┬┬┬┬┼┬┬┬┬3") << "the help is gone, the ruler shows again";
  EXPECT_EQ(e.lines(1), "yzne 1 of the text") << "neither Escape nor the press reached the editor";
  EXPECT_EQ(e.action, action::kResume);
}

}  // namespace
