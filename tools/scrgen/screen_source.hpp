// Screen sources: an 80 x 25 text screen written as readable text (the
// characters in UTF-8 and a colour map of legend letters) and its memory-
// image file, the form in which showkit loads its start-up and about
// screens.
//
// A source is a sequence of lines (LF or CR LF):
//
//   any text                  commentary, up to the first section
//   [legend]
//   K=HH what it is           legend letter K names attribute HH (hex)
//   [characters]
//   |<80 characters>|         25 rows of the picture, in UTF-8
//   [colours]
//   |<80 legend letters>|     25 rows: the attribute of each cell
//
// Inside [legend] and after the colour map, blank lines and lines starting
// with ';' are ignored. The bars keep trailing blanks of a row visible and
// safe from editors that trim lines. A legend letter is any printable ASCII
// character except '|' and the blank. Every picture character must have a
// code in code page 437 (pc::unicodeToCp437); a blank is code 32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scrgen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr size_t kCellCount = static_cast<size_t>(kColumns) * kRows;
inline constexpr size_t kCellBytes = kCellCount * 2;

// The image data behind the 7-byte header: one word that the program does
// not use, then the cells.
inline constexpr size_t kUnusedWordBytes = 2;
inline constexpr size_t kImageDataBytes = kUnusedWordBytes + kCellBytes;  // 4002

// A screen: character byte then attribute byte for every cell, row by row.
struct Screen {
  std::array<uint8_t, kCellBytes> cells{};

  uint8_t character(int row, int column) const { return cells[index(row, column)]; }
  uint8_t attribute(int row, int column) const { return cells[index(row, column) + 1]; }
  // Rows and columns count from 1, as on the screen.
  static size_t index(int row, int column) {
    return (static_cast<size_t>(row - 1) * kColumns + static_cast<size_t>(column - 1)) * 2;
  }
};

// Where and why a source was refused. Lines and columns count from 1;
// columns count characters (Unicode code points), not bytes.
struct SourceError {
  int line = 0;
  int column = 0;
  std::string message;
};

// Reads a whole source. Never throws; any fault in the text is reported
// with its position, and the first fault found wins.
std::variant<Screen, SourceError> parseScreenSource(std::string_view text);

// The memory-image file of a screen: byte FDh, segment B800h, offset 0 and
// length 4002 (little-endian), then the unused word (0) and the cells.
std::vector<uint8_t> encodeMemoryImage(const Screen& screen);

// "file:line:column: message", the form compilers use, so editors can jump
// to the place.
std::string formatSourceError(std::string_view file, const SourceError& error);

}  // namespace scrgen
