/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8. One 256-entry table,
 * built at compile time, gives the forward direction, and the sorted inverse is derived from that
 * same table, so the two directions cannot drift apart. Bytes become text by a table lookup
 * followed by appendUtf8; the way back is decodeUtf8 followed by unicodeToCp437, and both of these
 * report failure as an empty optional. The tables are constants, so the functions depend on
 * nothing but their arguments.
 */
#include "platform/pc/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {
namespace {

constexpr int kCodes = 256;
constexpr uint8_t kFirstAscii = 0x20;  // the printable ASCII range maps to itself
constexpr uint8_t kLastAscii = 0x7E;

// The screen's character for every code. The printable ASCII range is
// filled in by the constructor below; everything else is listed here.
struct Table {
  std::array<char32_t, kCodes> unicode{};

  // The fills below cover 0-31, 32-126, 127 and 128-255, so no code is left at zero. Being
  // constexpr lets the inverse and the uniqueness check be computed from the table during the
  // build.
  constexpr Table() {
    // clang-format off
    constexpr char32_t kGlyphs[32] = {
        U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
        U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
        U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
        U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
    // The index is the code minus 80h: code DBh is kHigh[0x5B], the full block U+2588. Moving an
    // entry therefore changes which byte shows it.
    constexpr char32_t kHigh[128] = {
        // 80h-8Fh
        U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
        U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
        // 90h-9Fh
        U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
        U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
        // A0h-AFh
        U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
        U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
        // B0h-BFh
        U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
        U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
        // C0h-CFh
        U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
        U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
        // D0h-DFh
        U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
        U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
        // E0h-EFh
        U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
        U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
        // F0h-FFh
        U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
        U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};
    // clang-format on
    for (int i = 0; i < 32; ++i) unicode[static_cast<size_t>(i)] = kGlyphs[i];
    for (int i = kFirstAscii; i <= kLastAscii; ++i) unicode[static_cast<size_t>(i)] = static_cast<char32_t>(i);
    // The ASCII loop stops at 7Eh and kHigh starts at 80h, so 7Fh needs its own assignment.
    unicode[0x7F] = U'\u2302';
    for (int i = 0; i < 128; ++i) unicode[static_cast<size_t>(0x80 + i)] = kHigh[i];
  }
};

constexpr Table kTable;

// The inverse for codes 1-255, sorted by Unicode value for a binary search.
// Code 0 is left out: its blank belongs to code 32.
using Entry = std::pair<char32_t, uint8_t>;
constexpr std::array<Entry, kCodes - 1> makeInverse() {
  std::array<Entry, kCodes - 1> inv{};
  for (int code = 1; code < kCodes; ++code) {
    inv[static_cast<size_t>(code - 1)] = Entry{kTable.unicode[static_cast<size_t>(code)], static_cast<uint8_t>(code)};
  }
  // Pairs compare by character first, which is the order the binary search in unicodeToCp437
  // relies on.
  std::sort(inv.begin(), inv.end());
  return inv;
}

constexpr std::array<Entry, kCodes - 1> kInverse = makeInverse();

// After sorting, equal characters would sit side by side, so comparing neighbours finds any
// duplicate.
constexpr bool inverseIsUnique() {
  for (size_t i = 1; i < kInverse.size(); ++i) {
    if (kInverse[i - 1].first == kInverse[i].first) return false;
  }
  return true;
}
// With a duplicate, the inverse could return only one of the two codes and the round trip would
// lose the other. Code 0 would trip this check if it were in the array, as it shares U+0020 with
// code 32.
static_assert(inverseIsUnique(), "every code 1-255 shows a different character");

}  // namespace

char32_t cp437ToUnicode(uint8_t code) { return kTable.unicode[code]; }

std::optional<uint8_t> unicodeToCp437(char32_t c) {
  // The table maps this range to itself, so the answer is known without a search.
  if (c >= kFirstAscii && c <= kLastAscii) return static_cast<uint8_t>(c);
  const auto it = std::lower_bound(kInverse.begin(), kInverse.end(), c,
                                   [](const Entry& e, char32_t value) { return e.first < value; });
  // lower_bound gives the first entry not below c, which need not be equal to it. U+000A lands on
  // the entry for U+0020 and is turned away here.
  if (it == kInverse.end() || it->first != c) return std::nullopt;
  return it->second;
}

void appendUtf8(std::string& out, char32_t c) {
  // The encoding's lead bytes and the six payload bits of each trail byte.
  constexpr char32_t kTrailBits = 0x3F;
  constexpr unsigned kTrail = 0x80;
  auto put = [&out](unsigned byte) { out.push_back(static_cast<char>(static_cast<unsigned char>(byte))); };
  const auto v = static_cast<unsigned>(c);
  if (c < 0x80) {
    put(v);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: E9h >> 6 is 3, and its low six bits are 29h.
    put(0xC0 | (v >> 6));
    put(kTrail | (v & kTrailBits));
  } else if (c < 0x10000) {
    // U+2588 becomes E2 96 88: the payloads are 2, 16h and 08h.
    put(0xE0 | (v >> 12));
    put(kTrail | ((v >> 6) & kTrailBits));
    put(kTrail | (v & kTrailBits));
  } else {
    put(0xF0 | (v >> 18));
    put(kTrail | ((v >> 12) & kTrailBits));
    put(kTrail | ((v >> 6) & kTrailBits));
    put(kTrail | (v & kTrailBits));
  }
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);  // box drawing, the common case above ASCII, takes three bytes
  for (char b : bytes) appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(b)));
  return out;
}

std::optional<char32_t> decodeUtf8(std::string_view text, size_t& at) {
  // The end of the text gives the same empty result as a malformed sequence; a caller tells them
  // apart by comparing `at` with the size.
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // Each length's lead-byte payload and the smallest code it may encode.
  size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07u, least = 0x10000;
  } else {
    // A stray trail byte (80h-BFh) or a lead of F8h and above starts no valid sequence.
    return std::nullopt;
  }
  // The check at the top guarantees at < size, so this subtraction cannot wrap, and the loop below
  // stays inside the text.
  if (text.size() - at < length) return std::nullopt;
  for (size_t k = 1; k < length; ++k) {
    const auto trail = static_cast<uint8_t>(text[at + k]);
    if ((trail & 0xC0) != 0x80) return std::nullopt;
    // For E2 96 88 the value grows from 2 to 96h to 2588h.
    value = (value << 6) | (trail & 0x3Fu);
  }
  constexpr char32_t kSurrogateFirst = 0xD800;
  constexpr char32_t kSurrogateLast = 0xDFFF;
  constexpr char32_t kUnicodeLast = 0x10FFFF;
  // C0 80 passes the bit tests but yields 0, below the two-byte minimum of 80h. The upper limit
  // matters because four bytes can carry values up to 1FFFFFh.
  if (value < least || value > kUnicodeLast || (value >= kSurrogateFirst && value <= kSurrogateLast)) {
    return std::nullopt;
  }
  at += length;
  return value;
}

}  // namespace pc
