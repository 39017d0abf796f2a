#include "charts/setvideo.hpp"

#include "charts/support.hpp"
#include "platform/console/runtime.hpp"
#include "platform/pc/bios_data.hpp"
#include "platform/pc/machine.hpp"

namespace charts {
namespace {

// INT 10h functions and the answers the probes look for.
constexpr uint16_t kReadDisplayCombination = 0x1A00;
constexpr uint8_t kDisplayCombinationSupported = 0x1A;
constexpr uint8_t kDisplayVgaMonochrome = 7;
constexpr uint8_t kDisplayVgaColour = 8;
constexpr uint8_t kAlternateSelect = 0x12;
constexpr uint8_t kEgaInformation = 0x10;
// Switch settings with bits 1 and 2 set: the EGA drives a standard colour
// display, exactly as a CGA would.
constexpr uint8_t kSwitchColourDisplay = 0x06;
// EGA information: BH = 0 when the EGA runs its colour display.
constexpr uint8_t kEgaColourAnswer = 0;
constexpr uint8_t kHerculesDriverCheck = 0xEF;
constexpr uint8_t kHerculesNoAnswer = 0xFF;

// The low byte of the monochrome CRT controller port 3B4h.
constexpr uint8_t kMonoCrtLow = 0xB4;
// A Hercules card toggles bit 7 of its status port with its vertical sync;
// 32768 reads span more than one of its frames, so a bit that never changes
// in that many reads belongs to a plain monochrome adapter.
constexpr int kHerculesProbeReads = 32768;

// Run-time screen modes entered for the codes.
constexpr int kScreenEgaMono = 10;
constexpr int kScreenHercules = 3;
constexpr int kScreenCga = 1;
constexpr int kScreenEga = 9;
constexpr int kScreenCgaHigh = 2;
constexpr int kScreenVgaMono = 11;
constexpr int kScreenVga = 12;
constexpr int kScreen256 = 13;
constexpr int kColourSwitchOff = 0;

bool herculesStatusToggles(pc::Machine& m) {
  const uint8_t first = m.in(pc::kMonoStatusPort)&pc::kStatusHerculesSync;
  for (int i = 0; i < kHerculesProbeReads; ++i) {
    if ((m.in(pc::kMonoStatusPort)&pc::kStatusHerculesSync) != first) return true;
  }
  return false;
}

}  // namespace

void DetectAdapter(int16_t& adapter, int16_t& memory) {
  pc::Machine& m = console::rt().machine();
  memory = 0;

  pc::Registers dcc = pc::Registers::withAx(kReadDisplayCombination);
  m.interrupt(pc::vec::kVideo, dcc);
  if (dcc.ax.lo() == kDisplayCombinationSupported &&
      (dcc.bx.lo() == kDisplayVgaMonochrome || dcc.bx.lo() == kDisplayVgaColour)) {
    adapter = dcc.bx.lo();
    return;
  }

  pc::Registers ega = pc::Registers::withAh(kAlternateSelect);
  ega.bx.setLo(kEgaInformation);
  m.interrupt(pc::vec::kVideo, ega);
  if (ega.bx.lo() != kEgaInformation) {
    if ((ega.cx.lo() & kSwitchColourDisplay) == kSwitchColourDisplay) {
      adapter = video::kCga;
      return;
    }
    memory = static_cast<int16_t>(ega.bx.lo() + 1);
    adapter = ega.bx.hi() == kEgaColourAnswer ? video::kEgaColour : video::kEgaMonochrome;
    return;
  }

  const auto crtLow = static_cast<uint8_t>(m.bios().crtPort());  // the byte at 0040h:0063h
  if (crtLow != kMonoCrtLow) {
    adapter = video::kCga;
    return;
  }
  adapter = herculesStatusToggles(m) ? video::kHercules : video::kMonochromeText;
}

int16_t HerculesDriverPresent() {
  pc::Registers r = pc::Registers::withAh(kHerculesDriverCheck);
  r.dx.setLo(kHerculesNoAnswer);
  console::rt().machine().interrupt(pc::vec::kVideo, r);
  return r.dx.lo() == kHerculesNoAnswer ? 0 : -1;
}

void SetVideoMode() {
  console::Runtime& run = console::rt();
  int16_t& code = block()[VideoMode];
  switch (code) {
    case video::kEgaMonochrome:
      run.screen(kScreenEgaMono);
      code = video::kEgaColour;
      break;
    case video::kHercules: run.screen(kScreenHercules, kColourSwitchOff); break;
    case video::kMonochromeText:
      run.cls();
      run.printLine("Graphics adapter required.");
      run.end();
    case video::kCga: run.screen(kScreenCga, kColourSwitchOff); break;
    case video::kEgaColour: run.screen(kScreenEga); break;
    case video::kCgaHigh: run.screen(kScreenCgaHigh, kColourSwitchOff); break;
    case video::kVgaMonochrome:
      run.screen(kScreenVgaMono);
      code = video::kVgaColour;
      break;
    case video::kVgaColour: run.screen(kScreenVga); break;
    case video::kMcga256: run.screen(kScreen256); break;
    default: break;
  }
}

}  // namespace charts
