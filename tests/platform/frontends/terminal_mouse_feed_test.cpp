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

using terminal::kMouseHoldMicros;
using terminal::MouseFeed;
using terminal::MouseState;

constexpr uint8_t kLeft = 1;

// One step of a case: reports pushed, then either a look at the mouse
// (the program polls it, and the host hands on what it may) or a pump
// without a look (a keyboard poll), at a time.
struct Action {
  std::vector<MouseState> reports;
  bool look = true;
  uint64_t at = 0;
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
    if (a.look) feed.looked();
    std::vector<MouseState> got;
    while (const auto s = feed.next(a.at)) got.push_back(*s);
    EXPECT_EQ(got, c.seen[i]) << "action " << i;
  }
}

const MouseState kAt10{10, 8, 0};
const MouseState kPressed10{10, 8, kLeft};
const MouseState kHeld20{20, 8, kLeft};
const MouseState kHeld30{30, 8, kLeft};
const MouseState kReleased30{30, 8, 0};
const MouseState kReleased10{10, 8, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseFeedCase,
    ::testing::Values(
        Case{"a drag in one read is seen press, move, release",
             {{{kAt10, kPressed10, kHeld20, kHeld30, kReleased30}, true, 0},
              {{}, true, 1},
              {{}, true, 2},
              {{}, true, 3},
              {{}, true, 4}},
             {{kAt10}, {kPressed10}, {kHeld30}, {kReleased30}, {}}},
        Case{"a quick click in one read is seen pressed before released",
             {{{kPressed10, kReleased10}, true, 0}, {{}, true, 1}, {{}, true, 2}},
             {{kPressed10}, {kReleased10}, {}}},
        Case{"a keyboard poll hands on nothing after a change",
             {{{kPressed10, kReleased10}, true, 0}, {{}, false, 1}, {{}, true, 2}},
             {{kPressed10}, {}, {kReleased10}}},
        Case{"moves in a row are merged into the last", {{{kAt10, {12, 8, 0}, {14, 16, 0}}, true, 0}}, {{{14, 16, 0}}}},
        Case{"a program that does not look gets the rest after the hold",
             {{{kPressed10, kReleased10}, false, 0}, {{}, false, kMouseHoldMicros - 1}, {{}, false, kMouseHoldMicros}},
             {{kPressed10}, {}, {kReleased10}}},
        Case{"a report of the state the driver has is no step",
             {{{kAt10}, true, 0}, {{kAt10}, true, 1}},
             {{kAt10}, {}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return test_support::caseName(p.param.name); });

}  // namespace
