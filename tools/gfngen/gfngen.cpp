// gfngen: turns a stroke-font source (data/src/ega-font.txt,
// data/src/cga-font.txt) into the font file the chart library loads
// (data/EGA.GFN, data/CGA.GFN).
//
//   gfngen SOURCE OUTPUT           write the font file
//   gfngen SOURCE --list           print every glyph's derived strokes
//   gfngen SOURCE --preview=PNG [--title=TEXT]
//                                  draw the glyph sheet (built only
//                                  together with the image writer)
//
// A fault in the source is reported as FILE:LINE:COLUMN: message, with
// exit status 1; a usage error gives status 2.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/tool_text.hpp"
#include "tools/gfngen/stroke_font.hpp"
#ifdef SK_GFNGEN_PREVIEW
#include "tools/gfngen/font_preview.hpp"
#endif

namespace {

constexpr int kSourceFault = 1;
constexpr int kUsageFault = 2;

constexpr std::string_view kUsage =
    "usage: gfngen SOURCE OUTPUT\n"
    "       gfngen SOURCE --list\n"
    "       gfngen SOURCE --preview=PNG [--title=TEXT]\n";

using tools::optionValue;
using tools::readFile;
using tools::writeFile;

int usage(std::string_view problem) {
  std::cerr << "gfngen: " << problem << "\n" << kUsage;
  return kUsageFault;
}

// One line per glyph: its code, its character and its strokes as
// (row,column)-(row,column), a dot as a single point.
void listStrokes(const gfngen::FontSource& font) {
  for (const gfngen::Glyph& glyph : font.glyphs) {
    const auto strokes = gfngen::deriveStrokes(glyph.ink);
    std::cout << glyph.code << " '" << static_cast<char>(glyph.code) << "' " << strokes.size() * 2 << " bytes:";
    for (const gfngen::Stroke& s : strokes) {
      std::cout << " (" << s.fromRow << ',' << s.fromColumn << ')';
      if (s.toRow != s.fromRow || s.toColumn != s.fromColumn) std::cout << "-(" << s.toRow << ',' << s.toColumn << ')';
    }
    std::cout << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() < 2) return usage("a source and an output are needed");
  const std::string source(args[0]);

  std::optional<std::string> output;
  std::optional<std::string> preview;
  std::string title = source;
  bool list = false;
  for (size_t k = 1; k < args.size(); ++k) {
    if (auto value = optionValue(args[k], "--preview=")) {
      preview = std::string(*value);
    } else if (auto titleValue = optionValue(args[k], "--title=")) {
      title = std::string(*titleValue);
    } else if (args[k] == "--list") {
      list = true;
    } else if (!output && args[k].substr(0, 2) != "--") {
      output = std::string(args[k]);
    } else {
      return usage("unexpected argument " + std::string(args[k]));
    }
  }
  if (int{output.has_value()} + int{preview.has_value()} + int{list} != 1) {
    return usage("give one of an output file, --list or --preview");
  }

  const auto text = readFile(source);
  if (!text) {
    std::cerr << "gfngen: cannot read " << source << "\n";
    return kSourceFault;
  }
  const auto parsed = gfngen::parseFontSource(*text);
  if (const auto* error = std::get_if<gfngen::SourceError>(&parsed)) {
    std::cerr << gfngen::formatSourceError(source, *error) << "\n";
    return kSourceFault;
  }
  const gfngen::FontSource& font = std::get<gfngen::FontSource>(parsed);
  const auto file = gfngen::encodeFontFile(font);
  if (const auto* error = std::get_if<gfngen::SourceError>(&file)) {
    std::cerr << gfngen::formatSourceError(source, *error) << "\n";
    return kSourceFault;
  }

  if (list) {
    listStrokes(font);
    return EXIT_SUCCESS;
  }
  if (output) {
    if (!writeFile(*output, std::get<std::vector<uint8_t>>(file))) {
      std::cerr << "gfngen: cannot write " << *output << "\n";
      return kSourceFault;
    }
    return EXIT_SUCCESS;
  }
#ifdef SK_GFNGEN_PREVIEW
  std::string error;
  if (!gfngen::writeFontPreview(*preview, font, title, &error)) {
    std::cerr << "gfngen: " << error << "\n";
    return kSourceFault;
  }
  return EXIT_SUCCESS;
#else
  return usage("this gfngen was built without the image writer; --preview is not available");
#endif
}
