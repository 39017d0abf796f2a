// Chart text: strings drawn from the stroke glyphs of the current font
// (FontTable slot CurrentFont) at any scale and angle, upright or slanted,
// with an optional drop shadow, and a vertical variant that can turn each
// glyph by a quarter.
//
// Common rules:
// - (x, y) is the top-left corner of the first character's design grid.
// - Characters advance by CharPixels along the text direction, whatever
//   the scale: the caller chooses the cell and the scale together.
// - Angles are degrees, counter-clockwise, 0 = left to right (through the
//   library's pi, support.hpp).
// - A scale below 0.001 (0 included) draws at 1.0. A scale s with
//   floor(1000 s) above 1401 in DrawText (1.5, not 1.4), or above 1000 in
//   DrawRotatedText (after its reduction), sets the large-text flag, which
//   thickens the strokes (drawchar.hpp).
// - Colour bit 7 (128) asks for a shadow, drawn first in ShadowColour
//   offset by (round(0.6 s + 1), round(0.3 s + 1)); the text itself is
//   drawn in the colour without that bit.
// - Characters outside codes 31..126 have no glyph: they draw nothing and
//   advance like a blank.
// Neither routine changes anything but pixels; an empty text draws
// nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace charts {

// Text along `angle`: upright horizontal text (angle 0 and CharSlant 90)
// takes the box painter DrawGlyph, anything else DrawGlyphRotated. Colour:
// bits 0-6 the colour, bit 7 the shadow.
void DrawText(int16_t x, int16_t y, std::string_view text, int16_t angle, int16_t colour, double scale);

// Text for vertical captions: the scale is 0.7 of the one asked for,
// except in the full-resolution modes (VideoMode 2, 5, 8). Characters are
// drawn upright with DrawGlyph for colours up to 255; colours 256-511 turn
// each glyph to read top to bottom and colours from 512 to read bottom to
// top (the colour is then the value AND 255, with the same bit-7 shadow
// rule). With angle -90 the characters stack downwards.
void DrawRotatedText(int16_t x, int16_t y, std::string_view text, int16_t angle, int16_t colour, double scale);

}  // namespace charts
