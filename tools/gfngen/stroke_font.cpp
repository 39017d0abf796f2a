/*
 * Turns the text drawing of a stroke font into font-file bytes in three steps. The parser walks
 * the source line by line and stops at the first fault, giving its line and column. The stroke
 * search then reduces each ink grid to runs and dots. The encoder packs those as byte pairs into
 * fixed-length records behind a decimal header. Nothing is kept between calls; the encoder relies
 * on limits that the parser has already checked, so a hand-built font must respect the same ones.
 */
#include "tools/gfngen/stroke_font.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <tuple>

#include "tools/common/tool_text.hpp"

namespace gfngen {
namespace {

constexpr std::string_view kRecordLengthKey = "record-length";
constexpr std::string_view kCharKey = "char";
// The blank needs a name because splitWord strips leading blanks, so a literal blank after the
// code would vanish.
constexpr std::string_view kSpaceName = "space";
constexpr std::string_view kHeaderEnd = "\r\n";
constexpr char kInk = '#';
constexpr char kEmpty = '.';
constexpr char kCommentMark = ';';

using tools::isIgnorable;
using tools::Line;
using tools::splitLines;

SourceError errorAt(int line, int column, std::string message) { return SourceError{line, column, std::move(message)}; }

// Splits "key rest" at the first blank; rest has its leading blanks removed.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
  const size_t blank = text.find(' ');
  // An absent rest still points into the line (at its end), so that its
  // column can be reported.
  if (blank == std::string_view::npos) return {text, text.substr(text.size())};
  std::string_view rest = text.substr(blank);
  // When only blanks follow, find_first_not_of gives npos; the min turns that into removing
  // everything, which leaves rest empty but still pointing at the line's end.
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  return {text.substr(0, blank), rest};
}

// Accepts the text only if the whole of it is one number that fits an int: "65" gives 65, while
// "65x", an empty text and an overflowing value give nothing. A minus sign does parse, so callers
// must check the range themselves.
std::optional<int> parseNumber(std::string_view text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
  return value;
}

// Shared by the parser's lower limit and the encoder, so the length that is checked is the length
// that is written.
std::string headerText(int recordLength) { return std::to_string(recordLength) + std::string(kHeaderEnd); }

// Fills one row of ink, or returns the fault at the first bad or missing cell. A row of 10 valid
// cells is reported at column 11, where the next cell should stand. Cells already stored stay in
// ink, which does no harm because the caller drops the glyph on a fault.
std::optional<SourceError> readGridRow(const Line& line, int row, Grid& ink) {
  const std::string_view text = line.text;
  for (int column = 0; column < kGrid; ++column) {
    if (static_cast<size_t>(column) >= text.size()) {
      std::ostringstream message;
      message << "a grid row has " << kGrid << " cells; this one has " << column;
      return errorAt(line.number, column + 1, message.str());
    }
    const char c = text[static_cast<size_t>(column)];
    if (c != kInk && c != kEmpty) {
      return errorAt(line.number, column + 1, std::string("a grid cell is '.' or '#', not '") + c + "'");
    }
    ink[static_cast<size_t>(row)][static_cast<size_t>(column)] = c == kInk;
  }
  // A 17th character must be a blank or a tab, so a row drawn one cell too wide is refused instead
  // of losing its last cell as a comment.
  if (text.size() > static_cast<size_t>(kGrid) && text[kGrid] != ' ' && text[kGrid] != '\t') {
    std::ostringstream message;
    message << "a grid row has " << kGrid << " cells; a comment after it starts with a blank";
    return errorAt(line.number, kGrid + 1, message.str());
  }
  return std::nullopt;
}

// A candidate stroke: a maximal run of ink in one row or one column.
struct Run {
  Stroke stroke;
  int length = 0;
  bool horizontal = false;
};

// Collects the horizontal runs, then the vertical ones. A cell can belong to one of each, and the
// overlap is left for deriveStrokes to weigh. Single cells are not runs: ink in columns 2 to 5 and
// 9 of a row gives one horizontal run of length 4, and column 9 is left to a vertical run or a
// dot.
std::vector<Run> maximalRuns(const Grid& ink) {
  const auto at = [&](int row, int column) { return ink[static_cast<size_t>(row)][static_cast<size_t>(column)]; };
  std::vector<Run> runs;
  for (int row = 0; row < kGrid; ++row) {
    for (int column = 0; column < kGrid;) {
      if (!at(row, column)) {
        ++column;
        continue;
      }
      int end = column;
      while (end + 1 < kGrid && at(row, end + 1)) ++end;
      if (end > column) runs.push_back(Run{Stroke{row, column, row, end}, end - column + 1, true});
      // The cell after a run is empty or outside the grid, so the scan resumes there and no
      // shorter part of the same run is recorded.
      column = end + 1;
    }
  }
  for (int column = 0; column < kGrid; ++column) {
    for (int row = 0; row < kGrid;) {
      if (!at(row, column)) {
        ++row;
        continue;
      }
      int end = row;
      while (end + 1 < kGrid && at(end + 1, column)) ++end;
      if (end > row) runs.push_back(Run{Stroke{row, column, end, column}, end - row + 1, false});
      row = end + 1;
    }
  }
  return runs;
}

}  // namespace

