/*
 * Reads and changes keyboard state directly in the BIOS data area, and reaches the mouse through
 * software interrupts on the emulated machine. InitMouse has to run first for the mouse: it stores
 * the driver's answer in the shared toolkit state, and the other mouse routines test that flag
 * before they call the driver. Most driver calls go through callMouse, which loads the registers,
 * raises the interrupt and hands the registers back for the caller to unpack.
 */
#include "toolkit/input.hpp"

#include "toolkit/screen_geometry.hpp"
#include "toolkit/toolkit_state.hpp"
#include "toolkit/video_access.hpp"

namespace toolkit {
namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// BIOS keyboard service (INT 16h, AH).
constexpr uint8_t kKeyboardPeek = 0x01;
// The BIOS buffer's 16 words always keep one free.
constexpr int kBufferKeys = 15;

// The interrupt vector table: vector n at 0000h:(4 x n), offset first.
constexpr uint32_t kVectorBytes = 4;

// DOS version (INT 21h, AH = 30h): AL major.
constexpr uint8_t kDosVersion = 0x30;

// The driver's pixels per text column: 8 in an 80-column mode, 16 in a
// 40-column one.
constexpr int kNarrowPixels = kCellPixels;
constexpr int kWidePixels = 2 * kCellPixels;
// The byte holds rows minus one, so a value above 42 means 44 rows or more.
constexpr int kManyRowsAbove = 42;  // the BIOS rows-minus-one byte
constexpr int kDosMajorWithCompressedRows = 10;

constexpr uint16_t kButtonMask = 7;

bool mousePresent() { return detail::state().mousePresent != 0; }

// Does not test for a driver; callers must do that first. Registers not passed go in as 0.
pc::Registers callMouse(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Registers r;
  r.ax.x = ax;
  r.bx.x = bx;
  r.cx.x = cx;
  r.dx.x = dx;
  detail::machine().interrupt(pc::vec::kMouse, r);
  return r;
}

// One set bit among those in the mask is enough, which lets ShiftKeyDown ask for both Shift keys
// at once.
int16_t flagSet(uint8_t bits) { return (detail::machine().bios().shiftFlags() & bits) != 0 ? kTrue : kFalse; }

}  // namespace

int16_t AltKeyDown() { return flagSet(pc::shift::kAlt); }

int16_t ShiftKeyDown() { return flagSet(pc::shift::kLeftShift | pc::shift::kRightShift); }

void NumLockOn() {
  pc::BiosData b = detail::machine().bios();
  b.setShiftFlags(static_cast<uint8_t>(b.shiftFlags() | pc::shift::kNumLock));
}

void NumLockOff() {
  pc::BiosData b = detail::machine().bios();
  b.setShiftFlags(static_cast<uint8_t>(b.shiftFlags() & ~pc::shift::kNumLock));
}

int16_t PeekKey() {
  pc::Registers r = pc::Registers::withAh(kKeyboardPeek);
  detail::machine().interrupt(pc::vec::kKeyboard, r);
  // The zero flag means no key is waiting, so it has to be tested before AX is read as a key.
  if (r.zero) return 0;
  if (r.ax.lo() != 0) return r.ax.lo();
  // F1, with ASCII 0 and scan code 59, comes back as -59; the sign keeps it apart from the
  // character with code 59.
  return static_cast<int16_t>(-r.ax.hi());
}

void StuffKeys(std::string_view keys) {
  if (keys.empty()) return;
  pc::Machine& m = detail::machine();
  pc::BiosData b = m.bios();
  // Interrupts would be off from here to the tail pointer's store, so the
  // keyboard interrupt could not move head or tail meanwhile; nothing
  // interrupts the emulated machine in between.
  b.setKeyboardHead(pc::bda::kKeyboardBuffer);
  // Counts keys, not characters, since an extended key uses up two characters of the string.
  int stored = 0;
  for (size_t i = 0; i < keys.size() && stored < kBufferKeys; ++i) {
    pc::KeyWord key{static_cast<uint8_t>(keys[i]), 0};
    if (key.ascii == 0) {
      // If this happens on the first character, nothing is stored and head equals tail, so the
      // buffer ends up empty.
      if (i + 1 >= keys.size()) break;  // a chr(0) without its scan code
      key.scan = static_cast<uint8_t>(keys[++i]);
    }
    const auto slot = static_cast<uint16_t>(pc::bda::kKeyboardBuffer + 2 * stored);
    m.memory().write16(pc::BiosData::at(slot), key.word());
    ++stored;
  }
  // The tail points just past the last key: three keys fill 1Eh, 20h and 22h and put it at 24h.
  // With the full 15 keys it is 3Ch, the buffer's last word, which stays free; a sixteenth key
  // would push it outside the buffer.
  b.setKeyboardTail(static_cast<uint16_t>(pc::bda::kKeyboardBuffer + 2 * stored));
}

