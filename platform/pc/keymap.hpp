// The PC keyboard as the BIOS reports it: for every key of the US layout
// and every combination with Shift, Ctrl and Alt, the character and scan
// code that INT 16h function 00h hands to the program. Frontends (the key
// script, the terminal, the window) turn their input into these keys, so
// the program sees exactly what a PC keyboard would have given it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/pc/keyboard.hpp"

namespace pc {

// The keys of the main block, the cursor block and the function row.
// Letters and digits are the keys, not characters: PcKey::A types 'a' or
// 'A' depending on Shift.
// clang-format off
enum class PcKey : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Grave,         // ` ~
  Minus,         // - _
  Equals,        // = +
  LeftBracket,   // [ {
  RightBracket,  // ] }
  Backslash,     // \ |
  Semicolon,     // ; :
  Quote,         // ' "
  Comma,         // , <
  Period,        // . >
  Slash,         // / ?
  Enter, Escape, Tab, Backspace, Space,
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on
inline constexpr int kPcKeyCount = static_cast<int>(PcKey::F12) + 1;

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(Modifiers, Modifiers) = default;
};

// The shift-flag bits (0040h:0017h) of a set of modifiers. Shift is
// reported as the left Shift key.
uint8_t shiftFlagBits(Modifiers m);

// The key word the BIOS stores for `key` pressed with `m`, or nullopt when
// that combination gives no key.
//
// As on the PC, Alt takes precedence over Ctrl, and Ctrl over Shift: Alt
// with Ctrl gives the Alt code, Shift with Ctrl the Ctrl code. The grey
// cursor keys report character 0 (the BIOS's read function 00h turns the
// enhanced keyboard's E0h into 0), and Shift does not change them: the
// shift flag tells Shift+Right from Right. The combinations that only the
// enhanced keyboard knows are included (F11, F12, Ctrl+Up, Ctrl+Down,
// Ctrl+Ins, Ctrl+Del, Ctrl+Tab, the Alt cursor keys, Alt with Enter, Esc,
// Backspace, Tab and the punctuation keys).
//
// No key at all comes from:
// - Ctrl with the digits other than 2 (character 0, scan 3) and 6 (30, 7);
// - Ctrl with ` = ; ' , . / (Ctrl with - [ ] \ gives 31, 27, 29, 28);
// - Ctrl+Alt+Del, which restarts a PC rather than typing a key.
std::optional<KeyWord> translate(PcKey key, Modifiers m);

// The key, and whether Shift is held, that types the printable ASCII
// character c (32-126) on the US layout: 'a' is PcKey::A without Shift,
// 'A' with it, '!' is Shift+1. Other codes (the controls, 127 and the
// CP437 characters above 127) have no key: frontends enter them with scan
// code 0, as the Alt+keypad entry of the PC does.
std::optional<std::pair<PcKey, bool>> keyForCharacter(uint8_t c);

// The key's name as key scripts and messages spell it: "A", "1", "-",
// "Enter", "Esc", "PgDn", "F11".
std::string_view keyName(PcKey key);

// The numeric keypad's keys, apart from the main block's: the digits with
// the cursor keys on them, and the point with Del.
// clang-format off
enum class KeypadKey : uint8_t { KP0, KP1, KP2, KP3, KP4, KP5, KP6, KP7, KP8, KP9, Point };
// clang-format on
inline constexpr int kKeypadKeyCount = static_cast<int>(KeypadKey::Point) + 1;

// The key word the BIOS stores for a keypad key with Num Lock off: alone,
// its cursor key (0 and its scan code: KP1 is End, 0/4Fh; KP5 gives no
// key); with Shift, the digit or the point with the key's scan code (KP1
// gives '1', 31h/4Fh), as Num Lock on would; with Ctrl, the Ctrl cursor
// key (KP1 is Ctrl+End, 0/75h; KP5 is 0/8Fh). Alt with the keypad enters
// a character by its code and gives no key while held: nullopt.
std::optional<KeyWord> translateKeypad(KeypadKey key, Modifiers m);

// The keypad key's name in key scripts: "KP0" .. "KP9", "KP.".
std::string_view keypadName(KeypadKey key);

}  // namespace pc
