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
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
  // `before`: shell commands run first, in the pane's directory.
  TmuxPane(const std::string& name, int columns, int rows, const std::string& demoArgs, bool interactive = false,
           const std::string& before = "")
      : tmux_test::TmuxPane(name, columns, rows, before + quote(TERMINAL_DEMO) + " " + demoArgs, kPatience,
                            interactive) {}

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

TEST(TerminalEndToEnd, TheTooSmallNoticeIsReadWholeAtFortyColumns) {
  REQUIRE_TMUX();
  TmuxPane pane("narrow", 40, 20, "");
  std::string last;
  ASSERT_TRUE(pane.waitFor("Make the window larger to go on.", &last)) << last;
  EXPECT_NE(last.find("The terminal has 40 x 20 cells;"), std::string::npos) << last;
  EXPECT_NE(last.find("needs 80 x 25."), std::string::npos) << last;
  pane.keys("Escape");
  EXPECT_EQ(pane.waitForExit(), 0);
}

// Every catchable signal whose default action ends the process gives the
// terminal back first, to the last setting (`stty -a` is the same before
// and after), and the process then dies by that very signal.
struct SignalCase {
  std::string name;  // without the SIG
  int number;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << "SIG" << c.name << " (" << c.number << ")"; }

std::vector<SignalCase> endingSignals() {
  std::vector<SignalCase> cases = {
      {"INT", SIGINT},       {"TERM", SIGTERM},     {"HUP", SIGHUP},   {"QUIT", SIGQUIT}, {"USR1", SIGUSR1},
      {"USR2", SIGUSR2},     {"ALRM", SIGALRM},     {"PIPE", SIGPIPE}, {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ},
      {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF},     {"TRAP", SIGTRAP}, {"SYS", SIGSYS},   {"POLL", SIGPOLL},
      {"PWR", SIGPWR},       {"STKFLT", SIGSTKFLT}, {"SEGV", SIGSEGV}, {"ABRT", SIGABRT}, {"BUS", SIGBUS},
      {"FPE", SIGFPE},       {"ILL", SIGILL},
  };
  cases.push_back({std::to_string(SIGRTMIN), SIGRTMIN});
  cases.push_back({std::to_string(SIGRTMIN + 7), SIGRTMIN + 7});
  cases.push_back({std::to_string(SIGRTMAX), SIGRTMAX});
  return cases;
}

class TerminalSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalSignal, RestoresTheTerminalAndEndsByTheSignal) {
  REQUIRE_TMUX();
  const SignalCase& c = GetParam();
  // No core file from the signals that dump core.
  TmuxPane pane("signal-" + std::to_string(c.number), 100, 30, "", false, "ulimit -c 0; stty -a >stty.before; ");
  std::string last;
  ASSERT_TRUE(pane.waitFor("Type keys; Esc ends.", &last)) << last;
  const std::string pid = pane.demoPid();
  ASSERT_FALSE(pid.empty());
  tmux_test::shell("kill -" + std::to_string(c.number) + " " + pid);
  EXPECT_EQ(pane.waitForExit(), 128 + c.number) << "the process did not die by the signal";
  expectRestored(pane);
  const std::string before = readFile(pane.file("stty.before"));
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(pane.stty(), before) << "stty -a differs after the run";
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1") << "the cursor stays hidden";
  EXPECT_EQ(pane.format("#{wrap_flag}"), "1") << "auto-wrap stays off";
  EXPECT_EQ(pane.format("#{mouse_any_flag}"), "0") << "mouse reporting stays on";
}

INSTANTIATE_TEST_SUITE_P(EveryEndingSignal, TerminalSignal, ::testing::ValuesIn(endingSignals()),
                         [](const ::testing::TestParamInfo<SignalCase>& p) {
                           return "Sig" + std::to_string(p.param.number) + "_" +
                                  (p.param.name[0] >= '0' && p.param.name[0] <= '9' ? std::string("RealTime")
                                                                                    : p.param.name);
                         });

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
