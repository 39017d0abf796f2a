// The terminal frontend's input side, kept free of I/O: bytes from the
// terminal in, key, mouse, paste and reply events out. The parser keeps
// its state between calls, so a sequence split across reads comes out
// whole. A lone Escape byte is told apart from the start of a sequence by
// a deadline: the caller asks deadline() and calls expire() when it has
// passed; nothing here sleeps or reads a clock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/pc/keymap.hpp"

namespace terminal {

enum class KeyAction : uint8_t { Press, Repeat, Release };

// A key of the PC keyboard, or a character that no key types (CP437
// codes 1-31 and 127-255 typed as their glyphs, such as an accented
// letter): those reach the program with scan code 0.
struct KeyEvent {
  std::optional<pc::PcKey> key;
  uint8_t character = 0;  // CP437 code, when key is empty
  pc::Modifiers modifiers;
  KeyAction action = KeyAction::Press;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A modifier key on its own, pressed or released: only terminals that
// report every key (the kitty keyboard protocol) send these.
enum class ModifierKey : uint8_t { LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt };
struct ModifierKeyEvent {
  ModifierKey key = ModifierKey::LeftShift;
  bool down = true;
  friend bool operator==(const ModifierKeyEvent&, const ModifierKeyEvent&) = default;
};

enum class MouseAction : uint8_t { Press, Release, Move, WheelUp, WheelDown };
enum class MouseButton : uint8_t { Left, Middle, Right, None };
struct MouseEvent {
  MouseAction action = MouseAction::Move;
  MouseButton button = MouseButton::None;  // the button pressed, released, or held while moving
  int row = 1;                             // terminal cell, 1-based, at least 1
  int column = 1;
  pc::Modifiers modifiers;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// Pasted text as the keys that type it: line ends (CR, LF or CR LF) as
// Enter, tabs as Tab, other control characters and characters CP437 lacks
// left out. A long paste comes in several events.
struct PasteEvent {
  std::vector<KeyEvent> keys;
  friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};

// Answers to the frontend's queries.
struct DeviceAttributesReply {  // primary device attributes (CSI ? ... c)
  bool sixel = false;           // attribute 4: the terminal draws sixel graphics
  friend bool operator==(const DeviceAttributesReply&, const DeviceAttributesReply&) = default;
};
struct KittyFlagsReply {  // the kitty keyboard protocol's flags (CSI ? flags u)
  int flags = 0;
  friend bool operator==(const KittyFlagsReply&, const KittyFlagsReply&) = default;
};
struct ModeReply {  // DECRQM answer (CSI ? mode ; value $ y)
  int mode = 0;
  int value = 0;  // 0 unknown, 1 set, 2 reset, 3 permanently set, 4 permanently reset
  friend bool operator==(const ModeReply&, const ModeReply&) = default;
};
struct CursorPositionReply {  // CSI row ; column R
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorPositionReply&, const CursorPositionReply&) = default;
};
struct FocusEvent {  // CSI I (gained) and CSI O (lost), with focus reporting on
  bool gained = true;
  friend bool operator==(const FocusEvent&, const FocusEvent&) = default;
};

// The kitty graphics protocol's answer to a command with an image id
// (ESC _ G i=id;OK ESC \, or an error text instead of OK).
struct KittyGraphicsReply {
  uint32_t id = 0;
  bool ok = false;
  friend bool operator==(const KittyGraphicsReply&, const KittyGraphicsReply&) = default;
};
// xterm's window reports: CSI 4;height;width t (the text area in pixels),
// CSI 6;height;width t (one cell in pixels), CSI 8;rows;columns t (the
// text area in cells).
inline constexpr int kReportTextPixels = 4;
inline constexpr int kReportCellPixels = 6;
inline constexpr int kReportTextCells = 8;
struct WindowSizeReply {
  int what = 0;  // kReportTextPixels, kReportCellPixels or kReportTextCells
  int height = 0;
  int width = 0;
  friend bool operator==(const WindowSizeReply&, const WindowSizeReply&) = default;
};

using InputEvent =
    std::variant<KeyEvent, ModifierKeyEvent, MouseEvent, PasteEvent, DeviceAttributesReply, KittyFlagsReply, ModeReply,
                 CursorPositionReply, FocusEvent, KittyGraphicsReply, WindowSizeReply>;

// What the parser must know of the terminal's modes to read ambiguous
// sequences.
struct ParserOptions {
  uint64_t escapeDelayMicros = 10'000;  // how long a lone ESC waits for the rest of a sequence
  bool kittyKeyboard = false;           // the kitty protocol is on: Escape comes as CSI 27 u
  bool focusReports = false;            // CSI I and CSI O are focus changes, not SCO PgUp
  bool linuxConsole = false;            // CSI 25~ .. 34~ are the Linux console's Shift+F1..F8
  bool expectCursorReport = false;      // CSI r;c R is a cursor report, not Shift+F3 and friends
  bool mouseReports = false;            // a bare CSI M starts an X10 mouse report, not SCO F1
  bool graphicsReplies = false;         // ESC _ starts an application program command (the kitty
                                        // graphics protocol's answers), not Alt+_
};

// With the kitty protocol on, a lone ESC byte can only be the start of a
// sequence; it waits this long before it is taken as an Escape anyway.
inline constexpr uint64_t kKittyEscapeDelayMicros = 250'000;

// Pasted text comes out in events of at most this many keys, so a huge
// paste never piles up inside the parser.
inline constexpr size_t kPasteChunk = 4096;

// A bracketed paste ends at its end marker, or when no byte has come for
// this long: a paste whose end marker is lost must not swallow every later
// key. An end marker that comes after that is thrown away.
inline constexpr uint64_t kPasteTimeoutMicros = 250'000;

class InputParser {
 public:
  explicit InputParser(ParserOptions options = {}) : options_(options) {}

