// Code page 437, the character set of the PC's text screens, and its
// mapping to Unicode. Frontends draw video memory through it; key scripts
// and terminal input come back through its inverse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The code page's line-drawing and symbol characters that the components
// draw with, named once. Frames are single or double lines, or double one
// way and single the other ("DoubleSingle": double horizontal lines,
// single vertical ones; "SingleDouble" the other way round).
namespace glyph {
inline constexpr uint8_t kSingleHorizontal = 196;         // ─
inline constexpr uint8_t kSingleVertical = 179;           // │
inline constexpr uint8_t kSingleTopLeft = 218;            // ┌
inline constexpr uint8_t kSingleTopRight = 191;           // ┐
inline constexpr uint8_t kSingleBottomLeft = 192;         // └
inline constexpr uint8_t kSingleBottomRight = 217;        // ┘
inline constexpr uint8_t kSingleTeeRight = 195;           // ├
inline constexpr uint8_t kSingleTeeLeft = 180;            // ┤
inline constexpr uint8_t kSingleTeeDown = 194;            // ┬
inline constexpr uint8_t kSingleTeeUp = 193;              // ┴
inline constexpr uint8_t kSingleCross = 197;              // ┼
inline constexpr uint8_t kDoubleHorizontal = 205;         // ═
inline constexpr uint8_t kDoubleVertical = 186;           // ║
inline constexpr uint8_t kDoubleTopLeft = 201;            // ╔
inline constexpr uint8_t kDoubleTopRight = 187;           // ╗
inline constexpr uint8_t kDoubleBottomLeft = 200;         // ╚
inline constexpr uint8_t kDoubleBottomRight = 188;        // ╝
inline constexpr uint8_t kDoubleTeeRight = 204;           // ╠
inline constexpr uint8_t kDoubleTeeLeft = 185;            // ╣
inline constexpr uint8_t kDoubleSingleTopLeft = 213;      // ╒
inline constexpr uint8_t kDoubleSingleTopRight = 184;     // ╕
inline constexpr uint8_t kDoubleSingleBottomLeft = 212;   // ╘
inline constexpr uint8_t kDoubleSingleBottomRight = 190;  // ╛
inline constexpr uint8_t kDoubleSingleTeeRight = 198;     // ╞
inline constexpr uint8_t kDoubleSingleTeeLeft = 181;      // ╡
inline constexpr uint8_t kSingleDoubleTopLeft = 214;      // ╓
inline constexpr uint8_t kSingleDoubleTopRight = 183;     // ╖
inline constexpr uint8_t kSingleDoubleBottomLeft = 211;   // ╙
inline constexpr uint8_t kSingleDoubleBottomRight = 189;  // ╜
inline constexpr uint8_t kLightShade = 176;               // ░
inline constexpr uint8_t kMediumShade = 177;              // ▒
inline constexpr uint8_t kDarkShade = 178;                // ▓
inline constexpr uint8_t kFullBlock = 219;                // █
inline constexpr uint8_t kDiamond = 4;                    // ♦
inline constexpr uint8_t kRightTriangle = 16;             // ►
inline constexpr uint8_t kLeftTriangle = 17;              // ◄
inline constexpr uint8_t kUpDownArrow = 18;               // ↕
inline constexpr uint8_t kUpArrow = 24;                   // ↑
inline constexpr uint8_t kDownArrow = 25;                 // ↓
inline constexpr uint8_t kRightArrow = 26;                // →
inline constexpr uint8_t kLeftArrow = 27;                 // ←
inline constexpr uint8_t kUpTriangle = 30;                // ▲
inline constexpr uint8_t kDownTriangle = 31;              // ▼
inline constexpr uint8_t kCheckMark = 251;                // √
}  // namespace glyph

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
