// The emulated PC's memory: one flat mebibyte, addressed by linear address
// or by segment and offset, as a real-mode 8086 sees it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

// A real-mode far address. The linear address is segment x 16 + offset,
// wrapped at 1 MiB as on an 8086 (there is no A20 line here).
struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;

  constexpr uint32_t linear() const { return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFFu; }
  constexpr FarPtr operator+(uint16_t bytes) const { return FarPtr{segment, static_cast<uint16_t>(offset + bytes)}; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

// Video memory segments of the text adapters.
inline constexpr uint16_t kMonoSegment = 0xB000;
inline constexpr uint16_t kColourSegment = 0xB800;

class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;
  static constexpr uint32_t kMask = kSize - 1;

  Memory();

  uint8_t read8(uint32_t linear) const { return bytes_[linear & kMask]; }
  void write8(uint32_t linear, uint8_t value) { bytes_[linear & kMask] = value; }

  // Words are little-endian; a word at the last byte wraps to address 0.
  uint16_t read16(uint32_t linear) const { return static_cast<uint16_t>(read8(linear) | (read8(linear + 1) << 8)); }
  void write16(uint32_t linear, uint16_t value) {
    write8(linear, static_cast<uint8_t>(value));
    write8(linear + 1, static_cast<uint8_t>(value >> 8));
  }

  uint8_t read8(FarPtr p) const { return read8(p.linear()); }
  void write8(FarPtr p, uint8_t v) { write8(p.linear(), v); }
  uint16_t read16(FarPtr p) const { return read16(p.linear()); }
  void write16(FarPtr p, uint16_t v) { write16(p.linear(), v); }

  // Block copies between host buffers and emulated memory; they wrap at
  // 1 MiB byte by byte, so no copy can leave the array.
  void copyIn(uint32_t linear, std::span<const uint8_t> from);
  void copyOut(uint32_t linear, std::span<uint8_t> to) const;
  void fill(uint32_t linear, size_t count, uint8_t value);

  // A contiguous view of count bytes at linear, when it does not wrap.
  // Frontends read the text page through this.
  std::span<const uint8_t> view(uint32_t linear, size_t count) const;
  std::span<uint8_t> view(uint32_t linear, size_t count);

  void clear();

 private:
  std::array<uint8_t, kSize> bytes_{};
};

}  // namespace pc
