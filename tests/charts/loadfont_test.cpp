// Font files: the record layout, slots, and damaged files.
#include "charts/loadfont.hpp"

#include <gtest/gtest.h>

#include "charts/drawtext.hpp"
#include "charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;

// Writes small font files to the test directory, loads them through LoadFont and checks the glyph
// strings in the font table or the pixels DrawText then inks. A damaged file must either end in a
// runtime error or load in part with a warning. The last test hands header bytes straight to
// parseFontFile, with no fixture and no file.
class LoadFontTest : public ChartTest {
 protected:
  // Sets the 12-pixel advance that the expected DrawText positions are worked out from.
  void SetUp() override { SetCharSize(12); }
  void write(const std::string& name, const std::string& bytes) { writeFile(dir() / name, bytes); }
  // Table index 1 is code 32, so 'A' (65) is entry 34, while the vectors the tests fill count from
  // 0 and hold it at 33.
  const std::string& glyph(char c, int16_t slot = 1) { return b().FontTable(static_cast<unsigned char>(c) - 31, slot); }
};

// One byte of each record is the glyph's length, which leaves 20 - 1 = 19 for data. A length byte
// claiming more must not pull in bytes of the next record.
TEST_F(LoadFontTest, RecordsOfTwentyBytesHoldNineteenDataBytes) {
  std::vector<std::string> glyphs(95);
  glyphs['A' - 32] = dot(1, 1) + dot(2, 2);
  glyphs['B' - 32] = std::string(30, gridPoint(3, 3));  // its length byte says 30
  write("TWENTY.GFN", fontFileBytes(20, glyphs));
  LoadFont("TWENTY");
  EXPECT_EQ(glyph('A'), dot(1, 1) + dot(2, 2));
  EXPECT_EQ(glyph('B'), std::string(19, gridPoint(3, 3))) << "only the bytes the record holds";
  EXPECT_EQ(glyph(' '), "");
  EXPECT_EQ(b().FontTable(0, 1), "") << "code 31 is never loaded";
}

TEST_F(LoadFontTest, AnEmptyGlyphAdvancesButDrawsNothing) {
  std::vector<std::string> glyphs(95);
  glyphs['A' - 32] = dot(0, 0);
  write("EMPTY.GFN", fontFileBytes(64, glyphs));
  LoadFont("EMPTY");
  DrawText(100, 100, "ABA", 0, 15, 1.0);
  // The cells start at 100, 112 and 124; B inks nothing at 112 but still moves the second A on.
  Picture want{{{100, 100}, 15}, {{124, 100}, 15}};
  EXPECT_EQ(inked(), want) << differences(want, inked());
}

TEST_F(LoadFontTest, ASecondSlotLeavesTheFirstAloneAndDrawingFollowsCurrentFont) {
  std::vector<std::string> one(95), two(95);
  one['A' - 32] = dot(0, 0);
  two['A' - 32] = dot(5, 5);
  write("ONE.GFN", fontFileBytes(8, one));
  write("TWO.GFN", fontFileBytes(8, two));
  LoadFont("ONE");
  // LoadFont takes no slot: it fills the selected one, so this must come before loading TWO.
  SelectFont(2);
  LoadFont("TWO");
  EXPECT_EQ(glyph('A', 1), dot(0, 0));
  EXPECT_EQ(glyph('A', 2), dot(5, 5));
  DrawText(100, 100, "A", 0, 15, 1.0);
  EXPECT_EQ(pixel(105, 105), 15);
  EXPECT_EQ(pixel(100, 100), 0);
  SelectFont(1);
  DrawText(200, 100, "A", 0, 15, 1.0);
  EXPECT_EQ(pixel(200, 100), 15);
}

TEST_F(LoadFontTest, NamesAreDosNamesWithoutRegardToCase) {
  std::vector<std::string> glyphs(95);
  glyphs['A' - 32] = dot(7, 7);
  write("mixed.gfn", fontFileBytes(8, glyphs));
  LoadFont("MIXED");
  EXPECT_EQ(glyph('A'), dot(7, 7));
}

