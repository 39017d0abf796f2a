#include "platform/frontends/terminal/input_parser.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "platform/pc/cp437.hpp"

namespace terminal {
namespace {

using pc::PcKey;

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kNul = 0x00;
constexpr uint8_t kBackspaceByte = 0x08;
constexpr uint8_t kTabByte = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kCtrlBackslash = 0x1C;
constexpr uint8_t kCtrlRightBracket = 0x1D;
constexpr uint8_t kCtrlCaret = 0x1E;
constexpr uint8_t kCtrlUnderscore = 0x1F;
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kDelete = 0x7F;

// ECMA-48 byte classes inside a control sequence.
constexpr uint8_t kFirstIntermediate = 0x20;  // space ! " # $ ... /
constexpr uint8_t kLastIntermediate = 0x2F;
constexpr uint8_t kLastParameterByte = 0x3F;  // 30h-3Fh: 0-9 : ; < = > ?
constexpr uint8_t kFirstFinal = 0x40;
constexpr uint8_t kLastFinal = 0x7E;

// Sequences longer than this are no key or report we know: they are read
// to their end and dropped, so a hostile stream cannot make the parser
// grow.
constexpr size_t kMaxSequence = 64;
constexpr int kMaxParams = 8;
constexpr int kMaxSubParams = 4;
constexpr int kMaxNumber = 9'999'999;
constexpr int kMaxCoordinate = 9999;
// Application program commands (the kitty graphics protocol's answers)
// longer than this are read to their end and dropped.
constexpr size_t kMaxApc = 256;
// The primary device attribute of terminals that draw sixel graphics.
constexpr int kSixelAttribute = 4;

// X10 mouse reports add 32 to every byte.
constexpr int kX10Offset = 32;

// The end of a bracketed paste.
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Codes of CSI n ~ keys.
constexpr int kPasteBegin = 200;
constexpr int kPasteEndCode = 201;
constexpr int kModifyOtherKeys = 27;

// xterm-style modifier parameter: 1 + bits, 1 Shift, 2 Alt, 4 Ctrl.
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;

// Mouse report bits (SGR and X10).
constexpr int kMouseButtonBits = 0x03;
constexpr int kMouseShift = 0x04;
constexpr int kMouseAlt = 0x08;
constexpr int kMouseCtrl = 0x10;
constexpr int kMouseMotion = 0x20;
constexpr int kMouseWheel = 0x40;
constexpr int kMouseExtraButtons = 0x80;
constexpr int kMouseNoButton = 3;

// The kitty keyboard protocol's key codes outside Unicode's characters.
namespace kitty {
constexpr int kEscape = 27;
constexpr int kEnter = 13;
constexpr int kTab = 9;
constexpr int kBackspace = 127;
constexpr int kKeypad0 = 57399;
constexpr int kKeypad9 = 57408;
constexpr int kKeypadDecimal = 57409;
constexpr int kKeypadDivide = 57410;
constexpr int kKeypadMultiply = 57411;
constexpr int kKeypadSubtract = 57412;
constexpr int kKeypadAdd = 57413;
constexpr int kKeypadEnter = 57414;
constexpr int kKeypadEqual = 57415;
constexpr int kKeypadSeparator = 57416;
constexpr int kKeypadLeft = 57417;
constexpr int kKeypadRight = 57418;
constexpr int kKeypadUp = 57419;
constexpr int kKeypadDown = 57420;
constexpr int kKeypadPageUp = 57421;
constexpr int kKeypadPageDown = 57422;
constexpr int kKeypadHome = 57423;
constexpr int kKeypadEnd = 57424;
constexpr int kKeypadInsert = 57425;
constexpr int kKeypadDelete = 57426;
constexpr int kLeftShift = 57441;
constexpr int kLeftControl = 57442;
constexpr int kLeftAlt = 57443;
constexpr int kRightShift = 57447;
constexpr int kRightControl = 57448;
constexpr int kRightAlt = 57449;
constexpr int kEventPress = 1;
constexpr int kEventRepeat = 2;
constexpr int kEventRelease = 3;
}  // namespace kitty

// UTF-8: lead bytes and the smallest code each length may encode.
constexpr uint8_t kContinuationMask = 0xC0;
constexpr uint8_t kContinuation = 0x80;
constexpr uint8_t kContinuationBits = 0x3F;
constexpr uint8_t kFirstLead2 = 0xC2;
constexpr uint8_t kFirstLead3 = 0xE0;
constexpr uint8_t kFirstLead4 = 0xF0;
constexpr uint8_t kLastLead4 = 0xF4;
constexpr char32_t kMaxUnicode = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

PcKey letterKey(int index) { return static_cast<PcKey>(static_cast<int>(PcKey::A) + index); }
PcKey functionKey(int n) { return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1); }

pc::Modifiers modifiersFrom(int parameter) {
  const int bits = parameter > 0 ? parameter - 1 : 0;
  return pc::Modifiers{(bits & kModShift) != 0, (bits & kModCtrl) != 0, (bits & kModAlt) != 0};
}

pc::Modifiers merge(pc::Modifiers a, pc::Modifiers b) {
  return pc::Modifiers{a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
}

KeyAction actionFrom(int event) {
  if (event == kitty::kEventRepeat) return KeyAction::Repeat;
  if (event == kitty::kEventRelease) return KeyAction::Release;
  return KeyAction::Press;
}

// The numeric parameters of a control sequence: up to kMaxParams fields
// separated by ';', each with up to kMaxSubParams parts separated by ':'.
// A missing number reads as -1.
struct Params {
  std::array<std::array<int, kMaxSubParams>, kMaxParams> value{};
  int count = 0;
  char privateMarker = 0;  // < = > ? before the numbers
  char intermediate = 0;   // the last byte 20h-2Fh after them

  int get(int i, int sub = 0, int fallback = -1) const {
    if (i >= count) return fallback;
    const int v = value[static_cast<size_t>(i)][static_cast<size_t>(sub)];
    return v < 0 ? fallback : v;
  }

  static Params parse(std::string_view s) {
    Params p;
    for (auto& field : p.value) field.fill(-1);
    size_t i = 0;
    if (i < s.size() && (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?')) p.privateMarker = s[i++];
    int field = 0;
    int sub = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9') {
        any = true;
        if (field < kMaxParams && sub < kMaxSubParams) {
          int& v = p.value[static_cast<size_t>(field)][static_cast<size_t>(sub)];
          v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), kMaxNumber);
        }
      } else if (c == ';') {
        any = true;
        ++field;
        sub = 0;
      } else if (c == ':') {
        any = true;
        ++sub;
      } else if (static_cast<uint8_t>(c) >= kFirstIntermediate && static_cast<uint8_t>(c) <= kLastIntermediate) {
        p.intermediate = c;
      }
    }
    p.count = any ? std::min(field + 1, kMaxParams) : 0;
    return p;
  }
};

