// The BIOS keyboard: the 16-word circular buffer at 0040h:001Eh with its
// head and tail pointers, and the shift-flags byte. Both live in emulated
// memory, so routines that rewrite the buffer directly see what the BIOS
// services see.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/bios_data.hpp"

namespace pc {

// A key as the BIOS stores it: the character in the low byte, the scan code
// in the high byte.
struct KeyWord {
  uint8_t ascii = 0;
  uint8_t scan = 0;

  uint16_t word() const { return static_cast<uint16_t>(ascii | (scan << 8)); }
  static KeyWord fromWord(uint16_t w) { return KeyWord{static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)}; }
  friend bool operator==(KeyWord, KeyWord) = default;
};

class Keyboard {
 public:
  explicit Keyboard(Memory& memory) : bios_(memory), memory_(memory) {}

  // Empties the buffer and sets the standard buffer bounds.
  void reset();

  // False when the buffer is full (one slot always stays free).
  bool push(KeyWord key);
  std::optional<KeyWord> peek() const;
  std::optional<KeyWord> pop();
  bool empty() const;
  bool full() const;  // no room for another key
  int count() const;
  void flush();

  // The modifier bits (Shift, Ctrl, Alt) of the shift-flags byte are the
  // union of the keys held down and the modifiers of the last key pushed
  // with pushWithModifiers, which stay up until that key has been read. The
  // lock bits (Num Lock and the others) belong to the program and are left
  // alone.
  bool pushWithModifiers(KeyWord key, uint8_t modifiers);
  void setHeld(uint8_t modifiers);  // the modifier keys held down now
  uint8_t held() const { return held_; }

  // Called at every input poll: lowers the one-key modifiers once their key
  // has been read (or has left the buffer some other way).
  void onPoll();

 private:
  void writeModifierBits();
  uint16_t slotAfter(uint16_t offset) const;

  BiosData bios_;
  Memory& memory_;
  uint8_t held_ = 0;
  uint8_t oneKey_ = 0;
  std::optional<uint16_t> oneKeySlot_;  // where the modified key was stored
  bool oneKeyRead_ = false;
};

inline constexpr uint8_t kModifierBits = shift::kRightShift | shift::kLeftShift | shift::kCtrl | shift::kAlt;

}  // namespace pc
