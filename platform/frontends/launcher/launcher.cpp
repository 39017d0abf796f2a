#include "platform/frontends/launcher/launcher.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/frontends/audio/sdl_audio.hpp"
#include "platform/frontends/audio/sinks.hpp"
#include "platform/frontends/audio/wav_recorder.hpp"
#include "platform/frontends/headless/headless_host.hpp"
#include "platform/frontends/script/script_file.hpp"
#include "platform/frontends/terminal/graphics_probe.hpp"
#include "platform/frontends/terminal/terminal_host.hpp"
#include "platform/frontends/terminal/tty.hpp"
#include "platform/frontends/window/window_host.hpp"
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
  std::cout << "Usage: " << info.name << " [OPTION]... " << info.arguments << "\n" << info.summary << "\n\n";
  if (!info.argumentHelp.empty()) std::cout << info.argumentHelp << "\n";
  std::cout << pc::platformOptionsHelp(info.graphical) << "\n"
            << "In a terminal, Ctrl+] twice ends the program and Ctrl+] then z suspends it\n"
            << "(the program itself reads Ctrl+C and Ctrl+Z as keys, as on DOS).\n\n"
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

// Hands every tone to a sink as well as to the frontend (the WAV recorder,
// and the sound card for a terminal, which has no speaker of its own).
class SoundTap : public pc::Host {
 public:
  SoundTap(std::unique_ptr<pc::Host> inner, std::unique_ptr<audio::ToneSink> sink)
      : inner_(std::move(inner)), sink_(std::move(sink)) {}
  void inputPoll(pc::Machine& m, pc::PollKind k) override { inner_->inputPoll(m, k); }
  void timePassed(pc::Machine& m) override { inner_->timePassed(m); }
  void waitUntil(pc::Machine& m, uint64_t until) override { inner_->waitUntil(m, until); }
  void playTone(pc::Machine& m, const pc::Tone& tone) override {
    sink_->play(tone, m.clock().now());
    inner_->playTone(m, tone);
  }
  void promptStarted(pc::Machine& m) override { inner_->promptStarted(m); }
  void programEnding(pc::Machine& m) override { inner_->programEnding(m); }

 private:
  std::unique_ptr<pc::Host> inner_;
  std::unique_ptr<audio::ToneSink> sink_;
};

