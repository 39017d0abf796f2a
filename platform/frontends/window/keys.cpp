/*
 * Turns what SDL reports about the keyboard into the PC's terms by two routes. A pressed key goes
 * through pcKeyFor or keypadKeyFor, and typesText tells which PC keys belong to text input
 * instead; typed text goes through keysForText, which builds whole key words. The functions keep
 * no state between calls, so Num Lock and the modifiers have to be passed in each time.
 */
#include "platform/frontends/window/keys.hpp"

#include <SDL_keycode.h>

#include "platform/pc/bios_data.hpp"
#include "platform/pc/cp437.hpp"

namespace window {
std::optional<pc::PcKey> pcKeyFor(SDL_Keycode key, bool numLock) {
  using pc::PcKey;
  // The offset carries over from SDL's run of codes to PcKey's: SDLK_c is 2 past SDLK_a, so it
  // gives the value 2 past PcKey::A. PcKey must therefore keep its letters in alphabetical order
  // without gaps, and likewise Digit0 to Digit9 and F1 to F12 below.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<PcKey>(static_cast<int>(PcKey::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<PcKey>(static_cast<int>(PcKey::Digit0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<PcKey>(static_cast<int>(PcKey::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKQUOTE: return PcKey::Grave;
    case SDLK_MINUS: return PcKey::Minus;
    case SDLK_EQUALS: return PcKey::Equals;
    case SDLK_LEFTBRACKET: return PcKey::LeftBracket;
    case SDLK_RIGHTBRACKET: return PcKey::RightBracket;
    case SDLK_BACKSLASH: return PcKey::Backslash;
    case SDLK_SEMICOLON: return PcKey::Semicolon;
    case SDLK_QUOTE: return PcKey::Quote;
    case SDLK_COMMA: return PcKey::Comma;
    case SDLK_PERIOD: return PcKey::Period;
    case SDLK_SLASH: return PcKey::Slash;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return PcKey::Enter;
    case SDLK_ESCAPE: return PcKey::Escape;
    case SDLK_TAB: return PcKey::Tab;
    case SDLK_BACKSPACE: return PcKey::Backspace;
    case SDLK_SPACE: return PcKey::Space;
    case SDLK_UP: return PcKey::Up;
    case SDLK_DOWN: return PcKey::Down;
    case SDLK_LEFT: return PcKey::Left;
    case SDLK_RIGHT: return PcKey::Right;
    case SDLK_HOME: return PcKey::Home;
    case SDLK_END: return PcKey::End;
    case SDLK_PAGEUP: return PcKey::PgUp;
    case SDLK_PAGEDOWN: return PcKey::PgDn;
    case SDLK_INSERT: return PcKey::Ins;
    case SDLK_DELETE: return PcKey::Del;
    default: break;
  }
  // Only keys the first switch did not match get here, so the separate cursor keys and the
  // keypad's Enter work in either Num Lock state.
  if (numLock) return std::nullopt;  // the keypad types digits
  switch (key) {
    case SDLK_KP_8: return PcKey::Up;
    case SDLK_KP_2: return PcKey::Down;
    case SDLK_KP_4: return PcKey::Left;
    case SDLK_KP_6: return PcKey::Right;
    case SDLK_KP_7: return PcKey::Home;
    case SDLK_KP_1: return PcKey::End;
    case SDLK_KP_9: return PcKey::PgUp;
    case SDLK_KP_3: return PcKey::PgDn;
    case SDLK_KP_0: return PcKey::Ins;
    case SDLK_KP_PERIOD: return PcKey::Del;
    default: return std::nullopt;
  }
}

std::optional<pc::KeypadKey> keypadKeyFor(SDL_Keycode key) {
  using pc::KeypadKey;
  switch (key) {
    case SDLK_KP_0: return KeypadKey::KP0;
    case SDLK_KP_1: return KeypadKey::KP1;
    case SDLK_KP_2: return KeypadKey::KP2;
    case SDLK_KP_3: return KeypadKey::KP3;
    case SDLK_KP_4: return KeypadKey::KP4;
    case SDLK_KP_5: return KeypadKey::KP5;
    case SDLK_KP_6: return KeypadKey::KP6;
    case SDLK_KP_7: return KeypadKey::KP7;
    case SDLK_KP_8: return KeypadKey::KP8;
    case SDLK_KP_9: return KeypadKey::KP9;
    case SDLK_KP_PERIOD: return KeypadKey::Point;
    default: return std::nullopt;
  }
}

bool typesText(pc::PcKey key) {
  using pc::PcKey;
  // This rests on the order of PcKey: whatever stands at or before Slash counts as typing text, so
  // a key that types nothing must be added after it.
  return static_cast<int>(key) <= static_cast<int>(PcKey::Slash) || key == PcKey::Space;
}

pc::Modifiers modifiersOf(uint16_t sdlMod) {
  pc::Modifiers m;
  m.shift = (sdlMod & KMOD_SHIFT) != 0;
  m.ctrl = (sdlMod & KMOD_CTRL) != 0;
  m.alt = (sdlMod & KMOD_ALT) != 0;
  return m;
}

uint8_t heldBits(uint16_t sdlMod) {
  uint8_t bits = 0;
  // The sides of Shift are tested one by one, so both bits can be set together; KMOD_CTRL and
  // KMOD_ALT match either side and give one bit.
  if (sdlMod & KMOD_LSHIFT) bits |= pc::shift::kLeftShift;
  if (sdlMod & KMOD_RSHIFT) bits |= pc::shift::kRightShift;
  if (sdlMod & KMOD_CTRL) bits |= pc::shift::kCtrl;
  if (sdlMod & KMOD_ALT) bits |= pc::shift::kAlt;
  return bits;
}

std::vector<pc::KeyWord> keysForText(std::string_view utf8) {
  std::vector<pc::KeyWord> keys;
  size_t at = 0;
  while (at < utf8.size()) {
    // On success decodeUtf8 has to move `at` past the character, since nothing else here advances
    // it.
    const auto c = pc::decodeUtf8(utf8, at);
    if (!c) {
      ++at;  // a malformed sequence: its first byte is skipped
      continue;
    }
    const auto code = pc::unicodeToCp437(*c);
    if (!code) continue;
    if (const auto key = pc::keyForCharacter(*code)) {
      pc::Modifiers m;
      m.shift = key->second;
      // When translate has no word for the key, the character is not lost: it falls through to the
      // entry with scan code 0.
      if (const auto word = pc::translate(key->first, m)) {
        keys.push_back(*word);
        continue;
      }
    }
    keys.push_back(pc::KeyWord{*code, 0});
  }
  return keys;
}

}  // namespace window
