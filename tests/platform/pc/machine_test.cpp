// The emulated machine: BIOS video answers per adapter, text modes, the
// keyboard buffer, the clock and the ports that programs time themselves by.
#include "platform/pc/machine.hpp"

#include <gtest/gtest.h>

#include "platform/pc/exit.hpp"

namespace {

using pc::AdapterKind;
using pc::Machine;
using pc::MachineConfig;
using pc::Registers;

// A machine with a chosen adapter, with or without a mouse, whose clock starts at 23:00 on the
// last day of 1991. One hour then carries it over midnight, the month and the year at once.
struct Rig {
  explicit Rig(AdapterKind kind = AdapterKind::Vga, bool mouse = true) : machine(config(kind, mouse), host) {}
  // Static, so the constructor can call it while building the machine, and tests that make their
  // own machine can start from the same settings.
  static MachineConfig config(AdapterKind kind, bool mouse) {
    MachineConfig c;
    c.adapter = kind;
    c.mouse = mouse;
    c.date = pc::Date{1991, 12, 31};
    // The ull suffix forces 64-bit arithmetic: 82800 seconds in microseconds is about 8.3 * 10^10,
    // too much for 32 bits.
    c.startMicros = 23ull * 3600 * pc::kMicrosPerSecond;
    return c;
  }
  // Declared before the machine, which is constructed with it.
  pc::NullHost host;
  Machine machine;
};

// Raises the video interrupt and returns the registers afterwards. The function number is in the
// high byte of ax and its argument often in the low one, so 0501h selects page 1.
Registers video(Machine& m, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax.x = ax;
  r.bx.x = bx;
  r.cx.x = cx;
  r.dx.x = dx;
  m.interrupt(pc::vec::kVideo, r);
  return r;
}

// What one adapter should answer. dccActive and egaBh count only when the flag before them is
// true; otherwise their 0 is never compared.
struct AdapterCase {
  AdapterKind kind;
  uint8_t mode;
  uint16_t crtPort;
  bool answersDcc;
  uint8_t dccActive;
  bool answersEga;
  uint8_t egaBh;
};

TEST(MachineVideo, EachAdapterGivesItsOwnBiosAnswers) {
  const AdapterCase cases[] = {
      {AdapterKind::Mda, 7, 0x3B4, false, 0, false, 0}, {AdapterKind::Hercules, 7, 0x3B4, false, 0, false, 0},
      {AdapterKind::Cga, 3, 0x3D4, false, 0, false, 0}, {AdapterKind::EgaMono, 7, 0x3B4, false, 0, true, 1},
      {AdapterKind::Ega, 3, 0x3D4, false, 0, true, 0},  {AdapterKind::VgaMono, 7, 0x3B4, true, 7, true, 1},
      {AdapterKind::Vga, 3, 0x3D4, true, 8, true, 0},   {AdapterKind::Mcga, 3, 0x3D4, true, 0x0C, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pc::adapterProfile(c.kind).name);
    Rig rig(c.kind);
    Machine& m = rig.machine;
    EXPECT_EQ(m.bios().crtPort(), c.crtPort);
    const Registers mode = video(m, 0x0F00);
    EXPECT_EQ(mode.ax.lo(), c.mode);
    EXPECT_EQ(mode.ax.hi(), 80);
    EXPECT_EQ(mode.bx.hi(), 0);
    // A BIOS that knows function 1Ah returns 1Ah in AL. The call goes in with AL = 0, so an
    // adapter without it cannot seem to answer.
    const Registers dcc = video(m, 0x1A00);
    EXPECT_EQ(dcc.ax.lo() == 0x1A, c.answersDcc);
    if (c.answersDcc) {
      EXPECT_EQ(dcc.bx.lo(), c.dccActive);
    }
    // An adapter that does not know this call leaves BL at the 10h it was given, so a changed BL
    // is the sign of an answer. BH is then 0 for colour and 1 for monochrome.
    const Registers ega = video(m, 0x1200, 0x0010);
    EXPECT_EQ(ega.bx.lo() != 0x10, c.answersEga);
    if (c.answersEga) {
      EXPECT_EQ(ega.bx.hi(), c.egaBh);
      EXPECT_NE(ega.cx.lo() & 6, 6) << "an EGA with its own display, not a standard colour one";
    }
    // A page of 80 * 25 cells at two bytes takes 4000 bytes and is rounded up to 4096.
    EXPECT_EQ(m.bios().pageSize(), 4096);
    EXPECT_EQ(m.textView().rows, 25);
  }
}

TEST(MachineVideo, HerculesDriverAnswersOnlyWhenLoaded) {
  for (bool loaded : {true, false}) {
    pc::NullHost host;
    MachineConfig c;
    c.adapter = AdapterKind::Hercules;
    c.herculesDriver = loaded;
    Machine m(c, host);
    // DL goes in as FFh and keeps that value when nobody answers, so any other value means the
    // driver is there.
    EXPECT_EQ(video(m, 0xEF00, 0, 0, 0x00FF).dx.lo() != 0xFF, loaded);
  }
  Rig vga;
  EXPECT_EQ(video(vga.machine, 0xEF00, 0, 0, 0x00FF).dx.lo(), 0xFF);
}

TEST(MachineVideo, CursorPagesAndShape) {
  Rig rig(AdapterKind::Ega);
  Machine& m = rig.machine;
  video(m, 0x0200, 0x0100, 0, 0x0A05);  // page 1, row 10, column 5
  Registers got = video(m, 0x0300, 0x0100);
  EXPECT_EQ(got.dx.hi(), 10);
  EXPECT_EQ(got.dx.lo(), 5);
  EXPECT_EQ(video(m, 0x0300, 0x0000).dx.x, 0) << "page 0 keeps its own cursor";
  video(m, 0x0501);
  EXPECT_EQ(m.bios().activePage(), 1);
  // Page 1 starts one page size into video memory, and the view now shows the cursor that was set
  // for that page earlier.
  EXPECT_EQ(m.bios().pageStart(), 4096);
  EXPECT_EQ(m.textView().cursorRow, 10);
  video(m, 0x0509);  // no page 9
  EXPECT_EQ(m.bios().activePage(), 1);
  video(m, 0x0100, 0, 0x2000);
  // Showing the cursor takes both this switch and a visible shape. It is turned on first, so the
  // check below really tests the shape.
  m.setRuntimeCursor(true);
  EXPECT_FALSE(m.textView().cursorVisible) << "start line 20h hides the cursor";
  video(m, 0x0100, 0, 0x0607);
  EXPECT_TRUE(m.textView().cursorVisible);
  m.setRuntimeCursor(false);
  EXPECT_FALSE(m.textView().cursorVisible);
}

TEST(MachineVideo, SettingATextModeClearsVideoMemory) {
  Rig rig;
  Machine& m = rig.machine;
  const uint32_t base = 0xB8000;
  m.memory().write16(base + 100, 0x1F41);
  // Moves the cursor away from the corner, so that its return to row 0 after the mode change can
  // be seen.
  video(m, 0x0200, 0, 0, 0x0303);
  EXPECT_FALSE(m.setTextMode(7)) << "a colour adapter has no monochrome mode";
  // A refused mode must leave the screen contents untouched.
  EXPECT_EQ(m.memory().read16(base + 100), 0x1F41);
  EXPECT_TRUE(m.setTextMode(3));
  // An empty cell is a blank (20h) with attribute 07h, not a zero word.
  EXPECT_EQ(m.memory().read16(base + 100), 0x0720);
  EXPECT_EQ(m.bios().cursorRow(0), 0);
  EXPECT_TRUE(m.setTextMode(1));
  EXPECT_EQ(m.bios().columns(), 40);
  // 40 * 25 cells take 2000 bytes, rounded up to 2048.
  EXPECT_EQ(m.bios().pageSize(), 2048);
}

TEST(MachineVideo, TeletypeWritesScrollsAndMovesTheCursor) {
  Rig rig;
  Machine& m = rig.machine;
  m.teletype("C:\\>showkit\r\n");
  const auto v = m.textView();
  EXPECT_EQ(v.character(0, 0), 'C');
  EXPECT_EQ(v.character(0, 10), 't');
  EXPECT_EQ(v.cursorRow, 1);
  EXPECT_EQ(v.cursorColumn, 0);
  // From row 1, the first 23 line ends bring the cursor to row 24 and the other 7 scroll the
  // screen. The last x therefore stands in row 23, above an empty line.
  for (int i = 0; i < 30; ++i) m.teletype("x\r\n");
  EXPECT_EQ(m.textView().cursorRow, 24);
  EXPECT_EQ(m.textView().character(23, 0), 'x');
  EXPECT_EQ(m.textView().character(24, 0), ' ');
}

TEST(MachineKeyboard, BufferHoldsFifteenKeysAndWraps) {
  Rig rig;
  pc::Keyboard& kb = rig.machine.keyboard();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(kb.push({static_cast<uint8_t>('a' + i), 0}));
    EXPECT_FALSE(kb.push({'z', 0})) << "one slot always stays free";
    EXPECT_EQ(kb.count(), 15);
    for (int i = 0; i < 15; ++i) ASSERT_EQ(kb.pop()->ascii, 'a' + i);
    EXPECT_TRUE(kb.empty());
    // Fifteen keys and this one make 16 steps, a full turn of a ring with 15 usable slots and one
    // kept free.
    kb.push({'1', 2});
    kb.pop();  // move the head around the ring
  }
}

