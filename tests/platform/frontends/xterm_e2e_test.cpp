// The terminal frontend in xterm, as a person uses it: showkit and
// showplot in an xterm window on an Xvfb of the test's own, keys and the
// mouse from xdotool, the screen compared with a headless run of the same
// input (text cell by cell against a second xterm that draws the headless
// dump; pictures, in xterm as a VT340 with sixel graphics, pixel by pixel
// against the headless PNG dumps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/frontends/x_programs.hpp"

namespace {

using namespace x_test;

class Xterm : public ProgramTest {
 protected:
  Emulator emulator() const override { return Emulator::Xterm; }
  // The test's xterms have the PC's palette.
  bool pcColours() const override { return true; }
};

// modifyOtherKeys (level 1, which the frontend asks for where the kitty
// protocol is missing) tells Ctrl+Enter (CSI 27;5;13 ~) and Ctrl+Tab
// (CSI 27;5;9 ~) from Enter and Tab: in the editor Enter splits the line
// and Tab moves on, while their Ctrl forms do nothing there. Alt comes as
// an ESC prefix (Alt+I inserts a line), and the keypad's Ins with Shift
// pastes (xterm keeps Shift+Ins for its own selection).
TEST_F(Xterm, ModifyOtherKeysTellsCtrlEnterAndCtrlTabFromEnterAndTab) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  std::vector<Step> steps = toTheEditor();
  steps.push_back(keys("ctrl+Return", "{Ctrl+Enter}"));
  steps.push_back(keys("Return", "{Enter}"));
  steps.push_back(keys("ctrl+Tab", "{Ctrl+Tab}"));
  steps.push_back(keys("Tab", "{Tab}"));
  steps.push_back(keys("alt+i", "{Alt+I}"));
  steps.push_back(keys("shift+Down shift+Right Delete", "{Shift+Down}{Shift+Right}{Del}"));
  steps.push_back(keys("shift+KP_Insert", "{Shift+Ins}"));
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
}

// The mouse through xterm's SGR reports: a drag marks a block.
TEST_F(Xterm, ADragMarksABlockInTheEditor) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  pointerIn();
  std::vector<Step> steps = toTheEditor();
  steps.push_back(drag(5, 6, 6, 6, 6, 12));
  steps.push_back(keys("Delete", "{Del}"));
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
}

// Resized while running: larger, the screen is drawn again centred; too
// small, a notice shows while the program goes on reading keys; large
// enough again, the screen comes back with what the keys did meanwhile.
TEST_F(Xterm, ResizedWhileRunningTheScreenFollows) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  std::vector<Step> steps = toTheMenu();
  steps.push_back(Step{"a resize to 100 x 30", "", [this] { term().resize(100, 30); }});
  steps.push_back(keys("Down", "{Down}"));
  steps.push_back(Step{"a resize to 60 x 20, Down, a resize to 90 x 27", "{Down}", [this] {
                         term().resize(60, 20);
                         ASSERT_TRUE(waitUntil(kPatience, [&] { return term().cells() == std::pair{60, 20}; }));
                         term().key("Down");
                         term().resize(90, 27);
                       }});
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
  // Beside the centred screen the terminal shows only its own background.
  const auto shot = term().shot();
  ASSERT_TRUE(shot);
  for (int row = 0; row < 27; ++row) {
    for (int column = 0; column < 90; ++column) {
      const bool inside = row >= 1 && row < 26 && column >= 5 && column < 85;
      if (!inside) {
        EXPECT_TRUE(plainCell(*shot, term().grid(), row, column)) << row << "," << column;
      }
    }
  }
}

// What xterm answers the frontend at start: no kitty keyboard protocol
// (the frontend turns on modifyOtherKeys instead), no synchronized
// update, no pictures unless it plays a VT340; its cell size.
TEST_F(Xterm, AnswersNeitherKittyNorSynchronizedUpdate) {
  EXPECT_EQ(probe(), "kitty-keyboard no\nsynchronized-update no\npictures none\ncell 9x18\n");
}

class XtermVt340 : public ProgramTest {
 protected:
  Emulator emulator() const override { return Emulator::XtermVt340; }
};

// showplot's blinking prompt on a sixel picture: the dots go and come
// every 0.2 s, the rest stays. Both states show, each pixel for pixel as
// the headless run dumps it (lit when the prompt starts, dark a little
// later).
TEST_F(XtermVt340, ShowplotsPromptBlinksOnThePicture) {
  const fs::path dumps = scratch_->path() / "dumps";
  std::string script;
  constexpr int kLooks = 6;
  for (int i = 0; i < kLooks; ++i) script += "{wait 100}{dump t" + std::to_string(i) + "}";
  ASSERT_TRUE(runHeadless(kShowplot, kData + " --dump-prompts", script + "{end}", dumps));
  const auto lit = readPng(dumps / "prompt-001.png");
  ASSERT_TRUE(lit);
  std::optional<Shot> dark;
  for (int i = 0; i < kLooks && !dark; ++i) {
    const auto look = readPng(dumps / ("t" + std::to_string(i) + ".png"));
    ASSERT_TRUE(look);
    if (look->rgb != lit->rgb) dark = look;
  }
  ASSERT_TRUE(dark) << "the headless prompt never blinked";
  ASSERT_NO_FATAL_FAILURE(start(quote(kShowplot) + " --frontend=terminal" + kData, 100, 34, false));
  // Colours come to xterm in percent: AAh shows as ABh.
  constexpr int kTolerance = 2;
  std::string why;
  EXPECT_TRUE(showsPicture(*lit, 0x123456, kTolerance, why)) << "the prompt lit: " << why;
  EXPECT_TRUE(showsPicture(*dark, 0x123456, kTolerance, why)) << "the prompt dark: " << why;
  EXPECT_TRUE(showsPicture(*lit, 0x123456, kTolerance, why)) << "the prompt lit again: " << why;
  term().key("Escape");
  EXPECT_EQ(term().waitForExit(), 0) << term().stderrText();
}

TEST_F(XtermVt340, AnswersForSixel) {
  EXPECT_EQ(probe(), "kitty-keyboard no\nsynchronized-update no\npictures sixel\ncell 9x18\n");
}

}  // namespace
