// Pictures of graphics screens in a real terminal, as a person sees them:
// the graphics demo runs in xterm as a VT340 (which draws sixel graphics)
// on a private Xvfb server, and the test reads screenshots of the whole
// screen (xwd, read here) to find the eight colour bars: in their colours,
// side by side, of equal width, and three times as high as wide on every
// mode (which the 4:3 aspect rule gives 640x480, 640x350 and 320x200 alike).
// Without graphics in the terminal the demo must refuse with status 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/frontends/xvfb_display.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/x_terminal.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 20s;  // how long a screen may take to show what is expected
constexpr int kBars = 8;
// The bars' colours as xterm shows them (its sixel colours come from
// percentages, so AA comes back as AB), left to right; white is the
// terminal's own background here and is found by its place alone.
constexpr int kWhiteBar = 6;
constexpr std::array<uint32_t, kBars> kBarColours{0xAB0000, 0x00AB00, 0x0000AB, 0xFFFF54,
                                                  0x54FFFF, 0xFF54FF, 0xFFFFFF, 0xFF5454};
constexpr int kTolerance = 6;  // per channel, for the rounding of percentages

using x_test::have;
using x_test::quote;
using x_test::readFile;
using x_test::Shot;
using x_test::spawn;
using x_test::stop;

bool near(uint32_t a, uint32_t b) { return x_test::near(a, b, kTolerance); }

// Where a solid bar of one colour is: its bounding box, and whether the
// box is (nearly) filled with it.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  long count = 0;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool solid() const { return count > 0 && count * 10 >= 9L * width() * height(); }
};

