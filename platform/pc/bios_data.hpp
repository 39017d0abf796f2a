// Named fields of the BIOS data area at 0040h:0000h. Every address of the
// area appears here once; the rest of the system reads and writes the
// fields through these accessors, so the layout is checked in one place.
#pragma once

#include <cstdint>

#include "platform/pc/memory.hpp"

namespace pc {

inline constexpr uint16_t kBiosDataSegment = 0x0040;

// Offsets within the BIOS data segment.
namespace bda {
inline constexpr uint16_t kPrinterPorts = 0x08;       // word x 3: LPT1..LPT3 base ports
inline constexpr uint16_t kEquipment = 0x10;          // word: installed hardware
inline constexpr uint16_t kMemorySizeKb = 0x13;       // word
inline constexpr uint16_t kShiftFlags = 0x17;         // byte: Shift, Ctrl, Alt, lock states
inline constexpr uint16_t kShiftFlags2 = 0x18;        // byte: keys physically held
inline constexpr uint16_t kKeyboardHead = 0x1A;       // word: offset of the next key to read
inline constexpr uint16_t kKeyboardTail = 0x1C;       // word: offset of the next free slot
inline constexpr uint16_t kKeyboardBuffer = 0x1E;     // 16 words
inline constexpr uint16_t kKeyboardBufferEnd = 0x3E;  // one past the buffer
inline constexpr uint16_t kVideoMode = 0x49;          // byte
inline constexpr uint16_t kColumns = 0x4A;            // word
inline constexpr uint16_t kPageSize = 0x4C;           // word: bytes per display page
inline constexpr uint16_t kPageStart = 0x4E;          // word: offset of the active page
inline constexpr uint16_t kCursorPositions = 0x50;    // word x 8: low byte column, high byte row (0-based)
inline constexpr uint16_t kCursorEndLine = 0x60;      // byte
inline constexpr uint16_t kCursorStartLine = 0x61;    // byte
inline constexpr uint16_t kActivePage = 0x62;         // byte
inline constexpr uint16_t kCrtPort = 0x63;            // word: 3B4h or 3D4h
inline constexpr uint16_t kModeControl = 0x65;        // byte
inline constexpr uint16_t kPalette = 0x66;            // byte
inline constexpr uint16_t kTimerTicks = 0x6C;         // dword: ticks since midnight
inline constexpr uint16_t kMidnightFlag = 0x70;       // byte
inline constexpr uint16_t kKeyboardStart = 0x80;      // word: buffer start offset
inline constexpr uint16_t kKeyboardEnd = 0x82;        // word: buffer end offset
inline constexpr uint16_t kRowsMinusOne = 0x84;       // byte (EGA and later)
inline constexpr uint16_t kCharHeight = 0x85;         // word (EGA and later)
inline constexpr uint16_t kEgaMisc = 0x87;            // byte
inline constexpr uint16_t kEgaSwitches = 0x88;        // byte
}  // namespace bda

// Shift-flags bits (0040h:0017h).
namespace shift {
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;
}  // namespace shift

inline constexpr int kMaxPages = 8;
inline constexpr uint32_t kTicksPerDay = 0x1800B0;  // 1573040 ticks of 65536/1193182 s

// A view of the BIOS data area over the machine's memory.
class BiosData {
 public:
  explicit BiosData(Memory& memory) : m_(memory) {}

  static constexpr FarPtr at(uint16_t offset) { return FarPtr{kBiosDataSegment, offset}; }

  uint8_t shiftFlags() const { return m_.read8(at(bda::kShiftFlags)); }
  void setShiftFlags(uint8_t v) { m_.write8(at(bda::kShiftFlags), v); }

  uint16_t keyboardHead() const { return m_.read16(at(bda::kKeyboardHead)); }
  void setKeyboardHead(uint16_t v) { m_.write16(at(bda::kKeyboardHead), v); }
  uint16_t keyboardTail() const { return m_.read16(at(bda::kKeyboardTail)); }
  void setKeyboardTail(uint16_t v) { m_.write16(at(bda::kKeyboardTail), v); }
  uint16_t keyboardStart() const { return m_.read16(at(bda::kKeyboardStart)); }
  uint16_t keyboardEnd() const { return m_.read16(at(bda::kKeyboardEnd)); }
  void setKeyboardBounds(uint16_t start, uint16_t end) {
    m_.write16(at(bda::kKeyboardStart), start);
    m_.write16(at(bda::kKeyboardEnd), end);
  }

