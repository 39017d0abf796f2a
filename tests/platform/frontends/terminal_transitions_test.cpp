// Every frame of every screen transition, as the terminal gets it: the
// frames the headless host keeps of each of showkit's effects are encoded
// one after the other and played through the terminal model, which must
// show each frame cell for cell, whatever the encoder may use (the
// terminal's scrolling, character insertion and deletion, erasing in the
// background colour) and wherever the screen sits on the terminal. The
// screens are the effects' test screens (every cell different) and two
// screens drawn as showkit's are (boxes on a field of one colour).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/frontends/terminal/frame_encoder.hpp"
#include "showkit/effects.hpp"
#include "tests/platform/frontends/terminal_model.hpp"
#include "tests/showkit/showkit_test_support.hpp"

namespace {

using showkit_test::Screen;

// A field of one colour with a double box, a title and some lines of text.
Screen boxScreen(uint8_t field, uint8_t box, int top, int left) {
  Screen s(showkit_test::kCells, static_cast<int16_t>(' ' | field << 8));
  auto put = [&](int r, int c, uint8_t ch, uint8_t a) {
    s[showkit_test::at(r, c)] = static_cast<int16_t>(ch | a << 8);
  };
  const int bottom = top + 12, right = left + 40;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const bool edge = r == top || r == bottom || c == left || c == right;
      put(r, c, edge ? (r == top || r == bottom ? 0xCD : 0xBA) : ' ', box);
    }
  }
  const std::string text = "Zelvaron Screen Toolkit";
  for (int line = 0; line < 5; ++line) {
    for (size_t i = 0; i < text.size(); ++i) put(top + 2 + 2 * line, left + 3 + static_cast<int>(i), text[i], box);
  }
  for (int c = 1; c <= 80; ++c) put(1, c, c % 7 == 0 ? ' ' : 'A' + c % 26, 0x70);
  return s;
}

struct Effect {
  std::string name;
  std::function<void(const Screen& before, const Screen& image)> run;
};

std::vector<Effect> effects() {
  return {
      {"OpeningCurtain", [](const Screen& b, const Screen& i) { showkit::OpeningCurtain(b, i); }},
      {"ClosingCurtain", [](const Screen&, const Screen& i) { showkit::ClosingCurtain(i); }},
      {"TilesFlyingIn", [](const Screen&, const Screen& i) { showkit::TilesFlyingIn(i, 1); }},
      {"PushUp", [](const Screen&, const Screen& i) { showkit::PushUp(i); }},
      {"ClockSweep", [](const Screen&, const Screen& i) { showkit::ClockSweep(i); }},
      {"PushDown", [](const Screen&, const Screen& i) { showkit::PushDown(i); }},
      {"Spiral", [](const Screen&, const Screen& i) { showkit::Spiral(i); }},
      {"PushLeft", [](const Screen&, const Screen& i) { showkit::PushLeft(i, 1); }},
      {"Dissolve", [](const Screen&, const Screen& i) { showkit::Dissolve(i); }},
      {"PushRight", [](const Screen&, const Screen& i) { showkit::PushRight(i, 1); }},
      {"ExpandingBox", [](const Screen&, const Screen& i) { showkit::ExpandingBox(i); }},
      {"Blinds", [](const Screen&, const Screen& i) { showkit::Blinds(i); }},
  };
}

// The frames of one effect from `before` to `image`, at the platform's
// own pacing.
std::vector<headless::Frame> framesOf(const Effect& effect, const Screen& before, const Screen& image) {
  showkit_test::Rig rig(showkit_test::configWith(1.0), "{wait 3600000}");  // no end of input meanwhile
  rig.put(before);
  rig.machine.pollInput(pc::PollKind::Keyboard);  // the frame of the screen before
  effect.run(before, image);
  rig.machine.pollInput(pc::PollKind::Keyboard);
  return rig.frames();
}