Box find(const Shot& s, uint32_t colour) {
  Box b{s.width, s.height, -1, -1, 0};
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (!near(s.at(x, y), colour)) continue;
      ++b.count;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// What the screenshot shows of the bars.
struct Bars {
  bool found = false;     // all seven coloured bars, solid
  bool reversed = false;  // in the opposite order
  int width = 0, height = 0;
  std::string why;
};

Bars readBars(const Shot& s) {
  Bars out;
  std::array<Box, kBars> boxes;
  for (int i = 0; i < kBars; ++i) {
    if (i == kWhiteBar) continue;
    boxes[static_cast<size_t>(i)] = find(s, kBarColours[static_cast<size_t>(i)]);
    if (!boxes[static_cast<size_t>(i)].solid()) {
      out.why = "no solid bar of colour " + std::to_string(i);
      return out;
    }
  }
  const Box& first = boxes[0];
  out.width = first.width();
  out.height = first.height();
  out.reversed = boxes[kBars - 1].left < first.left;
  const int step = out.reversed ? -out.width : out.width;
  for (int i = 0; i < kBars; ++i) {
    if (i == kWhiteBar) continue;
    const Box& b = boxes[static_cast<size_t>(i)];
    const int wantLeft = first.left + i * step;
    if (std::abs(b.left - wantLeft) > 2 || std::abs(b.width() - out.width) > 1 || b.top != first.top ||
        b.bottom != first.bottom) {
      out.why = "bar " + std::to_string(i) + " at " + std::to_string(b.left) + "," + std::to_string(b.top) + " " +
                std::to_string(b.width()) + "x" + std::to_string(b.height()) + ", expected left " +
                std::to_string(wantLeft) + " and the size of the first, " + std::to_string(out.width) + "x" +
                std::to_string(out.height);
      return out;
    }
  }
  out.found = true;
  return out;
}

class XtermGraphics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!have("Xvfb") || !have("xterm") || !have("xwd")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    // -noreset: a server left by its last client (the check below, or a
    // test's xterm) resets, and an xterm started meanwhile finds no display.
    server_ = spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        {}, fds[0]);
    close(fds[1]);
    constexpr int kStartMs = 10'000;
    const std::string number = server_ > 0 ? xvfb_test::readDisplayNumber(fds[0], kStartMs) : std::string();
    close(fds[0]);
    if (number.empty()) {
      stop(server_);
      return;
    }
    display_ = ":" + number;
    // A server that has written its number may still be settling while
    // others start beside it: wait until it answers.
    constexpr int kAttempts = 100;
    for (int i = 0; i < kAttempts; ++i) {
      if (std::system(("xwd -root -silent -display " + display_ + " >/dev/null 2>&1").c_str()) == 0) return;
      std::this_thread::sleep_for(50ms);
    }
    stop(server_);
    display_.clear();
  }
  static void TearDownTestSuite() { stop(server_); }

  void SetUp() override {
    if (!have("Xvfb") || !have("xterm") || !have("xwd")) {
      GTEST_SKIP() << "Xvfb, xterm or xwd is not installed: the terminal's pictures are not tested in xterm";
    }
    if (display_.empty()) GTEST_SKIP() << "Xvfb did not start: the terminal's pictures are not tested in xterm";
    scratch_.emplace("sk-termgfx");
    dir_ = scratch_->path();
  }
  void TearDown() override {
    // The xterm writes into the folder until it is gone.
    stop(xterm_);
    scratch_.reset();
  }

  // Starts the demo in an xterm of `columns` x `rows` cells. `env` goes
  // before the command (as `env` arguments); the demo's exit status and
  // standard error land in the test's folder.
  void startXterm(int columns, int rows, const std::string& env, const std::string& demoArgs) {
    std::ofstream script(dir_ / "run.sh");
    // Leak checking is the unit tests' business; SDL's probe for a display
    // leaves allocations behind that are not ours.
    script << "export ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8\n"
           << "env " << env << " " << quote(TERMINAL_GRAPHICS_DEMO) << " " << demoArgs << " 2>"
           << quote((dir_ / "stderr").string()) << "\n"
           << "echo $? >" << quote((dir_ / "status.tmp").string()) << "\n"
           << "mv " << quote((dir_ / "status.tmp").string()) << " " << quote((dir_ / "status").string()) << "\n"
           << "sleep 600\n";
    script.close();
    setenv("DISPLAY", display_.c_str(), 1);
    xterm_ = spawn({"xterm", "-ti", "vt340", "-geometry", std::to_string(columns) + "x" + std::to_string(rows),
                    "-display", display_, "-e", "sh", (dir_ / "run.sh").string()});
    ASSERT_GT(xterm_, 0) << "xterm did not start";
  }

  std::optional<Shot> screenshot() const { return x_test::screenshot(display_); }

  // Waits until the screenshot's bars satisfy `ok`; the last reading when
  // they never do.
  template <class Ok>
  Bars waitForBars(Ok ok) const {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    Bars last;
    do {
      if (const auto shot = screenshot()) {
        last = readBars(*shot);
        if (ok(last)) return last;
      } else {
        last.why = "no screenshot";
      }
      std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < until);
    return last;
  }

  int waitForExit() const {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      if (fs::exists(dir_ / "status")) return std::stoi(readFile(dir_ / "status"));
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    return -1;
  }

  std::string stderrText() const { return readFile(dir_ / "stderr"); }

  static inline pid_t server_ = 0;
  static inline std::string display_;
  pid_t xterm_ = 0;
  std::optional<test_support::ScratchDir> scratch_;
  fs::path dir_;
};

// The bars' height over their width: three on every mode when the rows
// are repeated to the 4:3 aspect (80 x 240 at 640 x 480 and 640 x 350,
// 40 x 100 pixels doubled across at 320 x 200).
constexpr double kBarAspect = 3.0;
constexpr double kAspectTolerance = 0.1;
// A bar is 80 pixels wide at full size: the picture is shown at full size
// or divided by a whole number.
constexpr int kFullBarWidth = 80;