void InitMouse(int16_t& present) {
  pc::Machine& m = detail::machine();
  // Only the offset word of the vector is read; calling through an empty vector would run whatever
  // lies at address 0.
  const uint16_t vectorOffset = m.memory().read16(pc::vec::kMouse * kVectorBytes);
  if (vectorOffset == 0) {
    present = 0;
    return;
  }
  const pc::Registers r = callMouse(pc::mouse_fn::kReset);
  present = static_cast<int16_t>(r.ax.x);
  // A reset answer of FFFFh gives the caller -1 and leaves FFh here, which is what turns the other
  // mouse routines on.
  detail::state().mousePresent = r.ax.lo();
}

void ShowMouse() {
  if (mousePresent()) callMouse(pc::mouse_fn::kShow);
}

void HideMouse() {
  if (mousePresent()) callMouse(pc::mouse_fn::kHide);
}

void GetMouseState(int16_t& x, int16_t& y, int16_t& buttons) {
  if (!mousePresent()) {
    x = y = buttons = 0;
    return;
  }
  const pc::Registers r = callMouse(pc::mouse_fn::kGetState);
  x = static_cast<int16_t>(r.cx.x);
  y = static_cast<int16_t>(r.dx.x);
  // Bits above the three buttons are dropped, so callers can compare the value directly.
  buttons = static_cast<int16_t>(r.bx.x & kButtonMask);
}

void GetMousePresses(int16_t button, int16_t& status, int16_t& count, int16_t& x, int16_t& y) {
  if (!mousePresent()) {
    status = count = x = y = 0;
    return;
  }
  // The driver numbers the buttons from 0.
  const pc::Registers r = callMouse(pc::mouse_fn::kGetPresses, static_cast<uint16_t>(button - 1));
  status = static_cast<int16_t>(r.ax.x);
  count = static_cast<int16_t>(r.bx.x);
  x = static_cast<int16_t>(r.cx.x);
  y = static_cast<int16_t>(r.dx.x);
}

// The four references are both input and output; es goes in but is not handed back.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx, uint16_t es) {
  if (!mousePresent()) {
    ax = bx = cx = dx = 0;
    return;
  }
  pc::Registers r;
  r.ax.x = static_cast<uint16_t>(ax);
  r.bx.x = static_cast<uint16_t>(bx);
  r.cx.x = static_cast<uint16_t>(cx);
  r.dx.x = static_cast<uint16_t>(dx);
  r.es = es;
  detail::machine().interrupt(pc::vec::kMouse, r);
  ax = static_cast<int16_t>(r.ax.x);
  bx = static_cast<int16_t>(r.bx.x);
  cx = static_cast<int16_t>(r.cx.x);
  dx = static_cast<int16_t>(r.dx.x);
}

void SetMouseRange(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  if (!mousePresent()) return;
  pc::Machine& m = detail::machine();
  const int columnPixels = detail::videoMode(m).columns == kScreenColumns ? kNarrowPixels : kWidePixels;
  int rowPixels = kCellPixels;
  // DOS is asked for its version only once the adapter and row tests have passed; otherwise rows
  // keep their full height.
  if (m.bios().crtPort() != pc::kMonoCrtPort && detail::egaAnswers(m) && m.bios().rowsMinusOne() > kManyRowsAbove) {
    pc::Registers dos = pc::Registers::withAh(kDosVersion);
    m.interrupt(pc::vec::kDos, dos);
    if (dos.ax.lo() >= kDosMajorWithCompressedRows) rowPixels = kCompressedRowPixels;
  }
  // Text positions count from 1 and driver pixels from 0, and the upper limit is the first pixel
  // of the last cell: columns 1 to 80 at 8 pixels give 0 to 632.
  callMouse(pc::mouse_fn::kHorizontalRange, 0, static_cast<uint16_t>((left - 1) * columnPixels),
            static_cast<uint16_t>((right - 1) * columnPixels));
  // Bottom row 50 gives 49 x 8 = 392, or 49 x 7 = 343 with compressed rows.
  callMouse(pc::mouse_fn::kVerticalRange, 0, static_cast<uint16_t>((top - 1) * rowPixels),
            static_cast<uint16_t>((bottom - 1) * rowPixels));
}

}  // namespace toolkit