// A key of the cursor and editing block, or a function key, sent as
// CSI n ~ (VT220 style, as xterm, the Linux console and rxvt do), and the
// Shift some codes imply.
struct TildeKey {
  PcKey key;
  bool shift;
};
std::optional<TildeKey> tildeKey(int code, bool linuxConsole) {
  switch (code) {
    case 1:
    case 7: return TildeKey{PcKey::Home, false};
    case 2: return TildeKey{PcKey::Ins, false};
    case 3: return TildeKey{PcKey::Del, false};
    case 4:
    case 8: return TildeKey{PcKey::End, false};
    case 5: return TildeKey{PcKey::PgUp, false};
    case 6: return TildeKey{PcKey::PgDn, false};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return TildeKey{functionKey(code - 10), false};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return TildeKey{functionKey(code - 11), false};
    case 23:
    case 24: return TildeKey{functionKey(code - 12), false};
    default: break;
  }
  // Shifted function keys as F13 and up: the Linux console counts them
  // from Shift+F1, rxvt from Shift+F3 (its Shift+F1 and F2 are F11, F12).
  constexpr std::array<int, 8> kShiftedCodes{25, 26, 28, 29, 31, 32, 33, 34};
  for (size_t i = 0; i < kShiftedCodes.size(); ++i) {
    if (kShiftedCodes[i] == code) {
      return TildeKey{functionKey(static_cast<int>(i) + (linuxConsole ? 1 : 3)), true};
    }
  }
  return std::nullopt;
}

// Keys the SCO console (and PuTTY in its SCO mode) sends as a bare CSI
// with one final letter: F1-F12 as M-X, Shift+F1.. from Y, Ctrl+F1.. from
// k. Those letters that other terminals use for something else are left
// to them: Z is Shift+Tab, a-d are rxvt's Shift+cursor keys.
std::optional<KeyEvent> scoKey(uint8_t final) {
  constexpr std::string_view kPlain = "MNOPQRSTUVWX";
  constexpr std::string_view kShifted = "Y\0\0\0\0\0efghij";
  constexpr std::string_view kCtrl = "klmnopqrstuv";
  const char c = static_cast<char>(final);
  if (const size_t i = kPlain.find(c); i != std::string_view::npos) {
    return KeyEvent{functionKey(static_cast<int>(i) + 1), 0, {}, KeyAction::Press};
  }
  if (c != '\0') {
    if (const size_t i = kShifted.find(c); i != std::string_view::npos) {
      return KeyEvent{functionKey(static_cast<int>(i) + 1), 0, {true, false, false}, KeyAction::Press};
    }
  }
  if (const size_t i = kCtrl.find(c); i != std::string_view::npos) {
    return KeyEvent{functionKey(static_cast<int>(i) + 1), 0, {false, true, false}, KeyAction::Press};
  }
  return std::nullopt;
}

