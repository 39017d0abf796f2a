// What the terminal frontend makes of its environment: the colours and
// characters the terminal can show, the Escape delay and the switches a
// user can set. Pure: the caller hands in the variables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/frontends/terminal/frame_encoder.hpp"

namespace terminal {

// The environment switches (docs/terminal.md describes them).
inline constexpr const char* kEnvColours = "SK_COLOURS";       // truecolor | 16 | 8
inline constexpr const char* kEnvCharset = "SK_CHARSET";       // utf8 | dec | ascii
inline constexpr const char* kEnvEscapeDelay = "SK_ESCDELAY";  // milliseconds, 0-1000
inline constexpr const char* kEnvKitty = "SK_KITTY";           // 0 turns the kitty keyboard protocol off
inline constexpr const char* kEnvSync = "SK_SYNC";             // 0 turns synchronized updates off

inline constexpr uint64_t kDefaultEscapeDelayMicros = 10'000;
inline constexpr uint64_t kMaxEscapeDelayMicros = 1'000'000;

struct TerminalSettings {
  TerminalCaps caps;  // synchronizedUpdate stays false until the terminal confirms it
  uint64_t escapeDelayMicros = kDefaultEscapeDelayMicros;
  bool linuxConsole = false;  // TERM=linux
  bool useKitty = true;       // ask for the kitty keyboard protocol
  bool useSync = true;        // use synchronized updates when the terminal has them
  std::string warning;        // a switch with a value it does not know, for standard error
};

// Looks up an environment variable: nullptr when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// Decides the settings from the environment:
// - colours: SK_COLOURS when set; otherwise exact RGB when COLORTERM says
//   truecolor or 24bit, 8 colours on the Linux console and the VT and ANSI
//   terminal types, the 16 ANSI colours everywhere else;
// - characters: SK_CHARSET when set; otherwise UTF-8 when the locale's
//   codeset (the first of LC_ALL, LC_CTYPE, LANG that is set and not empty)
//   is UTF-8, ASCII for TERM=dumb, and the DEC line-drawing set with ASCII
//   for everything else;
// - the Escape delay from SK_ESCDELAY, in milliseconds (default 10).
// Unknown values are ignored with a warning.
TerminalSettings settingsFromEnvironment(const EnvLookup& env);

// Whether a locale name ("en_US.UTF-8", "C.utf8") names the UTF-8 codeset.
bool localeIsUtf8(const std::string& locale);

}  // namespace terminal
