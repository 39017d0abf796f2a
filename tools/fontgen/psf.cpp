/*
 * Turns the bytes of a PSF console font into a PsfFont. The file reader inflates the input into
 * one buffer under a size cap and hands it to parsePsf, which picks the version 1 or version 2
 * parser by signature. Both parsers run in the same order: header fields first, then the bitmaps,
 * then the optional Unicode table, because each step's start or length comes from the one before.
 * Failures travel up as false or nullopt, with the reason written once where the problem is found.
 */
#include "tools/fontgen/psf.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>

namespace fontgen {
namespace {

// PSF version 1: a 4-byte header, glyphs 8 pixels wide, 256 or 512 of them.
constexpr std::array<uint8_t, 2> kPsf1Magic{0x36, 0x04};
constexpr size_t kPsf1HeaderSize = 4;
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSequences = 0x04;
constexpr int kPsf1Width = 8;
constexpr int kPsf1SmallCount = 256;
constexpr int kPsf1LargeCount = 512;
constexpr uint16_t kPsf1Separator = 0xFFFF;      // ends one glyph's entries
constexpr uint16_t kPsf1SequenceStart = 0xFFFE;  // what follows are sequences

// PSF version 2: a header of eight little-endian 32-bit words.
constexpr std::array<uint8_t, 4> kPsf2Magic{0x72, 0xB5, 0x4A, 0x86};
constexpr size_t kPsf2HeaderSize = 32;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2SequenceStart = 0xFE;

// Sanity limits: no console font comes near them, and they keep every size
// computation far from overflow.
constexpr uint32_t kMaxGlyphs = 65536;
constexpr uint32_t kMaxDimension = 256;

// Returns false so that a bool helper can report and leave in one statement; the callers that
// return an optional ignore the result and return nullopt themselves.
bool fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

// Does no bounds check: the caller must have made sure that at + 4 bytes exist. Each byte is
// widened before its shift, so the top one never lands in a sign bit.
uint32_t le32(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) |
         (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// Copies the glyph bitmaps that start at `offset`; false when they do not
// fit in the data.
bool takeBitmaps(std::span<const uint8_t> data, size_t offset, PsfFont& font, std::string* error) {
  const size_t bytes =
      static_cast<size_t>(font.glyphCount) * static_cast<size_t>(font.height) * static_cast<size_t>(font.bytesPerRow);
  // The offset is compared first because the sizes are unsigned: with an offset past the end, the
  // subtraction would wrap to a huge value and the length test would pass.
  if (offset > data.size() || data.size() - offset < bytes) {
    return fail(error, "the glyph bitmaps run past the end of the file");
  }
  font.bitmaps.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                      data.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
  return true;
}

// emplace leaves an existing key alone, which is what makes the first glyph listed for a character
// win over later ones.
void mapCharacter(PsfFont& font, char32_t c, int glyph) { font.glyphOf.emplace(c, glyph); }

// Expects `at` to be no greater than data.size(), which holds once takeBitmaps has succeeded; the
// subtraction in the length test relies on it. The table has one entry list per glyph, in glyph
// order, so the bytes 41 00 FF FF at the start map U+0041 to glyph 0 and move on to glyph 1.
bool parsePsf1Table(std::span<const uint8_t> data, size_t at, PsfFont& font, std::string* error) {
  for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (data.size() - at < 2) return fail(error, "the Unicode table ends early");
      const uint16_t v = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
      at += 2;
      if (v == kPsf1Separator) break;
      if (v == kPsf1SequenceStart) {
        inSequences = true;
        continue;
      }
      // Values after the sequence marker are still read, to reach the separator, but not mapped:
      // they are parts of combinations, not characters the glyph stands for alone.
      if (!inSequences) mapCharacter(font, v, glyph);
    }
  }
  return true;
}

// Decodes one UTF-8 character at data[at]; advances `at`. False for a
// malformed, overlong or surrogate encoding.
bool decodeUtf8(std::span<const uint8_t> data, size_t& at, char32_t& out) {
  const uint8_t lead = data[at];
  int extra = 0;
  char32_t c = 0;
  // The smallest value that needs this many bytes; anything below it is an overlong form. C0 80
  // decodes to 0, under 0x80, and is refused.
  char32_t least = 0;
  if (lead < 0x80) {
    out = lead;
    ++at;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1Fu;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0Fu;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07u;
    least = 0x10000;
  } else {
    return false;
  }
  // The lead byte counts among the remaining bytes, so a three-byte character (extra = 2) needs at
  // least 3 left, and exactly 2 is already too few.
  if (data.size() - at <= static_cast<size_t>(extra)) return false;
  for (int i = 1; i <= extra; ++i) {
    const uint8_t b = data[at + static_cast<size_t>(i)];
    if ((b & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: E2 94 80 goes from 0x02 to 0x94 to 0x2500.
    c = (c << 6) | (b & 0x3Fu);
  }
  constexpr char32_t kSurrogateFirst = 0xD800;
  constexpr char32_t kSurrogateLast = 0xDFFF;
  constexpr char32_t kUnicodeLast = 0x10FFFF;
  if (c < least || c > kUnicodeLast || (c >= kSurrogateFirst && c <= kSurrogateLast)) return false;
  // Moved only on success, so after a failure `at` still points at the lead byte.
  at += static_cast<size_t>(extra) + 1;
  out = c;
  return true;
}

bool parsePsf2Table(std::span<const uint8_t> data, size_t at, PsfFont& font, std::string* error) {
  for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at >= data.size()) return fail(error, "the Unicode table ends early");
      const uint8_t b = data[at];
      // The two markers are tested before decoding. Neither 0xFF nor 0xFE can occur in UTF-8, so
      // they can't be mistaken for part of a character, and decodeUtf8 would reject them.
      if (b == kPsf2Separator) {
        ++at;
        break;
      }
      if (b == kPsf2SequenceStart) {
        ++at;
        inSequences = true;
        continue;
      }
      char32_t c = 0;
      if (!decodeUtf8(data, at, c)) return fail(error, "the Unicode table holds malformed UTF-8");
      if (!inSequences) mapCharacter(font, c, glyph);
    }
  }
  return true;
}

