/*
 * Works the BIOS type-ahead ring in emulated memory: push stores at the tail, pop takes from the
 * head, and equal pointers mean empty. Pointers and bounds are read afresh on every use, so what a
 * program writes there takes effect at once. Beside the ring stand two modifier sets, the held
 * keys and those of one pushed key, merged into the shift-flags byte. The second set drops at the
 * first poll after its key was popped, so a program can still test the flags right after the read.
 */
#include "platform/pc/keyboard.hpp"

namespace pc {

void Keyboard::reset() {
  bios_.setKeyboardBounds(bda::kKeyboardBuffer, bda::kKeyboardBufferEnd);
  bios_.setKeyboardHead(bda::kKeyboardBuffer);
  bios_.setKeyboardTail(bda::kKeyboardBuffer);
  held_ = 0;
  oneKey_ = 0;
  oneKeySlot_.reset();
  writeModifierBits();
}

// Steps one word on and wraps: with the standard bounds 1Eh and 3Eh, 3Ch leads back to 1Eh.
uint16_t Keyboard::slotAfter(uint16_t offset) const {
  uint16_t start = bios_.keyboardStart();
  uint16_t end = bios_.keyboardEnd();
  // A program may have scribbled over the bounds; fall back to the standard
  // buffer so the pointers can never leave the data area.
  if (start < bda::kKeyboardBuffer || end > 0x100 || start + 4 > end || ((end - start) & 1) != 0) {
    start = bda::kKeyboardBuffer;
    end = bda::kKeyboardBufferEnd;
  }
  offset = static_cast<uint16_t>(offset + 2);
  if (offset >= end || offset < start) offset = start;
  return offset;
}

bool Keyboard::empty() const { return bios_.keyboardHead() == bios_.keyboardTail(); }

bool Keyboard::full() const { return slotAfter(bios_.keyboardTail()) == bios_.keyboardHead(); }

int Keyboard::count() const {
  int n = 0;
  // The cap of 64 ends the walk when the tail holds an offset the walk never reaches, such as an
  // odd one.
  for (uint16_t p = bios_.keyboardHead(); p != bios_.keyboardTail() && n < 64; p = slotAfter(p)) ++n;
  return n;
}

bool Keyboard::push(KeyWord key) {
  const uint16_t tail = bios_.keyboardTail();
  const uint16_t next = slotAfter(tail);
  if (next == bios_.keyboardHead()) return false;
  memory_.write16(BiosData::at(tail), key.word());
  bios_.setKeyboardTail(next);
  return true;
}

std::optional<KeyWord> Keyboard::peek() const {
  if (empty()) return std::nullopt;
  return KeyWord::fromWord(memory_.read16(BiosData::at(bios_.keyboardHead())));
}

std::optional<KeyWord> Keyboard::pop() {
  if (empty()) return std::nullopt;
  const uint16_t head = bios_.keyboardHead();
  const KeyWord key = KeyWord::fromWord(memory_.read16(BiosData::at(head)));
  if (oneKeySlot_ && *oneKeySlot_ == head) oneKeyRead_ = true;
  bios_.setKeyboardHead(slotAfter(head));
  return key;
}

void Keyboard::flush() { bios_.setKeyboardHead(bios_.keyboardTail()); }

bool Keyboard::pushWithModifiers(KeyWord key, uint8_t modifiers) {
  // Taken before the push, which moves the tail on.
  const uint16_t slot = bios_.keyboardTail();
  if (!push(key)) return false;
  oneKey_ = modifiers & kModifierBits;
  oneKeySlot_ = slot;
  oneKeyRead_ = false;
  writeModifierBits();
  return true;
}

void Keyboard::setHeld(uint8_t modifiers) {
  held_ = modifiers & kModifierBits;
  writeModifierBits();
}

void Keyboard::onPoll() {
  if (!oneKeySlot_) return;
  if (oneKeyRead_ || empty()) {
    oneKey_ = 0;
    oneKeySlot_.reset();
    oneKeyRead_ = false;
    writeModifierBits();
  }
}

void Keyboard::writeModifierBits() {
  const uint8_t flags = static_cast<uint8_t>((bios_.shiftFlags() & ~kModifierBits) | held_ | oneKey_);
  bios_.setShiftFlags(flags);
}

}  // namespace pc
