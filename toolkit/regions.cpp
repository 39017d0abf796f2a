/*
 * Moves rectangles of text cells between video memory and caller buffers, and paints, clears,
 * scrolls and frames them in place. The public rectangle routines, RegionCells aside, pass their
 * corners through accept, which enforces the size limits, and go on only with the Rect it yields.
 * A Target then fixes segment, retrace port and row length for that one call, so a mode change
 * between calls is picked up by the next. Buffer sizes are checked in the public routines, before
 * save or restore runs, because those two index the span without a check of their own.
 */
#include "toolkit/regions.hpp"

#include <array>
#include <optional>

#include "platform/pc/cp437.hpp"
#include "toolkit/toolkit_state.hpp"
#include "toolkit/video_access.hpp"

namespace toolkit {
namespace {

using detail::VideoMemory;

// Heights and widths are counted in 8 bits.
constexpr int kMaxExtent = 255;

// A rectangle that has passed accept: top and left stay 1-based, and height and width lie between
// 1 and 255. The workers below rely on those ranges and do not test them again.
struct Rect {
  int top;
  int left;
  int height;
  int width;
  // Counted in size_t because the largest accepted rectangle, 255 x 255 = 65025 cells, exceeds
  // what a signed 16-bit count can hold.
  size_t cells() const { return static_cast<size_t>(height) * static_cast<size_t>(width); }
};

// Turns inclusive corners into a size, or yields nothing when the rectangle is empty or too large.
// Rows 5 to 10 give a height of 10 - 5 + 1 = 6. The subtraction is done in int, so even extreme
// 16-bit corners cannot wrap into an acceptable size. Whether the corners lie on the screen is not
// tested.
std::optional<Rect> accept(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  const int height = bottom - top + 1;
  const int width = right - left + 1;
  if (height < 1 || width < 1 || height > kMaxExtent || width > kMaxExtent) return std::nullopt;
  return Rect{top, left, height, width};
}

// Where one call works: video memory of a page and the length of a row.
struct Target {
  VideoMemory video;
  int columns;

