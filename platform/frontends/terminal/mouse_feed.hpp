// The terminal's mouse reports on their way to the mouse driver, so that
// a program that looks at the mouse's state now and then sees every step
// of what the hand did. A terminal may send a drag's last move and its
// release, or a whole quick click, in one read (a multiplexer or a slow
// link gathers them): given to the driver at once, a program looking at
// the state would see only the end, the button already up where it never
// saw it held. Here a change of the buttons is handed on only once the
// program has looked at the mouse since the last moves, and moves only
// once it has looked since the last change; moves in a row are merged.
// A step may be handed on at any pump of the host's (a keyboard poll,
// time the program spends drawing); the look that follows reads it, and
// only after that look may the next follow. A program that polls the
// keyboard kPollsWithoutLook times without looking at the mouse is not
// following it, and gets the rest anyway (time alone counts for nothing:
// a program drawing between two looks would look again once done).
// Pure: the host feeds it, calls next() whenever it delivers input, and
// tells it of each of the program's polls once the poll's input is in.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace terminal {

// How many keyboard polls without a look at the mouse a step waits.
inline constexpr int kPollsWithoutLook = 8;

struct MouseState {
  int x = 0, y = 0;     // the driver's pixels
  uint8_t buttons = 0;  // the driver's button bits
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

class MouseFeed {
 public:
  // A report from the terminal, as the driver's state it leads to.
  void push(MouseState s);
  // The program has looked at the mouse (a mouse poll), after what next()
  // handed on at that poll: it reads the driver's state as it stands.
  void looked() {
    last_ = Last::None;
    keyboardPolls_ = 0;
  }
  // The program has polled the keyboard (after that poll's next()).
  void keyboardPolled() {
    if (++keyboardPolls_ >= kPollsWithoutLook) looked();
  }
  // The state to give the driver now, if any: one step at a time, each
  // after the program has looked at the one before (or has gone
  // kPollsWithoutLook keyboard polls without looking).
  std::optional<MouseState> next();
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
  int keyboardPolls_ = 0;  // since the last step or look
};

}  // namespace terminal