std::optional<PsfFont> parsePsf1(std::span<const uint8_t> data, std::string* error) {
  if (data.size() < kPsf1HeaderSize) {
    fail(error, "the header is cut short");
    return std::nullopt;
  }
  PsfFont font;
  font.version = 1;
  const uint8_t mode = data[2];
  font.width = kPsf1Width;
  font.height = data[3];
  font.bytesPerRow = 1;
  font.glyphCount = (mode & kPsf1Mode512) != 0 ? kPsf1LargeCount : kPsf1SmallCount;
  // Either bit announces a table. With neither set, glyphOf stays empty and bytes after the
  // bitmaps are ignored.
  font.hasUnicodeTable = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
  if (font.height == 0) {
    fail(error, "the glyphs have no rows");
    return std::nullopt;
  }
  if (!takeBitmaps(data, kPsf1HeaderSize, font, error)) return std::nullopt;
  if (font.hasUnicodeTable && !parsePsf1Table(data, kPsf1HeaderSize + font.bitmaps.size(), font, error)) {
    return std::nullopt;
  }
  return font;
}

std::optional<PsfFont> parsePsf2(std::span<const uint8_t> data, std::string* error) {
  if (data.size() < kPsf2HeaderSize) {
    fail(error, "the header is cut short");
    return std::nullopt;
  }
  const uint32_t headerSize = le32(data, 8);
  const uint32_t flags = le32(data, 12);
  const uint32_t count = le32(data, 16);
  const uint32_t glyphBytes = le32(data, 20);
  const uint32_t height = le32(data, 24);
  const uint32_t width = le32(data, 28);
  // The upper bound also guarantees that the bitmap offset lies within the data.
  if (headerSize < kPsf2HeaderSize || headerSize > data.size()) {
    fail(error, "the header size is out of range");
    return std::nullopt;
  }
  // Must come before the casts to int and the multiplications below, which rely on these limits to
  // stay in range.
  if (count == 0 || count > kMaxGlyphs || width == 0 || width > kMaxDimension || height == 0 ||
      height > kMaxDimension) {
    fail(error, "the glyph count or size is out of range");
    return std::nullopt;
  }
  PsfFont font;
  font.version = 2;
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  // Rows are padded to whole bytes: a width of 9 gives 16 / 8 = 2 bytes, so at height 16 the
  // header must state 32 bytes per glyph.
  font.bytesPerRow = static_cast<int>((width + 7) / 8);
  font.glyphCount = static_cast<int>(count);
  font.hasUnicodeTable = (flags & kPsf2HasTable) != 0;
  if (glyphBytes != height * static_cast<uint32_t>(font.bytesPerRow)) {
    fail(error, "the bytes per glyph do not match the glyph size");
    return std::nullopt;
  }
  // Starts at the header's own stated size rather than at 32, so a longer header is skipped over.
  if (!takeBitmaps(data, headerSize, font, error)) return std::nullopt;
  if (font.hasUnicodeTable && !parsePsf2Table(data, headerSize + font.bitmaps.size(), font, error)) {
    return std::nullopt;
  }
  return font;
}

// Lets unique_ptr close the file on every return path; it does not call the deleter for a null
// handle.
struct GzCloser {
  void operator()(gzFile_s* f) const { gzclose(f); }
};

}  // namespace

std::optional<PsfFont> parsePsf(std::span<const uint8_t> data, std::string* error) {
  // The size test keeps std::equal from reading past short or empty input.
  if (data.size() >= kPsf2Magic.size() && std::equal(kPsf2Magic.begin(), kPsf2Magic.end(), data.begin())) {
    return parsePsf2(data, error);
  }
  if (data.size() >= kPsf1Magic.size() && std::equal(kPsf1Magic.begin(), kPsf1Magic.end(), data.begin())) {
    return parsePsf1(data, error);
  }
  fail(error, "not a PSF font (no PSF1 or PSF2 signature)");
  return std::nullopt;
}

std::optional<PsfFont> readPsfFile(const std::filesystem::path& path, std::string* error) {
  // gzread reads plain files as they are, so uncompressed fonts work too.
  std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
  if (!file) {
    fail(error, "cannot open the file");
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  std::array<uint8_t, 16384> chunk{};
  for (;;) {
    const int got = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) {
      int code = 0;
      const char* why = gzerror(file.get(), &code);
      // The message belongs to the zlib handle, so it is copied into a string before the handle
      // closes on return.
      fail(error, std::string("cannot inflate the file: ") + (why != nullptr ? why : "unknown error"));
      return std::nullopt;
    }
    if (got == 0) break;
    // Checked before appending, so the buffer never grows beyond the limit however far the input
    // would inflate; exactly kMaxPsfBytes is still accepted.
    if (data.size() + static_cast<size_t>(got) > kMaxPsfBytes) {
      fail(error, "the file inflates to more than any console font");
      return std::nullopt;
    }
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  return parsePsf(data, error);
}

}  // namespace fontgen
