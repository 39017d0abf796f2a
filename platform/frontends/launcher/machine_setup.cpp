/*
 * Turns the parsed options into the emulated machine's configuration and finds the folder of data
 * files. That folder is the one named by the user, else one found relative to the executable or in
 * the source tree, else none; a named folder that cannot be used gives a message instead of a
 * configuration. The chosen frontend decides the clock and the default starting time.
 */
#include "platform/frontends/launcher/machine_setup.hpp"

#include <ctime>

namespace launcher {
namespace fs = std::filesystem;
namespace {

// A headless run starts at noon unless told otherwise, so its dumps do not
// depend on when it ran.
constexpr uint64_t kHeadlessStartMicros = 12ULL * 3600 * pc::kMicrosPerSecond;

std::optional<fs::path> executableDir() {
  std::error_code ec;
  // On Linux this link names the running executable itself, so the result does not depend on the
  // current directory or on how the program was called.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return self.parent_path();
}

uint64_t localTimeOfDayMicros() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // At 13:05:09 this is 46800 + 300 + 9 = 47109 seconds, then taken to microseconds.
  return (static_cast<uint64_t>(local.tm_hour) * 3600 + static_cast<uint64_t>(local.tm_min) * 60 +
          static_cast<uint64_t>(local.tm_sec)) *
         pc::kMicrosPerSecond;
}

}  // namespace

std::optional<fs::path> defaultDataDir(const ProgramInfo& program) {
  if (const auto dir = executableDir()) {
    std::error_code ec;
    // An executable in /usr/bin leads to /usr/bin/../share/NAME/data, which canonical shortens to
    // /usr/share/NAME/data when there are no links on the way.
    const fs::path installed = *dir / ".." / "share" / program.name / "data";
    if (fs::is_directory(installed, ec)) return fs::canonical(installed, ec);
  }
#ifdef SK_SOURCE_DATA_DIR
  std::error_code ec;
  if (fs::is_directory(SK_SOURCE_DATA_DIR, ec)) return fs::path(SK_SOURCE_DATA_DIR);
#endif
  return std::nullopt;
}

std::variant<pc::MachineConfig, std::string> machineConfig(const Options& options, const ProgramInfo& program,
                                                           Frontend frontend) {
  pc::MachineConfig config;
  std::error_code ec;
  config.dos.currentDir = fs::current_path(ec);
  if (options.dataDir) {
    if (!fs::is_directory(*options.dataDir, ec)) {
      return dashed(Option::DataDir) + ": " + options.dataDir->string() + " is not a directory";
    }
    // A folder that cannot be looked into would make every data file
    // "not found"; it is said as what it is.
    if (fs::directory_iterator probe(*options.dataDir, ec); ec) {
      return dashed(Option::DataDir) + ": cannot read " + options.dataDir->string() + ": " + ec.message();
    }
    // Made absolute against the directory the run starts in, so a relative option keeps its
    // meaning if the current directory changes later.
    config.dos.dataDir = fs::absolute(*options.dataDir, ec);
  } else if (!options.noDataDir) {
    config.dos.dataDir = defaultDataDir(program);
  }
  config.dos.versionMajor = options.dosMajor;
  config.dos.versionMinor = options.dosMinor;
  config.adapter = options.adapter;
  config.mouse = options.mouse;
  config.herculesDriver = options.herculesDriver;
  config.printerFile = options.printer;
  config.speed = options.speed;
  config.date = options.date.value_or(pc::Date::today());
  const bool headless = frontend == Frontend::Headless;
  config.clock = headless ? pc::Clock::Kind::Virtual : pc::Clock::Kind::Real;
  // A time given by the user wins with either clock.
  config.startMicros = options.time.value_or(headless ? kHeadlessStartMicros : localTimeOfDayMicros());
  return config;
}

}  // namespace launcher
