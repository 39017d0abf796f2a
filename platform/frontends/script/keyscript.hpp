// Key scripts: the input of the headless frontend (and the script that
// plays first in the others), given with --keys=SCRIPT or --keys-file=FILE.
//
// Characters stand for themselves: the text is UTF-8 and each character is
// typed as its CP437 code, with the scan code of the key that types it on
// the PC ('a' is 61h with scan code 1Eh, 'A' is 41h with 1Eh and Shift,
// '!' is 21h with 02h and Shift); characters no key types (CP437 128-255
// and the PC glyphs of 1-31 and 127) come with scan code 0, as Alt+keypad
// entry gives them. In a file, line ends (LF, CR LF, CR) are ignored; any
// other control character is an error, as is a line end on the command
// line. `{{` and `}}` are braces; anything else in braces is one event:
//
//   {Enter} {Esc} {Tab} {Backspace} {Space} {Up} {Down} {Left} {Right}
//   {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1} .. {F12}
//   {KP0} .. {KP9} {KP.}   the keypad's keys, as with Num Lock off ({KP1}
//          is End; {Shift+KP1} the '1' of that key, scan code 4Fh)
//   {Shift+Right} {Ctrl+PgDn} {Alt+F} {Ctrl+Y} {Shift+Tab} {Alt+1} ...
//          a key, with modifiers; one printable character names the key
//          that types it ({Alt+F} and {Alt+f} are the same key, {Ctrl++}
//          is Ctrl with the key of '+'). The shift-flag bits of the
//          modifiers go with the key (see KeyEvent).
//   {Shift down} {Shift up} {Ctrl down} {Ctrl up} {Alt down} {Alt up}
//          hold and release; while held, keys and characters are
//          translated as the PC keyboard does (Alt with a letter gives its
//          Alt code, Shift capitals, Ctrl control codes).
//   {wait MS}              MS milliseconds (0 to 86400000) pass before the next event
//   {mouse R,C}            the pointer moves to row R, column C (1-50, 1-80)
//   {press R,C} {release R,C} {rpress R,C} {rrelease R,C}
//                          the left or right button goes down or up there
//   {click R,C} {rclick R,C}   a press and a release: two events
//   {dump NAME}            a screen dump (NAME: letters, digits, - _ .)
//   {end}                  no more input
//
// Key names, modifier names and command words are matched without regard
// to case, with one exception: `{end}` in lower case is the end of input,
// and the End key is `{End}` (any other spelling of the word).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pc/keyboard.hpp"

namespace script {

// Where an event or an error stands in the script. A script from the
// command line has line 0 and counts characters (not bytes) from 1; a file
// counts lines and columns (in characters) from 1.
struct ScriptPosition {
  int line = 0;
  int column = 1;
  friend bool operator==(ScriptPosition, ScriptPosition) = default;
};

// "character 12" on the command line, "3:7" in a file.
std::string describePosition(ScriptPosition at);

// A key for the BIOS buffer. `modifiers` are the shift-flag bits that go
// with this key alone (its explicit modifiers, and Shift for a character
// that needs it); they are to be set while the key waits in the buffer.
// Modifiers held with {... down} are not included: HoldEvent carries them.
struct KeyEvent {
  pc::KeyWord key;
  uint8_t modifiers = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The modifier keys held from now on (shift-flag bits), after a
// {... down} or {... up}.
struct HoldEvent {
  uint8_t held = 0;
  friend bool operator==(const HoldEvent&, const HoldEvent&) = default;
};

struct WaitEvent {
  uint32_t ms = 0;
  friend bool operator==(const WaitEvent&, const WaitEvent&) = default;
};

enum class MouseAction : uint8_t { Move, Press, Release, RightPress, RightRelease };

// Driver pixels per text cell, both ways, for mouse events.
inline constexpr int kMouseCellPixels = 8;
// The cells mouse events may name: up to 50 rows of 80 columns.
inline constexpr int kMouseMaxRow = 50;
inline constexpr int kMouseMaxColumn = 80;

struct MouseEvent {
  MouseAction action = MouseAction::Move;
  int row = 1;  // text cell, from 1
  int column = 1;

  int x() const { return (column - 1) * kMouseCellPixels; }
  int y() const { return (row - 1) * kMouseCellPixels; }
  // The driver's button bits after this event, given those before it.
  uint8_t buttonsAfter(uint8_t before) const;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct DumpEvent {
  std::string name;
  friend bool operator==(const DumpEvent&, const DumpEvent&) = default;
};

struct EndEvent {
  friend bool operator==(const EndEvent&, const EndEvent&) = default;
};

struct ScriptEvent {
  std::variant<KeyEvent, HoldEvent, WaitEvent, MouseEvent, DumpEvent, EndEvent> what;
  std::string text;  // as written in the script ("a", "{Alt+F}", "{click 3,4}"), for messages
  ScriptPosition at;
  // Typed by the host itself (the answer to a prompt), not written in the
  // script: never reported as left unread.
  bool generated = false;
};

struct ScriptError {
  ScriptPosition at;
  std::string message;  // "unknown key name {Entr}", quoting the script as it stands
  // The position and the message, control characters escaped (\x9b):
  // "3:7: unknown key name {Entr}".
  std::string text() const;
};

// Parses a whole script: `fromFile` for --keys-file (line ends are
// ignored, positions are LINE:COLUMN), otherwise --keys. The first error
// ends the parse. Events after {end} are parsed (and checked) too; the
// player stops at {end}. Pure: no I/O.
std::variant<std::vector<ScriptEvent>, ScriptError> parseKeyScript(std::string_view text, bool fromFile);

// Where a parser stands in a script's text.
struct ParserState {
  size_t offset = 0;
  ScriptPosition at;
  uint8_t held = 0;  // the modifiers held with {... down}
  static ParserState start(bool fromFile);
};

// A key script checked whole and then kept as its text: its events are
// made one after the other as they are read, so a script takes no more
// memory than its text, however long it is. It can also hold events parsed
// already (the tests' scripts).
class KeyScript {
 public:
  KeyScript() = default;
  // Not explicit: a parsed script stands wherever a KeyScript is wanted.
  KeyScript(std::vector<ScriptEvent> events);  // NOLINT(google-explicit-constructor)

  // Checks the whole text as parseKeyScript does (the first error ends the
  // check and is returned), without keeping its events.
  static std::variant<KeyScript, ScriptError> parse(std::string text, bool fromFile);

  bool empty() const;

  // Reads the events in order; a copy reads on from where it was made.
  class Reader {
   public:
    std::optional<ScriptEvent> next();

   private:
    friend class KeyScript;
    std::shared_ptr<const std::string> text_;
    bool fromFile_ = false;
    ParserState state_;
    std::vector<ScriptEvent> pending_;  // the events of the item being read (two for a click)
    size_t pendingNext_ = 0;
    std::shared_ptr<const std::vector<ScriptEvent>> events_;
    size_t index_ = 0;
  };
  Reader reader() const;

 private:
  std::shared_ptr<const std::string> text_;
  bool fromFile_ = false;
  std::shared_ptr<const std::vector<ScriptEvent>> events_;
};

}  // namespace script
