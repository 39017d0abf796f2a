// The generators' readers: what a source turns into, and how a faulty
// source is refused, with the file, line and column of the fault.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data_test_support.hpp"
#include "tools/gfngen/stroke_font.hpp"
#include "tools/scrgen/screen_source.hpp"

namespace data_test {
namespace {

// Builds small valid screen and font sources in memory, damages one spot at a time, and checks
// what the parsers, the encoders and the two command-line tools make of them. The builders return
// text as a vector of lines, so that an edit can address a line by number before joinLines() turns
// the vector into parser input. Parsers and encoders answer with a variant, so a test asserts
// which alternative it holds before taking the value out. Expected positions are 1-based, while
// the vectors and strings being edited are 0-based. The closing tests run the real tools through
// the shell and check exit status and messages.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// --- Screen sources ----------------------------------------------------

// A minimal valid screen source. Its lines: 1 commentary, 2 [legend],
// 3-4 the legend, 5 [characters], 6-30 the picture, 31 [colours], 32-56 the
// colour map.
constexpr int kFirstPictureLine = 6;
constexpr int kColoursHeaderLine = 31;
constexpr int kFirstColourLine = 32;

// Gives each caller its own copy, free to be edited. The constants above hold only for the
// unedited text: once a line is inserted or erased, what follows it has moved.
std::vector<std::string> screenLines() {
  std::vector<std::string> lines{"A test screen.", "[legend]", "A=07  grey on black", "B=1F  white on blue",
                                 "[characters]"};
  // A framed row is 82 bytes: the opening bar at byte 0, the cells at bytes 1 to 80 and the
  // closing bar at byte 81. Counted from 1 as errors do, the cell in screen column 10 therefore
  // stands in text column 11.
  for (int row = 0; row < scrgen::kRows; ++row) lines.push_back("|" + std::string(scrgen::kColumns, ' ') + "|");
  lines.push_back("[colours]");
  for (int row = 0; row < scrgen::kRows; ++row) lines.push_back("|" + std::string(scrgen::kColumns, 'A') + "|");
  return lines;
}

// Replaces the character at a screen column (1-based) of a framed row of
// single-byte characters; the bar comes first, so screen column c is the
// row's byte c.
std::string withCell(const std::string& row, int column, const std::string& utf8) {
  // Exactly one byte gives way to however many the new character takes. After a three-byte
  // character the cells to its right sit two bytes further on, so several edits to one row must go
  // from right to left.
  std::string out = row;
  out.replace(static_cast<size_t>(column), 1, utf8);
  return out;
}

TEST(ScreenSource, MapsCharactersToCodePage437AndLettersToAttributes) {
  std::vector<std::string> lines = screenLines();
  auto& firstRow = lines[kFirstPictureLine - 1];
  firstRow = withCell(firstRow, 2, "Z");  // before the ╔, whose UTF-8 moves the bytes after it
  firstRow = withCell(firstRow, 1, "\u2554");
  auto& lastRow = lines[kFirstPictureLine - 1 + scrgen::kRows - 1];
  lastRow = withCell(lastRow, scrgen::kColumns, "\u2588");  // █
  lines[kFirstColourLine - 1 + scrgen::kRows - 1][scrgen::kColumns] = 'B';

  const auto parsed = scrgen::parseScreenSource(joinLines(lines));
  // The streamed text is evaluated only when the assertion fails, which is why std::get may name
  // the error alternative here; on a successful parse it would throw.
  ASSERT_TRUE(std::holds_alternative<scrgen::Screen>(parsed)) << std::get<scrgen::SourceError>(parsed).message;
  const scrgen::Screen& screen = std::get<scrgen::Screen>(parsed);
  EXPECT_EQ(screen.character(1, 1), 201);
  EXPECT_EQ(screen.character(1, 2), 'Z');
  EXPECT_EQ(screen.character(1, 3), ' ');
  EXPECT_EQ(screen.attribute(1, 1), 0x07);
  EXPECT_EQ(screen.character(25, 80), 219);
  EXPECT_EQ(screen.attribute(25, 80), 0x1F);
  EXPECT_EQ(screen.attribute(25, 79), 0x07);

  const std::vector<uint8_t> file = scrgen::encodeMemoryImage(screen);
  // Words are stored low byte first: after the leading FD come segment B800, offset 0 and the data
  // length 0FA2, which is 4002 = 2 + 80 * 25 * 2. The last two zeros already belong to the data;
  // they are the word ahead of the cells, so the first character is at byte 7 + 2 = 9 and its
  // attribute follows at byte 10.
  const std::vector<uint8_t> header{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA2, 0x0F, 0x00, 0x00};
  ASSERT_EQ(file.size(), 7u + 4002u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 9), header);
  EXPECT_EQ(file[9], 201);
  EXPECT_EQ(file[10], 0x07);
  EXPECT_EQ(file[file.size() - 2], 219);
  EXPECT_EQ(file[file.size() - 1], 0x1F);
}

TEST(ScreenSource, AcceptsCrLfLinesAndCommentsAroundTheMaps) {
  std::vector<std::string> lines = screenLines();
  // Index 3 is the second legend entry, so the comment falls between A and B and must not end the
  // legend. The blank line and the remark appended next test the other end, after the last colour
  // row, where ordinary text is refused.
  lines.insert(lines.begin() + 3, "; a comment inside the legend");
  lines.emplace_back("");
  lines.emplace_back("; a closing remark");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const auto parsed = scrgen::parseScreenSource(text);
  EXPECT_TRUE(std::holds_alternative<scrgen::Screen>(parsed)) << std::get<scrgen::SourceError>(parsed).message;
}

// One way to spoil a valid source. The edit works in place on the lines of screenLines(); line and
// column are where the parser must point, and message need only be part of what it says.
struct ScreenFault {
  const char* name;
  std::function<void(std::vector<std::string>&)> edit;
  int line;
  int column;
  const char* message;
};

TEST(ScreenSource, RefusesFaultsWithTheirLineAndColumn) {
  const std::vector<ScreenFault> faults{
      {"a row one cell short",
       [](auto& l) { l[kFirstPictureLine + 1] = "|" + std::string(scrgen::kColumns - 1, ' ') + "|"; },
       kFirstPictureLine + 2, 81, "picture row is 79 characters wide; a screen row has 80"},
      {"a row without its closing bar", [](auto& l) { l[kFirstPictureLine - 1].pop_back(); }, kFirstPictureLine, 82,
       "must end with '|'"},
      {"24 picture rows", [](auto& l) { l.erase(l.begin() + kFirstPictureLine); }, kColoursHeaderLine - 1, 1,
       "the picture map has 24 rows; a screen has 25"},
      {"26 picture rows", [](auto& l) { l.insert(l.begin() + kColoursHeaderLine - 1, l[kFirstPictureLine - 1]); },
       kColoursHeaderLine, 1, "more than 25 picture rows"},
      {"a character code page 437 lacks",
       [](auto& l) { l[kFirstPictureLine - 1] = withCell(l[kFirstPictureLine - 1], 10, "\u20AC"); }, kFirstPictureLine,
       11, "U+20AC has no code in code page 437"},
      {"a tab in the picture", [](auto& l) { l[kFirstPictureLine + 2] = withCell(l[kFirstPictureLine + 2], 5, "\t"); },
       kFirstPictureLine + 3, 6, "U+0009 has no code in code page 437"},
      {"malformed UTF-8", [](auto& l) { l[kFirstPictureLine - 1] = withCell(l[kFirstPictureLine - 1], 3, "\xFF"); },
       kFirstPictureLine, 4, "malformed UTF-8"},
      {"a colour letter not in the legend", [](auto& l) { l[kFirstColourLine][5] = 'Q'; }, kFirstColourLine + 1, 6,
       "colour letter 'Q' is not in the legend"},
      {"a legend letter given twice", [](auto& l) { l[3] = "A=1E"; }, 4, 1, "legend letter 'A' is defined twice"},
      {"a legend entry with one hex digit", [](auto& l) { l[3] = "B=1"; }, 4, 2, "two hex digits"},
      {"a legend entry with three hex digits", [](auto& l) { l[3] = "B=1F0"; }, 4, 5, "exactly two hex digits"},
      {"no colour map", [](auto& l) { l.resize(kColoursHeaderLine - 1); }, kColoursHeaderLine, 1,
       "no [colours] section"},
      {"a colour map with 20 rows", [](auto& l) { l.resize(kFirstColourLine + 19); }, kFirstColourLine + 20, 1,
       "the colour map has 20 rows"},
      {"text after the colour map", [](auto& l) { l.emplace_back("more"); }, kFirstColourLine + 25, 1,
       "text after the colour map"},
      {"no legend", [](auto& l) { l[1] = "legend"; }, kFirstColourLine + 25, 1, "no [legend] section"},
  };
  for (const ScreenFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    // A new source for each fault, since some edits erase or cut off lines and would shift the
    // positions expected of the next one.
    std::vector<std::string> lines = screenLines();
    fault.edit(lines);
    const auto parsed = scrgen::parseScreenSource(joinLines(lines));
    // Has to stop the test here: std::get below would throw if the parser had accepted the source.
    ASSERT_TRUE(std::holds_alternative<scrgen::SourceError>(parsed));
    const scrgen::SourceError& error = std::get<scrgen::SourceError>(parsed);
    EXPECT_EQ(error.line, fault.line) << error.message;
    EXPECT_EQ(error.column, fault.column) << error.message;
    EXPECT_NE(error.message.find(fault.message), std::string::npos) << error.message;
  }
}

TEST(ScreenSource, ErrorsReadAsFileLineColumn) {
  EXPECT_EQ(scrgen::formatSourceError("data/src/zsdemo.txt", scrgen::SourceError{8, 81, "too wide"}),
            "data/src/zsdemo.txt:8:81: too wide");
}

// --- Font sources ------------------------------------------------------

constexpr int kGridRows = gfngen::kGrid;
// One "char" line and its grid rows, 17 lines in all. charLine() counts in these steps: '!' (33)
// is one glyph after the space, so its line is 2 + 17 = 19.
constexpr int kLinesPerGlyph = 1 + kGridRows;

// The line of glyph `code`'s "char" line in fontLines(): line 1 is the
// record length.
int charLine(int code) { return 2 + (code - gfngen::kFirstCode) * kLinesPerGlyph; }

// A valid font: every glyph but the space a single dot at its code's
// column (code mod 8) on row 13.
std::vector<std::string> fontLines(int recordLength = 8) {
  std::vector<std::string> lines{"record-length " + std::to_string(recordLength)};
  // charLine() relies on this order: ascending codes without a gap or anything in between.
  for (int code = gfngen::kFirstCode; code <= gfngen::kLastCode; ++code) {
    lines.push_back("char " + std::to_string(code) + " " +
                    (code == ' ' ? std::string("space") : std::string(1, static_cast<char>(code))));
    for (int row = 0; row < kGridRows; ++row) {
      std::string cells(gfngen::kGrid, '.');
      // Taking the code mod 8 keeps the dot inside the grid and gives neighbouring codes different
      // columns, so a record written for the wrong glyph can be told apart. The space stays
      // without ink and must encode to no strokes.
      if (code != ' ' && row == 13) cells[static_cast<size_t>(code % 8)] = '#';
      lines.push_back(cells);
    }
  }
  return lines;
}

std::string& gridRow(std::vector<std::string>& lines, int code, int row) {
  return lines[static_cast<size_t>(charLine(code) + row)];  // 0-based: the row after the char line
}

struct FontFault {
  const char* name;
  std::function<void(std::vector<std::string>&)> edit;
  int line;
  int column;
  const char* message;
};

TEST(FontSource, RefusesFaultsWithTheirLineAndColumn) {
  const std::vector<FontFault> faults{
      {"a glyph out of order", [](auto& l) { l[static_cast<size_t>(charLine(34) - 1)] = "char 35 #"; }, charLine(34), 6,
       "glyph 34 comes next, not 35"},
      {"a glyph shown as another character", [](auto& l) { l[static_cast<size_t>(charLine(65) - 1)] = "char 65 B"; },
       charLine(65), 9, "glyph 65 is shown as \"A\""},
      {"a cell that is neither '.' nor '#'", [](auto& l) { gridRow(l, 33, 4)[6] = 'x'; }, charLine(33) + 5, 7,
       "a grid cell is '.' or '#', not 'x'"},
      {"a grid row of 15 cells", [](auto& l) { gridRow(l, 40, 0).pop_back(); }, charLine(40) + 1, 16,
       "a grid row has 16 cells; this one has 15"},
      {"a comment glued to the grid", [](auto& l) { gridRow(l, 40, 2) += "x"; }, charLine(40) + 3, 17,
       "a comment after it starts with a blank"},
      {"a glyph missing at the end", [](auto& l) { l.resize(l.size() - kLinesPerGlyph); }, charLine(gfngen::kLastCode),
       1, "the font has 94 glyphs"},
      {"a glyph cut short", [](auto& l) { l.resize(l.size() - 3); }, charLine(gfngen::kLastCode) + 14, 1,
       "glyph 126 has 13 grid rows"},
      {"no record length", [](auto& l) { l[0] = "; none"; }, charLine(32), 1, "record-length must come before"},
      {"a record too short for its header", [](auto& l) { l[0] = "record-length 2"; }, 1, 15,
       "record-length must lie between"},
      {"a record length that is not a number", [](auto& l) { l[0] = "record-length sixty"; }, 1, 15,
       "needs a decimal number"},
      {"an unknown line", [](auto& l) { l.insert(l.begin() + 1, "glyph 32"); }, 2, 1, "expected"},
  };
  for (const FontFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    std::vector<std::string> lines = fontLines();
    fault.edit(lines);
    const auto parsed = gfngen::parseFontSource(joinLines(lines));
    ASSERT_TRUE(std::holds_alternative<gfngen::SourceError>(parsed));
    const gfngen::SourceError& error = std::get<gfngen::SourceError>(parsed);
    EXPECT_EQ(error.line, fault.line) << error.message;
    EXPECT_EQ(error.column, fault.column) << error.message;
    EXPECT_NE(error.message.find(fault.message), std::string::npos) << error.message;
  }
}

// A glyph that needs more bytes than a record holds is refused at its own
// "char" line; one that fits exactly is written.
TEST(FontSource, RefusesAGlyphTooLargeForItsRecord) {
  // One of the 7 bytes is the length byte, and a stroke takes two. The added dots lie on every
  // other row because touching dots in one column would join into a single stroke and need fewer
  // bytes.
  std::vector<std::string> lines = fontLines(7);             // 6 glyph bytes: three strokes
  for (int row : {1, 3}) gridRow(lines, 'E', row)[0] = '#';  // with the dot on row 13, three
  const auto fits = gfngen::parseFontSource(joinLines(lines));
  ASSERT_TRUE(std::holds_alternative<gfngen::FontSource>(fits));
  EXPECT_TRUE(std::holds_alternative<std::vector<uint8_t>>(gfngen::encodeFontFile(std::get<gfngen::FontSource>(fits))));

  // Four strokes need 8 bytes where 6 fit. Parsing still succeeds, since the size is judged only
  // when the file is encoded; the encoder sees no source text, so the line it reports must have
  // come through the parsed font.
  gridRow(lines, 'E', 5)[0] = '#';  // a fourth dot
  const auto parsed = gfngen::parseFontSource(joinLines(lines));
  ASSERT_TRUE(std::holds_alternative<gfngen::FontSource>(parsed));
  const auto file = gfngen::encodeFontFile(std::get<gfngen::FontSource>(parsed));
  ASSERT_TRUE(std::holds_alternative<gfngen::SourceError>(file));
  const gfngen::SourceError& error = std::get<gfngen::SourceError>(file);
  EXPECT_EQ(error.line, charLine('E'));
  EXPECT_EQ(error.column, 1);
  EXPECT_NE(error.message.find("glyph 69 needs 8 bytes; records of 7 bytes hold 6"), std::string::npos)
      << error.message;
}

TEST(FontSource, WritesTheHeaderAndOneRecordPerGlyph) {
  const auto parsed = gfngen::parseFontSource(joinLines(fontLines(8)));
  ASSERT_TRUE(std::holds_alternative<gfngen::FontSource>(parsed));
  const auto encoded = gfngen::encodeFontFile(std::get<gfngen::FontSource>(parsed));
  ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(encoded));
  const std::vector<uint8_t>& file = std::get<std::vector<uint8_t>>(encoded);
  // The header fills a whole record of its own, so 95 glyphs make 96 records and glyph k, counted
  // from the space as 0, starts at byte 8 * (k + 1).
  ASSERT_EQ(file.size(), 8u * 96u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
            (std::vector<uint8_t>{'8', '\r', '\n', 0, 0, 0, 0, 0}));
  EXPECT_EQ(file[8], 0) << "the space is empty";
  // '!' (code 33): a dot on row 13, column 33 mod 8 = 1.
  const uint8_t point = 13 * 16 + 1;
  // A length byte of 2, then one stroke whose two ends are the same point, which is how a dot is
  // stored. A point packs the row into the high four bits and the column into the low four: 13 *
  // 16 + 1 = 209.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.begin() + 24),
            (std::vector<uint8_t>{2, point, point, 0, 0, 0, 0, 0}));
}

