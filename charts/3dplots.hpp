// Surface plots: a grid of heights z = f(row, column) drawn as a solid seen
// obliquely from above, as a mesh of coloured patches or as a field of
// coloured columns. Hidden parts are handled by drawing order alone: the
// cells are filled shapes drawn from the back of the floor to the front,
// so nearer ones cover farther ones. There is no scale and there are no
// labels; a height of 100 stands PlotHeight pixels above the floor, and
// heights are not clipped. The projection and the plot box: axis3g.hpp,
// graph3.hpp.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console/array.hpp"

namespace charts {

// Draws heights(i, j), i = 1..nx (rows), j = 1..ny (columns), nx and ny the
// upper bounds of the two dimensions (index 0 is never drawn):
// 1. SetViewAngles(ViewRotation, ViewElevation); DrawSurfaceAxes; DrawTitle.
// 2. GroupWidth = PlotWidth \ nx and BarWidth = PlotWidth \ ny, each one
//    less for the mesh.
// 3. columnMode -1: a column for every grid point, (i, j) in the colour
//    cellColours((i - 1) ny + j). Any other value: the mesh of (nx - 1)
//    (ny - 1) patches, the one between rows i, i + 1 and columns j - 1, j
//    in cellColours((i - 1) (ny - 1) + j - 1) (numbered row by row).
// Drawing order: rows and columns in increasing order, which runs from the
// back of the floor to the front for view angles of 0 to 90 degrees. For
// an angle beyond 90 degrees either way (taken modulo 360) the floor comes
// nearer the other way along its axis, and that axis is walked backwards,
// so that the cells are still drawn from back to front (a column still
// shows its faces toward row + 1 and column + 1).
// The plot box stays set afterwards, and GroupWidth and BarWidth hold the
// cell sizes. The caller keeps a colour array large enough (a smaller one
// stops the program with "Subscript out of range") and, for the mesh, a
// grid of at least 2 x 2; a grid with a zero bound stops it with "Division
// by zero".
void DrawSurfacePlot(const console::Array<float>& heights, std::string_view title,
                     const console::Array<int16_t>& cellColours, int16_t columnMode);

// Whether a view angle (degrees) walks its floor axis backwards: an angle
// that lies more than 90 degrees from 0 once taken into -180..180.
bool walksBackwards(int16_t angle);

}  // namespace charts
