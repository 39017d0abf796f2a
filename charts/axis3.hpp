// The open box of the three-dimensional bar and line charts, seen
// obliquely from above: a floor, two back walls meeting in a vertical back
// edge, and the value axis rising from the back corner of the floor.
//
// L = PlotLeft and B = PlotBottom are the screen position of the back
// corner of the floor, W = PlotWidth the length of each floor edge, H =
// PlotHeight the height of the walls. With sR, cR, sE, cE the view-angle
// factors (SetViewAngles), a point d pixels along the first floor axis, e
// along the second and h high is drawn at (L - d sR + e sE, B + d cR + e cE
// - h). PlotLeft 0 asks for the default box of the screen mode:
//
// | VideoMode | L   | B   | W   | H   |
// |-----------|-----|-----|-----|-----|
// | 2 or 5    | 320 | 150 | 190 | 100 |
// | 8         | 320 | 200 | 220 | 170 |
// | 6         | 320 | 80  | 140 | 70  |
// | any other | 175 | 90  | 95  | 70  |
//
// The charts set PlotLeft back to 0 when they finish. The value scale is
// the caller's (YAxisMax, YAxisMin, YAxisStep, as for the flat charts); a
// range without one whole step stops the program with "Division by zero".
#pragma once

#include <cstdint>

namespace charts {

// Fills in the default box when PlotLeft is 0, then draws from (L, B) the
// value axis up to (L, B - H) and the two floor axes to (L + W sE, B + W
// cE) and (L - W sR, B + W cR), in the current colour.
void DrawAxisFrame3D();

// The whole box:
// 1. DrawAxisFrame3D;
// 2. with ShowTicks set, value grid lines across both back walls, from the
//    top of the walls down every H \ n pixels, n the number of steps
//    (YAxisMax - YAxisMin) \ YAxisStep;
// 3. DrawValueLabels(-1), the value labels moved out by the depth;
// 4. with DrawFrame set, the outer edges as one line: the top of the right
//    wall, down its far edge, the two front edges of the floor to the front
//    corner and back, up the far edge of the left wall and along its top;
// 5. with DrawFrame set, the walls painted: with ShowTicks set one band of
//    each wall per grid interval with AxisTiles(3), otherwise each wall whole
//    with AxisTiles(1); then, with FillPlotArea also set, the floor with
//    AxisTiles(2).
void DrawAxes3D();

// The height in pixels of data value v above the floor: PlotHeight (v -
// YAxisMin) / (YAxisMax - YAxisMin), single precision. A range of 0 stops
// the program with "Division by zero".
float ValueHeight3D(float v);

}  // namespace charts
