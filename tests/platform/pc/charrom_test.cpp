// The character generator: every code has a glyph at every cell size, the
// line-drawing and block characters join their neighbours, and the 9-pixel
// cells follow the monochrome adapter's rule.
#include "platform/pc/charrom.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// The heights that have glyphs of their own. Other cell heights borrow one of these, as the
// nearest-height test below spells out.
constexpr std::array<int, 3> kHeights{pc::kCgaGlyphHeight, pc::kEgaGlyphHeight, pc::kVgaGlyphHeight};

// Character codes of code page 437. The lower and upper halves, and likewise the left and right
// halves, add up to the full block.
constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kLowerHalf = 0xDC;
constexpr uint8_t kLeftHalf = 0xDD;
constexpr uint8_t kRightHalf = 0xDE;
constexpr uint8_t kUpperHalf = 0xDF;
constexpr uint8_t kSingleHorizontal = 0xC4;
constexpr uint8_t kDoubleHorizontal = 0xCD;
constexpr uint8_t kDoubleVertical = 0xBA;
constexpr uint8_t kDoubleTopLeft = 0xC9;
constexpr uint8_t kDoubleTopRight = 0xBB;
constexpr uint8_t kDoubleBottomLeft = 0xC8;
constexpr uint8_t kDoubleBottomRight = 0xBC;

// Builds the text that failure messages share, so that a failing pass of the nested loops can be
// identified.
std::string describe(int width, int height, int code) {
  return "code " + std::to_string(code) + " in a " + std::to_string(width) + "x" + std::to_string(height) + " cell";
}

// The pixels of a cell, row by row: cell[row][column], column 0 leftmost.
using Cell = std::vector<std::vector<bool>>;

// Unpacks a cell through glyphRow rather than glyph, so a 9-pixel cell includes its ninth column.
// Bits are right-aligned: the last column is bit 0, and column 0 is bit 7 or bit 8 depending on
// the width.
Cell cellOf(int width, int height, uint8_t code) {
  Cell cell(static_cast<size_t>(height), std::vector<bool>(static_cast<size_t>(width)));
  for (int r = 0; r < height; ++r) {
    const uint16_t bits = pc::glyphRow(width, height, code, r);
    for (int c = 0; c < width; ++c)
      cell[static_cast<size_t>(r)][static_cast<size_t>(c)] = ((bits >> (width - 1 - c)) & 1) != 0;
  }
  return cell;
}

// The pixels along one edge of a cell.
std::vector<bool> leftEdge(const Cell& cell) {
  // One entry per pixel row, from the top down, so the right edge of one cell can be compared
  // directly with the left edge of another of the same height.
  std::vector<bool> e;
  for (const auto& row : cell) e.push_back(row.front());
  return e;
}
std::vector<bool> rightEdge(const Cell& cell) {
  std::vector<bool> e;
  for (const auto& row : cell) e.push_back(row.back());
  return e;
}
// One entry per pixel column, from the left, so these two compare with each other for cells of
// equal width. The cell must have at least one row.
std::vector<bool> topEdge(const Cell& cell) { return cell.front(); }
std::vector<bool> bottomEdge(const Cell& cell) { return cell.back(); }

bool anySet(const std::vector<bool>& v) {
  for (bool b : v) {
    if (b) return true;
  }
  return false;
}

TEST(CharRom, EveryCodeHasAGlyphAtEverySizeAndOnlyTheBlankCodesAreBlank) {
  // The comparison below works both ways: these codes must be blank, and a blank glyph at any
  // other code fails as well.
  const std::set<int> blankByNature{0x00, 0x20, 0xFF};
  for (int height : kHeights) {
    // The counter is an int because a uint8_t would wrap from 255 back to 0.
    for (int code = 0; code < pc::kGlyphCount; ++code) {
      const auto rows = pc::glyph(height, static_cast<uint8_t>(code));
      ASSERT_EQ(rows.size(), static_cast<size_t>(height)) << describe(8, height, code);
      bool blank = true;
      for (uint8_t b : rows) blank = blank && b == 0;
      EXPECT_EQ(blank, blankByNature.count(code) == 1) << describe(8, height, code);
    }
  }
}

