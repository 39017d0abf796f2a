// Dynamic arrays as the run-time kept them: one to three dimensions, each
// with explicit lower and upper bounds, created cleared, every access
// bounds-checked. Elements are stored with the first subscript varying
// fastest (column-major): in a(1 To 3, 1 To 2) the order is a(1,1), a(2,1),
// a(3,1), a(1,2), ... Callers that hand "the address of an element" to a
// routine (region buffers, screen images) rely on that order, and get it
// as a span from that element to the end: image.from(1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace console {

// A string of fixed length (STRING * n). Assigning a shorter text pads it
// with blanks, a longer one is cut; the length never changes, not even when
// another FixedString of a different length is assigned to it.
class FixedString {
 public:
  // The longest fixed-length string the run-time allows.
  static constexpr size_t kMaxLength = 32'767;

  // A blank-filled string of `length` bytes, 1..32767 ("Illegal function
  // call" otherwise).
  explicit FixedString(size_t length);
  FixedString(const FixedString&) = default;
  // Takes the other's text into this string's own length.
  FixedString& operator=(const FixedString& other);
  FixedString& operator=(std::string_view text);

  size_t length() const { return text_.size(); }
  std::string_view view() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT: reads as a string
  std::string str() const { return text_; }
  // The string's characters, for routines that take their address.
  std::span<char> bytes() { return text_; }
  std::span<const char> bytes() const { return text_; }

  friend bool operator==(const FixedString& a, std::string_view b) { return a.text_ == b; }

 private:
  void assign(std::string_view text);
  std::string text_;
};

// The bounds of one dimension: lower To upper, both included.
struct Bounds {
  int32_t lower = 0;
  int32_t upper = 0;
};

// An array may take at most this much host memory. The programs' largest
// arrays (screen images, region buffers, the editor's text) take a few tens
// of kilobytes; the limit only stops a mistaken bound from exhausting the
// host, with "Out of memory" as on the original machine.
inline constexpr uint64_t kMaxArrayBytes = uint64_t{64} << 20;
inline constexpr int kMaxDimensions = 3;

namespace detail {
[[noreturn]] void subscriptOutOfRange(std::string_view what);
[[noreturn]] void outOfMemory();
// Checks the bounds and returns the element count, or raises
// "Subscript out of range" (lower > upper) or "Out of memory" (more than
// kMaxArrayBytes at bytesPerElement each).
size_t elementCount(std::span<const Bounds> dims, uint64_t bytesPerElement);
}  // namespace detail

template <class T>
class Array {
  static constexpr bool kFixed = std::is_same_v<T, FixedString>;

 public:
  // An array with no dimensions yet (or erased): every access raises
  // "Subscript out of range".
  Array() = default;

  explicit Array(Bounds d1) requires(!kFixed) { create({d1}, 1); }
  Array(Bounds d1, Bounds d2) requires(!kFixed) { create({d1, d2}, 2); }
  Array(Bounds d1, Bounds d2, Bounds d3) requires(!kFixed) { create({d1, d2, d3}, 3); }

  // Arrays of fixed-length strings are created with the length.
  Array(size_t length, Bounds d1) requires kFixed : fixedLength_(length) { create({d1}, 1); }
  Array(size_t length, Bounds d1, Bounds d2) requires kFixed : fixedLength_(length) { create({d1, d2}, 2); }
  Array(size_t length, Bounds d1, Bounds d2, Bounds d3) requires kFixed : fixedLength_(length) {
    create({d1, d2, d3}, 3);
  }

  // Copies take the other array whole, bounds and string lengths included
  // (a FixedString's own assignment would keep the old lengths).
  Array(const Array&) = default;
  Array(Array&&) noexcept = default;
  Array& operator=(const Array& other) {
    Array copy(other);
    *this = std::move(copy);
    return *this;
  }
  Array& operator=(Array&&) noexcept = default;
  ~Array() = default;

  // REDIM: new bounds, every element cleared. Fixed-length strings keep
  // the array's length (an array of them made without one cannot be
  // dimensioned: "Illegal function call").
  void redim(Bounds d1) { create({d1}, 1); }
  void redim(Bounds d1, Bounds d2) { create({d1, d2}, 2); }
  void redim(Bounds d1, Bounds d2, Bounds d3) { create({d1, d2, d3}, 3); }