// The key a printable character or a code point of the kitty protocol
// stands for. Characters of the US layout become their key (with Shift
// where the layout needs it); other characters CP437 has become a bare
// character.
std::optional<KeyEvent> keyForText(char32_t c, pc::Modifiers m) {
  if (c >= kSpace && c < kDelete) {
    const auto k = pc::keyForCharacter(static_cast<uint8_t>(c));
    if (!k) return std::nullopt;
    m.shift = m.shift || k->second;
    return KeyEvent{k->first, 0, m, KeyAction::Press};
  }
  const auto code = pc::unicodeToCp437(c);
  if (!code || *code == 0) return std::nullopt;
  return KeyEvent{std::nullopt, *code, m, KeyAction::Press};
}

// The key of a control byte (what Ctrl with a key types, and the keys
// that type control characters).
std::optional<KeyEvent> keyForControl(uint8_t byte) {
  const pc::Modifiers ctrl{false, true, false};
  switch (byte) {
    case kCarriageReturn: return KeyEvent{PcKey::Enter, 0, {}, KeyAction::Press};
    case kLineFeed: return KeyEvent{PcKey::Enter, 0, ctrl, KeyAction::Press};  // Ctrl+Enter types LF on the PC
    case kTabByte: return KeyEvent{PcKey::Tab, 0, {}, KeyAction::Press};
    case kBackspaceByte:
    case kDelete: return KeyEvent{PcKey::Backspace, 0, {}, KeyAction::Press};
    case kNul: return KeyEvent{PcKey::Digit2, 0, ctrl, KeyAction::Press};  // Ctrl+@ is Ctrl+2 on the PC
    case kEsc: return KeyEvent{PcKey::Escape, 0, {}, KeyAction::Press};
    case kCtrlBackslash: return KeyEvent{PcKey::Backslash, 0, ctrl, KeyAction::Press};
    case kCtrlRightBracket: return KeyEvent{PcKey::RightBracket, 0, ctrl, KeyAction::Press};
    case kCtrlCaret: return KeyEvent{PcKey::Digit6, 0, ctrl, KeyAction::Press};
    case kCtrlUnderscore: return KeyEvent{PcKey::Minus, 0, ctrl, KeyAction::Press};
    default: break;
  }
  if (byte >= 1 && byte <= kCtrlZ) return KeyEvent{letterKey(byte - 1), 0, ctrl, KeyAction::Press};
  return std::nullopt;
}

// A key of the kitty protocol's CSI code u form (also modifyOtherKeys'
// CSI 27;m;code ~): Unicode code points for the text keys, private-use
// codes for the keypad and the modifier keys. `shifted` is the character
// with Shift, when the terminal reports it (flag 4).
std::optional<InputEvent> keyForCode(int code, int shifted, pc::Modifiers m, KeyAction action) {
  auto key = [&](PcKey k) -> InputEvent { return KeyEvent{k, 0, m, action}; };
  switch (code) {
    case kitty::kEscape: return key(PcKey::Escape);
    case kitty::kEnter:
    case kitty::kKeypadEnter: return key(PcKey::Enter);
    case kitty::kTab: return key(PcKey::Tab);
    case kitty::kBackspace:
    case kBackspaceByte: return key(PcKey::Backspace);
    case kitty::kKeypadLeft: return key(PcKey::Left);
    case kitty::kKeypadRight: return key(PcKey::Right);
    case kitty::kKeypadUp: return key(PcKey::Up);
    case kitty::kKeypadDown: return key(PcKey::Down);
    case kitty::kKeypadPageUp: return key(PcKey::PgUp);
    case kitty::kKeypadPageDown: return key(PcKey::PgDn);
    case kitty::kKeypadHome: return key(PcKey::Home);
    case kitty::kKeypadEnd: return key(PcKey::End);
    case kitty::kKeypadInsert: return key(PcKey::Ins);
    case kitty::kKeypadDelete: return key(PcKey::Del);
    case kitty::kLeftShift: return ModifierKeyEvent{ModifierKey::LeftShift, action != KeyAction::Release};
    case kitty::kRightShift: return ModifierKeyEvent{ModifierKey::RightShift, action != KeyAction::Release};
    case kitty::kLeftControl: return ModifierKeyEvent{ModifierKey::LeftCtrl, action != KeyAction::Release};
    case kitty::kRightControl: return ModifierKeyEvent{ModifierKey::RightCtrl, action != KeyAction::Release};
    case kitty::kLeftAlt: return ModifierKeyEvent{ModifierKey::LeftAlt, action != KeyAction::Release};
    case kitty::kRightAlt: return ModifierKeyEvent{ModifierKey::RightAlt, action != KeyAction::Release};
    default: break;
  }
  // The keypad types what its keys show (Num Lock is the terminal's
  // business: without it the terminal sends the cursor codes above).
  char32_t text = 0;
  if (code >= kitty::kKeypad0 && code <= kitty::kKeypad9) {
    text = static_cast<char32_t>('0' + (code - kitty::kKeypad0));
  } else {
    switch (code) {
      case kitty::kKeypadDecimal: text = '.'; break;
      case kitty::kKeypadDivide: text = '/'; break;
      case kitty::kKeypadMultiply: text = '*'; break;
      case kitty::kKeypadSubtract: text = '-'; break;
      case kitty::kKeypadAdd: text = '+'; break;
      case kitty::kKeypadEqual: text = '='; break;
      case kitty::kKeypadSeparator: text = ','; break;
      default: break;
    }
  }
  if (text == 0) {
    if (code >= 1 && code <= kCtrlZ) {  // a control code: Ctrl with its letter
      if (auto k = keyForControl(static_cast<uint8_t>(code))) {
        k->modifiers = merge(k->modifiers, m);
        k->action = action;
        return *k;
      }
      return std::nullopt;
    }
    if (code < kSpace || code > static_cast<int>(kMaxUnicode)) return std::nullopt;
    if (code >= static_cast<int>(kFirstSurrogate) && code <= static_cast<int>(kLastSurrogate)) return std::nullopt;
    text = static_cast<char32_t>(code);
    // With Shift, the character the layout gives is the one reported as
    // shifted; its own key then says whether the US layout needs Shift.
    if (m.shift && shifted >= kSpace && shifted <= static_cast<int>(kMaxUnicode)) {
      text = static_cast<char32_t>(shifted);
      m.shift = false;
    }
  }
  auto k = keyForText(text, m);
  if (!k) return std::nullopt;
  k->action = action;
  return *k;
}

}  // namespace

