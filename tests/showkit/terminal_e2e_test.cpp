// showkit as a person runs it: in a terminal (a tmux pane), typed at with
// send-keys and read with capture-pane, from the start-up screen through
// the main menu and the about box to the exit, after which the terminal
// must be as it was (the alternate screen left, line editing and echo on).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/scratch_dir.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 15s;  // the curtain and the flying tiles run in real time

using tmux_test::quote;

// A tmux server of its own with showkit in its only pane.
class Pane : public tmux_test::TmuxPane {
 public:
  // Run from `from` when given, whose files come before the data folder's.
  explicit Pane(const fs::path& from = {})
      : tmux_test::TmuxPane("showkit", 80, 25,
                            (from.empty() ? "" : "cd " + quote(from.string()) + " && ") + quote(SHOWKIT_BINARY) +
                                " --data-dir=" + quote((fs::path(SK_SOURCE_DIR) / "data").string()),
                            kPatience) {}
  std::string alternateOn() const { return format("#{alternate_on}"); }
};

TEST(ShowkitInATerminal, StartsShowsTheMenuAndTheAboutBoxAndGivesTheTerminalBack) {
  if (!tmux_test::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Pane pane;
  std::string s;
  ASSERT_TRUE(pane.waitFor("Press any key to begin.", &s)) << s;
  EXPECT_EQ(pane.alternateOn(), "1");
  pane.keys("Space");
  ASSERT_TRUE(pane.waitFor("Spread Sheet Demonstration", &s)) << s;
  EXPECT_NE(s.find("Use the UP/DOWN arrow keys to highlight a selection"), std::string::npos) << s;
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("from Zelvaron Software", &s)) << s;
  pane.keys("Space");
  ASSERT_TRUE(pane.waitFor("Spread Sheet Demonstration", &s)) << s;
  pane.keys("End");
  pane.keys("Enter");
  EXPECT_EQ(pane.waitForExit(), 0) << pane.stderrText();
  const std::string stty = pane.stty();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_EQ(pane.alternateOn(), "0");
}

// A file full of what a terminal would obey (escape sequences that clear
// the screen, set the title or reset the terminal, bells, C1 controls)
// reaches the pane only as the glyphs of code page 437.
TEST(ShowkitInATerminal, TheBrowserShowsControlCodesAsGlyphsAndTheTerminalObeysNone) {
  if (!tmux_test::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  test_support::ScratchDir dir("e2e");
  {
    std::ofstream out(dir / "ROUTINES.LST", std::ios::binary);
    out << "\x1b]2;owned\x07 title\r\n"
        << "\x1b[2J\x1b[H cleared\r\n"
        << "\x1b"
           "c reset\r\n"
        << "\x9b"
           "31m csi \x9d"
           "0;x\x9c osc\r\n"
        << "\x07\x07 bells\r\n";
  }
  Pane pane(dir.path());
  std::string s;
  ASSERT_TRUE(pane.waitFor("Press any key to begin.", &s)) << s;
  const std::string title = pane.format("#{pane_title}");
  pane.keys("Space");
  ASSERT_TRUE(pane.waitFor("File Browsing", &s)) << s;
  pane.keys("Down Down Down Down Enter");
  ASSERT_TRUE(pane.waitFor("[ ROUTINES.LST ]", &s)) << s;
  ASSERT_TRUE(pane.waitFor("\u2022\u2022 bells", &s)) << s;
  EXPECT_NE(s.find("\u2190]2;owned\u2022 title"), std::string::npos) << s;  // ESC as an arrow, BEL as a bullet
  EXPECT_NE(s.find("\u2190[2J\u2190[H cleared"), std::string::npos) << s;
  EXPECT_NE(s.find("\u2190c reset"), std::string::npos) << s;
  EXPECT_NE(s.find("\u00a231m csi \u00a50;x\u00a3 osc"), std::string::npos) << s;
  EXPECT_NE(s.find("Zelvaron"), std::string::npos) << "the screen around the window is still there: " << s;
  EXPECT_EQ(pane.format("#{pane_title}"), title) << "no title was set";
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Spread Sheet Demonstration", &s)) << s;
  pane.keys("End");
  pane.keys("Enter");
  EXPECT_EQ(pane.waitForExit(), 0) << pane.stderrText();
}

}  // namespace
