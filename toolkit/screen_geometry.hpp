// The text screen as the toolkit's components see it: 80 columns, the
// mouse driver's 8 x 8 pixels per text cell (7 pixel rows on a screen of
// compressed rows), and the attribute of the shadow beside a box.
#pragma once

#include <cstdint>

namespace toolkit {

inline constexpr int kScreenColumns = 80;
// The standard screen the demonstrations draw on, and its cells.
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenRows * kScreenColumns;

// Mouse driver pixels per text cell, across and down.
inline constexpr int kCellPixels = 8;
// Pixel rows per text row on a screen of compressed rows.
inline constexpr int kCompressedRowPixels = 7;

// Dark grey on black: what the shadow beside a menu or a message box is
// painted in.
inline constexpr int16_t kShadowAttribute = 8;

// The menus' rule for the mouse's pixel rows per text row: 8, but 7 on a
// screen of more than 43 rows under DOS 10.00 (DosVersion 1000), whose
// driver compresses the rows. Asks DOS for its version.
int MenuRowPixels(int rows);

}  // namespace toolkit
