/*
 * Plays a script's events into a machine, carrying out one action per poll. ScriptPlayer keeps a
 * short window of events read ahead; poll() hands it to step() with the timing state, copies out
 * the dumps that are due, does what step() names and lets fill() drop the passed items and read
 * on. The indices step() returns hold only until that refill. Counting what is left walks the
 * window and then a copy of the reader, so it uses up nothing.
 */
#include "platform/frontends/script/player.hpp"

#include <algorithm>

#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"

namespace script {

bool deliverScriptEvent(pc::Machine& machine, const ScriptEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event.what)) {
    return machine.keyboard().pushWithModifiers(key->key, key->modifiers);
  }
  if (const auto* hold = std::get_if<HoldEvent>(&event.what)) {
    machine.keyboard().setHeld(hold->held);
    return true;
  }
  if (const auto* mouse = std::get_if<MouseEvent>(&event.what)) {
    pc::MouseDriver& driver = machine.mouse();
    // The move comes first, so that a button changes with the pointer already on the event's cell.
    driver.hostMove(mouse->x(), mouse->y());
    driver.hostButtons(mouse->buttonsAfter(driver.buttons()));
  }
  return true;  // dumps, waits and the end are not delivered
}

ScriptPlayer::ScriptPlayer(const KeyScript& script, uint64_t start, AtEnd atEnd)
    : reader_(script.reader()), readerDone_(false), atEnd_(atEnd) {
  state_.anchor = start;
  fill();
}

void ScriptPlayer::fill() {
  // The items already passed go; the armed one, if any, stays at the front.
  window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(state_.next));
  state_.next = 0;
  int notDumps = 0;
  for (const ScriptEvent& e : window_) notDumps += std::holds_alternative<DumpEvent>(e.what) ? 0 : 1;
  // Dumps do not count towards the two, so a run of them is read whole: a{dump x}{dump y}b puts
  // four events in the window.
  while (notDumps < 2 && !readerDone_) {
    std::optional<ScriptEvent> e = reader_.next();
    if (!e) {
      readerDone_ = true;
      break;
    }
    if (!std::holds_alternative<DumpEvent>(e->what)) ++notDumps;
    window_.push_back(*std::move(e));
  }
}

ScriptPlayer::Result ScriptPlayer::poll(pc::Machine& machine, pc::PollKind kind, uint64_t now) {
  pc::Keyboard& keyboard = machine.keyboard();
  const Poll p{kind, !keyboard.empty(), !keyboard.full(), now};
  const Step s = step(state_, window_, p, atEnd_);
  Result r;
  // What the step names is copied out before the window moves on.
  dumps_.assign(window_.begin() + static_cast<std::ptrdiff_t>(s.dumpsFrom),
                window_.begin() + static_cast<std::ptrdiff_t>(s.dumpsTo));
  // A view of dumps_, good only until the next poll fills that vector again.
  r.dumps = dumps_;
  r.armedDue = s.armedDue;
  switch (s.action) {
    case StepAction::Nothing: break;
    case StepAction::Deliver:
      // step() armed it only when it fits, so the delivery cannot fail.
      r.delivered = deliverScriptEvent(machine, window_[s.item]);
      break;
    case StepAction::End: throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
    case StepAction::Over: r.over = true; break;
  }
  fill();
  return r;
}

void ScriptPlayer::insertNext(ScriptEvent event) {
  // An armed item keeps its place, as its due time is already set: with it at index 0 the new
  // event goes to index 1, otherwise to index 0.
  const size_t at = std::min(state_.next + (state_.armed ? 1 : 0), window_.size());
  window_.insert(window_.begin() + static_cast<std::ptrdiff_t>(at), std::move(event));
}

template <class F>
void ScriptPlayer::forEachLeft(F f) const {
  if (state_.ended) return;
  // The result says whether to go on, not whether the event was counted: {end} stops the walk,
  // waits and generated events are passed over.
  auto counts = [&](const ScriptEvent& e) {
    if (std::holds_alternative<EndEvent>(e.what)) return false;
    if (std::holds_alternative<WaitEvent>(e.what) || e.generated) return true;
    return f(e);
  };
  for (size_t i = state_.next; i < window_.size(); ++i) {
    if (!counts(window_[i])) return;
  }
  if (readerDone_) return;
  KeyScript::Reader rest = reader_;
  while (std::optional<ScriptEvent> e = rest.next()) {
    if (!counts(*e)) return;
  }
}

int ScriptPlayer::eventsLeft() const {
  int n = 0;
  forEachLeft([&](const ScriptEvent&) {
    ++n;
    return true;
  });
  return n;
}

std::optional<ScriptEvent> ScriptPlayer::firstLeft() const {
  std::optional<ScriptEvent> first;
  forEachLeft([&](const ScriptEvent& e) {
    first = e;
    return false;
  });
  return first;
}

}  // namespace script