TEST_F(XtermGraphics, BarsRedrawnOnAKeyAndGoneInTextMode) {
  // 110 x 40 cells of xterm's default 6 x 13 font hold 640 x 480 whole.
  startXterm(110, 40, "", "--frontend=terminal '--keys={wait 4000}{Space}{wait 4000}t{wait 3000}x' 12");
  const Bars first = waitForBars([](const Bars& b) { return b.found; });
  ASSERT_TRUE(first.found) << first.why << "; standard error: " << stderrText();
  EXPECT_FALSE(first.reversed) << "red is the leftmost bar at first";
  EXPECT_NEAR(static_cast<double>(first.height) / first.width, kBarAspect, kAspectTolerance)
      << first.width << "x" << first.height;
  EXPECT_LE(kFullBarWidth % first.width, 1)
      << "the picture is shown at full size or divided by a whole number: bars " << first.width << " wide";

  const Bars second = waitForBars([](const Bars& b) { return b.found && b.reversed; });
  EXPECT_TRUE(second.found && second.reversed) << "the key must bring a new picture: " << second.why;
  EXPECT_EQ(second.width, first.width);

  const Bars text = waitForBars([](const Bars& b) { return !b.found; });
  EXPECT_FALSE(text.found) << "back in text mode the picture must go";
  EXPECT_EQ(waitForExit(), 0) << stderrText();
}

// The launcher's own choice without a display for a window: the terminal,
// since it answers for sixel. 640 x 350 and 320 x 200 come out at 4:3,
// and in 100 x 40 cells (600 pixels across) the picture is halved to fit.
TEST_F(XtermGraphics, LauncherPicksTheTerminalAndSquashedModesKeepTheirAspect) {
  for (const char* mode : {"9", "13"}) {
    SCOPED_TRACE(std::string("mode ") + mode);
    startXterm(100, 40, "-u DISPLAY", mode);
    const Bars bars = waitForBars([](const Bars& b) { return b.found; });
    ASSERT_TRUE(bars.found) << bars.why << "; standard error: " << stderrText();
    EXPECT_NEAR(static_cast<double>(bars.height) / bars.width, kBarAspect, kAspectTolerance)
        << bars.width << "x" << bars.height;
    EXPECT_LT(bars.width, kFullBarWidth) << "600 pixels across cannot hold the picture at full size";
    stop(xterm_);
  }
}

TEST_F(XtermGraphics, SwitchedOffGraphicsRefuseTheTerminal) {
  startXterm(100, 40, "SK_GRAPHICS=none", "--frontend=terminal");
  EXPECT_EQ(waitForExit(), 2);
  EXPECT_NE(stderrText().find("cannot show graphics screens"), std::string::npos) << stderrText();
}

// A terminal that answers nothing (a bare pseudo-terminal under script):
// no pictures, so no terminal for a graphical program, and with no
// display either the message names both ways out.
TEST(TerminalGraphicsRefusal, NoGraphicsNoTerminal) {
  if (!have("script")) GTEST_SKIP() << "script is not installed";
  const test_support::ScratchDir scratch{"sk-termgfx"};
  const fs::path& dir = scratch.path();
  struct Case {
    std::string args;
    std::string expected;
  };
  const Case cases[] = {
      {"--frontend=terminal", "cannot show graphics screens"},
      {"", "--pictures=DIR"},
  };
  for (const Case& c : cases) {
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 DISPLAY= WAYLAND_DISPLAY= " + quote(TERMINAL_GRAPHICS_DEMO) + " " + c.args +
        " 2>" + quote((dir / "stderr").string()) + "; echo $? >" + quote((dir / "status").string());
    // timeout: a demo that wrongly started would wait for keys for ever.
    const int rc =
        std::system(("timeout 60 script -qec " + quote(command) + " /dev/null >/dev/null 2>&1 </dev/null").c_str());
    ASSERT_EQ(rc, 0) << "script failed";
    EXPECT_EQ(readFile(dir / "status"), "2\n") << c.args;
    EXPECT_NE(readFile(dir / "stderr").find(c.expected), std::string::npos)
        << c.args << ": " << readFile(dir / "stderr");
  }
}

}  // namespace
