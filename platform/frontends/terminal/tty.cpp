#include "platform/frontends/terminal/tty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace terminal {
namespace {

constexpr const char* kTtyPath = "/dev/tty";
constexpr const char* kCursorPositionRequest = "\x1b[6n";
constexpr uint8_t kEsc = 0x1B;
constexpr size_t kRestoreMax = 512;
constexpr size_t kReadChunk = 4096;
constexpr int kWriteWaitMillis = 1000;
constexpr int kWriteGiveUpMillis = 10'000;
constexpr int kDefaultRows = 25;
constexpr int kDefaultColumns = 80;

// What the signal handlers need: plain data in static storage, read only
// with async-signal-safe calls. The restore string has two slots so that
// a handler never reads one half-written: the main line fills the slot
// not in use and then switches.
struct HandlerState {
  volatile sig_atomic_t armed = 0;  // a session is active: the terminal needs restoring
  int fd = -1;
  termios saved{};
  char restore[2][kRestoreMax] = {};
  size_t restoreLength[2] = {0, 0};
  volatile sig_atomic_t slot = 0;
  int stderrSaved = -1;
  int stderrCapture = -1;
  int wakeWrite = -1;
  volatile sig_atomic_t terminate = 0;
  volatile sig_atomic_t stop = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t resized = 0;
};
HandlerState g;
bool gSessionOpen = false;

void wake() {
  const int saved = errno;
  if (g.wakeWrite >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(g.wakeWrite, &b, 1);
  }
  errno = saved;
}

void writeFully(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Copies what standard error received while captured to the real one.
// Async-signal-safe.
void replayStderr(int capture, int to) {
  if (capture < 0 || to < 0) return;
  if (::lseek(capture, 0, SEEK_SET) < 0) return;
  char buf[kReadChunk];
  for (;;) {
    const ssize_t n = ::read(capture, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    writeFully(to, buf, static_cast<size_t>(n));
  }
}

// The way back from a crash or a second termination signal: only
// async-signal-safe calls.
void emergencyRestore() {
  if (g.armed == 0) return;
  g.armed = 0;
  const int s = g.slot;
  writeFully(g.fd, g.restore[s], g.restoreLength[s]);
  ::tcsetattr(g.fd, TCSANOW, &g.saved);
  if (g.stderrSaved >= 0) {
    ::dup2(g.stderrSaved, STDERR_FILENO);
    replayStderr(g.stderrCapture, STDERR_FILENO);
  }
}

void onTerminate(int sig) {
  if (g.terminate != 0) {
    // The program did not get round to ending after the first one: end
    // now, and still leave the terminal usable.
    emergencyRestore();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  g.terminate = sig;
  wake();
}

void onStop(int) {
  g.stop = 1;
  wake();
}

void onContinue(int) {
  g.resumed = 1;
  wake();
}

void onResize(int) {
  g.resized = 1;
  wake();
}

void onCrash(int sig) {
  emergencyRestore();
  // The handler was installed with SA_RESETHAND: the default action
  // (usually a core dump) follows once this returns.
  ::raise(sig);
}

// Every signal whose default action ends the process is caught, so that
// the terminal is given back first and the process then dies by it. Those
// that end it without a core dump end the program at its next poll (a
// second one ends it at once); the real-time signals join them.
constexpr int kTerminateSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGUSR1, SIGUSR2, SIGALRM,
                                     SIGPIPE, SIGPOLL, SIGVTALRM, SIGPROF, SIGPWR,  SIGSTKFLT};
// Those that dump core, the crashes among them, restore the terminal in
// the handler itself and take their course at once: the program may be in
// no state to go on.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};

void setCloseOnExec(int fd) { ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC); }
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

bool terminalAvailable(std::string* why) {
  const int fd = ::open(kTtyPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (why != nullptr) *why = std::string("cannot open ") + kTtyPath + ": " + std::strerror(errno);
    return false;
  }
  termios t{};
  const bool ok = ::isatty(fd) == 1 && ::tcgetattr(fd, &t) == 0;
  if (!ok && why != nullptr) *why = std::string(kTtyPath) + " is not a terminal";
  ::close(fd);
  return ok;
}

TtySession::TtySession() {
  if (gSessionOpen) throw TerminalError("the terminal is already in use by this program");
  fd_ = ::open(kTtyPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw TerminalError(std::string("cannot open ") + kTtyPath + ": " + std::strerror(errno));
  if (::isatty(fd_) != 1 || ::tcgetattr(fd_, &saved_) != 0) {
    ::close(fd_);
    throw TerminalError(std::string(kTtyPath) + " is not a terminal");
  }
  setNonBlocking(fd_);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    ::close(fd_);
    throw TerminalError(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  for (int fd : pipeFds) {
    setCloseOnExec(fd);
    setNonBlocking(fd);
  }
  gSessionOpen = true;
  g.fd = fd_;
  g.saved = saved_;
  g.wakeWrite = wakeWrite_;
  g.terminate = 0;
  g.stop = 0;
  g.resumed = 0;
  g.resized = 0;
  installHandlers();
}

TtySession::~TtySession() {
  leave();
  // A termination signal that nobody acted on (it came during a terminal
  // probe, or while the session was being given back) is not lost: with
  // the handlers that were there before ours, it is raised again.
  const int pending = g.terminate;
  g.terminate = 0;
  removeHandlers();
  g.wakeWrite = -1;
  g.fd = -1;
  ::close(wakeRead_);
  ::close(wakeWrite_);
  ::close(fd_);
  gSessionOpen = false;
  if (pending != 0) ::raise(pending);
}

void TtySession::installHandlers() {
  auto install = [&](int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    struct sigaction old {};
    if (::sigaction(sig, &sa, &old) == 0) oldActions_.emplace_back(sig, old);
  };
  for (int sig : kTerminateSignals) install(sig, onTerminate, SA_RESTART);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install(sig, onTerminate, SA_RESTART);
  install(SIGTSTP, onStop, SA_RESTART);
  install(SIGCONT, onContinue, SA_RESTART);
  install(SIGWINCH, onResize, SA_RESTART);
  for (int sig : kCrashSignals) install(sig, onCrash, SA_RESETHAND);
}

void TtySession::removeHandlers() {
  for (auto it = oldActions_.rbegin(); it != oldActions_.rend(); ++it) ::sigaction(it->first, &it->second, nullptr);
  oldActions_.clear();
}

void TtySession::captureStderr() {
  if (::isatty(STDERR_FILENO) != 1 || stderrCapture_ >= 0) return;
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') dir = "/tmp";
  int capture = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (capture < 0) {
    std::string path = std::string(dir) + "/sk-stderr-XXXXXX";
    capture = ::mkstemp(path.data());
    if (capture >= 0) {
      ::unlink(path.c_str());
      setCloseOnExec(capture);
    }
  }
  if (capture < 0) return;  // standard error then goes to the screen; the next frame paints over it
  const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 || ::dup2(capture, STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    ::close(capture);
    return;
  }
  stderrSaved_ = saved;
  stderrCapture_ = capture;
  g.stderrCapture = capture;
  g.stderrSaved = saved;
}

void TtySession::releaseStderr() {
  if (stderrSaved_ < 0) return;
  g.stderrSaved = -1;
  g.stderrCapture = -1;
  ::dup2(stderrSaved_, STDERR_FILENO);
  replayStderr(stderrCapture_, STDERR_FILENO);
  ::close(stderrSaved_);
  ::close(stderrCapture_);
  stderrSaved_ = -1;
  stderrCapture_ = -1;
}

void TtySession::setRestore(std::string_view restore) {
  const int next = 1 - g.slot;
  const size_t n = std::min(restore.size(), kRestoreMax);
  std::memcpy(g.restore[next], restore.data(), n);
  g.restoreLength[next] = n;
  g.slot = next;
}

void TtySession::applyRawMode() {
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
    throw TerminalError(std::string("cannot set up the terminal: ") + std::strerror(errno));
  }
}

void TtySession::reassertRawMode() {
  if (active_) applyRawMode();
}

void TtySession::enter(std::string_view setup, std::string_view restore) {
  if (active_) return;
  applyRawMode();
  setRestore(restore);
  g.armed = 1;
  active_ = true;
  captureStderr();
  writeAll(setup);
}

void TtySession::leave() {
  if (!active_) return;
  active_ = false;
  const int s = g.slot;
  broken_ = false;  // whatever failed before, the way back is always tried
  writeAll(std::string_view(g.restore[s], g.restoreLength[s]));
  g.armed = 0;

  // The user's settings, except that echo and line editing stay off until
  // the answer to the position request has been read: otherwise the answer
  // would be echoed, or wait for a line end and reach the shell.
  termios drain = saved_;
  drain.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  drain.c_cc[VMIN] = 0;
  drain.c_cc[VTIME] = 0;
  if (!broken_ && ::tcsetattr(fd_, TCSANOW, &drain) == 0 && writeAll(kCursorPositionRequest)) {
    // Read until ESC [ digits ; digits R, dropping everything.
    const auto start = std::chrono::steady_clock::now();
    enum class Stage { None, Escape, Bracket, Row, Semicolon, Column };
    Stage stage = Stage::None;
    bool answered = false;
    while (!answered) {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      const int left = kDrainMillis - static_cast<int>(elapsed.count());
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, left) <= 0) continue;
      uint8_t buf[kReadChunk];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        break;
      }
      for (ssize_t i = 0; i < n && !answered; ++i) {
        const uint8_t c = buf[i];
        const bool digit = c >= '0' && c <= '9';
        if (c == kEsc) {
          stage = Stage::Escape;
        } else if (stage == Stage::Escape && c == '[') {
          stage = Stage::Bracket;
        } else if ((stage == Stage::Bracket || stage == Stage::Row) && digit) {
          stage = Stage::Row;
        } else if (stage == Stage::Row && c == ';') {
          stage = Stage::Semicolon;
        } else if ((stage == Stage::Semicolon || stage == Stage::Column) && digit) {
          stage = Stage::Column;
        } else if (stage == Stage::Column && c == 'R') {
          answered = true;
        } else {
          stage = Stage::None;
        }
      }
    }
  }
  ::tcsetattr(fd_, TCSANOW, &saved_);
  releaseStderr();
}

