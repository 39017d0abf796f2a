// The real-time pacing of the interactive frontends (terminal and window),
// written once: when to present, when a polling program is taken to be
// waiting and the host blocks, how long it blocks, how drawing that runs
// ahead of the wall clock is caught up, and the key script played first.
// A frontend supplies the few things only it can do (take its input, show
// a frame, block on its input, name its own deadlines) through
// pacer::Frontend; its pc::Host methods hand over to the Pacer.
//
// - Presenting: at input polls, waits and spent time, at most once per
//   kFrameMicros, and always before the host blocks. A drawing call that
//   spends time while the program has the mouse pointer hidden (a menu
//   hides it, repaints and shows it again) presents nothing for up to
//   kPointerHiddenMicros, so no frame shows the pointer missing.
// - Blocking: after kIdlePolls polls in a row that found nothing and saw
//   nothing drawn, the program is waiting; the host blocks on its input
//   for as long as blockMicros() says (at most a second), and the emulated
//   clock has moved on by the time that passed when it wakes (a virtual
//   clock is moved by the time blocked). After a wake with no input, the
//   frontend is not asked to read for a frame's time: it was found empty.
// - Catching up: on a real clock, drawing that runs more than a frame
//   ahead of the wall clock is shown and the host sleeps until the wall
//   clock catches up, so animations keep their pace. A virtual clock never
//   sleeps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/frontends/script/player.hpp"
#include "platform/pc/host.hpp"

namespace pc {
class Machine;
}

namespace pacer {

// At most about 60 frames a second, as a monitor shows them.
inline constexpr uint64_t kFrameMicros = 16'667;
// Empty polls in a row, with nothing drawn in between, after which the
// program is taken to be waiting for input.
inline constexpr int kIdlePolls = 3;
// No block lasts longer than this, whatever else is due.
inline constexpr uint64_t kMaxBlockMicros = 1'000'000;
// A screen change or input this recent, among other things, makes time
// matter: the host then wakes at every BIOS tick.
inline constexpr uint64_t kActiveMicros = 1'000'000;

// How long a drawing call may keep the pointer hidden before the frames
// it draws are shown anyway (an animation with the pointer off).
inline constexpr uint64_t kPointerHiddenMicros = 20'000;

// What decides how long a waiting host blocks, all on one timeline
// (microseconds of emulated time at the wall clock's pace).
struct BlockInput {
  uint64_t now = 0;
  uint64_t nextTick = 0;                           // the next BIOS tick, the only moment a program sees time change
  std::optional<uint64_t> waitEnd = std::nullopt;  // the program waits until then (a wait, or drawing being caught up)
  uint64_t soundEnd = 0;                           // a note plays until then
  std::optional<uint64_t> lastChange = std::nullopt;  // the screen last changed then
  std::optional<uint64_t> lastInput = std::nullopt;   // input last arrived then
  bool buttonHeld = false;                            // a mouse button is down
  std::optional<uint64_t> deadline = std::nullopt;    // the earliest of the frontend's own and the script's
};

// How long to block: until the earliest of the deadline, the end of the
// program's wait and a second from now; while the program polls and time
// matters (a note playing, a button held, a screen change or input within
// kActiveMicros), also no later than the next tick. Pure.
uint64_t blockMicros(const BlockInput& in);

// What the pacer needs of a frontend.
class Frontend {
 public:
  virtual ~Frontend() = default;
  // The frontend's monotonic clock in microseconds; deadline() and the
  // key script's times are on it.
  virtual uint64_t wallMicros() const = 0;
  // Takes the input that has arrived and delivers what the machine should
  // see now (the script running, no live input: see Pacer::scriptRunning).
  // `read`: the frontend may have input waiting (otherwise it was found
  // empty just now: only what it already holds is delivered). `poll`: an
  // input poll or a wait, where a frontend may end the program. True when
  // live input reached the machine.
  virtual bool pump(pc::Machine& machine, bool read, bool poll) = 0;
  // Shows the screen if anything on it changed since the last frame.
  // `beforeBlock`: the host is about to block (a frontend with its own
  // limits, such as pictures, shows what waits now).
  virtual void present(pc::Machine& machine, bool beforeBlock) = 0;
  // Blocks until input arrives or `micros` pass. True when input, not the
  // time, woke it.
  virtual bool wait(uint64_t micros) = 0;
  // The frontend's next deadline on wallMicros() (a blink, a lone Escape,
  // a paste, a picture held back), if any.
  virtual std::optional<uint64_t> deadline(pc::Machine& machine) const = 0;
  // Whether the screen changed since the last call.
  virtual bool screenChanged(pc::Machine& machine) = 0;
};

class Pacer {
 public:
  explicit Pacer(Frontend& frontend) : frontend_(frontend) {}
  Pacer(const Pacer&) = delete;
  Pacer& operator=(const Pacer&) = delete;

  // The key script that plays first; live input follows.
  void startScript(const script::KeyScript& events);
  bool scriptRunning() const { return script_.running(); }

  // The pc::Host calls, for the frontend to hand over.
  void inputPoll(pc::Machine& machine, pc::PollKind kind);
  void timePassed(pc::Machine& machine);
  void waitUntil(pc::Machine& machine, uint64_t until);
  void playTone(pc::Machine& machine, const pc::Tone& tone);
  void programEnding(pc::Machine& machine) { presentNow(machine, true); }

  // Shows what changed now, whatever the frame limit says.
  void presentNow(pc::Machine& machine, bool beforeBlock);

 private:
  void presentIfDue(pc::Machine& machine);
  bool pump(pc::Machine& machine, bool poll);
  void block(pc::Machine& machine, std::optional<uint64_t> waitEnd);
  uint64_t timeline(pc::Machine& machine) const;
  bool pointerHeldBack(pc::Machine& machine);

  Frontend& frontend_;
  script::ScriptPlayer script_;
  int emptyPolls_ = 0;
  bool presentedOnce_ = false;
  uint64_t lastPresent_ = 0;            // on the frontend's clock
  uint64_t quietUntil_ = 0;             // on the frontend's clock: found empty, no read until then
  std::optional<uint64_t> lastChange_;  // on the timeline
  std::optional<uint64_t> lastInput_;
  uint64_t soundEnd_ = 0;                // emulated time
  bool pointerSeen_ = false;             // the program has shown the pointer
  std::optional<uint64_t> hiddenSince_;  // emulated time it was first seen hidden since
};

}  // namespace pacer
