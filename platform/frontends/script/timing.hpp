// When a key script's items happen, written once for every frontend: a
// pure step function over the kind of input poll, whether a key waits in
// the BIOS buffer (and whether another would fit), and the time. The
// headless host runs it on the virtual clock, the terminal and the window
// on the wall clock; docs/headless.md states the rule.
//
// An input poll is any read or test of the keyboard or query of the
// mouse. Items are taken in order; at a poll:
//  1. An armed item whose time has come is taken: an input event (a key,
//     a hold or release of a modifier, a mouse event) is delivered and the
//     poll sees it; a key for a full buffer stays armed for a later poll,
//     so none is ever lost. An armed {wait} delivers nothing: it is done,
//     the next item falls due with it, and the poll goes on to step 2. An
//     armed {end}, or the armed end of the script, ends the program.
//     An armed item whose time has not come yet (real time only) makes
//     the poll find nothing.
//  2. A keyboard poll that finds a key waiting does nothing more: the
//     program has not yet read the last key. A mouse poll does nothing
//     more either, unless the program has polled the mouse alone for
//     kMouseOnlyPolls polls in a row: programs such as the menus read a
//     key, look at the mouse and only then act on the key.
//  3. Otherwise the dumps that come next are due now, and the next item is
//     armed: an event, {end} or the end of the script falls due
//     kEventGapMicros after the last delivery, or with the {wait} before
//     it; a {wait MS} falls due MS ms after them. A virtual clock moves to
//     that time; the poll sees nothing.
// So every event is preceded by a poll that found nothing: a loop that
// first discards waiting keys never eats a scripted key, and a dump shows
// the screen while the program waits for input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/pc/host.hpp"

namespace script {

// An event falls due this long after the one before it was delivered.
inline constexpr uint64_t kEventGapMicros = 30'000;
// Mouse polls in a row, with no keyboard poll between them, after which a
// mouse poll moves the script on: the program is watching the mouse alone.
inline constexpr int kMouseOnlyPolls = 8;

// What happens when the script runs out without an {end}.
enum class AtEnd : uint8_t {
  EndProgram,  // the end falls due like an event and ends the program (headless)
  GoOn         // the program goes on: live input follows (terminal, window), or the host's own answers
};

// One input poll as the timing sees it.
struct Poll {
  pc::PollKind kind = pc::PollKind::Keyboard;
  bool keyWaiting = false;  // a key waits in the BIOS buffer
  bool keyFits = true;      // the BIOS buffer has room for another key
  uint64_t now = 0;         // microseconds on the host's clock
};

// Where the script stands between polls.
struct TimingState {
  size_t next = 0;         // the next item not yet taken
  bool armed = false;      // item `next` (past the last item: the end of the script) is armed
  bool afterWait = false;  // the next item follows a {wait}: it falls due with it
  bool ended = false;      // the end was taken: every later poll ends the program
  int mousePolls = 0;      // mouse polls since the last keyboard poll, up to kMouseOnlyPolls
  uint64_t anchor = 0;     // when the last event was delivered (at first, the start)
  uint64_t due = 0;        // when the armed item falls due
  friend bool operator==(const TimingState&, const TimingState&) = default;
};

enum class StepAction : uint8_t {
  Nothing,  // the poll sees nothing from the script
  Deliver,  // deliver item `item` now
  End,      // end the program (the armed {end} or end of the script)
  Over      // the script has run out and goes on (AtEnd::GoOn): nothing is armed
};

struct Step {
  StepAction action = StepAction::Nothing;
  size_t item = 0;       // Deliver: the item
  size_t dumpsFrom = 0;  // items [dumpsFrom, dumpsTo) are dumps due now, before anything else (0, 0: none)
  size_t dumpsTo = 0;
  std::optional<uint64_t> armedDue = std::nullopt;  // an item was armed this poll, falling due then
  friend bool operator==(const Step&, const Step&) = default;
};

// One poll: updates `state` and says what the host must do. `items` is the
// whole script; the items already taken may not change between polls, the
// others may (a host inserts the answers it types itself). Pure: no I/O,
// no clock.
Step step(TimingState& state, std::span<const ScriptEvent> items, const Poll& poll, AtEnd atEnd);

}  // namespace script
