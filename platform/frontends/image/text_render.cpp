/*
 * Draws a text screen as a palette picture and can pass it on as a PNG, in memory or in a file.
 * renderTextScreen goes cell by cell: the character and attribute, after the mouse pointer's
 * change if there is one, become two colours and a glyph, with the underline and the cursor laid
 * over it. Pixels are indices into a three-colour monochrome palette or the CGA one. An unusable
 * view gives a picture of width 0, which both PNG functions report as an error.
 */
#include "platform/frontends/image/text_render.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "platform/pc/charrom.hpp"

namespace image {
namespace {

// monoLook's colours go into the pixels as they are, so they are positions in this array and its
// order matters.
constexpr std::array<uint32_t, 3> kMonoPalette{kMonoBlack, kMonoNormal, kMonoBright};

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kForegroundMask = 0x0F;
constexpr int kBackgroundShift = 4;
constexpr uint8_t kBackgroundMask = 0x07;

// Scan lines of the cursor registers: the low five bits count.
constexpr uint8_t kScanLineMask = 0x1F;
constexpr int kColourCursorLines = 8;
constexpr int kMonoCursorLines = 14;
// The underline sits on the row above the last of the cell.
constexpr int kUnderlineFromBottom = 2;

// A cell as one word, the way the mouse driver's text cursor sees it.
constexpr int kAttributeShift = 8;
constexpr uint16_t kCharacterMask = 0x00FF;

struct CellLook {
  uint8_t foreground;
  uint8_t background;
  bool underline;
  bool showGlyph;
};

// On a colour display attribute 0x9E gives foreground 14, background 1 and, through bit 7,
// blinking. In the dark phase the glyph and its underline go, but the background stays.
CellLook lookOf(uint8_t attribute, bool monochrome, bool blinkVisible) {
  CellLook look{};
  if (monochrome) {
    const pc::MonoLook mono = pc::monoLook(attribute);
    look.foreground = mono.foreground;
    look.background = mono.background;
    look.underline = mono.underline;
  } else {
    look.foreground = attribute & kForegroundMask;
    look.background = (attribute >> kBackgroundShift) & kBackgroundMask;
    look.underline = false;
  }
  look.showGlyph = blinkVisible || (attribute & kBlinkBit) == 0;
  return look;
}

// The pixel rows first..last of a cell that the scan lines start..end
// cover; first > last when they cover none.
struct RowSpan {
  int first;
  int last;
};

RowSpan cursorRows(uint8_t start, uint8_t end, int lines, int cellHeight) {
  const int s = start & kScanLineMask;
  const int e = end & kScanLineMask;
  if (s > e || s >= lines) return RowSpan{1, 0};
  const int first = s * cellHeight / lines;
  const int last = std::min(cellHeight, (std::min(e, lines - 1) + 1) * cellHeight / lines) - 1;
  return RowSpan{first, last};
}

}  // namespace

IndexedImage renderTextScreen(const pc::TextView& view, const RenderOptions& options) {
  IndexedImage out;
  if (view.adapter == nullptr || view.columns <= 0 || view.rows <= 0) return out;
  const size_t cellBytes = static_cast<size_t>(view.columns) * static_cast<size_t>(view.rows) * 2;
  if (view.cells.size() < cellBytes) return out;

  const pc::AdapterProfile& adapter = *view.adapter;
  const int cellWidth = adapter.cellWidth;
  const int cellHeight = adapter.cellHeight;
  const bool monochrome = adapter.monochromeDisplay;
  out.width = view.columns * cellWidth;
  out.height = view.rows * cellHeight;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  if (monochrome) {
    out.palette.assign(kMonoPalette.begin(), kMonoPalette.end());
  } else {
    out.palette.assign(pc::kCgaColours.begin(), pc::kCgaColours.end());
  }

  const int underlineRow = cellHeight - kUnderlineFromBottom;
  // One bit for each pixel across: 0xFF for a width of 8, 0x1FF for 9. The 16-bit type limits
  // cells to 16 pixels.
  const uint16_t fullRow = static_cast<uint16_t>((1u << cellWidth) - 1);
  const RowSpan cursor =
      cursorRows(view.cursorStart, view.cursorEnd, monochrome ? kMonoCursorLines : kColourCursorLines, cellHeight);
  const bool showCursor = options.drawCursor && view.cursorVisible && view.cursorRow >= 0 &&
                          view.cursorRow < view.rows && view.cursorColumn >= 0 && view.cursorColumn < view.columns;

  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      uint8_t code = view.character(row, column);
      uint8_t attribute = view.attribute(row, column);
      // The pointer changes the whole cell before its look is taken, so the new attribute also
      // decides colours, underline and blinking.
      if (options.pointer && options.pointer->driver != nullptr && options.pointer->row == row &&
          options.pointer->column == column) {
        const uint16_t cell = static_cast<uint16_t>(code | (attribute << kAttributeShift));
        const uint16_t shown = options.pointer->driver->applyTextCursor(cell);
        code = static_cast<uint8_t>(shown & kCharacterMask);
        attribute = static_cast<uint8_t>(shown >> kAttributeShift);
      }
      const CellLook look = lookOf(attribute, monochrome, options.blinkVisible);
      const bool cursorHere = showCursor && row == view.cursorRow && column == view.cursorColumn;
      for (int y = 0; y < cellHeight; ++y) {
        uint16_t bits = look.showGlyph ? pc::glyphRow(cellWidth, cellHeight, code, y) : 0;
        if (look.showGlyph && look.underline && y == underlineRow) bits = fullRow;
        // Applied last, so the cursor shows in the cell's foreground colour even where the glyph
        // is blinked off.
        if (cursorHere && y >= cursor.first && y <= cursor.last) bits = fullRow;
        const size_t line = static_cast<size_t>(row * cellHeight + y) * static_cast<size_t>(out.width) +
                            static_cast<size_t>(column * cellWidth);
        for (int x = 0; x < cellWidth; ++x) {
          // The leftmost pixel is the highest of the cellWidth bits: bit 7 for x = 0 in an 8-pixel
          // cell.
          const bool lit = ((bits >> (cellWidth - 1 - x)) & 1) != 0;
          out.pixels[line + static_cast<size_t>(x)] = lit ? look.foreground : look.background;
        }
      }
    }
  }
  return out;
}

// Draws with the default options, as writeTextScreenPng does, so both encode the same picture; the
// reason given here names no path, since there is no file.
std::optional<std::vector<uint8_t>> encodeTextScreenPng(const pc::TextView& view, std::string* error) {
  const IndexedImage picture = renderTextScreen(view);
  if (picture.width == 0) {
    if (error != nullptr) *error = "the text view has no adapter or too few cells";
    return std::nullopt;
  }
  return encodeIndexedPng(picture.width, picture.height, picture.pixels, picture.palette, error);
}

bool writeTextScreenPng(const std::filesystem::path& path, const pc::TextView& view, std::string* error) {
  const IndexedImage picture = renderTextScreen(view);
  if (picture.width == 0) {
    if (error != nullptr) *error = "cannot write " + path.string() + ": the text view has no adapter or too few cells";
    return false;
  }
  return writeIndexedPng(path, picture.width, picture.height, picture.pixels, picture.palette, error);
}

}  // namespace image