  // Row and column are 1-based here, as in Rect; a position taken from the BIOS cursor needs 1
  // added first.
  uint16_t offset(int row, int column) const { return detail::cellOffset(row, column, columns); }
  // Distance from a cell to the one below it: 2 x 80 = 160 bytes on an 80-column screen.
  uint16_t rowBytes() const { return static_cast<uint16_t>(detail::kBytesPerCell * columns); }
};

// The detected video segment, on the given page (-1 = active).
Target pageTarget(int16_t page) {
  const detail::Detected d = detail::detectedVideo();
  pc::Machine& m = detail::machine();
  const detail::ModeInfo mode = detail::videoMode(m);
  // The page must be resolved before its segment is computed, since -1 is only a request for the
  // active page and not a page number.
  const uint8_t p = detail::resolvePage(page, mode);
  return Target{VideoMemory(m, detail::pageSegment(m, d.segment, p), d.retracePort), mode.columns};
}

// Page 0 of the detected video segment.
Target baseTarget() {
  const detail::Detected d = detail::detectedVideo();
  pc::Machine& m = detail::machine();
  return Target{VideoMemory(m, d.segment, d.retracePort), detail::videoMode(m).columns};
}

// The routines with their own adapter test: page 0, or with the page offset
// added on either segment.
Target ownAdapterTarget(std::optional<int16_t> page) {
  // Works without detectedVideo, so the box and line-end routines take both segment and retrace
  // port from the adapter test alone. An absent page means the bare segment, which is page 0; that
  // differs from a page of -1, which resolves to the active one.
  pc::Machine& m = detail::machine();
  const detail::OwnAdapter own = detail::ownAdapterTest(m);
  const detail::ModeInfo mode = detail::videoMode(m);
  uint16_t segment = own.segment;
  if (page) segment = detail::pageSegment(m, own.segment, detail::resolvePage(*page, mode));
  return Target{VideoMemory(m, segment, own.retracePort), mode.columns};
}

// Visits every cell of the rectangle, row by row, with its screen offset
// and its index in a buffer whose rows are `stride` cells apart.
template <class Visit>
void forEachCell(const Target& t, const Rect& r, size_t stride, Visit visit) {
  // The offset is computed once and then advanced by addition, a cell at a time across and a row
  // at a time down. With a stride of 80, the cell at y = 2, x = 3 gets buffer index 2 x 80 + 3 =
  // 163. Callers that use no buffer pass a stride of 0 and ignore the index.
  uint16_t rowOffset = t.offset(r.top, r.left);
  for (int y = 0; y < r.height; ++y) {
    uint16_t offset = rowOffset;
    for (int x = 0; x < r.width; ++x) {
      visit(offset, static_cast<size_t>(y) * stride + static_cast<size_t>(x));
      offset = static_cast<uint16_t>(offset + detail::kBytesPerCell);
    }
    rowOffset = static_cast<uint16_t>(rowOffset + t.rowBytes());
  }
}

// Needs a buffer of at least r.cells() words. The stride equals the rectangle's width, so the rows
// end up packed without gaps, the layout RestoreRegion expects. Unlike the writing workers, it
// charges no drawing.
void save(Target t, const Rect& r, std::span<int16_t> buffer) {
  forEachCell(t, r, static_cast<size_t>(r.width),
              [&](uint16_t offset, size_t i) { buffer[i] = static_cast<int16_t>(t.video.loadCell(offset)); });
}

// Copies cells from a buffer whose rows are `stride` cells apart.
void restore(Target t, const Rect& r, std::span<const int16_t> buffer, size_t stride) {
  // The stride applies to the buffer only; on the screen, rows are always t.rowBytes() apart. That
  // lets the same loop serve packed region buffers and larger images.
  forEachCell(t, r, stride,
              [&](uint16_t offset, size_t i) { t.video.storeCell(offset, static_cast<uint16_t>(buffer[i])); });
  detail::chargeDrawing(t.video.machine(), static_cast<long>(r.cells()));
}

void paint(Target t, const Rect& r, int16_t colour) {
  // Leaves before the first access, because a colour that means characters only has no attribute
  // to store; nothing is charged either.
  if (detail::charactersOnly(colour)) return;
  const uint8_t attribute = detail::lowByte(colour);
  forEachCell(t, r, 0,
              [&](uint16_t offset, size_t) { t.video.storeByte(static_cast<uint16_t>(offset + 1), attribute); });
  detail::chargeDrawing(t.video.machine(), static_cast<long>(r.cells()));
}

void clear(Target t, const Rect& r, int16_t colour) {
  // The colour goes to putChar whole rather than as a low byte, so that a characters-only colour
  // can still be recognised there and the attributes kept.
  forEachCell(t, r, 0, [&](uint16_t offset, size_t) { t.video.putChar(offset, detail::kBlank, colour); });
  detail::chargeDrawing(t.video.machine(), static_cast<long>(r.cells()));
}

void copyCell(Target& t, uint16_t from, uint16_t to) { t.video.storeCell(to, t.video.loadCell(from)); }

// Stores only character bytes and steps over the attributes between them, so the vacated cells
// keep their colours. The run must lie within one row of the rectangle.
void blankCharacters(Target& t, uint16_t offset, int cells) {
  for (int i = 0; i < cells; ++i) {
    t.video.storeByte(offset, detail::kBlank);
    offset = static_cast<uint16_t>(offset + detail::kBytesPerCell);
  }
}

enum class Direction { Up, Down, Left, Right };

// Moves cells within video memory without an intermediate buffer, so each direction must copy in
// an order that reads a source cell before it is overwritten. Afterwards the strip the content
// moved away from is blanked.
void scroll(const Rect& r, int distance, int16_t page, Direction direction) {
  const bool vertical = direction == Direction::Up || direction == Direction::Down;
  const int extent = vertical ? r.height : r.width;
  // A distance equal to the extent would leave no cell to move, so it is rejected rather than
  // treated as a clear. With 6 rows, distances 1 to 5 are accepted.
  if (distance < 1 || distance >= extent) return;
  Target t = pageTarget(page);
  const int bottom = r.top + r.height - 1;
  const int right = r.left + r.width - 1;
  switch (direction) {
    case Direction::Up:
      // Runs from the top down, because the sources lie below their destinations. For rows 5 to 10
      // and a distance of 2, rows 7 to 10 move to 5 to 8, and rows 9 and 10 are blanked.
      for (int y = r.top; y <= bottom - distance; ++y) {
        for (int x = r.left; x <= right; ++x) copyCell(t, t.offset(y + distance, x), t.offset(y, x));
      }
      for (int y = bottom - distance + 1; y <= bottom; ++y) blankCharacters(t, t.offset(y, r.left), r.width);
      break;
    case Direction::Down:
      // Runs from the bottom up; going down instead would overwrite rows that are still to be
      // copied and repeat the top rows through the rectangle.
      for (int y = bottom; y >= r.top + distance; --y) {
        for (int x = r.left; x <= right; ++x) copyCell(t, t.offset(y - distance, x), t.offset(y, x));
      }
      for (int y = r.top; y < r.top + distance; ++y) blankCharacters(t, t.offset(y, r.left), r.width);
      break;
    case Direction::Left:
      for (int y = r.top; y <= bottom; ++y) {
        // Left to right, for the same overlap reason within a row. For columns 1 to 10 and a
        // distance of 3, columns 4 to 10 move to 1 to 7, and the blanks start at 10 - 3 + 1 = 8.
        for (int x = r.left; x <= right - distance; ++x) copyCell(t, t.offset(y, x + distance), t.offset(y, x));
        blankCharacters(t, t.offset(y, right - distance + 1), distance);
      }
      break;
    case Direction::Right:
      for (int y = r.top; y <= bottom; ++y) {
        // Right to left, so that a cell is read before its left neighbour's content can land on
        // it.
        for (int x = right; x >= r.left + distance; --x) copyCell(t, t.offset(y, x - distance), t.offset(y, x));
        blankCharacters(t, t.offset(y, r.left), distance);
      }
      break;
  }
  // Charges the whole rectangle, since the moved and blanked cells together cover it exactly once.
  detail::chargeDrawing(t.video.machine(), static_cast<long>(r.cells()));
}

// The six characters of a frame.
struct BoxChars {
  // The tables in boxChars fill these by position, so a change of order here must be matched
  // there.
  uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

BoxChars boxChars(int16_t style) {
  namespace g = pc::glyph;
  // Indexed by style minus box::kSingle, so the rows must stay in the order of the box constants:
  // style 3 picks the third row, double horizontal with single vertical lines.
  constexpr std::array<BoxChars, 4> kStyles{{
      {g::kSingleHorizontal, g::kSingleVertical, g::kSingleTopLeft, g::kSingleTopRight, g::kSingleBottomLeft,
       g::kSingleBottomRight},
      {g::kDoubleHorizontal, g::kDoubleVertical, g::kDoubleTopLeft, g::kDoubleTopRight, g::kDoubleBottomLeft,
       g::kDoubleBottomRight},
      {g::kDoubleHorizontal, g::kSingleVertical, g::kDoubleSingleTopLeft, g::kDoubleSingleTopRight,
       g::kDoubleSingleBottomLeft, g::kDoubleSingleBottomRight},
      {g::kSingleHorizontal, g::kDoubleVertical, g::kSingleDoubleTopLeft, g::kSingleDoubleTopRight,
       g::kSingleDoubleBottomLeft, g::kSingleDoubleBottomRight},
  }};
  if (style >= box::kSingle && style <= box::kDoubleVertical) return kStyles[static_cast<size_t>(style - box::kSingle)];
  // Any other style serves as the character itself, from its low byte: 42 draws the frame in
  // asterisks.
  const uint8_t c = detail::lowByte(style);
  return BoxChars{c, c, c, c, c, c};
}

void drawBox(const Rect& r, int16_t style, int16_t colour, std::optional<int16_t> page) {
  // With fewer than two rows or columns, opposite sides would fall on the same cells. This is
  // tested before the adapter is examined.
  if (r.height < 2 || r.width < 2) return;
  Target t = ownAdapterTarget(page);
  const BoxChars c = boxChars(style);
  const int innerWidth = r.width - 2;
  const int innerHeight = r.height - 2;
  const int bottom = r.top + r.height - 1;
  const int right = r.left + r.width - 1;
  // Draws one horizontal edge with its two corners. At a width of 2 the inner loop does not run
  // and the corners stand side by side.
  auto line = [&](int row, uint8_t leftCorner, uint8_t rightCorner) {
    uint16_t offset = t.offset(row, r.left);
    t.video.putChar(offset, leftCorner, colour);
    for (int i = 0; i < innerWidth; ++i) {
      offset = static_cast<uint16_t>(offset + detail::kBytesPerCell);
      t.video.putChar(offset, c.horizontal, colour);
    }
    t.video.putChar(t.offset(row, right), rightCorner, colour);
  };
  line(r.top, c.topLeft, c.topRight);
  // Covers only the rows between the edges, so the corners are not overwritten; a box of two rows
  // has none.
  for (int y = r.top + 1; y <= r.top + innerHeight; ++y) {
    t.video.putChar(t.offset(y, r.left), c.vertical, colour);
    t.video.putChar(t.offset(y, right), c.vertical, colour);
  }
  line(bottom, c.bottomLeft, c.bottomRight);
  // The corners are counted with the horizontal edges: a box of 5 rows by 10 columns costs 2 x 10
  // + 2 x 3 = 26 cells.
  detail::chargeDrawing(t.video.machine(), 2L * r.width + 2L * innerHeight);
}

}  // namespace

int16_t RegionCells(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  const int height = detail::lowByte(bottom - top + 1);
  const int width = detail::lowByte(right - left + 1);
  // Rows 1 to 25 and columns 1 to 80 give 25 x 80 = 2000. An extent of 256 counts as 0, and a
  // product above 32767 comes out negative, so the result is no substitute for the checks of
  // accept.
  return static_cast<int16_t>(height * width);
}

void SaveRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<int16_t> buffer) {
  const auto r = accept(top, left, bottom, right);
  if (!r || buffer.size() < r->cells()) return;
  // Held until the function returns, so the pointer is gone before the first cell is read;
  // otherwise its altered cell could end up in the buffer. It comes after the checks, so a
  // rejected call leaves the mouse alone.
  const detail::MousePointerHidden hidden;
  save(pageTarget(detail::kActivePage), *r, buffer);
}

void RestoreRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const int16_t> buffer) {
  const auto r = accept(top, left, bottom, right);
  if (!r || buffer.size() < r->cells()) return;
  const detail::MousePointerHidden hidden;
  restore(pageTarget(detail::kActivePage), *r, buffer, static_cast<size_t>(r->width));
}

void SaveRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<int16_t> buffer, int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (!r || buffer.size() < r->cells()) return;
  save(pageTarget(page), *r, buffer);
}

void RestoreRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const int16_t> buffer,
                       int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (!r || buffer.size() < r->cells()) return;
  restore(pageTarget(page), *r, buffer, static_cast<size_t>(r->width));
}

void SaveRegionBase(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<int16_t> buffer) {
  const auto r = accept(top, left, bottom, right);
  if (!r || buffer.size() < r->cells()) return;
  save(baseTarget(), *r, buffer);
}

void RestoreRegionBase(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const int16_t> buffer) {
  const auto r = accept(top, left, bottom, right);
  if (!r || buffer.size() < r->cells()) return;
  restore(baseTarget(), *r, buffer, static_cast<size_t>(r->width));
}

void ShowImageRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t imageWidth,
                     std::span<const int16_t> source) {
  const auto r = accept(top, left, bottom, right);
  if (!r || imageWidth < 0) return;
  const size_t stride = static_cast<size_t>(imageWidth);
  // The last row needs only the rectangle's width, not a full image row: 10 rows of 20 columns
  // from an 80-column image need 9 x 80 + 20 = 740 cells. An image width of 0 passes the check and
  // shows the same source row on every line.
  const size_t needed = static_cast<size_t>(r->height - 1) * stride + static_cast<size_t>(r->width);
  if (source.size() < needed) return;
  const detail::MousePointerHidden hidden;
  restore(pageTarget(detail::kActivePage), *r, source, stride);
}

void PaintRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour) {
  const auto r = accept(top, left, bottom, right);
  if (!r) return;
  const detail::MousePointerHidden hidden;
  paint(pageTarget(detail::kActivePage), *r, colour);
}

void PaintRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour, int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (r) paint(pageTarget(page), *r, colour);
}

void PaintRegionBase(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour) {
  const auto r = accept(top, left, bottom, right);
  if (r) paint(baseTarget(), *r, colour);
}

void ClearRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour) {
  const auto r = accept(top, left, bottom, right);
  // Goes to page 0 with the pointer left as it is, unlike PaintRegion, which takes the active page
  // and hides it.
  if (r) clear(baseTarget(), *r, colour);
}

void ClearRegionPage(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour, int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (r) clear(pageTarget(page), *r, colour);
}

void ScrollRegionUp(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lines, int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (r) scroll(*r, lines, page, Direction::Up);
}

void ScrollRegionDown(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lines, int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (r) scroll(*r, lines, page, Direction::Down);
}

void ScrollRegionLeft(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t columns, int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (r) scroll(*r, columns, page, Direction::Left);
}

void ScrollRegionRight(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t columns, int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (r) scroll(*r, columns, page, Direction::Right);
}

void DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t colour) {
  const auto r = accept(top, left, bottom, right);
  // The absent page selects the bare adapter segment; passing -1 here would draw on the active
  // page instead.
  if (r) drawBox(*r, style, colour, std::nullopt);
}

