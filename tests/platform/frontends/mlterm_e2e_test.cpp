// The terminal frontend in mlterm, as a person uses it: showkit's text
// screens and showplot's sixel pictures in an mlterm window on an Xvfb of
// the test's own, keys and the mouse from xdotool, compared with a
// headless run of the same input (text cell by cell against a second
// mlterm that draws the headless dump, pictures pixel by pixel against
// the headless PNG dumps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/frontends/x_programs.hpp"

namespace {

using namespace x_test;

class Mlterm : public ProgramTest {
 protected:
  Emulator emulator() const override { return Emulator::Mlterm; }
};

// showkit's text screens: the menu, the about box with its transition,
// the pull-down menus opened one after another and an item chosen.
TEST_F(Mlterm, ShowkitsTextScreensShowAsHeadless) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  std::vector<Step> steps = toTheMenu();
  steps.push_back(keys("Return", "{Enter}"));
  steps.push_back(keys("space", " "));
  steps.push_back(keys("Down Return", "{Down}{Enter}"));
  steps.push_back(keys("Right Right Down Down", "{Right}{Right}{Down}{Down}"));
  steps.push_back(keys("Return", "{Enter}"));
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
}

// The keys mlterm sends once the frontend asks for modifyOtherKeys: Alt
// and Ctrl with other keys in the CSI code;modifiers u form (Alt+I is
// CSI 105;3 u, Ctrl+Enter CSI 13;5 u), and the mouse in SGR reports.
TEST_F(Mlterm, AltCtrlAndTheMouseInTheEditor) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  pointerIn();
  std::vector<Step> steps = toTheEditor();
  steps.push_back(keys("alt+i", "{Alt+I}"));
  steps.push_back(keys("ctrl+Return Return", "{Ctrl+Enter}{Enter}"));
  steps.push_back(keys("shift+Right shift+Right ctrl+Right", "{Shift+Right}{Shift+Right}{Ctrl+Right}"));
  steps.push_back(drag(5, 6, 6, 6, 6, 12));
  steps.push_back(keys("Delete", "{Del}"));
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
}

// showplot's screens as sixel pictures, each drawn over the last, pixel
// for pixel what the headless run dumps at the same prompt (colours come
// in percent: AAh shows as ABh).
TEST_F(Mlterm, ShowplotScreensAreSixelPictures) { ASSERT_NO_FATAL_FAILURE(walkShowplot(5, 100, 34, 0x123456, 2)); }

// What mlterm answers the frontend at start: sixel, no kitty keyboard
// protocol, synchronized update unknown (DECRQM answered 0).
TEST_F(Mlterm, AnswersForSixel) {
  const std::string answers = probe();
  EXPECT_EQ(answers.substr(0, answers.find("cell")), "kitty-keyboard no\nsynchronized-update no\npictures sixel\n");
}

}  // namespace
