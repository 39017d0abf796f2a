// The headless frontend: no terminal or window. Input comes from a key
// script, time is the machine's virtual clock, and the screen leaves the
// process only as dumps (text and PNG files) and, on request, as the frames
// the host kept. Black-box tests and screenshots are made with it.
//
// Timing: the key script is played by script::ScriptPlayer on the
// machine's virtual clock (the rule is in platform/frontends/script/
// timing.hpp and docs/headless.md): each armed item moves the clock to its
// due time, so the next poll takes it; the dumps due at a poll are written
// there; {end}, or the script running out, ends the program at the poll
// after the one that armed it (the host throws pc::ProgramExit with status
// Normal). So `{wait 500}{dump x}` shows the screen as the program left it
// after 500 ms, and a dump always shows the screen at a moment when the
// program waits for input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/script/player.hpp"
#include "platform/pc/display.hpp"
#include "platform/pc/host.hpp"

namespace pc {
class Machine;
}

namespace headless {

struct HeadlessOptions {
  script::KeyScript script;
  // Where {dump NAME}, the prompt dumps and the final dump go. Without it,
  // {dump NAME} and the prompt dumps are written to the current directory
  // and there is no final dump. The directory is created when missing.
  std::optional<std::filesystem::path> dumpDir;
  bool dumpPrompts = false;  // prompt-001, prompt-002, ... at every key prompt
  bool keepFrames = false;   // keep the frames presented (see frames())
  // Answer every key prompt with a Space, as a person paging through would
  // (showplot's --pictures). The script running out then does not end the
  // program; a program that waits for ten minutes of virtual time without
  // a prompt is ended, with a line on standard error.
  bool answerPrompts = false;
  std::function<void(const pc::Tone&)> toneSink;  // hears every tone; none: silence
  std::string programName = "showkit";            // for messages
};

// One presented screen, kept for tests of animations.
struct Frame {
  uint64_t time = 0;  // emulated microseconds
  bool graphics = false;
  // Text modes: the active page (character and attribute bytes) and the
  // cursor (0-based).
  int columns = 0;
  int rows = 0;
  std::vector<uint8_t> cells;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
  // Graphics modes: the framebuffer's palette indices.
  int mode = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  // Whether two frames show the same screen (the time is not compared).
  bool sameScreen(const Frame& other) const;
};

// The text dump of a screen, byte for byte:
//   SCREEN 80x25 mode=3 page=0 cursor=ROW,COL visible=0|1 adapter=NAME
//   <rows lines of `columns` characters: CP437 as UTF-8, code 0 as a blank>
//   ATTR
//   <rows lines of 2 x columns lowercase hex digits: the attribute bytes>
// Every line ends with "\n"; ROW and COL count from 1. The view carries
// neither the video mode nor the page, so they are given.
std::string textDump(const pc::TextView& view, int mode, int page);
// The same for the machine's active page, with the mode and page from the
// BIOS data area.
std::string textDump(pc::Machine& machine);

class HeadlessHost : public pc::Host {
 public:
  explicit HeadlessHost(HeadlessOptions options);

  void inputPoll(pc::Machine& machine, pc::PollKind kind) override;
  void timePassed(pc::Machine& machine) override;
  void waitUntil(pc::Machine& machine, uint64_t until) override;
  void playTone(pc::Machine& machine, const pc::Tone& tone) override;
  void promptStarted(pc::Machine& machine) override;
  // Presents the last frame, writes the dump `final` (with a dump
  // directory) and reports on standard error the script events left unread
  // and the keys left in the BIOS buffer, one line each, when there are
  // any. Throws pc::ProgramExit (RuntimeError) when the dump cannot be
  // written.
  void programEnding(pc::Machine& machine) override;

  // The frames presented, each one that differs from the one before it
  // (with keepFrames; empty otherwise). Presenting happens at every poll,
  // and at waits and spent time at most once per 1/60 s of virtual time.
  const std::vector<Frame>& frames() const { return frames_; }

  // Script items not yet taken (the armed one included), up to {end};
  // waits are not counted.
  int eventsLeft() const { return player_.eventsLeft(); }

  // Writes DIR/NAME.txt and DIR/NAME.png (text modes) or DIR/NAME.png
  // (graphics modes). A file that cannot be written ends the program:
  // throws pc::ProgramExit (RuntimeError) with a message naming it.
  void writeDump(pc::Machine& machine, const std::string& name);

 private:
  void present(pc::Machine& machine, bool always);
  [[noreturn]] void fail(const std::string& what) const;

  HeadlessOptions options_;
  script::ScriptPlayer player_;
  bool started_ = false;  // the first poll has set the script's start
  int prompts_ = 0;
  uint64_t lastActivity_ = 0;  // the last delivery or prompt, for answerPrompts' idle limit
  std::optional<uint64_t> lastPresent_;
  std::vector<Frame> frames_;
  const pc::GraphicsSurface* lastSurface_ = nullptr;
  uint64_t lastGeneration_ = 0;
};

}  // namespace headless
