// The run-time's numeric helpers: conversion to integers, integer division
// and remainder, 16-bit arithmetic, and the pseudo-random generator. Every
// operation that has no result in its type stops the program with the
// run-time's error ("Overflow", "Division by zero") instead of doing
// anything undefined.
#pragma once

#include <cstdint>

namespace console {

// CINT: the nearest integer, halves to the even neighbour (2.5 gives 2,
// 3.5 gives 4, -2.5 gives -2). "Overflow" when the result is outside
// -32768..32767 or v is NaN.
int16_t roundToInt(double v);

// CLNG: as roundToInt for the 32-bit range.
int32_t roundToLong(double v);

// FIX: v with its fraction dropped (toward zero). NaN and infinities come
// back as they are.
double fix(double v);

// INT: the largest integer not above v. NaN and infinities come back as
// they are.
double floorInt(double v);

// a \ b: the quotient truncated toward zero. "Division by zero" when b is
// 0; "Overflow" for -32768 \ -1, whose quotient has no 16-bit value.
int16_t intDiv(int16_t a, int16_t b);

// a MOD b: the remainder of the truncating division, with the sign of a.
// "Division by zero" when b is 0. (-32768 MOD -1 is 0.)
int16_t intMod(int16_t a, int16_t b);

// Two's-complement wrap to 16 bits, for arithmetic that is defined to wrap
// (hash sums, bit masks built from integers).
int16_t wrap16(int32_t v);

// v when it fits 16 bits; "Overflow" otherwise. For 16-bit arithmetic that
// the run-time checked.
int16_t checked16(int32_t v);

// The run-time's pseudo-random numbers: a linear congruential generator on
// 24 bits, state' = (kMultiplier * state + kIncrement) mod 2^24, giving
// state' / 2^24 as a single in [0, 1). The multiplier is 1 mod 4 and the
// increment odd, so every one of the 2^24 states comes round once per
// period. 24 bits are exactly the precision of a single, so each state
// maps to a distinct number.
class Random {
 public:
  static constexpr uint32_t kModulusBits = 24;
  static constexpr uint32_t kModulus = uint32_t{1} << kModulusBits;
  static constexpr uint32_t kMultiplier = 1'664'525;
  static constexpr uint32_t kIncrement = 7'271'263;
  // The state a program starts with when it never seeds the generator, so
  // that runs without RANDOMIZE repeat themselves.
  static constexpr uint32_t kInitialState = 0x50'000;

  // The next number in [0, 1).
  float next();
  // The number next() returned last (0 before the first call).
  float last() const { return last_; }
  // RANDOMIZE: a new state from every bit of the seed's double-precision
  // form, folded to 24 bits. Equal seeds give equal sequences; -0 counts as
  // 0 and every NaN as the same seed.
  void seed(double s);
  uint32_t state() const { return state_; }

 private:
  uint32_t state_ = kInitialState;
  float last_ = 0;
};

}  // namespace console