void InputParser::feed(std::span<const uint8_t> bytes, uint64_t nowMicros, std::vector<InputEvent>& out) {
  for (uint8_t b : bytes) step(b, out);
  if (state_ == State::Paste) {
    flushPaste(out);
    if (!bytes.empty()) pasteSince_ = nowMicros;
  }
  const bool pending =
      (state_ != State::Ground && state_ != State::Paste) || (state_ == State::Ground && utf8Left_ > 0);
  if (pending) {
    pendingSince_ = nowMicros;
  } else {
    pendingSince_.reset();
  }
}

std::optional<uint64_t> InputParser::deadline() const {
  if (state_ == State::Paste) return pasteSince_ + kPasteTimeoutMicros;
  if (!pendingSince_) return std::nullopt;
  const uint64_t delay = options_.kittyKeyboard ? std::max(options_.escapeDelayMicros, kKittyEscapeDelayMicros)
                                                : options_.escapeDelayMicros;
  return *pendingSince_ + delay;
}

void InputParser::expire(uint64_t nowMicros, std::vector<InputEvent>& out) {
  const auto due = deadline();
  if (!due || nowMicros < *due) return;
  if (state_ == State::Paste) {
    // A paste whose end marker never came ends here, so that the keys that
    // follow are keys again. What was seen of the end marker is its start:
    // the rest, if it comes, is thrown away.
    flushPaste(out);
    lateEndMatch_ = pasteMatch_;
    pasteMatch_ = 0;
    utf8Left_ = 0;
    state_ = State::Ground;
    return;
  }
  switch (state_) {
    case State::Escape: out.push_back(KeyEvent{PcKey::Escape, 0, {}, KeyAction::Press}); break;
    case State::Csi:
      if (sequence_.empty()) textCharacter('[', true, out);
      break;
    case State::Ss3:
      if (sequence_.empty()) textCharacter('O', true, out);
      break;
    default: break;  // the start of a longer sequence, or a broken UTF-8 character: dropped
  }
  state_ = State::Ground;
  sequence_.clear();
  utf8Left_ = 0;
  x10Count_ = 0;
  pendingSince_.reset();
}

