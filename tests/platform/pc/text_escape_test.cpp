// Control characters in quoted outside input are shown escaped; every
// other character, whatever its script, stays as it is.
#include "platform/pc/text_escape.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one table of inputs and expected outputs through the escaping function, each row as a test
// of its own. The rows cover C0 codes, Delete, C1 codes both as UTF-8 and as lone bytes, and a
// broken sequence, beside text that must come back unchanged.
struct Case {
  const char* name;
  std::string in;
  std::string out;
};

// GoogleTest finds this by the argument's namespace and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EscapeControls : public ::testing::TestWithParam<Case> {};

TEST_P(EscapeControls, ShowsControlsAsHexAndKeepsTheRest) {
  EXPECT_EQ(pc::escapeControls(GetParam().in), GetParam().out);
}

// Literals are split after a hex escape because it would swallow following hex digits, such as the
// b or 31. The NUL row passes its length, or the string would end at "a".
INSTANTIATE_TEST_SUITE_P(
    Text, EscapeControls,
    ::testing::Values(Case{"PlainAsciiStays", "keys.txt", "keys.txt"},
                      Case{"LettersOfOtherScriptsStay", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE2\x95\x94",
                           "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE2\x95\x94"},
                      Case{"NoBreakSpaceIsNotAControl",
                           "a\xC2\xA0"
                           "b",
                           "a\xC2\xA0"
                           "b"},
                      Case{"EscapeAndTheOtherC0Codes", "a\x1b[2Jb\t\n\r", "a\\x1b[2Jb\\x09\\x0a\\x0d"},
                      Case{"NulInTheMiddle", std::string("a\0b", 3), "a\\x00b"}, Case{"Delete", "x\x7F", "x\\x7f"},
                      Case{"C1AsUtf8ShowsItsCode",
                           "\xC2\x9B"
                           "31m \xC2\x80",
                           "\\x9b31m \\x80"},
                      Case{"ALoneC1ByteIsEscapedToo",
                           "\x9B"
                           "31m",
                           "\\x9b31m"},
                      Case{"MalformedUtf8IsShownByteByByte", "\xC3(", "\\xc3("}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
