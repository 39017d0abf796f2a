// Word wrap: where ReflowParagraph, BreakLongLines and ReflowAll break
// lines, what they do at the array's end, and that they only ever move
// where lines break, never what the text says.
#include "editor/word_wrap.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "tests/editor/editor_test_support.hpp"

namespace {

using editor::BreakLongLines;
using editor::ReflowAll;
using editor::ReflowParagraph;
using editor::WhenFull;
using editor_test::EditedText;
using editor_test::Lines;

constexpr int kMargin = 10;

struct WrapCase {
  const char* what;
  Lines before;
  int from;
  Lines after;
};

std::ostream& operator<<(std::ostream& os, const WrapCase& c) { return os << c.what; }

class ReflowParagraphCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ReflowParagraphCases, PullsWordsUpToTheParagraphsEnd) {
  const WrapCase& c = GetParam();
  EditedText t(c.before, 20, kMargin);
  ReflowParagraph(t.state, c.from);
  EXPECT_EQ(t.content(), c.after);
  EXPECT_EQ(t.state.text.lastLine(), static_cast<int>(c.after.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Margin10, ReflowParagraphCases,
    ::testing::Values(
        // "bbb " fits in the 7 cells left (room 7), "ccc" would not; then
        // the last line fits whole and its emptied line goes.
        WrapCase{"words up as far as they fit", {"aaa ", "bbb ccc ", "ddd#"}, 1, {"aaa bbb ", "ccc ddd#"}},
        WrapCase{"an emptied line is removed and the rest moves up",
                 {"aa ", "bb ", "cc#", "", "dd"},
                 1,
                 {"aa bb cc#", "", "dd"}},
        // A whole line is pulled up when it is no longer than the room,
        // which makes a line of margin + 1 characters.
        WrapCase{"a whole next line may make margin + 1", {"aaaaaa ", "bbbb"}, 1, {"aaaaaa bbbb"}},
        WrapCase{"no blank before the room: nothing moves", {"aaaaaa ", "bbbbb#"}, 1, {"aaaaaa ", "bbbbb#"}},
        // At the room's position a blank: the whole run of blanks goes up.
        WrapCase{"a run of blanks goes up with its word", {"aaaa ", "bbbbb   cc#"}, 1, {"aaaa bbbbb   ", "cc#"}},
        WrapCase{"stops at the paragraph mark", {"aaa#", "bbb"}, 1, {"aaa#", "bbb"}},
        WrapCase{"stops at an empty line", {"aaa ", "", "bbb"}, 1, {"aaa ", "", "bbb"}},
        WrapCase{"stops before a line of the mark alone", {"aaa ", "#"}, 1, {"aaa ", "#"}},
        WrapCase{"starts at the line given", {"a ", "b ", "c"}, 2, {"a ", "b c"}}));

class BreakLongLinesCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(BreakLongLinesCases, MovesWhatLiesBeyondTheMarginDown) {
  const WrapCase& c = GetParam();
  EditedText t(c.before, 20, kMargin);
  const editor::BreakOutcome outcome = BreakLongLines(t.state, c.from, WhenFull::Refuse);
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(t.content(), c.after);
  EXPECT_EQ(t.state.text.lastLine(), static_cast<int>(c.after.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Margin10, BreakLongLinesCases,
    ::testing::Values(
        WrapCase{
            "the overflow joins the next line of the paragraph", {"aaa bbb ccc ", "ddd#"}, 1, {"aaa bbb ", "ccc ddd#"}},
        WrapCase{"the paragraph's last line gets a line of its own below",
                 {"aaa bbb ccc#", "x"},
                 1,
                 {"aaa bbb ", "ccc#", "x"}},
        WrapCase{"so does a line followed by an empty one", {"aaa bbb ccc", "", "x"}, 1, {"aaa bbb ", "ccc", "", "x"}},
        WrapCase{"a blank at margin + 1 is a valid break", {"aaaa bbbbb ccc"}, 1, {"aaaa bbbbb ", "ccc"}},
        WrapCase{"a word longer than the margin is never broken", {"abcdefghijklm", "x"}, 1, {"abcdefghijklm", "x"}},
        WrapCase{"nor a line whose first word is", {"abcdefghijklm xyz"}, 1, {"abcdefghijklm xyz"}},
        WrapCase{"only blanks beyond the margin: the line stays", {"aaaaaaaaa     ", "b"}, 1, {"aaaaaaaaa     ", "b"}},
        WrapCase{"the cascade runs down the paragraph",
                 {"xaaa bbb ccc ", "ddd eee fff ", "ggg#"},
                 1,
                 {"xaaa bbb ", "ccc ddd ", "eee fff ", "ggg#"}},
        WrapCase{"a line of the mark alone is left", {"#"}, 1, {"#"}}));

TEST(BreakLongLines, ACursorInTheMovedWordMovesWithIt) {
  // The line is exactly at the margin and a letter was typed after it.
  EditedText t({"aaaa bbbbbc", "dd#"}, 20, kMargin, 8, 5);
  t.cursorAt(1, 11);
  BreakLongLines(t.state, 1, WhenFull::Refuse);
  EXPECT_EQ(t.content(), (Lines{"aaaa ", "bbbbbcdd#"}));
  EXPECT_EQ(t.state.cursorLine, 2);
  EXPECT_EQ(t.state.cursorColumn, 6);
  EXPECT_EQ(t.state.leftColumn, 1) << "((6 - 1) \\ 8) x 8 + 1";
  EXPECT_TRUE(t.state.redraw);

  // A cursor before the break stays where it is.
  EditedText u({"aaaa bbbbbc", "dd#"}, 20, kMargin);
  u.cursorAt(1, 3);
  BreakLongLines(u.state, 1, WhenFull::Refuse);
  EXPECT_EQ(u.state.cursorLine, 1);
  EXPECT_EQ(u.state.cursorColumn, 3);
}

TEST(BreakLongLines, AtTheArraysEnd) {
  // The last element is never broken.
  EditedText last({"x", "aaa bbb ccc"}, 2, kMargin);
  EXPECT_FALSE(BreakLongLines(last.state, 2, WhenFull::Refuse).refused);
  EXPECT_EQ(last.content(), (Lines{"x", "aaa bbb ccc"}));

  // A break that needs a new line while every element is in use is
  // refused, or the line is left unbroken; no line is ever pushed out.
  for (const WhenFull whenFull : {WhenFull::Refuse, WhenFull::LeaveUnbroken}) {
    EditedText full({"aaa bbb ccc#", "x", "y"}, 3, kMargin);
    const editor::BreakOutcome outcome = BreakLongLines(full.state, 1, whenFull);
    EXPECT_EQ(outcome.refused, whenFull == WhenFull::Refuse);
    EXPECT_EQ(full.content(), (Lines{"aaa bbb ccc#", "x", "y"}));
  }
  // With the last element free the new line is opened.
  EditedText room({"aaa bbb ccc#", "x"}, 3, kMargin);
  EXPECT_FALSE(BreakLongLines(room.state, 1, WhenFull::Refuse).refused);
  EXPECT_EQ(room.content(), (Lines{"aaa bbb ", "ccc#", "x"}));
}

TEST(ReflowAll, JoinsLinesWithoutMarksIntoParagraphsAndBreaksLongOnes) {
  EditedText t({"aaa ", "bbb ", "", "ccc ddd eee fff ", "ggg#", "hhh"}, 20, kMargin);
  // The cursor stands in "fff", which the re-wrap moves down a line.
  t.cursorAt(4, 14);
  ReflowAll(t.state);
  EXPECT_EQ(t.content(), (Lines{"aaa bbb ", "", "ccc ddd ", "eee fff ", "ggg#", "hhh"}));
  EXPECT_EQ(t.state.cursorLine, 4) << "ReflowAll keeps the cursor's line";
}

TEST(ReflowAll, OverAFullArrayLeavesTheLineThatNeedsANewOneUnbroken) {
  EditedText t({"aaa bbb ccc ddd#", "eee#"}, 2, kMargin);
  ReflowAll(t.state);
  EXPECT_EQ(t.content(), (Lines{"aaa bbb ccc ddd#", "eee#"}));
  EXPECT_EQ(t.state.text.lastLine(), 2);
}

// --- properties ------------------------------------------------------------------

// A random text of short paragraphs: words of 1-14 letters (some longer
// than the margin), single and double blanks, lines of any length, some
// ending in the mark, some empty.
Lines randomText(std::mt19937& rng, int lines) {
  std::uniform_int_distribution<int> wordLength(1, 14);
  std::uniform_int_distribution<int> wordsPerLine(0, 6);
  std::uniform_int_distribution<int> percent(0, 99);
  Lines text;
  for (int i = 0; i < lines; ++i) {
    std::string line;
    const int words = wordsPerLine(rng);
    for (int w = 0; w < words; ++w) {
      line += std::string(static_cast<size_t>(wordLength(rng)), static_cast<char>('a' + w % 26));
      line += percent(rng) < 20 ? "  " : " ";
    }
    if (!line.empty() && percent(rng) < 30) line += '#';
    text.push_back(line);
  }
  return text;
}

TEST(WordWrapProperty, TheProceduresMoveOnlyWhereLinesBreak) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    const Lines text = randomText(rng, 12);
    const int capacity = 12 + round % 8;  // full arrays too, where a break must be refused
    for (int procedure = 0; procedure < 3; ++procedure) {
      EditedText t(text, capacity, kMargin);
      const std::string before = t.joined();
      const int from = 1 + round % 12;
      if (procedure == 0) ReflowParagraph(t.state, from);
      if (procedure == 1) BreakLongLines(t.state, from, WhenFull::LeaveUnbroken);
      if (procedure == 2) ReflowAll(t.state);
      ASSERT_EQ(t.joined(), before) << "round " << round << ", procedure " << procedure;
      ASSERT_LE(t.state.text.lastLine(), capacity);
    }
  }
}

}  // namespace
