// The terminal input parser: byte strings in, events out. Every table row
// names its input, so a failure says which sequence went wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontends/terminal/input_parser.hpp"

namespace terminal {

// Readable output for failures.
std::ostream& operator<<(std::ostream& os, const InputEvent& e) {
  if (const auto* k = std::get_if<KeyEvent>(&e)) {
    os << "Key{";
    if (k->key) {
      os << pc::keyName(*k->key);
    } else {
      os << "char " << static_cast<int>(k->character);
    }
    if (k->modifiers.shift) os << " +shift";
    if (k->modifiers.ctrl) os << " +ctrl";
    if (k->modifiers.alt) os << " +alt";
    if (k->action == KeyAction::Repeat) os << " repeat";
    if (k->action == KeyAction::Release) os << " release";
    return os << "}";
  }
  if (const auto* m = std::get_if<ModifierKeyEvent>(&e)) {
    return os << "Modifier{" << static_cast<int>(m->key) << (m->down ? " down}" : " up}");
  }
  if (const auto* m = std::get_if<MouseEvent>(&e)) {
    return os << "Mouse{action " << static_cast<int>(m->action) << " button " << static_cast<int>(m->button) << " row "
              << m->row << " col " << m->column << (m->modifiers.ctrl ? " +ctrl" : "") << "}";
  }
  if (const auto* p = std::get_if<PasteEvent>(&e)) return os << "Paste{" << p->keys.size() << " keys}";
  if (std::holds_alternative<DeviceAttributesReply>(e)) return os << "DA";
  if (const auto* r = std::get_if<KittyFlagsReply>(&e)) return os << "KittyFlags{" << r->flags << "}";
  if (const auto* r = std::get_if<ModeReply>(&e)) return os << "Mode{" << r->mode << "," << r->value << "}";
  if (const auto* r = std::get_if<CursorPositionReply>(&e)) return os << "CPR{" << r->row << "," << r->column << "}";
  if (const auto* f = std::get_if<FocusEvent>(&e)) return os << (f->gained ? "FocusIn" : "FocusOut");
  return os << "?";
}

namespace {

using pc::PcKey;
constexpr pc::Modifiers kNone{};
constexpr pc::Modifiers kShift{true, false, false};
constexpr pc::Modifiers kCtrl{false, true, false};
constexpr pc::Modifiers kAlt{false, false, true};
constexpr pc::Modifiers kCtrlShift{true, true, false};

InputEvent key(PcKey k, pc::Modifiers m = kNone, KeyAction a = KeyAction::Press) { return KeyEvent{k, 0, m, a}; }
InputEvent character(uint8_t c) { return KeyEvent{std::nullopt, c, kNone, KeyAction::Press}; }
InputEvent mouse(MouseAction a, MouseButton b, int row, int column, pc::Modifiers m = kNone) {
  return MouseEvent{a, b, row, column, m};
}

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Parses `input` in one piece at time 0 and lets every deadline pass.
std::vector<InputEvent> parseAll(const std::string& input, ParserOptions options = {}) {
  InputParser p(options);
  std::vector<InputEvent> out;
  p.feed(bytes(input), 0, out);
  p.expire(UINT64_MAX / 2, out);
  return out;
}

struct Case {
  std::string input;
  std::vector<InputEvent> expected;
};

void runTable(const std::vector<Case>& cases, ParserOptions options = {}) {
  for (const Case& c : cases) {
    EXPECT_EQ(parseAll(c.input, options), c.expected) << "input: " << printable(c.input);
  }
}

TEST(TerminalInput, CharactersAndControlKeys) {
  runTable({
      {"a", {key(PcKey::A)}},
      {"A", {key(PcKey::A, kShift)}},
      {"!", {key(PcKey::Digit1, kShift)}},
      {" ", {key(PcKey::Space)}},
      {"\r", {key(PcKey::Enter)}},
      {"\n", {key(PcKey::Enter, kCtrl)}},
      {"\t", {key(PcKey::Tab)}},
      {"\x7f", {key(PcKey::Backspace)}},
      {"\x08", {key(PcKey::Backspace)}},
      {"\x01", {key(PcKey::A, kCtrl)}},
      {"\x1a", {key(PcKey::Z, kCtrl)}},
      {std::string(1, '\0'), {key(PcKey::Digit2, kCtrl)}},
      {"\x1c", {key(PcKey::Backslash, kCtrl)}},
      {"\x1d", {key(PcKey::RightBracket, kCtrl)}},
      // UTF-8: to CP437 where the code page has the character.
      {"\xc3\xa9", {character(0x82)}},      // é
      {"\xe2\x98\xba", {character(0x01)}},  // ☺
      {"\xe2\x94\x80", {character(0xC4)}},  // ─
      {"\xe2\x82\xac", {}},                 // € is not in CP437
      {"\xc0\xaf", {}},                     // an overlong '/' is no character
      {"\xed\xa0\x80", {}},                 // nor is a surrogate
      {"\xff"
       "a",
       {key(PcKey::A)}},
  });
}

TEST(TerminalInput, XtermAndVtSequences) {
  runTable({
      {"\x1b[A", {key(PcKey::Up)}},
      {"\x1b[B", {key(PcKey::Down)}},
      {"\x1b[C", {key(PcKey::Right)}},
      {"\x1b[D", {key(PcKey::Left)}},
      {"\x1b[H", {key(PcKey::Home)}},
      {"\x1b[F", {key(PcKey::End)}},
      {"\x1bOA", {key(PcKey::Up)}},
      {"\x1bOH", {key(PcKey::Home)}},
      {"\x1b[1;2C", {key(PcKey::Right, kShift)}},
      {"\x1b[1;5D", {key(PcKey::Left, kCtrl)}},
      {"\x1b[1;3H", {key(PcKey::Home, kAlt)}},
      {"\x1b[1;6A", {key(PcKey::Up, kCtrlShift)}},
      {"\x1b[2~", {key(PcKey::Ins)}},
      {"\x1b[3~", {key(PcKey::Del)}},
      {"\x1b[3;5~", {key(PcKey::Del, kCtrl)}},
      {"\x1b[5~", {key(PcKey::PgUp)}},
      {"\x1b[6;5~", {key(PcKey::PgDn, kCtrl)}},
      {"\x1b[1~", {key(PcKey::Home)}},
      {"\x1b[4~", {key(PcKey::End)}},
      {"\x1b[7~", {key(PcKey::Home)}},  // rxvt
      {"\x1b[8~", {key(PcKey::End)}},
      {"\x1bOP", {key(PcKey::F1)}},
      {"\x1bOS", {key(PcKey::F4)}},
      {"\x1b[1;2P", {key(PcKey::F1, kShift)}},
      {"\x1b[1;5R", {key(PcKey::F3, kCtrl)}},
      {"\x1b[11~", {key(PcKey::F1)}},
      {"\x1b[15~", {key(PcKey::F5)}},
      {"\x1b[17~", {key(PcKey::F6)}},
      {"\x1b[21~", {key(PcKey::F10)}},
      {"\x1b[23~", {key(PcKey::F11)}},
      {"\x1b[24;5~", {key(PcKey::F12, kCtrl)}},
      {"\x1b[15;3~", {key(PcKey::F5, kAlt)}},
      {"\x1b[Z", {key(PcKey::Tab, kShift)}},
      {"\x1bO5A", {key(PcKey::Up, kCtrl)}},
      // Alt as an ESC prefix.
      {"\x1b"
       "f",
       {key(PcKey::F, kAlt)}},
      {"\x1b"
       "F",
       {key(PcKey::F, {true, false, true})}},
      {"\x1b"
       "1",
       {key(PcKey::Digit1, kAlt)}},
      {"\x1b\r", {key(PcKey::Enter, kAlt)}},
      {"\x1b\x7f", {key(PcKey::Backspace, kAlt)}},
      {"\x1b\x01", {key(PcKey::A, {false, true, true})}},
      {"\x1b\x1b", {key(PcKey::Escape), key(PcKey::Escape)}},
      // modifyOtherKeys.
      {"\x1b[27;5;9~", {key(PcKey::Tab, kCtrl)}},
      {"\x1b[27;5;13~", {key(PcKey::Enter, kCtrl)}},
      {"\x1b[27;6;65~", {key(PcKey::A, kCtrlShift)}},
      // The Linux console, rxvt, SCO.
      {"\x1b[[A", {key(PcKey::F1)}},
      {"\x1b[[E", {key(PcKey::F5)}},
      {"\x1b[2$", {key(PcKey::Ins, kShift)}},
      {"\x1b[5^", {key(PcKey::PgUp, kCtrl)}},
      {"\x1b[3@", {key(PcKey::Del, kCtrlShift)}},
      {"\x1b[a", {key(PcKey::Up, kShift)}},
      {"\x1b[d", {key(PcKey::Left, kShift)}},
      {"\x1bOc", {key(PcKey::Right, kCtrl)}},
      {"\x1b[25~", {key(PcKey::F3, kShift)}},  // rxvt counts from Shift+F3
      {"\x1b[M", {key(PcKey::F1)}},
      {"\x1b[X", {key(PcKey::F12)}},
      {"\x1b[Y", {key(PcKey::F1, kShift)}},
      {"\x1b[k", {key(PcKey::F1, kCtrl)}},
      {"\x1b[L", {key(PcKey::Ins)}},
      {"\x1b[I", {key(PcKey::PgUp)}},
      {"\x1b[G", {key(PcKey::PgDn)}},
      // Keypad in application mode.
      {"\x1bOM", {key(PcKey::Enter)}},
      {"\x1bOk", {key(PcKey::Equals, kShift)}},
      {"\x1bOp", {key(PcKey::Digit0)}},
      // Sequences that are no key.
      {"\x1b[?1;2x", {}},
      {"\x1b[>1;2;3c", {}},
  });
  ParserOptions linux;
  linux.linuxConsole = true;
  runTable({{"\x1b[25~", {key(PcKey::F1, kShift)}}, {"\x1b[34~", {key(PcKey::F8, kShift)}}}, linux);
}

TEST(TerminalInput, KittyKeyboardProtocol) {
  ParserOptions kitty;
  kitty.kittyKeyboard = true;
  kitty.focusReports = true;
  runTable(
      {
          {"\x1b[27u", {key(PcKey::Escape)}},
          {"\x1b[13u", {key(PcKey::Enter)}},
          {"\x1b[9;2u", {key(PcKey::Tab, kShift)}},
          {"\x1b[127u", {key(PcKey::Backspace)}},
          {"\x1b[97u", {key(PcKey::A)}},
          {"\x1b[97;2u", {key(PcKey::A, kShift)}},
          {"\x1b[99;5u", {key(PcKey::C, kCtrl)}},
          {"\x1b[102;3u", {key(PcKey::F, kAlt)}},
          {"\x1b[97;1:2u", {key(PcKey::A, kNone, KeyAction::Repeat)}},
          {"\x1b[97;1:3u", {key(PcKey::A, kNone, KeyAction::Release)}},
          // Alternate keys: the shifted character decides what was typed.
          {"\x1b[49:33;2u", {key(PcKey::Digit1, kShift)}},
          {"\x1b[55:47;2u", {key(PcKey::Slash)}},
          {"\x1b[233u", {character(0x82)}},
          // Bare modifier keys.
          {"\x1b[57441;2u", {ModifierKeyEvent{ModifierKey::LeftShift, true}}},
          {"\x1b[57441;1:3u", {ModifierKeyEvent{ModifierKey::LeftShift, false}}},
          {"\x1b[57448;5u", {ModifierKeyEvent{ModifierKey::RightCtrl, true}}},
          {"\x1b[57443;3:1u", {ModifierKeyEvent{ModifierKey::LeftAlt, true}}},
          {"\x1b[57449;1:3u", {ModifierKeyEvent{ModifierKey::RightAlt, false}}},
          {"\x1b[57444;9u", {}},  // Super: the PC has none
          {"\x1b[57358u", {}},    // Caps Lock
          // The keypad.
          {"\x1b[57399u", {key(PcKey::Digit0)}},
          {"\x1b[57408u", {key(PcKey::Digit9)}},
          {"\x1b[57413u", {key(PcKey::Equals, kShift)}},
          {"\x1b[57414u", {key(PcKey::Enter)}},
          {"\x1b[57417u", {key(PcKey::Left)}},
          {"\x1b[57426u", {key(PcKey::Del)}},
          // Functional keys keep their legacy finals, with event types.
          {"\x1b[1;1:3A", {key(PcKey::Up, kNone, KeyAction::Release)}},
          {"\x1b[5;5:2~", {key(PcKey::PgUp, kCtrl, KeyAction::Repeat)}},
          {"\x1b[P", {key(PcKey::F1)}},
          {"\x1b[S", {key(PcKey::F4)}},
          {"\x1b[13~", {key(PcKey::F3)}},
          {"\x1b[I", {FocusEvent{true}}},
          {"\x1b[O", {FocusEvent{false}}},
      },
      kitty);
}

TEST(TerminalInput, SgrAndX10Mouse) {
  runTable({
      {"\x1b[<0;10;5M", {mouse(MouseAction::Press, MouseButton::Left, 5, 10)}},
      {"\x1b[<0;10;5m", {mouse(MouseAction::Release, MouseButton::Left, 5, 10)}},
      {"\x1b[<2;3;4M", {mouse(MouseAction::Press, MouseButton::Right, 4, 3)}},
      {"\x1b[<1;3;4M", {mouse(MouseAction::Press, MouseButton::Middle, 4, 3)}},
      {"\x1b[<32;11;5M", {mouse(MouseAction::Move, MouseButton::Left, 5, 11)}},
      {"\x1b[<35;12;6M", {mouse(MouseAction::Move, MouseButton::None, 6, 12)}},
      {"\x1b[<16;5;5M", {mouse(MouseAction::Press, MouseButton::Left, 5, 5, kCtrl)}},
      {"\x1b[<64;1;1M", {mouse(MouseAction::WheelUp, MouseButton::None, 1, 1)}},
      {"\x1b[<65;1;1M", {mouse(MouseAction::WheelDown, MouseButton::None, 1, 1)}},
      // Coordinates of 0 or less (and absurdly large ones) are clamped.
      {"\x1b[<0;0;0M", {mouse(MouseAction::Press, MouseButton::Left, 1, 1)}},
      {"\x1b[<0;99999999;3M", {mouse(MouseAction::Press, MouseButton::Left, 3, 9999)}},
      {"\x1b[<128;1;1M", {}},  // button 8
  });
  ParserOptions withMouse;
  withMouse.mouseReports = true;
  runTable({{"\x1b[M !!", {mouse(MouseAction::Press, MouseButton::Left, 1, 1)}},
            {"\x1b[M#*%", {mouse(MouseAction::Release, MouseButton::None, 5, 10)}}},
           withMouse);
}

TEST(TerminalInput, RepliesToQueries) {
  runTable({
      {"\x1b[?1u", {KittyFlagsReply{1}}},
      {"\x1b[?15u", {KittyFlagsReply{15}}},
      {"\x1b[?62;22c", {DeviceAttributesReply{}}},
      {"\x1b[?2026;2$y", {ModeReply{2026, 2}}},
      {"\x1b[?2026;0$y", {ModeReply{2026, 0}}},
      {"\x1b[?12;40R", {CursorPositionReply{12, 40}}},
      // Without a request outstanding, CSI 1;2R is Shift+F3.
      {"\x1b[1;2R", {key(PcKey::F3, kShift)}},
  });
  ParserOptions expecting;
  expecting.expectCursorReport = true;
  runTable({{"\x1b[1;2R", {CursorPositionReply{1, 2}}}}, expecting);
}

TEST(TerminalInput, BracketedPaste) {
  auto paste = [](std::vector<KeyEvent> keys) { return InputEvent{PasteEvent{std::move(keys)}}; };
  const KeyEvent a{PcKey::A, 0, kNone, KeyAction::Press};
  const KeyEvent b{PcKey::B, 0, kNone, KeyAction::Press};
  const KeyEvent enter{PcKey::Enter, 0, kNone, KeyAction::Press};
  const KeyEvent bracket{PcKey::LeftBracket, 0, kNone, KeyAction::Press};
  const KeyEvent two{PcKey::Digit2, 0, kNone, KeyAction::Press};
  const KeyEvent zero{PcKey::Digit0, 0, kNone, KeyAction::Press};
  const KeyEvent tab{PcKey::Tab, 0, kNone, KeyAction::Press};
  const KeyEvent smiley{std::nullopt, 0x01, kNone, KeyAction::Press};
  runTable({
      {"\x1b[200~ab\x1b[201~", {paste({a, b})}},
      // CR LF, LF and CR are one Enter each; tabs stay; other controls go.
      {"\x1b[200~a\r\nb\na\rb\t\x01\x1b[201~", {paste({a, enter, b, enter, a, enter, b, tab})}},
      // Something that starts like the end marker is text.
      {"\x1b[200~\x1b[20a\x1b[201~", {paste({bracket, two, zero, a})}},
      // A glyph pasted is that character, never the control code it shares.
      {"\x1b[200~\xe2\x98\xba\x1b[201~", {paste({smiley})}},
      // After the paste, keys are keys again.
      {"\x1b[200~a\x1b[201~\x1b[A", {paste({a}), key(PcKey::Up)}},
  });
  // A long paste comes out in chunks, nothing lost.
  std::string big = "\x1b[200~" + std::string(kPasteChunk + 10, 'a') + "\x1b[201~";
  const auto events = parseAll(big);
  size_t total = 0;
  for (const auto& e : events) {
    ASSERT_TRUE(std::holds_alternative<PasteEvent>(e));
    EXPECT_LE(std::get<PasteEvent>(e).keys.size(), kPasteChunk);
    total += std::get<PasteEvent>(e).keys.size();
  }
  EXPECT_EQ(total, kPasteChunk + 10);
}

// A paste whose end marker never comes ends once no byte has come for
// kPasteTimeoutMicros, so the keys after it (the host keys among them) are
// keys again; the end marker, should it come later, reaches nobody.
TEST(TerminalInput, AnUnterminatedPasteEndsAfterAQuietQuarterSecond) {
  const KeyEvent a{PcKey::A, 0, kNone, KeyAction::Press};
  const KeyEvent b{PcKey::B, 0, kNone, KeyAction::Press};
  const InputEvent hostKey = key(PcKey::RightBracket, kCtrl);
  constexpr uint64_t kMs = 1000;
  for (const std::string late : {"\x1b[201~", ""}) {
    InputParser p;
    std::vector<InputEvent> out;
    p.feed(bytes("\x1b[200~a"), 0, out);
    p.feed(bytes("b\x1d"), 100 * kMs, out);  // every byte keeps the paste open; Ctrl+] in it is text
    EXPECT_EQ(p.deadline(), 100 * kMs + kPasteTimeoutMicros);
    p.expire(100 * kMs + kPasteTimeoutMicros - 1, out);
    EXPECT_EQ(p.deadline(), 100 * kMs + kPasteTimeoutMicros) << "not yet";
    p.expire(100 * kMs + kPasteTimeoutMicros, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{PasteEvent{{a}}, PasteEvent{{b}}}));
    out.clear();
    EXPECT_EQ(p.deadline(), std::nullopt) << "the paste is over";
    p.feed(bytes(late + "\x1d\x1b[A"), 400 * kMs, out);
    p.expire(500 * kMs, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{hostKey, key(PcKey::Up)})) << printable(late);
  }
  // An end marker cut short by the timeout: its rest is thrown away too.
  InputParser p;
  std::vector<InputEvent> out;
  p.feed(bytes("\x1b[200~a\x1b[20"), 0, out);
  p.expire(kPasteTimeoutMicros, out);
  p.feed(bytes("1~b"), kPasteTimeoutMicros + 50 * kMs, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{PasteEvent{{a}}, key(PcKey::B)}));
}

