// Filled four-cornered faces: the sides of three-dimensional bars, ribbons,
// surface patches and area segments.
#pragma once

#include <cstdint>

namespace charts {

// Fills the quadrilateral with corners V1..V4 whose outline runs V1-V2-V4
// on one side and V1-V3-V4 on the other, column by column between the two
// chains of edges, and outlines it. Fill colour colour MOD 16; outline
// colour 15, or the fill colour when EdgeInFillColour is set. On the
// monochrome screens (VideoMode 2 and 6) faces are black with white
// outlines whatever EdgeInFillColour says.
//
// Two integer steppers (stepper.hpp) walk the chains from V1, setting every
// pixel they visit in the outline colour: chain A along V1-V2 then V2-V4,
// chain B along V1-V3 then V3-V4. Each round advances A, then B, until its
// x changes (a chain moves on to its second edge when the first ends), then
// draws a line in the fill colour between the two; the next round sets the
// two points in the outline colour again before stepping on. The face is
// done when either chain's second edge ends. Corners are not checked: a
// twisted or degenerate quadrilateral fills whatever lies between the
// chains.
void FillQuadrilateral(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4, int16_t y4,
                       int16_t colour);

}  // namespace charts