// Each pass of the loop takes an ignorable line, the record length, or a whole glyph with its 16
// rows. The number of glyphs read so far decides which code must come next, so gaps, repeats and
// swapped glyphs all show up as a wrong code.
std::variant<FontSource, SourceError> parseFontSource(std::string_view text) {
  const std::vector<Line> lines = splitLines(text);
  // Faults about something absent at the end of the source are placed on the line after the last
  // one.
  const int endLine = static_cast<int>(lines.size()) + 1;
  FontSource font;
  // Also serves as the "already seen" flag: line numbers count from 1, so 0 means no record length
  // yet.
  int recordLengthLine = 0;

  size_t at = 0;
  while (at < lines.size()) {
    const Line& line = lines[at];
    if (isIgnorable(line.text, kCommentMark)) {
      ++at;
      continue;
    }
    const auto [key, rest] = splitWord(line.text);
    if (key == kRecordLengthKey) {
      if (recordLengthLine != 0) return errorAt(line.number, 1, "record-length is given twice");
      if (!font.glyphs.empty()) return errorAt(line.number, 1, "record-length must come before the first glyph");
      const auto value = parseNumber(rest);
      // The views all point into line.text, so the pointer difference is the offset of the value,
      // and one more makes it a column. This holds for an empty rest too.
      const int column = static_cast<int>(rest.data() - line.text.data()) + 1;
      if (!value) return errorAt(line.number, column, "record-length needs a decimal number");
      // The lower limit depends on the value's own digits. For 3 the header is one digit plus CR
      // LF, 3 bytes, and just fits; 2 also needs 3 bytes and is refused, as is any negative value.
      const int smallest = static_cast<int>(headerText(*value).size());
      if (*value < smallest || *value > kMaxRecordLength) {
        std::ostringstream message;
        message << "record-length must lie between the header's " << smallest << " bytes and " << kMaxRecordLength;
        return errorAt(line.number, column, message.str());
      }
      font.recordLength = *value;
      recordLengthLine = line.number;
      ++at;
      continue;
    }
    if (key != kCharKey) {
      return errorAt(line.number, 1, "expected \"record-length L\" or \"char CODE C\"");
    }
    if (recordLengthLine == 0) return errorAt(line.number, 1, "record-length must come before the first glyph");

    // "char CODE C"
    const auto [codeText, shown] = splitWord(rest);
    const int codeColumn = static_cast<int>(codeText.data() - line.text.data()) + 1;
    const auto code = parseNumber(codeText);
    if (!code) return errorAt(line.number, codeColumn, "a glyph needs its character code in decimal");
    const int expected = kFirstCode + static_cast<int>(font.glyphs.size());
    // Tested before the code is compared, so a 96th glyph is told about the size of the font and
    // not that glyph 127 comes next.
    if (expected > kLastCode) {
      std::ostringstream message;
      message << "a font has " << kGlyphCount << " glyphs, codes " << kFirstCode << " to " << kLastCode;
      return errorAt(line.number, codeColumn, message.str());
    }
    if (*code != expected) {
      std::ostringstream message;
      message << "glyph " << expected << " comes next, not " << *code;
      return errorAt(line.number, codeColumn, message.str());
    }
    const int shownColumn = static_cast<int>(shown.data() - line.text.data()) + 1;
    // The shown text is compared whole, so anything after the character is refused. The cast to
    // unsigned char keeps a byte above 127 from turning negative in the comparison.
    const bool shownRight =
        *code == ' ' ? shown == kSpaceName : shown.size() == 1 && static_cast<unsigned char>(shown[0]) == *code;
    if (!shownRight) {
      const std::string wanted = *code == ' ' ? std::string(kSpaceName) : std::string(1, static_cast<char>(*code));
      return errorAt(line.number, shownColumn, "glyph " + std::to_string(*code) + " is shown as \"" + wanted + "\"");
    }

    Glyph glyph;
    glyph.code = *code;
    glyph.line = line.number;
    ++at;
    // Rows are taken without the isIgnorable test, so a blank line or a ';' line inside a grid is
    // a faulty row. The loop leaves at on the line after the glyph.
    for (int row = 0; row < kGrid; ++row, ++at) {
      if (at == lines.size()) {
        std::ostringstream message;
        message << "glyph " << *code << " has " << row << " grid rows; a glyph has " << kGrid;
        return errorAt(endLine, 1, message.str());
      }
      if (auto error = readGridRow(lines[at], row, glyph.ink)) return *error;
    }
    font.glyphs.push_back(glyph);
  }

  if (recordLengthLine == 0) return errorAt(endLine, 1, "no record-length");
  if (static_cast<int>(font.glyphs.size()) != kGlyphCount) {
    std::ostringstream message;
    message << "the font has " << font.glyphs.size() << " glyphs; it needs all " << kGlyphCount << ", codes "
            << kFirstCode << " to " << kLastCode;
    return errorAt(endLine, 1, message.str());
  }
  return font;
}

