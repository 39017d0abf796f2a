// The shift state, Num Lock, the BIOS buffer (PeekKey and StuffKeys) and
// the mouse routines, with and without a driver.
#include "toolkit/input.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/toolkit/toolkit_test_support.hpp"

namespace {

using toolkit_test::ToolkitTest;

// Exercises the keyboard and mouse routines on an emulated machine. The keyboard tests set the
// shift flags or push key words and then read them back through the toolkit and through the
// runtime's inkey, which draw on the same BIOS buffer. The mouse tests move the pointer and press
// buttons from the host side and look at what the driver reports. InitMouse has to run first on
// each booted machine, because until it has found a driver the other mouse routines return zeros.
class Input : public ToolkitTest {};

struct FlagsCase {
  uint8_t flags;
  // Expected results in BASIC's form, -1 for a key held down and 0 otherwise.
  int16_t alt, shift;
};

TEST_F(Input, AltAndShiftFollowTheFlags) {
  // Either Shift key is enough, while Ctrl and Num Lock count for neither result. The row with all
  // bits set shows that other flags do not get in the way.
  const std::array<FlagsCase, 6> cases{{
      {0x00, 0, 0},
      {pc::shift::kAlt, -1, 0},
      {pc::shift::kLeftShift, 0, -1},
      {pc::shift::kRightShift, 0, -1},
      {pc::shift::kCtrl | pc::shift::kNumLock, 0, 0},
      {0xFF, -1, -1},
  }};
  for (const auto& c : cases) {
    rig().machine.bios().setShiftFlags(c.flags);
    EXPECT_EQ(toolkit::AltKeyDown(), c.alt) << std::hex << int{c.flags};
    EXPECT_EQ(toolkit::ShiftKeyDown(), c.shift) << std::hex << int{c.flags};
  }
}

TEST_F(Input, NumLockOnAndOffTouchOnlyTheirBit) {
  // Two other bits are set first, so a routine that wrote the whole flag byte would be noticed.
  rig().machine.bios().setShiftFlags(pc::shift::kAlt | pc::shift::kCapsLock);
  toolkit::NumLockOn();
  EXPECT_EQ(rig().machine.bios().shiftFlags(), pc::shift::kAlt | pc::shift::kCapsLock | pc::shift::kNumLock);
  toolkit::NumLockOff();
  EXPECT_EQ(rig().machine.bios().shiftFlags(), pc::shift::kAlt | pc::shift::kCapsLock);
}

TEST_F(Input, PeekKeyLeavesTheKeyForTheKeyInput) {
  // An empty buffer gives 0, and the call returns without waiting for a key.
  EXPECT_EQ(toolkit::PeekKey(), 0);
  rig().machine.keyboard().push(pc::KeyWord{'q', 0x10});
  EXPECT_EQ(toolkit::PeekKey(), 'q');
  // Peeking twice gives the same key, and inkey still gets it afterwards.
  EXPECT_EQ(toolkit::PeekKey(), 'q');
  EXPECT_EQ(rig().runtime.inkey(), "q");
  rig().machine.keyboard().push(pc::KeyWord{0, toolkit::scan::kPgDn});
  // An extended key comes back as its negated scan code, 81 for PgDn, where inkey returns a zero
  // byte followed by the letter with that code, Q.
  EXPECT_EQ(toolkit::PeekKey(), -81);
  EXPECT_EQ(rig().runtime.inkey(), std::string("\0Q", 2));
  rig().machine.keyboard().push(pc::KeyWord{0xE9, 0});
  // 0xE9 is 233. Widened as a signed byte it would become -23 and look like an extended key with
  // scan code 23.
  EXPECT_EQ(toolkit::PeekKey(), 0xE9) << "codes up to 255 stay positive";
}

TEST_F(Input, StuffKeysReplacesTheBuffer) {
  rig().machine.keyboard().push(pc::KeyWord{'z', 0x2C});
  rig().machine.keyboard().pop();
  rig().machine.keyboard().push(pc::KeyWord{'y', 0x15});  // head and tail away from the start
  // The three bytes make two keys: A, and a zero byte with code 59, which is F1.
  toolkit::StuffKeys(std::string("A\0;", 3));
  EXPECT_EQ(rig().machine.bios().keyboardHead(), pc::bda::kKeyboardBuffer);
  // A key takes two bytes in the buffer, so two keys put the tail 4 bytes past the start.
  EXPECT_EQ(rig().machine.bios().keyboardTail(), pc::bda::kKeyboardBuffer + 4);
  EXPECT_EQ(rig().runtime.inkey(), "A");
  EXPECT_EQ(rig().runtime.inkey(), std::string("\0;", 2)) << "F1";
  // Empty after the two stuffed keys: the y that was waiting has been discarded.
  EXPECT_EQ(rig().runtime.inkey(), "");
}

TEST_F(Input, StuffKeysLeavesTheBufferForAnEmptyStringAndStopsAtFifteenKeys) {
  rig().machine.keyboard().push(pc::KeyWord{'k', 0x25});
  toolkit::StuffKeys("");
  // The waiting k survives, so an empty string cannot be used to clear the buffer.
  EXPECT_EQ(rig().machine.keyboard().count(), 1);

  toolkit::StuffKeys("abcdefghijklmnopqrstuvwxyz");
  // The BIOS ring has 16 places and keeps one free to tell full from empty, which leaves 15 keys.
  // The k is gone, and the letters from p on are dropped.
  EXPECT_EQ(rig().machine.keyboard().count(), 15);
  std::string read;
  for (int i = 0; i < 15; ++i) read += rig().runtime.inkey();
  EXPECT_EQ(read, "abcdefghijklmno");

  toolkit::StuffKeys(std::string("x\0", 2));  // a chr(0) without a scan code is dropped
  EXPECT_EQ(rig().machine.keyboard().count(), 1);
  EXPECT_EQ(rig().runtime.inkey(), "x");
}

TEST_F(Input, WithoutAMouseDriverEveryMouseRoutineReturnsZeros) {
  pc::MachineConfig config = toolkit_test::configFor(pc::AdapterKind::Vga);
  config.mouse = false;
  boot(config);
  // The variables start with values other than 0, so a routine that returned without writing them
  // would fail the test.
  int16_t present = 99;
  toolkit::InitMouse(present);
  EXPECT_EQ(present, 0);
  // These three return nothing to compare; they only have to come back when there is no driver to
  // call.
  toolkit::ShowMouse();
  toolkit::HideMouse();
  toolkit::SetMouseRange(1, 1, 25, 80);
  int16_t x = 5, y = 5, buttons = 5, status = 5, count = 5;
  toolkit::GetMouseState(x, y, buttons);
  EXPECT_EQ((std::array<int16_t, 3>{x, y, buttons}), (std::array<int16_t, 3>{0, 0, 0}));
  x = y = 5;
  toolkit::GetMousePresses(1, status, count, x, y);
  EXPECT_EQ((std::array<int16_t, 4>{status, count, x, y}), (std::array<int16_t, 4>{0, 0, 0, 0}));
  int16_t ax = 3, bx = 4, cx = 5, dx = 6;
  // All four registers come back as 0, the function number in ax included.
  toolkit::MouseCall(ax, bx, cx, dx);
  EXPECT_EQ((std::array<int16_t, 4>{ax, bx, cx, dx}), (std::array<int16_t, 4>{0, 0, 0, 0}));
}

TEST_F(Input, MouseRoutinesWaitForInitMouse) {
  rig().machine.mouse().hostMove(100, 50);
  int16_t x = 5, y = 5, buttons = 5;
  toolkit::GetMouseState(x, y, buttons);
  EXPECT_EQ(x, 0) << "the driver is there but InitMouse has not found it yet";
  int16_t present = 0;
  toolkit::InitMouse(present);
  EXPECT_EQ(present, -1);
  // Moved again so that the position read does not depend on where InitMouse left the pointer.
  rig().machine.mouse().hostMove(100, 50);
  toolkit::GetMouseState(x, y, buttons);
  // In text mode the driver reports the corner of the 8-pixel cell, so 100 becomes 96 and 50
  // becomes 48.
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 48);
}

