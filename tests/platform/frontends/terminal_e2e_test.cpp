// The terminal frontend as a person meets it: the demo program runs in a
// tmux pane; the test types with send-keys, reads the screen with
// capture-pane, and checks afterwards that the terminal was given back
// (the alternate screen left, line editing and echo on again).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 8s;  // how long the screen may take to show what is expected

using tmux_test::quote;
using tmux_test::readFile;
using tmux_test::tmuxAvailable;

// The demo in a pane of its own.
class TmuxPane : public tmux_test::TmuxPane {
 public:
  TmuxPane(const std::string& name, int columns, int rows, const std::string& demoArgs, bool interactive = false)
      : tmux_test::TmuxPane(name, columns, rows, quote(TERMINAL_DEMO) + " " + demoArgs, kPatience, interactive) {}

  // The demo's process id.
  std::string demoPid() const {
    std::string pid =
        tmux_test::shell("pgrep -f " + quote("^" + std::string(TERMINAL_DEMO)) + " -s " + format("#{pane_pid}"));
    while (!pid.empty() && (pid.back() == '\n')) pid.pop_back();
    return pid;
  }
};

#define REQUIRE_TMUX() \
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed (./go deps installs it)"

void expectRestored(const TmuxPane& pane) {
  EXPECT_EQ(pane.format("#{alternate_on}"), "0") << "the alternate screen was not left";
  const std::string stty = pane.stty();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-isig"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icrnl"), std::string::npos) << stty;
  EXPECT_EQ(pane.screen().find("Terminal frontend"), std::string::npos) << "the program's screen is still shown";
}

TEST(TerminalEndToEnd, ShowsTheScreenEchoesKeysAndMouseAndRestoresTheTerminal) {
  REQUIRE_TMUX();
  TmuxPane pane("main", 100, 30, "");
  std::string last;
  ASSERT_TRUE(pane.waitFor("Type keys; Esc ends.", &last)) << last;
  const std::string s = pane.screen();
  EXPECT_NE(s.find("\u2554\u2550\u2550"), std::string::npos) << s;  // ╔══ in CP437 C9h CDh
  EXPECT_NE(s.find("Terminal frontend"), std::string::npos) << s;
  EXPECT_NE(s.find("\u263A\u263B\u2665\u2666\u2663\u2660 \u2591\u2592\u2593\u2588"), std::string::npos) << s;
  // Codes 0-31 of the code grid: code 0 blank, the rest as their glyphs.
  EXPECT_NE(s.find("  \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B"),
            std::string::npos)
      << s;
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  // The screen is centred: 80 x 25 in 100 x 30 starts at column 11, row 3.
  EXPECT_NE(s.find("\n          \u2554"), std::string::npos) << s;

  pane.keys("a b");
  EXPECT_TRUE(pane.waitFor("Typed:  ab", &last)) << last;
  EXPECT_TRUE(pane.waitFor("char 98 scan 48", &last)) << last;
  // The cursor follows the text: column 8 + 2 of the screen, row 12.
  EXPECT_EQ(pane.format("#{cursor_x},#{cursor_y}"), "20,14");
  pane.keys("M-f");
  EXPECT_TRUE(pane.waitFor("char 0 scan 33", &last)) << last;
  pane.keys("F1");
  EXPECT_TRUE(pane.waitFor("char 0 scan 59", &last)) << last;
  pane.keys("C-Right");
  EXPECT_TRUE(pane.waitFor("char 0 scan 116 flags 24", &last)) << last;  // Ctrl shown while the key waited
  pane.keys("S-Tab");
  EXPECT_TRUE(pane.waitFor("char 0 scan 15", &last)) << last;
  pane.keys("C-a");
  EXPECT_TRUE(pane.waitFor("char 1 scan 30", &last)) << last;
  // A click at terminal cell (row 10, column 25) is the screen's row 8,
  // column 15.
  pane.literal("\x1b[<0;25;10M");
  EXPECT_TRUE(pane.waitFor("row 8 col 15 buttons 1", &last)) << last;
  pane.literal("\x1b[<0;25;10m");
  EXPECT_TRUE(pane.waitFor("row 8 col 15 buttons 0", &last)) << last;

  pane.keys("Escape");
  EXPECT_EQ(pane.waitForExit(), 0);
  expectRestored(pane);
  EXPECT_EQ(pane.stderrText(), "");
}

TEST(TerminalEndToEnd, TooSmallTerminalShowsANoticeUntilItIsLargeEnough) {
  REQUIRE_TMUX();
  TmuxPane pane("small", 60, 20, "");
  std::string last;
  ASSERT_TRUE(pane.waitFor("Make the window larger", &last)) << last;
  EXPECT_NE(pane.screen().find("needs 80 x 25"), std::string::npos);
  pane.keys("x");  // the program keeps running meanwhile
  pane.tmux("resize-window -t t -x 90 -y 27");
  EXPECT_TRUE(pane.waitFor("Type keys; Esc ends.", &last)) << last;
  EXPECT_TRUE(pane.waitFor("Typed:  x", &last)) << last;
  EXPECT_EQ(pane.screen().find("Make the window larger"), std::string::npos);
  pane.keys("Escape");
  EXPECT_EQ(pane.waitForExit(), 0);
  expectRestored(pane);
}

