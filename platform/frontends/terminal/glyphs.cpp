#include "platform/frontends/terminal/glyphs.hpp"

#include <array>
#include <string_view>

namespace terminal {
namespace {

constexpr int kCodes = 256;
constexpr uint8_t kFirstAscii = 0x20;
constexpr uint8_t kLastAscii = 0x7E;
constexpr uint8_t kHouse = 0x7F;
constexpr uint8_t kFirstHigh = 0x80;

// ASCII look-alikes of the PC glyphs 00h-1Fh (smileys, suits, arrows) and
// of the upper half, one character per code.
constexpr std::string_view kLowAscii = " oo****.#o#*****><|!PS-|^v><L-^v";
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"   // 80h: accented letters
    "EaAooouuyOUcLYPf"   // 90h
    "aiounNao?--%%!<>"   // A0h
    ".:#|++++++|+++++"   // B0h: shades and box lines
    "++++-++++++++=++"   // C0h
    "+++++++++++#####"   // D0h: box lines and blocks
    "aBGpSsutFOOd8fen"   // E0h: Greek and mathematics
    "=+><||/~o..vn2# ";  // F0h
static_assert(kLowAscii.size() == kFirstAscii, "one look-alike for each code below 20h");
static_assert(kHighAscii.size() == kCodes - kFirstHigh, "one look-alike for each code from 80h");

// The DEC line-drawing set: ` diamond, a checkerboard, f degree, g plus or
// minus, j k l m corners, n cross, q horizontal, t u v w tees, x vertical,
// y z less and greater or equal, { pi, } pound, ~ centred dot.
struct DecEntry {
  uint8_t code;
  char dec;
};
constexpr DecEntry kDec[] = {
    {0x04, '`'}, {0x07, '~'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'},
    {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'},
    {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'}, {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'},
    {0xD2, 'w'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'},
    {0x9C, '}'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'},
};

constexpr std::array<char, kCodes> makeDecTable() {
  std::array<char, kCodes> table{};
  for (const DecEntry& e : kDec) table[e.code] = e.dec;
  return table;
}
constexpr std::array<char, kCodes> kDecTable = makeDecTable();

}  // namespace

char decGraphicFor(uint8_t code) { return kDecTable[code]; }

char asciiFor(uint8_t code) {
  if (code < kFirstAscii) return kLowAscii[code];
  if (code <= kLastAscii) return static_cast<char>(code);
  if (code == kHouse) return '^';
  return kHighAscii[static_cast<size_t>(code - kFirstHigh)];
}

}  // namespace terminal
