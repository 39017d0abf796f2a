// The editor's keys: what each does to the text and the cursor, with word
// wrap off and on, at the edges of the text and of the array, and the
// keys a full array refuses whole.
#include "editor/edit_keys.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "editor/word_wrap.hpp"
#include "tests/editor/editor_test_support.hpp"

namespace {

using editor::CarryOutKey;
using editor_test::EditedText;
using editor_test::keysOf;
using editor_test::Lines;

// Passed as the margin, 0 turns word wrap off; the cases with 10 or 20 run with it on.
constexpr int kNoWrap = 0;

// Every key of a script, in order; the number refused.
int press(EditedText& t, const std::string& script) {
  // A refusal doesn't stop the script: the keys after it are still carried out, and the count
  // covers the whole script.
  int refused = 0;
  for (const std::string& key : keysOf(script)) {
    // CarryOutKey's false means the key was refused, not that nothing changed. Backspace at the
    // start of the text, or Ctrl-N below it, leaves the text alone and still counts as carried
    // out, so those cases expect 0 here.
    if (!CarryOutKey(t.state, key)) ++refused;
  }
  return refused;
}

// One row of the table: a text, the mode and cursor to start from, the keys, then the text and
// cursor they must lead to. Lines and columns count from 1, and a '#' in a text stands for the
// paragraph mark.
struct KeyCase {
  const char* what;
  Lines before;
  int margin;
  // False is overwrite mode, in which Enter and Tab only move the cursor and a typed character
  // replaces the one under it.
  bool insert;
  int line, column;  // the cursor before
  std::string keys;
  // The lines of the text only, not the unused elements of the 30-element array behind it.
  Lines after;
  // The column may lie beyond the end of the line: Tab in overwrite mode on "abc" goes from column
  // 2 to column 7 and adds no blanks.
  int endLine, endColumn;
};

// GoogleTest prints a parameter through this operator when a case fails, so the report gives the
// sentence in `what` instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.what; }

// Holds no state of its own, since each case builds its text in the test body. The suite
// instantiated below is registered as Editing/Keys, which keeps it apart from the plain TESTs
// named Keys: GoogleTest requires the tests of one suite to share one fixture class.
class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, ChangeTheTextAndMoveTheCursor) {
  const KeyCase& c = GetParam();
  menus_test::Rig rig("");  // the run-time, for the keys that touch the screen
  // With 30 elements there is room for any line a case adds, so no key may be refused here; the
  // FullArray tests cover arrays without room.
  EditedText t(c.before, 30, c.margin);
  t.state.insertMode = c.insert;
  t.cursorAt(c.line, c.column);
  // Checked first, so that a refused key shows up as such and not just as a text that failed to
  // change.
  EXPECT_EQ(press(t, c.keys), 0);
  EXPECT_EQ(t.content(), c.after);
  EXPECT_EQ(t.state.cursorLine, c.endLine);
  EXPECT_EQ(t.state.cursorColumn, c.endColumn);
}