TEST_F(LoadFontTest, BadFilesEndTheProgramWithAnErrorNamingTheFile) {
  struct Case {
    const char* name;
    std::string bytes;  // nothing written when empty and `missing`
    bool missing;
    // Compared as a prefix, so an entry without the closing bracket leaves the rest of the message
    // open.
    const char* error;
  } cases[] = {
      {"GONE", "", true, "File not found in module CHARTS (GONE.GFN)"},
      {"EMPTY", "", false, "Input past end of file in module CHARTS (EMPTY.GFN"},
      {"BLANKS", "  \r\n \t ", false, "Input past end of file in module CHARTS (BLANKS.GFN"},
      {"ZERO", "0\r\n" + std::string(100, '\x11'), false, "Illegal function call in module CHARTS (ZERO.GFN"},
      {"NEGATIVE", "-20\r\n", false, "Illegal function call in module CHARTS (NEGATIVE.GFN"},
      {"WORDS", "twenty\r\n", false, "Illegal function call in module CHARTS (WORDS.GFN"},
      {"HUGE", "40000\r\n", false, "Illegal function call in module CHARTS (HUGE.GFN"},
      {"HEX", "&HFFFFF\r\n", false, "Illegal function call in module CHARTS (HEX.GFN"},
      {"HALF", "0.4\r\n", false, "Illegal function call in module CHARTS (HALF.GFN"},
  };
  for (const auto& c : cases) {
    // EMPTY is still created, with no bytes, so it fails on reading where GONE fails on opening.
    if (!c.missing) write(std::string(c.name) + ".GFN", c.bytes);
    const std::string error = runtimeError([&] { LoadFont(c.name); });
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
  }
}

TEST_F(LoadFontTest, AShortFileLoadsWhatItHoldsAndWarns) {
  std::vector<std::string> glyphs(95, dot(1, 1));
  std::string bytes = fontFileBytes(8, glyphs, 10);                // only the glyphs of codes 32 .. 41
  // The length byte promises 5 data bytes but only 2 follow.
  bytes += std::string{'\x05', gridPoint(2, 2), gridPoint(3, 3)};  // code 42: 3 of its 8 bytes
  write("SHORT.GFN", bytes);
  // Must precede the load: without old glyphs in the slot, the checks for empty ones could not
  // tell clearing from leaving alone.
  fillFont(dot(9, 9));  // what was in the slot before
  testing::internal::CaptureStderr();
  LoadFont("SHORT");
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("SHORT.GFN"), std::string::npos) << warning;
  // Ten whole records were read, and 95 - 10 = 85 counts the cut-off code 42 among the missing.
  EXPECT_NE(warning.find("85 of its 95"), std::string::npos) << warning;
  EXPECT_EQ(glyph(')'), dot(1, 1)) << "code 41, the last whole record";
  EXPECT_EQ(glyph('*'), stroke(2, 2, 3, 3)) << "code 42 keeps only the bytes that are there";
  EXPECT_EQ(glyph('+'), "") << "code 43 is missing: an empty glyph";
  EXPECT_EQ(glyph('~'), "");
}

TEST(FontFileParser, TheHeaderIsReadAsTextInputReadsANumber) {
  struct Case {
    std::string header;
    int recordLength;  // 0: refused
  } cases[] = {
      {"20\r\n", 20},
      {"20,x", 20},
      {"20 junk", 20},
      {"  \r\n 20\r\n", 20},
      {"20", 20},
      {"+20\r\n", 20},
      {"2E1\r\n", 20},
      {"20.5\r\n", 20},  // halves to even
      {"21.5\r\n", 22},
      {"1\r\n", 1},
      {"32767\r\n", 32767},
      {"32767.6\r\n", 0},
      {"\x1a"
       "20\r\n",
       0},  // a Ctrl-Z ends the text before the number
      {"0x14\r\n", 0},
      {"20\x1a", 20},
  };
  for (const auto& c : cases) {
    std::string bytes = c.header;
    // The span only points into bytes, which has to outlive it.
    const auto parsed = parseFontFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (c.recordLength == 0) {
      EXPECT_TRUE(std::holds_alternative<FontFileError>(parsed)) << c.header;
    } else {
      // An ASSERT, since std::get throws when the variant holds the error instead.
      ASSERT_TRUE(std::holds_alternative<FontFile>(parsed)) << c.header;
      EXPECT_EQ(std::get<FontFile>(parsed).recordLength, c.recordLength) << c.header;
    }
  }
}

}  // namespace
