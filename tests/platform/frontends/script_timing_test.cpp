// The key script's timing rule as one table: a state, a script, one poll
// (its kind, whether a key waits, whether another fits, the time) and what
// the step does. Every frontend plays scripts through this function, so
// these rows are the rule of docs/headless.md.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/script/timing.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/parsed_script.hpp"

namespace {

using script::AtEnd;
using script::Step;
using script::StepAction;
using script::TimingState;

// Times here are in units of which 1000 make a millisecond, that is microseconds, so the 30 ms
// before an ordinary event is written 30 * kMs and prints as 30000.
constexpr uint64_t kMs = 1000;

// A row sets the state directly, so it can start in the middle of a script without playing the
// polls that would lead there. It must therefore give a state that fits its script, such as `next`
// pointing at the item the row is about.
struct Case {
  // Serves both as the text shown on failure and, through caseName, as part of the test's name, so
  // two rows must not end up with the same one.
  const char* name;
  // Item numbers in `step` and in the states count the parsed items from 0, not characters: in
  // "{dump a}{dump b}x" the x is item 2.
  const char* script;
  TimingState before;
  script::Poll poll;
  // Decides what running out of items means. For "a" with one item played, EndProgram arms an end
  // 30 ms after the anchor, while GoOn gives Over in the same poll and arms nothing.
  AtEnd atEnd;
  Step step;
  // Delivering clears `armed` but leaves `due` as it was, so a row that delivers still has to
  // state the old due time here.
  TimingState after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a failing row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " [" << c.script << "]"; }

}  // namespace

// Printed readably when a row fails (found by argument-dependent lookup).
namespace script {
inline std::ostream& operator<<(std::ostream& os, const script::TimingState& s) {
  // Flags appear only when set, the numbers in every case: a state with next 1, armed, anchor 30
  // ms and due 60 ms prints as "{next 1 armed mousePolls 0 anchor 30000 due 60000}".
  return os << "{next " << s.next << (s.armed ? " armed" : "") << (s.afterWait ? " afterWait" : "")
            << (s.ended ? " ended" : "") << " mousePolls " << s.mousePolls << " anchor " << s.anchor << " due " << s.due
            << "}";
}

inline const char* actionName(script::StepAction a) {
  // There is no default case, so a compiler that checks switches over enums can point out an
  // action added later but not named here.
  switch (a) {
    case script::StepAction::Nothing: return "Nothing";
    case script::StepAction::Deliver: return "Deliver";
    case script::StepAction::End: return "End";
    case script::StepAction::Over: return "Over";
  }
  // Reached only by a value that is none of the actions above; running off the end of a function
  // that returns a value would be undefined behaviour.
  return "?";
}

// Leaves out the parts that carry nothing for this step, so running out in real time after one
// last dump prints as "{Over dumps 1..2}".
inline std::ostream& operator<<(std::ostream& os, const script::Step& s) {
  os << "{" << actionName(s.action);
  if (s.action == script::StepAction::Deliver) os << " item " << s.item;
  // The range is half open: 0..2 means items 0 and 1, and equal bounds mean that no dump is due.
  if (s.dumpsTo > s.dumpsFrom) os << " dumps " << s.dumpsFrom << ".." << s.dumpsTo;
  // Tests whether a time is present, not whether it is nonzero, so a due time of 0 would still be
  // printed.
  if (s.armedDue) os << " armed for " << *s.armedDue;
  return os << "}";
}

}  // namespace script

namespace {

// The defaults describe a program that has caught up: no key waits and another one fits. The two
// flags sit side by side and are both bool, so swapping them in a row would compile without
// complaint.
constexpr script::Poll keyboard(uint64_t now, bool keyWaiting = false, bool keyFits = true) {
  return {pc::PollKind::Keyboard, keyWaiting, keyFits, now};
}
constexpr script::Poll mouse(uint64_t now) { return {pc::PollKind::Mouse, false, true, now}; }

// Holds nothing of its own; it only ties the rows to the test body, and each row runs as a
// separate test.
class ScriptTiming : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptTiming, OnePoll) {
  const Case& c = GetParam();
  const auto items = test_support::parsedScript(c.script);
  // The step changes the state it is given and the row is const, so it works on a copy.
  TimingState state = c.before;
  const Step got = script::step(state, items, c.poll, c.atEnd);
  // Both checks are EXPECT, so a wrong step does not hide what became of the state.
  EXPECT_EQ(got, c.step);
  EXPECT_EQ(state, c.after);
}

