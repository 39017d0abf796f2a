// fontgen: builds the emulated adapter's character generator from the Linux
// console fonts of Debian's console-data package and writes it as a C++
// table (the definitions that platform/pc/charrom.hpp declares).
//
//   fontgen --fonts=DIR --output=FILE
//
// 16 rows: default8x16, which holds all 256 glyphs in code page 437 order;
// its Unicode table must agree, or the run fails.
// 8 and 14 rows: no font of the package has all of code page 437 at these
// heights, so each glyph comes from the first font of that height (8 pixels
// wide, with a Unicode table) that maps one of the code's characters, in the
// order described in charrom.hpp. Fonts without a Unicode table are passed
// over: nothing says which character their glyphs are. Line-drawing
// characters come only from fonts that draw the plain lines alike (below).
// A code that no font has is derived from its 16-row glyph by the row rules
// below.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/fontgen/psf.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kCodes = 256;
constexpr int kWidth = 8;
constexpr int kTallHeight = 16;
constexpr int kEgaHeight = 14;
constexpr int kCgaHeight = 8;
constexpr std::string_view kTallFontName = "default8x16.psf.gz";
constexpr std::string_view kFontSuffix = ".psf.gz";
constexpr std::string_view kPackage = "console-data";

// Code page 437 in Unicode, with the PC's own glyphs for the control codes
// 01h-1Fh and 7Fh. Codes 00h and FFh are blank cells.
constexpr std::array<char32_t, kCodes> kCp437{
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Codes whose glyph also stands for a second character: a font that has
// only the second one still gives the right picture.
struct Alternative {
  uint8_t code;
  char32_t character;
};
constexpr std::array<Alternative, 6> kAlternatives{{
    {0x04, 0x25C6},  // black diamond
    {0xE1, 0x03B2},  // Greek beta
    {0xE4, 0x2211},  // n-ary summation
    {0xE6, 0x03BC},  // Greek mu
    {0xEA, 0x2126},  // ohm sign
    {0xEE, 0x2208},  // element of
}};

// The order in which fonts are asked for a glyph: the fonts of the PC's own
// design first (code page 437 itself, then the IBM code page fonts of the
// same drawing, then the IBM-style Cyrillic fonts whose tables carry the PC
// box drawing and symbols, then the ISO fonts in that style), then every
// other font. Within a group, fonts go in name order.
constexpr std::array<std::string_view, 10> kPreferredPrefixes{"cp437",  "default", "alt-",    "cp850-", "cp865-",
                                                              "cp857-", "Cyr_a",   "ruscii_", "koi8u_", "iso"};

// Derivation rules from the 16-row glyph. 14 rows: rows 0-12 stay where
// they are and rows 13 and 15 are dropped, so the box-drawing lines stay on
// the rows the 14-row fonts use (single line on row 7, double lines on rows
// 5 and 7) and vertical lines still reach both edges. 8 rows: each row is
// the OR of a band of 16-row rows; the centre rows 6 and 7 have a row each,
// so a single line (row 7) lands on row 4 and double lines (rows 5 and 7)
// on rows 2 and 4, as in the 8-row fonts of the PC's design, and three
// stacked strokes stay apart.
constexpr std::array<int, kEgaHeight> kRowFor14{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};
struct Band {
  int first;
  int last;
};
constexpr std::array<Band, kCgaHeight> kBandFor8{{{0, 1}, {2, 3}, {4, 5}, {6, 6}, {7, 7}, {8, 9}, {10, 11}, {12, 15}}};

using Glyph = std::vector<uint8_t>;

struct GlyphSet {
  int height = 0;
  std::array<Glyph, kCodes> rows;
  std::array<std::string, kCodes> source;  // the font, "derived" or "blank"
};

struct NamedFont {
  std::string name;
  fontgen::PsfFont font;
};

[[noreturn]] void die(const std::string& message) {
  std::cerr << "fontgen: " << message << "\n";
  std::exit(1);
}

size_t preferenceRank(std::string_view name) {
  for (size_t i = 0; i < kPreferredPrefixes.size(); ++i) {
    if (name.substr(0, kPreferredPrefixes[i].size()) == kPreferredPrefixes[i]) return i;
  }
  return kPreferredPrefixes.size();
}

std::vector<char32_t> charactersOf(int code) {
  std::vector<char32_t> chars{kCp437[static_cast<size_t>(code)]};
  for (const auto& a : kAlternatives) {
    if (a.code == code) chars.push_back(a.character);
  }
  return chars;
}

bool blankByDefinition(int code) {
  constexpr int kNul = 0x00;
  constexpr int kNonBreakingSpace = 0xFF;
  return code == kNul || code == kNonBreakingSpace;
}

Glyph glyphRows(const fontgen::PsfFont& font, int index) {
  const auto g = font.glyph(index);
  return Glyph(g.begin(), g.end());
}

GlyphSet tallSet(const fs::path& dir) {
  const fs::path path = dir / kTallFontName;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    die(path.string() + " not found: the character fonts are built from Debian's " + std::string(kPackage) +
        " package; install it (apt-get install " + std::string(kPackage) + ")");
  }
  std::string error;
  const auto font = fontgen::readPsfFile(path, &error);
  if (!font) die(path.string() + ": " + error);
  if (font->width != kWidth || font->height != kTallHeight || font->glyphCount < kCodes) {
    die(path.string() + ": expected at least 256 glyphs of 8x16 pixels");
  }
  GlyphSet set;
  set.height = kTallHeight;
  for (int code = 0; code < kCodes; ++code) {
    // The font is used in its own glyph order; where its Unicode table names
    // a code's character, it must name it for that very glyph.
    if (font->hasUnicodeTable && code != 0) {
      bool mapped = false;
      for (char32_t c : charactersOf(code)) {
        const auto it = font->glyphOf.find(c);
        if (it == font->glyphOf.end()) continue;
        if (it->second != code) {
          die(path.string() + ": the Unicode table puts code " + std::to_string(code) + " at glyph " +
              std::to_string(it->second) + ", so the font is not in code page 437 order");
        }
        mapped = true;
      }
      if (!mapped) die(path.string() + ": the Unicode table has no character for code " + std::to_string(code));
    }
    set.rows[static_cast<size_t>(code)] = glyphRows(*font, code);
    set.source[static_cast<size_t>(code)] = std::string(kTallFontName);
  }
  return set;
}

