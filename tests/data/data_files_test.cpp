// The committed data files: that they are what the generators make of
// their sources, and that each one is what its reader expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data_test_support.hpp"
#include "platform/console/memory_image.hpp"
#include "platform/pc/display.hpp"
#include "platform/pc/memory.hpp"

namespace data_test {
namespace {

// --- The generators reproduce the committed files ---------------------

struct Generated {
  const char* tool;
  const char* source;
  const char* committed;
};

constexpr std::array<Generated, 4> kGenerated{
    Generated{SK_SCRGEN, "zsdemo.txt", "ZSDemo.Scr"},
    Generated{SK_SCRGEN, "about.txt", "About.Scr"},
    Generated{SK_GFNGEN, "ega-font.txt", "EGA.GFN"},
    Generated{SK_GFNGEN, "cga-font.txt", "CGA.GFN"},
};

TEST(DataFiles, GeneratorsReproduceTheCommittedFilesByteForByte) {
  TempDir dir;
  for (const Generated& g : kGenerated) {
    SCOPED_TRACE(std::string(g.source) + " -> " + g.committed);
    const fs::path out = dir.path() / g.committed;
    const std::string command = quoted(g.tool) + " " + quoted(sourceDir() / g.source) + " " + quoted(out);
    ASSERT_EQ(runCommand(command), 0) << command;
    const std::vector<uint8_t> made = readBytes(out);
    const std::vector<uint8_t> committed = readBytes(dataDir() / g.committed);
    ASSERT_FALSE(committed.empty()) << "data/" << g.committed << " is missing";
    ASSERT_EQ(made.size(), committed.size());
    const auto difference = std::mismatch(made.begin(), made.end(), committed.begin());
    EXPECT_TRUE(difference.first == made.end())
        << "first difference at byte " << (difference.first - made.begin())
        << ": regenerate the file with the sk_regenerate_screens or sk_regenerate_fonts target";
  }
}

// --- Screen images -----------------------------------------------------

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr size_t kCells = static_cast<size_t>(kColumns) * kRows;
constexpr size_t kDataBytes = 2 + kCells * 2;  // the unused word and the cells
constexpr size_t kImageArrayBytes = 4006;      // showkit's image arrays: indices 0-2002

struct LoadedScreen {
  std::vector<uint8_t> data;  // as loaded into the image array
  uint8_t character(size_t cell) const { return data[2 + cell * 2]; }
  uint8_t attribute(size_t cell) const { return data[2 + cell * 2 + 1]; }
};

// Loads a screen by the rule of showkit's start-up and checks the header.
std::optional<LoadedScreen> loadScreen(const char* name) {
  std::vector<uint8_t> array(kImageArrayBytes, 0xEE);
  const console::LoadResult result = console::loadMemoryImageChecked(dataDir() / name, array);
  EXPECT_TRUE(result.ok()) << name << ": " << result.reason;
  if (!result.ok()) return std::nullopt;
  EXPECT_EQ(result.bytes, kDataBytes) << name;
  EXPECT_EQ(result.segment, pc::kColourSegment) << name;
  EXPECT_EQ(result.offset, 0) << name;
  EXPECT_EQ(readBytes(dataDir() / name).size(), console::kMemoryImageHeaderSize + kDataBytes)
      << name << " has bytes beyond its stated data";
  EXPECT_EQ(array[kDataBytes], 0xEE) << name << " wrote past its data";
  array.resize(kDataBytes);
  return LoadedScreen{array};
}

constexpr std::array<const char*, 2> kScreens{"ZSDemo.Scr", "About.Scr"};

// Text is what must be read: letters, digits and punctuation. Box lines,
// blocks and shading are decoration.
bool isText(uint8_t c) { return c > ' ' && c < 0x7F; }
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kUpArrow = 24;
constexpr uint8_t kLeftArrow = 27;

// showkit's conversion for monochrome monitors: a cell with a coloured
// foreground becomes white on black, blink and intensity kept.
uint8_t monoConverted(uint8_t attribute) {
  return (attribute & 0x07) != 0 ? static_cast<uint8_t>((attribute & 0x8F) | 0x07) : attribute;
}

bool visibleInColour(uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  return foreground != background;
}

bool visibleInMono(uint8_t attribute) {
  const pc::MonoLook look = pc::monoLook(attribute);
  return look.foreground != look.background;
}

TEST(ScreenImages, LoadAsShowkitLoadsThemAndHoldOnlyPrintableCharacters) {
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    const auto screen = loadScreen(name);
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->data[0], 0);
    EXPECT_EQ(screen->data[1], 0);
    for (size_t cell = 0; cell < kCells; ++cell) {
      const uint8_t c = screen->character(cell);
      // Code 0 and 255 show as blanks that the art did not ask for; of the
      // PC's symbols below 32 the art uses the arrows only.
      const bool symbol = c < ' ' || c == 0x7F;
      const bool arrow = c >= kUpArrow && c <= kLeftArrow;
      EXPECT_TRUE(c != 0 && c != 0xFF && (!symbol || arrow))
          << "row " << cell / kColumns + 1 << ", column " << cell % kColumns + 1 << ": code " << int{c};
    }
  }
}

