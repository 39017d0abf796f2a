// Linux console fonts (PSF version 1 and 2) with their Unicode tables, as
// the font generator reads them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fontgen {

struct PsfFont {
  int version = 0;  // 1 or 2
  int width = 0;    // pixels
  int height = 0;   // rows
  int glyphCount = 0;
  int bytesPerRow = 0;           // (width + 7) / 8
  std::vector<uint8_t> bitmaps;  // glyphCount x height x bytesPerRow, bit 7 of each byte leftmost
  bool hasUnicodeTable = false;
  // The glyph each single Unicode character is drawn with. A character that
  // the table lists for more than one glyph keeps the first one; sequences
  // (a base character with combining marks) are left out.
  std::map<char32_t, int> glyphOf;

  // The row bytes of one glyph (height x bytesPerRow). The index is not
  // checked against glyphCount.
  std::span<const uint8_t> glyph(int index) const {
    const size_t size = static_cast<size_t>(height) * static_cast<size_t>(bytesPerRow);
    return std::span<const uint8_t>(bitmaps).subspan(static_cast<size_t>(index) * size, size);
  }
};

// Parses a whole (uncompressed) PSF file. Every length and offset is checked
// against the data, so a damaged or hostile file gives nullopt and a reason
// in *error (when error is not null), never a read outside the data.
std::optional<PsfFont> parsePsf(std::span<const uint8_t> data, std::string* error);

// Reads a PSF file, gzip-compressed or not, and parses it. A file that
// cannot be read, or inflates to more than kMaxPsfBytes, is refused.
std::optional<PsfFont> readPsfFile(const std::filesystem::path& path, std::string* error);

inline constexpr size_t kMaxPsfBytes = 4u << 20;

}  // namespace fontgen
