// The shared real-time pacer: how long a waiting host blocks (a table),
// and, with a frontend that only records what it is asked, when it
// presents, when it blocks, when it reads and how it catches up.
#include "platform/frontends/pacer/pacer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/clock.hpp"
#include "platform/pc/machine.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/parsed_script.hpp"

namespace {

using pacer::BlockInput;

// The clocks, waits and deadlines below count microseconds, so kMs is a thousand of them and 20 *
// kMs is 20 ms.
constexpr uint64_t kMs = 1000;
constexpr uint64_t kSecond = 1000 * kMs;

// --- how long a waiting host blocks -------------------------------------------

struct BlockCase {
  // Does double duty: PrintTo shows it when a case fails, and caseName makes the test's name from
  // it, so two rows must not end up with the same one.
  const char* name;
  // A row sets just the fields its case is about; the others keep BlockInput's defaults, which the
  // first row relies on to mean that nothing is going on.
  BlockInput in;
  uint64_t micros;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BlockCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockLength : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockLength, IsTheEarliestOfWhatMatters) { EXPECT_EQ(pacer::blockMicros(GetParam().in), GetParam().micros); }

// The clock stands at 10 s, the next BIOS tick 20 ms away.
constexpr uint64_t kNow = 10 * kSecond;
// Far shorter than the one-second limit, so the expected value tells which of the two ended the
// block: 20 ms means the tick did, a full second means it was ignored.
constexpr uint64_t kTick = kNow + 20 * kMs;

// Several rows sit on a boundary. A change exactly one second old already counts as rest, and so
// does a note whose end equals now. The deadline at kNow - 1 must give 0: the times are unsigned,
// so a plain deadline - now would wrap to an enormous block. Designated initialisers must follow
// the order in which BlockInput declares its fields, also in new rows.
const BlockCase kBlockCases[] = {
    {"at rest, for a second", {.now = kNow, .nextTick = kTick}, kSecond},
    {"a screen that changed a second and more ago is at rest",
     {.now = kNow, .nextTick = kTick, .lastChange = kNow - kSecond},
     kSecond},
    {"input a second and more ago is at rest",
     {.now = kNow, .nextTick = kTick, .lastInput = kNow - 2 * kSecond},
     kSecond},
    {"a note playing: until the tick", {.now = kNow, .nextTick = kTick, .soundEnd = kNow + 5 * kMs}, 20 * kMs},
    {"a note that has ended is at rest", {.now = kNow, .nextTick = kTick, .soundEnd = kNow}, kSecond},
    {"a screen changed within the second: until the tick",
     {.now = kNow, .nextTick = kTick, .lastChange = kNow - 900 * kMs},
     20 * kMs},
    {"input within the second: until the tick",
     {.now = kNow, .nextTick = kTick, .lastInput = kNow - 10 * kMs},
     20 * kMs},
    {"a button held: until the tick", {.now = kNow, .nextTick = kTick, .buttonHeld = true}, 20 * kMs},
    {"a deadline before the second: until the deadline",
     {.now = kNow, .nextTick = kTick, .deadline = kNow + 267 * kMs},
     267 * kMs},
    {"a deadline before the tick wins over it",
     {.now = kNow, .nextTick = kTick, .buttonHeld = true, .deadline = kNow + 10 * kMs},
     10 * kMs},
    {"a deadline already past: not at all", {.now = kNow, .nextTick = kTick, .deadline = kNow - 1}, 0},
    {"a wait: until its end", {.now = kNow, .nextTick = kTick, .waitEnd = kNow + 300 * kMs}, 300 * kMs},
    {"a long wait: a second at a time", {.now = kNow, .nextTick = kTick, .waitEnd = kNow + 5 * kSecond}, kSecond},
    {"a wait with a note playing ignores the ticks",
     {.now = kNow, .nextTick = kTick, .waitEnd = kNow + 300 * kMs, .soundEnd = kNow + kSecond},
     300 * kMs},
    {"a wait ends at a deadline before its end",
     {.now = kNow, .nextTick = kTick, .waitEnd = kNow + 300 * kMs, .deadline = kNow + 50 * kMs},
     50 * kMs},
};

// gtest allows no spaces or punctuation in a test's name, and the rows are named with whole
// phrases, hence the conversion through caseName.
INSTANTIATE_TEST_SUITE_P(Pacer, BlockLength, ::testing::ValuesIn(kBlockCases),
                         [](const ::testing::TestParamInfo<BlockCase>& p) {
                           return test_support::caseName(p.param.name);
                         });

// --- the pacer with a recording frontend ---------------------------------------

// Time is a counter that only waits move on; the screen changes when the
// test says so.
class RecordingFrontend : public pacer::Frontend {
 public:
  uint64_t wallMicros() const override { return wall; }
  // Notes whether the pacer asked for input to be read or merely for a pump without reading; the
  // tests on reading look at this sequence.
  bool pump(pc::Machine&, bool read, bool) override {
    reads.push_back(read);
    return false;
  }
  // A present before a block counts in both totals, so presentsBeforeBlock is a part of presents
  // and not an addition to it.
  void present(pc::Machine&, bool beforeBlock) override {
    ++presents;
    if (beforeBlock) ++presentsBeforeBlock;
  }
  // Returns at once but moves the wall clock on by the full time asked for, as if the block had
  // run to its end. With inputOnWake set it reports input, though the time moved on is the same.
  bool wait(uint64_t micros) override {
    waits.push_back(micros);
    wall += micros;
    return inputOnWake;
  }
  std::optional<uint64_t> deadline(pc::Machine&) const override { return ownDeadline; }
  // Reports a change once and clears it, so a test that plays a drawing program has to set changed
  // again before every poll.
  bool screenChanged(pc::Machine&) override { return std::exchange(changed, false); }

