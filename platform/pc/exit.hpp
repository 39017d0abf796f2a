// How a program running on the emulated PC stops: it throws ProgramExit,
// which unwinds to the program's main(), where the frontend is shut down
// and the process exits with the status.
#pragma once

#include <string>

namespace pc {

enum class ExitStatus : int { Normal = 0, RuntimeError = 1, Usage = 2 };

// Deliberately not derived from std::exception: a catch of std::exception
// anywhere in the program must not swallow the end of the program.
struct ProgramExit {
  ExitStatus status = ExitStatus::Normal;
  std::string message;  // shown on standard error when not empty
};

}  // namespace pc
