/*
 * Turns the text of an 80 x 25 screen into a Screen of character and attribute bytes, and a Screen
 * into its memory-image file. Parsing is a single forward pass: the lines are split once, and one
 * cursor moves over the legend, the picture and the colour map in that order. The legend must be
 * complete before the colour map is read, because each colour letter is looked up in it. Row
 * faults from the helpers travel back as SourceError values, and the first one ends the parse.
 */
#include "tools/scrgen/screen_source.hpp"

#include <optional>
#include <sstream>

#include "platform/console/memory_image.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/memory.hpp"
#include "tools/common/tool_text.hpp"

namespace scrgen {
namespace {

constexpr std::string_view kLegendHeader = "[legend]";
constexpr std::string_view kCharactersHeader = "[characters]";
constexpr std::string_view kColoursHeader = "[colours]";
constexpr char kBar = '|';
constexpr char kCommentMark = ';';
constexpr char kBlank = ' ';
constexpr uint16_t kImageOffset = 0;
constexpr int kHexDigits = 2;

using tools::isIgnorable;
using tools::Line;
using tools::splitLines;

SourceError errorAt(int line, int column, std::string message) { return SourceError{line, column, std::move(message)}; }

std::string codePointName(char32_t c) {
  std::ostringstream out;
  out << "U+" << std::uppercase << std::hex;
  // The width applies to the next output only, so it is set after the prefix. E9h becomes U+00E9,
  // while 1F600h keeps all five digits.
  out.width(4);
  out.fill('0');
  out << static_cast<uint32_t>(c);
  return out.str();
}

// Decodes one line of strict UTF-8. Returns the code points, or the
// column of the first malformed sequence.
std::variant<std::u32string, int> decodeUtf8(std::string_view text) {
  std::u32string out;
  // The loop has no step of its own: the decoder moves i past each sequence it accepts.
  for (size_t i = 0; i < text.size();) {
    const auto c = pc::decodeUtf8(text, i);
    // After two good characters, a bad sequence is reported at column 3, however many bytes those
    // two took.
    if (!c) return static_cast<int>(out.size()) + 1;
    out.push_back(*c);
  }
  return out;
}

// A picture or colour row: the bars and exactly 80 characters between them.
// Returns the 80 characters or the fault.
std::variant<std::u32string, SourceError> framedRow(const Line& line, std::string_view what) {
  const auto decoded = decodeUtf8(line.text);
  if (const int* column = std::get_if<int>(&decoded)) {
    return errorAt(line.number, *column, "malformed UTF-8");
  }
  const std::u32string& row = std::get<std::u32string>(decoded);
  if (row.empty() || row.front() != static_cast<char32_t>(kBar)) {
    return errorAt(line.number, 1, std::string(what) + " row must start with '|'");
  }
  // The search starts behind the opening bar and takes the next one as the closing bar, so a
  // picture cannot itself contain '|'. In a correct row close is 81 and the width 80.
  const size_t close = row.find(static_cast<char32_t>(kBar), 1);
  if (close == std::u32string::npos) {
    return errorAt(line.number, static_cast<int>(row.size()) + 1, std::string(what) + " row must end with '|'");
  }
  const size_t width = close - 1;
  if (width != static_cast<size_t>(kColumns)) {
    std::ostringstream message;
    message << what << " row is " << width << " characters wide; a screen row has " << kColumns;
    return errorAt(line.number, static_cast<int>(close) + 1, message.str());
  }
  if (close + 1 != row.size()) {
    return errorAt(line.number, static_cast<int>(close) + 2, "text after the closing '|'");
  }
  return row.substr(1, width);
}

std::optional<int> hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// Bytes of 80h and above fail whether char is signed or not: negative values fail the first test,
// large ones the second.
bool isLegendLetter(char c) { return c > kBlank && c < 0x7F && c != kBar; }

struct Legend {
  // Indexed by ASCII code. An empty slot means an undefined letter, which keeps it distinct from a
  // letter defined as attribute 00.
  std::array<std::optional<uint8_t>, 128> attributes{};
};

std::optional<SourceError> readLegendLine(const Line& line, Legend& legend) {
  const std::string_view text = line.text;
  // Reading text[0] needs a line that is not empty; the caller has already skipped the ignorable
  // ones.
  if (!isLegendLetter(text[0])) {
    return errorAt(line.number, 1, "a legend line is LETTER=HH (a printable character other than '|')");
  }
  // The length test comes first and also covers the reads of text[2] and text[3] below.
  if (text.size() < 2 + kHexDigits || text[1] != '=') {
    return errorAt(line.number, 2, "expected '=' and two hex digits after the legend letter");
  }
  const auto high = hexValue(text[2]);
  const auto low = hexValue(text[3]);
  if (!high || !low) return errorAt(line.number, high ? 4 : 3, "expected two hex digits for the attribute");
  // A blank or tab must separate the digits from the description, so K=1F0 is refused instead of
  // being read as 1F. What follows the separator is not examined.
  if (text.size() > 2 + kHexDigits && text[4] != kBlank && text[4] != '\t') {
    return errorAt(line.number, 5, "an attribute has exactly two hex digits");
  }
  auto& slot = legend.attributes[static_cast<unsigned char>(text[0])];
  if (slot) return errorAt(line.number, 1, std::string("legend letter '") + text[0] + "' is defined twice");
  // For K=4F this stores 4 * 16 + 15 = 79.
  slot = static_cast<uint8_t>(*high * 16 + *low);
  return std::nullopt;
}

}  // namespace

std::variant<Screen, SourceError> parseScreenSource(std::string_view text) {
  const std::vector<Line> lines = splitLines(text);
  // Faults about something absent at the end are placed one line past the last.
  const int endLine = static_cast<int>(lines.size()) + 1;
  size_t at = 0;

  // Commentary up to the legend.
  while (at < lines.size() && lines[at].text != kLegendHeader) ++at;
  if (at == lines.size()) return errorAt(endLine, 1, "no [legend] section");
  ++at;

  Legend legend;
  for (; at < lines.size() && lines[at].text != kCharactersHeader; ++at) {
    if (isIgnorable(lines[at].text, kCommentMark)) continue;
    if (auto error = readLegendLine(lines[at], legend)) return *error;
  }
  if (at == lines.size()) return errorAt(endLine, 1, "no [characters] section after the legend");
  ++at;

  Screen screen;
  // Reads the 25 framed rows of one map, up to nextHeader (or to the end of
  // the file when there is none). After the 25th row only blank lines and
  // comments may follow.
  const auto readRows = [&](std::string_view what, std::optional<std::string_view> nextHeader,
                            auto&& storeRow) -> std::optional<SourceError> {
    int count = 0;
    for (; at < lines.size() && (!nextHeader || lines[at].text != *nextHeader); ++at) {
      const Line& line = lines[at];
      // Blank lines and comments are skipped only once all rows are in; earlier they reach
      // framedRow and are refused for lacking the bar.
      if (count == kRows) {
        if (isIgnorable(line.text, kCommentMark)) continue;
        std::ostringstream message;
        if (line.text.front() == kBar) {
          message << "more than " << kRows << " " << what << " rows; a screen has " << kRows;
        } else {
          message << "text after the " << what << " map";
        }
        return errorAt(line.number, 1, message.str());
      }
      auto row = framedRow(line, what);
      if (auto* error = std::get_if<SourceError>(&row)) return *error;
      // Counting before storing gives storeRow row numbers from 1, as Screen::index expects.
      ++count;
      if (auto error = storeRow(count, line, std::get<std::u32string>(row))) return error;
    }
    if (count != kRows) {
      const int where = at < lines.size() ? lines[at].number : endLine;
      std::ostringstream message;
      message << "the " << what << " map has " << count << " rows; a screen has " << kRows;
      return errorAt(where, 1, message.str());
    }
    return std::nullopt;
  };

  auto error =
      readRows("picture", kColoursHeader,
               [&](int row, const Line& line, const std::u32string& cells) -> std::optional<SourceError> {
                 for (int column = 1; column <= kColumns; ++column) {
                   const char32_t c = cells[static_cast<size_t>(column - 1)];
                   const auto code = pc::unicodeToCp437(c);
                   if (!code) {
                     // The opening bar occupies column 1 of the line, so cell 1 stands at column
                     // 2.
                     return errorAt(line.number, column + 1, codePointName(c) + " has no code in code page 437");
                   }
                   screen.cells[Screen::index(row, column)] = *code;
                 }
                 return std::nullopt;
               });
  if (error) return *error;
  // Reached when all 25 rows were read but the text ended without the header; a short picture has
  // already been reported as a wrong row count.
  if (at == lines.size()) return errorAt(endLine, 1, "no [colours] section after the picture");
  ++at;

  error = readRows("colour", std::nullopt,
                   [&](int row, const Line& line, const std::u32string& cells) -> std::optional<SourceError> {
                     for (int column = 1; column <= kColumns; ++column) {
                       const char32_t c = cells[static_cast<size_t>(column - 1)];
                       // The range test must come first, since a colour row may hold any Unicode
                       // character and the table has only 128 slots.
                       const bool known = c < legend.attributes.size() && legend.attributes[c].has_value();
                       if (!known) {
                         const bool printable = c > static_cast<char32_t>(kBlank) && c < 0x7F;
                         const std::string name =
                             printable ? std::string("'") + static_cast<char>(c) + "'" : codePointName(c);
                         return errorAt(line.number, column + 1, "colour letter " + name + " is not in the legend");
                       }
                       // The attribute goes in the byte after the character, which the picture
                       // pass has already filled.
                       screen.cells[Screen::index(row, column) + 1] = *legend.attributes[c];
                     }
                     return std::nullopt;
                   });
  if (error) return *error;
  return screen;
}

std::vector<uint8_t> encodeMemoryImage(const Screen& screen) {
  std::vector<uint8_t> file;
  file.reserve(console::kMemoryImageHeaderSize + kImageDataBytes);
  // Appends the low byte first: 4002 is 0FA2h and is written as A2h, 0Fh.
  const auto word = [&](uint16_t value) {
    file.push_back(static_cast<uint8_t>(value & 0xFF));
    file.push_back(static_cast<uint8_t>(value >> 8));
  };
  file.push_back(console::kMemoryImageMark);
  word(pc::kColourSegment);
  word(kImageOffset);
  // The length counts the unused word as well as the cells, 2 + 4000 bytes, so it must stay in
  // step with the two appends below.
  word(static_cast<uint16_t>(kImageDataBytes));
  word(0);  // the unused first data word
  file.insert(file.end(), screen.cells.begin(), screen.cells.end());
  return file;
}

std::string formatSourceError(std::string_view file, const SourceError& error) {
  std::ostringstream out;
  out << file << ':' << error.line << ':' << error.column << ": " << error.message;
  return out.str();
}

}  // namespace scrgen
