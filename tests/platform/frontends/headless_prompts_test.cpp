// Answering every key prompt (showplot's --pictures): each prompt is dumped
// and answered with a Space that survives the prompt's own discard loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/frontends/headless/headless_host.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::optional<pc::KeyWord> readKey(pc::Machine& m) {
  pc::Registers r = pc::Registers::withAh(0x01);
  m.interrupt(pc::vec::kKeyboard, r);
  if (r.zero) return std::nullopt;
  r = pc::Registers::withAh(0x00);
  m.interrupt(pc::vec::kKeyboard, r);
  return pc::KeyWord::fromWord(r.ax.x);
}

// A key prompt as the chart demonstration writes one: report it, discard
// what is waiting, then wait for a key.
pc::KeyWord prompt(pc::Machine& m) {
  m.promptStarted();
  while (readKey(m)) {
  }
  for (;;) {
    if (auto k = readKey(m)) return *k;
  }
}

TEST(HeadlessPrompts, EveryPromptIsDumpedAndAnsweredWithASpace) {
  const test_support::ScratchDir scratch{"sk-prompts"};
  const fs::path dir = scratch.path();
  headless::HeadlessOptions o;
  o.dumpDir = dir;
  o.dumpPrompts = true;
  o.answerPrompts = true;
  headless::HeadlessHost host(o);
  pc::Machine m(pc::MachineConfig{}, host);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(prompt(m).ascii, ' ') << "prompt " << i + 1;
  EXPECT_TRUE(fs::exists(dir / "prompt-001.png"));
  EXPECT_TRUE(fs::exists(dir / "prompt-003.png"));
  EXPECT_FALSE(fs::exists(dir / "prompt-004.png"));
}

// The answer the host types itself is no part of the script: a program
// that ends at a prompt leaves no script event unread.
TEST(HeadlessPrompts, AnAnswerNotReadIsNotReportedAsAScriptEvent) {
  headless::HeadlessOptions o;
  o.answerPrompts = true;
  o.programName = "test";
  headless::HeadlessHost host(o);
  pc::Machine m(pc::MachineConfig{}, host);
  m.promptStarted();
  EXPECT_EQ(host.eventsLeft(), 0);
  ::testing::internal::CaptureStderr();
  host.programEnding(m);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(HeadlessPrompts, AProgramThatNeverPromptsIsEndedAfterTenMinutes) {
  headless::HeadlessOptions o;
  o.answerPrompts = true;
  headless::HeadlessHost host(o);
  pc::Machine m(pc::MachineConfig{}, host);
  const uint64_t start = m.clock().now();
  EXPECT_THROW(
      {
        for (;;) readKey(m);
      },
      pc::ProgramExit);
  EXPECT_GE(m.clock().now() - start, 600ull * pc::kMicrosPerSecond);
}

}  // namespace