// Two rows worked through. Typing "x" before "aaa bbb cc " at margin 10 puts "cc" in columns
// 10-11, past the margin, so it moves down in front of "dd#" and leaves "xaaa bbb ". Deleting the
// first letter of "aaa bbb " leaves 7 characters; "ccc" then fits in columns 8-10 and is pulled
// up, and the line it emptied is removed. Shift-Tab shows the limit on a count: from column 8 it
// takes columns 3-7 and ends at column 3, but from column 3 there are only two characters to take.
INSTANTIATE_TEST_SUITE_P(
    Editing, Keys,
    ::testing::Values(
        KeyCase{"overwrite, the default, replaces", {"abc"}, kNoWrap, false, 1, 1, "xy", {"xyc"}, 1, 3},
        KeyCase{"insert mode inserts", {"abc"}, kNoWrap, true, 1, 2, "x", {"axbc"}, 1, 3},
        KeyCase{"typing at column 10 of a 3-character line pads it with 6 blanks",
                {"abc"},
                kNoWrap,
                false,
                1,
                10,
                "x",
                {"abc      x"},
                1,
                11},
        KeyCase{"Enter in overwrite mode moves without splitting",
                {"abc", "def"},
                kNoWrap,
                false,
                1,
                2,
                "{Enter}",
                {"abc", "def"},
                2,
                1},
        KeyCase{"Enter in insert mode splits", {"abcdef"}, kNoWrap, true, 1, 4, "{Enter}", {"abc", "def"}, 2, 1},
        KeyCase{"with word wrap the first part ends its paragraph",
                {"abc def#"},
                20,
                true,
                1,
                5,
                "{Enter}",
                {"abc #", "def#"},
                2,
                1},
        KeyCase{"Backspace at column 1 joins with word wrap off (abc / def gives abdef)",
                {"abc", "def"},
                kNoWrap,
                false,
                2,
                1,
                "{Backspace}",
                {"abdef"},
                1,
                3},
        KeyCase{"Backspace at the start of the text does nothing",
                {"abc"},
                kNoWrap,
                true,
                1,
                1,
                "{Backspace}",
                {"abc"},
                1,
                1},
        KeyCase{"Backspace in overwrite mode blanks inside the line",
                {"abc"},
                kNoWrap,
                false,
                1,
                3,
                "{Backspace}",
                {"a c"},
                1,
                2},
        KeyCase{"... and removes the last character", {"abc"}, kNoWrap, false, 1, 4, "{Backspace}", {"ab"}, 1, 3},
        KeyCase{"Backspace in insert mode deletes", {"abc"}, kNoWrap, true, 1, 3, "{Backspace}", {"ac"}, 1, 2},
        KeyCase{"Del inside the line", {"abc"}, kNoWrap, false, 1, 2, "{Del}", {"ac"}, 1, 2},
        KeyCase{"Del beyond the end pads the line and joins the next",
                {"ab", "cd"},
                kNoWrap,
                false,
                1,
                5,
                "{Del}",
                {"ab  cd"},
                1,
                5},
        KeyCase{"Del on a paragraph mark joins the paragraphs",
                {"aaa #", "bbb#"},
                20,
                false,
                1,
                5,
                "{Del}",
                {"aaa bbb#"},
                1,
                5},
        KeyCase{"Home on a line that starts with three blanks",
                {"   abc"},
                kNoWrap,
                false,
                1,
                6,
                "{Home}",
                {"   abc"},
                1,
                4},
        KeyCase{"Home on an empty line", {"", "x"}, kNoWrap, false, 1, 5, "{Home}", {"", "x"}, 1, 1},
        KeyCase{"End goes behind the last character", {"abc"}, kNoWrap, false, 1, 1, "{End}", {"abc"}, 1, 4},
        KeyCase{"Ctrl-Right to the next word",
                {"abc def ghi"},
                kNoWrap,
                false,
                1,
                1,
                "{Ctrl+Right}",
                {"abc def ghi"},
                1,
                5},
        KeyCase{"Ctrl-Right on the last word goes to column 1 of the next line",
                {"abc def", "ghi"},
                kNoWrap,
                false,
                1,
                5,
                "{Ctrl+Right}",
                {"abc def", "ghi"},
                2,
                1},
        KeyCase{"... or to its first word when it starts with blanks",
                {"abc def", "  ghi"},
                kNoWrap,
                false,
                1,
                5,
                "{Ctrl+Right}",
                {"abc def", "  ghi"},
                2,
                3},
        KeyCase{"on the last line it stops at the line's last character",
                {"abc def"},
                kNoWrap,
                false,
                1,
                5,
                "{Ctrl+Right}",
                {"abc def"},
                1,
                7},
        KeyCase{
            "Ctrl-Left to the start of the word", {"abc def"}, kNoWrap, false, 1, 7, "{Ctrl+Left}", {"abc def"}, 1, 5},
        KeyCase{"... and of the word before", {"abc def"}, kNoWrap, false, 1, 5, "{Ctrl+Left}", {"abc def"}, 1, 1},
        KeyCase{
            "... also behind a single leading blank", {" abc"}, kNoWrap, false, 1, 4, "{Ctrl+Left}", {" abc"}, 1, 2},
        KeyCase{
            "from a line's first word to its start", {"   abc"}, kNoWrap, false, 1, 4, "{Ctrl+Left}", {"   abc"}, 1, 1},
        KeyCase{"Ctrl-Left at column 1 goes to the last word of the line above",
                {"abc def", "ghi"},
                kNoWrap,
                false,
                2,
                1,
                "{Ctrl+Left}",
                {"abc def", "ghi"},
                1,
                5},
        KeyCase{"Right past the margin goes to column 1 of the next line",
                {"a", "b"},
                20,
                false,
                1,
                20,
                "{Right}",
                {"a", "b"},
                2,
                1},
        KeyCase{"Left at column 1 goes to the margin of the line above",
                {"a", "b"},
                20,
                false,
                2,
                1,
                "{Left}",
                {"a", "b"},
                1,
                20},
        KeyCase{"Tab in insert mode inserts five blanks", {"abc"}, kNoWrap, true, 1, 2, "{Tab}", {"a     bc"}, 1, 7},
        KeyCase{"Tab in overwrite mode only moves", {"abc"}, kNoWrap, false, 1, 2, "{Tab}", {"abc"}, 1, 7},
        KeyCase{"Shift-Tab removes the five characters before the cursor in insert mode",
                {"abcdefgh"},
                kNoWrap,
                true,
                1,
                8,
                "{Shift+Tab}",
                {"abh"},
                1,
                3},
        KeyCase{"... no more than there are", {"abcdefgh"}, kNoWrap, true, 1, 3, "{Shift+Tab}", {"cdefgh"}, 1, 1},
        KeyCase{"... and only moves in overwrite mode",
                {"abcdefgh"},
                kNoWrap,
                false,
                1,
                8,
                "{Shift+Tab}",
                {"abcdefgh"},
                1,
                3},
        KeyCase{"Ctrl-N opens an empty line at the cursor",
                {"a", "b"},
                kNoWrap,
                false,
                2,
                1,
                "{Ctrl+N}",
                {"a", "", "b"},
                2,
                1},
        KeyCase{"Alt-I the same", {"a", "b"}, kNoWrap, false, 1, 1, "{Alt+I}", {"", "a", "b"}, 1, 1},
        KeyCase{"Ctrl-N below the text does nothing", {"a"}, kNoWrap, false, 3, 1, "{Ctrl+N}", {"a"}, 3, 1},
        KeyCase{"Alt-L deletes the cursor line", {"a", "b", "c"}, kNoWrap, false, 2, 1, "{Alt+L}", {"a", "c"}, 2, 1},
        KeyCase{"Ctrl-Y too", {"a", "b", "c"}, kNoWrap, false, 3, 1, "{Ctrl+Y}", {"a", "b"}, 3, 1},
        // Word wrap while typing and deleting (margin 10).
        KeyCase{"typing into a full line moves its last word down",
                {"aaa bbb cc ", "dd#"},
                10,
                true,
                1,
                1,
                "x",
                {"xaaa bbb ", "cc dd#"},
                1,
                2},
        KeyCase{"... with the cursor when it stands in that word",
                {"aaa bbb cc ", "dd#"},
                10,
                true,
                1,
                11,
                "x",
                {"aaa bbb ", "ccx dd#"},
                2,
                4},
        KeyCase{"... onto a new line after the paragraph's last line",
                {"aaa bbb cc#", "z"},
                10,
                true,
                1,
                1,
                "x",
                {"xaaa bbb ", "cc#", "z"},
                1,
                2},
        KeyCase{"typing at the end of a line at the margin moves the last word and the cursor",
                {"aaaa bbbbb", "dd#"},
                10,
                false,
                1,
                11,
                "c",
                {"aaaa ", "bbbbbcdd#"},
                2,
                7},
        KeyCase{"deleting words pulls words up and removes emptied lines",
                {"aaa bbb ", "ccc ", "dd#"},
                10,
                true,
                1,
                1,
                "{Del}",
                {"aa bbb ccc ", "dd#"},
                1,
                1}));