// Every piece of text must be readable as drawn on a colour screen, after
// the conversion for monochrome monitors, and on a monochrome adapter both
// ways; none of it may come out underlined there (a blue foreground on
// black is an underline on those adapters).
TEST(ScreenImages, TextStaysReadableInColourAndInMonochrome) {
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    const auto screen = loadScreen(name);
    ASSERT_TRUE(screen.has_value());
    for (size_t cell = 0; cell < kCells; ++cell) {
      if (!isText(screen->character(cell))) continue;
      const uint8_t attribute = screen->attribute(cell);
      const uint8_t mono = monoConverted(attribute);
      const std::string where = "row " + std::to_string(cell / kColumns + 1) + ", column " +
                                std::to_string(cell % kColumns + 1) + ", attribute " + std::to_string(attribute);
      EXPECT_TRUE(visibleInColour(attribute)) << where;
      EXPECT_TRUE(visibleInColour(mono)) << where << " after the conversion";
      EXPECT_TRUE(visibleInMono(attribute)) << where << " on a monochrome adapter";
      EXPECT_TRUE(visibleInMono(mono)) << where << " converted, on a monochrome adapter";
      EXPECT_FALSE(pc::monoLook(attribute).underline) << where << " is underlined on a monochrome adapter";
    }
  }
}

std::string rowText(const LoadedScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < kColumns; ++column) {
    text += static_cast<char>(screen.character(static_cast<size_t>((row - 1) * kColumns + column)));
  }
  return text;
}

// showkit draws its help box over rows 2-6 and its menu, browser, editor,
// spreadsheet and calendar over most of the middle, so the start-up screen
// names the toolkit on the top row, which nothing covers.
TEST(ScreenImages, StartUpScreenNamesTheToolkitOnItsTopRow) {
  const auto screen = loadScreen("ZSDemo.Scr");
  ASSERT_TRUE(screen.has_value());
  const std::string top = rowText(*screen, 1);
  EXPECT_NE(top.find("Zelvaron Screen Toolkit"), std::string::npos) << top;
  EXPECT_NE(top.find("Zelvaron Software"), std::string::npos) << top;
}

// The about box is shown on top of the screen beneath it: nothing of it
// may be left unset, and it says what the program now is.
TEST(ScreenImages, AboutScreenSaysTheDemonstrationWasRebuilt) {
  const auto screen = loadScreen("About.Scr");
  ASSERT_TRUE(screen.has_value());
  bool found = false;
  for (int row = 1; row <= kRows; ++row) {
    found = found || rowText(*screen, row).find("rebuilt for modern systems") != std::string::npos;
  }
  EXPECT_TRUE(found);
}

// --- Font files --------------------------------------------------------

constexpr int kGlyphs = 95;
constexpr int kRecords = kGlyphs + 1;
constexpr int kFirstCode = 32;
constexpr int kGrid = 16;
// The designs: capitals from row 2 to the baseline on row 13, lower case
// from row 6, descenders to row 15; no glyph wider than 9 columns.
constexpr int kCapTop = 2;
constexpr int kXHeightTop = 6;
constexpr int kBaseline = 13;
constexpr int kDescenderBottom = 15;
constexpr int kWidestGlyph = 9;
constexpr int kNarrowestLetter = 6;

