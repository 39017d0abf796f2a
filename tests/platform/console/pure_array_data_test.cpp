// Dynamic arrays, fixed-length strings and data lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/console/array.hpp"
#include "platform/console/data_list.hpp"
#include "pure_test_support.hpp"

namespace console {
namespace {

using testing::errorOf;

// Checks console's arrays, fixed-length strings and data lists, with errorOf turning each expected
// failure into an Error to compare. The array tests cover bounds, storage order, the views that
// from gives, size limits, and what redim and erase leave behind. The string tests cover padding
// and cutting, alone and as array elements. The data-list tests read through a moving position, so
// their calls depend on the ones before.
TEST(Array, BoundsAreCheckedOnEveryAccess) {
  Array<int16_t> a({-2, 2});
  EXPECT_EQ(a.lbound(), -2);
  EXPECT_EQ(a.ubound(), 2);
  EXPECT_EQ(a.size(), 5u);
  for (int16_t v : a.elements()) EXPECT_EQ(v, 0);
  a(-2) = 5;
  a(2) = 7;
  EXPECT_EQ(a.elements().front(), 5);
  EXPECT_EQ(a.elements().back(), 7);
  EXPECT_EQ(errorOf([&] { a(3); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { a(-3); }), Error::SubscriptOutOfRange);
  // The number of subscripts must match the number of dimensions, even when each value would be in
  // range.
  EXPECT_EQ(errorOf([&] { a(0, 0); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { a.from(3); }), Error::SubscriptOutOfRange);
  // Dimensions are numbered from 1, so both 2 and 0 are refused here.
  EXPECT_EQ(errorOf([&] { a.lbound(2); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { a.ubound(0); }), Error::SubscriptOutOfRange);
}

TEST(Array, FirstSubscriptVariesFastest) {
  Array<int16_t> a({1, 3}, {1, 2});
  for (int j = 1; j <= 2; ++j) {
    // The value spells out its subscripts: (2, 1) holds 21, so the storage order can be read off
    // the elements.
    for (int i = 1; i <= 3; ++i) a(i, j) = static_cast<int16_t>(10 * i + j);
  }
  const std::vector<int16_t> order(a.elements().begin(), a.elements().end());
  // Element (i, j) lies at (i - 1) + 3 * (j - 1): (1, 2), holding 12, is at index 3, right after
  // (3, 1).
  EXPECT_EQ(order, (std::vector<int16_t>{11, 21, 31, 12, 22, 32}));
  EXPECT_EQ(a.lbound(2), 1);
  EXPECT_EQ(a.ubound(2), 2);
  EXPECT_EQ(errorOf([&] { a(4, 1); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { a(1, 3); }), Error::SubscriptOutOfRange);
  // A single subscript is not taken as a flat index into a two-dimensional array.
  EXPECT_EQ(errorOf([&] { a(1); }), Error::SubscriptOutOfRange);
}

TEST(Array, FromGivesTheElementsToTheEnd) {
  Array<int16_t> image({1, 4000});
  std::span<int16_t> all = image.from(1);
  EXPECT_EQ(all.size(), 4000u);
  // The span is a view counted from 0, not a copy: index 3999 is subscript 4000, and the write
  // shows in the array.
  all[3999] = 42;
  EXPECT_EQ(image(4000), 42);
  EXPECT_EQ(image.from(4000).size(), 1u);

  Array<int16_t> grid({0, 2}, {0, 1});
  // Of the 3 * 2 = 6 elements, (1, 1) is at index 1 + 3 * 1 = 4, so indexes 4 and 5 remain.
  std::span<int16_t> tail = grid.from(1, 1);
  ASSERT_EQ(tail.size(), 2u);
  tail[0] = 9;
  EXPECT_EQ(grid(1, 1), 9);
}

TEST(Array, ThreeDimensions) {
  Array<double> c({0, 1}, {0, 2}, {-1, 1});
  EXPECT_EQ(c.dimensions(), 3);
  EXPECT_EQ(c.size(), 18u);
  for (int k = -1; k <= 1; ++k) {
    for (int j = 0; j <= 2; ++j) {
      for (int i = 0; i <= 1; ++i) c(i, j, k) = 100 * i + 10 * j + k;
    }
  }
  // Storage index i + 2 * (j + 3 * (k + 1)).
  EXPECT_EQ(c.elements()[1 + 2 * (2 + 3 * 1)], 120.0);
  // The last element: 1 + 2 * (2 + 3 * 2) = 17 is c(1, 2, 1), holding 100 + 20 + 1.
  EXPECT_EQ(c.elements()[17], 121.0);
  EXPECT_EQ(c.from(1, 2, 1).size(), 1u);
  EXPECT_EQ(c.from(0, 0, -1).size(), 18u);
  EXPECT_EQ(c.lbound(3), -1);
  EXPECT_EQ(errorOf([&] { c(0, 0, 2); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { c(0, 0); }), Error::SubscriptOutOfRange);
}

TEST(Array, BadAndHugeBounds) {
  // An upper bound one below the lower is an error, not an empty array.
  EXPECT_EQ(errorOf([] { Array<int16_t>({2, 1}); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([] { Array<int16_t>({1, 2}, {5, 4}); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([] { Array<double>({1, 100000}, {1, 100000}); }), Error::OutOfMemory);
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // These bounds span 2^32 subscripts, one more than an unsigned 32-bit count can hold.
  EXPECT_EQ(errorOf([] { Array<int16_t>({kMin, kMax}); }), Error::OutOfMemory);
  // The product of the three sizes is 2^96, which would wrap to 0 in 64 bits and must not pass for
  // a small array.
  EXPECT_EQ(errorOf([] { Array<float>({kMin, kMax}, {kMin, kMax}, {kMin, kMax}); }), Error::OutOfMemory);
  // Only 4096 elements, but 32767 * 4096 = 134,213,632 characters, so the limit has to reckon with
  // the string length.
  EXPECT_EQ(errorOf([] { Array<FixedString>(32767, {1, 4096}); }), Error::OutOfMemory);
  // A single element at the extremes of the subscript range is fine.
  Array<int16_t> edge({kMax, kMax});
  edge(kMax) = 1;
  EXPECT_EQ(edge(kMax), 1);
}

TEST(Array, RedimClearsAndEraseReleases) {
  Array<std::string> names({0, 2});
  names(1) = "Ann";
  names.redim({1, 4});
  EXPECT_EQ(names.lbound(), 1);
  EXPECT_EQ(names.ubound(), 4);
  // Subscript 1 lies within both the old and the new bounds, yet its value is gone: redim does not
  // preserve.
  EXPECT_EQ(names(1), "");
  // A failing REDIM leaves the array as it was.
  names(2) = "Bob";
  EXPECT_EQ(errorOf([&] { names.redim({3, 2}); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(names(2), "Bob");
  names.erase();
  EXPECT_EQ(names.dimensions(), 0);
  EXPECT_EQ(errorOf([&] { names(1); }), Error::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { names.ubound(); }), Error::SubscriptOutOfRange);
  // An erased array can be dimensioned again, and with another number of dimensions.
  names.redim({1, 2}, {1, 2});
  EXPECT_EQ(names.size(), 4u);
}

TEST(FixedString, PadsAndCutsKeepingItsLength) {
  FixedString f(5);
  EXPECT_EQ(f, "     ");
  f = "ab";
  EXPECT_EQ(f, "ab   ");
  f = "abcdefg";
  EXPECT_EQ(f, "abcde");
  FixedString g(3);
  g = f;
  EXPECT_EQ(g, "abc");
  EXPECT_EQ(f.length(), 5u);
  // Source and destination overlap: "bc" moves down one place within g, and the freed last place
  // is padded.
  g = g.view().substr(1);  // its own characters
  EXPECT_EQ(g, "bc ");
  g.bytes()[2] = 'x';
  EXPECT_EQ(g, "bcx");
  EXPECT_EQ(errorOf([] { FixedString(0); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { FixedString(FixedString::kMaxLength + 1); }), Error::IllegalFunctionCall);
}

TEST(FixedString, ArraysOfThemHaveTheirLength) {
  Array<FixedString> help(57, {1, 3});
  // New elements are full of blanks, not empty.
  for (const FixedString& line : help.elements()) EXPECT_EQ(line, std::string(57, ' '));
  help(2) = "F1 shows this help";
  // The text has 18 characters, so 39 blanks fill it up to 57.
  EXPECT_EQ(help(2), "F1 shows this help" + std::string(39, ' '));
  help.redim({0, 1});
  EXPECT_EQ(help(0).length(), 57u);

  // Copying an array takes its lengths along.
  Array<FixedString> other(10, {1, 1});
  other = help;
  EXPECT_EQ(other(1).length(), 57u);
  EXPECT_EQ(other.lbound(), 0);

  Array<FixedString> grid(2, {1, 2}, {1, 2}, {1, 2});
  grid(2, 2, 2) = "xyz";
  // (2, 2, 2) is the last of 8 elements, and its third character is cut off.
  EXPECT_EQ(grid.elements().back(), "xy");
  // Made without a length, it cannot be dimensioned.
  Array<FixedString> none;
  EXPECT_EQ(errorOf([&] { none.redim({1, 2}); }), Error::IllegalFunctionCall);
}

DataList sampleData() {
  return DataList{
      {"Colours", {"1, 2.5, \"a, b\" , plain text ", "-3"}},
      {"Names", {"\"Ann\",Bob", ""}},
      {"Numbers", {"1.5, 2.5, 40000, 12abc, , &H10"}},
  };
}

TEST(DataList, ReadsItemsInOrderAcrossSections) {
  DataList d = sampleData();
  EXPECT_EQ(d.readInt(), 1);
  EXPECT_EQ(d.readSingle(), 2.5f);
  EXPECT_EQ(d.readString(), "a, b");
  EXPECT_EQ(d.readString(), "plain text");
  EXPECT_EQ(d.readInt(), -3);
  EXPECT_EQ(d.readString(), "Ann");
  EXPECT_EQ(d.readString(), "Bob");
  EXPECT_EQ(d.readString(), "");  // the empty line
  EXPECT_EQ(d.readInt(), 2);      // 1.5 rounds to even
  EXPECT_EQ(d.readInt(), 2);      // 2.5 too
  // 40000 is above 32767, the largest int16_t. The next read meets 12abc, so a failed read still
  // moves past its item.
  EXPECT_EQ(errorOf([&] { d.readInt(); }), Error::Overflow);
  EXPECT_EQ(errorOf([&] { d.readInt(); }), Error::TypeMismatch);
  EXPECT_EQ(d.readInt(), 0);  // an empty item
  // &H10 is read as hexadecimal.
  EXPECT_EQ(d.readInt(), 16);
  EXPECT_EQ(d.remaining(), 0u);
  EXPECT_EQ(errorOf([&] { d.readString(); }), Error::OutOfData);
}

TEST(DataList, RestoreAndErrors) {
  DataList d = sampleData();
  // Section names match regardless of case, here and with "COLOURS" below.
  d.restore("names");
  EXPECT_EQ(errorOf([&] { d.readInt(); }), Error::TypeMismatch);     // "Ann" is quoted
  EXPECT_EQ(errorOf([&] { d.readSingle(); }), Error::TypeMismatch);  // Bob
  d.restore("COLOURS");
  EXPECT_EQ(d.readInt(), 1);
  // Without a name, restore goes back to the very first item.
  d.restore();
  EXPECT_EQ(d.readInt(), 1);
  EXPECT_EQ(errorOf([&] { d.restore("Nowhere"); }), Error::IllegalFunctionCall);
  // Names that differ only in case count as duplicates.
  EXPECT_EQ(errorOf([] { DataList({{"A", {"1"}}, {"a", {"2"}}}); }), Error::DuplicateDefinition);

  // A quote left open runs to the end of its line, and the comma inside it stays part of the item.
  DataList open{{"", {"\"abc, def", "x,"}}};
  EXPECT_EQ(open.readString(), "abc, def");
  EXPECT_EQ(open.readString(), "x");
  EXPECT_EQ(open.readString(), "");  // after the trailing comma
  EXPECT_EQ(errorOf([&] { open.readString(); }), Error::OutOfData);
}

}  // namespace
}  // namespace console
