// Internal to the toolkit: how its routines reach text video memory. One
// place does every single load and store of a cell or byte, so the CGA
// retrace wait (one wait per access, never per block) is written once, and
// the questions the routines ask the BIOS (mode, columns, active page,
// cursor, page size) are asked the same way everywhere.
#pragma once

#include <cstdint>

#include "platform/pc/machine.hpp"

namespace toolkit::detail {

inline constexpr uint8_t kBlank = 0x20;
inline constexpr int kBytesPerCell = 2;
// A colour whose low byte is FFh (in practice -1) writes characters only.
inline constexpr uint8_t kCharactersOnly = 0xFF;
inline constexpr int16_t kActivePage = -1;

// The BIOS video services the toolkit uses (INT 10h, AH).
namespace video_fn {
inline constexpr uint8_t kCursorShape = 0x01;
inline constexpr uint8_t kSetCursor = 0x02;
inline constexpr uint8_t kGetCursor = 0x03;
inline constexpr uint8_t kGetMode = 0x0F;
inline constexpr uint8_t kAlternateSelect = 0x12;
inline constexpr uint8_t kEgaInfoSubfunction = 0x10;  // BL for AH = 12h
inline constexpr uint8_t kDisplayCombination = 0x1A;
}  // namespace video_fn

inline bool charactersOnly(int16_t colour) { return (colour & 0xFF) == kCharactersOnly; }
inline uint8_t lowByte(int value) { return static_cast<uint8_t>(value & 0xFF); }

// Video memory as one routine sees it: the segment of the page it works
// on, and the retrace port (0 for none). Offsets are 16-bit and wrap
// inside the segment, as on the 8086; the machine's memory wraps at 1 MiB,
// so no offset can reach outside it.
class VideoMemory {
 public:
  VideoMemory(pc::Machine& machine, uint16_t segment, uint16_t retracePort)
      : machine_(machine), segment_(segment), retracePort_(retracePort) {}

  uint16_t loadCell(uint16_t offset);
  uint8_t loadByte(uint16_t offset);
  void storeCell(uint16_t offset, uint16_t cell);
  void storeByte(uint16_t offset, uint8_t value);

  // One character with the colour rule: character and colour together in
  // one access, or, for a colour whose low byte is FFh, the character byte
  // alone (the attribute byte is stepped over).
  void putChar(uint16_t offset, uint8_t character, int16_t colour);

  pc::Machine& machine() { return machine_; }
  uint16_t segment() const { return segment_; }
  uint16_t retracePort() const { return retracePort_; }

 private:
  // With a retrace port: let a retrace already under way pass, then wait
  // for the next one to start. The caller makes its one access right
  // after. (Interrupts would be off from the second wait to the end of the
  // access; the emulated machine has no interrupts that could intervene.)
  void waitForRetrace();
  pc::FarPtr at(uint16_t offset) const { return pc::FarPtr{segment_, offset}; }

  pc::Machine& machine_;
  uint16_t segment_;
  uint16_t retracePort_;
};

// INT 10h 0Fh: the video mode, the column count and the active page.
struct ModeInfo {
  uint8_t mode = 0;
  uint8_t columns = 0;
  uint8_t activePage = 0;
};
ModeInfo videoMode(pc::Machine& machine);

// INT 10h 03h: the cursor of a page, 0-based as the BIOS keeps it.
struct CursorPosition {
  uint8_t row = 0;
  uint8_t column = 0;
};
CursorPosition cursorOf(pc::Machine& machine, uint8_t page);

// A page parameter: -1 stands for the active page.
uint8_t resolvePage(int16_t page, const ModeInfo& mode);

// The segment of a display page: page x (page size / 16) paragraphs after
// the video segment, with the page size from the BIOS data area.
uint16_t pageSegment(pc::Machine& machine, uint16_t videoSegment, int page);

// The offset of the cell at a 1-based row and column in rows of `columns`
// cells, wrapped to 16 bits as the 8086 computes it.
inline uint16_t cellOffset(int row, int column, int columns) {
  return static_cast<uint16_t>((row - 1) * kBytesPerCell * columns + (column - 1) * kBytesPerCell);
}

// The video segment and retrace port found by DetectMonitor, which runs
// first when the segment is still unset.
struct Detected {
  uint16_t segment;
  uint16_t retracePort;
};
Detected detectedVideo();

// True when an EGA or VGA answers the EGA information call (INT 10h
// AH = 12h, BL = 10h comes back with BL changed).
bool egaAnswers(pc::Machine& machine);

// The adapter test of the routines that do without DetectMonitor: B000h
// when the BIOS CRT controller port is 3B4h, otherwise B800h, and on B800h
// the retrace wait on 3DAh when no EGA or VGA answers.
struct OwnAdapter {
  uint16_t segment;
  uint16_t retracePort;
  bool monochrome;
};
OwnAdapter ownAdapterTest(pc::Machine& machine);

// Hides the mouse pointer for the life of the object and shows it again
// after: the plain-named routines do this around their screen access.
class MousePointerHidden {
 public:
  MousePointerHidden();
  ~MousePointerHidden();
  MousePointerHidden(const MousePointerHidden&) = delete;
  MousePointerHidden& operator=(const MousePointerHidden&) = delete;
};

// The pacing cost of one drawing call; nothing is charged for a call that
// moved no cell.
void chargeDrawing(pc::Machine& machine, long cells);

}  // namespace toolkit::detail
