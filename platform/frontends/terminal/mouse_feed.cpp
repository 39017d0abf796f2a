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

std::optional<MouseState> MouseFeed::next() {
  if (queue_.empty()) return std::nullopt;
  const Entry& e = queue_.front();
  // A change waits for a look at the moves before it, and anything waits
  // for a look at a change.
  if (last_ == Last::Change || (e.change && last_ == Last::Move)) return std::nullopt;
  delivered_ = e.state;
  last_ = e.change ? Last::Change : Last::Move;
  keyboardPolls_ = 0;
  queue_.pop_front();
  return delivered_;
}

void MouseFeed::clear() {
  queue_.clear();
  looked();
}

}  // namespace terminal
