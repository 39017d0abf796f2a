// The CP437 table and the PC keyboard table that every frontend shares.
#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/pc/bios_data.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/keymap.hpp"

namespace {

using pc::KeyWord;
using pc::Modifiers;
using pc::PcKey;

// Decodes well-formed UTF-8 (the test's own literals) into code points.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length, and each trail byte adds six bits. For E2 95 94 the length
    // is 3 and the value grows from 2h to 95h to 2554h. Nothing is checked here: a stray trail
    // byte would be taken for a two-byte lead.
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string hex(unsigned v) {
  // Eight bytes hold the codes used here, which need four at most ("FFh" and the zero); snprintf
  // would cut off anything longer.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02Xh", v);
  return buf;
}

// --- CP437 ------------------------------------------------------------------

TEST(Cp437, ControlCodesShowThePcGlyphsAndAsciiItself) {
  const std::u32string glyphs = decode("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  // This must be an ASSERT, because the loop below indexes the string by code - 1: code 1 is the
  // first glyph and code 31 the last.
  ASSERT_EQ(glyphs.size(), 31u);
  for (unsigned code = 1; code < 32; ++code) {
    EXPECT_EQ(pc::cp437ToUnicode(static_cast<uint8_t>(code)), glyphs[code - 1]) << hex(code);
  }
  // Stops before 127, which shows a glyph of its own instead of the ASCII control character.
  for (unsigned code = 32; code < 127; ++code) {
    EXPECT_EQ(pc::cp437ToUnicode(static_cast<uint8_t>(code)), static_cast<char32_t>(code)) << hex(code);
  }
  EXPECT_EQ(pc::cp437ToUnicode(0x7F), U'\u2302') << "the house";
  EXPECT_EQ(pc::cp437ToUnicode(0), U' ') << "code 0 shows as a blank";
}

// The upper half is checked against the C library's own converter, an
// independent copy of the code page.
TEST(Cp437, UpperHalfAgreesWithTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  // iconv_open reports failure as -1 cast to its handle type. A system without this converter
  // skips the test, as there is nothing to compare with.
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library has no IBM437 converter";
  for (unsigned code = 0x80; code <= 0xFF; ++code) {
    char in = static_cast<char>(code);
    unsigned char out[4] = {};
    // iconv moves both pointers and lowers both counts as it works, so all four are set up afresh
    // for each byte.
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << hex(code);
    // UTF-32LE has a fixed byte order and writes no byte order mark, so four bytes with the lowest
    // first give the code point on any host.
    const char32_t expected = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
    EXPECT_EQ(pc::cp437ToUnicode(static_cast<uint8_t>(code)), expected) << hex(code);
  }
  iconv_close(cd);
  EXPECT_EQ(pc::cp437ToUnicode(0xFF), U'\u00A0');
}

TEST(Cp437, InverseRoundTripsEveryCodeAndRefusesTheRest) {
  // Starts at 1 because code 0 shows as the same blank as code 32, and the inverse can return only
  // one of them.
  for (unsigned code = 1; code < 256; ++code) {
    EXPECT_EQ(pc::unicodeToCp437(pc::cp437ToUnicode(static_cast<uint8_t>(code))), std::optional<uint8_t>(code))
        << hex(code);
  }
  EXPECT_EQ(pc::unicodeToCp437(U' '), std::optional<uint8_t>(32)) << "the blank is 32, not 0";
  // Control characters are refused even though their codes have glyphs: U+0001 is not the smiling
  // face, and U+007F is not the house. The others have no place in the code page.
  for (char32_t c : {U'\0', U'\x01', U'\t', U'\n', U'\x7F', U'\u0080', U'\u20AC', U'\uFFFD', U'\U0001F600'}) {
    EXPECT_EQ(pc::unicodeToCp437(c), std::nullopt) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(Cp437, BytesBecomeUtf8OneCharacterEach) {
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once. The literal is split after \x00 so that the A is not read as another hex digit.
  EXPECT_EQ(pc::cp437ToUtf8(std::string("\x00"
                                        "A\xC9\xCD\xBB\x01\xFF",
                                        7)),
            " A╔═╗☺\u00A0");
  EXPECT_EQ(pc::cp437ToUtf8(""), "");
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  // Counts code points and not bytes, since many of the 256 codes take two or three bytes in
  // UTF-8.
  EXPECT_EQ(decode(pc::cp437ToUtf8(all)).size(), 256u);
}

TEST(Utf8, DecodesStrictlyAndLeavesThePlaceAloneOnAFault) {
  // On success the position moves past the sequence; on a fault it must stay where it was, so the
  // caller can decide how to go on. The literal C3 "A" is split because A would otherwise be read
  // as part of the hex escape.
  struct Case {
    std::string text;
    std::optional<char32_t> decoded;
    size_t after;  // where `at` ends up
  } cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", U'\u00E9', 2},
      {"\xE2\x95\x94", U'\u2554', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xC0\x80", std::nullopt, 0},          // overlong NUL
      {"\xE0\x80\xAF", std::nullopt, 0},      // overlong '/'
      {"\xED\xA0\x80", std::nullopt, 0},      // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 0},  // above U+10FFFF
      {"\xE2\x95", std::nullopt, 0},          // cut off
      {"\xC3"
       "A",
       std::nullopt, 0},          // not a trail byte
      {"\x80", std::nullopt, 0},  // a lone trail byte
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    size_t at = 0;
    EXPECT_EQ(pc::decodeUtf8(c.text, at), c.decoded) << testing::PrintToString(c.text);
    EXPECT_EQ(at, c.after) << testing::PrintToString(c.text);
  }
}

// --- the keyboard -------------------------------------------------------------

constexpr Modifiers kPlain{};
// The fields are given in the order shift, ctrl, alt, the same order as the bits in the sweep over
// all combinations below.
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kAlt{false, false, true};

// Spells out a combination for failure messages, with the modifiers in a fixed order before the
// key's name.
std::string describe(PcKey k, Modifiers m) {
  std::string s;
  if (m.ctrl) s += "Ctrl+";
  if (m.alt) s += "Alt+";
  if (m.shift) s += "Shift+";
  return s + std::string(pc::keyName(k));
}

// One line of the table: a key with its modifiers and the expected key word. The character is an
// int so that -1 can lie outside the byte range; the scan code is not looked at in that case.
struct Expect {
  PcKey key;
  Modifiers mods;
  int ascii;  // -1: no key
  int scan;
};

TEST(Keymap, CombinationsGiveTheBiosCharacterAndScanCode) {
  // Character 0 marks a key that is known by its scan code alone. F1 to F10 take ten codes in a
  // row for each state: 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt, so Alt+F10 is 113.
  // F11 and F12 lie outside these blocks. Ctrl with a letter gives its place in the alphabet, so Y
  // is 25.
  const Expect cases[] = {
      {PcKey::F, kAlt, 0, 33},
      {PcKey::Tab, kShift, 0, 15},
      {PcKey::Y, kCtrl, 25, 21},
      {PcKey::Digit1, kAlt, 0, 120},
      {PcKey::Digit0, kAlt, 0, 129},
      {PcKey::F1, kPlain, 0, 59},
      {PcKey::F1, kShift, 0, 84},
      {PcKey::F1, kCtrl, 0, 94},
      {PcKey::F1, kAlt, 0, 104},
      {PcKey::F10, kAlt, 0, 113},
      {PcKey::F11, kPlain, 0, 133},
      {PcKey::F12, kPlain, 0, 134},
      {PcKey::F12, kAlt, 0, 140},
      {PcKey::Left, kCtrl, 0, 115},
      {PcKey::Right, kCtrl, 0, 116},
      {PcKey::Home, kCtrl, 0, 119},
      {PcKey::End, kCtrl, 0, 117},
      {PcKey::PgUp, kCtrl, 0, 132},
      {PcKey::PgDn, kCtrl, 0, 118},
      {PcKey::Up, kCtrl, 0, 141},
      {PcKey::Down, kCtrl, 0, 145},
      {PcKey::Home, kAlt, 0, 151},
      {PcKey::Del, kAlt, 0, 163},
      {PcKey::Right, kShift, 0, 77},
      {PcKey::Tab, kCtrl, 0, 148},
      {PcKey::Tab, kAlt, 0, 165},
      {PcKey::Enter, kPlain, 13, 28},
      {PcKey::Enter, kCtrl, 10, 28},
      {PcKey::Enter, kAlt, 0, 28},
      {PcKey::Escape, kPlain, 27, 1},
      {PcKey::Backspace, kPlain, 8, 14},
      {PcKey::Backspace, kCtrl, 127, 14},
      {PcKey::Space, kAlt, 32, 57},
      {PcKey::A, kPlain, 'a', 0x1E},
      {PcKey::A, kShift, 'A', 0x1E},
      {PcKey::A, kCtrl, 1, 0x1E},
      {PcKey::Z, kCtrl, 26, 0x2C},
      {PcKey::Digit1, kShift, '!', 2},
      {PcKey::Digit2, kCtrl, 0, 3},
      {PcKey::Digit6, kCtrl, 30, 7},
      {PcKey::Minus, kCtrl, 31, 12},
      {PcKey::Minus, kAlt, 0, 130},
      {PcKey::Equals, kAlt, 0, 131},
      {PcKey::LeftBracket, kCtrl, 27, 26},
      {PcKey::Backslash, kShift, '|', 0x2B},
      {PcKey::Quote, kShift, '"', 0x28},
      // Precedence: Alt over Ctrl over Shift.
      {PcKey::F, Modifiers{false, true, true}, 0, 33},
      {PcKey::F, Modifiers{true, false, true}, 0, 33},
      {PcKey::Y, Modifiers{true, true, false}, 25, 21},
      {PcKey::F1, Modifiers{true, true, false}, 0, 94},
      // No key at all.
      {PcKey::Digit1, kCtrl, -1, 0},
      {PcKey::Equals, kCtrl, -1, 0},
      {PcKey::Slash, kCtrl, -1, 0},
      {PcKey::Del, Modifiers{false, true, true}, -1, 0},
  };
  for (const Expect& c : cases) {
    const auto got = pc::translate(c.key, c.mods);
    if (c.ascii < 0) {
      EXPECT_EQ(got, std::nullopt) << describe(c.key, c.mods);
    } else {
      EXPECT_EQ(got, (KeyWord{static_cast<uint8_t>(c.ascii), static_cast<uint8_t>(c.scan)})) << describe(c.key, c.mods);
    }
  }
}

// The key rows of the PC keyboard, and the Alt codes the programs act on.
TEST(Keymap, AltLettersAndDigitsFollowTheKeyboardRows) {
  // Scan codes run along each row from the number given here. F is at index 3 of the second row,
  // so Alt+F is 30 + 3 = 33.
  const std::pair<std::string_view, int> rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
  for (const auto& [letters, first] : rows) {
    for (size_t i = 0; i < letters.size(); ++i) {
      // Relies on the letter keys standing in the enum from A to Z without gaps.
      const auto k = static_cast<PcKey>(static_cast<int>(PcKey::A) + (letters[i] - 'A'));
      EXPECT_EQ(pc::translate(k, kAlt), (KeyWord{0, static_cast<uint8_t>(first + static_cast<int>(i))}))
          << describe(k, kAlt);
    }
  }
  // The digits are in keyboard order, with 0 at the end: Alt+1 gives 120 and Alt+0 gives 129. The
  // enum is addressed by the digit's value instead, so Digit0 is its base.
  const std::string_view digits = "1234567890";
  for (size_t i = 0; i < digits.size(); ++i) {
    const auto k = static_cast<PcKey>(static_cast<int>(PcKey::Digit0) + (digits[i] - '0'));
    EXPECT_EQ(pc::translate(k, kAlt), (KeyWord{0, static_cast<uint8_t>(120 + i)})) << describe(k, kAlt);
  }
  const std::pair<PcKey, int> cursorKeys[] = {
      {PcKey::Up, 72},  {PcKey::Down, 80}, {PcKey::Left, 75}, {PcKey::Right, 77}, {PcKey::Home, 71},
      {PcKey::End, 79}, {PcKey::PgUp, 73}, {PcKey::PgDn, 81}, {PcKey::Ins, 82},   {PcKey::Del, 83}};
  for (const auto& [k, code] : cursorKeys) {
    // Shift makes no difference to the cursor keys; a program can tell the two apart only by the
    // shift flags.
    for (Modifiers m : {kPlain, kShift}) {
      EXPECT_EQ(pc::translate(k, m), (KeyWord{0, static_cast<uint8_t>(code)})) << describe(k, m);
    }
  }
}

// Every key with every set of modifiers: a key comes out unless the
// combination is one of the documented few, and no two keys ever give the
// same key word (which would make them indistinguishable to a program).
TEST(Keymap, EveryCombinationIsCoveredAndNoTwoKeysCollide) {
  // The keys that give nothing with Ctrl. The digits 2 and 6 and the minus key are not among them,
  // because they do have Ctrl codes.
  const std::set<PcKey> ctrlNone = {PcKey::Digit0,    PcKey::Digit1, PcKey::Digit3, PcKey::Digit4, PcKey::Digit5,
                                    PcKey::Digit7,    PcKey::Digit8, PcKey::Digit9, PcKey::Grave,  PcKey::Equals,
                                    PcKey::Semicolon, PcKey::Quote,  PcKey::Comma,  PcKey::Period, PcKey::Slash};
  // Remembers for each key word the first key that produced it.
  std::map<uint16_t, PcKey> owner;
  for (int i = 0; i < pc::kPcKeyCount; ++i) {
    const auto k = static_cast<PcKey>(i);
    EXPECT_FALSE(pc::keyName(k).empty()) << i;
    for (int bits = 0; bits < 8; ++bits) {
      const Modifiers m{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
      // Alt wins over Ctrl, so the list applies only while Alt is up. Shift does not matter:
      // Ctrl+Shift+1 gives nothing either. Del is the exception that needs both Ctrl and Alt to
      // give no key.
      const bool none = (m.ctrl && !m.alt && ctrlNone.count(k)) || (k == PcKey::Del && m.ctrl && m.alt);
      const auto got = pc::translate(k, m);
      ASSERT_EQ(got.has_value(), !none) << describe(k, m);
      if (!got) continue;
      // emplace leaves an existing entry as it is. One key may give the same word twice, as Y does
      // with Ctrl and with Ctrl+Shift, so a repeat is wrong only when the owner is a different
      // key.
      const auto [it, fresh] = owner.emplace(got->word(), k);
      EXPECT_TRUE(fresh || it->second == k) << describe(k, m) << " gives the key word of " << pc::keyName(it->second);
    }
  }
}

TEST(Keymap, TypedCharactersGetTheirKeysScanCode) {
  // Each entry holds the character, its key, whether Shift is needed, and the scan code.
  const std::tuple<char, PcKey, bool, uint8_t> cases[] = {
      {'a', PcKey::A, false, 0x1E},      {'A', PcKey::A, true, 0x1E},      {'!', PcKey::Digit1, true, 0x02},
      {'0', PcKey::Digit0, false, 0x0B}, {' ', PcKey::Space, false, 0x39}, {'~', PcKey::Grave, true, 0x29},
      {'?', PcKey::Slash, true, 0x35},   {'_', PcKey::Minus, true, 0x0C},  {'\\', PcKey::Backslash, false, 0x2B},
  };
  for (const auto& [c, k, shift, scan] : cases) {
    EXPECT_EQ(pc::keyForCharacter(static_cast<uint8_t>(c)), (std::pair{k, shift})) << c;
    EXPECT_EQ(pc::translate(k, Modifiers{shift, false, false}), (KeyWord{static_cast<uint8_t>(c), scan})) << c;
  }
  // Every printable character: its key, pressed as told, types it.
  for (int c = 32; c < 127; ++c) {
    const auto found = pc::keyForCharacter(static_cast<uint8_t>(c));
    // Both results are dereferenced in the lines that follow, so an empty one has to stop the test
    // here.
    ASSERT_TRUE(found) << c;
    const auto word = pc::translate(found->first, Modifiers{found->second, false, false});
    ASSERT_TRUE(word) << c;
    EXPECT_EQ(word->ascii, c) << static_cast<char>(c);
  }
  // Tab, Enter and Escape have keys on the keyboard, but the lookup covers printable ASCII alone,
  // so their characters are refused along with the codes from 127 up.
  for (int c : {0, 9, 13, 27, 127, 128, 200, 255}) {
    EXPECT_EQ(pc::keyForCharacter(static_cast<uint8_t>(c)), std::nullopt) << c;
  }
}

TEST(Keymap, ModifiersMapToTheShiftFlagBits) {
  EXPECT_EQ(pc::shiftFlagBits(kPlain), 0);
  EXPECT_EQ(pc::shiftFlagBits(kShift), pc::shift::kLeftShift);
  // Modifiers does not tell the two Shift keys apart, so Shift is reported as the left one.
  EXPECT_EQ(pc::shiftFlagBits(Modifiers{true, true, true}), pc::shift::kLeftShift | pc::shift::kCtrl | pc::shift::kAlt);
}

}  // namespace
