// The key-script parser: every event kind, held modifiers, braces, UTF-8,
// line ends in files, and every error with its position.
#include "platform/frontends/script/keyscript.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/pc/bios_data.hpp"

namespace {

using script::DumpEvent;
using script::EndEvent;
using script::HoldEvent;
using script::KeyEvent;
using script::MouseAction;
using script::MouseEvent;
using script::parseKeyScript;
using script::ScriptError;
using script::ScriptEvent;
using script::ScriptPosition;
using script::WaitEvent;

// Expected values name Shift by the left Shift bit alone. The three constants are separate bits,
// so combinations are built with |, as in kCtrl | kAlt.
constexpr uint8_t kShift = pc::shift::kLeftShift;
constexpr uint8_t kCtrl = pc::shift::kCtrl;
constexpr uint8_t kAlt = pc::shift::kAlt;

using What = decltype(ScriptEvent::what);

// mods defaults to 0, which is also right for a key typed under a hold. After {Shift down} an a is
// expected as key('A', 0x1E) without kShift, because the modifiers field carries what the key
// itself brings and the HoldEvent carries what is held.
KeyEvent key(uint8_t ascii, uint8_t scan, uint8_t mods = 0) { return KeyEvent{pc::KeyWord{ascii, scan}, mods}; }

// Turns an event into text so that two lists can be compared as strings and a mismatch reads
// plainly. The last branch takes whatever the earlier ones did not match, so a new alternative in
// the variant needs its own branch or it prints like EndEvent.
std::string show(const What& w) {
  std::ostringstream s;
  if (const auto* k = std::get_if<KeyEvent>(&w)) {
    // The int casts matter: a uint8_t would be streamed as a raw character. A plain a prints as
    // "key 97/30 mods 0".
    s << "key " << int(k->key.ascii) << "/" << int(k->key.scan) << " mods " << int(k->modifiers);
  } else if (const auto* h = std::get_if<HoldEvent>(&w)) {
    s << "hold " << int(h->held);
  } else if (const auto* t = std::get_if<WaitEvent>(&w)) {
    s << "wait " << t->ms;
  } else if (const auto* m = std::get_if<MouseEvent>(&w)) {
    s << "mouse " << int(m->action) << " " << m->row << "," << m->column;
  } else if (const auto* d = std::get_if<DumpEvent>(&w)) {
    s << "dump " << d->name;
  } else {
    s << "end";
  }
  return s.str();
}

// A parse error is recorded as a non-fatal failure and an empty list is returned, so the calling
// test runs on. A caller that indexes the result must first check its size with an ASSERT.
std::vector<ScriptEvent> parseOk(std::string_view text, bool fromFile = false) {
  auto result = parseKeyScript(text, fromFile);
  if (const auto* error = std::get_if<ScriptError>(&result)) {
    ADD_FAILURE() << "'" << text << "' failed: " << error->text();
    return {};
  }
  return std::get<std::vector<ScriptEvent>>(std::move(result));
}

// Joins both lists into one string each, so a wrong count or order fails as well as a wrong value,
// and the report shows the whole sequence. Only the what of an event is compared; its text and
// position have tests of their own.
void expectEvents(std::string_view text, const std::vector<What>& expected, bool fromFile = false) {
  const auto events = parseOk(text, fromFile);
  std::string got, want;
  for (const auto& e : events) got += show(e.what) + "; ";
  for (const auto& w : expected) want += show(w) + "; ";
  EXPECT_EQ(got, want) << "script: " << text;
}

TEST(KeyScript, CharactersAreTypedWithTheirKeysScanCode) {
  // A shifted character keeps the scan code of its key and adds Shift: a and A are both 0x1E.
  expectEvents("aA!~ 0", {key('a', 0x1E), key('A', 0x1E, kShift), key('!', 0x02, kShift), key('~', 0x29, kShift),
                          key(' ', 0x39), key('0', 0x0B)});
  // UTF-8 becomes CP437; characters no key types come with scan code 0.
  expectEvents("é╔☺\u00A0", {key(0x82, 0), key(0xC9, 0), key(0x01, 0), key(0xFF, 0)});
  // A doubled brace types one brace, so these four characters give two events.
  expectEvents("{{}}", {key('{', 0x1A, kShift), key('}', 0x1B, kShift)});
  // An empty script is valid and gives no events.
  expectEvents("", {});
}

TEST(KeyScript, KeyNamesAndModifierCombinations) {
  // Key names ignore case with one exception: {End} and {END} are the End key, while {end} is the
  // end event. Alt decides the code over Ctrl, and Ctrl over Shift: Shift+Ctrl+F1 gives 94 and
  // Ctrl+Alt+Ins gives 162. A character that needs Shift adds it to the modifiers given, so
  // {Alt+!} has the code of {Alt+1}, 120, with Alt and Shift set.
  const std::pair<std::string_view, What> cases[] = {
      {"{Enter}", key(13, 0x1C)},
      {"{enter}", key(13, 0x1C)},
      {"{Esc}", key(27, 0x01)},
      {"{Tab}", key(9, 0x0F)},
      {"{Backspace}", key(8, 0x0E)},
      {"{Space}", key(' ', 0x39)},
      {"{Up}", key(0, 72)},
      {"{Down}", key(0, 80)},
      {"{Left}", key(0, 75)},
      {"{Right}", key(0, 77)},
      {"{Home}", key(0, 71)},
      {"{End}", key(0, 79)},
      {"{END}", key(0, 79)},
      {"{PgUp}", key(0, 73)},
      {"{PGDN}", key(0, 81)},
      {"{Ins}", key(0, 82)},
      {"{Del}", key(0, 83)},
      {"{F1}", key(0, 59)},
      {"{F10}", key(0, 68)},
      {"{f12}", key(0, 134)},
      {"{Shift+Right}", key(0, 77, kShift)},
      {"{Ctrl+PgDn}", key(0, 118, kCtrl)},
      {"{Alt+F}", key(0, 33, kAlt)},
      {"{alt+f}", key(0, 33, kAlt)},
      {"{Ctrl+Y}", key(25, 21, kCtrl)},
      {"{Shift+Tab}", key(0, 15, kShift)},
      {"{Alt+1}", key(0, 120, kAlt)},
      {"{Alt+0}", key(0, 129, kAlt)},
      {"{Ctrl+End}", key(0, 117, kCtrl)},
      {"{Shift+Ctrl+F1}", key(0, 94, kShift | kCtrl)},
      {"{Ctrl+Alt+Ins}", key(0, 162, kCtrl | kAlt)},
      {"{Shift+a}", key('A', 0x1E, kShift)},
      {"{Alt+!}", key(0, 120, kAlt | kShift)},
      {"{Alt+=}", key(0, 131, kAlt)},
      {"{Ctrl+[}", key(27, 0x1A, kCtrl)},
      {"{+}", key('+', 0x0D, kShift)},
      {"{A}", key('A', 0x1E, kShift)},
      {"{é}", key(0x82, 0)},
      {"{end}", EndEvent{}},
  };
  for (const auto& [text, what] : cases) expectEvents(text, {what});
}

// The keypad as the PC keyboard gives it with Num Lock off: its cursor
// keys alone, the digits with Shift (with the keypad's scan codes), the
// Ctrl cursor keys with Ctrl.
TEST(KeyScript, TheKeypadKeysAsWithNumLockOff) {
  // Without Shift the keypad gives the same words as the cursor keys: KP1 is 0/0x4F, and 0x4F is
  // the 79 expected for {End}. The 5 has no cursor meaning, so it appears here just with Shift and
  // with Ctrl.
  const std::pair<std::string_view, What> cases[] = {
      {"{KP1}", key(0, 0x4F)},
      {"{kp2}", key(0, 0x50)},
      {"{KP3}", key(0, 0x51)},
      {"{KP4}", key(0, 0x4B)},
      {"{KP6}", key(0, 0x4D)},
      {"{KP7}", key(0, 0x47)},
      {"{KP8}", key(0, 0x48)},
      {"{KP9}", key(0, 0x49)},
      {"{KP0}", key(0, 0x52)},
      {"{KP.}", key(0, 0x53)},
      {"{Shift+KP1}", key('1', 0x4F, kShift)},
      {"{Shift+KP5}", key('5', 0x4C, kShift)},
      {"{Shift+KP9}", key('9', 0x49, kShift)},
      {"{Shift+KP0}", key('0', 0x52, kShift)},
      {"{Shift+KP.}", key('.', 0x53, kShift)},
      {"{Ctrl+KP1}", key(0, 0x75, kCtrl)},
      {"{Ctrl+KP5}", key(0, 0x8F, kCtrl)},
      {"{Ctrl+KP.}", key(0, 0x93, kCtrl)},
  };
  for (const auto& [text, what] : cases) expectEvents(text, {what});
  // Shift held by an earlier event selects the digit just as Shift+KP6 would, but the key's own
  // modifiers stay 0.
  expectEvents("{Shift down}{KP6}{Shift up}", {HoldEvent{kShift}, key('6', 0x4D), HoldEvent{0}});
  EXPECT_TRUE(std::holds_alternative<ScriptError>(parseKeyScript("{KP5}", false))) << "KP5 alone gives no key";
  // Alt with a keypad digit has no key word either. These two checks ask only that parsing fails,
  // not for the message or position.
  EXPECT_TRUE(std::holds_alternative<ScriptError>(parseKeyScript("{Alt+KP1}", false)));
}

TEST(KeyScript, HeldModifiersTranslateTheKeysThatFollow) {
  // The same letter is translated by what is held at that point: f is 0/33 under Alt and 'f'/0x21
  // after the release, the same scan code with the character back.
  expectEvents("{Alt down}f1{Alt up}f", {HoldEvent{kAlt}, key(0, 33), key(0, 120), HoldEvent{0}, key('f', 0x21)});
  expectEvents("{Shift down}a1{Right}{Shift up}a",
               {HoldEvent{kShift}, key('A', 0x1E), key('!', 0x02), key(0, 77), HoldEvent{0}, key('a', 0x1E)});
  // A HoldEvent carries the whole set held after the change, not the modifier that changed. Ctrl
  // down, Shift down, Ctrl up, Shift up therefore gives Ctrl, Ctrl and Shift, Shift, then 0.
  expectEvents(
      "{Ctrl down}y{Left}{Shift down}{Ctrl up}{shift UP}",
      {HoldEvent{kCtrl}, key(25, 21), key(0, 115), HoldEvent{kCtrl | kShift}, HoldEvent{kShift}, HoldEvent{0}});
  // A character that no key types has nothing for Ctrl to change, so it passes through as it is
  // instead of being an error.
  expectEvents("{Ctrl down}é", {HoldEvent{kCtrl}, key(0x82, 0)});
}

TEST(KeyScript, WaitsMouseDumpsAndEnd) {
  // A wait of 0 is kept as an event, and extra spaces around the number are accepted.
  expectEvents("{wait 500}{wait 0}{WAIT  25 }", {WaitEvent{500}, WaitEvent{0}, WaitEvent{25}});
  expectEvents("{mouse 3,4}{press 1,1}{release 50,80}{rpress 2, 3}{rrelease 2,3}",
               {MouseEvent{MouseAction::Move, 3, 4}, MouseEvent{MouseAction::Press, 1, 1},
                MouseEvent{MouseAction::Release, 50, 80}, MouseEvent{MouseAction::RightPress, 2, 3},
                MouseEvent{MouseAction::RightRelease, 2, 3}});
  // A click is shorthand for two events, press then release at the same cell, so two commands give
  // four events.
  expectEvents("{click 5,6}{rclick 7,8}",
               {MouseEvent{MouseAction::Press, 5, 6}, MouseEvent{MouseAction::Release, 5, 6},
                MouseEvent{MouseAction::RightPress, 7, 8}, MouseEvent{MouseAction::RightRelease, 7, 8}});
  // The parser does not stop at {end}: the x after it still becomes an event.
  expectEvents("{dump main-menu_1.v2}{end}x", {DumpEvent{"main-menu_1.v2"}, EndEvent{}, key('x', 0x2D)});

  // Rows and columns count from 1 and cells are 8 units each way: column 5 gives x = (5 - 1) * 8 =
  // 32, and row 3 gives y = (3 - 1) * 8 = 16.
  const MouseEvent at{MouseAction::Press, 3, 5};
  EXPECT_EQ(at.x(), 32);
  EXPECT_EQ(at.y(), 16);
  // buttonsAfter takes the buttons down before the event and returns those down after it. Bit 0 is
  // the left button and bit 1 the right: a left press turns 0x02 into 0x03, a right release turns
  // 0x03 into 0x01, and a move changes nothing.
  EXPECT_EQ(at.buttonsAfter(0x02), 0x03);
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the commas inside the braces.
  EXPECT_EQ((MouseEvent{MouseAction::RightRelease, 1, 1}.buttonsAfter(0x03)), 0x01);
  EXPECT_EQ((MouseEvent{MouseAction::Move, 1, 1}.buttonsAfter(0x01)), 0x01);
}

TEST(KeyScript, EventsKeepTheirTextAndPosition) {
  const auto events = parseOk("é{Alt+F}{click 2,3}");
  // Three items give four events, since the click makes two. The check is fatal because the lines
  // below index up to 3.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].text, "é");
  EXPECT_EQ(events[1].text, "{Alt+F}");
  EXPECT_EQ(events[1].at, (ScriptPosition{0, 2})) << "positions count characters, not bytes";
  EXPECT_EQ(events[3].text, "{click 2,3}");
  // The é is character 1 and {Alt+F} takes 2 to 8, so the click starts at 9. Its release shares
  // the text and position of the whole command.
  EXPECT_EQ(events[3].at, (ScriptPosition{0, 9}));
  EXPECT_EQ(script::describePosition(events[3].at), "character 9");
}

TEST(KeyScript, FilesIgnoreLineEndsAndCountLinesAndColumns) {
  const auto events = parseOk("ab\r\ncd\ne\rf\n\n{Enter}", true);
  const std::pair<char, ScriptPosition> expected[] = {{'a', {1, 1}}, {'b', {1, 2}}, {'c', {2, 1}}, {'d', {2, 2}},
                                                      {'e', {3, 1}}, {'f', {4, 1}}, {13, {6, 1}}};
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(std::get<KeyEvent>(events[i].what).key.ascii, expected[i].first) << i;
    EXPECT_EQ(events[i].at, expected[i].second) << i;
  }
  EXPECT_EQ(script::describePosition({3, 7}), "3:7");
}