// Whether a window would be seen. Without a display SDL falls back to its
// invisible "offscreen" driver and still reports one, so a display must be
// named (DISPLAY, WAYLAND_DISPLAY) unless the user picked SDL's driver.
bool displayAvailable(std::string* why) {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  return window::windowAvailable(why);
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
  auto loaded = script::loadKeyScript(options.keys, options.keysFile);
  if (auto* error = std::get_if<std::string>(&loaded)) return usageError(info, *error);
  script::KeyScript script = std::get<script::KeyScript>(std::move(loaded));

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
  if (options.printer) {
    // The printer appends to its file; one that cannot be opened would
    // leave it "not ready" without a word, and the tape would be lost.
    std::ofstream probe(*options.printer, std::ios::binary | std::ios::app);
    if (!probe) {
      return usageError(info, "--printer: cannot open " + options.printer->string() + ": " + std::strerror(errno));
    }
  }
  config.speed = options.speed;
  config.date = options.date.value_or(pc::Date::today());

  pc::FrontendChoice frontend = options.frontend;
  if (options.pictures) frontend = pc::FrontendChoice::Headless;
  std::string whyNot;
  // What the terminal can show of graphics screens, asked only for a
  // graphical program that may run in it.
  terminal::GraphicsSupport terminalGraphics;
  auto terminalShowsGraphics = [&] {
    terminalGraphics = terminal::probeGraphics([](const char* name) { return std::getenv(name); });
    if (!terminalGraphics.warning.empty()) std::cerr << info.name << ": " << terminalGraphics.warning << "\n";
    return terminalGraphics.protocol != terminal::GraphicsProtocol::None;
  };
  if (frontend == pc::FrontendChoice::Auto) {
    if (info.graphical) {
      // A window where there is a display; else the terminal, when it
      // shows pictures (the kitty graphics protocol or sixel).
      if (displayAvailable(&whyNot)) {
        frontend = pc::FrontendChoice::Window;
      } else if (terminal::terminalAvailable(nullptr) && terminalShowsGraphics()) {
        frontend = pc::FrontendChoice::Terminal;
      } else {
        return usageError(info, "no display for a window (" + whyNot +
                                    ") and no terminal that shows graphics (kitty or sixel); run it with --window "
                                    "where a display is available, or write the screens as PNG files with "
                                    "--pictures=DIR");
      }
    } else {
      if (!terminal::terminalAvailable(&whyNot)) {
        return usageError(info, "no terminal to run in (" + whyNot + "); use --headless or --window");
      }
      frontend = pc::FrontendChoice::Terminal;
    }
  }
  if (frontend == pc::FrontendChoice::Terminal && info.graphical &&
      terminalGraphics.protocol == terminal::GraphicsProtocol::None) {
    if (!terminal::terminalAvailable(&whyNot)) {
      return usageError(info, "no terminal to run in (" + whyNot + "); use --headless or --window");
    }
    if (!terminalShowsGraphics()) {
      return usageError(info,
                        "this terminal cannot show graphics screens (it has neither the kitty graphics "
                        "protocol nor sixel): run it with --window where a display is available, or write "
                        "the screens as PNG files with --pictures=DIR");
    }
  }

  // The sound that goes beside the frontend's own: the WAV recording.
  auto sound = std::make_unique<audio::SoundOutput>();
  const uint64_t startMicros = options.time.value_or(
      frontend == pc::FrontendChoice::Headless ? 12ull * 3600 * pc::kMicrosPerSecond : localTimeOfDayMicros());
  audio::WavRecorder* wav = nullptr;
  if (options.wav) {
    std::string error;
    auto recorder = audio::WavRecorder::open(*options.wav, startMicros, &error);
    if (!recorder) return usageError(info, "--wav: " + error);
    wav = recorder.get();
    sound->add(std::move(recorder));
  }

  std::unique_ptr<pc::Host> host;
  config.startMicros = startMicros;
  try {
    if (frontend == pc::FrontendChoice::Headless) {
      config.clock = pc::Clock::Kind::Virtual;
      headless::HeadlessOptions h;
      h.script = std::move(script);
      h.dumpDir = options.pictures ? options.pictures : options.dumpDir;
      h.dumpPrompts = options.dumpPrompts || options.pictures.has_value();
      h.answerPrompts = options.pictures.has_value();
      h.programName = info.name;
      host = std::make_unique<headless::HeadlessHost>(std::move(h));
    } else if (frontend == pc::FrontendChoice::Terminal) {
      config.clock = pc::Clock::Kind::Real;
      if (!terminal::terminalAvailable(&whyNot)) {
        return usageError(info, "no terminal to run in (" + whyNot + "); use --headless or --window");
      }
      terminal::TerminalOptions t;
      t.programName = info.name;
      t.script = std::move(script);
      t.mouse = options.mouse;
      t.graphics = terminalGraphics.protocol;
      t.cell = terminalGraphics.cell;
      host = std::make_unique<terminal::TerminalHost>(std::move(t));
      sound->add(std::make_unique<audio::SdlAudioSink>());
    } else {
      config.clock = pc::Clock::Kind::Real;
      window::WindowOptions w;
      w.title = info.name;
      w.script = std::move(script);
      w.mouse = options.mouse;
      host = std::make_unique<window::WindowHost>(std::move(w));
    }
  } catch (const std::exception& e) {
    return usageError(info, std::string("cannot start the frontend: ") + e.what());
  }
  if (!sound->empty()) host = std::make_unique<SoundTap>(std::move(host), std::move(sound));

  pc::Machine machine(config, *host);
  // The machine starts at a DOS prompt with the command that started the
  // program on it, as if it had just been typed.
  machine.teletype("C:\\>" + info.name + (options.programArgs.empty() ? "" : " " + joined(options.programArgs)) +
                   "\r\n");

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
  if (wav) {
    wav->padTo(machine.clock().now());
    std::string error;
    if (!wav->close(&error) && message.empty()) {
      status = pc::ExitStatus::RuntimeError;
      message = info.name + ": --wav: " + error;
    }
  }
  host.reset();  // the frontend puts the terminal back before anything is printed
  if (!message.empty()) std::cerr << message << "\n";
  return static_cast<int>(status);
}

}  // namespace launcher