TEST(TerminalEndToEnd, TerminationSignalRestoresTheTerminalAndEndsByTheSignal) {
  REQUIRE_TMUX();
  TmuxPane pane("sigterm", 100, 30, "");
  std::string last;
  ASSERT_TRUE(pane.waitFor("Type keys; Esc ends.", &last)) << last;
  const std::string pid = pane.demoPid();
  ASSERT_FALSE(pid.empty());
  tmux_test::shell("kill -TERM " + pid);
  EXPECT_EQ(pane.waitForExit(), 128 + 15);
  expectRestored(pane);
}

TEST(TerminalEndToEnd, StopRestoresAndContinueRepaints) {
  REQUIRE_TMUX();
  TmuxPane pane("stop", 100, 30, "", true);
  std::string last;
  ASSERT_TRUE(pane.waitFor("Type keys; Esc ends.", &last)) << last;
  pane.keys("q");
  ASSERT_TRUE(pane.waitFor("Typed:  q", &last)) << last;
  const std::string pid = pane.demoPid();
  ASSERT_FALSE(pid.empty());
  tmux_test::shell("kill -TSTP " + pid);
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (pane.format("#{alternate_on}") != "0" && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(pane.format("#{alternate_on}"), "0") << "stopped without giving the terminal back";
  tmux_test::shell("kill -CONT " + pid);
  EXPECT_TRUE(pane.waitFor("Typed:  q", &last)) << "no repaint after SIGCONT:\n" << last;
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  pane.keys("r");
  EXPECT_TRUE(pane.waitFor("Typed:  qr", &last)) << last;
  pane.keys("Escape");
  EXPECT_EQ(pane.waitForExit(), 0);
  expectRestored(pane);
}

TEST(TerminalEndToEnd, CrashRestoresTheTerminalAndShowsWhatWentToStandardError) {
  REQUIRE_TMUX();
  TmuxPane pane("crash", 100, 30, "--crash");
  std::string last;
  ASSERT_TRUE(pane.waitFor("Type keys; Esc ends.", &last)) << last;
  pane.keys("F10");
  EXPECT_EQ(pane.waitForExit(), 128 + SIGSEGV);
  expectRestored(pane);
  // Held back while the screen was shown, written out after the restore.
  EXPECT_NE(pane.stderrText().find("terminal_demo: crashing on request"), std::string::npos) << pane.stderrText();
}

TEST(TerminalEndToEnd, KeyScriptPlaysFirstThenLiveInputFollows) {
  REQUIRE_TMUX();
  TmuxPane pane("script", 100, 30, "--keys=" + quote("xy{wait 100}{Alt+F}"));
  std::string last;
  ASSERT_TRUE(pane.waitFor("Typed:  xy", &last)) << last;
  EXPECT_TRUE(pane.waitFor("char 0 scan 33", &last)) << last;
  pane.keys("z");
  EXPECT_TRUE(pane.waitFor("Typed:  xyz", &last)) << last;
  // The host quit key: Ctrl+] twice.
  pane.keys("C-] C-]");
  EXPECT_EQ(pane.waitForExit(), 0);
  expectRestored(pane);
}

// The processor time the demo has used so far, in clock ticks of
// /proc/PID/stat (user and system), or -1.
long cpuTicks(const std::string& pid) {
  std::istringstream stat(readFile("/proc/" + pid + "/stat"));
  std::string field;
  // The command name in parentheses has no blanks here; fields 14 and 15
  // are the user and system times.
  for (int i = 1; i < 14 && stat >> field; ++i) {
  }
  long user = -1, system = -1;
  stat >> user >> system;
  return user < 0 || system < 0 ? -1 : user + system;
}

// A wait while the script's next event is already due does not spin: the
// script moves on only at input polls, and the host sleeps meanwhile.
TEST(TerminalEndToEnd, WaitsSleepWhileTheScriptsNextEventIsDue) {
  REQUIRE_TMUX();
  TmuxPane pane("waits", 100, 30, "--keys=" + quote("{F9}x"));
  std::string last;
  ASSERT_TRUE(pane.waitFor("Waiting", &last)) << last;
  const std::string pid = pane.demoPid();
  ASSERT_FALSE(pid.empty());
  const long before = cpuTicks(pid);
  ASSERT_TRUE(pane.waitFor("Waited", &last)) << last;
  const long after = cpuTicks(pid);
  ASSERT_GE(before, 0);
  ASSERT_GE(after, before);
  // Two seconds of waiting; spinning would use nearly all of them.
  EXPECT_LT(after - before, ::sysconf(_SC_CLK_TCK) / 2) << "processor ticks used during a 2 s wait";
  EXPECT_TRUE(pane.waitFor("Typed:  x", &last)) << "the event due meanwhile comes at the next poll\n" << last;
  pane.keys("Escape");
  EXPECT_EQ(pane.waitForExit(), 0);
}

TEST(TerminalEndToEnd, ScriptEndEndsTheProgram) {
  REQUIRE_TMUX();
  TmuxPane pane("end", 100, 30, "--keys=" + quote("ab{end}"));
  EXPECT_EQ(pane.waitForExit(), 0);
  expectRestored(pane);
}

}  // namespace
