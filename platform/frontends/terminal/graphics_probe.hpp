// Asking the controlling terminal, before a program starts, whether it can
// show graphics screens as pictures: the launcher does it for a graphical
// program, to choose between the terminal and a message, and hands the
// answer to the terminal host.
#pragma once

#include <cstdint>

#include "platform/frontends/terminal/graphics_detect.hpp"

namespace terminal {

// How long the terminal may take to answer. Terminals answer the device
// attributes at once, so this is only reached on a link that is very slow
// or a terminal that does not answer at all.
inline constexpr uint64_t kProbeTimeoutMicros = 1'000'000;

// Sends graphicsQueries() to /dev/tty in raw mode, reads the answers until
// the device attributes come (or kProbeTimeoutMicros pass), and gives the
// terminal back as it was, with late answers drained (TtySession::leave).
// Nothing is drawn. The protocol follows SK_GRAPHICS when set (with
// SK_GRAPHICS=none nothing is asked), else the answers; the cell size is
// the terminal's report, else the kernel's pixel size of the window. With
// no terminal, or one already in use by this process, the protocol is
// none. Never throws.
GraphicsSupport probeGraphics(const EnvLookup& env);

}  // namespace terminal