struct BadScript {
  std::string_view text;
  bool fromFile;
  ScriptPosition at;
  std::string_view message;
};

TEST(KeyScript, ErrorsNameThePositionAndTheFault) {
  // In {Ctrl down}ab1 the command takes 11 characters and Ctrl+a and Ctrl+b are valid, so the
  // error falls on character 14. A number too large to read, 99999999999, gets the message for a
  // missing number, while 86400001 is read and then refused as over 24 hours. In a file a brace
  // must close on its own line.
  const BadScript cases[] = {
      {"ab{Entr}", false, {0, 3}, "unknown key name {Entr}"},
      {"a{Enter", false, {0, 2}, "unterminated {"},
      {"a}b", false, {0, 2}, "unmatched } (a brace is written }})"},
      {"x{}", false, {0, 2}, "empty {}"},
      {"a\tb", false, {0, 2}, "control character 09h (keys are written in braces, as {Enter})"},
      {"a\nb", false, {0, 2}, "control character 0Ah (keys are written in braces, as {Enter})"},
      {"ab\n\tc", true, {2, 1}, "control character 09h (keys are written in braces, as {Enter})"},
      {"a\x7F", false, {0, 2}, "control character 7Fh (keys are written in braces, as {Enter})"},
      {"x\n{Ent\ner}", true, {2, 1}, "unterminated {"},
      {"é\xC3(", false, {0, 2}, "invalid UTF-8 (byte C3h)"},
      {"\xC0\x80", false, {0, 1}, "invalid UTF-8 (byte C0h)"},
      {"\xED\xA0\x80", false, {0, 1}, "invalid UTF-8 (byte EDh)"},
      {"a€", false, {0, 2}, "no CP437 character for U+20AC €"},
      {"{mouse 51,1}", false, {0, 1}, "row 51 is off the screen (1-50)"},
      {"{click 0,5}", false, {0, 1}, "row 0 is off the screen (1-50)"},
      {"{press 1,81}", false, {0, 1}, "column 81 is off the screen (1-80)"},
      {"{click 3}", false, {0, 1}, "expected ROW,COL in {click 3}"},
      {"{rclick a,b}", false, {0, 1}, "expected ROW,COL in {rclick a,b}"},
      {"{wait x}", false, {0, 1}, "expected milliseconds in {wait x}"},
      {"{wait -5}", false, {0, 1}, "expected milliseconds in {wait -5}"},
      {"{wait 99999999999}", false, {0, 1}, "expected milliseconds in {wait 99999999999}"},
      {"{wait 86400001}", false, {0, 1}, "wait 86400001 is too long (at most 86400000)"},
      {"{wait}", false, {0, 1}, "missing argument in {wait}"},
      {"{dump}", false, {0, 1}, "missing argument in {dump}"},
      {"{dump }", false, {0, 1}, "missing argument in {dump }"},
      {"{dump a/b}", false, {0, 1}, "a dump name has only letters, digits, - _ and . (in {dump a/b})"},
      {"{dump ../x}", false, {0, 1}, "a dump name has only letters, digits, - _ and . (in {dump ../x})"},
      {"{Ctrl+Alt+Del}", false, {0, 1}, "no key for Ctrl+Alt+Del (in {Ctrl+Alt+Del})"},
      {"{Ctrl+1}", false, {0, 1}, "no key for Ctrl+1 (in {Ctrl+1})"},
      {"{Ctrl down}ab1", false, {0, 14}, "no key for Ctrl+1 (in 1)"},
      {"{Hyper+A}", false, {0, 1}, "unknown modifier Hyper in {Hyper+A}"},
      {"{Ctrl+ctrl+A}", false, {0, 1}, "ctrl given twice in {Ctrl+ctrl+A}"},
      {"{Alt+}", false, {0, 1}, "unknown key name {Alt+}"},
      {"{Alt+€}", false, {0, 1}, "unknown key name {Alt+€}"},
      {"{Alt sideways}", false, {0, 1}, "expected down or up in {Alt sideways}"},
      {"{F1 down}", false, {0, 1}, "only Shift, Ctrl and Alt can be held, not F1"},
      {"{frobnicate 3}", false, {0, 1}, "unknown command {frobnicate 3}"},
      {"{Escape}", false, {0, 1}, "unknown key name {Escape}"},
  };
  for (const BadScript& c : cases) {
    const auto result = parseKeyScript(c.text, c.fromFile);
    const auto* error = std::get_if<ScriptError>(&result);
    // Fatal, because the next checks dereference the pointer.
    ASSERT_NE(error, nullptr) << "accepted: " << c.text;
    EXPECT_EQ(error->at, c.at) << c.text << " -> " << error->text();
    EXPECT_EQ(error->message, c.message) << c.text;
  }
}

TEST(KeyScript, ErrorTextLeadsWithThePosition) {
  const auto result = parseKeyScript("ab\n{Entr}", true);
  // text() joins the described position and the message with a colon. The same fault reads as line
  // and column from a file, and as a character count otherwise.
  EXPECT_EQ(std::get<ScriptError>(result).text(), "2:1: unknown key name {Entr}");
  const auto keys = parseKeyScript("ab{Entr}", false);
  EXPECT_EQ(std::get<ScriptError>(keys).text(), "character 3: unknown key name {Entr}");
}

}  // namespace
