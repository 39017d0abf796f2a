// What the launcher knows of the program it runs.
#pragma once

#include <string>

namespace launcher {

struct ProgramInfo {
  std::string name;          // "showkit": the command, and the program typed at the DOS prompt
  std::string module;        // "SHOWKIT": the module named in run-time errors
  std::string summary;       // one line for --help
  std::string arguments;     // the program's own arguments for the usage line, e.g. "[/B]"
  std::string argumentHelp;  // what they mean, for --help
  // The program shows graphics screens and waits at key prompts: the
  // window is its default frontend, and --pictures and --dump-prompts are
  // among its options.
  bool graphical = false;
};

}  // namespace launcher