std::vector<NamedFont> fontsOfHeight(const fs::path& dir, int height) {
  std::vector<NamedFont> fonts;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < kFontSuffix.size() || name.substr(name.size() - kFontSuffix.size()) != kFontSuffix) {
      continue;
    }
    std::string error;
    auto font = fontgen::readPsfFile(entry.path(), &error);
    if (!font) {
      std::cerr << "fontgen: skipping " << entry.path().string() << ": " << error << "\n";
      continue;
    }
    if (font->width != kWidth || font->height != height || !font->hasUnicodeTable) continue;
    fonts.push_back(NamedFont{name, std::move(*font)});
  }
  if (ec) die(dir.string() + ": " + ec.message());
  std::sort(fonts.begin(), fonts.end(), [](const NamedFont& a, const NamedFont& b) {
    const size_t ra = preferenceRank(a.name);
    const size_t rb = preferenceRank(b.name);
    return ra != rb ? ra < rb : a.name < b.name;
  });
  return fonts;
}

Glyph derive(const Glyph& tall, int height) {
  Glyph out(static_cast<size_t>(height), 0);
  if (height == kEgaHeight) {
    for (size_t r = 0; r < kRowFor14.size(); ++r) out[r] = tall[static_cast<size_t>(kRowFor14[r])];
  } else {
    for (size_t r = 0; r < kBandFor8.size(); ++r) {
      for (int s = kBandFor8[r].first; s <= kBandFor8[r].last; ++s) {
        out[r] = static_cast<uint8_t>(out[r] | tall[static_cast<size_t>(s)]);
      }
    }
  }
  return out;
}

// The line-drawing characters B3h-DAh are taken from a font only when it
// draws the four plain lines (single and double, horizontal and vertical)
// exactly as the glyphs already chosen for them: fonts differ in line width
// and position, and a frame mixed from two designs would not join.
constexpr int kLinesFirst = 0xB3;
constexpr int kLinesLast = 0xDA;
constexpr std::array<int, 4> kPlainLines{0xC4, 0xCD, 0xB3, 0xBA};

bool isLineDrawing(int code) { return code >= kLinesFirst && code <= kLinesLast; }

// Table entries that name a stand-in rather than the character: the
// IBM-style Cyrillic fonts map superscript n to their numero sign (a
// circled C at 14 rows). Their glyphs are not used for that character.
struct StandIn {
  std::string_view fontPrefix;
  char32_t character;
};
constexpr std::array<StandIn, 1> kStandIns{{{"Cyr_a", 0x207F}}};

bool isStandIn(std::string_view fontName, char32_t c) {
  for (const auto& s : kStandIns) {
    if (c == s.character && fontName.substr(0, s.fontPrefix.size()) == s.fontPrefix) return true;
  }
  return false;
}

std::optional<int> glyphIndexIn(const NamedFont& font, int code) {
  for (char32_t c : charactersOf(code)) {
    if (isStandIn(font.name, c)) continue;
    const auto it = font.font.glyphOf.find(c);
    if (it != font.font.glyphOf.end()) return it->second;
  }
  return std::nullopt;
}

