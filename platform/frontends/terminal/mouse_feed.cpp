#include "platform/frontends/terminal/mouse_feed.hpp"

namespace terminal {
namespace {

// More reports than this waiting means the program is not reading the
// mouse at all; the oldest go.
constexpr size_t kMaxWaiting = 64;

}  // namespace

void MouseFeed::push(MouseState s) {
  const MouseState& before = queue_.empty() ? delivered_ : queue_.back().state;
  const bool change = s.buttons != before.buttons;
  if (!change && s == before) return;
  if (!change && !queue_.empty() && !queue_.back().change) {
    queue_.back().state = s;  // moves in a row: the last one counts
    return;
  }
  if (queue_.size() >= kMaxWaiting) queue_.pop_front();
  queue_.push_back(Entry{s, change});
}

std::optional<MouseState> MouseFeed::next(uint64_t nowMicros, bool polling) {
  if (queue_.empty()) return std::nullopt;
  if (polling && last_ != Last::None && nowMicros - lastAt_ >= kMouseHoldMicros) last_ = Last::None;
  const Entry& e = queue_.front();
  // A change waits for a look at the moves before it, and anything waits
  // for a look at a change.
  if (last_ == Last::Change || (e.change && last_ == Last::Move)) return std::nullopt;
  delivered_ = e.state;
  last_ = e.change ? Last::Change : Last::Move;
  lastAt_ = nowMicros;
  queue_.pop_front();
  return delivered_;
}

std::optional<uint64_t> MouseFeed::deadline() const {
  if (queue_.empty() || last_ == Last::None) return std::nullopt;
  return lastAt_ + kMouseHoldMicros;
}

void MouseFeed::clear() {
  queue_.clear();
  last_ = Last::None;
}

}  // namespace terminal
