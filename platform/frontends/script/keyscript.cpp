/*
 * Turns the text of a key script into events, one item at a time. ScriptParser::next decodes a
 * character and sends it to typed() or, for a brace item, to braced(), which passes it to
 * command() if it has a space and otherwise to keySpec() unless it is {end} or an error; these
 * append events to the caller's vector or return a Failure, to which next() adds the position.
 * KeyScript::parse runs through the whole text once only to check it, and Reader::next later
 * parses it again item by item. Between items only the cursor and the held modifiers carry over,
 * as a ParserState.
 */
#include "platform/frontends/script/keyscript.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "platform/pc/bios_data.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/keymap.hpp"
#include "platform/pc/text_escape.hpp"

namespace script {
namespace {

constexpr uint32_t kMaxWaitMs = 86'400'000;  // a day
constexpr size_t kMaxDumpName = 100;
constexpr size_t kMaxNumberDigits = 9;  // keeps every number inside 32 bits before the range check

constexpr char32_t kLineEnd = U'\n';  // what any line end of a file becomes
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;

// The sizes are compared first because std::equal takes the length from `a` alone and would read
// past a shorter `b`. Only A to Z are folded, so the bytes of a UTF-8 character have to match
// exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; };
           return lower(x) == lower(y);
         });
}

std::string hexByte(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02Xh", v & 0xFFu);
  return buf;
}

std::string codePoint(char32_t c) {
  char buf[16];
  // Four digits at least, more when needed: E9h gives U+00E9, 1F600h gives U+1F600.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

struct ModifierName {
  std::string_view name;
  uint8_t bit;
};
// Shift is written as the left Shift bit alone. comboName() picks the entries by index, so a new
// order here changes its messages.
constexpr std::array<ModifierName, 3> kModifierNames{
    {{"Shift", pc::shift::kLeftShift}, {"Ctrl", pc::shift::kCtrl}, {"Alt", pc::shift::kAlt}}};

std::optional<uint8_t> modifierBit(std::string_view name) {
  for (const auto& m : kModifierNames) {
    if (equalsIgnoreCase(name, m.name)) return m.bit;
  }
  return std::nullopt;
}

pc::Modifiers modifiersOf(uint8_t bits) {
  constexpr uint8_t kEitherShift = pc::shift::kLeftShift | pc::shift::kRightShift;
  // Either Shift bit counts as Shift, though the table above sets only the left one.
  return pc::Modifiers{(bits & kEitherShift) != 0, (bits & pc::shift::kCtrl) != 0, (bits & pc::shift::kAlt) != 0};
}

// "Ctrl+Alt+Del": a combination as messages name it.
std::string comboName(uint8_t bits, std::string_view key) {
  std::string s;
  // Ctrl, Alt, Shift is the order shown, whatever order the script used: {Shift+Ctrl+F1} is
  // reported as Ctrl+Shift+F1.
  for (const auto& m : {kModifierNames[1], kModifierNames[2], kModifierNames[0]}) {
    if (bits & m.bit) s.append(m.name).append("+");
  }
  return s.append(key);
}

// The keys with names of more than one character (the others are named by
// the character they type).
std::optional<pc::PcKey> namedKey(std::string_view name) {
  // Relies on the order of the enum: a key placed before Enter is not found by name here.
  for (int i = static_cast<int>(pc::PcKey::Enter); i < pc::kPcKeyCount; ++i) {
    const auto k = static_cast<pc::PcKey>(i);
    if (equalsIgnoreCase(name, pc::keyName(k))) return k;
  }
  return std::nullopt;
}

std::optional<pc::KeypadKey> keypadKey(std::string_view name) {
  for (int i = 0; i < pc::kKeypadKeyCount; ++i) {
    const auto k = static_cast<pc::KeypadKey>(i);
    if (equalsIgnoreCase(name, pc::keypadName(k))) return k;
  }
  return std::nullopt;
}

// Decimal digits only, at most kMaxNumberDigits of them.
std::optional<uint32_t> parseNumber(std::string_view s) {
  // Nine digits give at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
  // Leading zeros count as digits: 0000000001 is refused.
  if (s.empty() || s.size() > kMaxNumberDigits) return std::nullopt;
  uint32_t v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + static_cast<uint32_t>(ch - '0');
  }
  return v;
}

