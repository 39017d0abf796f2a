// The platform's command-line options. They are taken out of the command
// line before the program sees it, so the program's own command line holds
// only what is left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/pc/adapter.hpp"
#include "platform/pc/clock.hpp"

namespace pc {

enum class FrontendChoice { Auto, Terminal, Window, Headless };

struct PlatformOptions {
  FrontendChoice frontend = FrontendChoice::Auto;
  AdapterKind adapter = AdapterKind::Vga;
  bool mouse = true;
  bool herculesDriver = true;
  uint8_t dosMajor = 6;
  uint8_t dosMinor = 22;
  std::optional<std::string> keys;                // --keys=SCRIPT
  std::optional<std::filesystem::path> keysFile;  // --keys-file=FILE
  std::optional<std::filesystem::path> dumpDir;
  bool dumpPrompts = false;
  std::optional<Date> date;
  std::optional<uint64_t> time;  // microseconds since midnight
  std::optional<std::filesystem::path> printer;
  std::optional<std::filesystem::path> wav;
  double speed = 1.0;
  bool noDataDir = false;  // --data-dir=none
  std::optional<std::filesystem::path> dataDir;
  std::optional<int32_t> stringSpace;
  std::optional<std::filesystem::path> pictures;  // showplot only
  bool help = false;
  bool version = false;
  std::vector<std::string> programArgs;  // what is left for the program
};

struct OptionsError {
  std::string message;  // names the option
};

// Parses argv[1..]. `withPictures` allows --pictures (showplot only).
std::variant<PlatformOptions, OptionsError> parsePlatformOptions(const std::vector<std::string>& args,
                                                                 bool withPictures);

// The option list for --help.
std::string platformOptionsHelp(bool withPictures);

// "HH:MM:SS" or "HH:MM:SS.hh" to microseconds since midnight; "MM-DD-YYYY"
// to a date.
std::optional<uint64_t> parseTimeOfDay(std::string_view text);
std::optional<Date> parseDate(std::string_view text);

}  // namespace pc