TEST(Keys, PagingAndTheWindowsEdges) {
  menus_test::Rig rig("");
  // 30 elements seen through a window of 65 columns and 14 rows. Only two lines hold text, so most
  // of the moves below run through empty elements.
  EditedText t({"a", "b"}, 30, kNoWrap, 65, 14);
  t.cursorAt(3, 1);
  press(t, "{PgDn}");
  // A page is the full 14 rows: the top goes from 1 to 15 and the cursor from 3 to 17, still in
  // the window's third row.
  EXPECT_EQ(t.state.topLine, 15);
  EXPECT_EQ(t.state.cursorLine, 17);
  // Near the end of the array the window shows its last 14 elements, the
  // cursor keeping its row.
  press(t, "{PgDn}");
  EXPECT_EQ(t.state.topLine, 17);
  EXPECT_EQ(t.state.cursorLine, 19);
  press(t, "{Ctrl+End}");
  EXPECT_EQ(t.state.cursorLine, 30);
  press(t, "{Down}");
  EXPECT_EQ(t.state.cursorLine, 30) << "Down on the last element does nothing";
  press(t, "{Ctrl+Home}");
  EXPECT_EQ(t.state.cursorLine, 17);
  press(t, "{PgUp}");
  // 17 - 14 = 3, and the cursor stays in the top row.
  EXPECT_EQ(t.state.topLine, 3);
  EXPECT_EQ(t.state.cursorLine, 3);
  press(t, "{PgUp}{PgUp}");
  // From 3 a full page up would pass the start of the array, so the top stops at 1; the second
  // PgUp changes nothing.
  EXPECT_EQ(t.state.topLine, 1);
  EXPECT_EQ(t.state.cursorLine, 1);
  press(t, "{Ctrl+PgDn}");
  EXPECT_EQ(t.state.cursorLine, 2) << "the last line of the text";
  // The two Rights take the cursor off column 1, so that the column check below proves Ctrl-PgUp
  // resets it.
  press(t, "{Right}{Right}{Ctrl+PgUp}");
  EXPECT_EQ(t.state.cursorLine, 1);
  EXPECT_EQ(t.state.cursorColumn, 1);
}