void InputParser::step(uint8_t byte, std::vector<InputEvent>& out) {
  switch (state_) {
    case State::Ground:
      if (lateEndMatch_ > 0) {
        // The rest of a paste's end marker that came after its time.
        const bool continues = byte == static_cast<uint8_t>(kPasteEnd[lateEndMatch_]);
        lateEndMatch_ = continues && lateEndMatch_ + 1 < kPasteEnd.size() ? lateEndMatch_ + 1 : 0;
        if (continues) return;
      }
      ground(byte, false, out);
      return;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        sequence_.clear();
      } else if (byte == 'O') {
        state_ = State::Ss3;
        sequence_.clear();
      } else if (byte == '_' && options_.graphicsReplies) {
        state_ = State::Apc;
        sequence_.clear();
      } else if (byte == kEsc) {
        // Escape twice: the first one was the key; the second starts over.
        out.push_back(KeyEvent{PcKey::Escape, 0, {}, KeyAction::Press});
      } else {
        state_ = State::Ground;
        ground(byte, true, out);
      }
      return;
    case State::Csi:
      if (byte >= kFirstIntermediate && byte <= kLastParameterByte) {
        // rxvt ends its shifted editing keys with '$', which is otherwise
        // an intermediate byte: CSI 2 $ is Shift+Ins.
        if (byte == '$' && !sequence_.empty() &&
            std::all_of(sequence_.begin(), sequence_.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          state_ = State::Ground;
          dispatchCsi(byte, out);
          return;
        }
        if (sequence_.size() >= kMaxSequence) {
          state_ = State::Discard;
          return;
        }
        sequence_ += static_cast<char>(byte);
        return;
      }
      if (byte >= kFirstFinal && byte <= kLastFinal) {
        state_ = State::Ground;
        if (sequence_.empty() && byte == '[') {
          state_ = State::LinuxFunction;
        } else if (sequence_.empty() && byte == 'M' && options_.mouseReports) {
          state_ = State::X10Mouse;
          x10Count_ = 0;
        } else {
          dispatchCsi(byte, out);
        }
        return;
      }
      // A control character breaks the sequence off; ESC starts a new one.
      state_ = State::Ground;
      ground(byte, false, out);
      return;
    case State::Ss3:
      if ((byte >= '0' && byte <= '9') || byte == ';') {
        if (sequence_.size() >= kMaxSequence) {
          state_ = State::Discard;
          return;
        }
        sequence_ += static_cast<char>(byte);
        return;
      }
      state_ = State::Ground;
      if (byte >= kFirstFinal && byte <= kLastFinal) {
        dispatchSs3(byte, out);
      } else {
        ground(byte, false, out);
      }
      return;
    case State::LinuxFunction:
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') {
        out.push_back(KeyEvent{functionKey(byte - 'A' + 1), 0, {}, KeyAction::Press});
      } else {
        ground(byte, false, out);
      }
      return;
    case State::X10Mouse: {
      x10Bytes_[x10Count_++] = byte;
      if (x10Count_ < 3) return;
      state_ = State::Ground;
      const int b = x10Bytes_[0] - kX10Offset;
      MouseEvent e;
      e.column = std::clamp(x10Bytes_[1] - kX10Offset, 1, kMaxCoordinate);
      e.row = std::clamp(x10Bytes_[2] - kX10Offset, 1, kMaxCoordinate);
      e.modifiers = pc::Modifiers{(b & kMouseShift) != 0, (b & kMouseCtrl) != 0, (b & kMouseAlt) != 0};
      const int button = b & kMouseButtonBits;
      if ((b & kMouseWheel) != 0) {
        e.action = (b & 1) != 0 ? MouseAction::WheelDown : MouseAction::WheelUp;
      } else if ((b & kMouseMotion) != 0) {
        e.action = MouseAction::Move;
        e.button = button == kMouseNoButton ? MouseButton::None : static_cast<MouseButton>(button);
      } else if (button == kMouseNoButton) {
        e.action = MouseAction::Release;  // X10 does not say which button went up
        e.button = MouseButton::None;
      } else {
        e.action = MouseAction::Press;
        e.button = static_cast<MouseButton>(button);
      }
      out.push_back(e);
      return;
    }
    case State::Discard:
      if (byte >= kFirstFinal && byte <= kLastFinal) {
        state_ = State::Ground;
      } else if (byte == kEsc) {
        state_ = State::Escape;
      }
      return;
    case State::Paste: pasteByte(byte, out); return;
    case State::Apc:
      if (byte == kEsc) {
        state_ = State::ApcEscape;
      } else if (sequence_.size() <= kMaxApc) {
        sequence_ += static_cast<char>(byte);  // one byte past the limit marks it too long
      }
      return;
    case State::ApcEscape:
      if (byte == '\\') {
        state_ = State::Ground;
        dispatchApc(out);
        return;
      }
      // An ESC inside the command breaks it off and starts a new sequence.
      sequence_.clear();
      state_ = State::Escape;
      step(byte, out);
      return;
  }
}

namespace {

// Whether the semicolon-separated list of numbers `list` holds `n`.
bool listsNumber(std::string_view list, int n) {
  size_t from = 0;
  while (from <= list.size()) {
    size_t end = list.find(';', from);
    if (end == std::string_view::npos) end = list.size();
    int v = 0;
    const auto [ptr, ec] = std::from_chars(list.data() + from, list.data() + end, v);
    if (ec == std::errc() && ptr == list.data() + end && v == n) return true;
    from = end + 1;
  }
  return false;
}

}  // namespace

