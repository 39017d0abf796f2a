#include "platform/frontends/launcher/launcher.hpp"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/frontends/audio/sinks.hpp"
#include "platform/frontends/audio/wav_recorder.hpp"
#include "platform/frontends/image/screen_recorder.hpp"
#include "platform/frontends/image/whole_file.hpp"
#include "platform/frontends/launcher/frontend_choice.hpp"
#include "platform/frontends/launcher/host_setup.hpp"
#include "platform/frontends/launcher/machine_setup.hpp"
#include "platform/frontends/script/script_file.hpp"
#include "platform/frontends/terminal/graphics_probe.hpp"
#include "platform/frontends/terminal/tty.hpp"
#include "platform/frontends/window/window_host.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/text_escape.hpp"

namespace launcher {
namespace {

// The project's version, from CMake.
constexpr const char* kVersion = SK_VERSION;

// A message as it may be shown on the terminal: its lines kept, and every
// control character in them (outside input quoted in it: a file name, an
// option's value) escaped, so that nothing it quotes can drive the
// terminal.
std::string shown(std::string_view message) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t end = message.find('\n', from);
    out += pc::escapeControls(message.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) return out;
    out += '\n';
    from = end + 1;
  }
}

int usageError(const ProgramInfo& info, const std::string& message) {
  std::cerr << info.name << ": " << shown(message) << "\nTry '" << info.name << " " << dashed(Option::Help)
            << "' for more information.\n";
  return static_cast<int>(pc::ExitStatus::Usage);
}

void printHelp(const ProgramInfo& info) {
  std::cout << "Usage: " << info.name << " [OPTION]... " << info.arguments << "\n" << info.summary << "\n\n";
  if (!info.argumentHelp.empty()) std::cout << info.argumentHelp << "\n";
  std::cout << optionsHelp(info) << "\n"
            << "In a terminal, Ctrl+] twice ends the program and Ctrl+] then z suspends it\n"
            << "(the program itself reads Ctrl+C and Ctrl+Z as keys, as on DOS).\n\n"
            << "Exit status: 0 after a normal end, 1 after a run-time error, 2 after a usage error.\n";
}

// The version and where the data files come from, as a run with these
// options would read them.
void printVersion(const ProgramInfo& info, const Options& options) {
  std::cout << info.name << " " << kVersion << "\n";
  std::optional<std::filesystem::path> data;
  if (options.dataDir) {
    std::error_code ec;
    data = std::filesystem::absolute(*options.dataDir, ec);
  } else if (!options.noDataDir) {
    data = defaultDataDir(info);
  }
  std::cout << "Data files are read from the current directory"
            << (data ? ", then from " + shown(data->string())
                     : std::string(options.noDataDir ? " only (--data-dir=none)" : "; no data folder was found"))
            << "\n";
}

// The surroundings as they are: the environment, the terminal, SDL.
class RealSurroundings : public Surroundings {
 public:
  explicit RealSurroundings(const ProgramInfo& info) : info_(info) {}

  // Without a display SDL falls back to its invisible "offscreen" driver
  // and still reports one, so a display must be named (DISPLAY,
  // WAYLAND_DISPLAY) unless the user picked SDL's driver.
  bool display(std::string& why) override {
    auto set = [](const char* name) {
      const char* v = std::getenv(name);
      return v != nullptr && *v != '\0';
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
      why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return false;
    }
    return window::windowAvailable(&why);
  }
  bool terminal(std::string& why) override { return terminal::terminalAvailable(&why); }
  // What the terminal can show of graphics screens; the answer goes to the
  // terminal host.
  bool terminalGraphics() override {
    graphics = terminal::probeGraphics([](const char* name) { return std::getenv(name); });
    if (!graphics.warning.empty()) std::cerr << info_.name << ": " << shown(graphics.warning) << "\n";
    return graphics.protocol != terminal::GraphicsProtocol::None;
  }

  terminal::GraphicsSupport graphics;