TEST(Keys, AnArraySmallerThanTheWindowKeepsTheCursorInIt) {
  menus_test::Rig rig("");
  // Five elements in a 14-row window: the last top that fills the window would be 5 - 14 + 1 = -8,
  // so the top has to be held at 1.
  EditedText t({"a", "b"}, 5, kNoWrap, 65, 14);
  t.cursorAt(2, 1);
  // The scripts run on one text, each starting where the one before left the cursor.
  for (const char* keys : {"{PgDn}", "{Ctrl+End}", "{Down}{Down}{Down}{Down}{Down}", "{PgUp}", "{Ctrl+PgDn}"}) {
    press(t, keys);
    EXPECT_GE(t.state.cursorLine, 1) << keys;
    // The limit is the array's 5 elements, not the window's 14 rows.
    EXPECT_LE(t.state.cursorLine, 5) << keys;
    EXPECT_EQ(t.state.topLine, 1) << keys;
  }
}

TEST(Keys, OneLineScrollsAreLeftToTheDisplay) {
  menus_test::Rig rig("");
  EditedText t({"a"}, 30, kNoWrap, 65, 3);
  t.cursorAt(3, 1);
  press(t, "{Down}");
  EXPECT_EQ(t.state.topLine, 2);
  // The key moves topLine itself and leaves the screen's part as a scroll of one line still to be
  // done; a full redraw isn't asked for.
  EXPECT_EQ(t.state.pendingScroll, 1);
  EXPECT_FALSE(t.state.redraw);
}

TEST(Keys, AfterBackspaceJoinsTheCursorStaysInTheWindow) {
  menus_test::Rig rig("");
  // The window is 11 columns wide and scrolled to column 40; the join
  // lands at column 3.
  EditedText t({"abc", "def"}, 30, kNoWrap, 11, 5);
  t.state.leftColumn = 40;
  t.cursorAt(2, 1);
  press(t, "{Backspace}");
  EXPECT_EQ(t.content(), (Lines{"abdef"}));
  EXPECT_EQ(t.state.cursorColumn, 3);
  // The two bounds together say that column 3 is visible and leave open where the window starts.
  // Had leftColumn stayed at 40, the window would show columns 40-50 and this check would fail.
  EXPECT_LE(t.state.leftColumn, 3);
  EXPECT_GE(t.state.leftColumn + t.state.width - 1, 3);
}

