// Text in graphics modes: cell sizes and placement, opaque cells, the
// cursor, wrapping at the last column and scrolling at the last row.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "platform/pc/charrom.hpp"
#include "tests/platform/graphics/rig.hpp"

namespace {

using graphics::Coord;
using graphics_test::Rig;

// True when the cell at (row, column) (1-based) shows `code` in `fg` on 0.
::testing::AssertionResult cellShows(const Rig& rig, int row, int column, uint8_t code, int fg) {
  // Row and column are 1-based and become 0-based pixel origins: row 3, column 5 in 8x8 cells
  // starts at x = 32, y = 16. A mode must already be set, because info() is dereferenced here.
  const graphics::ModeInfo& m = *rig.g.info();
  const int x0 = (column - 1) * m.cellWidth;
  const int y0 = (row - 1) * m.cellHeight;
  // The second condition stops at the bottom of the surface, so a last text row that is cut off by
  // the screen height is compared just as far as it is visible.
  for (int r = 0; r < m.cellHeight && y0 + r < m.height; ++r) {
    const uint16_t bits = pc::glyphRow(m.cellWidth, m.cellHeight, code, r);
    for (int c = 0; c < m.cellWidth; ++c) {
      // The leftmost pixel is the highest of the cellWidth bits: in a 9-pixel cell, column 0 is
      // bit 8 and column 8 is bit 0. Unlit glyph pixels must be 0, so leftovers from earlier
      // drawing fail too.
      const int want = (bits >> (m.cellWidth - 1 - c)) & 1 ? fg : 0;
      const int got = rig.at(x0 + c, y0 + r);
      if (got != want) {
        return ::testing::AssertionFailure() << "code " << int(code) << " at row " << row << " column " << column
                                             << ": pixel (" << c << "," << r << ") is " << got << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Each mode gets a fresh rig, since the lit-pixel count at the end covers the whole surface and
// would include anything drawn earlier.
TEST(GraphicsText, CellsPerModeAtTheCursor) {
  struct Case {
    int mode;
    int cellW, cellH, columns, rows;
  };
  const Case cases[] = {{1, 8, 8, 40, 25},   {2, 8, 8, 80, 25},   {3, 9, 14, 80, 25},  {9, 8, 14, 80, 25},
                        {10, 8, 14, 80, 25}, {11, 8, 16, 80, 30}, {12, 8, 16, 80, 30}, {13, 8, 8, 40, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Rig rig(Rig::adapterFor(c.mode));
    // This has to be an ASSERT, because the next line dereferences info(). A failure leaves the
    // whole test, so later modes are not tried.
    ASSERT_TRUE(rig.g.setMode(c.mode));
    const graphics::ModeInfo& m = *rig.g.info();
    EXPECT_EQ(m.cellWidth, c.cellW);
    EXPECT_EQ(m.cellHeight, c.cellH);
    EXPECT_EQ(m.textColumns, c.columns);
    EXPECT_EQ(m.textRows, c.rows);
    rig.g.locate(3, 5);
    // C9h has a double line to the right, so in mode 3 its ninth pixel column is lit, while that
    // of the letter stays blank.
    rig.g.print("A\xC9", false);
    const int fg = rig.g.foreground();
    EXPECT_TRUE(cellShows(rig, 3, 5, 'A', fg));
    EXPECT_TRUE(cellShows(rig, 3, 6, 0xC9, fg));
    EXPECT_EQ(rig.g.row(), 3);
    EXPECT_EQ(rig.g.column(), 7);
    // Nothing outside the two cells.
    int lit = 0;
    // Both cells are already known to match, so an equal total proves that no pixel is lit
    // anywhere else.
    for (uint8_t p : rig.g.surface().pixels) lit += p != 0 ? 1 : 0;
    int expected = 0;
    for (uint8_t code : {uint8_t{'A'}, uint8_t{0xC9}}) {
      for (int r = 0; r < c.cellH; ++r) expected += std::popcount(pc::glyphRow(c.cellW, c.cellH, code, r));
    }
    EXPECT_EQ(lit, expected);
  }
}

TEST(GraphicsText, HerculesCellsRepeatTheEighthColumnForLineCharacters) {
  Rig rig(pc::AdapterKind::Hercules);
  ASSERT_TRUE(rig.g.setMode(3));
  rig.g.print("\xC4\xC4-", false);
  // The single line of C4h runs on through the ninth column into the next
  // cell; the hyphen's cell ends blank in its ninth.
  int lineRow = -1;
  // Columns 0 and 7 are the outer glyph columns of the first cell, so a row lit in both is taken
  // as the line. If none is found, the ASSERT keeps row -1 from being read.
  for (int y = 0; y < 14; ++y) {
    if (rig.at(0, y) == 1 && rig.at(7, y) == 1) lineRow = y;
  }
  ASSERT_GE(lineRow, 0);
  // Two 9-pixel cells cover x = 0 to 17, with their ninth columns at 8 and 17. The hyphen's cell
  // starts at 18, so its ninth column is 26.
  for (int x = 0; x < 18; ++x) EXPECT_EQ(rig.at(x, lineRow), 1) << x;
  for (int y = 0; y < 14; ++y) EXPECT_EQ(rig.at(26, y), 0) << y;
}

TEST(GraphicsText, CellsAreOpaqueAndUseTheForeground) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  // The background is filled with 4 because on an empty screen a cell that left its unlit pixels
  // alone would look the same as an opaque one.
  rig.g.filledBox(Coord{0, 0}, Coord{639, 479}, 4);
  // The second argument is 1, yet cellShows expects 0 around the letter: that value is not painted
  // into the cell.
  rig.g.setColours(14, 1);
  rig.g.locate(2, 2);
  rig.g.print("M", false);
  EXPECT_TRUE(cellShows(rig, 2, 2, 'M', 14));
  // Cell (2, 2) starts at x = 8, y = 16, so x = 7 is the last pixel column of its left neighbour.
  EXPECT_EQ(rig.at(7, 16), 4) << "the cell before is untouched";
  // Expecting 15 means that 40 is limited to the highest colour; taken modulo 16 it would give 8.
  rig.g.setColours(40, 0);  // mapped like any colour
  rig.g.print("M", false);
  EXPECT_TRUE(cellShows(rig, 2, 3, 'M', 15));
  // The two letters left the cursor in column 4. The blanks must overwrite the fill colour in
  // columns 4 and 5 and move the cursor on to 6.
  rig.g.printBlanks(2);
  EXPECT_TRUE(cellShows(rig, 2, 4, ' ', 15));
  EXPECT_TRUE(cellShows(rig, 2, 5, ' ', 15));
  EXPECT_EQ(rig.g.column(), 6);
}

TEST(GraphicsText, WrapsBeforeTheNextCharacterAndNewLineAddsNoBlankLine) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.print(std::string(80, 'x'), false);
  EXPECT_EQ(rig.g.row(), 1);
  EXPECT_EQ(rig.g.column(), 80) << "the cursor waits in the last column";
  // The wrap left pending by the 80th character happens now, so the y lands in row 2, column 1.
  rig.g.print("y", false);
  EXPECT_TRUE(cellShows(rig, 2, 1, 'y', 15));
  EXPECT_EQ(rig.g.row(), 2);
  EXPECT_EQ(rig.g.column(), 2);
  rig.g.locate(5, 1);
  // The pending wrap and the requested new line count as one: the cursor goes from row 5 to row 6,
  // not 7.
  rig.g.print(std::string(80, 'x'), true);
  EXPECT_EQ(rig.g.row(), 6);
  EXPECT_EQ(rig.g.column(), 1);
  rig.g.print("a\tb\r\nc", false);
  EXPECT_TRUE(cellShows(rig, 6, 9, 'b', 15)) << "tab to column 9";
  EXPECT_TRUE(cellShows(rig, 8, 1, 'c', 15)) << "CR and LF each start a line";
}

TEST(GraphicsText, ANewLineOnTheLastRowScrollsTheScreenUp) {
  // These modes cover 16, 14 and 8 pixel cell heights as well as 9-pixel wide cells, so the scroll
  // distance must follow the mode.
  for (int mode : {12, 9, 1, 3}) {
    SCOPED_TRACE(mode);
    Rig rig(Rig::adapterFor(mode));
    ASSERT_TRUE(rig.g.setMode(mode));
    const graphics::ModeInfo& m = *rig.g.info();
    rig.g.locate(2, 1);
    rig.g.print("Q", false);
    // The point lies on the third pixel line of text row 4 and must rise by one cell height: in
    // mode 12 from y = 50 to y = 34.
    rig.g.pset(Coord{100, double(m.cellHeight * 3 + 2)}, 1);  // drawing scrolls with the text
    rig.g.locate(m.textRows, 1);
    rig.g.print("Z", true);
    EXPECT_EQ(rig.g.row(), m.textRows);
    EXPECT_TRUE(cellShows(rig, 1, 1, 'Q', rig.g.foreground()));
    EXPECT_EQ(rig.at(100, m.cellHeight * 2 + 2), 1);
    EXPECT_EQ(rig.at(100, m.cellHeight * 3 + 2), 0);
    EXPECT_TRUE(cellShows(rig, m.textRows - 1, 1, 'Z', rig.g.foreground()));
    EXPECT_TRUE(cellShows(rig, m.textRows, 1, ' ', rig.g.foreground())) << "the new last row is blank";
    // Wrapping on the last row scrolls as well.
    rig.g.locate(m.textRows, m.textColumns);
    // The A fills the last cell without scrolling. The B triggers the pending wrap, which moves
    // the A up a row and puts the B in column 1.
    rig.g.print("AB", false);
    EXPECT_TRUE(cellShows(rig, m.textRows - 1, m.textColumns, 'A', rig.g.foreground()));
    EXPECT_TRUE(cellShows(rig, m.textRows, 1, 'B', rig.g.foreground()));
  }
}

// printBlanks(n) must leave the screen and the cursor exactly as printing n
// blanks one by one does, also past a screenful, where it takes a short cut.
TEST(GraphicsText, BlanksBeyondAScreenfulEndWhereEveryBlankWouldHaveLeftTheCursor) {
  struct Case {
    int mode;
    int row, column;  // where the blanks start
    int count;
  };
  // The counts end at different wrap states. In mode 12, 2403 blanks from the top left end in
  // column 4 of the last row, while 2480 end in column 80 with a wrap pending. The two mode 9
  // cases lie exactly at a screenful of 2000 and one below it.
  const Case cases[] = {
      {12, 1, 1, 80 * 30 + 3},  {12, 1, 1, 80 * 30 + 80},   {12, 30, 80, 80 * 30 + 1}, {12, 13, 41, 5 * 80 * 30 + 37},
      {13, 7, 3, 40 * 25 + 39}, {13, 25, 40, 40 * 25 + 40}, {9, 2, 79, 80 * 25},       {9, 2, 79, 80 * 25 - 1},
      {1, 1, 1, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " from row " + std::to_string(c.row) + " column " +
                 std::to_string(c.column) + ", " + std::to_string(c.count) + " blanks");
    Rig shortCut(Rig::adapterFor(c.mode));
    Rig oneByOne(Rig::adapterFor(c.mode));
    for (Rig* rig : {&shortCut, &oneByOne}) {
      ASSERT_TRUE(rig->g.setMode(c.mode));
      // Three rows of text give the blanks something to erase, so pixels left behind by the short
      // cut show up in the comparison.
      rig->g.print(std::string(static_cast<size_t>(rig->g.info()->textColumns) * 3, 'x'), false);
      rig->g.locate(c.row, c.column);
    }
    shortCut.g.printBlanks(c.count);
    oneByOne.g.print(std::string(static_cast<size_t>(c.count), ' '), false);
    EXPECT_EQ(shortCut.g.row(), oneByOne.g.row());
    EXPECT_EQ(shortCut.g.column(), oneByOne.g.column());
    // A character after the blanks shows whether a wrap was still pending.
    shortCut.g.print("Q", false);
    oneByOne.g.print("Q", false);
    EXPECT_TRUE(std::ranges::equal(shortCut.g.surface().pixels, oneByOne.g.surface().pixels)) << "the screens differ";
    EXPECT_EQ(shortCut.g.row(), oneByOne.g.row());
    EXPECT_EQ(shortCut.g.column(), oneByOne.g.column());
  }
}

TEST(GraphicsText, LocateIsLimitedToTheScreen) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(13));
  // Row and column are limited separately, at both ends: 0 becomes 1 and 99 becomes 40, without an
  // error or a wrap.
  rig.g.locate(0, 99);
  EXPECT_EQ(rig.g.row(), 1);
  EXPECT_EQ(rig.g.column(), 40);
  rig.g.locate(26, -5);
  EXPECT_EQ(rig.g.row(), 25);
  EXPECT_EQ(rig.g.column(), 1);
  // The cursor stands in row 25 here, so the row check shows that clearing the screen also sends
  // the cursor home.
  rig.g.cls();
  EXPECT_EQ(rig.g.row(), 1);
  EXPECT_EQ(rig.g.column(), 1);
}

}  // namespace
