// From SDL's keyboard to the PC's: which PC key an SDL key is, which of
// them type text (and so come through SDL's text input instead), the
// modifier bits of SDL's modifier state, and typed text to BIOS key words.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.hpp"
#include "platform/pc/keymap.hpp"

namespace window {

// The PC key for an SDL key code (the key as the user's layout names it,
// so Alt with the key marked F gives Alt+F on any layout). The keypad's
// cursor keys count as cursor keys while Num Lock is off; with it on, the
// keypad types digits through text input and gives no key here. Keys the
// PC keyboard does not have give nullopt.
std::optional<pc::PcKey> pcKeyFor(SDL_Keycode key, bool numLock);

// The keypad key for an SDL key code (the digits and the point), or
// nullopt. With Num Lock off the window gives these the PC's keypad
// results (pc::translateKeypad): Shift with KP1 types '1' with the
// keypad's scan code, as on the PC.
std::optional<pc::KeypadKey> keypadKeyFor(SDL_Keycode key);

// Keys that type a character when pressed without Ctrl or Alt: letters,
// digits, punctuation and Space. Those arrive as text, so that the user's
// layout decides the character.
bool typesText(pc::PcKey key);

pc::Modifiers modifiersOf(uint16_t sdlMod);
// The shift-flag bits of the modifier keys held (left and right Shift
// apart, as the BIOS keeps them).
uint8_t heldBits(uint16_t sdlMod);

// The key words for text typed (UTF-8, as SDL_TEXTINPUT gives it): each
// character as its CP437 code with the scan code of the key that types it
// on the PC, or scan code 0 where no key types it (Alt+keypad entry).
// Characters code page 437 does not have are dropped.
std::vector<pc::KeyWord> keysForText(std::string_view utf8);

}  // namespace window
