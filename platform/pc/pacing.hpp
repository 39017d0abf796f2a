// What drawing costs in emulated time. On the PCs these programs were
// written for, writing video memory took time, and several screen effects
// rely on it: they have no waits of their own. Every toolkit call that
// writes video memory therefore charges a fixed cost per call plus a cost
// per cell (docs/pacing.md has the figures and how they were chosen).
// --speed=N multiplies these costs; --speed=0 turns pacing off.
#pragma once

#include <cstdint>

namespace pc::pacing {

inline constexpr uint64_t kVideoCallMicros = 240;  // entering a routine, computing the start offset
inline constexpr uint64_t kVideoCellMicros = 4;    // one cell moved

// One read or write of an I/O port on the ISA bus. This is not scaled by
// --speed: loops that poll a port (the retrace wait, the timer wait, the
// Hercules probe) measure time by it.
inline constexpr uint64_t kPortMicros = 1;

// The host is told that time passed at most this often while a program
// spins on ports, so that a real-time frontend can present and sleep.
inline constexpr uint64_t kHostNotifyMicros = 1000;

}  // namespace pc::pacing
