#include "platform/console/number_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/console/errors.hpp"

namespace console {
namespace {

// Every finite double has an exact decimal expansion of at most 767
// significant digits (the longest belongs to values just below the
// smallest normal number). Asking the C library for that many digits after
// the first one gives the expansion exactly, so rounding can be done on the
// true digits: a value counts as a half only when it is one.
constexpr int kExactFractionDigits = 766;
constexpr int kMantissaBits = std::numeric_limits<double>::digits;
constexpr double kLog10Of2 = 0.30102999566398120;
// One digit, the point, the fraction digits, "e-308" and the terminator,
// with room to spare.
constexpr size_t kExactBufferSize = kExactFractionDigits + 32;

constexpr char kBlank = ' ';
constexpr char kMinus = '-';
constexpr char kPlus = '+';
constexpr char kPoint = '.';
constexpr char kSingleExponentLetter = 'E';
constexpr char kDoubleExponentLetter = 'D';
// Exponents print with at least this many digits ("E+07", "D-308").
constexpr int kMinExponentDigits = 2;
// Fixed notation is used down to .01, whose first digit stands one place
// after the point (pointPosition -1); anything smaller uses an exponent.
constexpr int kSmallestFixedPointPosition = -1;

constexpr int kDecimalBase = 10;
constexpr int kHexBase = 16;
constexpr int kOctalBase = 8;
constexpr uint32_t kLargest16Bit = 0xFFFF;
// Exponent digits are accumulated with saturation here; any exponent this
// large already puts every value out of range.
constexpr int64_t kExponentSaturation = 1'000'000'000'000;
// How far past the mantissa's own length an exponent can go before the
// value is certainly beyond double range in either direction.
constexpr int64_t kExponentSlack = 400;

void stripTrailingZeros(DecimalDigits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.pointPosition = 0;
}

// Keeps the first `keep` digits of d, rounding half away from zero on the
// first dropped digit. keep may be 0 (only a carry can be left) or negative
// (the value rounds to zero).
DecimalDigits roundKeeping(DecimalDigits d, int keep) {
  if (d.digits.empty()) return d;
  if (keep < 0) return {};
  const auto keepCount = static_cast<size_t>(keep);
  if (d.digits.size() <= keepCount) return d;
  const bool up = d.digits[keepCount] >= '5';
  d.digits.resize(keepCount);
  if (up) {
    size_t i = keepCount;
    bool carry = true;
    while (carry && i > 0) {
      --i;
      if (d.digits[i] == '9') {
        d.digits[i] = '0';
      } else {
        ++d.digits[i];
        carry = false;
      }
    }
    if (carry) {
      // All kept digits were nines (or none were kept): the value becomes
      // the next power of ten.
      d.digits.insert(d.digits.begin(), '1');
      ++d.pointPosition;
    }
  }
  stripTrailingZeros(d);
  return d;
}

std::string exponentText(char letter, int exponent) {
  std::string out(1, letter);
  out += exponent < 0 ? kMinus : kPlus;
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (digits.size() < static_cast<size_t>(kMinExponentDigits)) {
    digits.insert(0, static_cast<size_t>(kMinExponentDigits) - digits.size(), '0');
  }
  return out + digits;
}

// The shared number text of both precisions.
std::string formatNumber(double v, int precision, char letter, double largest) {
  if (std::isnan(v)) return " NaN";
  if (std::isinf(v)) v = v < 0 ? -largest : largest;
  const bool negative = v < 0;
  const DecimalDigits d = roundSignificant(exactDigits(v), precision);
  if (d.digits.empty()) return " 0";

  std::string out(1, negative ? kMinus : kBlank);
  const int x = d.pointPosition;
  const auto count = static_cast<int>(d.digits.size());
  if (x > precision || x < kSmallestFixedPointPosition) {
    out += d.digits[0];
    if (count > 1) {
      out += kPoint;
      out.append(d.digits, 1, std::string::npos);
    }
    out += exponentText(letter, x - 1);
    return out;
  }
  if (x <= 0) {
    out += kPoint;
    out.append(static_cast<size_t>(-x), '0');
    out += d.digits;
  } else if (x >= count) {
    out += d.digits;
    out.append(static_cast<size_t>(x - count), '0');
  } else {
    out.append(d.digits, 0, static_cast<size_t>(x));
    out += kPoint;
    out.append(d.digits, static_cast<size_t>(x), std::string::npos);
  }
  return out;
}

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c, int base) {
  int value = kHexBase;  // not a digit of any base used here
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + kDecimalBase;
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + kDecimalBase;
  }
  return value < base ? value : -1;
}

