// What a program loads at start: SDL2 (and with it X11 and the audio
// libraries) only at the first window or tone. The dynamic loader says
// which libraries it brings in (LD_DEBUG=libs), for --help, a headless run
// and a silent run in a terminal; a window on SDL's dummy driver shows that
// the check sees SDL when it is loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/tmux_pane.hpp"

namespace {

using namespace std::chrono_literals;

// The libraries the loader initialised for `command`, one path a line.
std::string loadedBy(const std::string& command) {
  const std::string all = tmux_test::shell("LD_DEBUG=libs " + command + " 2>&1 >/dev/null");
  std::string libs;
  size_t at = 0;
  while ((at = all.find("calling init: ", at)) != std::string::npos) {
    at += std::string("calling init: ").size();
    const size_t end = all.find('\n', at);
    libs += all.substr(at, end - at) + "\n";
  }
  return libs;
}

bool loadsMediaLibraries(const std::string& libs) {
  for (const char* name : {"libSDL2", "libX11", "libasound", "libpulse", "libwayland"}) {
    if (libs.find(name) != std::string::npos) return true;
  }
  return false;
}

const std::string kDemo = tmux_test::quote(CONSOLE_DEMO);

TEST(Startup, HelpAndHeadlessLoadNoSdlNorX11NorAudio) {
  for (const std::string args : {"--help", "--version", "--headless --keys='ab{end}'"}) {
    const std::string libs = loadedBy(kDemo + " " + args);
    EXPECT_NE(libs.find("libc.so"), std::string::npos) << args << ": the loader said nothing:\n" << libs;
    EXPECT_FALSE(loadsMediaLibraries(libs)) << args << " loaded:\n" << libs;
  }
}

TEST(Startup, AWindowLoadsSdlWhenItOpens) {
  const std::string libs = loadedBy("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                    kDemo + " --window --keys='{end}'");
  EXPECT_NE(libs.find("libSDL2"), std::string::npos) << "SDL was not loaded for the window:\n" << libs;
}

TEST(Startup, ASilentTerminalRunLoadsNoSdl) {
  if (!tmux_test::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed (./go deps installs it)";
  tmux_test::TmuxPane pane("startup", 100, 30, "env LD_DEBUG=libs " + kDemo, 8s);
  ASSERT_TRUE(pane.waitFor("Console demo")) << pane.screen();
  pane.keys("x");
  ASSERT_TRUE(pane.waitFor("key x")) << pane.screen();
  pane.keys("Escape");
  ASSERT_EQ(pane.waitForExit(), 0);
  const std::string log = pane.stderrText();
  EXPECT_NE(log.find("calling init"), std::string::npos) << "the loader said nothing";
  EXPECT_FALSE(loadsMediaLibraries(log)) << log;
}

}  // namespace
