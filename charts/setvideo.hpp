// Video set-up of the chart library: which display adapter the PC has, as
// a screen-mode code, and the graphics mode that belongs to the code.
//
// Screen-mode codes (ChartState entry VideoMode):
//
// | code | adapter / display                  | graphics mode entered      | layout        |
// |------|------------------------------------|----------------------------|---------------|
// | 1    | EGA with a monochrome display      | 10 (640x350); code -> 5    | as 5          |
// | 2    | Hercules graphics card             | 3 (720x348)                | full          |
// | 3    | monochrome text-only adapter       | none: the program ends     | -             |
// | 4    | CGA                                | 1 (320x200, 4 colours)     | low           |
// | 5    | EGA with a colour display          | 9 (640x350, 16 colours)    | full          |
// | 6    | CGA in its high resolution (set by the caller) | 2 (640x200)    | medium        |
// | 7    | VGA/MCGA with a monochrome display | 11 (640x480); code -> 8    | as 8          |
// | 8    | VGA with a colour display          | 12 (640x480, 16 colours)   | full          |
// | 9    | 320x200 in 256 colours (set by the caller) | 13                 | low           |
#pragma once

#include <cstdint>

namespace charts {

// Screen-mode codes, for the callers that branch on them.
namespace video {
inline constexpr int16_t kEgaMonochrome = 1;
inline constexpr int16_t kHercules = 2;
inline constexpr int16_t kMonochromeText = 3;
inline constexpr int16_t kCga = 4;
inline constexpr int16_t kEgaColour = 5;
inline constexpr int16_t kCgaHigh = 6;
inline constexpr int16_t kVgaMonochrome = 7;
inline constexpr int16_t kVgaColour = 8;
inline constexpr int16_t kMcga256 = 9;
}  // namespace video

// Probes the adapter through the BIOS (INT 10h 1A00h, 12h/BL=10h), the
// BIOS data area (the CRT controller port at 0040h:0063h) and the Hercules
// status port 3BAh, whose bit 7 toggles only on a Hercules card (up to
// 32768 reads). Writes back the adapter code (1, 2, 3, 4, 5, 7 or 8) and
// the EGA memory code: 0 when no EGA with its own display answered,
// otherwise 1..4 (64 KB steps). An adapter that answers none of the probes
// counts as a CGA.
void DetectAdapter(int16_t& adapter, int16_t& memory);

// -1 when the resident Hercules graphics driver answers INT 10h AH=EFh
// (it changes DL from FFh), 0 otherwise.
int16_t HerculesDriverPresent();

// Enters the graphics mode of VideoMode (table above), rewriting VideoMode
// 1 to 5 and 7 to 8. For code 3 it clears the text screen, prints
// "Graphics adapter required." and ends the program; for a code outside
// 1..9 it does nothing. A mode the adapter cannot show stops the program
// with the run-time's "Illegal function call".
void SetVideoMode();

}  // namespace charts
