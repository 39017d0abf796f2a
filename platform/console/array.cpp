#include "platform/console/array.hpp"

#include <algorithm>

#include "platform/console/errors.hpp"

namespace console {

FixedString::FixedString(size_t length) {
  if (length < 1 || length > kMaxLength) {
    raise(Error::IllegalFunctionCall, "fixed-length string length outside 1..32767");
  }
  text_.assign(length, ' ');
}

FixedString& FixedString::operator=(const FixedString& other) {
  assign(other.text_);
  return *this;
}

FixedString& FixedString::operator=(std::string_view text) {
  assign(text);
  return *this;
}

void FixedString::assign(std::string_view text) {
  // text may be this string's own characters: the new value is built
  // before the old one is replaced.
  const size_t length = text_.size();
  std::string next(text.substr(0, std::min(text.size(), length)));
  next.resize(length, ' ');
  text_ = std::move(next);
}

namespace detail {

void subscriptOutOfRange(std::string_view what) { raise(Error::SubscriptOutOfRange, what); }

void outOfMemory() { raise(Error::OutOfMemory, "array larger than 64 MiB"); }

size_t elementCount(std::span<const Bounds> dims, uint64_t bytesPerElement) {
  if (dims.empty() || dims.size() > static_cast<size_t>(kMaxDimensions)) {
    subscriptOutOfRange("wrong number of dimensions");
  }
  const uint64_t maxElements = kMaxArrayBytes / std::max<uint64_t>(bytesPerElement, 1);
  uint64_t count = 1;
  for (const Bounds& b : dims) {
    if (b.lower > b.upper) subscriptOutOfRange("lower bound above upper bound");
    // At most 2^32: no overflow in 64 bits.
    const auto extent = static_cast<uint64_t>(int64_t{b.upper} - b.lower + 1);
    // count <= maxElements before the test, so the product is only formed
    // when it stays within the limit.
    if (extent > maxElements / count) outOfMemory();
    count *= extent;
  }
  return static_cast<size_t>(count);
}

}  // namespace detail
}  // namespace console