  ParserOptions& options() { return options_; }
  const ParserOptions& options() const { return options_; }

  // Parses `bytes`, read at `nowMicros` (any monotonic clock), and appends
  // the events they complete to `out`. Bytes that may still be the start
  // of a sequence are kept for the next call.
  void feed(std::span<const uint8_t> bytes, uint64_t nowMicros, std::vector<InputEvent>& out);

  // When expire() must be called: the time at which a pending ESC (or the
  // first bytes of a sequence) is to be taken as typed keys, or at which a
  // bracketed paste without its end marker ends; nullopt when nothing is
  // pending.
  std::optional<uint64_t> deadline() const;

  // If the deadline has passed at `nowMicros`, turns what is pending into
  // events: a lone ESC is the Escape key, ESC [ and ESC O are Alt+[ and
  // Alt+O, the start of any longer sequence is dropped; an unfinished
  // paste ends with what it has. Does nothing before the deadline.
  void expire(uint64_t nowMicros, std::vector<InputEvent>& out);

 private:
  enum class State : uint8_t { Ground, Escape, Csi, Ss3, LinuxFunction, X10Mouse, Discard, Paste, Apc, ApcEscape };

  void step(uint8_t byte, std::vector<InputEvent>& out);
  void ground(uint8_t byte, bool alt, std::vector<InputEvent>& out);
  void textCharacter(char32_t c, bool alt, std::vector<InputEvent>& out);
  void controlCharacter(uint8_t byte, bool alt, std::vector<InputEvent>& out);
  void dispatchCsi(uint8_t final, std::vector<InputEvent>& out);
  void dispatchSs3(uint8_t final, std::vector<InputEvent>& out);
  void dispatchApc(std::vector<InputEvent>& out);
  void pasteByte(uint8_t byte, std::vector<InputEvent>& out);
  void pasteText(uint8_t byte, std::vector<InputEvent>& out);
  void pasteCharacter(char32_t c, std::vector<InputEvent>& out);
  void flushPaste(std::vector<InputEvent>& out);
  bool utf8Byte(uint8_t byte, char32_t& completed);
  bool utf8Start(uint8_t byte);

  ParserOptions options_;
  State state_ = State::Ground;
  std::string sequence_;  // parameter and intermediate bytes of the sequence being read
  uint8_t x10Bytes_[3] = {};
  int x10Count_ = 0;
  std::optional<uint64_t> pendingSince_;

  // UTF-8 being decoded (outside and inside pastes).
  char32_t utf8Code_ = 0;
  int utf8Left_ = 0;
  int utf8Length_ = 0;
  bool utf8Alt_ = false;

  // Bracketed paste: the keys gathered so far, how much of the end marker
  // has been seen, and whether the last character was CR (for CR LF).
  std::vector<KeyEvent> paste_;
  size_t pasteMatch_ = 0;
  bool pasteLastCr_ = false;
  uint64_t pasteSince_ = 0;  // when the paste's last byte came
  size_t lateEndMatch_ = 0;  // how much of a timed-out paste's end marker has come
};

}  // namespace terminal
