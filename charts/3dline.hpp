// The ribbon painter of the three-dimensional line chart (line3): one piece
// of a series' ribbon, from the previous point to this one.
#pragma once

#include <cstdint>
#include <string_view>

namespace charts {

// Piece `point` (0-based) of the ribbon in row `row` along the first floor
// axis of the box of axis3.hpp. The row is GroupWidth (gw) deep, points are
// BarWidth (bw) apart across the screen. With dx = round(gw sR), dy =
// round(gw cR), the floor of the row's front edge at yF = round(B + gw row cR
// + dy), this point's front corner at x1 = L + bw point - (row + 1) dx and
// height y1 = round((row + 1) dy + B - ValueHeight3D(value) + 1), and the
// previous one's at x0 = x1 - bw, y0 (from previousValue):
// - from point 1 on, the top face from the previous point to this one and
//   the front face down to the floor, each black with a white outline and
//   painted with the tile;
// - always, the end face at this point, painted likewise; the next piece
//   covers it, so only the last point of a ribbon keeps its end face.
// A face too flat to have an inside is left black (chartkit.hpp, paintFace).
void DrawRibbonSegment3D(int16_t point, int16_t row, float value, float previousValue, std::string_view tile);

}  // namespace charts
