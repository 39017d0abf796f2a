// A key script played into the emulated machine, for every frontend: the
// headless host on its virtual clock (dumps written, the end of the script
// ending the program), the terminal and the window on the wall clock
// (dumps skipped, live input after the script). The timing is
// script::step (timing.hpp); the player delivers what it says.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/script/timing.hpp"
#include "platform/pc/host.hpp"

namespace pc {
class Machine;
}

namespace script {

// Delivers one script event into the machine: a key into the BIOS buffer
// with its modifier bits, a hold or release of modifier keys, a mouse move
// or button change. False when the BIOS buffer is full (the key must wait).
bool deliverScriptEvent(pc::Machine& machine, const ScriptEvent& event);

class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  // `start`: the time the first event's delay counts from, on the host's
  // clock. The script's events are read as they are needed.
  ScriptPlayer(const KeyScript& script, uint64_t start, AtEnd atEnd);

  // What one poll did, beyond delivering into the machine.
  struct Result {
    bool delivered = false;              // an event went into the machine: the poll sees it
    std::span<const ScriptEvent> dumps;  // dumps due now, in order (the host writes them or not)
    std::optional<uint64_t> armedDue;    // the next item was armed for this time (a virtual clock moves there)
    bool over = false;                   // the script has run out (AtEnd::GoOn)
  };

  // One input poll at time `now` on the host's clock. Ends the program
  // (throws pc::ProgramExit with status Normal) when the end falls due.
  Result poll(pc::Machine& machine, pc::PollKind kind, uint64_t now);

  // Whether events are still to come (with AtEnd::GoOn: live input waits
  // until they have).
  bool running() const { return !state_.ended && state_.next < window_.size(); }
  // When the armed item falls due, for a host that sleeps until then.
  std::optional<uint64_t> due() const { return state_.armed ? std::optional<uint64_t>(state_.due) : std::nullopt; }
  // The time the next event's delay counts from, until the first poll.
  void setStart(uint64_t start) { state_.anchor = start; }

  // Puts an event the host types itself (a prompt answer) right after the
  // armed item, so it is the next one the program sees.
  void insertNext(ScriptEvent event);

  // Script events not yet taken (the armed one included), up to {end}:
  // waits and the host's own events are not counted. 0 once ended.
  int eventsLeft() const;
  // The first of them.
  std::optional<ScriptEvent> firstLeft() const;

 private:
  // Reads on until the window holds what the next poll may look at: the
  // item at state_.next and the first item after it that is not a dump.
  void fill();
  // Calls `f` with each event left, up to {end}, until it returns false.
  template <class F>
  void forEachLeft(F f) const;

  KeyScript::Reader reader_;
  bool readerDone_ = true;
  std::vector<ScriptEvent> window_;  // the items read and not yet passed; state_.next counts in it
  std::vector<ScriptEvent> dumps_;   // the dumps the last poll found due
  TimingState state_;
  AtEnd atEnd_ = AtEnd::GoOn;
};

}  // namespace script
