// The graphics screen modes: their geometry, colours, character cells,
// circle aspect, tile layout, palettes, and which adapter can show them.
//
// Adapter rules (what each emulated adapter profile allows):
//
// | mode | pixels  | adapters                                             |
// |------|---------|------------------------------------------------------|
// | 1, 2 | 320x200, 640x200 | cga, ega, vga, vga-mono, mcga (every colour card) |
// | 3    | 720x348 | hercules, and only with its resident graphics driver |
// | 9    | 640x350 | ega (with its colour display), vga, vga-mono         |
// | 10   | 640x350 | ega-mono (an EGA needs the monochrome display for it), vga, vga-mono |
// | 11   | 640x480 | vga, vga-mono, mcga                                  |
// | 12   | 640x480 | vga, vga-mono                                        |
// | 13   | 320x200 | vga, vga-mono, mcga                                  |
//
// The monochrome text adapter has no graphics mode at all. A VGA card
// driving a monochrome display offers every VGA mode; its BIOS sums the
// colours to grey shades, and so do the palettes here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/pc/adapter.hpp"

namespace graphics {

// How a tile string describes the pixels of a tiled fill.
enum class TileLayout : uint8_t {
  OneBit,     // one byte per row, 8 pixels, most significant bit leftmost
  TwoBits,    // one byte per row, 4 pixels of 2 bits, bits 7-6 leftmost
  FourPlanes  // four bytes per row (planes blue, green, red, intensity), 8 pixels
};

struct ModeInfo {
  int mode;          // the run-time's screen mode number
  uint8_t biosMode;  // what the BIOS data area reports while it is active
  int width;         // pixels
  int height;
  int colours;    // distinct colour numbers: 2, 4, 16 or 256
  int cellWidth;  // text character cell in pixels
  int cellHeight;
  int textColumns;
  int textRows;         // the last row may be cut by the screen's bottom edge
  double circleAspect;  // default vertical-to-horizontal radius ratio
  double pixelAspect;   // pixel height / width when the screen is shown at 4:3
  TileLayout tileLayout;
  int mouseWidth;  // the mouse driver's virtual screen in this mode
  int mouseHeight;

  int highestColour() const { return colours - 1; }
  // The colour of drawing, text and fill borders until the program picks
  // another: the brightest white of the mode.
  int defaultForeground() const;
};

inline constexpr int kTextMode = 0;

// The mode's description, or nullopt for a number that is no graphics mode.
std::optional<ModeInfo> modeInfo(int mode);

// True when the adapter (with the Hercules driver resident or not) can
// show the graphics mode. Mode 0, the text mode, is always available.
bool adapterShowsMode(const pc::AdapterProfile& adapter, bool herculesDriver, int mode);

// The palette a mode starts with (0xRRGGBB per colour number; unused
// entries are black). `colourSwitch` matters only in mode 1, where a
// nonzero switch turns the colour burst off (the cyan, red and white
// palette). On a monochrome display the colours become grey shades.
std::array<uint32_t, 256> defaultPalette(int mode, int colourSwitch, bool monochromeDisplay);

// The BIOS mode number of the Hercules graphics mode as the resident driver
// reports it. No other adapter here uses 08h for a graphics mode.
inline constexpr uint8_t kHerculesBiosMode = 0x08;

}  // namespace graphics
