// The terminal frontend through a terminal multiplexer, GNU screen or
// tmux, inside xterm, as a person uses it: showkit in the multiplexer's
// window, keys and the mouse sent to the xterm with xdotool, and what the
// xterm shows compared cell by cell with a headless run of the same input
// (drawn by a second xterm running the same multiplexer), the colours
// checked against the PC's (the xterms have its palette), the text also
// read back with the multiplexer's own dump (tmux capture-pane, screen
// hardcopy). Then the program ends, by its own exit or by SIGTERM, and the
// multiplexer's window must be as it was before.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/frontends/x_programs.hpp"

namespace {

using namespace x_test;

}  // namespace

namespace x_test {
void PrintTo(Multiplexer m, std::ostream* os) { *os << (m == Multiplexer::Tmux ? "tmux" : "screen"); }
}  // namespace x_test

namespace {

class ThroughAMultiplexer : public ProgramTest, public ::testing::WithParamInterface<Multiplexer> {
 protected:
  Emulator emulator() const override { return Emulator::Xterm; }
  Multiplexer multiplexer() const override { return GetParam(); }
  bool pcColours() const override { return true; }

  // What the multiplexer's window holds, as text, by its own dump.
  // screen's hardcopy is written after the command has returned, and the
  // file is there before its text: it is read until two reads agree.
  std::string windowText() const {
    if (GetParam() == Multiplexer::Tmux) return term().tmux("capture-pane -p");
    const fs::path file = term().folder() / "hardcopy";
    fs::remove(file);
    term().screen("-X hardcopy " + quote(file.string()));
    std::string text, before;
    waitUntil(kPatience, [&] {
      before = text;
      text = readFile(file);
      return !text.empty() && text == before;
    });
    return text;
  }

  // The multiplexer's window once the program has given it back: none of
  // the program's screen left, line editing and echo as they were. tmux
  // has an alternate screen, so the line written before the program comes
  // back; screen has none unless told ("altscreen on"), and the frontend
  // clears the screen as it leaves.
  void expectGivenBack() {
    std::string text;
    const bool back = waitUntil(kPatience, [&] {
      text = windowText();
      const bool before = GetParam() == Multiplexer::Screen || text.find(kBefore) != std::string::npos;
      return before && text.find("Zelvaron") == std::string::npos;
    });
    EXPECT_TRUE(back) << "the window before the program did not come back:\n" << text;
    EXPECT_EQ(term().stty(), term().sttyBefore());
    if (GetParam() == Multiplexer::Tmux) {
      const std::string flags =
          trimmed(term().tmux("display-message -p '#{alternate_on} #{cursor_flag} #{wrap_flag} #{mouse_any_flag} "
                              "#{mouse_sgr_flag} #{mouse_standard_flag} #{keypad_flag}'"));
      EXPECT_EQ(flags, "0 1 1 0 0 0 0") << "alternate screen, cursor, wrap, mouse (any, SGR, standard), keypad";
    }
  }
};

// Keys, the mouse and colours through the multiplexer, then the program's
// own exit (Exit on the main menu, after the closing curtain).
TEST_P(ThroughAMultiplexer, KeysMouseAndColoursThenTheExitGivesTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  pointerIn();
  std::vector<Step> steps = toTheEditor();
  steps.push_back(keys("shift+Down shift+Right Delete", "{Shift+Down}{Shift+Right}{Del}"));
  steps.push_back(keys("ctrl+Right ctrl+Right alt+i", "{Ctrl+Right}{Ctrl+Right}{Alt+I}"));
  steps.push_back(drag(5, 6, 6, 6, 6, 12));
  steps.push_back(keys("Delete", "{Del}"));
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
  const auto last = readTextDump(scratch_->path() / "dumps" / ("s" + std::to_string(steps.size() - 1) + ".txt"));
  ASSERT_TRUE(last);
  // The multiplexer's own copy of the screen holds the dump's text. Only
  // its ASCII is compared: screen's hardcopy has the line characters in
  // its own codes (it keeps them as the DEC line-drawing set).
  auto ascii = [](const std::string& s) {
    std::string out;
    for (char ch : s) {
      if (ch >= ' ' && ch <= '~') out += ch;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  std::vector<std::string> lines;
  for (int row = 0; row < last->rows; row += 3) {
    std::string line;
    for (int c = 0; c < last->columns; ++c) line += last->character(row, c);
    lines.push_back(ascii(line));
  }
  std::string text;
  auto holds = [&](const std::string& line) { return text.find(line) != std::string::npos; };
  waitUntil(kPatience, [&] {
    text = ascii(windowText());
    return std::all_of(lines.begin(), lines.end(), holds);
  });
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(holds(lines[i])) << "row " << 3 * i + 1 << ": " << lines[i];
  // GNU screen holds a lone Escape back until the next key comes: Escape
  // leaves the editor only with End after it.
  term().key("Escape End Return");
  EXPECT_EQ(term().waitForExit(), 0) << term().stderrText();
  expectGivenBack();
}

// SIGTERM ends the program at once; the window is given back all the same
// and the process dies by the signal.
TEST_P(ThroughAMultiplexer, SigtermGivesTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  std::vector<Step> steps = toTheEditor();
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
  const pid_t pid = term().commandPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(term().waitForExit(), 128 + SIGTERM) << term().stderrText();
  expectGivenBack();
}

// What the multiplexer answers for the outer xterm: neither the kitty
// keyboard protocol nor pictures pass through, and there is no
// synchronized update (the cell size is the outer xterm's, which the
// multiplexer may or may not pass on).
TEST_P(ThroughAMultiplexer, AnswersNeitherKittyNorPictures) {
  const std::string answers = probe();
  EXPECT_EQ(answers.substr(0, answers.find("cell")), "kitty-keyboard no\nsynchronized-update no\npictures none\n")
      << answers;
}

INSTANTIATE_TEST_SUITE_P(InXterm, ThroughAMultiplexer, ::testing::Values(Multiplexer::Tmux, Multiplexer::Screen),
                         [](const ::testing::TestParamInfo<Multiplexer>& p) {
                           return std::string(p.param == Multiplexer::Tmux ? "Tmux" : "Screen");
                         });

}  // namespace
