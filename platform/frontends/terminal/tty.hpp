// The terminal frontend's hold on the process and the controlling
// terminal: /dev/tty in raw mode, the signal handlers and their wake-up
// pipe, standard error kept off the screen, and the way back to the
// user's terminal on every exit path, a crash included.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace terminal {

class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the process has a controlling terminal it can use (/dev/tty
// opens for reading and writing and is a terminal). When not, `why` (if
// given) says what failed.
bool terminalAvailable(std::string* why);

// What the signal handlers have seen since the last look.
struct SignalFlags {
  int terminate = 0;     // a termination signal (SIGINT, SIGTERM, SIGHUP and the others): the first one
  bool stop = false;     // SIGTSTP
  bool resumed = false;  // SIGCONT
  bool resized = false;  // SIGWINCH
};

// How long the terminal may take to answer the cursor position request
// that ends a session.
inline constexpr int kDrainMillis = 200;

class TtySession {
 public:
  // Opens /dev/tty, installs the signal handlers and the wake-up pipe.
  // Throws TerminalError when there is no terminal, or when another
  // session is open (the handlers are process-wide).
  TtySession();
  // Gives the terminal back and removes the handlers. A termination signal
  // that came and was not acted on is then raised again, so it is never
  // lost (the process dies by it, unless someone else handles it).
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  // Raw mode (no echo, no line editing, no signals from keys, no flow
  // control, no output processing, 8-bit, reads return at once), standard
  // error captured when it is this terminal, then `setup` written.
  // `restore` is what undoes `setup`; it is also what a crash handler
  // writes, so it is kept where a handler can reach it.
  void enter(std::string_view setup, std::string_view restore);
  bool active() const { return active_; }

  // Replaces the string that undoes the modes now on (when a mode is
  // turned on later, after the terminal answered a query).
  void setRestore(std::string_view restore);

  // Writes the restore string, puts the terminal's settings back, reads
  // and drops input until the terminal answers a cursor position request
  // (or kDrainMillis pass) so that no answer or stray key reaches the
  // shell, and prints what was written to standard error meanwhile. Does
  // nothing when not active.
  void leave();

  // Writes all of `bytes` (retrying on EINTR and partial writes, waiting
  // for the terminal when it is full). False when the terminal is gone.
  bool writeAll(std::string_view bytes);

  // Appends the input waiting now to `into`, without blocking. False when
  // the terminal is gone (hang-up, end of file).
  bool readAvailable(std::vector<uint8_t>& into);

  // Blocks until the terminal has input, a signal arrives, or
  // `timeoutMicros` pass. Drains the wake-up pipe when a signal woke it.
  // True when the terminal has input (or has gone) and is worth a read.
  bool wait(uint64_t timeoutMicros);

  // Puts raw mode back after something else changed the terminal's
  // settings (the shell, while the process was stopped from outside).
  void reassertRawMode();

  // Takes the flags the handlers set since the last call.
  SignalFlags takeSignals();

  // The terminal's size in rows and columns (80 x 25 when it cannot say).
  std::pair<int, int> size() const;

  // The text area's width and height in pixels as the kernel has them from
  // the terminal (TIOCGWINSZ); 0 x 0 when the terminal does not fill them in.
  std::pair<int, int> pixelSize() const;

  // Stops the process as SIGTSTP would (after leave()); returns once it
  // is continued.
  void suspend();

  // Ends the process by `signal` with its default action, as if the
  // handler had not been there (after leave()).
  [[noreturn]] void dieBy(int signal);

  bool broken() const { return broken_; }

 private:
  void installHandlers();
  void removeHandlers();
  void applyRawMode();
  void captureStderr();
  void releaseStderr();

  int fd_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  bool active_ = false;
  bool broken_ = false;
  termios saved_{};
  int stderrSaved_ = -1;
  int stderrCapture_ = -1;
  std::vector<std::pair<int, struct sigaction>> oldActions_;
};

}  // namespace terminal
