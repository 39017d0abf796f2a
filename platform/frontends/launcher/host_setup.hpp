// The host of a run and what goes beside it: the chosen frontend's host,
// the sound card for a frontend that has no speaker of its own (the
// terminal), the recording of the screen, and the files the run writes as
// it goes (the printer's tape, the WAV recording), which are checked
// before the run starts but opened only once it does.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/audio/sinks.hpp"
#include "platform/frontends/image/screen_recorder.hpp"
#include "platform/frontends/launcher/options.hpp"
#include "platform/frontends/launcher/program.hpp"
#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/terminal/graphics_detect.hpp"
#include "platform/pc/host.hpp"

namespace launcher {

struct MadeHost {
  std::unique_ptr<pc::Host> host;
  std::unique_ptr<audio::ToneSink> speaker;  // the sound card, for the terminal; none for the others
};

// Makes the host of `frontend` (not Auto). `graphics` is what the terminal
// showed of pictures when the choice asked. Throws std::exception when the
// frontend cannot start.
MadeHost makeHost(Frontend frontend, const Options& options, const ProgramInfo& program, script::KeyScript script,
                  const terminal::GraphicsSupport& graphics);

// Whether `file` can be written by the run without touching it now: an
// existing one must be a file that may be written, a new one needs a
// folder it may be made in. The message names the option.
std::optional<std::string> checkOutputFile(Option option, const std::filesystem::path& file);

// Hands every tone to `sound` as well as to `host`.
std::unique_ptr<pc::Host> withSound(std::unique_ptr<pc::Host> host, std::unique_ptr<audio::ToneSink> sound);

// Shows `recorder` the screen at the moments a frontend presents it, for
// every frontend alike: at each input poll, at waits and spent time at
// most once a monitor's frame, at each key prompt and at the end, always
// before `host` takes the call. The recorder must outlive the host.
std::unique_ptr<pc::Host> withRecording(std::unique_ptr<pc::Host> host, image::ScreenRecorder& recorder);

}  // namespace launcher
