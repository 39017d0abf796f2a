#include "toolkit/number_picture.hpp"

#include <cstddef>
#include <optional>

namespace toolkit {
namespace {

constexpr char kDigit = '#';
constexpr char kComma = ',';
constexpr char kPoint = '.';
constexpr char kPlus = '+';
constexpr char kMinus = '-';
constexpr char kDollar = '$';
constexpr char kAsterisk = '*';
constexpr char kBlank = ' ';
constexpr char kOverflow = '%';
constexpr char kExponentFrom = 'D';  // any character from "D" up starts the exponent
constexpr int kExponentDigits = 2;
constexpr int kDigitsPerGroup = 3;
constexpr char kRoundUpFrom = '5';

struct Picture {
  bool plus = false;
  bool dollar = false;
  bool asteriskFill = false;
  bool comma = false;  // exactly one comma
  bool point = false;
  int integerPositions = 0;
  int decimalPositions = 0;
};

std::optional<Picture> readPicture(std::string_view p) {
  Picture pic;
  size_t i = 0;
  auto at = [&](size_t k) { return k < p.size() ? p[k] : '\0'; };
  if (at(i) == kPlus) {
    pic.plus = true;
    ++i;
  }
  if (at(i) == kDollar) {
    if (at(i + 1) != kDollar) return std::nullopt;
    pic.dollar = true;
    pic.integerPositions += 1;
    i += 2;
  } else if (at(i) == kAsterisk) {
    if (at(i + 1) != kAsterisk) return std::nullopt;
    pic.asteriskFill = true;
    pic.integerPositions += 2;
    i += 2;
    if (at(i) == kDollar) {
      pic.dollar = true;
      ++i;
    }
  }
  int commas = 0;
  for (; i < p.size(); ++i) {
    switch (p[i]) {
      case kDigit: ++(pic.point ? pic.decimalPositions : pic.integerPositions); break;
      case kComma:
        ++commas;
        ++pic.integerPositions;
        break;
      case kPoint: pic.point = true; break;
      default: return std::nullopt;
    }
  }
  pic.comma = commas == 1;
  return pic;
}

// The number text as digits around a decimal point, the exponent already
// applied: integerDigits before the point, decimalDigits after it.
struct Number {
  bool negative = false;
  std::string integerDigits;
  std::string decimalDigits;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Number readNumber(std::string_view text) {
  Number n;
  if (text.empty()) return n;
  n.negative = text.front() == kMinus;
  std::string mantissaInteger;
  std::string mantissaDecimals;
  bool afterPoint = false;
  int exponent = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      (afterPoint ? mantissaDecimals : mantissaInteger).push_back(c);
    } else if (c == kPoint && !afterPoint) {
      afterPoint = true;
    } else {
      if (static_cast<unsigned char>(c) >= static_cast<unsigned char>(kExponentFrom)) {
        const bool negativeExponent = i + 1 < text.size() && text[i + 1] == kMinus;
        for (size_t k = i + 2; k < text.size() && k < i + 2 + kExponentDigits && isDigit(text[k]); ++k) {
          exponent = exponent * 10 + (text[k] - '0');
        }
        if (negativeExponent) exponent = -exponent;
      }
      break;
    }
  }
  // Moving the point by the exponent: digits cross from one side to the
  // other, and zeros fill in where the exponent reaches past the digits.
  const std::string digits = mantissaInteger + mantissaDecimals;
  const long point = static_cast<long>(mantissaInteger.size()) + exponent;
  if (point <= 0) {
    n.decimalDigits = std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    n.integerDigits = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    n.integerDigits = digits.substr(0, static_cast<size_t>(point));
    n.decimalDigits = digits.substr(static_cast<size_t>(point));
  }
  return n;
}

// Adds one to a string of digits from its right end; true when a carry
// runs out of its left end.
bool carryInto(std::string& digits) {
  for (size_t i = digits.size(); i > 0; --i) {
    char& d = digits[i - 1];
    if (d == '9') {
      d = '0';
    } else {
      ++d;
      return false;
    }
  }
  return true;
}

// Writes the result from the right end of the picture to the left. A
// character that would go left of the first position puts "%" there
// instead and ends the writing.
class RightToLeft {
 public:
  explicit RightToLeft(std::string& out) : out_(out), next_(out.size()) {}

  void put(char c) {
    if (overflowed_) return;
    if (next_ == 0) {
      out_[0] = kOverflow;
      overflowed_ = true;
      return;
    }
    out_[--next_] = c;
  }

  void fillRest(char c) {
    if (overflowed_) return;
    while (next_ > 0) out_[--next_] = c;
  }

 private:
  std::string& out_;
  size_t next_;
  bool overflowed_ = false;
};

}  // namespace

void FormatNumber(std::string_view numberText, std::string& picture) {
  if (picture.empty()) return;
  const auto pic = readPicture(picture);
  if (!pic) return;
  Number n = readNumber(numberText);

  // The decimals: padded with zeros, or cut and rounded half up.
  const auto decimals = static_cast<size_t>(pic->decimalPositions);
  std::string fraction = n.decimalDigits;
  bool carry = false;
  if (fraction.size() > decimals) {
    const bool roundUp = fraction[decimals] >= kRoundUpFrom;
    fraction.resize(decimals);
    if (roundUp) carry = carryInto(fraction);
  } else {
    fraction.append(decimals - fraction.size(), '0');
  }

  // Without integer digits a picture with integer positions shows a 0, which
  // the rounding carry may turn into a 1.
  std::string whole = n.integerDigits;
  if (whole.empty() && pic->integerPositions > 0) whole = "0";
  if (carry) carry = carryInto(whole);

  RightToLeft out(picture);
  for (size_t i = fraction.size(); i > 0; --i) out.put(fraction[i - 1]);
  if (pic->point) out.put(kPoint);
  for (size_t k = 0; k < whole.size(); ++k) {
    if (pic->comma && k > 0 && k % kDigitsPerGroup == 0) out.put(kComma);
    out.put(whole[whole.size() - 1 - k]);
  }
  // The carry's 1 goes on without a separator before it.
  if (carry) out.put('1');
  if (pic->dollar) out.put(kDollar);
  if (n.negative) {
    out.put(kMinus);
  } else if (pic->plus) {
    out.put(kPlus);
  }
  out.fillRest(pic->asteriskFill ? kAsterisk : kBlank);
}

}  // namespace toolkit