// --- Stroke derivation -------------------------------------------------

gfngen::Grid gridOf(const std::vector<std::string>& rows) {
  // Starts without ink, so the drawings may leave out blank rows and cells on the right or at the
  // bottom. They must not exceed the grid, as the indices are not checked.
  gfngen::Grid grid{};
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) grid[r][c] = rows[r][c] == '#';
  }
  return grid;
}

// Writes a blank after each stroke, the last one too, so the expected strings end in a blank. The
// comparison covers the order of the strokes as well as their ends.
std::string describe(const std::vector<gfngen::Stroke>& strokes) {
  std::string out;
  for (const auto& s : strokes) {
    out += "(" + std::to_string(s.fromRow) + "," + std::to_string(s.fromColumn) + ")-(" + std::to_string(s.toRow) +
           "," + std::to_string(s.toColumn) + ") ";
  }
  return out;
}

TEST(StrokeDerivation, TakesWholeRunsAndDotsForWhatIsLeft) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string strokes;
  };
  // Runs may cross or share a corner: the plus keeps both full arms although they meet at (2,3). A
  // run is not worth a stroke for one new cell: below "###", the left column would add only (1,0),
  // so that cell becomes a dot. In the square block, where both directions would do, the rows win.
  // The expected strokes are listed by starting row, then column.
  const std::vector<Case> cases{
      {"a plus", {"...#...", "...#...", "#######", "...#...", "...#..."}, "(0,3)-(4,3) (2,0)-(2,6) "},
      {"an L", {"#..", "#..", "###"}, "(0,0)-(2,0) (2,0)-(2,2) "},
      {"a dot", {"", "..#"}, "(1,2)-(1,2) "},
      {"a diagonal of dots", {"#..", ".#.", "..#"}, "(0,0)-(0,0) (1,1)-(1,1) (2,2)-(2,2) "},
      {"a square block", {"##", "##"}, "(0,0)-(0,1) (1,0)-(1,1) "},
      {"a run that adds a single cell becomes a dot", {"###", "#.#"}, "(0,0)-(0,2) (1,0)-(1,0) (1,2)-(1,2) "},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(gfngen::deriveStrokes(gridOf(c.rows))), c.strokes);
  }
}