// Only the space matters, as decodeAt() has already refused tabs and other control characters. The
// result is a view into the caller's characters.
std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Why an item was refused, without a position: next() adds the place where the item starts.
struct Failure {
  std::string message;
};

}  // namespace

// Reads a script one item at a time, decoding as it goes, so that a script
// takes no memory beyond its text and the events of one item. Where it
// stands is plain data (ParserState), so that a reader can be copied.
class ScriptParser {
 public:
  // Only a view of the text is kept, so the text has to outlive the parser and must not be moved
  // or changed while it is in use.
  ScriptParser(std::string_view text, bool fromFile, const ParserState& state)
      : text_(text), fromFile_(fromFile), cursor_{state.offset, state.at}, held_(state.held) {}

  // Fit for resuming after next() has returned true, when the cursor stands behind a complete
  // item. After an error the offset is at the end of the text.
  ParserState state() const { return ParserState{cursor_.offset, cursor_.at, held_}; }

  // Appends the events of the next item to `out` (none for a line end,
  // two for a click). False at the end of the text, or at an error, which
  // then goes to `error`.
  bool next(std::vector<ScriptEvent>& out, std::optional<ScriptError>& error) {
    // The helpers append through this pointer, so they may run only inside a call of next().
    out_ = &out;
    for (;;) {
      if (cursor_.offset >= text_.size()) return false;
      auto first = decodeAt(cursor_);
      if (auto* e = std::get_if<ScriptError>(&first)) return fail(std::move(*e), error);
      const auto [c, after] = std::get<Decoded>(first);
      // Reached only for a file: on the command line decodeAt() refuses the same character. Line
      // ends make no event, so the loop goes on to the next item.
      if (c == kLineEnd) {
        cursor_ = after;
        continue;
      }
      const ScriptPosition at = cursor_.at;
      std::optional<Failure> failure;
      if (c == U'{' || c == U'}') {
        // Comparing one byte is enough, because an ASCII brace never occurs inside a longer UTF-8
        // sequence. The doubled form wins over an opening brace: {{Enter}} types {Enter} as seven
        // characters.
        const bool doubled = after.offset < text_.size() && text_[after.offset] == static_cast<char>(c);
        if (doubled) {
          failure = typed(static_cast<uint8_t>(c), c == U'{' ? "{{" : "}}", at);
          // `after` already counts the first brace, so a pair at column 5 leaves the next item at
          // column 7.
          cursor_ = Cursor{after.offset + 1, ScriptPosition{after.at.line, after.at.column + 1}};
        } else if (c == U'}') {
          return fail(ScriptError{at, "unmatched } (a brace is written }})"}, error);
        } else {
          // The text up to the closing brace, on this line.
          std::string inside;
          // A separate cursor looks for the end, so `at` and cursor_ still mark the opening brace
          // if none is found. The first } closes the item, hence a } cannot be written inside,
          // while a { can, as in {Ctrl+{}.
          Cursor k = after;
          for (;;) {
            if (k.offset >= text_.size()) return fail(ScriptError{at, "unterminated {"}, error);
            auto d = decodeAt(k);
            if (auto* e = std::get_if<ScriptError>(&d)) return fail(std::move(*e), error);
            const auto [ch, then] = std::get<Decoded>(d);
            if (ch == kLineEnd) return fail(ScriptError{at, "unterminated {"}, error);
            k = then;
            if (ch == U'}') break;
            pc::appendUtf8(inside, ch);
          }
          cursor_ = k;
          failure = braced(inside, at);
        }
      } else {
        std::string written;
        pc::appendUtf8(written, c);
        const auto code = pc::unicodeToCp437(c);
        if (!code) return fail(ScriptError{at, "no CP437 character for " + codePoint(c) + " " + written}, error);
        cursor_ = after;
        failure = typed(*code, written, at);
      }
      if (failure) return fail(ScriptError{at, failure->message}, error);
      return true;
    }
  }

