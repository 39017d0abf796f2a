// The terminal frontend in kitty (0.26, Debian's), as a person uses it:
// showkit and showplot run in a kitty window on an Xvfb of the test's own,
// keys and the mouse come from xdotool, and what kitty shows is compared
// with a headless run of the same input: text screens cell by cell against
// a second kitty window that draws the headless dump, pictures pixel by
// pixel against the headless PNG dumps.
//
// kitty under Xvfb draws with OpenGL, which Mesa's software renderer
// (llvmpipe) provides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/frontends/x_programs.hpp"

namespace {

using namespace x_test;

class Kitty : public ProgramTest {
 protected:
  Emulator emulator() const override { return Emulator::Kitty; }
  // kitty says COLORTERM=truecolor: the frontend sends the adapter's RGB.
  Colours colours() const override { return Colours::TrueColour; }
  bool pcColours() const override { return true; }
};

// Shift and Ctrl with the cursor keys reach the editor through the kitty
// keyboard protocol (CSI 1;2 B, CSI 1;5 C with their releases): a block
// marked with Shift, moved over by words with Ctrl, cut and pasted, and
// marked again upwards to the start of a line.
TEST_F(Kitty, ShiftAndCtrlWithTheCursorKeysMarkAndMoveInTheEditor) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  std::vector<Step> steps = toTheEditor();
  steps.push_back(keys("shift+Down shift+Right shift+Right", "{Shift+Down}{Shift+Right}{Shift+Right}"));
  steps.push_back(keys("Delete", "{Del}"));
  steps.push_back(keys("ctrl+Right ctrl+Right ctrl+Right", "{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}"));
  // kitty keeps Shift+Ins for itself (it pastes its selection); the
  // keypad's Ins with Shift comes through as CSI 57425;2 u.
  steps.push_back(keys("shift+KP_Insert", "{Shift+Ins}"));
  steps.push_back(keys("ctrl+End shift+Up shift+Home", "{Ctrl+End}{Shift+Up}{Shift+Home}"));
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
}

// A modifier on its own: Alt held while a letter finds a pull-down item,
// and its release alone chooses the item. Escape and a letter at once are
// Escape and the letter (the kitty protocol sends Escape as CSI 27 u),
// where a terminal without the protocol sends ESC p, which is Alt and p.
TEST_F(Kitty, AModifierAloneChoosesAndEscapeIsToldFromAlt) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  std::vector<Step> steps = toTheMenu();
  steps.push_back(keys("Down Return", "{Down}{Enter}"));
  steps.push_back(Step{"Alt held and p", "{Alt down}p{wait 100}", [this] {
                         term().keyDown("alt");
                         term().key("p");
                       }});
  steps.push_back(Step{"Alt released", "{Alt up}{wait 50}", [this] { term().keyUp("alt"); }});
  steps.push_back(Step{"Escape and p at once", "{Esc}p", [this] { term().key("Escape p", 0); }});
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
}

// SGR mouse reports with the button held: a drag marks a block in the
// editor (cut with Del), and a drag of the margin icon moves the margin.
TEST_F(Kitty, ADragMarksABlockInTheEditor) {
  ASSERT_NO_FATAL_FAILURE(startShowkit());
  pointerIn();
  std::vector<Step> steps = toTheEditor();
  steps.push_back(drag(5, 6, 6, 6, 6, 12));
  steps.push_back(keys("Delete", "{Del}"));
  steps.push_back(drag(2, 61, 2, 50, 2, 45));
  ASSERT_NO_FATAL_FAILURE(walk(kShowkit, kData, steps));
}

// showplot's screens as kitty pictures: each screen replaces the last in
// place (one picture, the size of the screen, alone on the terminal's
// background), pixel for pixel what the headless run dumps at the same
// prompt. 100 x 34 cells of 8 x 17 pixels hold 640 x 480 whole.
TEST_F(Kitty, ShowplotScreensArePicturesReplacedInPlace) {
  ASSERT_NO_FATAL_FAILURE(walkShowplot(6, 100, 34, 0x123456, 0));
}

// What kitty answers the frontend at start: the keyboard protocol, the
// synchronized update (frames of 1 KB and more are wrapped in it), kitty
// pictures, and its cell size (8 x 17 at font size 10).
TEST_F(Kitty, AnswersForTheKeyboardProtocolSynchronizedUpdateAndPictures) {
  EXPECT_EQ(probe(), "kitty-keyboard yes\nsynchronized-update yes\npictures kitty\ncell 8x17\n");
}

}  // namespace