TEST(TerminalInput, LoneEscapeWaitsForItsDeadline) {
  ParserOptions options;
  options.escapeDelayMicros = 10'000;
  InputParser p(options);
  std::vector<InputEvent> out;
  p.feed(bytes("\x1b"), 1000, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(p.deadline().has_value());
  EXPECT_EQ(*p.deadline(), 11'000u);
  p.expire(10'999, out);
  EXPECT_TRUE(out.empty()) << "expired before its deadline";
  p.expire(11'000, out);
  EXPECT_EQ(out, std::vector<InputEvent>{key(PcKey::Escape)});
  EXPECT_FALSE(p.deadline().has_value());

  // The rest of a sequence that comes within the deadline completes it.
  out.clear();
  p.feed(bytes("\x1b"), 20'000, out);
  p.feed(bytes("[A"), 25'000, out);
  EXPECT_EQ(out, std::vector<InputEvent>{key(PcKey::Up)});

  // Once the deadline has passed, the same bytes are Escape, then [ and A.
  out.clear();
  p.feed(bytes("\x1b"), 30'000, out);
  p.expire(41'000, out);
  p.feed(bytes("[A"), 42'000, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{key(PcKey::Escape), key(PcKey::LeftBracket), key(PcKey::A, kShift)}));

  // ESC [ alone is Alt+[; a longer unfinished sequence is dropped.
  EXPECT_EQ(parseAll("\x1b["), std::vector<InputEvent>{key(PcKey::LeftBracket, kAlt)});
  EXPECT_EQ(parseAll("\x1bO"), std::vector<InputEvent>{key(PcKey::O, {true, false, true})});
  EXPECT_EQ(parseAll("\x1b[1;5"), std::vector<InputEvent>{});

  // With the kitty protocol a raw ESC is the start of a sequence and
  // waits longer.
  ParserOptions kitty;
  kitty.kittyKeyboard = true;
  InputParser k(kitty);
  k.feed(bytes("\x1b"), 0, out);
  EXPECT_EQ(*k.deadline(), kKittyEscapeDelayMicros);
}

// A paste may come out in pieces (what has arrived is handed on at once);
// the keys are what counts.
std::vector<InputEvent> mergePastes(std::vector<InputEvent> events) {
  std::vector<InputEvent> out;
  for (auto& e : events) {
    if (auto* p = std::get_if<PasteEvent>(&e); p != nullptr && !out.empty()) {
      if (auto* last = std::get_if<PasteEvent>(&out.back())) {
        last->keys.insert(last->keys.end(), p->keys.begin(), p->keys.end());
        continue;
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Every input, cut into two reads at every byte position and fed byte by
// byte, gives the same events as in one piece.
TEST(TerminalInput, SplitReadsAtEveryBytePosition) {
  const std::vector<std::string> inputs = {
      "\x1b[1;5D",
      "\x1b[24;5~",
      "\x1bOP",
      "\x1b[<32;11;5M\x1b[<0;11;5m",
      "\x1b[27;5;9~",
      "\x1b[[C",
      "\x1b"
      "f",
      "\xe2\x98\xba\xc3\xa9",
      "\x1b[200~ab\r\n\x1b[20x\xe2\x94\x80\x1b[201~",
      "\x1b[?2026;2$y\x1b[?1u\x1b[?62c",
      "\x1b[57441;2u\x1b[97;2u\x1b[57441;1:3u",
      "ab\x1b[A\x7f\r",
  };
  for (const std::string& input : inputs) {
    const auto whole = parseAll(input);
    ASSERT_FALSE(whole.empty()) << printable(input);
    for (size_t cut = 1; cut < input.size(); ++cut) {
      InputParser p;
      std::vector<InputEvent> out;
      p.feed(bytes(input.substr(0, cut)), 0, out);
      p.feed(bytes(input.substr(cut)), 0, out);
      p.expire(UINT64_MAX / 2, out);
      EXPECT_EQ(mergePastes(out), whole) << printable(input) << " cut at " << cut;
    }
    InputParser p;
    std::vector<InputEvent> out;
    for (unsigned char c : input) p.feed(std::vector<uint8_t>{c}, 0, out);
    p.expire(UINT64_MAX / 2, out);
    EXPECT_EQ(mergePastes(out), whole) << printable(input) << " byte by byte";
  }
}

TEST(TerminalInput, OverlongAndBrokenSequencesAreDroppedNotLeaked) {
  // A sequence too long to be anything is read to its end and dropped;
  // what follows is parsed as usual.
  EXPECT_EQ(parseAll("\x1b[" + std::string(500, '1') + "~a"), std::vector<InputEvent>{key(PcKey::A)});
  // A control character breaks a sequence off and counts as itself.
  EXPECT_EQ(parseAll("\x1b[1;\r"), std::vector<InputEvent>{key(PcKey::Enter)});
  // ESC inside a sequence starts a new one.
  EXPECT_EQ(parseAll("\x1b[1;\x1b[B"), std::vector<InputEvent>{key(PcKey::Down)});
  // Huge numbers saturate instead of overflowing.
  EXPECT_EQ(parseAll("\x1b[99999999999999999999;5~"), std::vector<InputEvent>{});
}

}  // namespace
}  // namespace terminal