TEST_F(Input, MouseStatePressesAndTheRawCall) {
  int16_t present = 0;
  toolkit::InitMouse(present);
  auto& mouse = rig().machine.mouse();
  mouse.hostMove(24, 16);
  // The right button is pressed and released at 24,16 before the pointer moves on, so the place of
  // the press differs from the present position.
  mouse.hostButtons(0x02);
  mouse.hostButtons(0x00);
  mouse.hostMove(40, 64);
  mouse.hostButtons(0x0D);  // left and middle, and a bit the driver does not report
  int16_t x = 0, y = 0, buttons = 0;
  toolkit::GetMouseState(x, y, buttons);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 64);
  // Only the three lowest bits are reported: 0x0D without bit 3 leaves 5, left and middle.
  EXPECT_EQ(buttons, 5);
  int16_t status = 0, count = 0;
  // Button 2 is the right one. The status gives the buttons held now, whereas x and y tell where
  // the last press took place.
  toolkit::GetMousePresses(2, status, count, x, y);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(count, 1) << "one press of the right button";
  EXPECT_EQ(x, 24);
  EXPECT_EQ(y, 16);
  toolkit::GetMousePresses(2, status, count, x, y);
  EXPECT_EQ(count, 0) << "counted since the last query";
  // Each button has its own count, so the queries for button 2 have not used up this press.
  toolkit::GetMousePresses(3, status, count, x, y);
  EXPECT_EQ(count, 1) << "the middle button";

  toolkit::ShowMouse();
  EXPECT_TRUE(mouse.pointer().visible);
  toolkit::HideMouse();
  EXPECT_FALSE(mouse.pointer().visible);

  // Function 3 of the mouse interrupt returns the buttons in bx and the position in cx and dx.
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  toolkit::MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(cx, 40);
  EXPECT_EQ(dx, 64);
  EXPECT_EQ(bx, 5);
  // Function 10 sets the text pointer, with the screen mask in cx and the cursor mask in dx; -1 in
  // 16 bits is 0xFFFF.
  ax = 10, bx = 0, cx = -1, dx = 0x7700;
  toolkit::MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(mouse.pointer().screenMask, 0xFFFF);
  EXPECT_EQ(mouse.pointer().cursorMask, 0x7700);
}

