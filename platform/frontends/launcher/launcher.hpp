// The common main() of the programs: takes the platform options out of the
// command line, picks a frontend, builds the emulated machine, runs the
// program on it and turns how it ended into the process's exit status.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/pc/machine.hpp"
#include "platform/pc/options.hpp"

namespace launcher {

struct ProgramInfo {
  std::string name;          // "showkit": the command, and the program typed at the DOS prompt
  std::string module;        // "SHOWKIT": the module named in run-time errors
  std::string summary;       // one line for --help
  std::string arguments;     // the program's own arguments for the usage line, e.g. "[/B]"
  std::string argumentHelp;  // what they mean, for --help
  bool graphical = false;    // the window is the default frontend, and --pictures exists
};

// What the program's body gets.
struct Context {
  pc::Machine& machine;
  std::string commandLine;             // the program's own arguments, joined by blanks
  std::optional<int32_t> stringSpace;  // --string-space
  const pc::PlatformOptions& options;
};

using Body = std::function<void(Context&)>;

// Runs the program. The body returns, or ends the program by throwing
// pc::ProgramExit (the run-time's END and its errors do). The result is the
// process's exit status: 0 for a normal end, 1 for a run-time error, 2 for
// a usage error.
int run(int argc, char** argv, const ProgramInfo& info, const Body& body);

// Where the data files are when no --data-dir is given: beside an installed
// program (../share/NAME/data) or, in a build tree, the source tree's data/.
std::optional<std::filesystem::path> defaultDataDir(const ProgramInfo& info);

}  // namespace launcher
