// Blocks through the editor's key loop on the headless machine: the shape a
// marking takes, its highlight, what is captured, deleted and pasted, and
// the keys that end a marking. Keys come one per pass of the loop, with
// their own Shift as a terminal gives them; the screen is looked at
// between keys.
#include "editor/edit_blocks.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor/edit_text.hpp"
#include "tests/editor/editor_test_support.hpp"

namespace {

using editor_test::Lines;
using editor_test::Steps;
using menus_test::attrs;
using menus_test::runs;

namespace action = editor::edit_action;

constexpr int kText = 0x20;
constexpr int kLit = 0x70;

// The window for these tests: the frame's corner at (2, 1), 30 x 5 text
// cells: text rows 3-7 from column 2 (T = 3, L = 2, R = 5, W = 30).
constexpr int kTop = 3;
constexpr int kLeft = 2;
constexpr int kWidth = 30;

struct Edited {
  menus_test::Rig rig;
  console::Array<std::string> lines;
  int16_t width = kWidth, rows = 5, margin = 0, action = action::kOpen;

  Edited(Steps& steps, const Lines& text, int16_t wrapMargin = 0, int capacity = 30)
      : rig(steps.take()), lines(console::Bounds{0, capacity}), margin(wrapMargin) {
    for (size_t i = 0; i < text.size(); ++i) lines(static_cast<int32_t>(i + 1)) = editor_test::marked(text[i]);
  }
  void run() {
    rig.setCursor(kTop - 1, kLeft - 1);
    editor::EditText(lines, width, rows, margin, 1, kText, action);
  }
  Lines content() const {
    Lines out;
    int last = 0;
    for (int i = 1; i <= lines.ubound(); ++i) {
      if (!lines(i).empty()) last = i;
    }
    for (int i = 1; i <= last; ++i) out.push_back(editor_test::readable(lines(i)));
    return out;
  }
  const editor::EditorState& state() { return editor::EditorStateOfProgram(); }
};

const Lines kLetters = {"abcdefghij", "klmnopqrst", "uvwxyz0123", "4567890abc"};

// The attributes of a text row, columns L .. L+W-1.
std::string rowAttrs(const pc::TextView& v, int row) { return attrs(v, row, kLeft, kLeft + kWidth - 1); }

TEST(Blocks, ShiftRightThenShiftDownIsAColumnBlockAndEscapeCapturesNothing) {
  editor_test::Shot shown;
  Steps steps;
  steps.keys("{Right}{Right}{Shift+Right}{Shift+Right}{Shift+Down}").look(shown).keys("{Esc}{Esc}");
  Edited e(steps, kLetters);
  e.run();
  // From column 3 of line 1 to column 5 of line 2: columns 3-4 of both.
  EXPECT_EQ(rowAttrs(shown.view(), 3), runs({{kText, 2}, {kLit, 2}, {kText, 26}}));
  EXPECT_EQ(rowAttrs(shown.view(), 4), runs({{kText, 2}, {kLit, 2}, {kText, 26}}));
  EXPECT_EQ(rowAttrs(shown.view(), 5), runs({{kText, 30}}));
  EXPECT_FALSE(e.state().paste.captured) << "Escape ended the marking without a capture";
  EXPECT_EQ(e.action, action::kResume) << "and the second Escape left the editor";
  EXPECT_EQ(rowAttrs(e.rig.view(), 3), runs({{kText, 30}})) << "the highlight is gone";
}

TEST(Blocks, ShiftDownThenShiftRightIsASentenceBlockAndALetterCapturesAndIsTyped) {
  editor_test::Shot shown;
  Steps steps;
  steps.keys("{Right}{Right}{Shift+Down}{Shift+Right}").look(shown).keys("X{Esc}");
  Edited e(steps, kLetters);
  e.run();
  // Line 1 from column 3 to the window's edge, line 2 up to column 3.
  EXPECT_EQ(rowAttrs(shown.view(), 3), runs({{kText, 2}, {kLit, 28}}));
  EXPECT_EQ(rowAttrs(shown.view(), 4), runs({{kLit, 3}, {kText, 27}}));
  ASSERT_TRUE(e.state().paste.captured);
  EXPECT_FALSE(e.state().paste.columnMode);
  EXPECT_EQ(e.state().paste.rows, (Lines{"cdefghij", "klm"}));
  EXPECT_EQ(e.content()[1], "klmXopqrst") << "the letter was typed over the cursor's character";
}

TEST(Blocks, ABlockShrunkBackOverItsAnchorHoldsTheAnchorAlone) {
  editor_test::Shot shown;
  Steps steps;
  steps.keys("{Right}{Right}{Right}{Right}{Shift+Right}{Shift+Left}").look(shown).keys("{End}{Esc}");
  Edited e(steps, kLetters);
  e.run();
  EXPECT_EQ(rowAttrs(shown.view(), 3), runs({{kText, 4}, {kLit, 1}, {kText, 25}}));
  EXPECT_EQ(e.state().paste.rows, (Lines{"e"})) << "what is captured is what was highlighted";
  EXPECT_EQ(e.state().paste.block, (editor::BlockRecord{1, 5, 1, 5}));
}

TEST(Blocks, ShiftRightAcrossTheMarginMakesASentenceBlock) {
  editor_test::Shot first, second;
  Steps steps;
  steps.keys("{End}{Left}{Left}{Shift+Right}").look(first).keys("{Shift+Right}").look(second).keys("{Esc}{Esc}");
  Edited e(steps, {"aaaa bbbb ", "cccc#"}, 10);
  e.run();
  // From column 9 to the margin at 10: a column block of one cell; one
  // more step wraps to line 2, column 1, and the block runs from column 9
  // of line 1 to the window's edge, ending before line 2's first column.
  EXPECT_EQ(rowAttrs(first.view(), 3), runs({{kText, 8}, {kLit, 1}, {kText, 21}}));
  EXPECT_EQ(rowAttrs(second.view(), 3), runs({{kText, 8}, {kLit, 22}}));
  EXPECT_EQ(rowAttrs(second.view(), 4), runs({{kText, 30}}));
}

TEST(Blocks, AColumnBlockShrunkWithShiftLeftStaysAColumnBlock) {
  // Columns 3-5 of lines 1-2, then one column narrower from the right:
  // the cursor stays on its line, so nothing wrapped and the block keeps
  // its shape (only a horizontal move to another line makes a column
  // block a sentence block).
  editor_test::Shot wide, narrower;
  Steps steps;
  steps.keys("{Right}{Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Down}")
      .look(wide)
      .keys("{Shift+Left}")
      .look(narrower)
      .keys("{End}{Esc}");
  Edited e(steps, kLetters);
  e.run();
  EXPECT_EQ(rowAttrs(wide.view(), 4), runs({{kText, 2}, {kLit, 3}, {kText, 25}}));
  EXPECT_EQ(rowAttrs(narrower.view(), 3), runs({{kText, 2}, {kLit, 2}, {kText, 26}}));
  EXPECT_EQ(rowAttrs(narrower.view(), 4), runs({{kText, 2}, {kLit, 2}, {kText, 26}}));
  EXPECT_TRUE(e.state().paste.columnMode);
  EXPECT_EQ(e.state().paste.rows, (Lines{"cd", "mn"})) << "what is captured is what was highlighted";
}

TEST(Blocks, ShiftLeftFromColumnOneWithWordWrapMakesASentenceBlock) {
  // A column block from column 1 of line 2; Shift-Left wraps to the
  // margin of line 1, and the block becomes a sentence block from there
  // to the anchor.
  editor_test::Shot shown;
  Steps steps;
  steps.keys("{Down}{Shift+Right}{Shift+Left}{Shift+Left}").look(shown).keys("{End}{Esc}");
  Edited e(steps, {"aaaa bbbb ", "cccc#"}, 10);
  e.run();
  EXPECT_FALSE(e.state().paste.columnMode);
  EXPECT_EQ(rowAttrs(shown.view(), 3), runs({{kText, 9}, {kLit, 21}}));
  EXPECT_EQ(rowAttrs(shown.view(), 4), runs({{kLit, 1}, {kText, 29}}));
}

TEST(Blocks, DelDeletesTheCapturedBlock) {
  Steps steps;
  steps.keys("{Right}{Shift+Down}{Shift+Right}{Del}{Esc}");
  Edited e(steps, kLetters);
  e.run();
  EXPECT_EQ(e.content(), (Lines{"amnopqrst", "uvwxyz0123", "4567890abc"}));
  EXPECT_EQ(e.state().cursorLine, 1);
  EXPECT_EQ(e.state().cursorColumn, 2);

  Steps columns;
  columns.keys("{Right}{Shift+Right}{Shift+Right}{Shift+Down}{Shift+Del}{Esc}");
  Edited c(columns, {"abcdefghij", " l", "mnopq"});
  c.run();
  EXPECT_EQ(c.content(), (Lines{"adefghij", "", "mnopq"})) << "a line left with blanks only becomes empty";
}

TEST(Blocks, CtrlYThenShiftInsPastesTheLineBackAboveTheCursorLine) {
  Steps steps;
  steps.keys("{Ctrl+Y}{Down}{Shift+Ins}{Esc}{Shift+Ins}{Esc}");
  Edited e(steps, {"one", "two", "three"});
  e.run();
  EXPECT_EQ(e.content(), (Lines{"two", "one", "three"}));
  // Escape, then a resumed window: the paste buffer is still there.
  e.action = action::kResume;
  editor::EditText(e.lines, e.width, e.rows, e.margin, 1, kText, e.action);
  EXPECT_EQ(e.content(), (Lines{"two", "one", "one", "three"}));
}

TEST(Blocks, CtrlYBelowTheTextDeletesNothingAndKeepsThePasteBuffer) {
  Steps steps;
  // "one" cut with Ctrl-Y; on line 5, below the text, Ctrl-Y has no line
  // to delete; pasted on line 2, "one" comes back.
  steps.keys("{Ctrl+Y}{Down}{Down}{Down}{Down}{Ctrl+Y}{Up}{Up}{Up}{Shift+Ins}{Esc}");
  Edited e(steps, {"one", "two", "three"});
  e.run();
  EXPECT_EQ(e.content(), (Lines{"two", "one", "three"}));
  EXPECT_EQ(e.state().paste.rows, (Lines{"one"}));
}

TEST(Blocks, ShiftInsBeforeAnyCaptureDoesNothing) {
  Steps steps;
  steps.keys("{Right}{Shift+Ins}{Esc}");
  Edited e(steps, {"abc"});
  e.run();
  EXPECT_EQ(e.content(), (Lines{"abc"}));
  EXPECT_FALSE(e.state().paste.captured);
}

TEST(Blocks, AColumnBlockPastedOverLongerLinesGetsLinesOfItsOwn) {
  Steps steps;
  steps.keys("{Right}{Shift+Right}{Shift+Right}{Shift+Down}{Down}{Left}{Left}{Shift+Ins}{Esc}");
  Edited e(steps, {"abcdef", "ghijkl", "mnopqr"});
  e.run();
  // The rows at column 2 of lines of their own: "mnopqr" is longer.
  EXPECT_EQ(e.content(), (Lines{"abcdef", "ghijkl", " bc", " hi", "mnopqr"}));
}

TEST(Blocks, WithWordWrapASentencePasteJoinsItsRowsAndRewraps) {
  Steps steps;
  // Capture "aaa #" and "bbb" (the mark made a blank), paste at the start
  // of the last line.
  steps.keys("{Shift+Down}{Shift+Right}{Shift+Right}{Shift+Right}{Home}{Down}{Shift+Ins}{Esc}");
  Edited e(steps, {"aaa #", "bbb ccc#", "ddd#"}, 10);
  e.run();
  EXPECT_EQ(e.state().paste.rows, (Lines{editor_test::marked("aaa #"), "bbb"}));
  // "aaa  bbb" (the mark a blank) before "ddd#", then broken at the
  // margin: the rows are joined as they were captured, with nothing
  // between them.
  EXPECT_EQ(e.content(), (Lines{"aaa #", "bbb ccc#", "aaa  ", "bbbddd#"}));
}

TEST(Blocks, APasteTheTextHasNoRoomForIsRefusedWhole) {
  Steps steps;
  // A sentence block from line 1 to the start of line 2 pastes as one new
  // line, which a full array of three lines does not have.
  steps.keys("{Shift+Down}{Home}{Shift+Ins}{Esc}");
  Edited e(steps, {"a", "b", "c"}, 0, 3);
  e.run();
  ASSERT_TRUE(e.state().paste.captured);
  EXPECT_EQ(e.state().paste.rows, (Lines{"a", ""}));
  EXPECT_EQ(e.content(), (Lines{"a", "b", "c"}));
  EXPECT_EQ(e.state().cursorLine, 2);
  EXPECT_EQ(steps.tones().size(), 1u) << "the refusal beeps";

  // With a line free the same paste goes in, without a beep.
  Steps room;
  room.keys("{Shift+Down}{Home}{Shift+Ins}{Esc}");
  Edited r(room, {"a", "b", "c"}, 0, 4);
  r.run();
  EXPECT_EQ(r.content(), (Lines{"a", "a", "b", "c"}));
  EXPECT_TRUE(room.tones().empty());
}

}  // namespace
