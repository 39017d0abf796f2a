// Font files (.GFN): the chart library's stroke fonts.
//
// A font file is a file of L-byte records. Record 1, the header, starts
// with L in decimal digits followed by anything that ends a number for text
// input (a comma, a blank, a line end); the rest of it is not read.
// Records 2 to 96 hold the glyphs of codes 32 to 126: a length byte n, then
// n glyph bytes (point pairs of the 16 x 16 design grid, drawchar.hpp),
// then padding. Nothing else is in the file: no count, no metrics.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/console/errors.hpp"

namespace charts {

inline constexpr int kFontGlyphs = 95;  // codes 32 .. 126
inline constexpr char kFontExtension[] = ".GFN";

struct FontFile {
  int recordLength = 0;
  std::array<std::string, kFontGlyphs> glyphs;  // element k: code 32 + k
  // Glyph records the file does not hold whole: missing ones read as empty
  // glyphs, a cut one keeps only the bytes that are there.
  int shortRecords = 0;
};

struct FontFileError {
  console::Error error;  // the run-time error that ends a program loading it
  std::string reason;
};

// Reads a font file's bytes. The header is read as text input reads a
// number (blanks and line ends skipped, the item up to a comma, blank or
// line end, its leading numeric part, a Ctrl-Z ending the text), rounded to
// an integer: anything but 1..32767 is an error, as is a header with no
// item at all. A length byte larger than the record's L - 1 data bytes (or
// than the bytes the file still holds) yields only the bytes present. Never
// throws, never reads outside `bytes`.
std::variant<FontFile, FontFileError> parseFontFile(std::span<const uint8_t> bytes);

// The longest font file worth reading: the header and 95 glyph records of
// the longest record length. Bytes after them are never looked at.
inline constexpr size_t kMaxFontFileBytes = size_t{kFontGlyphs + 1} * 32'767;

// Loads the font file `name` + ".GFN" (looked up as a DOS name: the current
// directory first, then the data folder) into slot CurrentFont of
// FontTable, glyph of code c at element c - 31; other slots and element 0
// are left alone. A missing file stops the program with "File not found",
// an unreadable one with "Path/File access error", a header that is no
// record length with "Illegal function call" ("Input past end of file" for
// an empty one), each naming the file. A file that ends before its last
// glyph record is loaded as far as it goes, with a warning on standard
// error naming it. A CurrentFont outside the table stops the program with
// "Subscript out of range".
void LoadFont(std::string_view name);

}  // namespace charts