  uint64_t wall = 5 * kSecond;
  bool changed = false;
  bool inputOnWake = false;
  // A moment on this frontend's own wall clock, not a length: a block of 267 ms is asked for with
  // wall + 267 * kMs. Empty means no deadline.
  std::optional<uint64_t> ownDeadline;
  int presents = 0;
  int presentsBeforeBlock = 0;
  std::vector<uint64_t> waits;
  std::vector<bool> reads;
};

pc::MachineConfig virtualClock() {
  pc::MachineConfig c;
  c.clock = pc::Clock::Kind::Virtual;
  return c;
}

// Members are built in the order declared, and that order matters: the pacer takes the frontend,
// the host points at the pacer, and the machine is given the host, so the machine comes last and
// is destroyed first. The constructor flushes the keyboard so that the tests' polls find no key
// waiting.
struct Rig {
  explicit Rig(pc::MachineConfig config = virtualClock()) : machine(config, host) { machine.keyboard().flush(); }

  // Hands the machine's host calls to the pacer, as the frontends do.
  struct PacedHost : pc::Host {
    // Not owned, and used without a check: it must be set before a machine makes its first call to
    // this host.
    pacer::Pacer* pacer = nullptr;
    void inputPoll(pc::Machine& m, pc::PollKind k) override { pacer->inputPoll(m, k); }
    void timePassed(pc::Machine& m) override { pacer->timePassed(m); }
    void waitUntil(pc::Machine& m, uint64_t until) override { pacer->waitUntil(m, until); }
    void playTone(pc::Machine& m, const pc::Tone& t) override { pacer->playTone(m, t); }
    void promptStarted(pc::Machine&) override {}
    void programEnding(pc::Machine& m) override { pacer->programEnding(m); }
  };

