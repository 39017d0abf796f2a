// Numbers as the run-time prints them (STR$, PRINT) and reads them back
// (VAL). These routines are pure: no machine, no run-time state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Significant digits that a number text shows: single and double precision.
inline constexpr int kSingleDigits = 7;
inline constexpr int kDoubleDigits = 16;

// The decimal digits of a finite, non-negative value: value =
// 0.d1 d2 d3 ... * 10^pointPosition, with d1 not zero (for zero the digits
// are empty and pointPosition is 0). No trailing zeros are kept.
struct DecimalDigits {
  std::string digits;     // '1'..'9' first, then '0'..'9'
  int pointPosition = 0;  // how many of the digits stand before the point
};

// The exact decimal expansion of |v| (every double has a finite one).
// v must be finite; NaN and infinities give empty digits.
DecimalDigits exactDigits(double v);

// Rounds d to at most `significant` digits, halves away from zero (on the
// exact digits, so only true halves count as halves). A carry out of the
// first digit moves the point one place (9.99 to 3 digits becomes 10).
// Trailing zeros are dropped. significant <= 0 gives zero.
DecimalDigits roundSignificant(DecimalDigits d, int significant);

// Rounds d to `decimals` digits after the point, halves away from zero.
// Trailing zeros are dropped; a value that rounds to zero gives empty
// digits. decimals may be negative (rounding to tens, hundreds, ...).
DecimalDigits roundDecimals(DecimalDigits d, int decimals);

// STR$ of a single-precision value: " 12.5", "-3", " .5", " 1.5E-03",
// " 1.234568E+07". Up to 7 significant digits (rounded, trailing zeros
// dropped); a leading blank for zero and positive values, "-" for negative
// ones; a point only when there is a fraction, with no zero before it.
// Exponent form (one digit before the point, "E", a sign, at least two
// digits) when the rounded value needs more than 7 digits before the point
// or is below .01 in magnitude. The run-time never produces infinities or
// NaN (its arithmetic stops with "Overflow" first); should one arrive, an
// infinity prints as the largest value with its sign and NaN as " NaN".
std::string numberText(float v);

// STR$ of a double-precision value: as the single form with 16 significant
// digits and the exponent letter "D" (" .3333333333333333", " 1D+16").
std::string numberText(double v);

// STR$ of an integer (16 or 32 bits): " 5", "-32768". Without this form
// an integer argument would be ambiguous between the two above.
std::string numberText(int32_t v);

// The result of reading the leading number of a text.
struct NumberScan {
  double value = 0;    // 0 when no number was found
  float single = 0;    // the same text rounded directly to single precision
  size_t length = 0;   // bytes consumed, including skipped blanks
  bool found = false;  // at least one digit (or a hex/octal prefix) was read
};

// Reads the leading number of text by the VAL rules: blanks, tabs and line
// feeds are skipped before and inside the number (" 1 2" reads as 12);
// then an optional sign, digits with at most one point, and an optional
// exponent ("E" or "D", either case, an optional sign, digits). "&H" and
// "&O" (either case) introduce a hexadecimal or octal 16-bit value, read as
// the signed integer of those 16 bits (&HFFFF is -1). A decimal value too
// large for double precision gives the largest value with its sign (and
// for `single`, the largest single); one too small gives 0. A hex or octal
// value beyond 16 bits stops the program with "Overflow", as the run-time
// did. Reads nothing past the end of text.
NumberScan scanNumber(std::string_view text);

// VAL: the value of the leading numeric part of text, 0 when there is none.
double parseNumber(std::string_view text);

// VAL rounded to single precision: the same text, rounded once, directly
// from its decimal digits (no double rounding through double precision).
float parseSingle(std::string_view text);

}  // namespace console
