#include "platform/frontends/pacer/pacer.hpp"

#include <algorithm>

#include "platform/pc/clock.hpp"
#include "platform/pc/machine.hpp"

namespace pacer {

uint64_t blockMicros(const BlockInput& in) {
  uint64_t end = in.now + kMaxBlockMicros;
  if (in.waitEnd) end = std::min(end, *in.waitEnd);
  const auto recent = [&](const std::optional<uint64_t>& at) { return at && in.now - *at < kActiveMicros; };
  const bool timeMatters = in.soundEnd > in.now || in.buttonHeld || recent(in.lastChange) || recent(in.lastInput);
  // A program that polls can only see time move at a tick; one that waits
  // sees nothing until its wait ends.
  if (timeMatters && !in.waitEnd) end = std::min(end, in.nextTick);
  if (in.deadline) end = std::min(end, *in.deadline);
  return end > in.now ? end - in.now : 0;
}

void Pacer::startScript(const script::KeyScript& events) {
  script_ = script::ScriptPlayer(events, frontend_.wallMicros(), script::AtEnd::GoOn);
}

uint64_t Pacer::timeline(pc::Machine& machine) const {
  pc::Clock& clock = machine.clock();
  return clock.kind() == pc::Clock::Kind::Real ? clock.wallNow() : clock.now();
}

bool Pacer::pointerHeldBack(pc::Machine& machine) {
  if (!machine.mouseInstalled()) return false;
  if (machine.mouse().pointer().visible) {
    pointerSeen_ = true;
    hiddenSince_.reset();
    return false;
  }
  if (!pointerSeen_) return false;  // never shown: the program does not use it
  // Hidden since the first look that found it so.
  const uint64_t now = machine.clock().now();
  if (!hiddenSince_) hiddenSince_ = now;
  return now - *hiddenSince_ < kPointerHiddenMicros;
}

bool Pacer::pump(pc::Machine& machine, bool poll) {
  const bool read = frontend_.wallMicros() >= quietUntil_;
  const bool arrived = frontend_.pump(machine, read, poll);
  if (arrived) lastInput_ = timeline(machine);
  return arrived;
}

void Pacer::presentNow(pc::Machine& machine, bool beforeBlock) {
  lastPresent_ = frontend_.wallMicros();
  presentedOnce_ = true;
  frontend_.present(machine, beforeBlock);
}

void Pacer::presentIfDue(pc::Machine& machine) {
  if (presentedOnce_ && frontend_.wallMicros() - lastPresent_ < kFrameMicros) return;
  presentNow(machine, false);
}

void Pacer::block(pc::Machine& machine, std::optional<uint64_t> waitEnd) {
  pc::Clock& clock = machine.clock();
  BlockInput in;
  in.now = timeline(machine);
  in.nextTick = pc::Clock::nextTickAfter(in.now);
  in.waitEnd = waitEnd;
  in.soundEnd = soundEnd_;
  in.lastChange = lastChange_;
  in.lastInput = lastInput_;
  in.buttonHeld = machine.mouseInstalled() && machine.mouse().buttons() != 0;
  // The frontend's deadlines and the script's are on its own clock.
  const uint64_t wall = frontend_.wallMicros();
  auto deadline = [&](uint64_t at) {
    const uint64_t t = in.now + (at > wall ? at - wall : 0);
    in.deadline = in.deadline ? std::min(*in.deadline, t) : t;
  };
  if (const auto d = frontend_.deadline(machine)) deadline(*d);
  // The script moves on only at input polls: while the program waits or
  // draws, an event whose time has passed would keep the block at 0.
  if (const auto due = script_.due(); due && !waitEnd) deadline(*due);
  const uint64_t micros = blockMicros(in);
  const bool input = frontend_.wait(micros);
  const uint64_t woke = frontend_.wallMicros();
  // On a virtual clock the time blocked passes for the program too.
  if (clock.kind() == pc::Clock::Kind::Virtual) clock.advance(woke - wall);
  if (!input) quietUntil_ = woke + kFrameMicros;
}

void Pacer::inputPoll(pc::Machine& machine, pc::PollKind kind) {
  bool found = pump(machine, true);
  if (scriptRunning() && script_.poll(machine, kind, frontend_.wallMicros()).delivered) found = true;
  if (kind == pc::PollKind::Keyboard && !machine.keyboard().empty()) found = true;
  const bool drawing = frontend_.screenChanged(machine);
  if (drawing) lastChange_ = timeline(machine);
  pointerHeldBack(machine);
  if (found || drawing) {
    emptyPolls_ = 0;
    presentIfDue(machine);
    return;
  }
  if (++emptyPolls_ < kIdlePolls) {
    presentIfDue(machine);
    return;
  }
  // The program is waiting for input: show what it drew, then sleep until
  // something can happen.
  emptyPolls_ = 0;
  presentNow(machine, true);
  block(machine, std::nullopt);
  pump(machine, true);
  if (scriptRunning()) script_.poll(machine, kind, frontend_.wallMicros());
  presentIfDue(machine);
}

void Pacer::timePassed(pc::Machine& machine) {
  emptyPolls_ = 0;
  pc::Clock& clock = machine.clock();
  // A drawing routine hides the pointer while it draws: a frame now would
  // show it gone.
  const bool heldBack = pointerHeldBack(machine);
  if (clock.kind() == pc::Clock::Kind::Real && clock.now() > clock.wallNow() + kFrameMicros) {
    // Drawing has run ahead of the wall clock, as it would not on the PC:
    // show it and let the wall clock catch up, so animations keep their pace.
    const uint64_t t = clock.now();
    pump(machine, false);
    if (!heldBack) presentNow(machine, false);
    while (clock.wallNow() < t) {
      block(machine, t);
      pump(machine, false);
      if (!heldBack) presentIfDue(machine);
    }
    return;
  }
  if (presentedOnce_ && frontend_.wallMicros() - lastPresent_ < kFrameMicros) return;
  pump(machine, false);
  if (!heldBack) presentNow(machine, false);
}

void Pacer::waitUntil(pc::Machine& machine, uint64_t until) {
  emptyPolls_ = 0;
  pc::Clock& clock = machine.clock();
  pump(machine, true);
  pointerHeldBack(machine);
  presentNow(machine, false);
  if (clock.kind() != pc::Clock::Kind::Real) return;  // the machine moves a virtual clock on
  while (clock.wallNow() < until) {
    block(machine, until);
    pump(machine, true);
    presentIfDue(machine);
  }
}

void Pacer::playTone(pc::Machine&, const pc::Tone& tone) {
  soundEnd_ = std::max(soundEnd_, tone.start + tone.duration);
}

}  // namespace pacer