// For every glyph of both committed fonts: the strokes cover exactly the
// ink of the drawing, each lies in one row or one column, and each runs
// from its top or left end.
TEST(StrokeDerivation, DrawsExactlyTheInkOfEveryCommittedGlyph) {
  for (const char* source : {"ega-font.txt", "cga-font.txt"}) {
    SCOPED_TRACE(source);
    const auto parsed = gfngen::parseFontSource(readText(sourceDir() / source));
    ASSERT_TRUE(std::holds_alternative<gfngen::FontSource>(parsed))
        << gfngen::formatSourceError(source, std::get<gfngen::SourceError>(parsed));
    for (const gfngen::Glyph& glyph : std::get<gfngen::FontSource>(parsed).glyphs) {
      gfngen::Grid drawn{};
      for (const gfngen::Stroke& s : gfngen::deriveStrokes(glyph.ink)) {
        // Checked before painting, because the loops below would fill a whole rectangle for a
        // diagonal stroke and paint nothing for a reversed one.
        ASSERT_TRUE(s.fromRow == s.toRow || s.fromColumn == s.toColumn) << "glyph " << glyph.code;
        ASSERT_TRUE(s.fromRow <= s.toRow && s.fromColumn <= s.toColumn) << "glyph " << glyph.code;
        for (int r = s.fromRow; r <= s.toRow; ++r) {
          for (int c = s.fromColumn; c <= s.toColumn; ++c) drawn[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
        }
      }
      // Comparing whole grids catches ink that was lost as well as ink that was added. Cells
      // painted twice where strokes cross make no difference.
      EXPECT_EQ(drawn, glyph.ink) << "glyph " << glyph.code;
    }
  }
}

// --- The tools' command lines -----------------------------------------

TEST(GeneratorCommands, ReportAFaultySourceAsFileLineColumnAndFail) {
  TempDir dir;
  std::vector<std::string> screen = screenLines();
  screen[kFirstColourLine][5] = 'Q';
  std::vector<std::string> font = fontLines();
  gridRow(font, 33, 4)[6] = 'x';
  const struct {
    const char* tool;
    const char* file;
    std::string text;
    std::string expected;
  } cases[] = {
      {SK_SCRGEN, "bad-screen.txt", joinLines(screen), ":33:6: colour letter 'Q' is not in the legend"},
      {SK_GFNGEN, "bad-font.txt", joinLines(font), ":24:7: a grid cell is '.' or '#', not 'x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path source = dir.path() / c.file;
    const fs::path output = dir.path() / "out.bin";
    const fs::path messages = dir.path() / "messages.txt";
    writeText(source, c.text);
    // The redirection stays outside the quotes so that the shell acts on it and the error stream
    // lands in a file of its own.
    const std::string command = quoted(c.tool) + " " + quoted(source) + " " + quoted(output) + " 2>" + quoted(messages);
    EXPECT_EQ(runCommand(command), 1) << command;
    // An exact match: the path appears just as it was given on the command line, and nothing else
    // may be printed to the error stream.
    EXPECT_EQ(readText(messages), source.string() + c.expected + "\n");
    // Both cases name the same output file, so one left behind by the first would fail the second
    // as well.
    EXPECT_FALSE(fs::exists(output)) << "nothing is written for a faulty source";
  }
}

TEST(GeneratorCommands, RefuseAMissingOutputAsAUsageError) {
  for (const char* tool : {SK_SCRGEN, SK_GFNGEN}) {
    SCOPED_TRACE(tool);
    // Status 2 keeps a wrong call apart from the 1 of a faulty source. The font tool is handed a
    // screen source here, so getting 2 also shows that the arguments are judged before the
    // content.
    EXPECT_EQ(runCommand(quoted(tool) + " " + quoted(sourceDir() / "about.txt") + " 2>/dev/null"), 2);
  }
}

}  // namespace
}  // namespace data_test
