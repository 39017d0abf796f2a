// The programs the end-to-end tests in real terminals run, and the walks
// through showkit they share (tests/support/x_terminal.hpp has the rest).
// The test programs define SHOWKIT_BINARY and SHOWPLOT_BINARY.
#pragma once

#include <string>
#include <vector>

#include "tests/support/x_terminal.hpp"

namespace x_test {

inline const std::string kShowkit = SHOWKIT_BINARY;
inline const std::string kShowplot = SHOWPLOT_BINARY;
inline const std::string kProbe = TERMINAL_PROBE;
inline const std::string kData = " --data-dir=" + quote((fs::path(SK_SOURCE_DIR) / "data").string());

class ProgramTest : public TerminalTest {
 protected:
  void startShowkit(int columns = 80, int rows = 25) { start(quote(kShowkit) + kData, columns, rows); }

  // The start-up prompt, then the main menu.
  std::vector<Step> toTheMenu() { return {Step{"the start", "", nullptr}, keys("space", " ")}; }
  // On to the editor demonstration (choice 4).
  std::vector<Step> toTheEditor() {
    std::vector<Step> steps = toTheMenu();
    steps.push_back(keys("Down Down Down Return", "{Down}{Down}{Down}{Enter}"));
    return steps;
  }
  // The pointer brought into the window once: some terminals report no
  // position for the move that brings it in.
  void pointerIn() {
    pointAt(25, 80);
    pointAt(24, 79);
  }
  // A drag with the left button from one cell of the screen to another
  // through a third (1-based, as a key script counts).
  Step drag(int fromRow, int fromColumn, int viaRow, int viaColumn, int toRow, int toColumn) {
    auto at = [](int r, int c) { return std::to_string(r) + "," + std::to_string(c); };
    return Step{"a drag from " + at(fromRow, fromColumn) + " to " + at(toRow, toColumn),
                "{press " + at(fromRow, fromColumn) + "}{mouse " + at(viaRow, viaColumn) + "}{mouse " +
                    at(toRow, toColumn) + "}{release " + at(toRow, toColumn) + "}",
                [=, this] {
                  pointAt(fromRow, fromColumn);
                  actual_->press();
                  pointAt(viaRow, viaColumn);
                  pointAt(toRow, toColumn);
                  actual_->release();
                }};
  }

  // What the frontend makes of this terminal's answers to its queries
  // (terminal_probe's lines), in a window of `columns` x `rows`.
  std::string probe(int columns = 80, int rows = 25) {
    const fs::path file = scratch_->path() / "probe.txt";
    start(quote(kProbe) + " " + quote(file.string()), columns, rows, false);
    if (HasFatalFailure()) return "";
    EXPECT_EQ(actual_->waitForExit(), 0) << actual_->stderrText();
    return readFile(file);
  }

  // showplot's screens up to `screens`: each waited for as the picture
  // of the headless run's prompt dump, then a key for the next.
  void walkShowplot(int screens, int columns, int rows, uint32_t background, int tolerance) {
    std::string script;
    for (int i = 1; i < screens; ++i) script += "{Space}";
    const fs::path dumps = scratch_->path() / "dumps";
    ASSERT_TRUE(runHeadless(kShowplot, kData + " --dump-prompts", script + "{end}", dumps));
    ASSERT_NO_FATAL_FAILURE(start(quote(kShowplot) + " --frontend=terminal" + kData, columns, rows, false));
    for (int i = 1; i <= screens; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "prompt-%03d.png", i);
      const auto expected = readPng(dumps / name);
      ASSERT_TRUE(expected) << name;
      std::string why;
      ASSERT_TRUE(showsPicture(*expected, background, tolerance, why))
          << "screen " << i << ": " << why << "\nstandard error: " << actual_->stderrText();
      if (i < screens) actual_->key("space");
    }
    actual_->key("Escape");
    EXPECT_EQ(actual_->waitForExit(), 0) << actual_->stderrText();
  }
};

}  // namespace x_test
