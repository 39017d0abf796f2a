// Rectangles of the text screen: save and restore, copy out of a screen
// image, paint, clear, scroll, frame, and a buffer's conversion to
// monochrome attributes. The screen model and the plain, Page and Base
// variants are those of screen_output.hpp.
//
// A rectangle is top, left, bottom, right, inclusive and 1-based, with 1 to
// 255 rows and 1 to 255 columns. A region buffer holds its cells row by
// row with no gaps, one 16-bit word per cell (character in the low byte,
// attribute in the high byte), RegionCells of them; callers pass the span
// from the buffer's first cell on. A call with an empty rectangle (bottom
// above top or right left of left), more than 255 rows or columns, a
// buffer too small for the rectangle or a scroll distance out of range is
// rejected: it reads and writes nothing. Coordinates themselves are not
// checked: nothing clips, and callers keep rectangles on the screen.
#pragma once

#include <cstdint>
#include <span>

namespace toolkit {

// Box styles of DrawBox; any other value v draws the whole frame with the
// character v.
namespace box {
inline constexpr int16_t kSingle = 1;
inline constexpr int16_t kDouble = 2;
inline constexpr int16_t kDoubleHorizontal = 3;  // double horizontal, single vertical lines
inline constexpr int16_t kDoubleVertical = 4;    // single horizontal, double vertical lines
}  // namespace box

// Height x width, each counted in 8 bits ((bottom - top + 1) AND 255 and
// (right - left + 1) AND 255), as a 16-bit number. Nothing is checked: an
// inverted rectangle counts 255 rows for bottom = top - 2, and so on. No
// rectangle of a screen has more than 32767 cells, so the product fits for
// every rectangle a caller can save.
int16_t RegionCells(int16_t top, int16_t left, int16_t bottom, int16_t right);

// Copy the rectangle's cells into the buffer, or the buffer back into the
// rectangle: on the active page with the mouse pointer hidden, on the
// given page (-1 = active), or on page 0 of the video segment.
void SaveRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<int16_t> buffer);
void RestoreRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const int16_t> buffer);
void SaveRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<int16_t> buffer, int16_t page);
void RestoreRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const int16_t> buffer,
                       int16_t page);
void SaveRegionBase(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<int16_t> buffer);
void RestoreRegionBase(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const int16_t> buffer);

// Copies the rectangle out of a larger image whose rows are imageWidth
// cells apart (80 for a saved 80-column screen) to the same place on the
// active page, mouse pointer hidden. `source` starts at the image cell that
// belongs at top, left and must reach the rectangle's last cell; a negative
// image width is rejected.
void ShowImageRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t imageWidth,
                     std::span<const int16_t> source);

// Set the attribute byte of every cell, characters unchanged. A colour of
// -1 (characters only) has nothing to write and changes nothing.
void PaintRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour);
void PaintRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour, int16_t page);
void PaintRegionBase(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour);

// Write a blank into every cell with the colour (-1 keeps the attributes):
// on page 0 of the video segment, or on the given page.
void ClearRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour);
void ClearRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour, int16_t page);

// Move the rectangle's content by `lines` rows (1 <= lines < height) or
// `columns` columns (1 <= columns < width) on the given page (-1 =
// active), cells with their attributes; the cells left behind get blank
// characters and keep their attributes.
void ScrollRegionUp(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lines, int16_t page);
void ScrollRegionDown(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lines, int16_t page);
void ScrollRegionLeft(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t columns, int16_t page);
void ScrollRegionRight(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t columns, int16_t page);

// Draws the frame of the rectangle in a box style (above) and colour (-1
// keeps the attributes); the interior is not touched. A box needs at least
// two rows and two columns; a smaller one is rejected. These routines do
// without DetectMonitor: B000h when the BIOS CRT controller port is 3B4h,
// else B800h, waiting for retrace on 3DAh when no EGA or VGA answers.
// DrawBox draws on page 0, DrawBoxPage on the given page (-1 = active).
void DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t colour);
void DrawBoxPage(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t colour, int16_t page);

// Writes blanks from the cursor of the active page to the end of its row
// (colour -1 keeps the attributes), with the adapter test of DrawBox.
void ClearToLineEnd(int16_t colour);

// Walks `cells` cells of a buffer and gives every cell whose foreground is
// not black (attribute AND 7 not 0) the attribute (attribute AND 8Fh) OR
// 07h: white on black, blink and intensity kept. Cells with a black
// foreground (70h, black on white) stay. A count beyond the buffer's size
// is rejected; a count below 1 does nothing.
void MakeMonoImage(std::span<int16_t> buffer, int16_t cells);

}  // namespace toolkit
