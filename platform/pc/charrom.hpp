// The display adapters' character generator: a glyph for every code 0-255
// at the three cell heights of the PC adapters (8 rows on the CGA, 14 on the
// EGA and the monochrome adapters, 16 on the VGA and MCGA), 8 pixels wide,
// and the 9-pixel cells of the monochrome adapters.
//
// Where the glyphs come from (tools/fontgen builds the table from Debian's
// console-data fonts at build time):
// - 16 rows: the code page 437 font default8x16, glyph for glyph.
// - 14 and 8 rows: for each code, the first font of that height whose
//   Unicode table maps the code's character (code page 437, with the PC
//   glyphs for 01h-1Fh and 7Fh). Fonts are asked in this order: names
//   starting "cp437", "default", "alt-", "cp850-", "cp865-", "cp857-",
//   "Cyr_a", "ruscii_", "koi8u_", "iso" (fonts of the PC's own drawing
//   first), then all others; by name within each group. Fonts without a
//   Unicode table are not used. The line-drawing characters B3h-DAh other
//   than the four plain lines are taken only from a font that draws those
//   plain lines (C4h, CDh, B3h, BAh) exactly like the glyphs chosen for
//   them, so that frames never mix two line designs. (Among the 8-row fonts
//   the IBM-style Cyrillic ones draw one-pixel lines, so 18 of these
//   characters are derived at 8 rows.) The Cyrillic fonts "Cyr_a..." are
//   not used for FCh (superscript n): their table maps it to their numero
//   sign.
// - A code that no font has at 14 or 8 rows is derived from its 16-row
//   glyph. 14 rows: rows 0-12 of the 16-row glyph, then row 14 (rows 13 and
//   15, below the baseline, are dropped), so box-drawing lines keep the
//   rows the 14-row fonts use and vertical lines run from edge to edge.
//   8 rows: row n is the OR of a band of 16-row rows: 0-1, 2-3, 4-5, 6, 7,
//   8-9, 10-11, 12-15; a single horizontal line (16-row row 7) lands on row
//   4 and double lines (rows 5 and 7) on rows 2 and 4, where the 8-row
//   fonts of the PC's design have them.
// - Codes 00h and FFh are blank at 8 and 14 rows, as in the 16-row font.
// - 9x14 cells (MDA, Hercules, EGA on a monochrome display) use the 14-row
//   glyphs with a ninth column on the right, see glyphRow().
// The generated table names the source of each glyph.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

inline constexpr int kGlyphCount = 256;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kWideGlyphWidth = 9;  // the monochrome adapters' cells
inline constexpr int kCgaGlyphHeight = 8;
inline constexpr int kEgaGlyphHeight = 14;
inline constexpr int kVgaGlyphHeight = 16;

// The line-drawing range in which a 9-pixel cell repeats its eighth column
// in the ninth.
inline constexpr uint8_t kLineGraphicsFirst = 0xC0;
inline constexpr uint8_t kLineGraphicsLast = 0xDF;

// The glyph height used for a cell height: 8, 14 or 16. Other heights get
// the nearest of these; a height halfway between two gets the smaller one,
// so the glyph never runs past the cell.
int glyphHeightFor(int cellHeight);

// The rows of a code's glyph, top row first, bit 7 the leftmost pixel. The
// span has glyphHeightFor(cellHeight) bytes, which is cellHeight itself for
// 8, 14 and 16. The data is static and lives for the whole program.
std::span<const uint8_t> glyph(int cellHeight, uint8_t code);

// One row of a code's glyph in a cell cellWidth pixels wide: bit
// cellWidth - 1 is the leftmost pixel. cellWidth 9 adds a ninth column on
// the right that is blank, except for codes C0h-DFh, where it repeats the
// eighth, so that horizontal lines and blocks join the next cell as on the
// monochrome adapter; any other width gives the 8-pixel glyph. The glyph
// is that of glyph(cellHeight, code); a row outside it (negative, or past
// its height) is blank.
uint16_t glyphRow(int cellWidth, int cellHeight, uint8_t code, int row);

// The tables themselves, written by tools/fontgen at build time: each glyph
// is height consecutive bytes, code 0 first. Use glyph() and glyphRow().
namespace charrom_data {
extern const std::array<uint8_t, kGlyphCount * kCgaGlyphHeight> kRows8;
extern const std::array<uint8_t, kGlyphCount * kEgaGlyphHeight> kRows14;
extern const std::array<uint8_t, kGlyphCount * kVgaGlyphHeight> kRows16;
}  // namespace charrom_data

}  // namespace pc