TEST_F(Input, MouseCallReachesAStateBufferThroughEs) {
  int16_t present = 0;
  toolkit::InitMouse(present);
  // Function 21 returns in bx how many bytes the driver needs to save its state.
  int16_t ax = 21, bx = 0, cx = 0, dx = 0;
  toolkit::MouseCall(ax, bx, cx, dx);
  // Fatal, because the size is used to allocate the buffer that functions 22 and 23 work on.
  ASSERT_GT(bx, 0);
  const pc::FarPtr buffer = rig().machine.allocate(static_cast<uint16_t>(bx));
  rig().machine.mouse().hostMove(80, 80);
  // Function 22 saves the state at ES:DX. The registers are passed by reference and may come back
  // changed, so ax and dx are loaded again before each call.
  ax = 22, dx = static_cast<int16_t>(buffer.offset);
  toolkit::MouseCall(ax, bx, cx, dx, buffer.segment);
  // Moved away after saving, so finding 80,80 at the end proves that function 23 restored the
  // state.
  rig().machine.mouse().hostMove(0, 0);
  ax = 23, dx = static_cast<int16_t>(buffer.offset);
  toolkit::MouseCall(ax, bx, cx, dx, buffer.segment);
  int16_t x = 0, y = 0, buttons = 0;
  toolkit::GetMouseState(x, y, buttons);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 80);
}

struct RangeCase {
  const char* name;
  pc::AdapterKind adapter;
  int columns;
  uint8_t rowsMinusOne;
  uint8_t dosMajor;
  // The range is given in character cells counted from 1, and the limits below it in pixels
  // counted from 0.
  int16_t top, left, bottom, right;
  int minX, maxX, minY, maxY;
};

