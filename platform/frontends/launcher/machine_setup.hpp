// The emulated PC a run gets from its options: drive C: (the current
// directory, then the data folder), the adapter, the mouse, DOS, the
// printer's file, pacing, the date and the clock, which is virtual for the
// headless frontend and real for the others.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/frontends/launcher/options.hpp"
#include "platform/frontends/launcher/program.hpp"
#include "platform/pc/machine.hpp"

namespace launcher {

// The machine's configuration, or the message of a usage error (a data
// folder that is not there). Reads the current directory, the data folder
// and the local time of day; opens nothing: the printer's file is only
// named here.
std::variant<pc::MachineConfig, std::string> machineConfig(const Options& options, const ProgramInfo& program,
                                                           Frontend frontend);

// Where the data files are when no --data-dir is given: beside an installed
// program (../share/NAME/data) or, in a build tree, the source tree's data/.
std::optional<std::filesystem::path> defaultDataDir(const ProgramInfo& program);

}  // namespace launcher