TEST(CharRom, OtherCellHeightsUseTheNearestGlyphHeight) {
  struct Case {
    int cellHeight;
    int glyphHeight;
  };
  // The cases put the limits at 12 and 16. Height 11 is equally far from 8 and 14, and 15 equally
  // far from 14 and 16; both take the smaller glyph. Zero and negative heights take the smallest,
  // and large ones the 16-row glyph.
  const std::array<Case, 10> cases{
      {{-3, 8}, {0, 8}, {8, 8}, {11, 8}, {12, 14}, {14, 14}, {15, 14}, {16, 16}, {19, 16}, {200, 16}}};
  for (const auto& c : cases) {
    EXPECT_EQ(pc::glyphHeightFor(c.cellHeight), c.glyphHeight) << "cell height " << c.cellHeight;
    EXPECT_EQ(pc::glyph(c.cellHeight, 'A').size(), static_cast<size_t>(c.glyphHeight))
        << "cell height " << c.cellHeight;
  }
  // A 15-row cell uses the 14-row glyph, whose rows are 0 to 13. Row 14 is inside the cell but has
  // no glyph data, so even the full block gives 0 there.
  EXPECT_EQ(pc::glyphRow(8, 15, kFullBlock, 14), 0) << "a row past the 14-row glyph is blank";
  // Row numbers outside the glyph give 0 at both ends instead of reading past the data.
  EXPECT_EQ(pc::glyphRow(8, 14, kFullBlock, -1), 0);
  EXPECT_EQ(pc::glyphRow(8, 14, kFullBlock, 14), 0);
}

TEST(CharRom, BlockCharactersFillTheirPartOfTheCell) {
  for (int width : {8, 9}) {
    for (int height : kHeights) {
      // The 9-pixel cell is tested at the 14-row height alone, the one used by the monochrome
      // adapter.
      if (width == pc::kWideGlyphWidth && height != pc::kEgaGlyphHeight) continue;
      // One bit for each pixel column: 0xFF for width 8 and 0x1FF for width 9.
      const uint16_t full = static_cast<uint16_t>((1u << width) - 1);
      for (int r = 0; r < height; ++r) {
        const auto what = describe(width, height, kFullBlock) + ", row " + std::to_string(r);
        EXPECT_EQ(pc::glyphRow(width, height, kFullBlock, r), full) << what;
        // The halves meet without a gap or an overlap.
        const uint16_t upper = pc::glyphRow(width, height, kUpperHalf, r);
        const uint16_t lower = pc::glyphRow(width, height, kLowerHalf, r);
        // The OR finds a gap between the halves and the AND finds an overlap. Together they prove
        // that each pixel belongs to exactly one half.
        EXPECT_EQ(upper | lower, full) << what;
        EXPECT_EQ(upper & lower, 0) << what;
        // A row lies wholly in one half, so the split between upper and lower is a straight
        // horizontal line.
        EXPECT_TRUE(upper == 0 || upper == full) << what;
        const uint16_t left = pc::glyphRow(width, height, kLeftHalf, r);
        const uint16_t right = pc::glyphRow(width, height, kRightHalf, r);
        // At width 9 this also covers the ninth column, which has to belong to exactly one of the
        // two halves.
        EXPECT_EQ(left | right, full) << what;
        EXPECT_EQ(left & right, 0) << what;
        EXPECT_EQ(left, pc::glyphRow(width, height, kLeftHalf, 0)) << what << ": the left half is one column band";
      }
      // The checks in the loop would still pass with the upper and lower glyphs swapped. The first
      // and last rows settle which one is which.
      EXPECT_EQ(pc::glyphRow(width, height, kUpperHalf, 0), full) << describe(width, height, kUpperHalf);
      EXPECT_EQ(pc::glyphRow(width, height, kLowerHalf, height - 1), full) << describe(width, height, kLowerHalf);
    }
  }
}

