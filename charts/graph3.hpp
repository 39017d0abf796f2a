// The cells of a surface plot: one four-sided patch of the mesh, or one
// column, each a set of filled faces (FillQuadrilateral, fillpoly.hpp).
//
// They use the plot box and the view-angle factors of axis3g.hpp, and the
// cell sizes gw = GroupWidth (along a row step) and bw = BarWidth (along a
// column step), which DrawSurfacePlot sets. Grid point (i, j) with height z
// lies at
//   x = L - i gw sR + j bw sE,  y = B + (i - 1) gw cR + j bw cE - Hp z / 100,
// rounded (halves to even); the row term of x takes i where that of y
// takes i - 1, so the surface sits one row step to the left of the frame.
// The view-angle factors are doubles: a patch takes the cell steps gw sR,
// gw cR, bw sE and bw cE as singles and works in single precision, a
// column works out its corners in double precision. A coordinate outside
// the 16-bit range, a NaN height included, stops the program with
// "Overflow".
#pragma once

#include <cstdint>

namespace charts {

// The patch between grid points (row, column), (row, column - 1), (row + 1,
// column) and (row + 1, column - 1), lifted by their heights z, zLeft,
// zNext and zNextLeft: filled in `colour` and outlined as FillQuadrilateral
// does (in colour 15 unless EdgeInFillColour).
void DrawSurfacePatch(int16_t row, int16_t column, float z, float zLeft, float zNext, float zNextLeft, int16_t colour);

// A column of height z standing on the floor cell in front of grid point
// (row, column): its front face (toward row + 1), its side face (toward
// column + 1) and its top, each filled and outlined in `colour`
// (EdgeInFillColour is set for the column and put back afterwards). On the
// monochrome screens (VideoMode 2 and 6), whose faces are black with white
// outlines, two black lines then mark the front edges of the top.
void DrawSurfaceColumn(int16_t row, int16_t column, float z, int16_t colour);

}  // namespace charts