TEST(MachineKeyboard, Int16ReadsTestsAndReportsFlags) {
  Rig rig;
  Machine& m = rig.machine;
  // Function 1 looks without taking: the zero flag is set when no key waits, otherwise AX holds
  // the key, scan code in the high byte. F1 is thus 59 << 8 = 3B00h.
  Registers r = Registers::withAh(0x01);
  m.interrupt(pc::vec::kKeyboard, r);
  EXPECT_TRUE(r.zero);
  m.keyboard().push({0, 59});
  r = Registers::withAh(0x01);
  m.interrupt(pc::vec::kKeyboard, r);
  EXPECT_FALSE(r.zero);
  EXPECT_EQ(r.ax.x, 59 << 8);
  // Function 0 takes the key out. It can still be read here because the test calls before it left
  // it in the buffer.
  r = Registers::withAh(0x00);
  m.interrupt(pc::vec::kKeyboard, r);
  EXPECT_EQ(r.ax.x, 59 << 8);
  EXPECT_TRUE(m.keyboard().empty());
}

TEST(MachineKeyboard, OneKeyModifiersLastUntilThePollAfterTheKeyIsRead) {
  Rig rig;
  Machine& m = rig.machine;
  // Alt belongs to this one key and has to outlast the read, since a program fetches the key first
  // and looks at the shift flags afterwards. Only the next poll that finds the key gone releases
  // it.
  m.keyboard().pushWithModifiers({0, 33}, pc::shift::kAlt);
  m.pollInput(pc::PollKind::Keyboard);
  EXPECT_TRUE(m.bios().shiftFlags() & pc::shift::kAlt) << "still waiting in the buffer";
  Registers r = Registers::withAh(0x00);
  m.interrupt(pc::vec::kKeyboard, r);  // the read itself is a poll before the key leaves
  EXPECT_TRUE(m.bios().shiftFlags() & pc::shift::kAlt) << "the program may look right after reading";
  m.pollInput(pc::PollKind::Keyboard);
  EXPECT_FALSE(m.bios().shiftFlags() & pc::shift::kAlt);
  EXPECT_TRUE(m.bios().shiftFlags() & pc::shift::kNumLock) << "lock bits are the program's";
  m.keyboard().setHeld(pc::shift::kLeftShift);
  m.pollInput(pc::PollKind::Keyboard);
  EXPECT_TRUE(m.bios().shiftFlags() & pc::shift::kLeftShift) << "held keys stay down";
}