  uint8_t videoMode() const { return m_.read8(at(bda::kVideoMode)); }
  void setVideoMode(uint8_t v) { m_.write8(at(bda::kVideoMode), v); }
  uint16_t columns() const { return m_.read16(at(bda::kColumns)); }
  void setColumns(uint16_t v) { m_.write16(at(bda::kColumns), v); }
  uint16_t pageSize() const { return m_.read16(at(bda::kPageSize)); }
  void setPageSize(uint16_t v) { m_.write16(at(bda::kPageSize), v); }
  uint16_t pageStart() const { return m_.read16(at(bda::kPageStart)); }
  void setPageStart(uint16_t v) { m_.write16(at(bda::kPageStart), v); }

  // Cursor position of a page, 0-based row and column.
  uint8_t cursorRow(int page) const { return m_.read8(at(cursorOffset(page) + 1)); }
  uint8_t cursorColumn(int page) const { return m_.read8(at(cursorOffset(page))); }
  void setCursor(int page, uint8_t row, uint8_t column) {
    m_.write8(at(cursorOffset(page)), column);
    m_.write8(at(cursorOffset(page) + 1), row);
  }

  uint8_t cursorStartLine() const { return m_.read8(at(bda::kCursorStartLine)); }
  uint8_t cursorEndLine() const { return m_.read8(at(bda::kCursorEndLine)); }
  void setCursorShape(uint8_t start, uint8_t end) {
    m_.write8(at(bda::kCursorStartLine), start);
    m_.write8(at(bda::kCursorEndLine), end);
  }

  uint8_t activePage() const { return m_.read8(at(bda::kActivePage)); }
  void setActivePage(uint8_t v) { m_.write8(at(bda::kActivePage), v); }
  uint16_t crtPort() const { return m_.read16(at(bda::kCrtPort)); }
  void setCrtPort(uint16_t v) { m_.write16(at(bda::kCrtPort), v); }

  uint32_t timerTicks() const {
    return m_.read16(at(bda::kTimerTicks)) | (static_cast<uint32_t>(m_.read16(at(bda::kTimerTicks + 2))) << 16);
  }
  void setTimerTicks(uint32_t v) {
    m_.write16(at(bda::kTimerTicks), static_cast<uint16_t>(v));
    m_.write16(at(bda::kTimerTicks + 2), static_cast<uint16_t>(v >> 16));
  }
  uint8_t midnightFlag() const { return m_.read8(at(bda::kMidnightFlag)); }
  void setMidnightFlag(uint8_t v) { m_.write8(at(bda::kMidnightFlag), v); }

  uint8_t rowsMinusOne() const { return m_.read8(at(bda::kRowsMinusOne)); }
  void setRowsMinusOne(uint8_t v) { m_.write8(at(bda::kRowsMinusOne), v); }
  uint16_t charHeight() const { return m_.read16(at(bda::kCharHeight)); }
  void setCharHeight(uint16_t v) { m_.write16(at(bda::kCharHeight), v); }
  uint8_t egaMisc() const { return m_.read8(at(bda::kEgaMisc)); }
  void setEgaMisc(uint8_t v) { m_.write8(at(bda::kEgaMisc), v); }
  uint8_t egaSwitches() const { return m_.read8(at(bda::kEgaSwitches)); }
  void setEgaSwitches(uint8_t v) { m_.write8(at(bda::kEgaSwitches), v); }

  uint16_t equipment() const { return m_.read16(at(bda::kEquipment)); }
  void setEquipment(uint16_t v) { m_.write16(at(bda::kEquipment), v); }
  void setMemorySizeKb(uint16_t v) { m_.write16(at(bda::kMemorySizeKb), v); }
  uint16_t printerPort(int n) const { return m_.read16(at(static_cast<uint16_t>(bda::kPrinterPorts + 2 * n))); }
  void setPrinterPort(int n, uint16_t v) { m_.write16(at(static_cast<uint16_t>(bda::kPrinterPorts + 2 * n)), v); }

 private:
  static constexpr uint16_t cursorOffset(int page) {
    return static_cast<uint16_t>(bda::kCursorPositions + 2 * (page & (kMaxPages - 1)));
  }
  Memory& m_;
};

static_assert(bda::kKeyboardBufferEnd - bda::kKeyboardBuffer == 32, "the BIOS buffer holds 16 words");
static_assert(bda::kCursorPositions + 2 * kMaxPages == bda::kCursorEndLine, "eight cursor words before the shape");
static_assert(BiosData::at(bda::kShiftFlags).linear() == 0x417, "shift flags at 0040h:0017h");
static_assert(BiosData::at(bda::kCrtPort).linear() == 0x463, "CRT port at 0040h:0063h");
static_assert(BiosData::at(bda::kTimerTicks).linear() == 0x46C, "tick count at 0040h:006Ch");

}  // namespace pc
