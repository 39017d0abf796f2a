// A key script played in real time, for the interactive frontends
// (terminal and window): it plays first, then live input follows. The
// timing is the headless contract's, on the wall clock: an event falls due
// 30 ms after the previous one was delivered, or after a {wait MS}; it is
// armed at a poll and delivered at the first poll after its time. Dumps
// are skipped (the screen is in front of the user); {end} falls due like
// an event and ends the program at the first poll after its time, so the
// program acts on the last key it read first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/frontends/headless/keyscript.hpp"
#include "platform/pc/host.hpp"

namespace pc {
class Machine;
}

namespace headless {

// Delivers one script event into the machine: a key into the BIOS buffer
// with its modifier bits, a hold or release of modifier keys, a mouse move
// or button change. False when the BIOS buffer is full (the key must wait).
bool deliverScriptEvent(pc::Machine& machine, const ScriptEvent& event);

class RealTimeScript {
 public:
  RealTimeScript() = default;
  explicit RealTimeScript(std::vector<ScriptEvent> script, uint64_t startMicros = 0)
      : script_(std::move(script)), anchor_(startMicros) {}

  bool running() const { return next_ < script_.size(); }

  // One input poll at wall time `now` (emulated microseconds). Delivers
  // the armed event once its time has come, or arms the next one. True
  // when something was delivered. An {end} whose time has come ends the
  // program (throws pc::ProgramExit with status Normal). Hosts call it at
  // input polls only, never while the program waits.
  bool step(pc::Machine& machine, pc::PollKind kind, uint64_t now);

  // When the armed event falls due, for a host that sleeps until then.
  std::optional<uint64_t> due() const { return armed_ ? std::optional<uint64_t>(due_) : std::nullopt; }

  // The time the next event's delay counts from (the start, until the
  // first delivery).
  void setStart(uint64_t startMicros) { anchor_ = startMicros; }

 private:
  std::vector<ScriptEvent> script_;
  size_t next_ = 0;
  bool armed_ = false;
  bool afterWait_ = false;
  uint64_t anchor_ = 0;  // when the last event was delivered
  uint64_t due_ = 0;
};

}  // namespace headless
