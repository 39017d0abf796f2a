// The start-up of the chart demonstration: the shared chart block, the
// adapter and its screen-mode code, the option defaults, the font and the
// paint tiles, and the graphics mode.
#pragma once

#include <cstdint>
#include <string>

namespace showplot {

// Font slots the demonstration dimensions (FontTable 0..95 x 0..4).
inline constexpr int16_t kFontSlots = 4;
inline constexpr int16_t kStartCharSize = 12;

// Runs the start-up in its order:
// 1. a fresh chart block with kFontSlots font slots (FontCount 4);
// 2. DetectAdapter into VideoMode and VideoMemoryKB (x 64); a CGA (4) is
//    driven as 6; on a Hercules card without its resident driver the two
//    messages "You must run QBHERC.COM before running this program." and
//    "Press any key to end." and, after a key, the end of the program;
// 3. the option defaults; SetCharSize 12;
// 4. CurrentFont 1 and LoadFont of fontNameFor(VideoMode);
// 5. the tiles of tileSetFor(VideoMode) into AxisTiles (1..3) and FillTiles
//    (1..6), read from the demonstration's data list;
// 6. the 80 x 25 text screen, then SetVideoMode (which ends the program with
//    "Graphics adapter required." on a text-only adapter).
// The font and the tiles follow the code as it is before SetVideoMode
// turns 1 into 5 and 7 into 8: an EGA with a monochrome display gets the
// "CGA" font and the CGA tiles, a CGA the "EGA" font and the monochrome
// tiles.
void StartUp();

// "EGA" for the codes 2 and above 4, "CGA" for the others.
std::string fontNameFor(int16_t videoMode);

enum class TileSet { FourPlanes, Monochrome, CgaColours };
// Four-plane tiles (32 bytes) for codes 5 and 8, the monochrome set (4
// bytes) for 2 and 6, the CGA four-colour set (4 bytes) for any other code.
TileSet tileSetFor(int16_t videoMode);

}  // namespace showplot
