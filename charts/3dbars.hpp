// The bar painter of the three-dimensional bar chart (bars3): one solid
// bar standing on the floor of the box of axis3.hpp.
#pragma once

#include <cstdint>
#include <string_view>

namespace charts {

// The bar at grid position `row` along the first floor axis and `column`
// along the second, GroupWidth (gw) deep and BarWidth (bw) wide, as high as
// ValueHeight3D(value) - 1 above its floor corners. With L, B the back
// corner of the floor and the view-angle factors, corners rounded after each
// step:
//   A = (L - gw (row + 1) sR + bw column sE, B + gw row cR + bw column cE),
//   B' = A + bw (sE, cE), C = B' + gw (sR, -cR);
// the front face (A to B'), the side face (B' to C) with a white line up its
// back edge, and the top, each black with a white outline
// (FillQuadrilateral), so the bar covers whatever was drawn behind it; then,
// unless the tile holds four zero bytes in a row (a black tile), the three
// faces are painted with the tile from just inside the front corner B'. A
// face too flat to have an inside is left black (chartkit.hpp, paintFace).
void DrawBar3D(int16_t row, int16_t column, float value, std::string_view tile);

}  // namespace charts