// The shades repeat without a seam from one cell to the next below: each
// pattern is a few rows long and its length divides the cell height.
TEST(CharRom, ShadesTileWithoutASeam) {
  // The limit also catches a glyph that never repeats: the search then ends with period equal to
  // height, which the remainder check alone would accept.
  constexpr int kLongestPattern = 4;
  for (int height : kHeights) {
    for (uint8_t code : {uint8_t{0xB0}, uint8_t{0xB1}, uint8_t{0xB2}}) {
      const auto rows = pc::glyph(height, code);
      int period = 1;
      // Finds the shortest period by comparing each row with the one a period earlier. Rows
      // alternating between two patterns fail at 1 and stop at 2.
      for (; period < height; ++period) {
        bool repeats = true;
        for (int r = period; r < height; ++r) {
          repeats = repeats && rows[static_cast<size_t>(r)] == rows[static_cast<size_t>(r - period)];
        }
        if (repeats) break;
      }
      EXPECT_LE(period, kLongestPattern) << describe(8, height, code);
      // A remainder would break the pattern at the cell below. A period of 4 fits 8 and 16 rows
      // but leaves 2 over in 14, so the 14-row glyph needs a shorter one.
      EXPECT_EQ(height % period, 0) << describe(8, height, code) << ": the pattern repeats every " << period << " rows";
    }
  }
}

// Which way each line-drawing character reaches out of its cell: 0 none,
// 1 single line, 2 double line (from the characters' Unicode names).
struct Arms {
  uint8_t code;
  // The tests use these values in two ways: zero or not tells whether the edge is lit at all, and
  // equal or not tells whether two neighbours must match.
  int up, down, left, right;
};
// Covers the 40 codes from B3h to DAh without a gap. For example, B5h has single lines up and
// down, a double line to the left and nothing to the right.
constexpr std::array<Arms, 40> kBoxArms{{
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
}};

struct CellSize {
  int width;
  int height;
};
// In the 9x14 cell the right edge is the ninth column, so joins to the right depend on that column
// repeating the eighth.
constexpr std::array<CellSize, 4> kCellSizes{{{8, 8}, {8, 14}, {8, 16}, {9, 14}}};

// Every pair of line characters that meet side by side or one above the
// other continues the same line across the cell edge, and a side without
// an arm stays empty.
TEST(CharRom, LineDrawingCharactersJoinTheirNeighbours) {
  for (const auto& size : kCellSizes) {
    for (const auto& a : kBoxArms) {
      const Cell ca = cellOf(size.width, size.height, a.code);
      // Checked in both directions: an arm must reach the very edge of the cell, and a side
      // without an arm must not touch it.
      EXPECT_EQ(anySet(rightEdge(ca)), a.right != 0) << describe(size.width, size.height, a.code) << ", right edge";
      EXPECT_EQ(anySet(leftEdge(ca)), a.left != 0) << describe(size.width, size.height, a.code) << ", left edge";
      EXPECT_EQ(anySet(topEdge(ca)), a.up != 0) << describe(size.width, size.height, a.code) << ", top edge";
      EXPECT_EQ(anySet(bottomEdge(ca)), a.down != 0) << describe(size.width, size.height, a.code) << ", bottom edge";
      // The inner loop runs over the whole table, so each pair occurs in both orders. Testing only
      // the right and bottom edges of the first character therefore covers the left and top ones
      // too.
      for (const auto& b : kBoxArms) {
        const Cell cb = cellOf(size.width, size.height, b.code);
        const std::string pair =
            describe(size.width, size.height, a.code) + " beside/above code " + std::to_string(b.code);
        // Equal arms must light the same pixel rows, not merely the same number: C4h beside C5h
        // continues one single line at one height.
        if (a.right != 0 && a.right == b.left) {
          EXPECT_EQ(rightEdge(ca), leftEdge(cb)) << pair;
        }
        // A single arm against a double one must differ at the edge, as C4h beside CDh does.
        // Otherwise the two line styles could not be told apart there.
        if (a.right != 0 && b.left != 0 && a.right != b.left) {
          EXPECT_NE(rightEdge(ca), leftEdge(cb)) << pair;
        }
        if (a.down != 0 && a.down == b.up) {
          EXPECT_EQ(bottomEdge(ca), topEdge(cb)) << pair;
        }
        if (a.down != 0 && b.up != 0 && a.down != b.up) {
          EXPECT_NE(bottomEdge(ca), topEdge(cb)) << pair;
        }
      }
    }
  }
}