 private:
  struct Cursor {
    size_t offset = 0;
    ScriptPosition at;
  };
  using Decoded = std::pair<char32_t, Cursor>;

  bool fail(ScriptError e, std::optional<ScriptError>& error) {
    error = std::move(e);
    // A further call then returns false at its first check and leaves `error` alone, instead of
    // meeting the same item again.
    cursor_.offset = text_.size();  // nothing more after an error
    return false;
  }

  // The character at `c` (any line end of a file as kLineEnd) and where
  // the next one starts; a malformed byte or an unwanted control character
  // is an error.
  std::variant<Decoded, ScriptError> decodeAt(Cursor c) const {
    // Works on copies: the parser moves only when the caller stores the returned cursor. `i` goes
    // past the character, while c.offset still gives the offending byte for the message.
    size_t i = c.offset;
    const auto decoded = pc::decodeUtf8(text_, i);
    if (!decoded) {
      return ScriptError{c.at, "invalid UTF-8 (byte " + hexByte(static_cast<unsigned char>(text_[c.offset])) + ")"};
    }
    const char32_t ch = *decoded;
    if (fromFile_ && (ch == U'\n' || ch == U'\r')) {
      // CR LF is taken as one line end, so that b in "a\r\nb" stands at 2:1 and not at 3:1.
      if (ch == U'\r' && i < text_.size() && text_[i] == '\n') ++i;
      return Decoded{kLineEnd, Cursor{i, ScriptPosition{c.at.line + 1, 1}}};
    }
    // Comes after the line-end test, which a file needs to have its line ends accepted. With
    // command-line text, LF and CR are refused here too.
    if (ch < kFirstPrintable || ch == kDelete) {
      return ScriptError{c.at, "control character " + hexByte(static_cast<unsigned>(ch)) +
                                   " (keys are written in braces, as {Enter})"};
    }
    // The offset moves by bytes and the column by one character: after a two-byte character they
    // have grown by 2 and 1.
    return Decoded{ch, Cursor{i, ScriptPosition{c.at.line, c.at.column + 1}}};
  }

  // A key through the keyboard table: `own` modifiers (those written with
  // the key, and Shift for a character that needs it) plus the ones held.
  std::optional<Failure> key(pc::PcKey k, uint8_t own, std::string_view written, ScriptPosition at) {
    // The held modifiers decide which code the key gives but stay out of the event, which carries
    // `own` alone. After {Shift down}, an a is translated with Shift and its event has modifiers
    // 0; the HoldEvent before it has told the machine about Shift.
    const uint8_t all = static_cast<uint8_t>(own | held_);
    const auto word = pc::translate(k, modifiersOf(all));
    if (!word) return Failure{"no key for " + comboName(all, pc::keyName(k)) + " (in " + std::string(written) + ")"};
    out_->push_back(ScriptEvent{KeyEvent{*word, own}, std::string(written), at});
    return std::nullopt;
  }

  // A keypad key, as the PC keyboard gives it with Num Lock off.
  std::optional<Failure> keypad(pc::KeypadKey k, uint8_t own, std::string_view written, ScriptPosition at) {
    const uint8_t all = static_cast<uint8_t>(own | held_);
    const auto word = pc::translateKeypad(k, modifiersOf(all));
    if (!word) return Failure{"no key for " + comboName(all, pc::keypadName(k)) + " (in " + std::string(written) + ")"};
    out_->push_back(ScriptEvent{KeyEvent{*word, own}, std::string(written), at});
    return std::nullopt;
  }

  // A CP437 character typed as it stands.
  std::optional<Failure> typed(uint8_t code, std::string_view written, ScriptPosition at) {
    if (const auto found = pc::keyForCharacter(code)) {
      return key(found->first, found->second ? pc::shift::kLeftShift : 0, written, at);
    }
    // The held modifiers are not looked at here: a character without a key gives the same event
    // under {Ctrl down} as without it.
    out_->push_back(ScriptEvent{KeyEvent{pc::KeyWord{code, 0}, 0}, std::string(written), at});
    return std::nullopt;
  }

