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

// Drawing in the graphics modes: a fixed cost per drawing call and a cost
// per pixel written, so a chart builds up on the screen over a fraction of
// a second instead of appearing at once (a full-screen fill takes about
// 80 ms, a line across the screen 0.2 ms, a character cell 0.06 ms).
inline constexpr double kGraphicsCallMicros = 25;
inline constexpr double kGraphicsPixelMicros = 0.25;

// One transcendental function of the run-time (SIN, COS, ATN, SQR, EXP,
// LOG) in software floating point, as a PC without a maths coprocessor
// computed it. The spiral and the flying tiles spend their time here rather
// than in drawing.
inline constexpr double kFloatFunctionMicros = 2500;

// One read or write of an I/O port on the ISA bus. This is not scaled by
// --speed: loops that poll a port (the retrace wait, the timer wait, the
// Hercules probe) measure time by it.
inline constexpr uint64_t kPortMicros = 1;

// The host is told that time passed at most this often while a program
// spins on ports, so that a real-time frontend can present and sleep.
inline constexpr uint64_t kHostNotifyMicros = 1000;

}  // namespace pc::pacing