// The double frame the menus draw: corners, horizontal and vertical sides.
TEST(CharRom, DoubleFrameCornersMeetTheirSides) {
  for (const auto& size : kCellSizes) {
    // Fetches a cell at the size of the current pass, so all the pieces compared below have the
    // same dimensions.
    auto at = [&](uint8_t code) { return cellOf(size.width, size.height, code); };
    const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
    const Cell h = at(kDoubleHorizontal);
    const Cell v = at(kDoubleVertical);
    EXPECT_EQ(rightEdge(at(kDoubleTopLeft)), leftEdge(h)) << where << ": top left corner, then the top side";
    EXPECT_EQ(rightEdge(h), leftEdge(at(kDoubleTopRight))) << where << ": the top side, then the top right corner";
    EXPECT_EQ(rightEdge(at(kDoubleBottomLeft)), leftEdge(h)) << where << ": bottom left corner, then the bottom side";
    EXPECT_EQ(rightEdge(h), leftEdge(at(kDoubleBottomRight))) << where << ": the bottom side, then its corner";
    EXPECT_EQ(bottomEdge(at(kDoubleTopLeft)), topEdge(v)) << where << ": top left corner over the left side";
    EXPECT_EQ(bottomEdge(at(kDoubleTopRight)), topEdge(v)) << where << ": top right corner over the right side";
    EXPECT_EQ(bottomEdge(v), topEdge(at(kDoubleBottomLeft))) << where << ": the left side over its corner";
    EXPECT_EQ(bottomEdge(v), topEdge(at(kDoubleBottomRight))) << where << ": the right side over its corner";
    // Matching edges alone would also hold for a frame of single lines, so the lines themselves
    // are counted. The left edge of the horizontal side must have exactly two lit rows.
    int lines = 0;
    for (bool b : leftEdge(h)) lines += b ? 1 : 0;
    EXPECT_EQ(lines, 2) << where << ": a double line is two pixel rows";
    lines = 0;
    for (bool b : topEdge(v)) lines += b ? 1 : 0;
    // This is only a lower limit, because a vertical line may be more than one pixel wide and then
    // lights more than two columns.
    EXPECT_GE(lines, 2) << where;
  }
}

TEST(CharRom, NinthColumnRepeatsTheEighthOnlyForLineGraphics) {
  constexpr int kMono = pc::kEgaGlyphHeight;
  for (int code = 0; code < pc::kGlyphCount; ++code) {
    const bool lineGraphics = code >= pc::kLineGraphicsFirst && code <= pc::kLineGraphicsLast;
    for (int r = 0; r < kMono; ++r) {
      const uint16_t narrow = pc::glyphRow(8, kMono, static_cast<uint8_t>(code), r);
      const uint16_t wide = pc::glyphRow(9, kMono, static_cast<uint8_t>(code), r);
      const std::string what = describe(9, kMono, code) + ", row " + std::to_string(r);
      // The wide row is the narrow one shifted left by a bit, with the ninth column added as bit
      // 0. This is an ASSERT because the next check relies on that layout.
      ASSERT_EQ(wide >> 1, narrow) << what << ": the eight glyph columns come first";
      // Bit 0 of the narrow row is the eighth column. A narrow row of 0xFF becomes 0x1FF for a
      // line character and 0x1FE for any other code.
      EXPECT_EQ(wide & 1, lineGraphics ? (narrow & 1) : 0) << what;
    }
  }
  // The single horizontal line reaches the ninth column; a letter does not.
  bool lineReaches = false;
  bool letterReaches = false;
  for (int r = 0; r < kMono; ++r) {
    lineReaches = lineReaches || (pc::glyphRow(9, kMono, kSingleHorizontal, r) & 1) != 0;
    letterReaches = letterReaches || (pc::glyphRow(9, kMono, 'A', r) & 1) != 0;
  }
  EXPECT_TRUE(lineReaches);
  EXPECT_FALSE(letterReaches);
  EXPECT_EQ(pc::glyphRow(9, kMono, kFullBlock, 0), 0x1FF);
  EXPECT_EQ(pc::glyphRow(8, kMono, kFullBlock, 0), 0xFF) << "any width but 9 is the 8-pixel glyph";
  // A width of 12 yields eight bits as well; the row is neither stretched nor padded with lit
  // pixels.
  EXPECT_EQ(pc::glyphRow(12, kMono, kFullBlock, 0), 0xFF);
}

}  // namespace