  // ERASE: releases the elements; the array has no dimensions afterwards.
  void erase() {
    elements_.clear();
    elements_.shrink_to_fit();
    dimensions_ = 0;
  }

  int dimensions() const { return dimensions_; }
  size_t size() const { return elements_.size(); }

  // LBOUND and UBOUND of dimension 1..dimensions().
  int32_t lbound(int dim = 1) const { return bounds(dim).lower; }
  int32_t ubound(int dim = 1) const { return bounds(dim).upper; }

  // Element access, bounds checked; the number of subscripts must match the
  // array's dimensions.
  T& operator()(int32_t i) { return elements_[offset({i}, 1)]; }
  T& operator()(int32_t i, int32_t j) { return elements_[offset({i, j}, 2)]; }
  T& operator()(int32_t i, int32_t j, int32_t k) { return elements_[offset({i, j, k}, 3)]; }
  const T& operator()(int32_t i) const { return elements_[offset({i}, 1)]; }
  const T& operator()(int32_t i, int32_t j) const { return elements_[offset({i, j}, 2)]; }
  const T& operator()(int32_t i, int32_t j, int32_t k) const { return elements_[offset({i, j, k}, 3)]; }

  // The elements from the given one to the end, in storage order.
  std::span<T> from(int32_t i) { return tail(offset({i}, 1)); }
  std::span<T> from(int32_t i, int32_t j) { return tail(offset({i, j}, 2)); }
  std::span<T> from(int32_t i, int32_t j, int32_t k) { return tail(offset({i, j, k}, 3)); }
  std::span<const T> from(int32_t i) const { return ctail(offset({i}, 1)); }
  std::span<const T> from(int32_t i, int32_t j) const { return ctail(offset({i, j}, 2)); }
  std::span<const T> from(int32_t i, int32_t j, int32_t k) const { return ctail(offset({i, j, k}, 3)); }

  // All elements in storage order.
  std::span<T> elements() { return elements_; }
  std::span<const T> elements() const { return elements_; }

 private:
  void create(std::array<Bounds, kMaxDimensions> dims, int count) {
    const auto used = std::span<const Bounds>(dims.data(), static_cast<size_t>(count));
    std::vector<T> fresh;
    if constexpr (kFixed) {
      const FixedString blank(fixedLength_);  // checks the length first
      fresh.assign(detail::elementCount(used, sizeof(T) + fixedLength_), blank);
    } else {
      fresh.assign(detail::elementCount(used, sizeof(T)), T{});
    }
    // Only a complete new array replaces the old one.
    elements_ = std::move(fresh);
    dims_ = dims;
    dimensions_ = count;
  }

  const Bounds& bounds(int dim) const {
    if (dim < 1 || dim > dimensions_) detail::subscriptOutOfRange("no such dimension");
    return dims_[static_cast<size_t>(dim - 1)];
  }

  // The storage index of an element: the first subscript varies fastest.
  size_t offset(std::array<int32_t, kMaxDimensions> subscripts, int count) const {
    if (count != dimensions_) {
      detail::subscriptOutOfRange(dimensions_ == 0 ? "array not dimensioned" : "wrong number of subscripts");
    }
    size_t index = 0;
    size_t stride = 1;
    for (size_t d = 0; d < static_cast<size_t>(count); ++d) {
      const Bounds& b = dims_[d];
      const int32_t s = subscripts[d];
      if (s < b.lower || s > b.upper) detail::subscriptOutOfRange("subscript outside the bounds");
      // Both differences fit: the bounds passed elementCount, so the
      // extents multiply to the element count without overflow.
      const auto extent = static_cast<size_t>(int64_t{b.upper} - b.lower + 1);
      index += static_cast<size_t>(int64_t{s} - b.lower) * stride;
      stride *= extent;
    }
    return index;
  }

  std::span<T> tail(size_t index) { return std::span<T>(elements_).subspan(index); }
  std::span<const T> ctail(size_t index) const { return std::span<const T>(elements_).subspan(index); }

  size_t fixedLength_ = 0;  // the length of every element of an Array<FixedString>
  std::vector<T> elements_;
  std::array<Bounds, kMaxDimensions> dims_{};
  int dimensions_ = 0;
};

}  // namespace console