  RecordingFrontend frontend;
  pacer::Pacer pacer{frontend};
  PacedHost host = [this] {
    PacedHost h;
    h.pacer = &pacer;
    return h;
  }();
  pc::Machine machine;
};

TEST(Pacer, APollingProgramBlocksAfterThreeEmptyPollsAndShowsItsScreenFirst) {
  Rig rig;
  // Keyboard and mouse polls add to the same count, so a program that alternates between them
  // blocks on its third empty poll too.
  rig.machine.pollInput(pc::PollKind::Keyboard);
  rig.machine.pollInput(pc::PollKind::Mouse);
  EXPECT_TRUE(rig.frontend.waits.empty()) << "two empty polls do not block";
  rig.machine.pollInput(pc::PollKind::Keyboard);
  ASSERT_EQ(rig.frontend.waits.size(), 1u);
  EXPECT_EQ(rig.frontend.waits[0], pacer::kMaxBlockMicros) << "nothing is timed: a second";
  EXPECT_EQ(rig.frontend.presentsBeforeBlock, 1);
}

TEST(Pacer, DrawingBetweenPollsKeepsTheProgramAwakeAndTheTicksComing) {
  Rig rig;
  for (int i = 0; i < 10; ++i) {
    // Each change starts the count of empty polls again, which is why ten polls in a row do not
    // block here while three quiet ones do afterwards.
    rig.frontend.changed = true;
    rig.machine.pollInput(pc::PollKind::Keyboard);
  }
  EXPECT_TRUE(rig.frontend.waits.empty()) << "a program that draws is not waiting";
  for (int i = 0; i < 3; ++i) rig.machine.pollInput(pc::PollKind::Keyboard);
  ASSERT_EQ(rig.frontend.waits.size(), 1u);
  // The block has already moved the virtual clock on by its own length; taking that off gives the
  // moment it began, from which the next tick is reckoned.
  const uint64_t now = rig.machine.clock().now() - rig.frontend.waits[0];
  EXPECT_EQ(rig.frontend.waits[0], pc::Clock::nextTickAfter(now) - now)
      << "the screen changed just now: the host wakes at the next tick";
}

TEST(Pacer, TheBlockedTimePassesOnAVirtualClock) {
  Rig rig;
  const uint64_t before = rig.machine.clock().now();
  for (int i = 0; i < 3; ++i) rig.machine.pollInput(pc::PollKind::Keyboard);
  EXPECT_EQ(rig.machine.clock().now(), before + pacer::kMaxBlockMicros);
}

TEST(Pacer, PresentsAtMostOncePerFrameExceptBeforeItBlocks) {
  Rig rig;
  // The first poll presents; the other 19 fall within the same frame, because the wall counter
  // stands still, and are held back.
  for (int i = 0; i < 20; ++i) {
    rig.frontend.changed = true;
    rig.machine.pollInput(pc::PollKind::Keyboard);  // the frontend's clock stands still
  }
  EXPECT_EQ(rig.frontend.presents, 1);
  rig.frontend.wall += pacer::kFrameMicros;
  rig.frontend.changed = true;
  rig.machine.pollInput(pc::PollKind::Keyboard);
  EXPECT_EQ(rig.frontend.presents, 2) << "a frame later";
  // The third of these polls blocks: one present just before it makes three, and one after the
  // wake, a second later and so past the frame limit, makes four.
  for (int i = 0; i < 3; ++i) rig.machine.pollInput(pc::PollKind::Keyboard);
  EXPECT_EQ(rig.frontend.presentsBeforeBlock, 1) << "before blocking, whatever the frame limit";
  EXPECT_EQ(rig.frontend.presents, 4) << "and once more on waking, a second later";
}

TEST(Pacer, AWakeWithNoInputReadsNothingForAFrame) {
  Rig rig;
  for (int i = 0; i < 3; ++i) rig.machine.pollInput(pc::PollKind::Keyboard);
  ASSERT_EQ(rig.frontend.waits.size(), 1u);
  // Also the index of the pump after the wake: reads 0 to 2 belong to the three polls, read 3 to
  // that pump.
  const size_t afterWake = 3;  // the three polls read, then the pump after the wake
  ASSERT_GT(rig.frontend.reads.size(), afterWake);
  for (size_t i = 0; i < afterWake; ++i) EXPECT_TRUE(rig.frontend.reads[i]) << i;
  EXPECT_FALSE(rig.frontend.reads[afterWake]) << "the frontend was found empty when it woke";
  rig.machine.pollInput(pc::PollKind::Keyboard);
  EXPECT_FALSE(rig.frontend.reads.back()) << "still within the frame";
  rig.frontend.wall += pacer::kFrameMicros;
  rig.machine.pollInput(pc::PollKind::Keyboard);
  EXPECT_TRUE(rig.frontend.reads.back()) << "a frame on, the frontend is read again";

  // A wake by input reads at once.
  Rig woken;
  woken.frontend.inputOnWake = true;
  for (int i = 0; i < 3; ++i) woken.machine.pollInput(pc::PollKind::Keyboard);
  EXPECT_TRUE(woken.frontend.reads.back());
}

TEST(Pacer, TheFrontendsDeadlinesAndTheScriptEndABlock) {
  Rig rig;
  // Nothing else is timed, so without this deadline the block would last the full second.
  rig.frontend.ownDeadline = rig.frontend.wall + 267 * kMs;
  for (int i = 0; i < 3; ++i) rig.machine.pollInput(pc::PollKind::Keyboard);
  ASSERT_EQ(rig.frontend.waits.size(), 1u);
  EXPECT_EQ(rig.frontend.waits[0], 267 * kMs);

  Rig scripted;
  scripted.pacer.startScript(test_support::parsedScript("x"));
  for (int i = 0; i < 3; ++i) scripted.machine.pollInput(pc::PollKind::Keyboard);
  ASSERT_EQ(scripted.frontend.waits.size(), 1u);
  EXPECT_EQ(scripted.frontend.waits[0], 30 * kMs) << "the script's first event falls due 30 ms after the start";
  // An empty keyboard gives a default KeyWord here, so a key that was not delivered fails the
  // comparison instead of dereferencing an empty optional.
  EXPECT_EQ(scripted.machine.keyboard().peek().value_or(pc::KeyWord{}).ascii, 'x') << "delivered after the wake";
  EXPECT_FALSE(scripted.pacer.scriptRunning());
}

TEST(Pacer, ANotePlayingKeepsTheTicksComing) {
  Rig rig;
  const uint64_t now = rig.machine.clock().now();
  // A BIOS tick comes about every 55 ms, so the 500 ms note outlasts the next one and the block
  // has to end at the tick, not at the note's end or after a second.
  rig.machine.host().playTone(rig.machine, pc::Tone{now, 500 * kMs, 440});
  for (int i = 0; i < 3; ++i) rig.machine.pollInput(pc::PollKind::Keyboard);
  ASSERT_EQ(rig.frontend.waits.size(), 1u);
  EXPECT_EQ(rig.frontend.waits[0], pc::Clock::nextTickAfter(now) - now);
}

// A drawing call that spends time with the pointer hidden (hide, repaint,
// show) must not present: that frame would show the pointer gone.
TEST(Pacer, NoFrameIsShownInsideADrawingCallThatHidesThePointer) {
  Rig rig;
  pc::Registers r;
  // A mouse reset leaves the pointer hidden, so it takes the show call after it to start the test
  // with a visible pointer.
  r.ax.x = pc::mouse_fn::kReset;
  rig.machine.interrupt(pc::vec::kMouse, r);
  r.ax.x = pc::mouse_fn::kShow;
  rig.machine.interrupt(pc::vec::kMouse, r);
  rig.machine.pollInput(pc::PollKind::Mouse);
  // Counted after a poll, so that what that poll itself presents is not taken for a frame from
  // inside the drawing call.
  const int before = rig.frontend.presents;
  r.ax.x = pc::mouse_fn::kHide;  // as a drawing routine does
  rig.machine.interrupt(pc::vec::kMouse, r);
  // Moves the wall clock past the frame limit, so that the hidden pointer is the one thing left to
  // hold the present back; otherwise the check would pass for the wrong reason.
  rig.frontend.wall += pacer::kFrameMicros;
  rig.machine.spend(5 * kMs);
  EXPECT_EQ(rig.frontend.presents, before) << "a frame inside the drawing call";
  r.ax.x = pc::mouse_fn::kShow;
  rig.machine.interrupt(pc::vec::kMouse, r);
  rig.frontend.wall += pacer::kFrameMicros;
  rig.machine.spend(5 * kMs);
  EXPECT_EQ(rig.frontend.presents, before + 1) << "the pointer is back: the frame goes out";

  // Hidden for longer, it is an animation with the pointer off: shown.
  r.ax.x = pc::mouse_fn::kHide;
  rig.machine.interrupt(pc::vec::kMouse, r);
  rig.frontend.wall += pacer::kFrameMicros;
  rig.machine.spend(5 * kMs);
  EXPECT_EQ(rig.frontend.presents, before + 1) << "hidden just now";
  rig.frontend.wall += pacer::kFrameMicros;
  // With the 5 ms spent above, the pointer has now been hidden for longer than
  // kPointerHiddenMicros, and the held-back frame goes out without a show call.
  rig.machine.spend(pacer::kPointerHiddenMicros);
  EXPECT_EQ(rig.frontend.presents, before + 2) << "hidden for longer than a drawing call takes";
}

TEST(Pacer, DrawingAheadOfTheWallClockIsCaughtUpOnlyOnARealClock) {
  Rig virtualRig;
  virtualRig.machine.spend(200 * kMs);
  EXPECT_TRUE(virtualRig.frontend.waits.empty()) << "a virtual clock never sleeps";

  // The recording frontend's waits take no time, so the wall clock itself
  // must move on: it sleeps for real, a little at a time.
  struct SleepingFrontend : RecordingFrontend {
    // Sleeps at most 5 ms whatever was asked, so one call may end early and the pacer has to look
    // at the clock and wait again until it has caught up.
    bool wait(uint64_t micros) override {
      waits.push_back(micros);
      std::this_thread::sleep_for(std::chrono::microseconds(std::min<uint64_t>(micros, 5 * kMs)));
      return false;
    }
  };
  pc::MachineConfig real;
  real.clock = pc::Clock::Kind::Real;
  // Put together by hand because a Rig holds a plain RecordingFrontend by value; the order is the
  // Rig's, with the machine last.
  SleepingFrontend frontend;
  pacer::Pacer p(frontend);
  Rig::PacedHost host;
  host.pacer = &p;
  pc::Machine machine(real, host);
  // Spending moves the emulated time 50 ms ahead in almost no real time, and that lead is what the
  // pacer has to sleep off before this returns.
  machine.spend(50 * kMs);
  EXPECT_FALSE(frontend.waits.empty()) << "the host slept";
  EXPECT_GE(machine.clock().wallNow(), machine.clock().now()) << "until the wall clock caught up";
  EXPECT_GE(frontend.presents, 1) << "what was drawn is shown first";
}

}  // namespace
