#include "platform/frontends/headless/realtime_script.hpp"

#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"

namespace headless {
namespace {
constexpr uint64_t kMicrosPerMs = 1000;
constexpr uint64_t kEventGapMicros = 30 * kMicrosPerMs;
}  // namespace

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

bool RealTimeScript::step(pc::Machine& machine, pc::PollKind kind, uint64_t now) {
  if (armed_) {
    if (now < due_) return false;
    const ScriptEvent& event = script_[next_];
    if (std::holds_alternative<EndEvent>(event.what)) throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
    if (std::holds_alternative<WaitEvent>(event.what)) {
      armed_ = false;
      ++next_;
      anchor_ = due_;
      afterWait_ = true;
    } else {
      if (!deliverScriptEvent(machine, event)) return false;  // the BIOS buffer is full: again later
      armed_ = false;
      ++next_;
      anchor_ = now;
      afterWait_ = false;
      return true;
    }
  }
  // A key still waits: the program is about to read it.
  if (kind == pc::PollKind::Keyboard && !machine.keyboard().empty()) return false;
  while (next_ < script_.size()) {
    const ScriptEvent& event = script_[next_];
    if (std::holds_alternative<DumpEvent>(event.what)) {
      ++next_;  // the screen is in front of the user: dumps are not written
      continue;
    }
    // {end} falls due like an event: the program reads its last key and
    // then, as the menus do, may look at the mouse before it acts on the
    // key; ending at that poll would lose what the key does.
    if (const auto* wait = std::get_if<WaitEvent>(&event.what)) {
      due_ = anchor_ + wait->ms * kMicrosPerMs;
    } else {
      due_ = anchor_ + (afterWait_ ? 0 : kEventGapMicros);
    }
    armed_ = true;
    return false;
  }
  return false;  // the script is over: live input from now on
}

}  // namespace headless
