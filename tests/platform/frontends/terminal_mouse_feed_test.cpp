// The mouse's reports on their way to the driver: a table of what the
// terminal sent in one read and how the program looks at the mouse, and
// the states the program sees, one per look.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/frontends/terminal/mouse_feed.hpp"
#include "tests/support/case_name.hpp"

namespace terminal {
void PrintTo(const MouseState& s, std::ostream* os) {
  *os << "(" << s.x << "," << s.y << " buttons " << int{s.buttons} << ")";
}
}  // namespace terminal

namespace {

using terminal::MouseFeed;
using terminal::MouseState;

constexpr uint8_t kLeft = 1;

// One step of a case: reports pushed, then the host's pumps hand on what
// they may, then the program's input poll ends, as the host counts it: a
// look at the mouse (the program reads the driver's state, with what the
// pumps handed on), a keyboard poll, or none (the program was drawing).
// `times` repeats the pumps and the poll.
enum class Poll { Look, Keyboard, Drawing };
struct Action {
  std::vector<MouseState> reports;
  Poll poll = Poll::Look;
  int times = 1;
};

struct Case {
  const char* name;
  std::vector<Action> actions;
  std::vector<std::vector<MouseState>> seen;  // what each action hands on
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MouseFeedCase : public ::testing::TestWithParam<Case> {};

TEST_P(MouseFeedCase, TheProgramSeesEveryStep) {
  const Case& c = GetParam();
  ASSERT_EQ(c.actions.size(), c.seen.size());
  MouseFeed feed;
  for (size_t i = 0; i < c.actions.size(); ++i) {
    const Action& a = c.actions[i];
    for (const MouseState& s : a.reports) feed.push(s);
    std::vector<MouseState> got;
    for (int k = 0; k < a.times; ++k) {
      while (const auto s = feed.next()) got.push_back(*s);
      if (a.poll == Poll::Look) feed.looked();
      if (a.poll == Poll::Keyboard) feed.keyboardPolled();
    }
    EXPECT_EQ(got, c.seen[i]) << "action " << i;
  }
}

const MouseState kAt10{10, 8, 0};
const MouseState kPressed10{10, 8, kLeft};
const MouseState kHeld20{20, 8, kLeft};
const MouseState kHeld30{30, 8, kLeft};
const MouseState kReleased30{30, 8, 0};
const MouseState kReleased10{10, 8, 0};

constexpr auto kLook = Poll::Look;
constexpr auto kKeys = Poll::Keyboard;
constexpr auto kDrawing = Poll::Drawing;

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseFeedCase,
    ::testing::Values(
        Case{"a drag in one read is seen press, move, release",
             {{{kAt10, kPressed10, kHeld20, kHeld30, kReleased30}, kLook},
              {{}, kLook},
              {{}, kLook},
              {{}, kLook},
              {{}, kLook}},
             {{kAt10}, {kPressed10}, {kHeld30}, {kReleased30}, {}}},
        Case{"a quick click in one read is seen pressed before released",
             {{{kPressed10, kReleased10}, kLook}, {{}, kLook}, {{}, kLook}},
             {{kPressed10}, {kReleased10}, {}}},
        Case{"moves in a row are merged into the last", {{{kAt10, {12, 8, 0}, {14, 16, 0}}, kLook}}, {{{14, 16, 0}}}},
        // The editor polls the keyboard, then looks at the mouse: a drag's
        // last move handed on at the keyboard poll is what the look reads,
        // and the release comes only at the look after.
        Case{"a step handed on at a keyboard poll is read before the next",
             {{{kPressed10}, kLook}, {{kHeld30, kReleased30}, kKeys}, {{}, kKeys}, {{}, kLook}, {{}, kLook}},
             {{kPressed10}, {kHeld30}, {}, {}, {kReleased30}}},
        Case{"a step handed on while the program draws is read before the next",
             {{{kPressed10}, kLook}, {{kHeld30, kReleased30}, kDrawing}, {{}, kDrawing, 3}, {{}, kLook}, {{}, kLook}},
             {{kPressed10}, {kHeld30}, {}, {}, {kReleased30}}},
        Case{"a program that polls the keyboard alone gets the rest in time",
             {{{kPressed10, kReleased10}, kKeys}, {{}, kKeys, terminal::kPollsWithoutLook - 1}, {{}, kKeys}},
             {{kPressed10}, {}, {kReleased10}}},
        Case{"a report of the state the driver has is no step",
             {{{kAt10}, kLook}, {{kAt10, kPressed10}, kLook}},
             {{kAt10}, {kPressed10}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return test_support::caseName(p.param.name); });

}  // namespace
