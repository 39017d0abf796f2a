// The register set that the emulated interrupt services take and return.
#pragma once

#include <cstdint>

namespace pc {

// A 16-bit general register with its two 8-bit halves.
struct Reg {
  uint16_t x = 0;

  constexpr uint8_t lo() const { return static_cast<uint8_t>(x & 0xFF); }
  constexpr uint8_t hi() const { return static_cast<uint8_t>(x >> 8); }
  constexpr void setLo(uint8_t v) { x = static_cast<uint16_t>((x & 0xFF00) | v); }
  constexpr void setHi(uint8_t v) { x = static_cast<uint16_t>((x & 0x00FF) | (v << 8)); }
  constexpr void set(uint8_t hi, uint8_t lo) { x = static_cast<uint16_t>((hi << 8) | lo); }
};

struct Registers {
  Reg ax, bx, cx, dx;
  uint16_t si = 0, di = 0, bp = 0;
  uint16_t ds = 0, es = 0;
  bool carry = false;
  bool zero = false;

  // Convenience for the common "AH = function" calls.
  static Registers withAh(uint8_t ah) {
    Registers r;
    r.ax.setHi(ah);
    return r;
  }
  static Registers withAx(uint16_t ax) {
    Registers r;
    r.ax.x = ax;
    return r;
  }
};

}  // namespace pc