TEST(Keys, CtrlYCapturesTheLineAndAltLDoesNot) {
  menus_test::Rig rig("");
  EditedText t({"first", "second", "third"}, 30, kNoWrap);
  // Column 3 is in the middle of "second": the whole line is captured wherever the cursor stands
  // in it.
  t.cursorAt(2, 3);
  press(t, "{Ctrl+Y}");
  ASSERT_TRUE(t.state.paste.captured);
  EXPECT_EQ(t.state.paste.rows, (Lines{"second"}));
  EXPECT_FALSE(t.state.paste.columnMode);
  EXPECT_EQ(t.state.paste.block, (editor::BlockRecord{2, 1, 2, 6}));
  press(t, "{Alt+L}");
  EXPECT_EQ(t.content(), (Lines{"first"}));
  EXPECT_EQ(t.state.paste.rows, (Lines{"second"})) << "Alt-L deletes without capturing";
}

// --- a full array ---------------------------------------------------------------

TEST(FullArray, KeysThatNeedANewLineDoNothingAtAll) {
  menus_test::Rig rig("");
  // There is no expected result in a case, because the text and cursor must come out exactly as
  // they went in.
  struct Case {
    const char* keys;
    Lines text;
    int margin;
    bool insert;
    int line, column;
  };
  const Case cases[] = {
      {"{Enter}", {"ab", "c", "d"}, kNoWrap, true, 1, 2},
      {"{Ctrl+N}", {"ab", "c", "d"}, kNoWrap, false, 2, 1},
      {"{Alt+I}", {"ab", "c", "d"}, kNoWrap, false, 1, 1},
      // The first line's last word goes down, the second line's last
      // word would need a line after the paragraph's end: nothing of the
      // cascade is left behind.
      {"z", {"aaa bbb cc ", "ddd eee f#", "x"}, 10, true, 1, 1},
      {"{Tab}", {"aaa bbb cc ", "ddd eee f#", "x"}, 10, true, 1, 2},
  };
  for (const Case& c : cases) {
    // The capacity of 3 equals the number of lines in each case, so no element is free.
    EditedText t(c.text, 3, c.margin, 20, 5);
    t.state.insertMode = c.insert;
    t.cursorAt(c.line, c.column);
    const Lines before = t.content();
    // Each script is a single key, so 1 means that this key was refused.
    EXPECT_EQ(press(t, c.keys), 1) << c.keys;
    EXPECT_EQ(t.content(), before) << c.keys;
    EXPECT_EQ(t.state.text.lastLine(), 3) << c.keys;
    EXPECT_EQ(t.state.cursorLine, c.line) << c.keys;
    EXPECT_EQ(t.state.cursorColumn, c.column) << c.keys;
    // A refused key must leave nothing for the display either: no sideways scroll, no redraw and
    // no line waiting to be painted.
    EXPECT_EQ(t.state.leftColumn, 1) << c.keys;
    EXPECT_FALSE(t.state.redraw) << c.keys;
    EXPECT_EQ(t.state.pendingLine, 0) << c.keys;
  }
}

TEST(FullArray, TheLastElementTakesATypedCharacterUnbroken) {
  menus_test::Rig rig("");
  // The cursor's line is the last of two elements. "xaaa bbb cc " passes the margin of 10, but
  // there is no element below to take "cc", so the key is accepted and the line stays too long.
  // The random test below leaves out the last element for this reason.
  EditedText t({"a", "aaa bbb cc "}, 2, 10, 20, 5);
  t.state.insertMode = true;
  t.cursorAt(2, 1);
  EXPECT_EQ(press(t, "x"), 0);
  EXPECT_EQ(t.content(), (Lines{"a", "xaaa bbb cc "}));
}

// --- the wrap as the user types ----------------------------------------------------

// Whether a line keeps to the margin: no character that shows beyond
// margin + 1, unless its first word is longer than the margin. The
// paragraph mark shows as a blank: Enter at the end of a line of margin + 1
// characters puts it at margin + 2, and nothing moves it from there.
bool keepsToTheMargin(const std::string& line, int margin) {
  const size_t firstBlank = line.find(' ');
  // A line without a blank is all first word; one that starts with a blank has a first word of
  // length 0.
  const size_t firstWord = firstBlank == std::string::npos ? line.size() : firstBlank;
  // The first word has no blank before it to break at, so a line that starts with too long a word
  // passes whatever follows.
  if (static_cast<int>(firstWord) > margin) return true;
  // The index counts from 0, so margin + 1 is column margin + 2: at margin 10 the first character
  // looked at is in column 12, and column 11 may still show one.
  for (size_t i = static_cast<size_t>(margin) + 1; i < line.size(); ++i) {
    if (line[i] != ' ' && line[i] != editor::kParagraphMark) return false;
  }
  return true;
}

