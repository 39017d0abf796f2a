// Text straight into video memory, and attribute conversions.
//
// The screen model shared by every toolkit routine: a cell is a character
// byte followed by an attribute byte (bits 0-3 foreground, bit 3 bright,
// bits 4-6 background, bit 7 blink); rows and columns count from 1; a
// colour whose low byte is FFh (in practice -1) writes characters only and
// leaves the attributes on the screen as they are. Rows are 2 x columns
// bytes long, the columns read from the BIOS at every call (PrintAt alone
// assumes 80). Nothing clips: callers keep text on the screen. On a CGA
// every single access of a cell is made inside a horizontal retrace, so
// the screen shows no snow.
//
// The variants: the plain name works on the active page and hides the
// mouse pointer meanwhile; the Page name takes a page (-1 for the active
// page) and leaves the mouse alone; the Base name works on page 0 of the
// video segment. None of them moves the cursor.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace toolkit {

// Writes text at the cursor of the active page, character by character;
// text that reaches the end of a row goes on at the start of the next.
// The mouse pointer is hidden meanwhile, also for an empty text.
void PrintAtCursor(std::string_view text, int16_t colour);
// The same at the cursor of the given page (-1 = active page).
void PrintAtCursorPage(std::string_view text, int16_t colour, int16_t page);
// The same on page 0 of the video segment, at the cursor position the BIOS
// reports for the active page.
void PrintAtCursorBase(std::string_view text, int16_t colour);

// Writes text at row, column of an 80-column screen without asking the
// BIOS and without DetectMonitor: the low byte of `monitor` chooses the
// segment and the retrace wait. 1 = monochrome (B000h), 2 = CGA (B800h,
// each cell inside a retrace on 3DAh), 3 = colour without snow (B800h); a
// negative value is minus a DetectMonitor code (-1, -2, -4, -6 mean 1; -3
// means 2; -5 and -7 mean 3). Any other code writes nothing.
void PrintAt(std::string_view text, int16_t colour, int16_t monitor, int16_t row, int16_t column);

// Prints a block of `rows` elements of a string array, starting with
// first[0], on page 0 of the video segment: element k goes to the row of
// page 0's cursor + k, from the cursor column on, showing its characters
// firstChar .. firstChar + width - 1 and blanks for the rest of the width
// (colour -1 keeps the attributes of the blanks too). The row count is
// taken from its low byte. A call with a row count of 0, a width below 1,
// a first character below 1 or fewer than `rows` elements in `first`
// writes nothing.
void PrintArray(std::span<const std::string> first, int16_t rows, int16_t firstChar, int16_t width, int16_t colour);
// The same on the given page (-1 = active page), at that page's cursor.
void PrintArrayPage(std::span<const std::string> first, int16_t rows, int16_t firstChar, int16_t width, int16_t colour,
                    int16_t page);
// The same for an array of fixed-length strings of elementLength bytes
// each, given as the bytes from its first element on: element k starts
// elementLength x k bytes in. Such an array may lie outside the data
// segment, so it was once passed as a far address whose offset was first
// normalised (an offset of 8000h or more folded into the segment, so that
// every element could be reached by advancing the offset); a span reaches
// all of its bytes, and that normalisation has no meaning for it. A
// negative element length, or fewer than rows x elementLength bytes, also
// writes nothing.
void PrintFixedArray(std::span<const uint8_t> first, int16_t elementLength, int16_t rows, int16_t firstChar,
                     int16_t width, int16_t colour);

// Replaces the characters of text, in place and keeping its length, by the
// characters on the screen from row, column on, of the given page (-1 =
// active page). Reads only.
void ReadScreenText(int16_t row, int16_t column, std::string& text, int16_t page);

// (foreground AND 15) + 128 when foreground AND 16 (blinking) + (background
// AND 7) x 16.
int16_t MakeAttribute(int16_t foreground, int16_t background);
// foreground = (attribute AND 15) + 16 when bit 7 is set; background =
// (attribute AND 112) / 16.
void SplitAttribute(int16_t attribute, int16_t& foreground, int16_t& background);

}  // namespace toolkit