TEST(MachineClock, TicksFollowTheClockAndWrapAtMidnight) {
  Rig rig;  // 23:00 on 12-31-1991
  Machine& m = rig.machine;
  const uint32_t at23 = m.bios().timerTicks();
  // The BIOS counts about 18.2 ticks a second, so 23 hours make roughly 1507498.
  EXPECT_NEAR(at23, 23 * 3600 * 18.2065, 2);
  m.spend(pc::kMicrosPerSecond);
  EXPECT_NEAR(m.bios().timerTicks() - at23, 18, 1);
  // With the second already spent, this ends one second after midnight, where the count has
  // started again and stands near 18.
  m.waitMicros(3600ull * pc::kMicrosPerSecond);
  EXPECT_LT(m.bios().timerTicks(), 100u);
  EXPECT_EQ(m.bios().midnightFlag(), 1);
  EXPECT_EQ(m.clock().date(), (pc::Date{1992, 1, 1}));
  EXPECT_EQ(m.clock().date().text(), "01-01-1992");
}

// The BIOS count runs from 0 to 1573039 (0x1800AF) and starts again at
// midnight; the run-time's TIMER is that count in seconds, so a count past
// the day's last would make TIMER read 86400 or more.
TEST(MachineClock, TheLastTicksOfTheDayStayInTheBiosRange) {
  for (const uint64_t millisBeforeMidnight : {1000u, 200u, 150u, 50u, 1u}) {
    MachineConfig c = Rig::config(AdapterKind::Vga, true);
    c.startMicros = pc::kMicrosPerDay - millisBeforeMidnight * 1000;
    pc::NullHost host;
    Machine m(c, host);
    const uint32_t ticks = m.bios().timerTicks();
    EXPECT_LT(ticks, pc::kTicksPerDay) << millisBeforeMidnight << " ms before midnight";
    // Twenty ticks are about 1.1 seconds, enough for the earliest start of 1000 ms. The lower
    // bound also catches a count that has wrapped to 0 too early.
    EXPECT_GE(ticks, pc::kTicksPerDay - 20) << millisBeforeMidnight << " ms before midnight";
    // One tick is 65536 counts of the timer, so dividing by the timer's frequency turns ticks into
    // seconds.
    EXPECT_LT(static_cast<double>(ticks) * 65536.0 / static_cast<double>(pc::kTimerHz), 86400.0);
  }
}

