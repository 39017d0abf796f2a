// The toolkit's program-wide state: what DetectMonitor found (the monitor
// code, the video segment, the retrace port) and whether InitMouse found a
// mouse driver. It lives in the running program's run-time, so every
// program (and every test, which makes a new run-time) starts with it at
// zero, exactly as the state of a freshly loaded program would be.
#pragma once

#include <cstdint>

#include "platform/console/runtime.hpp"
#include "platform/pc/machine.hpp"

namespace toolkit::detail {

struct ToolkitState {
  int16_t monitor = 0;        // the code DetectMonitor returned; 0 until it ran
  uint16_t videoSegment = 0;  // B000h or B800h; 0 until DetectMonitor ran
  uint16_t retracePort = 0;   // 3DAh on a CGA, otherwise 0 (no retrace wait)
  uint8_t mousePresent = 0;   // FFh once InitMouse found a driver
};

inline ToolkitState& state() { return console::rt().local<ToolkitState>(); }
inline pc::Machine& machine() { return console::rt().machine(); }

}  // namespace toolkit::detail