bool TtySession::writeAll(std::string_view bytes) {
  if (broken_) return false;
  int waited = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The terminal is not reading (a slow link, a paused pane): wait for
      // it, but not for ever.
      pollfd p{fd_, POLLOUT, 0};
      const int r = ::poll(&p, 1, kWriteWaitMillis);
      if (r == 0) waited += kWriteWaitMillis;
      if ((r > 0 && (p.revents & (POLLHUP | POLLERR)) != 0) || waited >= kWriteGiveUpMillis) {
        broken_ = true;
        return false;
      }
      continue;
    }
    broken_ = true;
    return false;
  }
  return true;
}

bool TtySession::readAvailable(std::vector<uint8_t>& into) {
  if (broken_) return false;
  for (;;) {
    uint8_t buf[kReadChunk];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      into.insert(into.end(), buf, buf + n);
      if (static_cast<size_t>(n) < sizeof buf) return true;
      continue;
    }
    // In raw mode with VMIN and VTIME 0 a read with nothing waiting gives
    // 0, not end of file; a terminal that has hung up gives EIO.
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    broken_ = true;
    return false;
  }
}

bool TtySession::wait(uint64_t timeoutMicros) {
  pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {fd_, POLLIN, 0}};
  const nfds_t count = broken_ ? 1 : 2;  // a terminal that is gone would wake the poll at once
  constexpr uint64_t kMicrosPerSecond = 1'000'000;
  constexpr uint64_t kNanosPerMicro = 1000;
  timespec timeout{static_cast<time_t>(timeoutMicros / kMicrosPerSecond),
                   static_cast<long>((timeoutMicros % kMicrosPerSecond) * kNanosPerMicro)};
  const int ready = ::ppoll(fds, count, &timeout, nullptr);
  const bool input = ready > 0 && count > 1 && fds[1].revents != 0;
  if (input && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    broken_ = true;  // hung up: reads now give end of file, which raw mode cannot tell from no input
  }
  if (ready > 0 && fds[0].revents != 0) {
    char buf[64];
    while (::read(wakeRead_, buf, sizeof buf) > 0) {
    }
  }
  return input || broken_;
}

SignalFlags TtySession::takeSignals() {
  SignalFlags f;
  f.terminate = g.terminate;
  f.stop = g.stop != 0;
  f.resumed = g.resumed != 0;
  f.resized = g.resized != 0;
  g.stop = 0;
  g.resumed = 0;
  g.resized = 0;
  // terminate stays set: a second signal then ends the process at once.
  return f;
}

std::pair<int, int> TtySession::size() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {kDefaultRows, kDefaultColumns};
  return {ws.ws_row, ws.ws_col};
}

std::pair<int, int> TtySession::pixelSize() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0) return {0, 0};
  return {ws.ws_xpixel, ws.ws_ypixel};
}

void TtySession::suspend() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &dfl, &ours);
  ::raise(SIGTSTP);  // the process stops here until SIGCONT
  ::sigaction(SIGTSTP, &ours, nullptr);
}

void TtySession::dieBy(int sig) {
  leave();
  removeHandlers();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  std::_Exit(128 + sig);  // for a signal whose default is to be ignored
}

}  // namespace terminal