void InputParser::dispatchApc(std::vector<InputEvent>& out) {
  const std::string text = std::move(sequence_);
  sequence_.clear();
  // Only the graphics protocol's answers: G, keys, ';', the message.
  if (text.size() > kMaxApc || text.empty() || text[0] != 'G') return;
  const size_t semicolon = text.find(';');
  const std::string_view keys =
      std::string_view(text).substr(1, semicolon == std::string::npos ? std::string::npos : semicolon - 1);
  std::optional<uint32_t> id;
  size_t from = 0;
  while (from <= keys.size()) {
    size_t end = keys.find(',', from);
    if (end == std::string_view::npos) end = keys.size();
    const std::string_view pair = keys.substr(from, end - from);
    if (pair.size() > 2 && pair[0] == 'i' && pair[1] == '=') {
      uint32_t v = 0;
      const auto [ptr, ec] = std::from_chars(pair.data() + 2, pair.data() + pair.size(), v);
      if (ec == std::errc() && ptr == pair.data() + pair.size()) id = v;
    }
    from = end + 1;
  }
  if (!id) return;
  const bool ok = semicolon != std::string::npos && std::string_view(text).substr(semicolon + 1) == "OK";
  out.push_back(KittyGraphicsReply{*id, ok});
}

bool InputParser::utf8Start(uint8_t byte) {
  if (byte < kFirstLead2 || byte > kLastLead4) return false;
  utf8Length_ = byte >= kFirstLead4 ? 4 : byte >= kFirstLead3 ? 3 : 2;
  utf8Left_ = utf8Length_ - 1;
  constexpr uint8_t kLeadMasks[5] = {0, 0, 0x1F, 0x0F, 0x07};
  utf8Code_ = byte & kLeadMasks[utf8Length_];
  return true;
}

bool InputParser::utf8Byte(uint8_t byte, char32_t& completed) {
  constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  utf8Code_ = (utf8Code_ << 6) | (byte & kContinuationBits);
  if (--utf8Left_ > 0) return false;
  const char32_t c = utf8Code_;
  if (c < kSmallest[utf8Length_] || c > kMaxUnicode || (c >= kFirstSurrogate && c <= kLastSurrogate)) return false;
  completed = c;
  return true;
}

void InputParser::ground(uint8_t byte, bool alt, std::vector<InputEvent>& out) {
  if (utf8Left_ > 0) {
    if ((byte & kContinuationMask) == kContinuation) {
      char32_t c = 0;
      if (utf8Byte(byte, c)) textCharacter(c, utf8Alt_, out);
      return;
    }
    utf8Left_ = 0;  // a broken character is dropped; this byte stands on its own
  }
  if (byte == kEsc) {
    state_ = State::Escape;
    return;
  }
  if (byte < kSpace || byte == kDelete) {
    controlCharacter(byte, alt, out);
    return;
  }
  if (byte < kContinuation) {
    textCharacter(byte, alt, out);
    return;
  }
  if (utf8Start(byte)) utf8Alt_ = alt;
}

void InputParser::textCharacter(char32_t c, bool alt, std::vector<InputEvent>& out) {
  if (auto k = keyForText(c, pc::Modifiers{false, false, alt})) out.push_back(*k);
}

void InputParser::controlCharacter(uint8_t byte, bool alt, std::vector<InputEvent>& out) {
  if (auto k = keyForControl(byte)) {
    k->modifiers.alt = k->modifiers.alt || alt;
    out.push_back(*k);
  }
}

