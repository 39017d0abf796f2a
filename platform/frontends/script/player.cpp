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
    driver.hostMove(mouse->x(), mouse->y());
    driver.hostButtons(mouse->buttonsAfter(driver.buttons()));
  }
  return true;  // dumps, waits and the end are not delivered
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, uint64_t start, AtEnd atEnd)
    : events_(std::move(events)), atEnd_(atEnd) {
  state_.anchor = start;
}

ScriptPlayer::Result ScriptPlayer::poll(pc::Machine& machine, pc::PollKind kind, uint64_t now) {
  pc::Keyboard& keyboard = machine.keyboard();
  const Poll p{kind, !keyboard.empty(), !keyboard.full(), now};
  const Step s = step(state_, events_, p, atEnd_);
  Result r;
  r.dumps = std::span<const ScriptEvent>(events_).subspan(s.dumpsFrom, s.dumpsTo - s.dumpsFrom);
  r.armedDue = s.armedDue;
  switch (s.action) {
    case StepAction::Nothing: break;
    case StepAction::Deliver:
      // step() armed it only when it fits, so the delivery cannot fail.
      r.delivered = deliverScriptEvent(machine, events_[s.item]);
      break;
    case StepAction::End: throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
    case StepAction::Over: r.over = true; break;
  }
  return r;
}

void ScriptPlayer::insertNext(ScriptEvent event) {
  const size_t at = std::min(state_.next + (state_.armed ? 1 : 0), events_.size());
  events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(at), std::move(event));
}

int ScriptPlayer::eventsLeft() const {
  if (state_.ended) return 0;
  int n = 0;
  for (size_t i = state_.next; i < events_.size(); ++i) {
    const auto& what = events_[i].what;
    if (std::holds_alternative<EndEvent>(what)) break;
    if (!std::holds_alternative<WaitEvent>(what)) ++n;
  }
  return n;
}

const ScriptEvent* ScriptPlayer::firstLeft() const {
  if (state_.ended) return nullptr;
  for (size_t i = state_.next; i < events_.size(); ++i) {
    const auto& what = events_[i].what;
    if (std::holds_alternative<EndEvent>(what)) break;
    if (!std::holds_alternative<WaitEvent>(what)) return &events_[i];
  }
  return nullptr;
}

}  // namespace script
