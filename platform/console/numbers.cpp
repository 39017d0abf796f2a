#include "platform/console/numbers.hpp"

#include <bit>
#include <cmath>
#include <limits>

#include "platform/console/errors.hpp"

namespace console {
namespace {

// The nearest integer to a finite v, halves to the even neighbour, in
// double precision (exact: for |v| at or above 2^52 v is already whole).
double nearestEven(double v) {
  const double below = std::floor(v);
  const double fraction = v - below;
  constexpr double kHalf = 0.5;
  if (fraction > kHalf) return below + 1;
  if (fraction < kHalf) return below;
  return std::fmod(below, 2) == 0 ? below : below + 1;
}

template <class Int>
Int roundChecked(double v) {
  if (std::isnan(v)) raise(Error::Overflow);
  const double r = nearestEven(v);
  // The comparison is done in double before any conversion, so an
  // out-of-range value never reaches the (undefined) conversion.
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max())) {
    raise(Error::Overflow);
  }
  return static_cast<Int>(r);
}

constexpr int kFoldShift1 = 24;
constexpr int kFoldShift2 = 48;

}  // namespace

int16_t roundToInt(double v) { return roundChecked<int16_t>(v); }

int32_t roundToLong(double v) { return roundChecked<int32_t>(v); }

double fix(double v) { return std::trunc(v); }

double floorInt(double v) { return std::floor(v); }

int16_t intDiv(int16_t a, int16_t b) {
  if (b == 0) raise(Error::DivisionByZero);
  // In int the quotient always exists; only -32768 / -1 leaves 16 bits.
  return checked16(int32_t{a} / int32_t{b});
}

int16_t intMod(int16_t a, int16_t b) {
  if (b == 0) raise(Error::DivisionByZero);
  return static_cast<int16_t>(int32_t{a} % int32_t{b});
}

int16_t wrap16(int32_t v) {
  // Conversion to a narrower signed type is modular since C++20.
  return static_cast<int16_t>(v);
}

int16_t checked16(int32_t v) {
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) {
    raise(Error::Overflow);
  }
  return static_cast<int16_t>(v);
}

float Random::next() {
  // uint64_t keeps the product exact; the modulus is a power of two, so the
  // mask is the remainder.
  const uint64_t product = uint64_t{kMultiplier} * state_ + kIncrement;
  state_ = static_cast<uint32_t>(product & (kModulus - 1));
  last_ = static_cast<float>(state_) / static_cast<float>(kModulus);
  return last_;
}

void Random::seed(double s) {
  if (s == 0) s = 0;  // -0 seeds as 0
  if (std::isnan(s)) s = std::numeric_limits<double>::quiet_NaN();
  const auto bits = std::bit_cast<uint64_t>(s);
  const uint64_t folded = bits ^ (bits >> kFoldShift1) ^ (bits >> kFoldShift2);
  state_ = static_cast<uint32_t>(folded & (kModulus - 1));
}

}  // namespace console
