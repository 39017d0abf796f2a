/*
 * Finds a character's pixel rows by reducing the cell height to one of three table heights,
 * slicing that table by code, and widening the row for nine-pixel cells.
 */
#include "platform/pc/charrom.hpp"

namespace pc {

int glyphHeightFor(int cellHeight) {
  // Halfway points between the three heights; a tie goes to the smaller.
  constexpr int kLastForCga = (kCgaGlyphHeight + kEgaGlyphHeight) / 2;  // 11
  constexpr int kLastForEga = (kEgaGlyphHeight + kVgaGlyphHeight) / 2;  // 15
  if (cellHeight <= kLastForCga) return kCgaGlyphHeight;
  if (cellHeight <= kLastForEga) return kEgaGlyphHeight;
  // There is no upper limit: a 20-line cell gets 16 rows, and glyphRow() returns 0 for rows 16 to
  // 19.
  return kVgaGlyphHeight;
}

std::span<const uint8_t> glyph(int cellHeight, uint8_t code) {
  const int height = glyphHeightFor(cellHeight);
  // Code 255 at height 14 starts at 3570 and ends at 3584, exactly the table's size, so no code
  // overruns it.
  const size_t at = static_cast<size_t>(code) * static_cast<size_t>(height);
  const size_t size = static_cast<size_t>(height);
  switch (height) {
    case kCgaGlyphHeight: return std::span<const uint8_t>(charrom_data::kRows8).subspan(at, size);
    case kEgaGlyphHeight: return std::span<const uint8_t>(charrom_data::kRows14).subspan(at, size);
    default: return std::span<const uint8_t>(charrom_data::kRows16).subspan(at, size);
  }
}

uint16_t glyphRow(int cellWidth, int cellHeight, uint8_t code, int row) {
  const auto rows = glyph(cellHeight, code);
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return 0;
  const uint8_t bits = rows[static_cast<size_t>(row)];
  if (cellWidth != kWideGlyphWidth) return bits;
  const bool repeatsEighth = code >= kLineGraphicsFirst && code <= kLineGraphicsLast;
  const uint16_t ninth = repeatsEighth ? (bits & 1u) : 0u;
  // A row of FFh becomes 1FFh for code C4h but 1FEh for code 41h.
  return static_cast<uint16_t>((bits << 1) | ninth);
}

}  // namespace pc
