/*
 * Builds the host that shows a run and the wrappers that listen in on it. A wrapper owns the host
 * it is given and does its own work before passing a call on, so wrappers can be stacked: the
 * launcher adds the sound and then the recording, which puts the recording outermost. The output
 * file check stands apart and opens nothing.
 */
#include "platform/frontends/launcher/host_setup.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/frontends/audio/sdl_audio.hpp"
#include "platform/frontends/headless/headless_host.hpp"
#include "platform/frontends/terminal/terminal_host.hpp"
#include "platform/frontends/window/window_host.hpp"
#include "platform/pc/machine.hpp"

namespace launcher {
namespace fs = std::filesystem;
namespace {

class SoundTap : public pc::Host {
 public:
  SoundTap(std::unique_ptr<pc::Host> inner, std::unique_ptr<audio::ToneSink> sink)
      : inner_(std::move(inner)), sink_(std::move(sink)) {}
  void inputPoll(pc::Machine& m, pc::PollKind k) override { inner_->inputPoll(m, k); }
  void timePassed(pc::Machine& m) override { inner_->timePassed(m); }
  void waitUntil(pc::Machine& m, uint64_t until) override { inner_->waitUntil(m, until); }
  void playTone(pc::Machine& m, const pc::Tone& tone) override {
    // The tone is stamped with the machine's clock, the same one the launcher later pads the WAV
    // recording to.
    sink_->play(tone, m.clock().now());
    inner_->playTone(m, tone);
  }
  void promptStarted(pc::Machine& m) override { inner_->promptStarted(m); }
  void programEnding(pc::Machine& m) override { inner_->programEnding(m); }

 private:
  std::unique_ptr<pc::Host> inner_;
  // Lives as long as this host: the launcher keeps a bare pointer to the WAV recorder inside it
  // and must finish with that before it drops the host.
  std::unique_ptr<audio::ToneSink> sink_;
};

// Looks at the screen before the frontend presents it, by the rule the
// headless frontend presents with.
class RecordingTap : public pc::Host {
 public:
  RecordingTap(std::unique_ptr<pc::Host> inner, image::ScreenRecorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder) {}
  void inputPoll(pc::Machine& m, pc::PollKind k) override {
    look(m, true);
    inner_->inputPoll(m, k);
  }
  void timePassed(pc::Machine& m) override {
    look(m, false);
    inner_->timePassed(m);
  }
  void waitUntil(pc::Machine& m, uint64_t until) override {
    look(m, false);
    inner_->waitUntil(m, until);
  }
  void playTone(pc::Machine& m, const pc::Tone& tone) override { inner_->playTone(m, tone); }
  void promptStarted(pc::Machine& m) override {
    look(m, true);
    inner_->promptStarted(m);
  }
  void programEnding(pc::Machine& m) override {
    look(m, true);
    inner_->programEnding(m);
  }

 private:
  // With always set the look is taken whatever the time, and it restarts the interval too, so a
  // wait right after an input poll is not looked at again.
  void look(pc::Machine& m, bool always) {
    const uint64_t now = m.clock().now();
    // The first call looks, as does one whose clock reads earlier than the last look. With a last
    // look at 1000 and a frame of F microseconds, a wait at 1000 + F - 1 is skipped and one at
    // 1000 + F is looked at.
    if (!always && last_ && now >= *last_ && now - *last_ < image::kRecordingFrameMicros) return;
    last_ = now;
    recorder_.look(m);
  }

  std::unique_ptr<pc::Host> inner_;
  image::ScreenRecorder& recorder_;
  std::optional<uint64_t> last_;
};

}  // namespace

// Only one case runs, so each may move the script into its own options. The speaker is handed back
// apart from the host so that the caller can join it with other sinks before wrapping the host.
MadeHost makeHost(Frontend frontend, const Options& options, const ProgramInfo& program, script::KeyScript script,
                  const terminal::GraphicsSupport& graphics) {
  MadeHost made;
  switch (frontend) {
    case Frontend::Headless: {
      headless::HeadlessOptions h;
      h.script = std::move(script);
      // A pictures folder takes the place of the dump folder, and below it also turns on the dumps
      // at prompts and the answering of prompts.
      h.dumpDir = options.pictures ? options.pictures : options.dumpDir;
      h.dumpPrompts = options.dumpPrompts || options.pictures.has_value();
      h.answerPrompts = options.pictures.has_value();
      h.programName = program.name;
      made.host = std::make_unique<headless::HeadlessHost>(std::move(h));
      break;
    }
    case Frontend::Terminal: {
      terminal::TerminalOptions t;
      t.programName = program.name;
      t.script = std::move(script);
      t.mouse = options.mouse;
      t.graphics = graphics.protocol;
      t.cell = graphics.cell;
      made.host = std::make_unique<terminal::TerminalHost>(std::move(t));
      made.speaker = std::make_unique<audio::SdlAudioSink>();
      break;
    }
    case Frontend::Window:
    case Frontend::Auto: {
      window::WindowOptions w;
      w.title = program.name;
      w.script = std::move(script);
      w.mouse = options.mouse;
      made.host = std::make_unique<window::WindowHost>(std::move(w));
      break;
    }
  }
  return made;
}

std::optional<std::string> checkOutputFile(Option option, const fs::path& file) {
  auto refused = [&](const std::string& why) { return dashed(option) + ": cannot open " + file.string() + ": " + why; };
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // The status follows symbolic links, so a link is judged by what it points to.
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return refused("it is a directory");
    if (::access(file.c_str(), W_OK) != 0) return refused(std::strerror(errno));
    return std::nullopt;
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // Making a file needs write and search permission on its folder. For a bare name such as out.wav
  // that is the current folder, and a folder that does not exist is refused here too.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return refused(std::strerror(errno));
  return std::nullopt;
}

std::unique_ptr<pc::Host> withSound(std::unique_ptr<pc::Host> host, std::unique_ptr<audio::ToneSink> sound) {
  return std::make_unique<SoundTap>(std::move(host), std::move(sound));
}

}  // namespace launcher

namespace launcher {

std::unique_ptr<pc::Host> withRecording(std::unique_ptr<pc::Host> host, image::ScreenRecorder& recorder) {
  return std::make_unique<RecordingTap>(std::move(host), recorder);
}

}  // namespace launcher