struct Point {
  int row;
  int column;
};
struct FontStroke {
  Point from;
  Point to;
};
struct FontFile {
  int recordLength = 0;
  std::vector<std::vector<FontStroke>> glyphs;  // codes 32 .. 126
};

// Reads a font file the way the chart library does: one number as text
// input for the record length, then the records, each a length byte and
// that many bytes of point pairs. Checks the layout as it goes.
std::optional<FontFile> readFontFile(const char* name) {
  const std::vector<uint8_t> file = readBytes(dataDir() / name);
  FontFile font;
  size_t digits = 0;
  while (digits < file.size() && file[digits] >= '0' && file[digits] <= '9') {
    font.recordLength = font.recordLength * 10 + (file[digits] - '0');
    ++digits;
  }
  EXPECT_GT(digits, 0u) << name << ": the header does not start with the record length";
  EXPECT_TRUE(digits + 1 < file.size() && file[digits] == '\r' && file[digits + 1] == '\n')
      << name << ": the record length must be followed by CR LF";
  if (font.recordLength <= 0) return std::nullopt;
  const auto length = static_cast<size_t>(font.recordLength);
  EXPECT_EQ(file.size(), length * kRecords) << name << ": a font file holds exactly " << kRecords << " records";
  if (file.size() != length * kRecords) return std::nullopt;

  for (int k = 0; k < kGlyphs; ++k) {
    const size_t start = length * static_cast<size_t>(k + 1);
    const size_t n = file[start];
    const int code = kFirstCode + k;
    EXPECT_LE(n, length - 1) << name << ": glyph " << code << " does not fit its record";
    EXPECT_EQ(n % 2, 0u) << name << ": glyph " << code << " has half a stroke";
    if (n > length - 1) return std::nullopt;
    EXPECT_TRUE(std::all_of(file.begin() + static_cast<std::ptrdiff_t>(start + 1 + n),
                            file.begin() + static_cast<std::ptrdiff_t>(start + length),
                            [](uint8_t b) { return b == 0; }))
        << name << ": glyph " << code << " has bytes in its padding";
    std::vector<FontStroke> strokes;
    for (size_t j = 0; j + 1 < n; j += 2) {
      const uint8_t a = file[start + 1 + j];
      const uint8_t b = file[start + 2 + j];
      strokes.push_back(FontStroke{{a / kGrid, a % kGrid}, {b / kGrid, b % kGrid}});
    }
    font.glyphs.push_back(strokes);
  }
  return font;
}

constexpr std::array<const char*, 2> kFonts{"EGA.GFN", "CGA.GFN"};

// The library draws a stroke as the box from its first point to its second,
// widened to the right and downwards, so the first point must be the top or
// left end, and the two points must share a row or a column.
TEST(FontFiles, HoldNinetyFiveGlyphsOfAxisParallelStrokes) {
  for (const char* name : kFonts) {
    SCOPED_TRACE(name);
    const auto font = readFontFile(name);
    ASSERT_TRUE(font.has_value());
    ASSERT_EQ(font->glyphs.size(), static_cast<size_t>(kGlyphs));
    EXPECT_TRUE(font->glyphs[0].empty()) << "the space draws nothing";
    for (int k = 1; k < kGlyphs; ++k) {
      const char c = static_cast<char>(kFirstCode + k);
      EXPECT_FALSE(font->glyphs[static_cast<size_t>(k)].empty()) << "glyph '" << c << "' is empty";
      for (const FontStroke& s : font->glyphs[static_cast<size_t>(k)]) {
        EXPECT_TRUE(s.from.row == s.to.row || s.from.column == s.to.column)
            << "glyph '" << c << "': a diagonal stroke (" << s.from.row << "," << s.from.column << ")-(" << s.to.row
            << "," << s.to.column << ")";
        EXPECT_TRUE(s.from.row <= s.to.row && s.from.column <= s.to.column)
            << "glyph '" << c << "': stroke drawn from its far end";
      }
    }
  }
}

