// What a frontend needs to show the emulated screen: a view of the active
// text page, or the framebuffer of a graphics mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/pc/adapter.hpp"

namespace pc {

// The active text page as it stands in video memory.
struct TextView {
  std::span<const uint8_t> cells;  // columns x rows cells: character byte, attribute byte
  int columns = 80;
  int rows = 25;
  int cursorRow = 0;  // 0-based
  int cursorColumn = 0;
  bool cursorVisible = false;  // the run-time shows it and its start line does not hide it
  uint8_t cursorStart = 6;     // scan lines in the adapter's scheme (8 lines colour, 14 mono)
  uint8_t cursorEnd = 7;
  const AdapterProfile* adapter = nullptr;

  uint8_t character(int row, int column) const { return cells[static_cast<size_t>((row * columns + column) * 2)]; }
  uint8_t attribute(int row, int column) const { return cells[static_cast<size_t>((row * columns + column) * 2 + 1)]; }
};

// A graphics mode's indexed framebuffer, owned by the graphics services.
struct GraphicsSurface {
  int mode = 0;  // the run-time's screen mode number (1, 2, 3, 9, 10, 11, 12, 13)
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;      // width x height palette indices
  std::array<uint32_t, 256> palette{};  // 0xRRGGBB per index
  std::array<bool, 256> blinks{};       // indices shown blinking (mode 10's attribute 2)
  double pixelAspect = 1.0;             // pixel height / width when shown at 4:3
  uint64_t generation = 0;              // bumped by every change, so frontends can skip unchanged frames
};

// The standard 16 colours of the colour adapters, 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kCgaColours{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// How a monochrome display shows an attribute byte: the monochrome adapter
// knows only black, normal and bright, reverse video and underline.
struct MonoLook {
  uint8_t foreground;  // 0 black, 1 normal, 2 bright
  uint8_t background;  // 0 black, 1 normal (reverse video)
  bool underline;
};
MonoLook monoLook(uint8_t attribute);

}  // namespace pc
