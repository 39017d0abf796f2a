// Code page 437, the character set of the PC's text screens, and its
// mapping to Unicode. Frontends draw video memory through it; key scripts
// and terminal input come back through its inverse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The Unicode character the screen shows for a CP437 code. Codes 1-31 and
// 127 are the PC's glyphs (smileys, card suits, arrows, the house), not
// control characters; code 0 shows as a blank (U+0020) and 255 as a
// no-break space (U+00A0).
char32_t cp437ToUnicode(uint8_t code);

// The CP437 code that shows `c`, the exact inverse of cp437ToUnicode for
// codes 1-255: U+0020 gives 32 (never 0), U+00A0 gives 255. Characters the
// code page does not have, including the Unicode control characters, give
// nullopt; no look-alikes are substituted.
std::optional<uint8_t> unicodeToCp437(char32_t c);

// CP437 bytes as UTF-8 text, one character for every byte (code 0 as a
// blank), so that a row of video memory keeps its width in characters.
std::string cp437ToUtf8(std::string_view bytes);

// Appends the UTF-8 encoding of `c` to `out`. `c` must be a Unicode scalar
// value (at most U+10FFFF and not a surrogate); this is not checked.
void appendUtf8(std::string& out, char32_t c);

// Decodes the strict UTF-8 character at text[at] (no overlong forms, no
// surrogates, nothing above U+10FFFF) and moves `at` past it. A malformed
// or cut-off sequence gives nullopt and leaves `at` where it was.
std::optional<char32_t> decodeUtf8(std::string_view text, size_t& at);

}  // namespace pc
