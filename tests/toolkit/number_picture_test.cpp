// Number texts formatted with pictures.
#include "toolkit/number_picture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PictureCase {
  const char* number;
  const char* picture;
  const char* result;
};

// The picture comes in by value because FormatNumber writes its result over the picture text. The
// copy becomes the result and the table's literal stays as it is.
std::string format(const std::string& number, std::string picture) {
  toolkit::FormatNumber(number, picture);
  return picture;
}

// The field is as wide as the picture, and rounding comes before the fit is tested: 999.996 in
// ###.## becomes 1000.00, seven characters for six places, so a % takes the first place and the
// low digits stay, giving %00.00. A sign or dollar floats to just before the first digit, and **
// fills the free places with stars.
TEST(FormatNumber, Pictures) {
  // Number texts start with the blank of a positive number.
  const std::vector<PictureCase> cases{
      {" 12.34", "$$#####,.##", "     $12.34"},
      {" 12.345", "$$#####,.##", "     $12.35"},
      {" 12.355", "$$#####,.##", "     $12.36"},
      {"-1234.5", "$$######,.##", "  -$1,234.50"},
      {" 9.999", "##.##", "10.00"},
      {" 999.996", "###.##", "%00.00"},
      {" 123456", "###", "%56"},
      {" .5", "##.##", " 0.50"},
      {" 5", "**##.##", "***5.00"},
      {" 1000", "**$#,###.##", "**$1,000.00"},
      {" 1.5E+03", "#####,.##", " 1,500.00"},
      {" 1.5E-03", "#.#####", "0.00150"},
      {" 1234567", "#,###,###", "  1234567"},  // two commas: no separators
      {" 1234567", "#########,", " 1,234,567"},
      {"-7", "+$$###", "   -$7"},
      {" 1234", "+####", "+1234"},
      {" 0", "+###", "  +0"},
      {" 999.996", "#,###.##", " 1000.00"},  // the carry's 1 has no separator before it
      {" .996", "##.##", " 1.00"},
      {" .996", ".##", "%00"},
      {" .004", ".##", ".00"},
      {" .5", ".##", ".50"},  // no integer positions: no 0
      {" 12.5", "###", " 13"},
      {" 12.4", "###", " 12"},
      {" 7", "##.###", " 7.000"},
      {" 1D+02", "#####", "  100"},
      {" 2.5E+00", "##.#", " 2.5"},
      {" 1E-10", "#.##", "0.00"},
      {" 123", "", ""},
      {" 5", "$$", "$5"},
      {" 55", "$$", "%5"},
      {"-5", "**##", "**-5"},
      {" 5", "+**$##", "***+$5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format(c.number, c.picture), c.result) << '"' << c.number << "\" with \"" << c.picture << '"';
  }
}

// The number is a valid one, so what is tested here is the picture alone. A lone $ or *, a sign at
// the end or foreign text leaves the whole string untouched.
TEST(FormatNumber, PicturesItDoesNotKnowComeBackUnchanged) {
  for (const char* picture :
       {"##a##", "Total ###", "#$##", "$###", "*###", "***##", "$$$##", "**$$#", "##+", "+ ##", "##.##%", "$$##-"}) {
    EXPECT_EQ(format(" 12.5", picture), picture) << '"' << picture << '"';
  }
}

// Callers can rely on the width even for number texts that are empty or malformed. The content is
// left open here, so these pairs fix the length and nothing else.
TEST(FormatNumber, TheResultAlwaysHasThePicturesLength) {
  for (const char* number :
       {" 0", "-0", " 99999999", " 1.234568E+07", "-1.5D-30", "", "-", "x", " 1e+99", " .", " 9.9E"}) {
    for (const char* picture : {"#", "##.##", "$$#,###.##", "**$##", "+.###", ".", ",", "+"}) {
      EXPECT_EQ(format(number, picture).size(), std::string(picture).size()) << '"' << number << "\" / \"" << picture;
    }
  }
}

}  // namespace
