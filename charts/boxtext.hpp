// Short framed messages on the graphics screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace charts {

// Draws `text` (lines separated by "_": k separators give k + 1 lines,
// empty ones included) inside a cleared, framed box. The box is (longest
// line + 2) x CharSize wide and (lines + 1) x CharSize high (CharSize, the
// size asked for, not CharPixels).
// - colours: frame colour colours \ 1024 (when that is 0: the text colour
//   MOD 16), text colour colours MOD 1024 (bit 7 gives a shadow). Drawing
//   the same message again with colours 0 erases it.
// - place: 0 centres the box on the screen, 1 puts it at the left edge, 2
//   at the right edge.
// - height: in, the box centre in percent of the screen height (the
//   product with the height is 16-bit: at most 93 on 350 lines, 68 on 480,
//   163 on 200, "Overflow" beyond); out, the box's top y.
// - align: 0 lines left-aligned, 1 centred, 2 (or anything else) right.
// - frame: the frame thickness minus one.
// Screen figures by VideoMode: height 350 and centre x 320 in modes 2 and
// 5, 480 and 320 in mode 8, 200 and 320 in mode 6, 200 and 160 otherwise.
// The box is clipped by the screen.
void DrawBoxedText(std::string_view text, int16_t colours, int16_t place, int16_t& height, int16_t align,
                   int16_t frame);

}  // namespace charts
