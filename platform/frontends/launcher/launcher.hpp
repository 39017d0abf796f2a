// The common main() of the programs: takes the platform options out of the
// command line, picks a frontend, builds the emulated machine, runs the
// program on it and turns how it ended into the process's exit status.
//
// The pieces, each in its own file: the options and their table
// (options.hpp), the choice of frontend (frontend_choice.hpp), the
// machine's configuration (machine_setup.hpp) and the host with the
// outputs beside it (host_setup.hpp); the key script is read by the
// script folder's loader (platform/frontends/script/script_file.hpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/frontends/launcher/options.hpp"
#include "platform/frontends/launcher/program.hpp"
#include "platform/pc/machine.hpp"

namespace launcher {

// What the program's body gets.
struct Context {
  pc::Machine& machine;
  std::string commandLine;             // the program's own arguments, joined by blanks
  std::optional<int32_t> stringSpace;  // --string-space
  const Options& options;
};

using Body = std::function<void(Context&)>;

// Runs the program. The body returns, or ends the program by throwing
// pc::ProgramExit (the run-time's END and its errors do). The result is the
// process's exit status: 0 for a normal end, 1 for a run-time error, 2 for
// a usage error. Nothing is started, and no file the run writes is opened,
// before every check of the command line and the surroundings has passed.
int run(int argc, char** argv, const ProgramInfo& info, const Body& body);

}  // namespace launcher
