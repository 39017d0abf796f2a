// mangen: a manual page from its template, with the program's options
// written from the launcher's option table, so the page and --help never
// disagree.
//
//   mangen TEMPLATE OUTPUT NAME VERSION [--graphical]
//
// The template is roff; a line "@OPTIONS@" becomes the options of NAME (a
// graphical program has --dump-prompts and --pictures too), and
// "@VERSION@" anywhere becomes VERSION.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/frontends/launcher/options.hpp"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: mangen TEMPLATE OUTPUT NAME VERSION [--graphical]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "mangen: cannot read %s\n", argv[1]);
    return 1;
  }
  launcher::ProgramInfo program;
  program.name = argv[3];
  program.graphical = argc == 6 && std::string(argv[5]) == "--graphical";
  const std::string version = argv[4];
  std::ostringstream out;
  std::string line;
  bool options = false;
  while (std::getline(in, line)) {
    if (line == "@OPTIONS@") {
      out << launcher::optionsManual(program);
      options = true;
      continue;
    }
    for (size_t at = line.find("@VERSION@"); at != std::string::npos; at = line.find("@VERSION@", at)) {
      line.replace(at, 9, version);
    }
    out << line << "\n";
  }
  if (!options) {
    std::fprintf(stderr, "mangen: %s has no @OPTIONS@ line\n", argv[1]);
    return 1;
  }
  std::ofstream file(argv[2]);
  file << out.str();
  if (!file.flush()) {
    std::fprintf(stderr, "mangen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
