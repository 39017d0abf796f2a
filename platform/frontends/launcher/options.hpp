// The launcher's command-line options. They are taken out of the command
// line before the program sees it, so the program's own command line holds
// only what is left. One table describes every option: parsing, --help and
// the messages that name an option all read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/frontends/launcher/program.hpp"
#include "platform/pc/adapter.hpp"
#include "platform/pc/clock.hpp"

namespace launcher {

enum class Frontend : uint8_t { Auto, Terminal, Window, Headless };

struct Options {
  Frontend frontend = Frontend::Auto;
  pc::AdapterKind adapter = pc::AdapterKind::Vga;
  bool mouse = true;
  bool herculesDriver = true;
  uint8_t dosMajor = 6;
  uint8_t dosMinor = 22;
  std::optional<std::string> keys;                // --keys=SCRIPT
  std::optional<std::filesystem::path> keysFile;  // --keys-file=FILE
  std::optional<std::filesystem::path> dumpDir;
  bool dumpPrompts = false;
  std::optional<pc::Date> date;
  std::optional<uint64_t> time;  // microseconds since midnight
  std::optional<std::filesystem::path> printer;
  std::optional<std::filesystem::path> wav;
  std::optional<std::filesystem::path> record;  // --record=FILE: the screen as an animated PNG
  double speed = 1.0;
  bool noDataDir = false;  // --data-dir=none
  std::optional<std::filesystem::path> dataDir;
  std::optional<int32_t> stringSpace;
  std::optional<std::filesystem::path> pictures;
  bool help = false;
  bool version = false;
  std::vector<std::string> programArgs;  // what is left for the program
};

// Every option, by the order of the table (and of --help).
enum class Option : uint8_t {
  Frontend,
  Window,
  Headless,
  Adapter,
  NoMouse,
  HerculesDriver,
  DosVersion,
  Keys,
  KeysFile,
  DumpDir,
  DumpPrompts,
  Date,
  Time,
  Printer,
  Wav,
  Record,
  Speed,
  DataDir,
  StringSpace,
  Pictures,
  Help,
  Version,
};

// The option as the user writes it: "--keys-file".
std::string dashed(Option option);

// Parses argv[1..] for the program. An option the program does not have
// (--pictures and --dump-prompts are for graphical programs) is refused as
// unknown. Every error message names the option.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args, const ProgramInfo& program);

// The list of the program's options for --help.
std::string optionsHelp(const ProgramInfo& program);
// The same list as the OPTIONS of a manual page (roff, one .TP paragraph
// an option), so the man pages say what --help says.
std::string optionsManual(const ProgramInfo& program);

// "HH:MM:SS" or "HH:MM:SS.hh" to microseconds since midnight; "MM-DD-YYYY"
// to a date.
std::optional<uint64_t> parseTimeOfDay(std::string_view text);
std::optional<pc::Date> parseDate(std::string_view text);

}  // namespace launcher