void InputParser::dispatchCsi(uint8_t final, std::vector<InputEvent>& out) {
  const Params p = Params::parse(sequence_);
  const char f = static_cast<char>(final);
  // The device attributes can be more than Params holds: read them whole.
  const bool sixel =
      p.privateMarker == '?' && f == 'c' && listsNumber(std::string_view(sequence_).substr(1), kSixelAttribute);
  sequence_.clear();

  if (p.privateMarker == '?') {
    if (f == 'u') {
      out.push_back(KittyFlagsReply{std::max(p.get(0, 0, 0), 0)});
    } else if (f == 'c') {
      out.push_back(DeviceAttributesReply{sixel});
    } else if (f == 'y' && p.intermediate == '$') {
      out.push_back(ModeReply{p.get(0, 0, 0), p.get(1, 0, 0)});
    } else if (f == 'R') {
      out.push_back(CursorPositionReply{p.get(0, 0, 1), p.get(1, 0, 1)});
    }
    return;
  }
  if (p.privateMarker == '<') {
    if (f != 'M' && f != 'm') return;
    const int b = std::max(p.get(0, 0, 0), 0);
    MouseEvent e;
    e.column = std::clamp(p.get(1, 0, 1), 1, kMaxCoordinate);
    e.row = std::clamp(p.get(2, 0, 1), 1, kMaxCoordinate);
    e.modifiers = pc::Modifiers{(b & kMouseShift) != 0, (b & kMouseCtrl) != 0, (b & kMouseAlt) != 0};
    const int button = b & kMouseButtonBits;
    if ((b & kMouseExtraButtons) != 0) return;  // buttons 8 and up: the PC mouse has none
    if ((b & kMouseWheel) != 0) {
      if (button > 1) return;  // sideways scrolling
      e.action = button == 1 ? MouseAction::WheelDown : MouseAction::WheelUp;
    } else if ((b & kMouseMotion) != 0) {
      e.action = MouseAction::Move;
      e.button = button == kMouseNoButton ? MouseButton::None : static_cast<MouseButton>(button);
    } else {
      if (button == kMouseNoButton) return;
      e.action = f == 'm' ? MouseAction::Release : MouseAction::Press;
      e.button = static_cast<MouseButton>(button);
    }
    out.push_back(e);
    return;
  }
  if (p.privateMarker != 0) return;  // secondary and tertiary device attributes: nothing we use
  if (f == 't') {
    const int what = p.get(0, 0, -1);
    if ((what == kReportTextPixels || what == kReportCellPixels || what == kReportTextCells) && p.count >= 3) {
      out.push_back(WindowSizeReply{what, std::max(p.get(1, 0, 0), 0), std::max(p.get(2, 0, 0), 0)});
    }
    return;
  }

  const pc::Modifiers mods = modifiersFrom(p.get(1, 0, 1));
  const KeyAction action = actionFrom(p.get(1, 1, kitty::kEventPress));
  auto emit = [&](PcKey k, pc::Modifiers m) { out.push_back(KeyEvent{k, 0, m, action}); };

  switch (f) {
    case '~': {
      const int code = p.get(0, 0, -1);
      if (code == kPasteBegin) {
        state_ = State::Paste;
        pasteMatch_ = 0;
        pasteLastCr_ = false;
        utf8Left_ = 0;
        lateEndMatch_ = 0;
        return;
      }
      if (code == kPasteEndCode) return;  // the end of a paste that had already timed out

      if (code == kModifyOtherKeys && p.count >= 3) {
        if (auto e = keyForCode(p.get(2, 0, 0), -1, modifiersFrom(p.get(1, 0, 1)), KeyAction::Press)) {
          out.push_back(*e);
        }
        return;
      }
      if (auto t = tildeKey(code, options_.linuxConsole)) {
        emit(t->key, merge(mods, pc::Modifiers{t->shift, false, false}));
      }
      return;
    }
    case '$':
    case '^':
    case '@': {  // rxvt: Shift, Ctrl, Ctrl+Shift with an editing or function key
      if (auto t = tildeKey(p.get(0, 0, -1), options_.linuxConsole)) {
        const pc::Modifiers m{f != '^' || t->shift, f != '$', false};
        emit(t->key, m);
      }
      return;
    }
    case 'u': {
      const int code = p.get(0, 0, -1);
      if (code < 0) return;
      if (auto e = keyForCode(code, p.get(0, 1, -1), mods, action)) out.push_back(*e);
      return;
    }
    case 'A': emit(PcKey::Up, mods); return;
    case 'B': emit(PcKey::Down, mods); return;
    case 'C': emit(PcKey::Right, mods); return;
    case 'D': emit(PcKey::Left, mods); return;
    case 'H': emit(PcKey::Home, mods); return;
    case 'F': emit(PcKey::End, mods); return;
    case 'Z': emit(PcKey::Tab, merge(mods, pc::Modifiers{true, false, false})); return;
    case 'a': emit(PcKey::Up, pc::Modifiers{true, false, false}); return;  // rxvt's Shift+cursor keys
    case 'b': emit(PcKey::Down, pc::Modifiers{true, false, false}); return;
    case 'c': emit(PcKey::Right, pc::Modifiers{true, false, false}); return;
    case 'd': emit(PcKey::Left, pc::Modifiers{true, false, false}); return;
    default: break;
  }
  if (p.count == 0 && options_.kittyKeyboard) {
    // The kitty protocol sends F1, F2 and F4 as bare CSI P, Q and S.
    if (f == 'P') emit(PcKey::F1, {});
    if (f == 'Q') emit(PcKey::F2, {});
    if (f == 'S') emit(PcKey::F4, {});
    if (f == 'P' || f == 'Q' || f == 'S') return;
  }
  if (p.count == 0) {
    // Bare letters: focus reports when they are on, else the SCO keys.
    if (options_.focusReports && (f == 'I' || f == 'O')) {
      out.push_back(FocusEvent{f == 'I'});
      return;
    }
    if (f == 'L') {
      emit(PcKey::Ins, {});
      return;
    }
    if (f == 'I') {
      emit(PcKey::PgUp, {});
      return;
    }
    if (f == 'G') {
      emit(PcKey::PgDn, {});
      return;
    }
    if (auto k = scoKey(final)) out.push_back(*k);
    return;
  }
  // xterm's modified F1-F4: CSI 1;m P .. S. CSI r;c R is the answer to a
  // cursor position request when one is expected.
  switch (f) {
    case 'P': emit(PcKey::F1, mods); return;
    case 'Q': emit(PcKey::F2, mods); return;
    case 'R':
      if (options_.expectCursorReport) {
        out.push_back(CursorPositionReply{p.get(0, 0, 1), p.get(1, 0, 1)});
      } else {
        emit(PcKey::F3, mods);
      }
      return;
    case 'S': emit(PcKey::F4, mods); return;
    default: return;
  }
}