TEST(MachineClock, BusyWaitReachesTheNextTick) {
  Rig rig;
  Machine& m = rig.machine;
  const uint8_t before = static_cast<uint8_t>(m.bios().timerTicks());
  m.busyWait();
  // Only the low byte is compared, and the sum is cast back to a byte so that FFh is followed by
  // 00h.
  EXPECT_EQ(static_cast<uint8_t>(m.bios().timerTicks()), static_cast<uint8_t>(before + 1));
}

TEST(MachinePorts, ColourStatusShowsRetraceOnlyOnColourAdapters) {
  Rig cga(AdapterKind::Cga);
  int ones = 0, zeros = 0;
  // The loop spends no time of its own, so reading the port must be enough to make bit 0 change.
  // The limits below are loose because only a rough share of ones and zeros matters.
  for (int i = 0; i < 1000; ++i) (cga.machine.in(0x3DA) & 1) ? ++ones : ++zeros;
  EXPECT_GT(ones, 100);
  EXPECT_GT(zeros, 500);
  EXPECT_EQ(cga.machine.portReads(0x3DA), 1000u);
  Rig mda(AdapterKind::Mda);
  EXPECT_EQ(mda.machine.in(0x3DA), 0xFF) << "nothing answers at the colour port";
}

TEST(MachinePorts, OnlyTheHerculesCardTogglesBit7Within32768Reads) {
  for (auto kind : {AdapterKind::Mda, AdapterKind::Hercules, AdapterKind::EgaMono, AdapterKind::VgaMono}) {
    Rig rig(kind);
    const uint8_t first = rig.machine.in(0x3BA) & 0x80;
    bool changed = false;
    // Stops at the first change of bit 7, so only a card that never toggles it goes through all
    // 32768 reads.
    for (int i = 0; i < 32768 && !changed; ++i) changed = (rig.machine.in(0x3BA) & 0x80) != first;
    EXPECT_EQ(changed, kind == AdapterKind::Hercules) << pc::adapterProfile(kind).name;
  }
}

TEST(MachinePorts, Timer2CountsDownThroughZero) {
  Rig rig;
  Machine& m = rig.machine;
  // Turns 700 microseconds into timer counts, with 25/21 standing in for about 1.19 counts per
  // microsecond: 17500 / 21 gives 833.
  const uint16_t count = 700 * 25 / 21;
  // Clears the gate bit, so the counter stands still while it is loaded and starts only when the
  // bit is set again below.
  m.out(0x61, m.in(0x61) & 0xFE);
  // Selects channel 2, low byte then high byte, mode 0. The two writes that follow must keep that
  // order: 833 is 0341h, so 41h and then 03h.
  m.out(0x43, 0xB0);
  m.out(0x42, count & 0xFF);
  m.out(0x42, count >> 8);
  const uint64_t start = m.now();
  m.out(0x61, m.in(0x61) | 1);
  uint16_t value = 0;
  int reads = 0;
  do {
    // Latches the count, so that both bytes read next belong to the same moment.
    m.out(0x43, 0x80);
    value = static_cast<uint16_t>(m.in(0x42) | (m.in(0x42) << 8));
    ++reads;
  } while (!(value & 0x8000) && reads < 100000);
  // The count starts far below 8000h, so bit 15 becomes set only once it has passed zero and gone
  // on from FFFFh. The limit on reads keeps a stopped timer from hanging the test.
  const uint64_t elapsed = m.now() - start;
  EXPECT_NEAR(static_cast<double>(elapsed), 700.0, 10.0);
}