void DrawBoxPage(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t colour,
                 int16_t page) {
  const auto r = accept(top, left, bottom, right);
  if (r) drawBox(*r, style, colour, page);
}

void ClearToLineEnd(int16_t colour) {
  pc::Machine& m = detail::machine();
  // One page number serves both the Target and the cursor, so the blanks land on the page whose
  // cursor is read.
  const uint8_t page = detail::videoMode(m).activePage;
  Target t = ownAdapterTarget(page);
  const detail::CursorPosition cursor = detail::cursorOf(m, page);
  // The BIOS column counts from 0, so this includes the cursor's own cell: at column 10 of 80 it
  // gives 70 cells, which are columns 11 to 80 counted from 1.
  const int cells = t.columns - cursor.column;
  uint16_t offset = t.offset(cursor.row + 1, cursor.column + 1);
  for (int i = 0; i < cells; ++i) {
    t.video.putChar(offset, detail::kBlank, colour);
    offset = static_cast<uint16_t>(offset + detail::kBytesPerCell);
  }
  detail::chargeDrawing(m, cells);
}

void MakeMonoImage(std::span<int16_t> buffer, int16_t cells) {
  if (cells < 1 || static_cast<size_t>(cells) > buffer.size()) return;
  constexpr uint16_t kForegroundBits = 0x0700;  // attribute AND 7, in the cell's high byte
  constexpr uint16_t kKeptBits = 0x8F00;        // blink and the foreground nibble
  constexpr uint16_t kWhiteOnBlack = 0x0700;
  constexpr uint16_t kCharacterByte = 0x00FF;
  // Works on the buffer alone and touches no video memory. The cell 1E41h has foreground bits, so
  // it becomes (1E41h AND 8F00h) OR 0700h = 0F00h, and with its character 0F41h. An attribute of
  // 08h has only the intensity bit set and is skipped like plain black.
  for (int16_t& cell : buffer.first(static_cast<size_t>(cells))) {
    const auto word = static_cast<uint16_t>(cell);
    if ((word & kForegroundBits) == 0) continue;
    const auto attribute = static_cast<uint16_t>((word & kKeptBits) | kWhiteOnBlack);
    cell = static_cast<int16_t>((word & kCharacterByte) | attribute);
  }
}

}  // namespace toolkit