TEST(WordWrapProperty, RandomKeysKeepEveryLineToTheMargin) {
  menus_test::Rig rig("");
  // The fixed seed makes a failure repeatable with the same standard library. The distributions
  // may draw differently in another one, which is why a failure prints the keys played.
  std::mt19937 rng(7734);
  // An entry is a script for press, not always a single key: "xyz" types three characters. Enter,
  // Tab and Ctrl-N are among those that can need a new line and so be refused once the array is
  // full.
  const char* const keys[] = {"a",      "b",       " ",        "{Enter}", "{Backspace}", "{Del}",      "{Ctrl+Y}",
                              "{Left}", "{Right}", "{Up}",     "{Down}",  "{Home}",      "{End}",      "{Ctrl+Right}",
                              "{Tab}",  "{Ins}",   "{Ctrl+N}", "xyz",     "{Ctrl+Left}", "{Shift+Tab}"};
  std::uniform_int_distribution<size_t> pick(0, std::size(keys) - 1);
  std::uniform_int_distribution<int> wordLength(1, 8);
  // Margins run from 10 to 29 and capacities from 26 to 55. The two cycles, of 20 and 30, only
  // meet again after 60 rounds, so no pair of them is tried twice.
  for (int round = 0; round < 60; ++round) {
    Lines text;
    for (int p = 0; p < 4; ++p) {
      std::string line;
      // Six words of 1 to 8 letters with a blank after each make up to 54 characters, so a line
      // can be far beyond the margin. A single word always fits, the smallest margin being 10.
      for (int w = 0; w < 6; ++w) line += std::string(static_cast<size_t>(wordLength(rng)), 'k') + " ";
      text.push_back(line + "#");
      text.push_back("");
    }
    const int margin = 10 + round % 20;
    // Room for the text wrapped at any of these margins, and for a few
    // lines more or many: some arrays fill up as the keys go on.
    const int capacity = 26 + round % 30;
    EditedText t(text, capacity, margin, 30, 6);
    // The paragraphs are laid down as single long lines, so they must be wrapped before the
    // property can hold; the loop after this checks that starting point.
    editor::ReflowAll(t.state);
    for (int line = 1; line < capacity; ++line) ASSERT_TRUE(keepsToTheMargin(t.lines(line), margin)) << line;
    std::string played;
    for (int k = 0; k < 300; ++k) {
      const char* key = keys[pick(rng)];
      played += key;
      // Text, cursor and mode are kept from before the key, so that a failure shows the state the
      // key met and not only what it left.
      const Lines was = t.content();
      const int wasLine = t.state.cursorLine, wasColumn = t.state.cursorColumn;
      const bool wasInsert = t.state.insertMode;
      try {
        // The count of refusals is ignored: on an array that has filled up they are expected, and
        // the lines must keep to the margin all the same.
        press(t, key);
      } catch (const pc::ProgramExit& e) {
        // A ProgramExit would otherwise end the test without the script that led to it.
        FAIL() << "round " << round << ": " << e.message << " after " << played;
      }
      // Stops before the last element, which may hold an unbroken line.
      for (int line = 1; line < capacity; ++line) {
        ASSERT_TRUE(keepsToTheMargin(t.lines(line), margin))
            << "round " << round << ", line " << line << ": \"" << editor_test::readable(t.lines(line)) << "\" after "
            << played << [&] {
                 // The streamed message is evaluated only when the assertion fails, so this lambda
                 // costs the passing checks nothing.
                 std::string d = "\nbefore (cursor " + std::to_string(wasLine) + "," + std::to_string(wasColumn) +
                                 (wasInsert ? " insert" : " overwrite") + "):\n";
                 for (const auto& l : was) d += "  [" + l + "]\n";
                 return d;
               }();
      }
      ASSERT_GE(t.state.cursorLine, 1);
      // The bound is the array, not the text, as the cursor may stand on an empty element below
      // the last line.
      ASSERT_LE(t.state.cursorLine, capacity);
    }
  }
}

}  // namespace