 private:
  const ProgramInfo& info_;
};

std::string joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) {
    if (!s.empty()) s += ' ';
    s += p;
  }
  return s;
}

// Runs the body on a machine shown by `host` and ends the recording; the
// exit status, with its message on standard error once the host is gone.
int runProgram(const ProgramInfo& info, const Options& options, const pc::MachineConfig& config,
               std::unique_ptr<pc::Host> host, audio::WavRecorder* wav, image::ScreenRecorder* recording,
               const Body& body) {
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
      message = info.name + ": " + dashed(Option::Wav) + ": " + error;
    }
  }
  if (recording) {
    std::string error;
    auto bytes = recording->finish(machine.clock().now(), &error);
    if ((!bytes || !image::writeWholeFile(*options.record, *bytes, &error)) && message.empty()) {
      status = pc::ExitStatus::RuntimeError;
      message = info.name + ": " + dashed(Option::Record) + ": cannot write " + options.record->string() + ": " + error;
    }
  }
  host.reset();  // the frontend puts the terminal back before anything is printed
  if (!message.empty()) std::cerr << shown(message) << "\n";
  return static_cast<int>(status);
}

}  // namespace

int run(int argc, char** argv, const ProgramInfo& info, const Body& body) {
  auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), info);
  if (const auto* error = std::get_if<std::string>(&parsed)) return usageError(info, *error);
  const Options options = std::get<Options>(std::move(parsed));
  if (options.help) {
    printHelp(info);
    return 0;
  }
  if (options.version) {
    printVersion(info, options);
    return 0;
  }

  // Every check comes first: the script, the frontend, the machine, the
  // files the run will write.
  auto script = script::loadKeyScript(options.keys, options.keysFile);
  if (const auto* error = std::get_if<std::string>(&script)) return usageError(info, *error);
  RealSurroundings around(info);
  const auto chosen = chooseFrontend(options, info.graphical, around);
  if (const auto* error = std::get_if<std::string>(&chosen)) return usageError(info, *error);
  const Frontend frontend = std::get<Frontend>(chosen);
  auto configured = machineConfig(options, info, frontend);
  if (const auto* error = std::get_if<std::string>(&configured)) return usageError(info, *error);
  const pc::MachineConfig config = std::get<pc::MachineConfig>(std::move(configured));
  for (const auto& [option, file] : {std::pair{Option::Printer, options.printer}, std::pair{Option::Wav, options.wav},
                                     std::pair{Option::Record, options.record}}) {
    if (!file) continue;
    if (const auto refused = checkOutputFile(option, *file)) return usageError(info, *refused);
  }

  MadeHost made;
  try {
    made = makeHost(frontend, options, info, std::get<script::KeyScript>(std::move(script)), around.graphics);
  } catch (const std::exception& e) {
    return usageError(info, std::string("cannot start the frontend: ") + e.what());
  }
  std::unique_ptr<pc::Host> host = std::move(made.host);

  // The run starts: the recording is made now, so a run refused above
  // leaves an existing file as it was.
  auto sound = std::make_unique<audio::SoundOutput>();
  if (made.speaker) sound->add(std::move(made.speaker));
  audio::WavRecorder* wav = nullptr;
  if (options.wav) {
    std::string error;
    auto recorder = audio::WavRecorder::open(*options.wav, config.startMicros, &error);
    if (!recorder) {
      host.reset();  // the frontend puts the terminal back before the message
      return usageError(info, dashed(Option::Wav) + ": " + error);
    }
    wav = recorder.get();
    sound->add(std::move(recorder));
  }
  if (!sound->empty()) host = withSound(std::move(host), std::move(sound));
  std::unique_ptr<image::ScreenRecorder> recording;
  if (options.record) {
    recording = std::make_unique<image::ScreenRecorder>();
    host = withRecording(std::move(host), *recording);
  }

  return runProgram(info, options, config, std::move(host), wav, recording.get(), body);
}

}  // namespace launcher
