// The field editor driven by keys: editing, the filters, the leaving keys,
// what comes back, the cursor shapes and the screen.
#include "toolkit/field_editor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/toolkit/toolkit_test_support.hpp"
#include "toolkit/input.hpp"

namespace {

using toolkit_test::hexRepeat;
using toolkit_test::ToolkitTest;

// Runs the field editor against scripted key lists and checks the text, length and exit code it
// hands back, together with the cells and cursor it leaves on the emulated screen. Small helpers
// build key words and join them into lists; the fixture's edit gives a list to the host, makes one
// call and returns the results. Each list passed to edit ends in a leaving key, and edit expects
// none to be left over. Tests that need other starting values, another exit colour or keys from
// the BIOS buffer call EditField directly.
pc::KeyWord ch(char c) { return pc::KeyWord{static_cast<uint8_t>(c), 0}; }
// An ASCII byte of 0 marks an extended key, so only the scan code tells these keys apart.
pc::KeyWord ext(uint8_t scan) { return pc::KeyWord{0, scan}; }
// These four carry an ASCII code as well as a scan code, ASCII first, as the BIOS delivers them.
const pc::KeyWord kEnter{13, 0x1C};
const pc::KeyWord kEsc{27, 0x01};
const pc::KeyWord kTab{9, 0x0F};
const pc::KeyWord kBackspace{8, 0x0E};
const pc::KeyWord kUp = ext(toolkit::scan::kUp);
const pc::KeyWord kDown = ext(toolkit::scan::kDown);
const pc::KeyWord kLeft = ext(toolkit::scan::kLeft);
const pc::KeyWord kRight = ext(toolkit::scan::kRight);
const pc::KeyWord kHome = ext(toolkit::scan::kHome);
const pc::KeyWord kEnd = ext(toolkit::scan::kEnd);
const pc::KeyWord kIns = ext(toolkit::scan::kIns);
const pc::KeyWord kDel = ext(toolkit::scan::kDel);
const pc::KeyWord kAltC = ext(toolkit::scan::kAltC);
const pc::KeyWord kAltR = ext(toolkit::scan::kAltR);

// Typed characters get scan code 0, so the editor has to recognise them by their ASCII byte alone.
std::vector<pc::KeyWord> typed(const std::string& s) {
  std::vector<pc::KeyWord> keys;
  for (char c : s) keys.push_back(ch(c));
  return keys;
}
// Found by ordinary lookup because the tests share this namespace; argument-dependent lookup would
// search only std and pc. The left list is taken by value, so a chain of joins extends its own
// copy.
std::vector<pc::KeyWord> operator+(std::vector<pc::KeyWord> a, const std::vector<pc::KeyWord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Row and column count from 1; the cursor checks and the page offset below subtract 1 to get
// positions from 0.
constexpr int16_t kRow = 5;
constexpr int16_t kColumn = 10;
// The two colours differ so that a check of the attributes can tell whether the field was
// repainted on leaving.
constexpr int16_t kEditColour = 0x70;
constexpr int16_t kExitColour = 0x1F;

// Wraps one editor call so that a test states only the initial text, the keys and the two filter
// flags.
class FieldEditor : public ToolkitTest {
 protected:
  struct Result {
    std::string text;
    int16_t length;
    int16_t exitCode;
  };

  // The text is a copy, so a case's initial string stays intact for measuring the width later.
  // Length and exit code start at 0 because the editor fills only their low bytes; with a zero
  // high byte they compare as plain numbers.
  Result edit(std::string text, const std::vector<pc::KeyWord>& keys, int16_t numbersOnly = 0, int16_t capitalize = 0) {
    rig().host.keys = keys;
    rig().host.failWhenOut = true;
    int16_t length = 0, exitCode = 0;
    toolkit::EditField(text, length, exitCode, numbersOnly, capitalize, kExitColour, kEditColour, kRow, kColumn);
    // Keys left in the queue mean the editor returned before it reached the leaving key at the end
    // of the list.
    EXPECT_TRUE(rig().host.keys.empty()) << "every key was read";
    return Result{text, length, exitCode};
  }
};

struct EditCase {
  const char* name;
  // The length of this string is also the width of the field, so trailing blanks matter.
  std::string initial;
  std::vector<pc::KeyWord> keys;
  // Only the value 1 switches the number filter on: the case with -1 lets letters through.
  int16_t numbersOnly, capitalize;
  std::string text;
  // Expected length without trailing blanks, so "acd " gives 3 and a blank field gives 0.
  int16_t length;
};

TEST_F(FieldEditor, EditingKeys) {
  // Some traces: on "abc", Right then Backspace removes the a and leaves the cursor on b in "bc ";
  // z overwrites it, giving "zc " and length 2. End goes to the column after the last non-blank,
  // or to the last column when the field is full. In "ab" it therefore lands on b, x replaces it,
  // the cursor cannot advance, and y replaces x. With capitalize, Alt-R brings back the upper-case
  // form of the initial text.
  const std::vector<EditCase> cases{
      {"overwrite", "hello", typed("J") + std::vector{kEnter}, 0, 0, "Jello", 5},
      {"insert pushes the last character out", "abcde", std::vector{kRight, kIns} + typed("X") + std::vector{kEnter}, 0,
       0, "aXbcd", 5},
      {"Ins twice is overwrite again", "abc", std::vector{kIns, kIns} + typed("x") + std::vector{kEnter}, 0, 0, "xbc",
       3},
      {"typing on the last column replaces it and stays", "ab", std::vector{kEnd} + typed("xy") + std::vector{kEnter},
       0, 0, "ay", 2},
      {"End after two digits", "12   ", std::vector{kEnd} + typed("3") + std::vector{kEnter}, 0, 0, "123  ", 3},
      {"End in a blank field", "     ", std::vector{kRight, kRight, kEnd} + typed("z") + std::vector{kEnter}, 0, 0,
       "z    ", 1},
      {"Home", "abc", std::vector{kRight, kRight, kHome} + typed("z") + std::vector{kEnter}, 0, 0, "zbc", 3},
      {"Left and Right stop at the ends", "abc",
       std::vector{kLeft} + typed("x") + std::vector{kRight, kRight, kRight} + typed("y") + std::vector{kEnter}, 0, 0,
       "xby", 3},
      {"Backspace at the first column does nothing", "abc", std::vector{kBackspace, kEnter}, 0, 0, "abc", 3},
      {"Backspace deletes left of the cursor", "abc",
       std::vector{kRight, kBackspace} + typed("z") + std::vector{kEnter}, 0, 0, "zc ", 2},
      {"Del in the middle", "abcd", std::vector{kRight, kDel, kEnter}, 0, 0, "acd ", 3},
      {"Del on the last column only blanks it", "abc", std::vector{kEnd, kDel, kEnter}, 0, 0, "ab ", 2},
      {"Alt-C blanks the field", "abc", std::vector{kRight, kAltC, kEnter}, 0, 0, "   ", 0},
      {"Alt-C puts the cursor on the first column", "abc",
       std::vector{kRight, kAltC} + typed("q") + std::vector{kEnter}, 0, 0, "q  ", 1},
      {"Alt-R writes the initial text back, the cursor stays", "abc",
       typed("xyz") + std::vector{kAltR} + typed("q") + std::vector{kEnter}, 0, 0, "abq", 3},
      {"numbers only", "       ", typed("1a-E.e+bX9") + std::vector{kEnter}, 1, 0, "1-E.e+9", 7},
      {"numbers only means 1", "  ", typed("ab") + std::vector{kEnter}, -1, 0, "ab", 2},
      {"capitalize shows and types upper case", "abc  ", typed("d") + std::vector{kAltR, kEnter}, 0, 1, "ABC  ", 3},
      {"capitalized typing", "     ", typed("x1y") + std::vector{kEnter}, 0, 1, "X1Y  ", 3},
      {"a control character is stored", "ab", typed("\x01") + std::vector{kEnter}, 0, 0,
       "\x01"
       "b",
       2},
      {"other extended keys are ignored", "ab",
       std::vector{ext(toolkit::scan::kPgUp), ext(toolkit::scan::kShiftTab), kEnter}, 0, 0, "ab", 2},
      {"a field without cells", "", typed("abc") + std::vector{kDel, kBackspace, kEnd, kAltC, kEnter}, 0, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh machine for each case keeps the screen of one case out of the snapshot of the next.
    boot(pc::AdapterKind::Vga);
    // Taken after the boot and before the edit, so any difference later comes from the editor.
    const auto before = rig().pageBytes();
    const Result r = edit(c.initial, c.keys, c.numbersOnly, c.capitalize);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.exitCode, 0);
    const int width = static_cast<int>(c.initial.size());
    // A field without cells has no column range to read; its last column would lie before its
    // first.
    if (width > 0) {
      EXPECT_EQ(rig().chars(kRow, kColumn, kRow, kColumn + width - 1), std::vector<std::string>{c.text});
      // The exit colour has to cover the full width, the trailing blanks included.
      EXPECT_EQ(rig().attrs(kRow, kColumn, kRow, kColumn + width - 1),
                std::vector<std::string>{hexRepeat(kExitColour, width)});
    }
    // Nothing outside the field changed.
    auto after = rig().pageBytes();
    // A cell takes two bytes, character and attribute, in rows of 80 cells. Row 5, column 10 gives
    // (4 * 80 + 9) * 2 = 658.
    const size_t first = static_cast<size_t>(((kRow - 1) * 80 + kColumn - 1) * 2);
    // The field's own bytes are overwritten with the old ones, so the comparison of whole pages
    // tests just the cells around it.
    std::copy(before.begin() + static_cast<long>(first), before.begin() + static_cast<long>(first) + 2 * width,
              after.begin() + static_cast<long>(first));
    EXPECT_EQ(after, before);
  }
}

TEST_F(FieldEditor, EveryLeavingKeyHasItsExitCode) {
  std::vector<std::pair<pc::KeyWord, int16_t>> cases{{kEnter, 0}, {kUp, 1}, {kEsc, 2}, {kDown, 3}, {kTab, 4}};
  // The ten function keys have consecutive scan codes from kF1, and their exit codes run from 11
  // for F1 to 20 for F10.
  for (uint8_t f = 0; f < 10; ++f) cases.push_back({ext(static_cast<uint8_t>(toolkit::scan::kF1 + f)), 11 + f});
  for (const auto& [key, code] : cases) {
    SCOPED_TRACE(testing::Message() << "scan " << int{key.scan} << " ascii " << int{key.ascii});
    // The x overwrites the a, so "xb" shows that the edit survived whichever key ended it.
    const Result r = edit("ab", typed("x") + std::vector{key});
    EXPECT_EQ(r.exitCode, code);
    EXPECT_EQ(r.text, "xb") << "what was typed comes back for every leaving key";
  }
}

TEST_F(FieldEditor, EscapeReturnsWhatWasTyped) {
  // Escape does not restore the old text: "new" overwrites "old", and the caller learns of the
  // Escape only from exit code 2.
  const Result r = edit("old  ", typed("new") + std::vector{kEsc});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.text, "new  ");
  EXPECT_EQ(r.length, 3);
}

TEST_F(FieldEditor, LengthAndExitCodeGoIntoTheLowBytesOnly) {
  // Set up by hand because edit starts both results at 0, which would hide what happens to the
  // high bytes.
  rig().host.keys = {ch('z'), kDown};
  rig().host.failWhenOut = true;
  std::string text = "ab   ";
  // The high bytes hold marks that must survive. The text becomes "zb   ", so length 2 turns
  // 0x1200 into 0x1202, and Down's code 3 turns 0x3400 into 0x3403. A caller that wants plain
  // values has to clear the variables first.
  int16_t length = 0x1200;
  int16_t exitCode = 0x3400;
  toolkit::EditField(text, length, exitCode, 0, 0, kExitColour, kEditColour, kRow, kColumn);
  EXPECT_EQ(length, 0x1202);
  EXPECT_EQ(exitCode, 0x3403);
}

TEST_F(FieldEditor, TheFieldIsShownInTheEditColourWhileEditing) {
  // With an exit colour of -1 the field keeps the colour it was edited in.
  rig().host.keys = {kEnter};
  rig().host.failWhenOut = true;
  std::string text = "abc";
  int16_t length = 0, exitCode = 0;
  // Called directly because edit passes kExitColour on every call. No character is typed, so the
  // capitals on the screen come from the initial text itself.
  toolkit::EditField(text, length, exitCode, 0, 1, -1, kEditColour, kRow, kColumn);
  EXPECT_EQ(rig().chars(kRow, kColumn, kRow, kColumn + 2), std::vector<std::string>{"ABC"});
  EXPECT_EQ(rig().attrs(kRow, kColumn, kRow, kColumn + 2), std::vector<std::string>{hexRepeat(kEditColour, 3)})
      << "written upper case, in the edit colour";
}

struct ShapeCase {
  pc::AdapterKind adapter;
  // First and last scan line of the cursor in each mode: a thin line at the bottom for overwrite,
  // the full cell for insert.
  uint8_t overwriteStart, overwriteEnd, insertStart, insertEnd;
};

TEST_F(FieldEditor, CursorShapesAndPositions) {
  const std::array<ShapeCase, 4> cases{{
      {pc::AdapterKind::Mda, 12, 13, 0, 13},
      {pc::AdapterKind::VgaMono, 12, 13, 0, 13},
      {pc::AdapterKind::Cga, 6, 7, 0, 7},
      {pc::AdapterKind::Vga, 6, 7, 0, 7},
  }};
  for (const auto& c : cases) {
    boot(c.adapter);
    SCOPED_TRACE(rig().machine.adapter().name);
    // The host records the cursor each time a key is read, so seen[i] shows the state before key i
    // acts. The effect of Right is in seen[1], that of the first Ins in seen[2].
    const Result r = edit("abcd", std::vector{kRight, kIns, kRight, kIns, kEnter});
    const auto& seen = rig().host.seen;
    // Fatal on purpose: the checks below index up to seen[4] and would run past the end of a
    // shorter list.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].cursorStart, c.overwriteStart);
    EXPECT_EQ(seen[0].cursorEnd, c.overwriteEnd);
    EXPECT_EQ(seen[0].cursorRow, kRow - 1);
    EXPECT_EQ(seen[0].cursorColumn, kColumn - 1) << "the cursor starts on the first column";
    EXPECT_EQ(seen[1].cursorColumn, kColumn);
    EXPECT_EQ(seen[2].cursorStart, c.insertStart);
    EXPECT_EQ(seen[2].cursorEnd, c.insertEnd);
    // Right moves in insert mode as it does in overwrite mode.
    EXPECT_EQ(seen[3].cursorColumn, kColumn + 1);
    // The second Ins has brought the overwrite shape back before Enter is read.
    EXPECT_EQ(seen[4].cursorStart, c.overwriteStart);
    // Bit 5 of the cursor start line is the one that turns the cursor off on PC display adapters.
    EXPECT_EQ(rig().machine.bios().cursorStartLine(), 0x20) << "hidden on return";
    EXPECT_FALSE(rig().machine.textView().cursorVisible);
    // Moving the cursor and switching modes must not alter the text.
    EXPECT_EQ(r.text, "abcd");
  }
}

TEST_F(FieldEditor, ScreenAccessFollowsTheAdapterTest) {
  // Colour: the active page; monochrome: the start of B000h.
  rig().setActivePage(2);
  edit("ab", typed("x") + std::vector{kEnter});
  EXPECT_EQ(rig().chars(kRow, kColumn, kRow, kColumn + 1, 2), std::vector<std::string>{"xb"});
  // Page 0 stays blank, which shows that the write went to the active page and not to the start of
  // video memory.
  EXPECT_EQ(rig().chars(kRow, kColumn, kRow, kColumn + 1, 0), std::vector<std::string>{"  "});
  EXPECT_EQ(rig().statusReads(), 0u);

  boot(pc::AdapterKind::EgaMono);
  // Page 1 is active, yet the text must appear at page 0: on a monochrome adapter the active page
  // is not taken into account.
  rig().setActivePage(1);
  edit("ab", typed("y") + std::vector{kEnter});
  EXPECT_EQ(rig().chars(kRow, kColumn, kRow, kColumn + 1, 0), std::vector<std::string>{"yb"});
  EXPECT_EQ(rig().statusReads(), 0u);

  // The same edit on a CGA must read the status port, while the VGA and EGA runs above must not
  // read it at all.
  boot(pc::AdapterKind::Cga);
  edit("ab", typed("z") + std::vector{kEnter});
  EXPECT_EQ(rig().chars(kRow, kColumn, kRow, kColumn + 1, 0), std::vector<std::string>{"zb"});
  EXPECT_GT(rig().statusReads(), 0u) << "a CGA waits for retrace";
}

TEST_F(FieldEditor, KeysStuffedBeforeTheCallAreRead) {
  // The explicit length 4 keeps the zero byte, which would otherwise end the literal. Zero
  // followed by 0x48 forms one extended key, so the four bytes make three keys.
  toolkit::StuffKeys(std::string("12\0\x48", 4));  // 1, 2, Up
  std::string text = "    ";
  int16_t length = 0, exitCode = 0;
  // No host keys are set here; the editor finds the stuffed ones in the BIOS buffer. The digits
  // pass the number filter and Up leaves with code 1.
  toolkit::EditField(text, length, exitCode, 1, 0, kExitColour, kEditColour, kRow, kColumn);
  EXPECT_EQ(text, "12  ");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(exitCode, 1);
}

}  // namespace
