// What the window shows, as plain data: the screen (text or graphics) as a
// picture of palette indices, its conversion to the window's 32-bit
// pixels through a lookup table, the 4:3 letterbox, and the way back from a
// window position to the mouse driver's coordinates. No SDL here, so all of
// it is tested and measured without a display.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/pc/display.hpp"

namespace window {

// Every screen is shown as a 4:3 monitor would show it.
inline constexpr int kAspectWidth = 4;
inline constexpr int kAspectHeight = 3;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest 4:3 rectangle that fits the output, centred (black bars on
// the two other sides).
Rect letterbox(int outputWidth, int outputHeight);

// 0xAARRGGBB for each palette index, opaque.
using Lut = std::array<uint32_t, 256>;

// The lookup table for a graphics surface. Indices the surface marks as
// blinking show their colour in the lit phase and colour 0's in the other.
Lut surfaceLut(const pc::GraphicsSurface& surface, bool blinkLit);
// The lookup table for a palette of up to 256 entries (the rest black).
Lut paletteLut(std::span<const uint32_t> palette);

// Converts a width x height picture of indices to 32-bit pixels, row by
// row into `out` with `pitchPixels` pixels from one row to the next. The
// caller provides height x pitchPixels pixels of room and pitchPixels >=
// width; neither is checked.
void convertPicture(std::span<const uint8_t> indices, int width, int height, const Lut& lut, uint32_t* out,
                    size_t pitchPixels);

// The blink phases, from the wall clock in microseconds: attributes blink
// about twice a second (16 frames lit, 16 dark at 60 Hz), the text cursor
// twice as fast, as on the PC's adapters.
inline constexpr uint64_t kBlinkHalfMicros = 266'667;
inline constexpr uint64_t kCursorHalfMicros = 133'333;
bool blinkLit(uint64_t wallMicros);
bool cursorLit(uint64_t wallMicros);
// The wall time at which the phase of a period of half-length `half` next
// changes, after `wallMicros`.
uint64_t nextPhaseChange(uint64_t wallMicros, uint64_t half);

// The mouse driver's pixel for a window position inside the letterbox
// `shown` (positions outside it are taken to its nearest edge).
// Text screens: the driver counts 640 pixels across (so 8 a column at 80
// columns, 16 at 40) and 8 a row. Graphics screens: the driver's virtual
// screen for the mode, mouseWidth x mouseHeight.
struct DriverPoint {
  int x = 0, y = 0;
  friend bool operator==(const DriverPoint&, const DriverPoint&) = default;
};
inline constexpr int kDriverTextWidth = 640;
inline constexpr int kDriverRowHeight = 8;
DriverPoint textPointer(int windowX, int windowY, const Rect& shown, int columns, int rows);
DriverPoint graphicsPointer(int windowX, int windowY, const Rect& shown, int mouseWidth, int mouseHeight);

}  // namespace window
