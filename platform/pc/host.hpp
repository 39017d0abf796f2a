// The host interface: what the emulated machine asks of whatever shows it
// (a terminal, a window, or nothing). The machine calls it; the frontends
// implement it. Nothing above the platform knows which frontend runs.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

enum class PollKind { Keyboard, Mouse };

// One note (or rest, frequency 0) of the speaker, placed on the platform
// clock.
struct Tone {
  uint64_t start = 0;     // emulated microseconds
  uint64_t duration = 0;  // microseconds
  double frequency = 0;   // Hz; 0 for silence
};

class Host {
 public:
  virtual ~Host() = default;

  // An input poll: the program reads or tests the keyboard, or queries the
  // mouse. The host delivers what input has arrived into the machine (the
  // BIOS keyboard buffer, the shift flags, the mouse driver) before the
  // machine looks. A poll that finds nothing is where a host may present,
  // block until something can happen, or move a virtual clock on.
  virtual void inputPoll(Machine& machine, PollKind kind) = 0;

  // Emulated time has moved on (drawing cost, a wait). The host may present
  // a frame; on a real clock it may also sleep so that the wall clock
  // catches up with the emulated one.
  virtual void timePassed(Machine& machine) = 0;

  // The program waits until emulated time `until`. On return the clock
  // reads at least `until`. Input that arrives meanwhile is delivered.
  virtual void waitUntil(Machine& machine, uint64_t until) = 0;

  // A note for the speaker, in order of start time.
  virtual void playTone(Machine& machine, const Tone& tone) = 0;

  // A program started waiting at a key prompt.
  virtual void promptStarted(Machine& machine) = 0;

  // The program ends; the last frame should be shown or dumped.
  virtual void programEnding(Machine& machine) = 0;
};

// A host that shows nothing and moves a virtual clock: for unit tests of
// routines that never wait for input.
class NullHost : public Host {
 public:
  void inputPoll(Machine& machine, PollKind kind) override;
  void timePassed(Machine&) override {}
  void waitUntil(Machine& machine, uint64_t until) override;
  void playTone(Machine&, const Tone&) override {}
  void promptStarted(Machine&) override {}
  void programEnding(Machine&) override {}
};

}  // namespace pc
