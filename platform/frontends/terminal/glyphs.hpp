// Fallback glyphs for terminals that cannot show Unicode: the DEC
// line-drawing set (selected with ESC ( 0), and then plain ASCII
// look-alikes for every CP437 code.
#pragma once

#include <cstdint>

namespace terminal {

// The byte that shows the CP437 code's glyph while the DEC line-drawing
// set is selected, or 0 when the set has nothing like it. Double and mixed
// box lines become the single lines of the same shape (the set has only
// single lines); the shades all become its checkerboard.
char decGraphicFor(uint8_t code);

// A printable ASCII character (32-126) that stands for the CP437 code:
// the code itself for 32-126, a blank for 0 and 255, the nearest letter for
// the accented and Greek letters, + - | for box lines, # for blocks.
char asciiFor(uint8_t code);

}  // namespace terminal
