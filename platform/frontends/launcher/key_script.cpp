/*
 * Takes the script text from the option or the file and hands it to the parser with a flag that
 * says whether a file was named. A parse error comes back with the file's path or the option's
 * name in front.
 */
#include "platform/frontends/launcher/key_script.hpp"

#include <fstream>
#include <sstream>

namespace launcher {

std::variant<std::vector<headless::ScriptEvent>, std::string> loadKeyScript(const Options& options) {
  if (!options.keys && !options.keysFile) return std::vector<headless::ScriptEvent>{};
  std::string text;
  if (options.keys) {
    text = *options.keys;
  } else {
    std::ifstream in(*options.keysFile, std::ios::binary);
    if (!in) return "cannot read the key file " + options.keysFile->string();
    std::ostringstream all;
    // An empty file sets the fail bit on this stream, but the text is then simply empty.
    all << in.rdbuf();
    text = all.str();
  }
  auto events = headless::parseKeyScript(text, options.keysFile.has_value());
  if (const auto* error = std::get_if<headless::ScriptError>(&events)) {
    const std::string where = options.keysFile ? options.keysFile->string() + ":" : dashed(Option::Keys) + ": ";
    return "key script " + where + error->text();
  }
  return std::get<std::vector<headless::ScriptEvent>>(std::move(events));
}

}  // namespace launcher
