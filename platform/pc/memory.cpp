/*
 * Block copies mask the address of each byte through read8 and write8, while the views hand out a
 * direct pointer into the array and so refuse a range that crosses its end.
 */
#include "platform/pc/memory.hpp"

#include <algorithm>
#include <stdexcept>

namespace pc {

Memory::Memory() { clear(); }

void Memory::clear() { bytes_.fill(0); }

void Memory::copyIn(uint32_t linear, std::span<const uint8_t> from) {
  for (size_t i = 0; i < from.size(); ++i) write8(static_cast<uint32_t>(linear + i), from[i]);
}

void Memory::copyOut(uint32_t linear, std::span<uint8_t> to) const {
  for (size_t i = 0; i < to.size(); ++i) to[i] = read8(static_cast<uint32_t>(linear + i));
}

void Memory::fill(uint32_t linear, size_t count, uint8_t value) {
  for (size_t i = 0; i < count; ++i) write8(static_cast<uint32_t>(linear + i), value);
}

std::span<const uint8_t> Memory::view(uint32_t linear, size_t count) const {
  linear &= kMask;
  // After masking, linear is below kSize, so the subtraction cannot underflow, whereas linear +
  // count could overflow. At FFFFEh, 2 bytes pass and 3 throw.
  if (count > kSize - linear) throw std::out_of_range("memory view wraps at 1 MiB");
  return std::span<const uint8_t>(bytes_.data() + linear, count);
}

std::span<uint8_t> Memory::view(uint32_t linear, size_t count) {
  linear &= kMask;
  if (count > kSize - linear) throw std::out_of_range("memory view wraps at 1 MiB");
  return std::span<uint8_t>(bytes_.data() + linear, count);
}

}  // namespace pc
