/*
 * Moves a key script on by at most one delivery per input poll. step first settles the armed item,
 * then returns early if the program still has input to deal with, and last collects dumps and arms
 * what follows. All memory between polls is in TimingState, which the caller keeps.
 */
#include "platform/frontends/script/timing.hpp"

#include <variant>

namespace script {
namespace {

constexpr uint64_t kMicrosPerMs = 1000;

bool isDump(const ScriptEvent& e) { return std::holds_alternative<DumpEvent>(e.what); }
bool isWait(const ScriptEvent& e) { return std::holds_alternative<WaitEvent>(e.what); }
bool isEnd(const ScriptEvent& e) { return std::holds_alternative<EndEvent>(e.what); }
bool isKey(const ScriptEvent& e) { return std::holds_alternative<KeyEvent>(e.what); }

}  // namespace

Step step(TimingState& s, std::span<const ScriptEvent> items, const Poll& poll, AtEnd atEnd) {
  Step out;
  if (s.ended) {
    out.action = StepAction::End;
    return out;
  }
  if (poll.kind == pc::PollKind::Keyboard) {
    s.mousePolls = 0;
  } else if (s.mousePolls < kMouseOnlyPolls) {
    ++s.mousePolls;
  }

  // Step 1: the armed item, once its time has come.
  if (s.armed) {
    if (poll.now < s.due) return out;
    if (s.next >= items.size() || isEnd(items[s.next])) {
      s.armed = false;
      s.ended = true;
      out.action = StepAction::End;
      return out;
    }
    const ScriptEvent& e = items[s.next];
    if (isWait(e)) {
      s.armed = false;
      ++s.next;
      // Counted from the due time, not from now, so a late poll does not stretch the script: a
      // wait due at 500000 but polled at 510000 still lets a following 100 ms wait end at 600000.
      s.anchor = s.due;
      s.afterWait = true;
    } else {
      if (isKey(e) && !poll.keyFits) return out;  // stays armed until there is room
      s.armed = false;
      out.action = StepAction::Deliver;
      out.item = s.next++;
      s.anchor = poll.now;
      s.afterWait = false;
      return out;
    }
  }

  // Step 2: the program has not yet dealt with what it has.
  if (poll.kind == pc::PollKind::Keyboard && poll.keyWaiting) return out;
  if (poll.kind == pc::PollKind::Mouse && s.mousePolls < kMouseOnlyPolls) return out;

  // Step 3: the dumps that come next, then arm the next item.
  const size_t first = s.next;
  while (s.next < items.size() && isDump(items[s.next])) ++s.next;
  // next is already past these dumps, so they are reported once, even when the script turns out to
  // be over.
  if (s.next > first) {
    out.dumpsFrom = first;
    out.dumpsTo = s.next;
  }
  if (s.next >= items.size() && atEnd == AtEnd::GoOn) {
    out.action = StepAction::Over;
    return out;
  }
  if (s.next < items.size() && isWait(items[s.next])) {
    s.due = s.anchor + std::get<WaitEvent>(items[s.next].what).ms * kMicrosPerMs;
  } else {
    // After a delivery at 1000000 the next event falls due at 1030000; after a wait, at the anchor
    // itself.
    s.due = s.anchor + (s.afterWait ? 0 : kEventGapMicros);
  }
  s.armed = true;
  out.armedDue = s.due;
  return out;
}

}  // namespace script
