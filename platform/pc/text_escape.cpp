/*
 * Copies text one decoded character at a time, replacing control characters and bytes that do not
 * decode with a two-digit hexadecimal escape.
 */
#include "platform/pc/text_escape.hpp"

#include "platform/pc/cp437.hpp"

namespace pc {
namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

void appendEscaped(std::string& out, unsigned code) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[(code >> 4) & 0x0F];
  out += kHex[code & 0x0F];
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const auto c = decodeUtf8(text, i);
    if (!c) {
      appendEscaped(out, static_cast<unsigned char>(text[start]));
      // Only the offending byte is passed over, so decoding resumes at the next one and a valid
      // character after it survives.
      i = start + 1;
    } else if (*c < kFirstPrintable || (*c >= kDelete && *c <= kLastC1)) {
      appendEscaped(out, static_cast<unsigned>(*c));
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace pc
