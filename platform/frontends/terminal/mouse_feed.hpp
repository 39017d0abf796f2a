// The terminal's mouse reports on their way to the mouse driver, so that
// a program that looks at the mouse's state now and then sees every step
// of what the hand did. A terminal may send a drag's last move and its
// release, or a whole quick click, in one read (a multiplexer or a slow
// link gathers them): given to the driver at once, a program looking at
// the state would see only the end, the button already up where it never
// saw it held. Here a change of the buttons is handed on only once the
// program has looked at the mouse since the last moves, and moves only
// once it has looked since the last change; moves in a row are merged.
// A program that polls for input but does not look at the mouse for
// kMouseHoldMicros gets the rest anyway (time it spends drawing does not
// count: it would look again once done).
// Pure: the host feeds it and calls next() at its input polls.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace terminal {

// How long a mouse report waits for the program to look at the mouse.
inline constexpr uint64_t kMouseHoldMicros = 50'000;

struct MouseState {
  int x = 0, y = 0;     // the driver's pixels
  uint8_t buttons = 0;  // the driver's button bits
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

class MouseFeed {
 public:
  // A report from the terminal, as the driver's state it leads to.
  void push(MouseState s);
  // The program has looked at the mouse (a mouse poll).
  void looked() { last_ = Last::None; }
  // The state to give the driver now, if any: one step at a time, each
  // after the program has looked at the one before, or, at an input poll
  // (`polling`), after the hold.
  std::optional<MouseState> next(uint64_t nowMicros, bool polling);
  // When next() will hand out a waiting step even if the program does not
  // look; nullopt when nothing waits.
  std::optional<uint64_t> deadline() const;
  // Forgets what waits (the terminal was given away).
  void clear();
  bool empty() const { return queue_.empty(); }

 private:
  struct Entry {
    MouseState state;
    bool change = false;  // the buttons differ from the state before
  };
  enum class Last : uint8_t { None, Move, Change };

  std::deque<Entry> queue_;
  MouseState delivered_;  // what the driver has
  Last last_ = Last::None;
  uint64_t lastAt_ = 0;
};

}  // namespace terminal
