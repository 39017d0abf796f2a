// scrgen: turns a screen source (data/src/*.txt) into the memory-image file
// that showkit loads (data/ZSDemo.Scr, data/About.Scr).
//
//   scrgen SOURCE OUTPUT
//   scrgen SOURCE --preview=PNG [--look=colour|mono|mda]
//                 [--overlay=none|question|cga-question|menu]
//
// The second form draws the screen as a picture instead, for checking the
// art (built only together with the image writer). A fault in the source
// is reported as FILE:LINE:COLUMN: message, with exit status 1; a usage
// error gives status 2.
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/tool_text.hpp"
#include "tools/scrgen/screen_source.hpp"
#ifdef SK_SCRGEN_PREVIEW
#include "tools/scrgen/screen_preview.hpp"
#endif

namespace {

constexpr int kSourceFault = 1;
constexpr int kUsageFault = 2;

constexpr std::string_view kUsage =
    "usage: scrgen SOURCE OUTPUT\n"
    "       scrgen SOURCE --preview=PNG [--look=colour|mono|mda] "
    "[--overlay=none|question|cga-question|menu]\n";

using tools::optionValue;
using tools::readFile;
using tools::writeFile;

int usage(std::string_view problem) {
  std::cerr << "scrgen: " << problem << "\n" << kUsage;
  return kUsageFault;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() < 2) return usage("a source and an output are needed");
  const std::string source(args[0]);

  std::optional<std::string> preview;
  std::string_view look = "colour";
  std::string_view overlay = "none";
  std::optional<std::string> output;
  for (size_t k = 1; k < args.size(); ++k) {
    if (auto value = optionValue(args[k], "--preview=")) {
      preview = std::string(*value);
    } else if (auto lookValue = optionValue(args[k], "--look=")) {
      look = *lookValue;
    } else if (auto overlayValue = optionValue(args[k], "--overlay=")) {
      overlay = *overlayValue;
    } else if (!output && args[k].substr(0, 2) != "--") {
      output = std::string(args[k]);
    } else {
      return usage("unexpected argument " + std::string(args[k]));
    }
  }
  if (output.has_value() == preview.has_value()) return usage("give either an output file or --preview");

  const auto text = readFile(source);
  if (!text) {
    std::cerr << "scrgen: cannot read " << source << "\n";
    return kSourceFault;
  }
  auto parsed = scrgen::parseScreenSource(*text);
  if (const auto* error = std::get_if<scrgen::SourceError>(&parsed)) {
    std::cerr << scrgen::formatSourceError(source, *error) << "\n";
    return kSourceFault;
  }
  scrgen::Screen& screen = std::get<scrgen::Screen>(parsed);

  if (output) {
    if (!writeFile(*output, scrgen::encodeMemoryImage(screen))) {
      std::cerr << "scrgen: cannot write " << *output << "\n";
      return kSourceFault;
    }
    return EXIT_SUCCESS;
  }

#ifdef SK_SCRGEN_PREVIEW
  scrgen::Look chosenLook = scrgen::Look::Colour;
  if (look == "mono") {
    chosenLook = scrgen::Look::Mono;
  } else if (look == "mda") {
    chosenLook = scrgen::Look::Mda;
  } else if (look != "colour") {
    return usage("unknown look " + std::string(look));
  }
  scrgen::Overlay chosenOverlay = scrgen::Overlay::None;
  if (overlay == "question") {
    chosenOverlay = scrgen::Overlay::Question;
  } else if (overlay == "cga-question") {
    chosenOverlay = scrgen::Overlay::CgaQuestion;
  } else if (overlay == "menu") {
    chosenOverlay = scrgen::Overlay::Menu;
  } else if (overlay != "none") {
    return usage("unknown overlay " + std::string(overlay));
  }
  // The conversion comes before the boxes, as in showkit: the images are
  // converted, the menus keep their own colours.
  if (chosenLook == scrgen::Look::Mono) scrgen::makeMonoImage(screen);
  scrgen::drawOverlay(screen, chosenOverlay, chosenLook);
  std::string error;
  if (!scrgen::writeScreenPreview(*preview, screen, chosenLook, &error)) {
    std::cerr << "scrgen: " << error << "\n";
    return kSourceFault;
  }
  return EXIT_SUCCESS;
#else
  (void)look;
  (void)overlay;
  return usage("this scrgen was built without the image writer; --preview is not available");
#endif
}
