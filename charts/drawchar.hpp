// The three glyph painters behind the chart text routines. A glyph is a
// string of byte pairs from the current font slot, one pair per stroke;
// each byte is a point of the 16 x 16 design grid (low four bits the
// column, high four bits the row). Grid point (gx, gy) of a glyph drawn at
// (x, y) with scale s lands at (x + round(gx s), y + round(gy s)) before
// any shear or turn (rounding halves to even). Strokes are thickened by t
// extra pixels:
//
// | routine          | base          | HeavyText adds   | large flag adds   |
// |------------------|---------------|------------------|-------------------|
// | DrawGlyph        | floor(s - .1) | floor(s) \ 3 + 1 | floor(s) \ 10 + 1 |
// | DrawGlyphRotated | floor(s - .5) | floor(s) \ 3 + 1 | floor(s / 10) + 1 |
// | DrawGlyphTurned  | floor(s - .5) | floor(s) \ 3 + 1 | floor(s) \ 10 + 1 |
//
// (\ is integer division; DrawGlyphRotated keeps t as a real number.)
//
// The painters are the text routines' helpers: they read FontTable at
// (charIndex, CurrentFont), which must lie inside the table ("Subscript out
// of range" otherwise), and they check nothing else. A trailing odd byte
// of a glyph is ignored; an empty glyph draws nothing. A scale whose
// products have no 16-bit value stops the program with "Overflow".
#pragma once

#include <cstdint>

namespace charts {

// Upright: every stroke is the filled box spanned by its two points,
// widened by t to the right and downwards, in `colour`.
void DrawGlyph(int16_t x, int16_t y, int16_t charIndex, int16_t colour, double scale, int16_t large);

// Sheared by the sine of the text angle (a point keeps its own coordinate
// and is displaced by the other one times the sine), or, for horizontal
// text (sine 0), slanted by CharSlant: x moves by -cos(CharSlant) times y,
// so slant 60 leans the top of each glyph right by half its height. Each
// stroke is round(t) + 1 one-pixel lines.
void DrawGlyphRotated(int16_t x, int16_t y, double sine, int16_t charIndex, int16_t colour, double scale,
                      int16_t large);

// A quarter turn: the design row becomes the screen column and the design
// column the screen row. A non-zero direction turns the glyph so that its
// baseline runs upwards (it reads bottom to top); direction 0 so that it
// runs downwards.
void DrawGlyphTurned(int16_t x, int16_t y, int16_t charIndex, int16_t colour, double scale, int16_t large,
                     int16_t direction);

}  // namespace charts