  std::optional<Failure> braced(const std::string& inside, ScriptPosition at) {
    const std::string written = "{" + inside + "}";
    if (inside.empty()) return Failure{"empty {}"};
    // An exact comparison, made before keySpec(), which ignores case and would take the word for
    // the End key.
    if (inside == "end") {
      out_->push_back(ScriptEvent{EndEvent{}, written, at});
      return std::nullopt;
    }
    const size_t space = inside.find(' ');
    if (space != std::string::npos) {
      // Splits at the first space, so {click 3, 4} gives the word click and the argument "3, 4".
      // The temporary word lives until command() returns, and no event may keep a view of it.
      return command(inside.substr(0, space), trimSpaces(std::string_view(inside).substr(space + 1)), written, at);
    }
    // Without this test a bare {wait} would be reported as an unknown key. A command added to
    // command() that needs an argument belongs in this list too.
    constexpr std::string_view kCommands[] = {"wait",     "mouse", "press",  "release", "rpress",
                                              "rrelease", "click", "rclick", "dump"};
    for (std::string_view word : kCommands) {
      if (equalsIgnoreCase(inside, word)) return Failure{"missing argument in " + written};
    }
    return keySpec(inside, written, at);
  }

  // [Modifier+]... key
  std::optional<Failure> keySpec(std::string_view spec, const std::string& written, ScriptPosition at) {
    uint8_t mods = 0;
    // A + in first or last place is the key itself, not a separator. {Ctrl++} takes Ctrl at index
    // 4 and leaves "+", where the + is at index 0 and the loop stops. At least one character
    // always remains in `spec`.
    for (size_t plus = spec.find('+'); plus != std::string_view::npos && plus > 0 && plus + 1 < spec.size();
         plus = spec.find('+')) {
      const auto bit = modifierBit(spec.substr(0, plus));
      if (!bit) {
        // No key name has a '+' with something after it, so the word
        // before the '+' is a modifier that does not exist.
        return Failure{"unknown modifier " + std::string(spec.substr(0, plus)) + " in " + written};
      }
      if (mods & *bit) return Failure{std::string(spec.substr(0, plus)) + " given twice in " + written};
      mods = static_cast<uint8_t>(mods | *bit);
      spec.remove_prefix(plus + 1);
    }
    if (const auto k = namedKey(spec)) return key(*k, mods, written, at);
    if (const auto k = keypadKey(spec)) return keypad(*k, mods, written, at);
    if (spec.size() == 1 && static_cast<unsigned char>(spec[0]) >= kFirstPrintable &&
        static_cast<unsigned char>(spec[0]) < kDelete) {
      const auto c = static_cast<uint8_t>(spec[0]);
      // Without modifiers the case of a letter counts, as outside braces: {A} types a capital.
      if (mods == 0) return typed(c, written, at);
      // With modifiers a letter names its key whatever its case; another
      // character names the key that types it, with Shift if it needs it.
      const auto found = pc::keyForCharacter(c);
      if (!found) return Failure{"unknown key name " + written};
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      // {Ctrl+!} therefore goes out with Ctrl and left Shift, whereas {Alt+F} has Alt alone, like
      // {Alt+f}.
      const bool needsShift = found->second && !letter;
      return key(found->first, static_cast<uint8_t>(mods | (needsShift ? pc::shift::kLeftShift : 0)), written, at);
    }
    if (mods == 0) {
      // One character outside ASCII stands for itself, as it does outside braces.
      size_t end = 0;
      const auto decoded = pc::decodeUtf8(spec, end);
      // The end check demands exactly one character; two accented letters in one pair of braces
      // fall through to the failure below.
      if (decoded && end == spec.size()) {
        if (const auto code = pc::unicodeToCp437(*decoded)) return typed(*code, written, at);
      }
    }
    return Failure{"unknown key name " + written};
  }

