// The headless frontend: no terminal or window. Input comes from a key
// script, time is the machine's virtual clock, and the screen leaves the
// process only as dumps (text and PNG files) and, on request, as the frames
// the host kept. Black-box tests and screenshots are made with it.
//
// Timing. Every read or test of the keyboard and every mouse query is an
// input poll. Script items are taken in order; at a poll:
//  1. If an event has been armed, it is delivered now and the poll sees it:
//     a key enters the BIOS buffer with its modifier bits (set while it
//     waits, cleared at the first poll after it was read); a hold or
//     release changes the modifier keys held; a mouse event moves the
//     pointer to its cell and changes the buttons. When the BIOS buffer is
//     full the key stays armed and is delivered at a later poll, when
//     there is room, so no scripted key is ever lost.
//  2. Otherwise, when the poll finds nothing (a keyboard poll with a key
//     still waiting in the BIOS buffer finds that key, and nothing else
//     happens), the dumps that come next are written, the next event is
//     armed, the clock moves forward to its due time if that is later, and
//     the poll sees nothing. Mouse polls do not look at the keyboard
//     buffer, so a program that only watches the mouse is never held up
//     by a key it does not read.
// An event falls due 30 ms after the previous one was delivered; the first
// one 30 ms after the clock's start time. A {wait MS} is armed like an
// event: it falls due MS ms after the previous delivery (or after the wait
// before it), the clock moves there, and at the next poll it is done and
// step 2 follows at once; the event after it falls due with it (no extra
// 30 ms). So `{wait 500}{dump x}` shows the screen as the program left it
// after 500 ms, and an event after a wait falls due MS ms after the one
// before the wait. When the next item is {end}, or the script has run out,
// the program ends at that poll (after the dumps before it): the host
// throws pc::ProgramExit with status Normal.
//
// So every event is preceded by a poll that found nothing: a loop that
// first discards waiting keys never eats a scripted key, a key input that
// tests before it reads gets every key up to {end}, and a dump always
// shows the screen at a moment when the program waits for input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/headless/keyscript.hpp"
#include "platform/pc/display.hpp"
#include "platform/pc/host.hpp"

namespace pc {
class Machine;
}

namespace headless {

struct HeadlessOptions {
  std::vector<ScriptEvent> script;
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
  int eventsLeft() const;

  // Writes DIR/NAME.txt and DIR/NAME.png (text modes) or DIR/NAME.png
  // (graphics modes). A file that cannot be written ends the program:
  // throws pc::ProgramExit (RuntimeError) with a message naming it.
  void writeDump(pc::Machine& machine, const std::string& name);

 private:
  void present(pc::Machine& machine, bool always);
  bool deliver(pc::Machine& machine, const ScriptEvent& event);
  [[noreturn]] void endOfScript();
  void armEnd(pc::Machine& machine);
  [[noreturn]] void fail(const std::string& what) const;

  HeadlessOptions options_;
  size_t next_ = 0;           // the next script item not yet taken
  bool armed_ = false;        // script_[next_] is armed
  bool started_ = false;      // the first poll has set the anchor
  bool ended_ = false;        // the script's end was reached
  int mousePollsInARow_ = 0;  // mouse polls since the last keyboard poll, up to the mouse-only limit
  bool endArmed_ = false;     // {end} or the end of the script is due: the next poll ends the program
  uint64_t anchor_ = 0;       // the time the next item's delay counts from
  bool afterWait_ = false;    // the next event follows a wait: no extra delay
  uint64_t due_ = 0;          // due time of the armed item
  int prompts_ = 0;
  uint64_t lastActivity_ = 0;  // the last delivery or prompt, for answerPrompts' idle limit
  std::optional<uint64_t> lastPresent_;
  std::vector<Frame> frames_;
  const pc::GraphicsSurface* lastSurface_ = nullptr;
  uint64_t lastGeneration_ = 0;
};

}  // namespace headless
