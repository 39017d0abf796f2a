// Number texts (STR$), VAL and picture output.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/console/number_text.hpp"
#include "platform/console/picture.hpp"
#include "pure_test_support.hpp"

namespace console {
namespace {

using testing::errorOf;

struct SingleCase {
  float value;
  const char* text;
};

TEST(NumberText, SinglePrecision) {
  const SingleCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {12.5f, " 12.5"},
      {0.5f, " .5"},
      {-3.0f, "-3"},
      {100.0f, " 100"},
      {123.456f, " 123.456"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {-0.75f, "-.75"},
      // Up to 7 digits before the point stay fixed; 8 need an exponent.
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {10000000.0f, " 1E+07"},
      // .01 is the smallest magnitude printed without an exponent.
      {0.1f, " .1"},
      {0.05f, " .05"},
      {0.01f, " .01"},
      {0.0099999f, " 9.9999E-03"},
      {0.0015f, " 1.5E-03"},
      {-0.0015f, "-1.5E-03"},
      {0.001f, " 1E-03"},
      // Rounding to 7 digits, with carries running through the nines.
      {999999.96f, " 999999.9"},  // stored as 999999.9375
      {199999.99f, " 200000"},    // stored as 199999.984375
      {1.9999999f, " 2"},         // stored as 1.99999988...
      {0.9999999f, " .9999999"},  // stored as .99999988...
      {9999999.6f, " 1E+07"},     // the nearest single is 10000000
      // The extremes of single precision.
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {-std::numeric_limits<float>::max(), "-3.402823E+38"},
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {1e38f, " 1E+38"},
      // Never produced by the run-time, but defined.
      {std::numeric_limits<float>::infinity(), " 3.402823E+38"},
      {-std::numeric_limits<float>::infinity(), "-3.402823E+38"},
      {std::numeric_limits<float>::quiet_NaN(), " NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumberText, DoublePrecision) {
  const DoubleCase cases[] = {
      {0.0, " 0"},
      {12.5, " 12.5"},
      {-3.0, "-3"},
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},  // stored as .66666666666666663
      {0.1 + 0.2, " .3"},                 // stored as .30000000000000004
      {0.1, " .1"},
      {12345678.0, " 12345678"},
      {1234567890123456.0, " 1234567890123456"},
      {1e15, " 1000000000000000"},
      {9999999999999998.0, " 9999999999999998"},
      {12345678901234567.0, " 1.234567890123457D+16"},
      {1e16, " 1D+16"},
      {0.01, " .01"},
      {0.0015, " 1.5D-03"},
      {-0.001, "-1D-03"},
      {99999999999999.996, " 100000000000000"},  // 16 nines round up
      {1e100, " 1D+100"},
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
      {-std::numeric_limits<double>::infinity(), "-1.797693134862316D+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberText, Integers) {
  EXPECT_EQ(numberText(5), " 5");
  EXPECT_EQ(numberText(0), " 0");
  EXPECT_EQ(numberText(int16_t{-32768}), "-32768");
  EXPECT_EQ(numberText(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(NumberText, ExactDigitsAreTheWholeExpansion) {
  // The reference asks for more digits than any double has.
  auto reference = [](double v) {
    char buffer[800];
    std::snprintf(buffer, sizeof buffer, "%.766e", std::fabs(v));
    std::string digits;
    for (const char* p = buffer; *p != 'e'; ++p) {
      if (*p >= '0' && *p <= '9') digits += *p;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
  };
  std::vector<double> values = {0.1,
                                1.0 / 3.0,
                                2.675,
                                1e300,
                                123456789.0,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0)};
  // Bit patterns spread over the whole exponent range.
  uint64_t bits = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 200; ++i) {
    bits = bits * 6364136223846793005u + 1442695040888963407u;
    const double v = std::bit_cast<double>(bits);
    if (std::isfinite(v) && v != 0) values.push_back(v);
  }
  for (double v : values) {
    EXPECT_EQ(exactDigits(v).digits, reference(v)) << "value " << v;
  }
}

TEST(NumberText, RoundsTrueHalvesAwayFromZero) {
  // 12345665 is a single exactly; its eighth digit is a true half.
  EXPECT_EQ(numberText(12345665.0f), " 1.234567E+07");
  EXPECT_EQ(numberText(-12345665.0f), "-1.234567E+07");
  // 0.15 is stored a little above .15 and 2.675 a little below: only the
  // stored digits count.
  DecimalDigits d = exactDigits(2.675);
  EXPECT_EQ(roundDecimals(d, 2).digits, "267");
  d = roundDecimals(roundSignificant(exactDigits(0.125), 16), 2);
  EXPECT_EQ(d.digits, "13");
  EXPECT_EQ(d.pointPosition, 0);
  d = roundDecimals(exactDigits(0.4), 0);
  EXPECT_TRUE(d.digits.empty());
  d = roundDecimals(exactDigits(0.5), 0);
  EXPECT_EQ(d.digits, "1");
  EXPECT_EQ(d.pointPosition, 1);
}

TEST(NumberText, TextsReadBackToTheirValue) {
  // A single needing no more than 7 digits reads back from its text
  // exactly (others need up to 9 digits and come back only near).
  const float values[] = {12.5f,      0.5f,  0.0015f, 0.01f,
                          1234567.0f, -3.0f, 1e38f,   std::numeric_limits<float>::denorm_min()};
  for (float v : values) {
    EXPECT_EQ(parseSingle(numberText(v)), v) << numberText(v);
  }
  const double doubles[] = {1.0 / 3.0, 1e16, 0.0015, 1234567890123456.0};
  for (double v : doubles) {
    EXPECT_NEAR(parseNumber(numberText(v)), v, std::fabs(v) * 1e-15) << numberText(v);
  }
}

struct ValCase {
  const char* text;
  double value;
};

TEST(Val, LeadingNumericPart) {
  const double largest = std::numeric_limits<double>::max();
  const ValCase cases[] = {
      {"12.5", 12.5},
      {" 1 2", 12},
      {"\t\n 3", 3},
      {"-3", -3},
      {"- 5", -5},
      {"+4", 4},
      {".5", 0.5},
      {"1.5E3", 1500},
      {"1.5d-3", 0.0015},
      {"2e+2", 200},
      {"1 2 3.4 5", 123.45},
      {"1e", 1},
      {"12abc", 12},
      {"1.2.3", 1.2},
      {"1,5", 1},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"-0", 0},
      {"&H1F", 31},
      {"&hffff", -1},
      {"&H8000", -32768},
      {"&O17", 15},
      {"&o777", 511},
      {"&H", 0},
      {"&X12", 0},
      {"1E400", largest},
      {"-1E400", -largest},
      {"1E99999999999999999999", largest},
      {"1E-400", 0},
      {"0E99999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseNumber(c.text), c.value) << "VAL(\"" << c.text << "\")";
  }
}

TEST(Val, ScanReportsWhatItRead) {
  NumberScan s = scanNumber(" 12 x");
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.length, 3u);
  s = scanNumber("x");
  EXPECT_FALSE(s.found);
  EXPECT_EQ(s.length, 0u);
}

TEST(Val, HexBeyondSixteenBitsOverflows) {
  EXPECT_EQ(errorOf([] { parseNumber("&H10000"); }), Error::Overflow);
  EXPECT_EQ(errorOf([] { parseNumber("&O200000"); }), Error::Overflow);
}

TEST(Val, SingleRoundsOnceFromTheText) {
  EXPECT_EQ(parseSingle("0.1"), 0.1f);
  EXPECT_EQ(parseSingle("1E39"), std::numeric_limits<float>::max());
  EXPECT_EQ(parseSingle("-1E39"), -std::numeric_limits<float>::max());
  EXPECT_EQ(parseSingle("&HFFFF"), -1.0f);
  // Just above the midpoint between 1 and the next single: direct rounding
  // goes up, rounding through double would land on the midpoint and then
  // go down to 1.
  EXPECT_EQ(parseSingle("1.0000000596046447754"), std::nextafter(1.0f, 2.0f));
}

struct PictureCase {
  const char* picture;
  double value;
  const char* text;
};

TEST(Picture, FormatsThroughTheDigitField) {
  const PictureCase cases[] = {
      {"##.##", 1.5, " 1.50"},
      {"##.##", 12.345, "12.35"},
      {"##.##", 2.675, " 2.68"},
      {"##.##", -1.005, "-1.01"},
      {"#.##", 0.125, "0.13"},
      {"###", 2.5, "  3"},
      {"###", 3.5, "  4"},
      {"###", -2.5, " -3"},
      {"#####", 1234.5, " 1235"},
      {"##.##", 9.996, "10.00"},
      // The 0 before the point only where there is room for it.
      {"##.##", 0.5, " 0.50"},
      {"#.##", -0.5, "-.50"},
      {".##", 0.5, ".50"},
      {"##.##", 0, " 0.00"},
      {"##", 0, " 0"},
      {"##.##", -0.001, " 0.00"},
      {"##", -1, "-1"},
      {"##.", 12, "12."},
      // Does not fit: printed whole behind "%".
      {"##.##", 123.456, "%123.46"},
      {"##.##", 99.996, "%100.00"},
      {"##", 12345, "%12345"},
      {"##", -12, "%-12"},
      {"#", -1, "%-1"},
      {".##", 1.5, "%1.50"},
      {"###", 1e20, "%100000000000000000000"},
      // Text around the field prints as it stands.
      {"Total: ###.## DM", 12.5, "Total:  12.50 DM"},
      {"A.B ##", 3, "A.B  3"},
      {"# and #", 5, "5 and "},
      {"No digits", 5, "No digits"},
      {"", 5, ""},
      {"##", std::numeric_limits<double>::infinity(), "%1.797693134862316D+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatUsing(c.picture, c.value), c.text) << "picture \"" << c.picture << "\" value " << c.value;
  }
}

}  // namespace
}  // namespace console