bool drawsLinesLike(const NamedFont& font, const GlyphSet& set) {
  for (int code : kPlainLines) {
    const auto index = glyphIndexIn(font, code);
    if (!index || glyphRows(font.font, *index) != set.rows[static_cast<size_t>(code)]) return false;
  }
  return true;
}

void fillFromFonts(GlyphSet& set, int code, const std::vector<NamedFont>& fonts, const GlyphSet& tall) {
  const auto at = static_cast<size_t>(code);
  if (blankByDefinition(code)) {
    set.rows[at] = Glyph(static_cast<size_t>(set.height), 0);
    set.source[at] = "blank";
    return;
  }
  const bool lines =
      isLineDrawing(code) && std::find(kPlainLines.begin(), kPlainLines.end(), code) == kPlainLines.end();
  for (const auto& f : fonts) {
    if (lines && !drawsLinesLike(f, set)) continue;
    if (const auto index = glyphIndexIn(f, code)) {
      set.rows[at] = glyphRows(f.font, *index);
      set.source[at] = f.name;
      return;
    }
  }
  set.rows[at] = derive(tall.rows[at], set.height);
  set.source[at] = "derived from 8x16";
}

GlyphSet unionSet(const fs::path& dir, int height, const GlyphSet& tall) {
  const auto fonts = fontsOfHeight(dir, height);
  GlyphSet set;
  set.height = height;
  // The plain lines first: they decide which fonts may give the other
  // line-drawing characters.
  for (int code : kPlainLines) fillFromFonts(set, code, fonts, tall);
  for (int code = 0; code < kCodes; ++code) {
    if (set.source[static_cast<size_t>(code)].empty()) fillFromFonts(set, code, fonts, tall);
  }
  return set;
}

std::string hex2(unsigned v) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return std::string{kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

void writeSet(std::ostream& out, const GlyphSet& set) {
  out << "const std::array<uint8_t, kGlyphCount * " << set.height << "> kRows" << set.height << "{{\n";
  for (int code = 0; code < kCodes; ++code) {
    const auto at = static_cast<size_t>(code);
    out << "   ";
    for (uint8_t b : set.rows[at]) out << " 0x" << hex2(b) << ",";
    const auto u = static_cast<unsigned>(kCp437[at]);
    out << "  // " << hex2(static_cast<unsigned>(code)) << "h U+" << hex2(u >> 8) << hex2(u & 0xFF) << ": "
        << set.source[at] << "\n";
  }
  out << "}};\n\n";
}

void summarise(std::ostream& out, const GlyphSet& set) {
  std::vector<std::pair<std::string, int>> counts;
  for (const auto& s : set.source) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& p) { return p.first == s; });
    if (it == counts.end()) {
      counts.emplace_back(s, 1);
    } else {
      ++it->second;
    }
  }
  out << "// " << set.height << " rows:";
  for (const auto& [name, n] : counts) out << " " << name << " " << n << ";";
  out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> dir;
  std::optional<fs::path> output;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    constexpr std::string_view kFonts = "--fonts=";
    constexpr std::string_view kOutput = "--output=";
    if (arg.substr(0, kFonts.size()) == kFonts) {
      dir = fs::path(std::string(arg.substr(kFonts.size())));
    } else if (arg.substr(0, kOutput.size()) == kOutput) {
      output = fs::path(std::string(arg.substr(kOutput.size())));
    } else {
      die("unknown argument \"" + std::string(arg) + "\"; usage: fontgen --fonts=DIR --output=FILE");
    }
  }
  if (!dir || !output) die("usage: fontgen --fonts=DIR --output=FILE");

  const GlyphSet tall = tallSet(*dir);
  const GlyphSet ega = unionSet(*dir, kEgaHeight, tall);
  const GlyphSet cga = unionSet(*dir, kCgaHeight, tall);

  std::ostringstream text;
  text << "// Generated by tools/fontgen from the console fonts in " << dir->string() << ".\n"
       << "// Do not edit: the build writes it again. Each line is one glyph, top row first,\n"
       << "// bit 7 the leftmost pixel, with the font it came from.\n";
  summarise(text, cga);
  summarise(text, ega);
  summarise(text, tall);
  text << "#include \"platform/pc/charrom.hpp\"\n\nnamespace pc::charrom_data {\n\n";
  writeSet(text, cga);
  writeSet(text, ega);
  writeSet(text, tall);
  text << "}  // namespace pc::charrom_data\n";

  // Written beside the target and renamed, so a failed run never leaves a
  // half-written table for the next build to compile.
  std::error_code ec;
  fs::create_directories(output->parent_path(), ec);
  const fs::path temporary = output->string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text.str();
    file.close();
    if (!file) die("cannot write " + temporary.string());
  }
  fs::rename(temporary, *output, ec);
  if (ec) die("cannot rename " + temporary.string() + " to " + output->string() + ": " + ec.message());
  return 0;
}
