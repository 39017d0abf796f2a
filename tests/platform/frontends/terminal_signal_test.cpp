// Termination signals that come while the terminal is being asked what it
// can show (a graphical program's probe, before its host exists): the
// process must still die by them. A child process gets a pseudo-terminal
// of its own that never answers, so the probe waits; the test sends the
// signal once the probe's queries have come out.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/frontends/terminal/graphics_probe.hpp"
#include "platform/frontends/terminal/tty.hpp"

namespace {

using namespace std::chrono_literals;

// Reads the child's output from the pseudo-terminal until `text` shows or
// `patience` passes.
bool readUntil(int master, const std::string& text, std::chrono::milliseconds patience, std::string& seen) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (seen.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

TEST(TerminalSignals, ATerminationSignalDuringTheGraphicsProbeIsActedOn) {
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0) << "no pseudo-terminal";
  if (pid == 0) {
    // The child: as the launcher does for a graphical program, ask the
    // terminal, then take it over for the host, which would act on a
    // signal at its first poll.
    terminal::probeGraphics([](const char*) -> const char* { return nullptr; });
    {
      terminal::TtySession session;
      session.enter("", "");
      constexpr uint64_t kTwoSeconds = 2'000'000;
      session.wait(kTwoSeconds);
      if (session.takeSignals().terminate != 0) std::_Exit(3);  // seen by the host: also acted on
    }
    std::_Exit(0);  // the signal was lost
  }
  std::string seen;
  const bool probing = readUntil(master, "\x1b[c", 5000ms, seen);
  EXPECT_TRUE(probing) << "the probe's queries never came";
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << (WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status)) : std::string("died otherwise"));
  termios t{};
  ASSERT_EQ(::tcgetattr(master, &t), 0);
  EXPECT_NE(t.c_lflag & ICANON, 0u) << "the terminal was left raw";
  EXPECT_NE(t.c_lflag & ECHO, 0u) << "the terminal was left without echo";
  ::close(master);
}

}  // namespace