TEST_F(Input, SetMouseRangeInDriverPixels) {
  // A limit is (cell - 1) times the cell size: column 30 gives 29 * 8 = 232, and on a 40-column
  // screen column 40 gives 39 * 16 = 624. Rows are normally 8 pixels high. With DOS 10 they are 7
  // in the cases with more than 43 rows: row 50 gives 49 * 7 = 343, row 44 gives 301, but row 43
  // still gives 42 * 8 = 336.
  const std::array<RangeCase, 7> cases{{
      {"80x25", pc::AdapterKind::Vga, 80, 24, 6, 1, 1, 25, 80, 0, 632, 0, 192},
      {"a box", pc::AdapterKind::Vga, 80, 24, 6, 5, 10, 12, 30, 72, 232, 32, 88},
      {"40 columns", pc::AdapterKind::Cga, 40, 24, 6, 1, 1, 25, 40, 0, 624, 0, 192},
      {"50 rows, DOS 10", pc::AdapterKind::Vga, 80, 49, 10, 1, 1, 50, 80, 0, 632, 0, 343},
      {"50 rows, DOS 6", pc::AdapterKind::Vga, 80, 49, 6, 1, 1, 50, 80, 0, 632, 0, 392},
      {"43 rows, DOS 10", pc::AdapterKind::Ega, 80, 42, 10, 1, 1, 43, 80, 0, 632, 0, 336},
      {"44 rows, DOS 10, EGA", pc::AdapterKind::Ega, 80, 43, 10, 1, 1, 44, 80, 0, 632, 0, 301},
  }};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pc::MachineConfig config = toolkit_test::configFor(c.adapter);
    config.dos.versionMajor = c.dosMajor;
    config.dos.versionMinor = 0;
    boot(config);
    if (c.columns == 40) rig().runtime.width(40);
    // Must be in place before SetMouseRange, whose row height depends on the number of rows on the
    // screen.
    rig().machine.bios().setRowsMinusOne(c.rowsMinusOne);
    // A virtual screen large enough for every range here, with positions
    // that do not snap to cells, so that the range shows exactly.
    rig().machine.mouse().setScreen(640, 400, false);
    int16_t present = 0;
    toolkit::InitMouse(present);
    toolkit::SetMouseRange(c.top, c.left, c.bottom, c.right);
    auto& mouse = rig().machine.mouse();
    // Pushed far past the upper left corner, the pointer stops at the smallest position the range
    // allows; the second move does the same for the largest.
    mouse.hostMove(-1000, -1000);
    int16_t x = 0, y = 0, buttons = 0;
    toolkit::GetMouseState(x, y, buttons);
    EXPECT_EQ(x, c.minX);
    EXPECT_EQ(y, c.minY);
    mouse.hostMove(5000, 5000);
    toolkit::GetMouseState(x, y, buttons);
    EXPECT_EQ(x, c.maxX);
    EXPECT_EQ(y, c.maxY);
  }
}

TEST_F(Input, SetMouseRangeOnAMonochromeAdapterKeepsEightPixelRows) {
  pc::MachineConfig config = toolkit_test::configFor(pc::AdapterKind::VgaMono);
  config.dos.versionMajor = 10;
  boot(config);
  // 50 rows and DOS 10 would give 7-pixel rows on a colour VGA, with the last row at 343. Here it
  // stays at 49 * 8 = 392, so the adapter type alone makes the difference.
  rig().machine.bios().setRowsMinusOne(49);
  rig().machine.mouse().setScreen(640, 400, false);
  int16_t present = 0;
  toolkit::InitMouse(present);
  toolkit::SetMouseRange(1, 1, 50, 80);
  rig().machine.mouse().hostMove(5000, 5000);
  EXPECT_EQ(rig().machine.mouse().pointer().y, 392) << "7-pixel rows only on colour adapters";
}

}  // namespace