struct EncoderSetup {
  const char* name;
  terminal::TerminalCaps caps;
  terminal::Placement placement;
  int terminalRows;
};

terminal::TerminalCaps capsWith(bool scrolling, bool bce) {
  terminal::TerminalCaps c;
  c.scrolling = scrolling;
  c.backgroundColourErase = bce;
  return c;
}

const EncoderSetup kSetups[] = {
    {"CellWrites", capsWith(false, false), {0, 0, 80}, 25},
    {"Scrolling", capsWith(true, false), {0, 0, 80}, 25},
    {"ScrollingAndErase", capsWith(true, true), {0, 0, 80}, 25},
    {"CentredInAWiderTerminal", capsWith(true, true), {3, 10, 100}, 30},
    {"CentredWithoutErase", capsWith(true, false), {2, 7, 95}, 29},
};

// Encodes the frames one after the other through the model; the bytes in
// all, or fails at the first frame the model does not show.
size_t playFrames(const std::vector<headless::Frame>& frames, const EncoderSetup& setup, const std::string& what) {
  terminal::FrameEncoder encoder(setup.caps);
  terminal_model::TerminalModel model(setup.terminalRows, setup.placement.terminalColumns,
                                      setup.caps.backgroundColourErase);
  size_t bytes = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const headless::Frame& k = frames[i];
    pc::TextView view;
    view.cells = k.cells;
    view.columns = k.columns;
    view.rows = k.rows;
    view.cursorRow = k.cursorRow;
    view.cursorColumn = k.cursorColumn;
    view.cursorVisible = k.cursorVisible;
    view.adapter = &pc::adapterProfile(pc::AdapterKind::Vga);
    const terminal::Frame frame = terminal::buildFrame(view, nullptr, true, setup.placement);
    std::string out;
    encoder.encode(frame, out);
    bytes += out.size();
    model.play(out);
    const std::string wrong = terminal_model::differences(model, frame);
    if (!wrong.empty()) {
      ADD_FAILURE() << what << ", " << setup.name << ", frame " << i << " of " << frames.size() << ": " << wrong;
      return bytes;
    }
  }
  return bytes;
}

class TerminalTransitions : public ::testing::TestWithParam<Effect> {};

TEST_P(TerminalTransitions, EveryFrameIsShownCellForCell) {
  const Effect& effect = GetParam();
  const std::pair<Screen, Screen> pairs[] = {
      {showkit_test::distinctScreen(0x40), showkit_test::distinctScreen(0x10)},
      {boxScreen(0x17, 0x1F, 6, 15), boxScreen(0x30, 0x4E, 8, 30)},
  };
  for (const auto& [before, image] : pairs) {
    const auto frames = framesOf(effect, before, image);
    ASSERT_GE(frames.size(), 3u) << effect.name;
    for (const EncoderSetup& setup : kSetups) playFrames(frames, setup, effect.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Showkit, TerminalTransitions, ::testing::ValuesIn(effects()),
                         [](const ::testing::TestParamInfo<Effect>& p) { return p.param.name; });

// The pushes move the whole screen: shifted on the terminal, only what is
// new is written, a small part of the cell writes (these screens are
// sparse; docs/benchmarks.md has showkit's own).
TEST(TerminalTransitions, PushesCostAFractionOfTheirCellWrites) {
  const Screen before = boxScreen(0x17, 0x1F, 6, 15), image = boxScreen(0x30, 0x4E, 8, 30);
  for (const Effect& effect : effects()) {
    if (effect.name.rfind("Push", 0) != 0) continue;
    const auto frames = framesOf(effect, before, image);
    const size_t plain = playFrames(frames, kSetups[0], effect.name);
    const size_t moved = playFrames(frames, kSetups[2], effect.name);
    EXPECT_LT(moved * 3, plain) << effect.name << ": " << moved << " bytes against " << plain;
  }
}

void PrintTo(const Effect& e, std::ostream* os) { *os << e.name; }

}  // namespace
