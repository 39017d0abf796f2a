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

#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 15s;  // the curtain and the flying tiles run in real time

using tmux_test::quote;

// A tmux server of its own with showkit in its only pane.
class Pane : public tmux_test::TmuxPane {
 public:
  Pane()
      : tmux_test::TmuxPane("showkit", 80, 25,
                            quote(SHOWKIT_BINARY) + " --data-dir=" + quote((fs::path(SK_SOURCE_DIR) / "data").string()),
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

}  // namespace