// A greedy cover: take the run that adds the most uncovered cells, mark its cells, count again.
// For a vertical run of 4 whose foot starts a horizontal run of 3, the vertical goes first with 4
// new cells, then the horizontal with 2. Were the horizontal only 2 long, it would add 1 and its
// free cell would become a dot. The result is not promised to be the smallest possible set.
std::vector<Stroke> deriveStrokes(const Grid& ink) {
  std::vector<Run> runs = maximalRuns(ink);
  Grid covered{};
  const auto fresh = [&](const Run& run) {
    int count = 0;
    for (int row = run.stroke.fromRow; row <= run.stroke.toRow; ++row) {
      for (int column = run.stroke.fromColumn; column <= run.stroke.toColumn; ++column) {
        if (!covered[static_cast<size_t>(row)][static_cast<size_t>(column)]) ++count;
      }
    }
    return count;
  };
  // The order of preference when two runs cover as many new cells: the
  // longer, then the horizontal, then the one that comes first in reading
  // order. It only has to be fixed, so that the same grid always gives the
  // same file.
  const auto better = [](const Run& a, int freshA, const Run& b, int freshB) {
    // Row and column are negated because the greater tuple wins, while the earlier position should
    // be preferred.
    return std::make_tuple(freshA, a.length, a.horizontal, -a.stroke.fromRow, -a.stroke.fromColumn) >
           std::make_tuple(freshB, b.length, b.horizontal, -b.stroke.fromRow, -b.stroke.fromColumn);
  };

  std::vector<Stroke> strokes;
  constexpr int kWorthARun = 2;  // a run that adds one cell is no better than a dot
  // Ends because a chosen run has no uncovered cells left and cannot be chosen again. best points
  // into runs, so runs must not change inside the loop.
  for (;;) {
    const Run* best = nullptr;
    int bestFresh = 0;
    for (const Run& run : runs) {
      const int count = fresh(run);
      if (count >= kWorthARun && (best == nullptr || better(run, count, *best, bestFresh))) {
        best = &run;
        bestFresh = count;
      }
    }
    if (best == nullptr) break;
    strokes.push_back(best->stroke);
    for (int row = best->stroke.fromRow; row <= best->stroke.toRow; ++row) {
      for (int column = best->stroke.fromColumn; column <= best->stroke.toColumn; ++column) {
        covered[static_cast<size_t>(row)][static_cast<size_t>(column)] = true;
      }
    }
  }
  for (int row = 0; row < kGrid; ++row) {
    for (int column = 0; column < kGrid; ++column) {
      const auto r = static_cast<size_t>(row);
      const auto c = static_cast<size_t>(column);
      if (ink[r][c] && !covered[r][c]) strokes.push_back(Stroke{row, column, row, column});
    }
  }
  std::sort(strokes.begin(), strokes.end(), [](const Stroke& a, const Stroke& b) {
    return std::tie(a.fromRow, a.fromColumn, a.toRow, a.toColumn) <
           std::tie(b.fromRow, b.fromColumn, b.toRow, b.toColumn);
  });
  return strokes;
}

