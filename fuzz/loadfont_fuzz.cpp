// Font files from outside: whatever the bytes, the reader returns a font
// or an error, never throws, and every glyph holds no more bytes than its
// record could.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "charts/loadfont.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = charts::parseFontFile(std::span<const uint8_t>(data, size));
  if (const auto* font = std::get_if<charts::FontFile>(&parsed)) {
    if (font->recordLength < 1 || font->recordLength > 32'767) std::abort();
    for (const auto& glyph : font->glyphs) {
      if (glyph.size() > static_cast<size_t>(font->recordLength - 1) || glyph.size() > 255) std::abort();
    }
    if (font->shortRecords < 0 || font->shortRecords > charts::kFontGlyphs) std::abort();
  } else if (std::get<charts::FontFileError>(parsed).reason.empty()) {
    std::abort();
  }
  return 0;
}