  std::optional<Failure> command(std::string_view word, std::string_view arg, const std::string& written,
                                 ScriptPosition at) {
    if (const auto bit = modifierBit(word)) {
      if (equalsIgnoreCase(arg, "down")) {
        held_ = static_cast<uint8_t>(held_ | *bit);
      } else if (equalsIgnoreCase(arg, "up")) {
        held_ = static_cast<uint8_t>(held_ & ~*bit);
      } else {
        return Failure{"expected down or up in " + written};
      }
      // Carries the full set now held, not the change: {Shift down}{Ctrl down} gives Shift, then
      // Shift and Ctrl. Releasing a modifier that was not held still makes an event, with the set
      // unchanged.
      out_->push_back(ScriptEvent{HoldEvent{held_}, written, at});
      return std::nullopt;
    }
    if (equalsIgnoreCase(word, "wait")) {
      const auto ms = parseNumber(arg);
      // A number of ten digits or more fails here already, so it gets this message and not the one
      // about a wait that is too long.
      if (!ms) return Failure{"expected milliseconds in " + written};
      if (*ms > kMaxWaitMs) {
        return Failure{"wait " + std::string(arg) + " is too long (at most " + std::to_string(kMaxWaitMs) + ")"};
      }
      out_->push_back(ScriptEvent{WaitEvent{*ms}, written, at});
      return std::nullopt;
    }
    if (equalsIgnoreCase(word, "dump")) {
      // Has to come before the character test, since std::all_of is true for an empty range.
      if (arg.empty()) return Failure{"missing argument in " + written};
      const bool ok = std::all_of(arg.begin(), arg.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
               ch == '_' || ch == '.';
      });
      if (!ok) return Failure{"a dump name has only letters, digits, - _ and . (in " + written + ")"};
      if (arg.size() > kMaxDumpName) {
        return Failure{"dump name longer than " + std::to_string(kMaxDumpName) + " characters"};
      }
      out_->push_back(ScriptEvent{DumpEvent{std::string(arg)}, written, at});
      return std::nullopt;
    }
    // One row for each mouse word; `second` is set for the words that make two events out of one
    // item.
    struct MouseWord {
      std::string_view word;
      MouseAction first;
      std::optional<MouseAction> second;
    };
    constexpr MouseWord kMouseWords[] = {
        {"mouse", MouseAction::Move, std::nullopt},
        {"press", MouseAction::Press, std::nullopt},
        {"release", MouseAction::Release, std::nullopt},
        {"rpress", MouseAction::RightPress, std::nullopt},
        {"rrelease", MouseAction::RightRelease, std::nullopt},
        {"click", MouseAction::Press, MouseAction::Release},
        {"rclick", MouseAction::RightPress, MouseAction::RightRelease},
    };
    for (const MouseWord& m : kMouseWords) {
      if (!equalsIgnoreCase(word, m.word)) continue;
      const size_t comma = arg.find(',');
      if (comma == std::string_view::npos) return Failure{"expected ROW,COL in " + written};
      const auto row = parseNumber(trimSpaces(arg.substr(0, comma)));
      // Everything after the first comma has to be one number, so {press 3,4,5} fails because
      // "4,5" is not all digits.
      const auto column = parseNumber(trimSpaces(arg.substr(comma + 1)));
      if (!row || !column) return Failure{"expected ROW,COL in " + written};
      // Checked while still unsigned; a 0 parses as a number and is refused here as off the
      // screen.
      if (*row < 1 || *row > kMouseMaxRow) {
        return Failure{"row " + std::to_string(*row) + " is off the screen (1-" + std::to_string(kMouseMaxRow) + ")"};
      }
      if (*column < 1 || *column > kMouseMaxColumn) {
        return Failure{"column " + std::to_string(*column) + " is off the screen (1-" +
                       std::to_string(kMouseMaxColumn) + ")"};
      }
      const MouseEvent e{m.first, static_cast<int>(*row), static_cast<int>(*column)};
      out_->push_back(ScriptEvent{e, written, at});
      if (m.second) {
        // The release repeats the cell, text and position of the press, so a message about either
        // event quotes the same {click R,C}.
        MouseEvent release = e;
        release.action = *m.second;
        out_->push_back(ScriptEvent{release, written, at});
      }
      return std::nullopt;
    }
    // Chooses the message only: {Enter down} and {a down} name a key that cannot be held, anything
    // else is an unknown command.
    if (namedKey(word) || word.size() == 1) {
      return Failure{"only Shift, Ctrl and Alt can be held, not " + std::string(word)};
    }
    return Failure{"unknown command " + written};
  }

  std::string_view text_;
  bool fromFile_;
  Cursor cursor_;
  std::vector<ScriptEvent>* out_ = nullptr;
  uint8_t held_ = 0;
};

