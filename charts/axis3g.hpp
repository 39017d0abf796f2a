// The frame of a surface plot: its plot box, seen obliquely from above.
//
// The floor is a parallelogram with its back corner at (L, B) = (PlotLeft,
// PlotBottom): the row axis runs W pixels toward (L - W sR, B + W cR), the
// column axis toward (L + W sE, B + W cE), heights go straight up, Hp
// pixels for a height of 100 (sR, cR, sE, cE: the sines and cosines of
// ViewRotation and ViewElevation, support.hpp). The box is always set by
// VideoMode, whatever the caller left there:
//
// | VideoMode | L   | B   | W   | Hp  |
// |-----------|-----|-----|-----|-----|
// | 2 or 5    | 320 | 150 | 190 | 100 |
// | 8         | 320 | 225 | 240 | 170 |
// | 6         | 320 | 80  | 140 | 70  |
// | any other | 175 | 90  | 95  | 70  |
//
// Both routines read the view-angle factors as SetViewAngles left them and
// draw in the current colour.
#pragma once

namespace charts {

// Sets PlotLeft, PlotBottom, PlotWidth and PlotHeight from the table and
// draws three 10-pixel direction marks from the front corner P = (round(L
// - W sR), round(B + W cR)) at the end of the row axis: straight up, along
// the column axis and back along the row axis.
void DrawSurfaceAxisFrame();

// The frame routine; then, when DrawFrame is set, the whole box but its
// front: the back vertical edge from (L, B) up Hp pixels, the floor's four
// edges, the two back walls' top edges and the verticals at the far ends of
// the row and column axes.
void DrawSurfaceAxes();

}  // namespace charts
