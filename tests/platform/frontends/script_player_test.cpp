// The key script as the terminal and the window play it, in real time:
// when its events and its end fall due. The wall clock is given to each
// poll, so the tests take no time.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/script/player.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "tests/support/parsed_script.hpp"

namespace {

constexpr uint64_t kMs = 1000;

// A program that, like the menus, reads a key, then looks at the mouse,
// then acts on the key; one turn of its loop every millisecond of wall
// time. What it acted on, and when the script ended it.
struct LoopResult {
  std::string acted;
  uint64_t endedAt = 0;
  bool ended = false;
};

LoopResult runMenuLoop(std::string_view text) {
  pc::NullHost host;
  pc::Machine machine(pc::MachineConfig{}, host);
  machine.keyboard().flush();
  script::ScriptPlayer player(test_support::parsedScript(text), 0, script::AtEnd::GoOn);
  LoopResult run;
  for (uint64_t now = 0; now < 10'000 * kMs; now += kMs) {
    try {
      player.poll(machine, pc::PollKind::Keyboard, now);
      const auto key = machine.keyboard().pop();
      player.poll(machine, pc::PollKind::Mouse, now);
      if (key) run.acted.push_back(static_cast<char>(key->ascii));
    } catch (const pc::ProgramExit& e) {
      EXPECT_EQ(e.status, pc::ExitStatus::Normal) << text;
      run.ended = true;
      run.endedAt = now;
      return run;
    }
  }
  return run;
}

TEST(ScriptPlayer, TheEndFallsDueLikeAnEventSoTheLastKeyIsActedOn) {
  struct Case {
    const char* script;
    const char* acted;
    uint64_t endsAt;  // ms of wall time
  } cases[] = {
      {"{end}", "", 30},     {"a{end}", "a", 60},
      {"ab{end}", "ab", 90}, {"a{wait 100}{end}", "a", 130},  // after a wait, no further 30 ms
      {"a{end}b", "a", 60},                                   // what follows the end is never played
  };
  for (const auto& c : cases) {
    const LoopResult r = runMenuLoop(c.script);
    EXPECT_TRUE(r.ended) << c.script;
    EXPECT_EQ(r.acted, c.acted) << c.script;
    EXPECT_EQ(r.endedAt, c.endsAt * kMs) << c.script;
  }
}

TEST(ScriptPlayer, AScriptWithoutAnEndHandsOverToLiveInput) {
  const LoopResult r = runMenuLoop("ab");
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.acted, "ab");
}

TEST(ScriptPlayer, TheArmedEndSaysWhenItIsDue) {
  pc::NullHost host;
  pc::Machine machine(pc::MachineConfig{}, host);
  machine.keyboard().flush();
  script::ScriptPlayer player(test_support::parsedScript("a{end}"), 0, script::AtEnd::GoOn);
  player.poll(machine, pc::PollKind::Keyboard, 0);
  EXPECT_EQ(player.due(), 30 * kMs);
  EXPECT_TRUE(player.poll(machine, pc::PollKind::Keyboard, 30 * kMs).delivered);
  machine.keyboard().pop();
  EXPECT_FALSE(player.poll(machine, pc::PollKind::Mouse, 31 * kMs).delivered);
  EXPECT_EQ(player.due(), std::nullopt) << "the program looks at the mouse before it acts on the key";
  EXPECT_FALSE(player.poll(machine, pc::PollKind::Keyboard, 32 * kMs).delivered);
  EXPECT_EQ(player.due(), 60 * kMs) << "a host blocking for input wakes when the end is due";
  EXPECT_FALSE(player.poll(machine, pc::PollKind::Keyboard, 59 * kMs).delivered);
  EXPECT_THROW(player.poll(machine, pc::PollKind::Keyboard, 60 * kMs), pc::ProgramExit);
}

}  // namespace