// Each action touches its own bit and keeps the other: with the right button down (2), a left
// press gives 3 and the left release 2 again.
uint8_t MouseEvent::buttonsAfter(uint8_t before) const {
  constexpr uint8_t kLeft = 0x01;
  constexpr uint8_t kRight = 0x02;
  switch (action) {
    case MouseAction::Press: return static_cast<uint8_t>(before | kLeft);
    case MouseAction::Release: return static_cast<uint8_t>(before & ~kLeft);
    case MouseAction::RightPress: return static_cast<uint8_t>(before | kRight);
    case MouseAction::RightRelease: return static_cast<uint8_t>(before & ~kRight);
    case MouseAction::Move: break;
  }
  return before;
}

std::string describePosition(ScriptPosition at) {
  if (at.line == 0) return "character " + std::to_string(at.column);
  return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// The message quotes script text, and decodeAt() lets characters from U+0080 on through, some of
// which are control codes. They are escaped here, while `message` keeps them as written.
std::string ScriptError::text() const { return pc::escapeControls(describePosition(at) + ": " + message); }

ParserState ParserState::start(bool fromFile) { return ParserState{0, ScriptPosition{fromFile ? 1 : 0, 1}, 0}; }

std::variant<std::vector<ScriptEvent>, ScriptError> parseKeyScript(std::string_view text, bool fromFile) {
  ScriptParser parser(text, fromFile, ParserState::start(fromFile));
  std::vector<ScriptEvent> events;
  std::optional<ScriptError> error;
  // next() appends, so the events pile up in order; after an error those already made are dropped.
  while (parser.next(events, error)) {
  }
  if (error) return *std::move(error);
  return events;
}

KeyScript::KeyScript(std::vector<ScriptEvent> events)
    : events_(std::make_shared<const std::vector<ScriptEvent>>(std::move(events))) {}

std::variant<KeyScript, ScriptError> KeyScript::parse(std::string text, bool fromFile) {
  ScriptParser parser(text, fromFile, ParserState::start(fromFile));
  std::vector<ScriptEvent> item;
  std::optional<ScriptError> error;
  while (parser.next(item, error)) item.clear();
  if (error) return *std::move(error);
  KeyScript script;
  // The move must wait until the parser is done, because the parser looks at `text` itself.
  script.text_ = std::make_shared<const std::string>(std::move(text));
  script.fromFile_ = fromFile;
  return script;
}

// Judges the text, not its events: a file holding only line ends is not empty, although its reader
// gives nothing.
bool KeyScript::empty() const { return text_ ? text_->empty() : !events_ || events_->empty(); }

// The reader shares ownership of the text or events, so it can outlive the script it came from.
KeyScript::Reader KeyScript::reader() const {
  Reader r;
  r.text_ = text_;
  r.fromFile_ = fromFile_;
  r.state_ = ParserState::start(fromFile_);
  r.events_ = events_;
  return r;
}

std::optional<ScriptEvent> KeyScript::Reader::next() {
  if (events_) {
    if (index_ >= events_->size()) return std::nullopt;
    return (*events_)[index_++];
  }
  // The second event of a click comes from here. By then state_ is already past the item, as the
  // first call stored it.
  if (pendingNext_ < pending_.size()) return pending_[pendingNext_++];
  if (!text_) return std::nullopt;
  pending_.clear();
  pendingNext_ = 0;
  // A new parser for every item, resumed from state_. At the end of the text state_ is left as it
  // was, so another call reaches the same end and again gives nothing.
  ScriptParser parser(*text_, fromFile_, state_);
  std::optional<ScriptError> error;  // none: the whole text was checked
  if (!parser.next(pending_, error) || pending_.empty()) return std::nullopt;
  state_ = parser.state();
  return pending_[pendingNext_++];
}

}  // namespace script
