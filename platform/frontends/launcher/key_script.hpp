// The key script of a run (--keys or --keys-file), read and checked before
// anything starts, so a mistake in it is a usage error and not a program
// that stops halfway.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/frontends/headless/keyscript.hpp"
#include "platform/frontends/launcher/options.hpp"

namespace launcher {

// The script's events (none without either option), or the message of a
// usage error that names the option or the file and the place in it.
std::variant<std::vector<headless::ScriptEvent>, std::string> loadKeyScript(const Options& options);

}  // namespace launcher
