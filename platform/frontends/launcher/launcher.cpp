#include "platform/frontends/launcher/launcher.hpp"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/frontends/headless/headless_host.hpp"
#include "platform/frontends/headless/keyscript.hpp"
#include "platform/pc/exit.hpp"

namespace launcher {
namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = "0.1.0";

int usageError(const ProgramInfo& info, const std::string& message) {
  std::cerr << info.name << ": " << message << "\nTry '" << info.name << " --help' for more information.\n";
  return static_cast<int>(pc::ExitStatus::Usage);
}

void printHelp(const ProgramInfo& info) {
  std::cout << "Usage: " << info.name << " [OPTION]... " << info.arguments << "\n"
            << info.summary << "\n\n";
  if (!info.argumentHelp.empty()) std::cout << info.argumentHelp << "\n";
  std::cout << pc::platformOptionsHelp(info.graphical) << "\n"
            << "Exit status: 0 after a normal end, 1 after a run-time error, 2 after a usage error.\n";
}

std::optional<fs::path> executableDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return self.parent_path();
}

uint64_t localTimeOfDayMicros() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (static_cast<uint64_t>(local.tm_hour) * 3600 + static_cast<uint64_t>(local.tm_min) * 60 +
          static_cast<uint64_t>(local.tm_sec)) *
         pc::kMicrosPerSecond;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) {
    if (!s.empty()) s += ' ';
    s += p;
  }
  return s;
}

}  // namespace

std::optional<fs::path> defaultDataDir(const ProgramInfo& info) {
  if (const auto dir = executableDir()) {
    std::error_code ec;
    const fs::path installed = *dir / ".." / "share" / info.name / "data";
    if (fs::is_directory(installed, ec)) return fs::canonical(installed, ec);
  }
#ifdef SK_SOURCE_DATA_DIR
  std::error_code ec;
  if (fs::is_directory(SK_SOURCE_DATA_DIR, ec)) return fs::path(SK_SOURCE_DATA_DIR);
#endif
  return std::nullopt;
}

int run(int argc, char** argv, const ProgramInfo& info, const Body& body) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = pc::parsePlatformOptions(args, info.graphical);
  if (auto* err = std::get_if<pc::OptionsError>(&parsed)) return usageError(info, err->message);
  const pc::PlatformOptions options = std::get<pc::PlatformOptions>(parsed);
  if (options.help) {
    printHelp(info);
    return 0;
  }
  if (options.version) {
    std::cout << info.name << " " << kVersion << "\n";
    return 0;
  }

  // The key script, if any, is read and checked before anything starts.
  std::vector<headless::ScriptEvent> script;
  if (options.keys || options.keysFile) {
    std::string text;
    if (options.keys) {
      text = *options.keys;
    } else {
      std::ifstream in(*options.keysFile, std::ios::binary);
      if (!in) return usageError(info, "cannot read the key file " + options.keysFile->string());
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
    }
    auto events = headless::parseKeyScript(text, options.keysFile.has_value());
    if (auto* err = std::get_if<headless::ScriptError>(&events)) {
      const std::string where = options.keysFile ? options.keysFile->string() + ":" : std::string("--keys: ");
      return usageError(info, "key script " + where + err->text());
    }
    script = std::get<std::vector<headless::ScriptEvent>>(std::move(events));
  }

  // Drive C: is the current directory, then the data folder.
  pc::MachineConfig config;
  std::error_code ec;
  config.dos.currentDir = fs::current_path(ec);
  if (options.dataDir) {
    if (!fs::is_directory(*options.dataDir, ec)) {
      return usageError(info, "--data-dir: " + options.dataDir->string() + " is not a directory");
    }
    config.dos.dataDir = fs::absolute(*options.dataDir, ec);
  } else if (!options.noDataDir) {
    config.dos.dataDir = defaultDataDir(info);
  }
  config.dos.versionMajor = options.dosMajor;
  config.dos.versionMinor = options.dosMinor;
  config.adapter = options.adapter;
  config.mouse = options.mouse;
  config.herculesDriver = options.herculesDriver;
  config.printerFile = options.printer;
  config.speed = options.speed;
  config.date = options.date.value_or(pc::Date::today());

  pc::FrontendChoice frontend = options.frontend;
  if (options.pictures) frontend = pc::FrontendChoice::Headless;
  if (frontend == pc::FrontendChoice::Auto) {
    // Until the interactive frontends are part of the build, headless is
    // the only one there is; say so rather than pretend.
    return usageError(info, "no interactive frontend is built in yet: use --headless (with --keys and --dump-dir)");
  }
  if (frontend != pc::FrontendChoice::Headless) {
    return usageError(info, std::string("the ") + (frontend == pc::FrontendChoice::Window ? "window" : "terminal") +
                                " frontend is not built in yet: use --headless");
  }

  std::unique_ptr<pc::Host> host;
  if (frontend == pc::FrontendChoice::Headless) {
    config.clock = pc::Clock::Kind::Virtual;
    config.startMicros = options.time.value_or(12ull * 3600 * pc::kMicrosPerSecond);
    headless::HeadlessOptions h;
    h.script = std::move(script);
    h.dumpDir = options.pictures ? options.pictures : options.dumpDir;
    h.dumpPrompts = options.dumpPrompts || options.pictures.has_value();
    h.answerPrompts = options.pictures.has_value();
    h.programName = info.name;
    host = std::make_unique<headless::HeadlessHost>(std::move(h));
  } else {
    config.clock = pc::Clock::Kind::Real;
    config.startMicros = options.time.value_or(localTimeOfDayMicros());
  }

  pc::Machine machine(config, *host);
  // The machine starts at a DOS prompt with the command that started the
  // program on it, as if it had just been typed.
  machine.teletype("C:\\>" + info.name + (options.programArgs.empty() ? "" : " " + joined(options.programArgs)) + "\r\n");

  pc::ExitStatus status = pc::ExitStatus::Normal;
  std::string message;
  Context context{machine, joined(options.programArgs), options.stringSpace, options};
  try {
    body(context);
  } catch (const pc::ProgramExit& exit) {
    status = exit.status;
    message = exit.message;
  } catch (const std::exception& e) {
    status = pc::ExitStatus::RuntimeError;
    message = std::string("internal error: ") + e.what();
  }
  try {
    host->programEnding(machine);
  } catch (const pc::ProgramExit& exit) {
    if (status == pc::ExitStatus::Normal) {
      status = exit.status;
      message = exit.message;
    }
  }
  host.reset();  // the frontend puts the terminal back before anything is printed
  if (!message.empty()) std::cerr << message << "\n";
  return static_cast<int>(status);
}

}  // namespace launcher