// Channel 0 counts the system tick: it starts again from FFFFh whenever the
// BIOS count goes up, whatever the time of day.
TEST(MachinePorts, Channel0StartsAgainAtEveryBiosTick) {
  for (const int hour : {0, 1, 12, 23}) {
    MachineConfig c = Rig::config(AdapterKind::Vga, true);
    // The extra 12345 microseconds keep the start off the full hour, so the wait has to find the
    // tick itself.
    c.startMicros = static_cast<uint64_t>(hour) * 3600 * pc::kMicrosPerSecond + 12345;
    pc::NullHost host;
    Machine m(c, host);
    m.waitUntil(pc::Clock::nextTickAfter(m.now()));
    // The read itself takes a microsecond: one or two counts.
    const uint8_t atTick = m.in(pc::port::kTimer0);
    EXPECT_GE(atTick, 0xFD) << "at " << hour << ":00";
    m.spend(99);
    const uint8_t later = m.in(pc::port::kTimer0);
    // The 99 microseconds and the read make 100, or about 119 counts. The byte subtraction stays
    // right across a wrap because the distance is below 256.
    EXPECT_NEAR(static_cast<uint8_t>(atTick - later), 119, 2) << "100 us later, at " << hour << ":00";
  }
}

TEST(MachineInterrupts, VectorsDispatchAndAZeroVectorDoesNothing) {
  Rig rig(AdapterKind::Vga, /*mouse=*/false);
  Machine& m = rig.machine;
  // Without a mouse the vector stays 0000:0000, and the interrupt must then return with the
  // registers as they were.
  EXPECT_EQ(m.vector(pc::vec::kMouse), (pc::FarPtr{0, 0}));
  Registers r = Registers::withAx(0);
  m.interrupt(pc::vec::kMouse, r);
  EXPECT_EQ(r.ax.x, 0) << "no driver, so nobody answers";

  int calls = 0;
  const pc::FarPtr mine = m.installHandler([&](Registers& regs) {
    ++calls;
    regs.ax.setLo(0x42);
  });
  m.setVector(0x60, mine);
  r = Registers{};
  m.interrupt(0x60, r);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.ax.lo(), 0x42);
  // A copied vector reaches the same service.
  m.setVector(0x61, m.vector(pc::vec::kVideo));
  r = Registers::withAh(0x0F);
  m.interrupt(0x61, r);
  EXPECT_EQ(r.ax.lo(), 3);
}

TEST(MachineInterrupts, InstalledHandlersNeverWrapOntoTheBuiltInServices) {
  Rig rig;
  Machine& m = rig.machine;
  pc::FarPtr last{};
  int installed = 0;
  try {
    // The counter goes up only after a handler is installed, so the call that throws is not
    // counted and last keeps the final good address. 8000h bytes at 16 each make 2048.
    for (; installed < 5000; ++installed) last = m.installHandler([](Registers&) {});
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, pc::ExitStatus::RuntimeError);
  }
  EXPECT_EQ(installed, 2048) << "F000h:8000h to the end of the segment, 16 bytes each";
  EXPECT_EQ(last, (pc::FarPtr{0xF000, 0xFFF0}));
}

TEST(MachineMemory, AllocateHandsOutDistinctBlocksUntilFull) {
  Rig rig;
  const pc::FarPtr a = rig.machine.allocate(43);
  const pc::FarPtr b = rig.machine.allocate(1);
  EXPECT_GE(b.linear(), a.linear() + 43);
  EXPECT_THROW(
      {
        for (int i = 0; i < 100; ++i) rig.machine.allocate(0xFFF0);
      },
      pc::ProgramExit);
}

TEST(MachineMemory, AccessesWrapAtOneMebibyte) {
  pc::Memory mem;
  // The low byte goes to the last address and the high byte wraps around to address 0.
  mem.write16(0xFFFFF, 0xBEEF);
  EXPECT_EQ(mem.read8(0xFFFFF), 0xEF);
  EXPECT_EQ(mem.read8(0), 0xBE);
  // FFFFh * 16 + 10h is 100000h, one past the end, which wraps to 0.
  EXPECT_EQ((pc::FarPtr{0xFFFF, 0x0010}).linear(), 0u);
  // A view is one continuous stretch, so it cannot wrap like single accesses; one that runs past
  // the end is refused.
  EXPECT_THROW(mem.view(0xFFFF0, 32), std::out_of_range);
}

}  // namespace
