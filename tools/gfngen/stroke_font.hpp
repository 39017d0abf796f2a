// Stroke-font sources: the 95 glyphs of a chart font drawn as 16 x 16 grids
// of characters, and the font file (.GFN) that the chart library loads.
//
// A source is a sequence of lines (LF or CR LF):
//
//   record-length L          once, before the first glyph
//   char CODE C              starts glyph CODE (32 .. 126, in order); C is
//                            the character itself, or "space" for 32
//   ................         16 grid rows of 16 cells: '.' empty, '#' ink;
//   ....####........         text after the 16 cells (after a blank) is a
//                            comment
//
// Outside the grids, blank lines and lines starting with ';' are ignored.
//
// The chart library draws every stroke as the axis-parallel box between its
// two points, so a glyph's ink is exactly the union of its strokes' cells.
// The strokes are derived from the grid: the longest horizontal and
// vertical runs of ink first (each run covering at least two cells not yet
// covered), then single-cell dots for whatever is left.
//
// The font file is a file of L-byte records: record 1 holds L in decimal
// digits followed by CR LF; records 2 .. 96 hold the glyphs of codes 32 ..
// 126, each a length byte n, n bytes of point pairs (a point is row x 16 +
// column) and zero padding. Unused header bytes are zero too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gfngen {

inline constexpr int kGrid = 16;
inline constexpr int kFirstCode = 32;
inline constexpr int kLastCode = 126;
inline constexpr int kGlyphCount = kLastCode - kFirstCode + 1;  // 95
inline constexpr int kRecordCount = kGlyphCount + 1;            // the header, then the glyphs
// A record's length byte counts the glyph bytes, so no record may be longer
// than the byte can describe plus one.
inline constexpr int kMaxRecordLength = 256;

using Grid = std::array<std::array<bool, kGrid>, kGrid>;  // [row][column]

struct Glyph {
  int code = 0;
  int line = 0;  // the "char" line in the source, for messages
  Grid ink{};
};

struct FontSource {
  int recordLength = 0;
  std::vector<Glyph> glyphs;  // kGlyphCount glyphs, codes 32 .. 126 in order
};

// A stroke from the top or left end to the bottom or right end (from <=
// to in both row and column); a dot has from == to.
struct Stroke {
  int fromRow = 0;
  int fromColumn = 0;
  int toRow = 0;
  int toColumn = 0;
};

// Where and why a source was refused; lines and columns count from 1.
struct SourceError {
  int line = 0;
  int column = 0;
  std::string message;
};

// Reads a whole source. Never throws; the first fault found is reported.
std::variant<FontSource, SourceError> parseFontSource(std::string_view text);

// The strokes that draw exactly the ink of a grid, in reading order of
// their first points.
std::vector<Stroke> deriveStrokes(const Grid& ink);

// The font file, or the glyph that does not fit its record.
std::variant<std::vector<uint8_t>, SourceError> encodeFontFile(const FontSource& font);

// The glyph bytes of one stroke list: point pairs, row x 16 + column.
std::vector<uint8_t> strokeBytes(const std::vector<Stroke>& strokes);

std::string formatSourceError(std::string_view file, const SourceError& error);

}  // namespace gfngen
