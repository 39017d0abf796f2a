/*
 * Reduces an attribute byte to a monochrome look, ignoring the blink bit and testing the special
 * colour pairs before the general case.
 */
#include "platform/pc/display.hpp"

namespace pc {

MonoLook monoLook(uint8_t attribute) {
  const uint8_t fg = attribute & 0x07;
  const uint8_t bg = (attribute >> 4) & 0x07;
  const bool bright = (attribute & 0x08) != 0;
  if (fg == 0 && bg == 0) return MonoLook{0, 0, false};  // not displayed
  if (fg == 0 && bg == 7) return MonoLook{0, 1, false};  // reverse video
  if (fg == 1 && bg == 0) return MonoLook{static_cast<uint8_t>(bright ? 2 : 1), 0, true};
  // Other backgrounds are dropped: 1Eh shows as bright text on black.
  return MonoLook{static_cast<uint8_t>(bright ? 2 : 1), 0, false};
}

}  // namespace pc