constexpr AtEnd kEnd = AtEnd::EndProgram;
constexpr AtEnd kGoOn = AtEnd::GoOn;

// An event falls due 30 ms after the anchor, which a delivery moves to the time of its poll: due
// at 30 and delivered at 31, it puts the next at 61. A wait uses its own length instead, and what
// follows it adds no 30 ms: anchor 30 plus 500 gives 530 for both the wait and the y behind it,
// armed in the same poll that ends the wait. Arming is held back by a waiting key or by fewer than
// eight mouse polls in a row; delivering an armed event is not.
const Case kCases[] = {
    // Arming and delivering.
    {"the first poll arms the first event 30 ms after the start",
     "ab",
     {.anchor = 5 * kMs},
     keyboard(5 * kMs),
     kEnd,
     Step{.armedDue = 35 * kMs},
     {.armed = true, .anchor = 5 * kMs, .due = 35 * kMs}},
    {"an armed event whose time has come is delivered",
     "ab",
     {.armed = true, .due = 30 * kMs},
     keyboard(31 * kMs),
     kEnd,
     Step{.action = StepAction::Deliver, .item = 0},
     {.next = 1, .anchor = 31 * kMs, .due = 30 * kMs}},
    {"an armed event whose time has not come makes the poll find nothing",
     "ab",
     {.armed = true, .due = 30 * kMs},
     keyboard(29 * kMs),
     kGoOn,
     Step{},
     {.armed = true, .due = 30 * kMs}},
    {"the next event counts from the delivery",
     "ab",
     {.next = 1, .anchor = 31 * kMs},
     keyboard(40 * kMs),
     kEnd,
     Step{.armedDue = 61 * kMs},
     {.next = 1, .armed = true, .anchor = 31 * kMs, .due = 61 * kMs}},
    {"an event already due is armed for its due time, in the past",
     "ab",
     {.next = 1, .anchor = 31 * kMs},
     keyboard(500 * kMs),
     kEnd,
     Step{.armedDue = 61 * kMs},
     {.next = 1, .armed = true, .anchor = 31 * kMs, .due = 61 * kMs}},
    {"a key for a full buffer stays armed",
     "ab",
     {.armed = true, .due = 30 * kMs},
     keyboard(40 * kMs, true, false),
     kEnd,
     Step{},
     {.armed = true, .due = 30 * kMs}},
    {"a hold needs no room in the buffer",
     "{Alt down}",
     {.armed = true, .due = 30 * kMs},
     keyboard(40 * kMs, true, false),
     kEnd,
     Step{.action = StepAction::Deliver, .item = 0},
     {.next = 1, .anchor = 40 * kMs, .due = 30 * kMs}},

    // The program has not dealt with what it has.
    {"a keyboard poll that finds a key waiting arms nothing",
     "ab",
     {.next = 1, .anchor = 30 * kMs},
     keyboard(40 * kMs, true),
     kEnd,
     Step{},
     {.next = 1, .anchor = 30 * kMs}},
    {"an armed event is delivered even while a key waits",
     "ab",
     {.next = 1, .armed = true, .due = 60 * kMs},
     keyboard(60 * kMs, true),
     kEnd,
     Step{.action = StepAction::Deliver, .item = 1},
     {.next = 2, .anchor = 60 * kMs, .due = 60 * kMs}},
    {"a mouse poll after a keyboard poll arms nothing",
     "ab",
     {.next = 1, .anchor = 30 * kMs},
     mouse(40 * kMs),
     kEnd,
     Step{},
     {.next = 1, .mousePolls = 1, .anchor = 30 * kMs}},
    {"a keyboard poll starts the mouse count again",
     "ab",
     {.next = 1, .mousePolls = 7, .anchor = 30 * kMs},
     keyboard(40 * kMs),
     kEnd,
     Step{.armedDue = 60 * kMs},
     {.next = 1, .armed = true, .mousePolls = 0, .anchor = 30 * kMs, .due = 60 * kMs}},
    {"the eighth mouse poll in a row moves the script on",
     "ab",
     {.next = 1, .mousePolls = 7, .anchor = 30 * kMs},
     mouse(40 * kMs),
     kEnd,
     Step{.armedDue = 60 * kMs},
     {.next = 1, .armed = true, .mousePolls = 8, .anchor = 30 * kMs, .due = 60 * kMs}},
    {"a mouse poll delivers an armed event",
     "{click 2,3}",
     {.armed = true, .due = 30 * kMs},
     mouse(30 * kMs),
     kEnd,
     Step{.action = StepAction::Deliver, .item = 0},
     {.next = 1, .mousePolls = 1, .anchor = 30 * kMs, .due = 30 * kMs}},

    // Dumps and waits.
    {"the dumps that come next are due at the poll that arms",
     "{dump a}{dump b}x",
     {},
     keyboard(0),
     kEnd,
     Step{.dumpsFrom = 0, .dumpsTo = 2, .armedDue = 30 * kMs},
     {.next = 2, .armed = true, .due = 30 * kMs}},
    {"dumps wait for a poll that finds nothing",
     "x{dump a}y",
     {.next = 1, .anchor = 30 * kMs},
     keyboard(40 * kMs, true),
     kEnd,
     Step{},
     {.next = 1, .anchor = 30 * kMs}},
    {"a wait is armed for its own length",
     "x{wait 500}y",
     {.next = 1, .anchor = 30 * kMs},
     keyboard(40 * kMs),
     kEnd,
     Step{.armedDue = 530 * kMs},
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 530 * kMs}},
    {"a wait whose time has come delivers nothing and the next event falls due with it",
     "x{wait 500}y",
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 530 * kMs},
     keyboard(530 * kMs),
     kEnd,
     Step{.armedDue = 530 * kMs},
     {.next = 2, .armed = true, .afterWait = true, .anchor = 530 * kMs, .due = 530 * kMs}},
    {"a wait not yet over holds everything back",
     "x{wait 500}y",
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 530 * kMs},
     keyboard(100 * kMs),
     kGoOn,
     Step{},
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 530 * kMs}},
    {"a wait after a wait counts from the first one's end",
     "{wait 100}{wait 200}x",
     {.armed = true, .due = 100 * kMs},
     keyboard(100 * kMs),
     kEnd,
     Step{.armedDue = 300 * kMs},
     {.next = 1, .armed = true, .afterWait = true, .anchor = 100 * kMs, .due = 300 * kMs}},

    // The end.
    {"{end} falls due like an event",
     "a{end}",
     {.next = 1, .anchor = 30 * kMs},
     keyboard(35 * kMs),
     kEnd,
     Step{.armedDue = 60 * kMs},
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 60 * kMs}},
    {"{end} after a wait falls due with it",
     "{wait 100}{end}",
     {.next = 1, .afterWait = true, .anchor = 100 * kMs},
     keyboard(100 * kMs),
     kEnd,
     Step{.armedDue = 100 * kMs},
     {.next = 1, .armed = true, .afterWait = true, .anchor = 100 * kMs, .due = 100 * kMs}},
    {"an armed {end} whose time has come ends the program, a key waiting or not",
     "a{end}",
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 60 * kMs},
     keyboard(60 * kMs, true),
     kGoOn,
     Step{.action = StepAction::End},
     {.next = 1, .ended = true, .anchor = 30 * kMs, .due = 60 * kMs}},
    {"an armed {end} ends the program at a mouse poll too",
     "a{end}",
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 60 * kMs},
     mouse(60 * kMs),
     kEnd,
     Step{.action = StepAction::End},
     {.next = 1, .ended = true, .mousePolls = 1, .anchor = 30 * kMs, .due = 60 * kMs}},
    {"after the end every poll ends the program",
     "a{end}",
     {.next = 1, .ended = true},
     keyboard(90 * kMs),
     kEnd,
     Step{.action = StepAction::End},
     {.next = 1, .ended = true}},
    {"running out arms the end of the script like an event",
     "a",
     {.next = 1, .anchor = 30 * kMs},
     keyboard(35 * kMs),
     kEnd,
     Step{.armedDue = 60 * kMs},
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 60 * kMs}},
    {"the armed end of the script ends the program",
     "a",
     {.next = 1, .armed = true, .anchor = 30 * kMs, .due = 60 * kMs},
     keyboard(60 * kMs),
     kEnd,
     Step{.action = StepAction::End},
     {.next = 1, .ended = true, .anchor = 30 * kMs, .due = 60 * kMs}},
    {"running out in real time hands over to live input, after the last dumps",
     "x{dump d}",
     {.next = 1, .anchor = 30 * kMs},
     keyboard(35 * kMs),
     kGoOn,
     Step{.action = StepAction::Over, .dumpsFrom = 1, .dumpsTo = 2},
     {.next = 2, .anchor = 30 * kMs}},
};

// GoogleTest accepts only letters, digits and underscores in these names, while the rows' names
// have spaces, commas and braces, so they go through caseName first.
INSTANTIATE_TEST_SUITE_P(Rule, ScriptTiming, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return test_support::caseName(p.param.name); });

}  // namespace
