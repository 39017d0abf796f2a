// The key script as the terminal and the window play it, in real time:
// when its events and its end fall due. The wall clock is given to each
// poll, so the tests take no time.
#include "platform/frontends/headless/realtime_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/frontends/headless/keyscript.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"

namespace {

constexpr uint64_t kMs = 1000;

std::vector<headless::ScriptEvent> script(std::string_view text) {
  auto parsed = headless::parseKeyScript(text, false);
  if (const auto* error = std::get_if<headless::ScriptError>(&parsed)) {
    ADD_FAILURE() << text << ": " << error->text();
    return {};
  }
  return std::get<std::vector<headless::ScriptEvent>>(std::move(parsed));
}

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
  headless::RealTimeScript player(script(text), 0);
  LoopResult run;
  for (uint64_t now = 0; now < 10'000 * kMs; now += kMs) {
    try {
      player.step(machine, pc::PollKind::Keyboard, now);
      const auto key = machine.keyboard().pop();
      player.step(machine, pc::PollKind::Mouse, now);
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

TEST(RealTimeScript, TheEndFallsDueLikeAnEventSoTheLastKeyIsActedOn) {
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

TEST(RealTimeScript, AScriptWithoutAnEndHandsOverToLiveInput) {
  const LoopResult r = runMenuLoop("ab");
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.acted, "ab");
}

TEST(RealTimeScript, TheArmedEndSaysWhenItIsDue) {
  pc::NullHost host;
  pc::Machine machine(pc::MachineConfig{}, host);
  machine.keyboard().flush();
  headless::RealTimeScript player(script("a{end}"), 0);
  player.step(machine, pc::PollKind::Keyboard, 0);
  EXPECT_EQ(player.due(), 30 * kMs);
  EXPECT_TRUE(player.step(machine, pc::PollKind::Keyboard, 30 * kMs));
  machine.keyboard().pop();
  EXPECT_FALSE(player.step(machine, pc::PollKind::Mouse, 31 * kMs));
  EXPECT_EQ(player.due(), 60 * kMs) << "a host blocking for input wakes when the end is due";
  EXPECT_FALSE(player.step(machine, pc::PollKind::Keyboard, 59 * kMs));
  EXPECT_THROW(player.step(machine, pc::PollKind::Keyboard, 60 * kMs), pc::ProgramExit);
}

}  // namespace
