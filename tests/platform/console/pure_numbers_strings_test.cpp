// Numeric helpers, the random generator and the string functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "platform/console/numbers.hpp"
#include "platform/console/strings.hpp"
#include "pure_test_support.hpp"

namespace console {
namespace {

using testing::errorOf;

// Checks rounding, 16-bit arithmetic, random numbers and string handling by calling each function
// with literal arguments and comparing the result. Calls that must fail run in a lambda passed to
// errorOf, which turns the thrown RuntimeError into its error code and fails the test if nothing
// was thrown. Many cases sit just inside and just outside a limit, so a change to a range check
// shows up at once. The tests share no changing state: generators and edited strings are local,
// and these constants only supply special inputs.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(Numbers, RoundToIntHalvesGoToEven) {
  const struct {
    double value;
    int16_t expected;
  } cases[] = {
      {2.5, 2},    {3.5, 4},    {-2.5, -2}, {-3.5, -4},       {0.5, 0},           {1.5, 2},         {-0.5, 0},
      {2.4999, 2}, {2.5001, 3}, {-7.6, -8}, {32767.4, 32767}, {-32768.5, -32768}, {32766.5, 32766}, {-32767.5, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundToInt(c.value), c.expected) << "CINT(" << c.value << ")";
  }
}

TEST(Numbers, RoundToIntOverflow) {
  // 32767.5 is a tie whose even neighbour is 32768, one too many for 16 bits, and -32768.6 rounds
  // to -32769. NaN and the infinities have no integer value, so they have to raise the same error
  // instead of reaching a cast.
  for (double v : {32767.5, -32768.6, 40000.0, 1e300, kNaN, kInfinity, -kInfinity}) {
    EXPECT_EQ(errorOf([v] { roundToInt(v); }), Error::Overflow) << "CINT(" << v << ")";
  }
}

TEST(Numbers, RoundToLongRangeAndHalves) {
  EXPECT_EQ(roundToLong(2147483647.4), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(roundToLong(-2147483648.5), std::numeric_limits<int32_t>::min());
  // A tie again goes to the even side, and 40000 lies beyond 16 bits, so the long conversion must
  // not pass through the 16-bit one.
  EXPECT_EQ(roundToLong(40000.5), 40000);
  EXPECT_EQ(errorOf([] { roundToLong(2147483647.5); }), Error::Overflow);
  EXPECT_EQ(errorOf([] { roundToLong(kNaN); }), Error::Overflow);
}

TEST(Numbers, FixTruncatesAndIntFloors) {
  EXPECT_EQ(fix(-2.5), -2);
  EXPECT_EQ(fix(2.7), 2);
  // The two functions part ways only on negative fractions: -2.5 truncates to -2 but floors to -3.
  EXPECT_EQ(floorInt(-2.5), -3);
  EXPECT_EQ(floorInt(2.7), 2);
  EXPECT_EQ(floorInt(-3.0), -3);
  // NaN is unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(fix(kNaN)));
}

TEST(Numbers, IntegerDivisionTruncatesTowardZero) {
  const struct {
    int16_t a, b, quotient, remainder;
  } cases[] = {
      {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {-32768, 1, -32768, 0}, {1, 3, 0, 1},
  };
  // The remainder takes the sign of the dividend, so that quotient * b + remainder gives a again:
  // -3 * 2 + -1 = -7.
  for (const auto& c : cases) {
    EXPECT_EQ(intDiv(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
    EXPECT_EQ(intMod(c.a, c.b), c.remainder) << c.a << " MOD " << c.b;
  }
  // The quotient 32768 would not fit in 16 bits, but the remainder 0 does, so MOD must succeed
  // where the division overflows.
  EXPECT_EQ(intMod(-32768, -1), 0);
}

TEST(Numbers, IntegerDivisionErrors) {
  EXPECT_EQ(errorOf([] { intDiv(5, 0); }), Error::DivisionByZero);
  EXPECT_EQ(errorOf([] { intMod(5, 0); }), Error::DivisionByZero);
  EXPECT_EQ(errorOf([] { intDiv(-32768, -1); }), Error::Overflow);
}

TEST(Numbers, SixteenBitWrapAndCheck) {
  // wrap16 keeps the value modulo 65536: 70000 - 65536 = 4464, and -32769 + 65536 = 32767.
  // checked16 raises an error outside the range instead.
  EXPECT_EQ(wrap16(32768), -32768);
  EXPECT_EQ(wrap16(65535), -1);
  EXPECT_EQ(wrap16(-32769), 32767);
  EXPECT_EQ(wrap16(70000), 4464);
  EXPECT_EQ(checked16(-32768), -32768);
  EXPECT_EQ(errorOf([] { checked16(32768); }), Error::Overflow);
  EXPECT_EQ(errorOf([] { checked16(-32769); }), Error::Overflow);
}

TEST(Random, NumbersLieInTheUnitIntervalAndVary) {
  Random r;
  std::set<float> seen;
  for (int i = 0; i < 1000; ++i) {
    const float v = r.next();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // last must return the number just drawn without drawing another.
    EXPECT_EQ(r.last(), v);
    seen.insert(v);
  }
  // A repeated value would make the set smaller, so all thousand numbers have to differ.
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(Random, FullPeriodOfTwoToTheTwentyFour) {
  Random r;
  const uint32_t start = r.state();
  uint32_t steps = 0;
  // The state equals start before the first step, so the test has to come after it. The bound
  // stops a generator that never returns to start at kModulus + 1 steps, and a shorter cycle ends
  // with too small a count; both fail the check below.
  do {
    r.next();
    ++steps;
  } while (r.state() != start && steps <= Random::kModulus);
  EXPECT_EQ(steps, Random::kModulus);
}

TEST(Random, SeedsDecideTheSequence) {
  Random a;
  Random b;
  a.seed(43200.5);
  b.seed(43200.5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.next(), b.next());
  b.seed(43200.55);
  EXPECT_NE(a.next(), b.next());
  // The two zeros are equal as numbers but differ in the sign bit, so a seed taken straight from
  // the bits would tell them apart. The same goes for the two NaNs below.
  a.seed(0.0);
  b.seed(-0.0);
  EXPECT_EQ(a.next(), b.next());
  a.seed(kNaN);
  b.seed(-kNaN);
  EXPECT_EQ(a.next(), b.next());
  // Without a seed every run starts alike.
  EXPECT_EQ(Random().next(), Random().next());
}

TEST(Strings, Parts) {
  EXPECT_EQ(left("hello", 2), "he");
  EXPECT_EQ(left("hello", 10), "hello");
  EXPECT_EQ(left("hello", 0), "");
  EXPECT_EQ(right("hello", 2), "lo");
  EXPECT_EQ(right("hello", 10), "hello");
  EXPECT_EQ(mid("hello", 2, 3), "ell");
  EXPECT_EQ(mid("hello", 2, 100), "ello");
  EXPECT_EQ(mid("hello", 5), "o");
  // Positions count from 1. A start past the end, even one beyond the 16-bit range, gives an empty
  // string and no error.
  EXPECT_EQ(mid("hello", 6), "");
  EXPECT_EQ(mid("hello", 40000, 2), "");
  EXPECT_EQ(mid("hello", 2, 0), "");
}

TEST(Strings, BadCountsAndStarts) {
  EXPECT_EQ(errorOf([] { left("hello", -1); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { right("hello", -1); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { mid("hello", 0); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { mid("hello", 2, -1); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { instr(0, "hello", "l"); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { spaces(-1); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { spaces(kMaxStringLength + 1); }), Error::IllegalFunctionCall);
  // An empty string has no first character to repeat, and 256 is beyond the largest character
  // code.
  EXPECT_EQ(errorOf([] { repeat(2, ""); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { repeat(2, 256); }), Error::IllegalFunctionCall);
}

TEST(Strings, MidAssignOverwritesWithoutChangingTheLength) {
  std::string s = "hello";
  // The number of characters replaced is the smallest of the count, the length of the new text and
  // the room left in s. Here the count of 3 decides; at position 4 the room for 2 does, and with
  // "X" its single character.
  midAssign(s, 2, 3, "XYZW");
  EXPECT_EQ(s, "hXYZo");
  s = "hello";
  midAssign(s, 4, "XYZ");
  EXPECT_EQ(s, "helXY");
  s = "hello";
  midAssign(s, 1, 2, "X");
  EXPECT_EQ(s, "Xello");
  midAssign(s, 1, 0, "Q");
  EXPECT_EQ(s, "Xello");
  // Unlike mid, midAssign refuses a start just past the end, as there is nothing to overwrite.
  EXPECT_EQ(errorOf([&] { midAssign(s, 6, "X"); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { midAssign(s, 0, "X"); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { midAssign(s, 1, -1, "X"); }), Error::IllegalFunctionCall);
  // The refused calls must leave the string as it was, so the arguments have to be checked before
  // anything is written.
  EXPECT_EQ(s, "Xello");
}

TEST(Strings, Instr) {
  const struct {
    int start;
    const char* s;
    const char* pattern;
    int expected;
  } cases[] = {
      {1, "hello", "l", 3}, {4, "hello", "l", 4},   {5, "hello", "l", 0}, {1, "hello", "lo", 4},
      {1, "hello", "x", 0}, {100, "hello", "o", 0}, {1, "hello", "", 1},  {6, "hello", "", 6},
      {7, "hello", "", 0},  {1, "", "", 1},         {1, "", "a", 0},      {1, "ab", "abc", 0},
  };
  // An empty pattern matches at the start position itself, up to one past the end: in "hello"
  // start 6 gives 6, but 7 gives 0.
  for (const auto& c : cases) {
    EXPECT_EQ(instr(c.start, c.s, c.pattern), c.expected)
        << "INSTR(" << c.start << ", \"" << c.s << "\", \"" << c.pattern << "\")";
  }
  EXPECT_EQ(instr("hello", "ll"), 3);
}

TEST(Strings, CaseTrimAndCodes) {
  // Only the ASCII letters change case; bytes from 128 up pass through untouched.
  EXPECT_EQ(upper("abc Z\x84"), "ABC Z\x84");
  EXPECT_EQ(lower("ABC z\x8E"), "abc z\x8E");
  EXPECT_EQ(ltrim("  a b  "), "a b  ");
  EXPECT_EQ(rtrim("  a b  "), "  a b");
  // Trimming removes blanks only, so a tab stays.
  EXPECT_EQ(ltrim("\ta"), "\ta");
  EXPECT_EQ(rtrim("   "), "");
  EXPECT_EQ(chr(65), "A");
  // The length is given explicitly because a plain literal would end at the NUL and compare as
  // empty.
  EXPECT_EQ(chr(0), std::string(1, '\0'));
  EXPECT_EQ(chr(255), "\xFF");
  // The byte has to be read as unsigned; as a signed char it would give -1.
  EXPECT_EQ(asc("\xFF"), 255);
  EXPECT_EQ(asc("Ab"), 65);
  EXPECT_EQ(errorOf([] { chr(256); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { chr(-1); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([] { asc(""); }), Error::IllegalFunctionCall);
  EXPECT_EQ(repeat(3, '*'), "***");
  EXPECT_EQ(repeat(3, 196), "\xC4\xC4\xC4");
  // Only the first character of the text is repeated.
  EXPECT_EQ(repeat(3, "ab"), "aaa");
  EXPECT_EQ(repeat(0, '*'), "");
  EXPECT_EQ(spaces(3), "   ");
}

TEST(Strings, CompareBytewiseUnsigned) {
  // The result is exactly -1, 0 or 1, and a string sorts after its own prefix.
  EXPECT_EQ(compare("a", "b"), -1);
  EXPECT_EQ(compare("b", "a"), 1);
  EXPECT_EQ(compare("ab", "a"), 1);
  EXPECT_EQ(compare("a", "ab"), -1);
  EXPECT_EQ(compare("", ""), 0);
  EXPECT_EQ(compare("abc", "abc"), 0);
  // Code 128 and above sort after the ASCII letters.
  EXPECT_EQ(compare("\x80", "z"), 1);
  EXPECT_EQ(compare("B", "a"), -1);
}

}  // namespace
}  // namespace console