struct Extent {
  int top = kGrid;
  int bottom = -1;
  int left = kGrid;
  int right = -1;
  int width() const { return right - left + 1; }
};

Extent extentOf(const std::vector<FontStroke>& strokes) {
  Extent e;
  for (const FontStroke& s : strokes) {
    e.top = std::min(e.top, s.from.row);
    e.bottom = std::max(e.bottom, s.to.row);
    e.left = std::min(e.left, s.from.column);
    e.right = std::max(e.right, s.to.column);
  }
  return e;
}

// The text advances by at least eight pixels per unit of scale, so a glyph
// must keep within the first columns of its grid; letters share one set of
// lines, so that words stand on a common baseline.
TEST(FontFiles, GlyphsKeepToTheDesignsWidthsAndLines) {
  const std::string ascenders = "bdfhklt";
  const std::string descenders = "gjpqy";
  const std::string xHeight = "acemnorsuvwxz";
  for (const char* name : kFonts) {
    SCOPED_TRACE(name);
    const auto font = readFontFile(name);
    ASSERT_TRUE(font.has_value());
    for (int k = 1; k < kGlyphs; ++k) {
      const char c = static_cast<char>(kFirstCode + k);
      const Extent e = extentOf(font->glyphs[static_cast<size_t>(k)]);
      EXPECT_LE(e.right, kWidestGlyph - 1) << "glyph '" << c << "' reaches column " << e.right;
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if (letter) {
        EXPECT_GE(e.width(), kNarrowestLetter) << "letter '" << c << "'";
        EXPECT_LE(e.width(), kWidestGlyph) << "letter '" << c << "'";
      }
      if ((c >= 'A' && c <= 'Z' && c != 'Q') || (c >= '0' && c <= '9')) {
        EXPECT_EQ(e.top, kCapTop) << "'" << c << "'";
        EXPECT_EQ(e.bottom, kBaseline) << "'" << c << "'";
      }
      if (xHeight.find(c) != std::string::npos) {
        EXPECT_EQ(e.top, kXHeightTop) << "'" << c << "'";
        EXPECT_EQ(e.bottom, kBaseline) << "'" << c << "'";
      }
      if (ascenders.find(c) != std::string::npos) {
        EXPECT_EQ(e.bottom, kBaseline) << "'" << c << "'";
        EXPECT_LT(e.top, kXHeightTop) << "'" << c << "'";
      }
      if (descenders.find(c) != std::string::npos) {
        EXPECT_EQ(e.bottom, kDescenderBottom) << "'" << c << "'";
      }
    }
  }
}

// --- routines.lst ------------------------------------------------------

constexpr size_t kBrowserWidth = 78;
constexpr size_t kBrowserRows = 14;

TEST(RoutinesList, IsADosTextThatFitsTheBrowser) {
  const std::string text = readText(dataDir() / "routines.lst");
  ASSERT_FALSE(text.empty());
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line needs its CR LF too";
  size_t lines = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "line " << lines + 1 << " has no CR LF";
    const std::string_view line(text.data() + start, end - start);
    ++lines;
    EXPECT_LE(line.size(), kBrowserWidth) << "line " << lines << ": " << line;
    for (size_t k = 0; k < line.size(); ++k) {
      const auto c = static_cast<uint8_t>(line[k]);
      // Control codes (a lone CR or LF, a TAB) would upset the browser's
      // line positions or widths; a UTF-8 sequence means the file was saved
      // in the wrong code page.
      EXPECT_TRUE(c >= ' ' && c != 0x7F) << "line " << lines << ", column " << k + 1 << ": code " << int{c};
      const bool utf8Lead = c >= 0xC2 && c <= 0xF4;
      const bool next = k + 1 < line.size() && (static_cast<uint8_t>(line[k + 1]) & 0xC0) == 0x80;
      EXPECT_FALSE(utf8Lead && next) << "line " << lines << ", column " << k + 1 << ": UTF-8, not code page 437";
    }
    start = end + 2;
  }
  // Enough to page through: more than two windows full.
  EXPECT_GT(lines, 2 * kBrowserRows);
}

}  // namespace
}  // namespace data_test
