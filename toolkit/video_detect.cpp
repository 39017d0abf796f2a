#include "toolkit/video_detect.hpp"

#include "toolkit/toolkit_state.hpp"
#include "toolkit/video_access.hpp"

namespace toolkit {
namespace {

// A Hercules card toggles bit 7 of its status port with its vertical sync;
// a plain monochrome adapter keeps it still. 32768 reads span more than one
// frame of the Hercules card.
constexpr int kHerculesProbeReads = 32768;

// The display combination call answers AL = 1Ah when it is supported.
constexpr uint8_t kDisplayCombinationSupported = 0x1A;
constexpr uint8_t kDccVgaMonochrome = 7;
constexpr uint8_t kDccVgaColour = 8;

// EGA switch settings (CL AND 6) of 6 mean a standard colour display, which
// the EGA drives as a CGA.
constexpr uint8_t kSwitchDisplayMask = 0x06;
constexpr uint8_t kEgaColourMode = 0;
constexpr uint8_t kEgaMonochromeMode = 1;

constexpr int16_t kTextRows = 25;

bool herculesStatusToggles(pc::Machine& m) {
  const uint8_t first = m.in(pc::kMonoStatusPort)&pc::kStatusHerculesSync;
  for (int i = 0; i < kHerculesProbeReads; ++i) {
    if ((m.in(pc::kMonoStatusPort)&pc::kStatusHerculesSync) != first) return true;
  }
  return false;
}

int16_t classify(pc::Machine& m, detail::ToolkitState& s) {
  const bool monoPort = m.bios().crtPort() == pc::kMonoCrtPort;
  if (monoPort) {
    s.videoSegment = pc::kMonoSegment;
    if (herculesStatusToggles(m)) return monitor::kHercules;
  }

  pc::Registers dcc = pc::Registers::withAh(detail::video_fn::kDisplayCombination);
  m.interrupt(pc::vec::kVideo, dcc);
  if (dcc.ax.lo() == kDisplayCombinationSupported &&
      (dcc.bx.lo() == kDccVgaMonochrome || dcc.bx.lo() == kDccVgaColour)) {
    return static_cast<int16_t>(dcc.bx.lo() - 1);
  }

  pc::Registers ega = pc::Registers::withAh(detail::video_fn::kAlternateSelect);
  ega.bx.setLo(detail::video_fn::kEgaInfoSubfunction);
  m.interrupt(pc::vec::kVideo, ega);
  if (ega.bx.lo() != detail::video_fn::kEgaInfoSubfunction &&
      (ega.cx.lo() & kSwitchDisplayMask) != kSwitchDisplayMask) {
    if (ega.bx.hi() == kEgaColourMode) return monitor::kEgaColour;
    if (ega.bx.hi() == kEgaMonochromeMode) return monitor::kEgaMonochrome;
  }

  if (monoPort) return monitor::kMonochrome;
  s.retracePort = pc::kColourStatusPort;
  return monitor::kCga;
}

}  // namespace

int16_t DetectMonitor() {
  detail::ToolkitState& s = detail::state();
  if (s.monitor != 0) return s.monitor;
  pc::Machine& m = detail::machine();
  s.videoSegment = pc::kColourSegment;
  s.retracePort = 0;
  s.monitor = classify(m, s);
  return s.monitor;
}

void GetVideoInfo(int16_t& mode, int16_t& page, int16_t& pageSize, int16_t& rows, int16_t& columns) {
  pc::Machine& m = detail::machine();
  const detail::ModeInfo info = detail::videoMode(m);
  mode = info.mode;
  page = info.activePage;
  columns = info.columns;
  pageSize = static_cast<int16_t>(m.bios().pageSize());
  const bool fixedRows = m.bios().crtPort() == pc::kMonoCrtPort || !detail::egaAnswers(m);
  rows = fixedRows ? kTextRows : static_cast<int16_t>(m.bios().rowsMinusOne() + 1);
}

}  // namespace toolkit
