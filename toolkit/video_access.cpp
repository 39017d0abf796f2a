#include "toolkit/video_access.hpp"

#include <algorithm>
#include <climits>

#include "toolkit/input.hpp"
#include "toolkit/toolkit_state.hpp"
#include "toolkit/video_detect.hpp"

namespace toolkit::detail {
namespace {

// A retrace comes every 64 microseconds and the longest stretch with bit 0
// set, the vertical retrace, lasts about 1.3 ms; one read of the port takes
// about a microsecond. A port that does not change within this many reads
// is not a working status port (for example PrintAt told to wait on a
// monochrome machine, where nothing answers at 3DAh and every read gives
// FFh), and the access goes ahead instead of hanging the program.
constexpr int kRetraceWaitLimit = 4096;

}  // namespace

void VideoMemory::waitForRetrace() {
  if (retracePort_ == 0) return;
  for (int i = 0; i < kRetraceWaitLimit && (machine_.in(retracePort_)&pc::kStatusRetrace) != 0; ++i) {
  }
  for (int i = 0; i < kRetraceWaitLimit && (machine_.in(retracePort_)&pc::kStatusRetrace) == 0; ++i) {
  }
}

uint16_t VideoMemory::loadCell(uint16_t offset) {
  waitForRetrace();
  pc::Memory& m = machine_.memory();
  // Byte by byte, so a cell at offset FFFFh wraps inside the segment.
  const uint8_t character = m.read8(at(offset));
  const uint8_t attribute = m.read8(at(offset) + 1);
  return static_cast<uint16_t>(character | (attribute << 8));
}

uint8_t VideoMemory::loadByte(uint16_t offset) {
  waitForRetrace();
  return machine_.memory().read8(at(offset));
}

void VideoMemory::storeCell(uint16_t offset, uint16_t cell) {
  waitForRetrace();
  pc::Memory& m = machine_.memory();
  m.write8(at(offset), lowByte(cell));
  m.write8(at(offset) + 1, static_cast<uint8_t>(cell >> 8));
}

void VideoMemory::storeByte(uint16_t offset, uint8_t value) {
  waitForRetrace();
  machine_.memory().write8(at(offset), value);
}

void VideoMemory::putChar(uint16_t offset, uint8_t character, int16_t colour) {
  if (charactersOnly(colour)) {
    storeByte(offset, character);
  } else {
    storeCell(offset, static_cast<uint16_t>(character | (lowByte(colour) << 8)));
  }
}

ModeInfo videoMode(pc::Machine& machine) {
  pc::Registers r = pc::Registers::withAh(video_fn::kGetMode);
  machine.interrupt(pc::vec::kVideo, r);
  return ModeInfo{r.ax.lo(), r.ax.hi(), r.bx.hi()};
}

CursorPosition cursorOf(pc::Machine& machine, uint8_t page) {
  pc::Registers r = pc::Registers::withAh(video_fn::kGetCursor);
  r.bx.setHi(page);
  machine.interrupt(pc::vec::kVideo, r);
  return CursorPosition{r.dx.hi(), r.dx.lo()};
}

uint8_t resolvePage(int16_t page, const ModeInfo& mode) {
  return page == kActivePage ? mode.activePage : lowByte(page);
}

uint16_t pageSegment(pc::Machine& machine, uint16_t videoSegment, int page) {
  constexpr int kBytesPerParagraph = 16;
  const int paragraphs = machine.bios().pageSize() / kBytesPerParagraph;
  return static_cast<uint16_t>(videoSegment + page * paragraphs);
}

Detected detectedVideo() {
  ToolkitState& s = state();
  if (s.videoSegment == 0) DetectMonitor();
  return Detected{s.videoSegment, s.retracePort};
}

bool egaAnswers(pc::Machine& machine) {
  pc::Registers r = pc::Registers::withAh(video_fn::kAlternateSelect);
  r.bx.setLo(video_fn::kEgaInfoSubfunction);
  machine.interrupt(pc::vec::kVideo, r);
  return r.bx.lo() != video_fn::kEgaInfoSubfunction;
}

OwnAdapter ownAdapterTest(pc::Machine& machine) {
  if (machine.bios().crtPort() == pc::kMonoCrtPort) return OwnAdapter{pc::kMonoSegment, 0, true};
  const uint16_t port = egaAnswers(machine) ? 0 : pc::kColourStatusPort;
  return OwnAdapter{pc::kColourSegment, port, false};
}

MousePointerHidden::MousePointerHidden() { HideMouse(); }
MousePointerHidden::~MousePointerHidden() { ShowMouse(); }

void chargeDrawing(pc::Machine& machine, long cells) {
  if (cells <= 0) return;
  machine.chargeDrawing(static_cast<int>(std::min<long>(cells, INT_MAX)));
}

}  // namespace toolkit::detail