// A cursor over the text that skips blanks, tabs and line feeds before
// every character it looks at, as the run-time's reader did.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  // The next significant character, or 0 at the end. Skips blanks.
  char peek() {
    while (pos_ < text_.size() && isSkipped(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void take() {
    ++pos_;
    consumed_ = pos_;
  }
  size_t consumed() const { return consumed_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  size_t consumed_ = 0;
};

NumberScan scanRadix(Reader& r, int base) {
  NumberScan scan;
  uint32_t value = 0;
  for (;;) {
    const int digit = digitValue(r.peek(), base);
    if (digit < 0) break;
    r.take();
    scan.found = true;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    if (value > kLargest16Bit) raise(Error::Overflow, "hexadecimal or octal number beyond 16 bits");
  }
  const auto bits = static_cast<int16_t>(static_cast<uint16_t>(value));
  scan.value = bits;
  scan.single = bits;
  scan.length = r.consumed();
  return scan;
}

template <class F>
F convert(const std::string& mantissa, int64_t exponent, int order) {
  const std::string text = mantissa + "e" + std::to_string(exponent);
  F value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Either far too large (the largest value stands in) or too small
    // (zero stands in); the decimal order of the text tells which.
    return order + exponent > 0 ? std::numeric_limits<F>::max() : F{0};
  }
  return ec == std::errc{} ? value : F{0};
}

}  // namespace

DecimalDigits exactDigits(double v) {
  DecimalDigits d;
  if (!std::isfinite(v) || v == 0) return d;
  // A double is m * 2^k with a 53-bit m, so its lowest bit stands at most
  // 53 - exponent places after the binary point, and each binary place
  // after the point makes exactly one decimal place. Integer digits plus
  // those places bound the digits of the exact expansion; asking for no
  // more than that keeps common values cheap.
  int exponent2 = 0;
  std::frexp(v, &exponent2);
  const int integerDigits = exponent2 > 0 ? static_cast<int>(exponent2 * kLog10Of2) + 1 : 1;
  const int fractionDigits = std::max(0, kMantissaBits - exponent2);
  const int precision = std::min(kExactFractionDigits, integerDigits + fractionDigits);
  std::array<char, kExactBufferSize> buffer{};
  const int n = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, std::fabs(v));
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return d;
  const std::string_view text(buffer.data(), static_cast<size_t>(n));
  // The form is "d.ddd...e[+-]xx".
  const size_t e = text.find('e');
  if (e == std::string_view::npos) return d;
  d.digits.reserve(e);
  for (size_t i = 0; i < e; ++i) {
    if (isDigit(text[i])) d.digits += text[i];
  }
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == kPlus ? 2 : 1), text.data() + text.size(), exponent);
  d.pointPosition = exponent + 1;
  stripTrailingZeros(d);
  return d;
}

DecimalDigits roundSignificant(DecimalDigits d, int significant) {
  if (significant <= 0) return {};
  return roundKeeping(std::move(d), significant);
}

DecimalDigits roundDecimals(DecimalDigits d, int decimals) {
  const int64_t keep = int64_t{d.pointPosition} + decimals;
  if (keep > std::numeric_limits<int>::max()) return d;
  return roundKeeping(std::move(d), static_cast<int>(keep));
}

std::string numberText(float v) {
  return formatNumber(v, kSingleDigits, kSingleExponentLetter, std::numeric_limits<float>::max());
}

std::string numberText(double v) {
  return formatNumber(v, kDoubleDigits, kDoubleExponentLetter, std::numeric_limits<double>::max());
}

std::string numberText(int32_t v) {
  // Through int64_t, so that the magnitude of the smallest value exists.
  const int64_t wide = v;
  return (wide < 0 ? std::string(1, kMinus) : std::string(1, kBlank)) + std::to_string(wide < 0 ? -wide : wide);
}

NumberScan scanNumber(std::string_view text) {
  Reader r(text);
  if (r.peek() == '&') {
    Reader radix = r;
    radix.take();
    const char kind = radix.peek();
    if (kind == 'H' || kind == 'h') {
      radix.take();
      return scanRadix(radix, kHexBase);
    }
    if (kind == 'O' || kind == 'o') {
      radix.take();
      return scanRadix(radix, kOctalBase);
    }
    return {};
  }

  bool negative = false;
  if (r.peek() == kMinus || r.peek() == kPlus) {
    negative = r.peek() == kMinus;
    r.take();
  }
  std::string mantissa;
  bool point = false;
  bool anyDigit = false;
  for (;;) {
    const char c = r.peek();
    if (isDigit(c)) {
      anyDigit = true;
    } else if (c == kPoint && !point) {
      point = true;
    } else {
      break;
    }
    mantissa += c;
    r.take();
  }
  if (!anyDigit) return {};

  int64_t exponent = 0;
  const char letter = r.peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    r.take();
    bool negativeExponent = false;
    if (r.peek() == kMinus || r.peek() == kPlus) {
      negativeExponent = r.peek() == kMinus;
      r.take();
    }
    while (isDigit(r.peek())) {
      if (exponent < kExponentSaturation) exponent = exponent * kDecimalBase + (r.peek() - '0');
      r.take();
    }
    if (negativeExponent) exponent = -exponent;
  }
  // Beyond this bound the value is out of range whatever the mantissa is,
  // so the conversion sees a modest exponent with the same outcome.
  const int64_t bound = static_cast<int64_t>(mantissa.size()) + kExponentSlack;
  if (exponent > bound) exponent = bound;
  if (exponent < -bound) exponent = -bound;

  // The decimal order of the mantissa (value = 0.xxx * 10^order), which
  // decides between overflow and underflow when the conversion is out of
  // range.
  const size_t pointIndex = point ? mantissa.find(kPoint) : mantissa.size();
  const size_t firstNonZero = mantissa.find_first_not_of("0.");
  int order = 0;
  if (firstNonZero != std::string::npos) {
    order = static_cast<int>(pointIndex) - static_cast<int>(firstNonZero) + (firstNonZero > pointIndex ? 1 : 0);
  }

  NumberScan scan;
  scan.found = true;
  scan.length = r.consumed();
  // A zero mantissa is zero whatever its exponent says.
  if (firstNonZero == std::string::npos) return scan;
  scan.value = convert<double>(mantissa, exponent, order);
  scan.single = convert<float>(mantissa, exponent, order);
  if (negative) {
    scan.value = -scan.value;
    scan.single = -scan.single;
  }
  // VAL("-0") is plain zero.
  if (scan.value == 0) scan.value = 0;
  if (scan.single == 0) scan.single = 0;
  return scan;
}

double parseNumber(std::string_view text) { return scanNumber(text).value; }

float parseSingle(std::string_view text) { return scanNumber(text).single; }

}  // namespace console