// Row and column are at most 15, so a point is at most 15 x 16 + 15 = 255 and fits a byte. A
// stroke from (2,3) to (2,9) becomes 35, 41; a dot repeats its point.
std::vector<uint8_t> strokeBytes(const std::vector<Stroke>& strokes) {
  std::vector<uint8_t> bytes;
  bytes.reserve(strokes.size() * 2);
  for (const Stroke& s : strokes) {
    bytes.push_back(static_cast<uint8_t>(s.fromRow * kGrid + s.fromColumn));
    bytes.push_back(static_cast<uint8_t>(s.toRow * kGrid + s.toColumn));
  }
  return bytes;
}

// Needs a record length that holds the header and is at most 256, and no more than kGlyphCount
// glyphs; otherwise the copies could run past the buffer or the length byte could overflow.
std::variant<std::vector<uint8_t>, SourceError> encodeFontFile(const FontSource& font) {
  const auto recordLength = static_cast<size_t>(font.recordLength);
  std::vector<uint8_t> file(recordLength * kRecordCount, 0);
  const std::string header = headerText(font.recordLength);
  std::copy(header.begin(), header.end(), file.begin());
  for (size_t k = 0; k < font.glyphs.size(); ++k) {
    const Glyph& glyph = font.glyphs[k];
    const std::vector<uint8_t> bytes = strokeBytes(deriveStrokes(glyph.ink));
    // The extra 1 is the length byte. Strokes take two bytes each, so records of 100 bytes hold at
    // most 49 strokes: 98 bytes plus the length.
    if (bytes.size() + 1 > recordLength) {
      std::ostringstream message;
      message << "glyph " << glyph.code << " needs " << bytes.size() << " bytes; records of " << font.recordLength
              << " bytes hold " << font.recordLength - 1;
      return errorAt(glyph.line, 1, message.str());
    }
    // Record 0 is the header, hence k + 1: with records of 100 bytes, code 65 has k = 33 and
    // starts at byte 3400. The buffer began as zeros, so the padding needs no step of its own.
    const size_t start = recordLength * (k + 1);
    file[start] = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(start + 1));
  }
  return file;
}

std::string formatSourceError(std::string_view file, const SourceError& error) {
  std::ostringstream out;
  out << file << ':' << error.line << ':' << error.column << ": " << error.message;
  return out.str();
}

}  // namespace gfngen
