// A text screen as a picture: the active page drawn with the adapter's
// character generator in its cell size and its colours.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/frontends/image/png_writer.hpp"
#include "platform/pc/display.hpp"
#include "platform/pc/mouse.hpp"

namespace image {

// The three shades of a monochrome display: the palette of a monochrome
// adapter's picture, in the order of pc::MonoLook's shades 0, 1 and 2.
inline constexpr uint32_t kMonoBlack = 0x000000;
inline constexpr uint32_t kMonoNormal = 0xAAAAAA;
inline constexpr uint32_t kMonoBright = 0xFFFFFF;

// The mouse pointer drawn as the driver's software text cursor: the cell at
// row, column (0-based) shows driver->applyTextCursor(cell) in place of its
// character and attribute.
struct PointerOverlay {
  int row = 0;
  int column = 0;
  const pc::MouseDriver* driver = nullptr;
};

struct RenderOptions {
  // Blinking cells (attribute bit 7) in their visible phase, with the
  // character shown; false gives the other phase, background only.
  bool blinkVisible = true;
  // The text cursor, when the view says it is visible.
  bool drawCursor = false;
  std::optional<PointerOverlay> pointer;
};

// Draws the text view: view.columns x cellWidth by view.rows x cellHeight
// pixels in the adapter's cell size (view.adapter->cellWidth and
// cellHeight), glyphs from pc::glyphRow.
// Colour adapters: foreground attribute bits 0-3 on background bits 4-6,
// palette pc::kCgaColours (16 entries).
// Monochrome adapters (adapter->monochromeDisplay): pc::monoLook gives the
// shades, palette black, normal, bright (3 entries); an underlined cell has
// its underline across the whole cell on row cellHeight - 2 (row 12 of a
// 14-row cell, the row above the last, as on the monochrome adapter; row
// 14 of a 16-row one).
// A blinking cell hides its character (and underline) in the hidden phase.
// The cursor covers the scan lines cursorStart to cursorEnd (their low five
// bits) in the cell's foreground colour, the lines counted in the
// adapter's scheme (8 lines a cell on colour adapters, 14 on monochrome
// ones) and scaled to the cell height; a start line below the end line
// shows no cursor, as on the VGA. The pointer overlay changes one cell
// before it is drawn; an overlay outside the screen or without a driver is
// ignored.
// A view without an adapter, without cells or with fewer cell bytes than
// columns x rows x 2 gives an empty picture (width and height 0).
IndexedImage renderTextScreen(const pc::TextView& view, const RenderOptions& options = {});

// The picture that goes with a text dump: renderTextScreen with the
// default options (blinking cells visible, no cursor, no pointer), written
// with writeIndexedPng. Failures, including a view that cannot be drawn,
// give false and the reason in *error.
bool writeTextScreenPng(const std::filesystem::path& path, const pc::TextView& view, std::string* error);
// The same PNG in memory.
std::optional<std::vector<uint8_t>> encodeTextScreenPng(const pc::TextView& view, std::string* error);

}  // namespace image
