/*
 * Turns one number into text laid out by a picture. The picture is cut into leading text, digit
 * field and trailing text. The value then passes through exact digits and two roundings, and the
 * integer and fraction parts are built separately. Whether the integer part and its sign fit
 * decides between padded output and the marked overflow form.
 */
#include "platform/console/picture.hpp"

#include <cmath>

#include "platform/console/number_text.hpp"

namespace console {
namespace {

constexpr char kDigitPosition = '#';
constexpr char kPoint = '.';
constexpr char kOverflowMark = '%';
constexpr char kMinus = '-';

// Whether a digit field starts at position i: a "#", or a "." followed by
// a "#".
bool fieldStartsAt(std::string_view picture, size_t i) {
  if (picture[i] == kDigitPosition) return true;
  return picture[i] == kPoint && i + 1 < picture.size() && picture[i + 1] == kDigitPosition;
}

size_t findField(std::string_view picture, size_t from) {
  for (size_t i = from; i < picture.size(); ++i) {
    if (fieldStartsAt(picture, i)) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string formatUsing(std::string_view picture, double value) {
  const size_t start = findField(picture, 0);
  if (start == std::string_view::npos) return std::string(picture);

  size_t end = start;
  bool hasPoint = false;
  int integerPositions = 0;
  int decimals = 0;
  while (end < picture.size()) {
    if (picture[end] == kDigitPosition) {
      (hasPoint ? decimals : integerPositions)++;
    } else if (picture[end] == kPoint && !hasPoint) {
      hasPoint = true;
    } else {
      break;
    }
    ++end;
  }
  // A second point ends the field, so "##.##.##" has its next field at that point and nothing is
  // printed between.
  const size_t next = findField(picture, end);
  const std::string_view before = picture.substr(0, start);
  const std::string_view after =
      picture.substr(end, next == std::string_view::npos ? std::string_view::npos : next - end);

  std::string out(before);
  if (!std::isfinite(value)) {
    out += kOverflowMark;
    out += numberText(value).substr(1);
    out += after;
    return out;
  }

  // The 16-digit step comes first because 2.675 is stored slightly below itself; it restores 2675,
  // which two decimals then round to 2.68.
  const DecimalDigits d = roundDecimals(roundSignificant(exactDigits(value), kDoubleDigits), decimals);
  const bool negative = value < 0 && !d.digits.empty();
  const auto count = static_cast<int>(d.digits.size());
  // Positions outside the stored digits read as zero: .05 is held as "5" with pointPosition -1, so
  // two decimals read indexes -1 and 0, giving "05".
  auto digitAt = [&](int index) { return index >= 0 && index < count ? d.digits[static_cast<size_t>(index)] : '0'; };

  std::string integerDigits;
  for (int i = 0; i < d.pointPosition; ++i) integerDigits += digitAt(i);
  std::string fraction;
  if (hasPoint) {
    fraction += kPoint;
    for (int i = 0; i < decimals; ++i) fraction += digitAt(d.pointPosition + i);
  }

  // The sign uses up an integer position, so -5 in "#.##" needs two and prints "%-5.00".
  const int needed = static_cast<int>(integerDigits.size()) + (negative ? 1 : 0);
  std::string body;
  if (negative) body += kMinus;
  if (needed > integerPositions) {
    out += kOverflowMark;
    out += body + integerDigits + fraction;
    out += after;
    return out;
  }
  // A value below 1 shows the 0 before the point where the field has a
  // free position for it; otherwise the point leads.
  if (integerDigits.empty() && needed < integerPositions) integerDigits = "0";
  body += integerDigits + fraction;
  // The body cannot exceed this width, since needed is at most integerPositions here.
  const size_t width = static_cast<size_t>(integerPositions + decimals) + (hasPoint ? 1 : 0);
  if (body.size() < width) out.append(width - body.size(), ' ');
  out += body;
  out += after;
  return out;
}

}  // namespace console
