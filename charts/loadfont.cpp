/*
 * Reads a font file in two stages that keep file access apart from decoding. LoadFont resolves the
 * name and reads the bytes, and parseFontFile turns them into a FontFile or an error without
 * touching the chart block. The glyphs are copied into the CurrentFont slot only after a
 * successful parse, so a bad header leaves the slot as it was. A file that ends early is no error:
 * its lost glyphs are counted, load as empty or cut strings, and lead to a warning at the end.
 */
#include "charts/loadfont.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "charts/support.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/runtime.hpp"
#include "platform/pc/exit.hpp"

namespace charts {
namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kTab = '\t';
constexpr uint8_t kCarriageReturn = '\r';
constexpr uint8_t kLineFeed = '\n';
constexpr uint8_t kComma = ',';
constexpr uint8_t kEndOfText = 0x1A;  // Ctrl-Z ends a DOS text file
constexpr double kLongestRecord = 32'767;

bool separates(uint8_t c) { return c == kBlank || c == kTab || c == kCarriageReturn || c == kLineFeed; }

FontFileError headerError(console::Error e, std::string reason) { return FontFileError{e, std::move(reason)}; }

// The start of a header item as a message can show it.
std::string shownItem(std::string_view item) {
  constexpr size_t kShown = 16;
  constexpr char kFirstPrintable = ' ';
  constexpr char kLastPrintable = '~';
  std::string s(item.substr(0, kShown));
  // A byte above 127 becomes '?' whether char is signed or not: it is either negative, so below
  // the blank, or above '~'.
  for (char& c : s) {
    if (c < kFirstPrintable || c > kLastPrintable) c = '?';
  }
  return "\"" + s + (item.size() > kShown ? "...\"" : "\"");
}

}  // namespace

std::variant<FontFile, FontFileError> parseFontFile(std::span<const uint8_t> bytes) {
  // The header, read as text: up to the first Ctrl-Z.
  const auto textEnd = static_cast<size_t>(std::find(bytes.begin(), bytes.end(), kEndOfText) - bytes.begin());
  size_t i = 0;
  while (i < textEnd && separates(bytes[i])) ++i;
  if (i >= textEnd) return headerError(console::Error::InputPastEndOfFile, "no record length in the header");
  size_t itemEnd = i;
  while (itemEnd < textEnd && bytes[itemEnd] != kComma && !separates(bytes[itemEnd])) ++itemEnd;
  const std::string item(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                         bytes.begin() + static_cast<std::ptrdiff_t>(itemEnd));
  double value = 0;
  try {
    value = console::parseNumber(item);
  } catch (const pc::ProgramExit&) {
    // A hexadecimal or octal item beyond 16 bits: no record length either.
    value = 0;
  }
  constexpr double kHalf = 0.5;
  // The range is tested before rounding, so roundToInt never sees a value beyond 16 bits, and the
  // negated form also rejects a NaN. 32767.4 passes and rounds to 32767; 0.3 passes the first test
  // but rounds to 0 and fails the second.
  if (!(value > 0 && value < kLongestRecord + kHalf) || console::roundToInt(value) < 1) {
    return headerError(console::Error::IllegalFunctionCall,
                       "the header " + shownItem(item) + " is not a record length of 1 to 32767");
  }

  FontFile font;
  font.recordLength = console::roundToInt(value);
  const auto length = static_cast<size_t>(font.recordLength);
  for (size_t k = 0; k < font.glyphs.size(); ++k) {
    // With L = 128, glyph 0 starts at byte 128, just past the header record, and glyph 94 at byte
    // 12160.
    const size_t start = (k + 1) * length;  // record k + 2
    if (start >= bytes.size()) {
      ++font.shortRecords;
      continue;
    }
    const size_t present = std::min(length, bytes.size() - start);
    if (present < length) ++font.shortRecords;
    // present is at least 1 here, so present - 1 cannot wrap. If the file ends 10 bytes into a
    // record whose length byte says 20, n is 9.
    const size_t n = std::min<size_t>(bytes[start], present - 1);
    font.glyphs[k].assign(bytes.begin() + static_cast<std::ptrdiff_t>(start + 1),
                          bytes.begin() + static_cast<std::ptrdiff_t>(start + 1 + n));
  }
  return font;
}

void LoadFont(std::string_view name) {
  const std::string dosName = std::string(name) + kFontExtension;
  const std::filesystem::path path = console::rt().requireFile(dosName);

  std::vector<uint8_t> bytes;
  {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // On failure file_size returns the largest uintmax_t, so ec has to be checked before size sets
    // the buffer length.
    if (ec || !in) console::raise(console::Error::PathFileAccessError, dosName);
    bytes.resize(static_cast<size_t>(std::min<uintmax_t>(size, kMaxFontFileBytes)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) console::raise(console::Error::PathFileAccessError, dosName);
    // A read that meets the end of the file early does not set bad(); the buffer is trimmed so
    // that the parser sees no zero bytes as data.
    bytes.resize(static_cast<size_t>(in.gcount()));
  }

  auto parsed = parseFontFile(bytes);
  if (const auto* error = std::get_if<FontFileError>(&parsed)) {
    console::raise(error->error, dosName + ": " + error->reason);
  }
  const FontFile& font = std::get<FontFile>(parsed);
  ChartBlock& b = block();
  const int16_t slot = b[CurrentFont];
  for (size_t k = 0; k < font.glyphs.size(); ++k) {
    // Code 65 is k = 33 and goes to element 34. Missing glyphs are assigned too, so nothing of the
    // slot's previous font shows through.
    b.FontTable(static_cast<int32_t>(k) + 1, slot) = font.glyphs[k];
  }
  if (font.shortRecords > 0) {
    console::rt().warn("the font file " + dosName + " ends early: " + std::to_string(font.shortRecords) + " of its " +
                       std::to_string(kFontGlyphs) + " glyphs are missing or cut short");
  }
}

}  // namespace charts
