// The mouse driver and the printer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/pc/machine.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// Puts the arguments in the four general registers, raises the mouse interrupt and returns the
// registers as the driver left them. The function number goes in ax, and each test reads its
// answers from the returned copy.
pc::Registers mouse(pc::Machine& m, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Registers r;
  r.ax.x = ax;
  r.bx.x = bx;
  r.cx.x = cx;
  r.dx.x = dx;
  m.interrupt(pc::vec::kMouse, r);
  return r;
}

struct MouseRig : ::testing::Test {
  MouseRig() : machine(pc::MachineConfig{}, host) {}
  // The host has to stay above the machine: members are constructed in declaration order, and the
  // machine is handed this host.
  pc::NullHost host;
  pc::Machine machine;
};

TEST_F(MouseRig, ResetShowHideAndTheHideCounter) {
  const auto reset = mouse(machine, 0);
  EXPECT_EQ(reset.ax.x, 0xFFFF);
  EXPECT_EQ(reset.bx.x, 2);
  EXPECT_FALSE(machine.mouse().pointer().visible) << "hidden after a reset";
  mouse(machine, 1);
  EXPECT_TRUE(machine.mouse().pointer().visible);
  // With the counter starting at -1, the calls run: show 0, show 0, hide -1, hide -2, show -1,
  // show 0. If the second show raised it to 1, the first show after the two hides would already
  // bring the pointer back.
  mouse(machine, 1);
  EXPECT_TRUE(machine.mouse().pointer().visible) << "the counter stops at 0";
  mouse(machine, 2);
  mouse(machine, 2);
  mouse(machine, 1);
  EXPECT_FALSE(machine.mouse().pointer().visible) << "two hides need two shows";
  mouse(machine, 1);
  EXPECT_TRUE(machine.mouse().pointer().visible);
}

TEST_F(MouseRig, PositionsSnapToCellsAndStayInTheRange) {
  mouse(machine, 0);
  machine.mouse().hostMove(77, 45);
  auto s = mouse(machine, 3);
  // Positions are rounded down to whole 8-pixel cells: 77 becomes 9 * 8 = 72 and 45 becomes 5 * 8
  // = 40.
  EXPECT_EQ(s.cx.x, 72);
  EXPECT_EQ(s.dx.x, 40);
  mouse(machine, 7, 0, 80, 160);
  mouse(machine, 8, 0, 120, 16);  // min and max swapped: the driver sorts them
  machine.mouse().hostMove(0, 0);
  s = mouse(machine, 3);
  EXPECT_EQ(s.cx.x, 80);
  EXPECT_EQ(s.dx.x, 16);
  machine.mouse().hostMove(1000, 1000);
  s = mouse(machine, 3);
  EXPECT_EQ(s.cx.x, 160);
  EXPECT_EQ(s.dx.x, 120);
}

TEST_F(MouseRig, PressCountsAreKeptPerButtonAndClearedByTheQuery) {
  mouse(machine, 0);
  machine.mouse().hostMove(16, 24);
  machine.mouse().hostButtons(1);
  machine.mouse().hostButtons(0);
  // The second press happens at another place, so the query must report the latest press (40, 8)
  // and not the first (16, 24).
  machine.mouse().hostMove(40, 8);
  machine.mouse().hostButtons(1);
  auto left = mouse(machine, 5, 0);
  EXPECT_EQ(left.ax.x, 1) << "left button down now";
  EXPECT_EQ(left.bx.x, 2);
  EXPECT_EQ(left.cx.x, 40);
  EXPECT_EQ(left.dx.x, 8);
  EXPECT_EQ(mouse(machine, 5, 0).bx.x, 0);
  EXPECT_EQ(mouse(machine, 5, 1).bx.x, 0) << "the right button was never pressed";
  machine.mouse().hostButtons(0);
  // The first release came before the press queries above and is still counted, so querying
  // presses leaves the release count alone.
  EXPECT_EQ(mouse(machine, 6, 0).bx.x, 2) << "two releases";
}

TEST_F(MouseRig, SavedStateBringsBackAPendingPress) {
  mouse(machine, 0);
  const uint16_t size = mouse(machine, 21).bx.x;
  ASSERT_GT(size, 0);
  const pc::FarPtr buffer = machine.allocate(size);
  // The press has to come before the save, or the saved state would hold no pending press to bring
  // back.
  machine.mouse().hostButtons(1);
  pc::Registers save;
  save.ax.x = 22;
  save.es = buffer.segment;
  save.dx.x = buffer.offset;
  machine.interrupt(pc::vec::kMouse, save);
  EXPECT_EQ(mouse(machine, 5, 0).bx.x, 1) << "the press is taken";
  // Copying the registers keeps ES:DX pointing at the saved block, so just the function number
  // changes.
  pc::Registers restore = save;
  restore.ax.x = 23;
  machine.interrupt(pc::vec::kMouse, restore);
  EXPECT_EQ(mouse(machine, 5, 0).bx.x, 1) << "and handed back";
}

TEST_F(MouseRig, TextCursorMasks) {
  mouse(machine, 0);
  mouse(machine, 10, 0, 0xFFFF, 0x7700);
  // The first mask is ANDed and the second XORed: 1F41h & FFFFh ^ 7700h = 6841h, since 1Fh ^ 77h =
  // 68h.
  EXPECT_EQ(machine.mouse().applyTextCursor(0x1F41), 0x6841) << "character kept, colours inverted";
}

TEST(Printer, TurnsControlCodesIntoLines) {
  const test_support::ScratchDir scratch{"sk-printer"};
  const auto file = scratch / "tape.txt";
  {
    pc::Printer p(file);
    ASSERT_TRUE(p.ready());
    // A backspace lets C overprint B, and a lone carriage return lets XY overprint the start of
    // "over". The form feed first ends "page", then gets a line of its own.
    for (char c : std::string("12+\r\n") + "AB\bC\r\n" + "over\rXY\r\n" + "page\f" + "tail") {
      p.print(static_cast<uint8_t>(c));
    }
  }  // the last line is finished when the printer goes
  std::ifstream in(file);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "12+\nAC\nXYer\npage\n\f\ntail\n");
}

TEST(Printer, WithoutAFileItIsNotReady) {
  pc::Printer p(std::nullopt);
  EXPECT_FALSE(p.ready());
  pc::Registers r = pc::Registers::withAh(0);
  r.ax.setLo(' ');
  p.call(r);
  // Bits 7 and 6 are masked out of the comparison: 10h, 50h, 90h and D0h all become 90h, the
  // status of a working printer.
  EXPECT_NE(static_cast<uint8_t>((r.ax.hi() | 0x80) & ~0x40), 0x90);
  pc::Registers lpt2 = pc::Registers::withAh(2);
  // DX is the printer number counted from 0, so 1 asks for the second one; bit 0 of AH is the
  // time-out flag.
  lpt2.dx.x = 1;
  p.call(lpt2);
  EXPECT_NE(lpt2.ax.hi() & 0x01, 0) << "there is no LPT2";
}

}  // namespace