void InputParser::dispatchSs3(uint8_t final, std::vector<InputEvent>& out) {
  // Some terminals put a modifier between SS3 and the final: ESC O 5 A.
  pc::Modifiers mods{};
  if (!sequence_.empty()) {
    const Params p = Params::parse(sequence_);
    mods = modifiersFrom(p.get(p.count - 1, 0, 1));
  }
  sequence_.clear();
  const pc::Modifiers ctrl{false, true, false};
  auto emit = [&](PcKey k, pc::Modifiers m) { out.push_back(KeyEvent{k, 0, m, KeyAction::Press}); };
  switch (static_cast<char>(final)) {
    case 'A': emit(PcKey::Up, mods); return;
    case 'B': emit(PcKey::Down, mods); return;
    case 'C': emit(PcKey::Right, mods); return;
    case 'D': emit(PcKey::Left, mods); return;
    case 'H': emit(PcKey::Home, mods); return;
    case 'F': emit(PcKey::End, mods); return;
    case 'P': emit(PcKey::F1, mods); return;
    case 'Q': emit(PcKey::F2, mods); return;
    case 'R': emit(PcKey::F3, mods); return;
    case 'S': emit(PcKey::F4, mods); return;
    case 'M': emit(PcKey::Enter, mods); return;  // the keypad's Enter
    case 'a': emit(PcKey::Up, ctrl); return;     // rxvt's Ctrl+cursor keys
    case 'b': emit(PcKey::Down, ctrl); return;
    case 'c': emit(PcKey::Right, ctrl); return;
    case 'd': emit(PcKey::Left, ctrl); return;
    default: break;
  }
  // The keypad in application mode: j-y for * + , - . / and 0-9, X for =.
  constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view kKeypadText = "*+,-./0123456789=";
  if (const size_t i = kKeypadFinals.find(static_cast<char>(final)); i != std::string_view::npos) {
    if (auto k = keyForText(static_cast<char32_t>(kKeypadText[i]), mods)) out.push_back(*k);
  }
}

void InputParser::pasteByte(uint8_t byte, std::vector<InputEvent>& out) {
  if (byte == static_cast<uint8_t>(kPasteEnd[pasteMatch_])) {
    if (++pasteMatch_ == kPasteEnd.size()) {
      pasteMatch_ = 0;
      utf8Left_ = 0;
      flushPaste(out);
      state_ = State::Ground;
    }
    return;
  }
  if (pasteMatch_ > 0) {
    // What looked like the end marker was text after all (its ESC is a
    // control character and is left out).
    const size_t matched = pasteMatch_;
    pasteMatch_ = 0;
    for (size_t i = 1; i < matched; ++i) pasteText(static_cast<uint8_t>(kPasteEnd[i]), out);
    if (byte == kEsc) {
      pasteMatch_ = 1;
      return;
    }
  }
  pasteText(byte, out);
}

void InputParser::pasteText(uint8_t byte, std::vector<InputEvent>& out) {
  if (utf8Left_ > 0) {
    if ((byte & kContinuationMask) == kContinuation) {
      char32_t c = 0;
      if (utf8Byte(byte, c)) pasteCharacter(c, out);
      return;
    }
    utf8Left_ = 0;
  }
  if (byte >= kContinuation) {
    utf8Start(byte);
    return;
  }
  pasteCharacter(byte, out);
}

void InputParser::pasteCharacter(char32_t c, std::vector<InputEvent>& out) {
  const bool lastCr = pasteLastCr_;
  pasteLastCr_ = c == kCarriageReturn;
  std::optional<KeyEvent> k;
  if (c == kCarriageReturn || c == kLineFeed) {
    if (c == kLineFeed && lastCr) return;  // CR LF is one line end
    k = KeyEvent{PcKey::Enter, 0, {}, KeyAction::Press};
  } else if (c == kTabByte) {
    k = KeyEvent{PcKey::Tab, 0, {}, KeyAction::Press};
  } else if (c >= kSpace && c != kDelete) {
    k = keyForText(c, {});
  }
  if (!k) return;
  paste_.push_back(*k);
  if (paste_.size() >= kPasteChunk) flushPaste(out);
}

void InputParser::flushPaste(std::vector<InputEvent>& out) {
  if (paste_.empty()) return;
  out.push_back(PasteEvent{std::move(paste_)});
  paste_.clear();
}

}  // namespace terminal
