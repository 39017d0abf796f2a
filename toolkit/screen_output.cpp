/*
 * Writes strings and blocks of array elements into video memory, reads characters back from it,
 * and packs or unpacks attribute bytes. The printing routines differ mainly in how they choose the
 * segment, the page and the cursor; the cell loops are shared in writeText for single strings and
 * printBlock for arrays. Apart from PrintAt, the routines that access the screen fetch the
 * detected adapter and the current mode anew at each call. Block arguments are checked before
 * printBlock runs, which relies on them.
 */
#include "toolkit/screen_output.hpp"

#include <iterator>

#include "toolkit/toolkit_state.hpp"
#include "toolkit/video_access.hpp"

namespace toolkit {
namespace {

using detail::VideoMemory;

constexpr int kPrintAtColumns = 80;

// Monitor codes PrintAt understands.
constexpr int kPrintMono = 1;
// The one code for which PrintAt passes a retrace port.
constexpr int kPrintCga = 2;
constexpr int kPrintColour = 3;

// Attribute bytes and colour numbers: foreground 0-15 in bits 0-3, 16 added
// for blinking (bit 7), background 0-7 in bits 4-6.
constexpr int kForegroundBits = 0x0F;
constexpr int kBlinkingColour = 16;
constexpr int kBlinkBit = 0x80;
// Used as a mask, so a background of 8 or more loses its higher bits: 9 becomes 1.
constexpr int kBackgroundColours = 7;
constexpr int kBackgroundBits = 0x70;
constexpr int kBackgroundStep = 16;

// Writes text cell by cell from offset on; returns the cells written.
long writeText(VideoMemory& video, uint16_t offset, std::string_view text, int16_t colour) {
  // There is no row logic: offsets simply run on, which is why text passing the last column
  // continues at the start of the next row. Control characters get no special treatment and are
  // stored like any other byte.
  for (char c : text) {
    video.putChar(offset, static_cast<uint8_t>(c), colour);
    offset = static_cast<uint16_t>(offset + detail::kBytesPerCell);
  }
  return static_cast<long>(text.size());
}

// Writes at the BIOS cursor of cursorPage into video memory of the segment
// given.
void printAtCursorOf(std::string_view text, int16_t colour, uint8_t cursorPage, uint16_t segment,
                     const detail::ModeInfo& mode, uint16_t retracePort) {
  // The cursor page and the segment are separate arguments because they need not belong together:
  // PrintAtCursorBase combines the active page's cursor with the memory of page 0. The cursor
  // itself is only read, never moved.
  pc::Machine& m = detail::machine();
  const detail::CursorPosition cursor = detail::cursorOf(m, cursorPage);
  VideoMemory video(m, segment, retracePort);
  // The BIOS cursor counts from 0 and cellOffset from 1, hence the two additions.
  const uint16_t offset = detail::cellOffset(cursor.row + 1, cursor.column + 1, mode.columns);
  detail::chargeDrawing(m, writeText(video, offset, text, colour));
}

// The block of the array printers. elementAt(k) gives element k's text.
template <class ElementAt>
void printBlock(VideoMemory& video, const detail::CursorPosition& cursor, int columns, int rows, int firstChar,
                int width, int16_t colour, ElementAt elementAt) {
  // The window into each element, as 0-based positions with the end excluded. A first character of
  // 3 and a width of 5 give positions 2 to 6; the element HELLO then shows LLO and two blanks.
  // Since firstChar is at least 1, start is never negative, which the cast to size_t below depends
  // on.
  const int start = firstChar - 1;
  const int end = start + width;
  uint16_t rowOffset = detail::cellOffset(cursor.row + 1, cursor.column + 1, columns);
  long cells = 0;
  for (int k = 0; k < rows; ++k) {
    const std::string_view element = elementAt(k);
    uint16_t offset = rowOffset;
    for (int position = start; position < end; ++position) {
      // Tested for each position, so elements may differ in length, and one shorter than the
      // window, even empty, is padded with blanks. The padding overwrites what an earlier, longer
      // text left there.
      const bool inElement = static_cast<size_t>(position) < element.size();
      const uint8_t c = inElement ? static_cast<uint8_t>(element[static_cast<size_t>(position)]) : detail::kBlank;
      video.putChar(offset, c, colour);
      offset = static_cast<uint16_t>(offset + detail::kBytesPerCell);
    }
    cells += width;
    // Advances from the start of the block's row, not from where the text ended, so each element
    // begins in the same column.
    rowOffset = static_cast<uint16_t>(rowOffset + detail::kBytesPerCell * columns);
  }
  detail::chargeDrawing(video.machine(), cells);
}

// The limits every array printer keeps; rows is already the low byte.
bool blockAccepted(int rows, int firstChar, int width) { return rows >= 1 && firstChar >= 1 && width >= 1; }

// The caller must have made sure that the span holds at least `rows` strings, because the lambda
// indexes it unchecked. The views point into those strings and copy nothing.
void printArrayOn(std::span<const std::string> first, int rows, int16_t firstChar, int16_t width, int16_t colour,
                  uint8_t page, uint16_t segment, const detail::ModeInfo& mode, uint16_t retracePort) {
  pc::Machine& m = detail::machine();
  VideoMemory video(m, segment, retracePort);
  printBlock(video, detail::cursorOf(m, page), mode.columns, rows, firstChar, width, colour,
             [&](int k) { return std::string_view(first[static_cast<size_t>(k)]); });
}

}  // namespace

void PrintAtCursor(std::string_view text, int16_t colour) {
  // Comes first so that the pointer stays hidden through all the accesses to video memory, until
  // the function returns.
  const detail::MousePointerHidden hidden;
  const detail::Detected d = detail::detectedVideo();
  pc::Machine& m = detail::machine();
  const detail::ModeInfo mode = detail::videoMode(m);
  printAtCursorOf(text, colour, mode.activePage, detail::pageSegment(m, d.segment, mode.activePage), mode,
                  d.retracePort);
}

void PrintAtCursorPage(std::string_view text, int16_t colour, int16_t page) {
  const detail::Detected d = detail::detectedVideo();
  pc::Machine& m = detail::machine();
  const detail::ModeInfo mode = detail::videoMode(m);
  // The resolved page is used for both the cursor and the segment, so text appears at the cursor
  // of the page it is written to.
  const uint8_t p = detail::resolvePage(page, mode);
  printAtCursorOf(text, colour, p, detail::pageSegment(m, d.segment, p), mode, d.retracePort);
}

void PrintAtCursorBase(std::string_view text, int16_t colour) {
  const detail::Detected d = detail::detectedVideo();
  const detail::ModeInfo mode = detail::videoMode(detail::machine());
  // Uses the unadjusted segment, which is page 0, with the cursor of the active page. While
  // another page is active, the two belong to different pages.
  printAtCursorOf(text, colour, mode.activePage, d.segment, mode, d.retracePort);
}

void PrintAt(std::string_view text, int16_t colour, int16_t monitor, int16_t row, int16_t column) {
  // The low byte is read as signed, so FFh means -1 and selects the mapping of DetectMonitor
  // codes.
  int code = static_cast<int8_t>(detail::lowByte(monitor));
  if (code < 0) {
    // Minus a DetectMonitor code: monochrome, Hercules, EGA and VGA
    // monochrome print as monochrome, CGA with the wait, EGA and VGA colour
    // without it.
    constexpr int kMapped[] = {kPrintMono, kPrintMono, kPrintCga, kPrintMono, kPrintColour, kPrintMono, kPrintColour};
    constexpr int kCodes = static_cast<int>(std::size(kMapped));
    // Code -n takes entry n - 1: -3 picks the third entry, CGA. Anything below -7 becomes 0 and
    // ends in the default branch, with nothing written.
    code = -code <= kCodes ? kMapped[-code - 1] : 0;
  }
  uint16_t segment = 0;
  // Stays 0 for the codes that write without waiting for retrace.
  uint16_t port = 0;
  switch (code) {
    case kPrintMono: segment = pc::kMonoSegment; break;
    case kPrintCga:
      segment = pc::kColourSegment;
      port = pc::kColourStatusPort;
      break;
    case kPrintColour: segment = pc::kColourSegment; break;
    default: return;
  }
  pc::Machine& m = detail::machine();
  VideoMemory video(m, segment, port);
  // The offset assumes rows of 80 cells whatever the current mode is, since the BIOS is not asked.
  detail::chargeDrawing(m, writeText(video, detail::cellOffset(row, column, kPrintAtColumns), text, colour));
}

void PrintArray(std::span<const std::string> first, int16_t rows, int16_t firstChar, int16_t width, int16_t colour) {
  // Only the low byte counts, so 259 prints 3 rows. The size check has to use this reduced count,
  // which is also the one that drives the loop.
  const int count = detail::lowByte(rows);
  if (!blockAccepted(count, firstChar, width) || first.size() < static_cast<size_t>(count)) return;
  const detail::Detected d = detail::detectedVideo();
  const detail::ModeInfo mode = detail::videoMode(detail::machine());
  // The page argument 0 picks the cursor of page 0 to match the segment, unlike PrintAtCursorBase,
  // which takes the active page's cursor.
  printArrayOn(first, count, firstChar, width, colour, 0, d.segment, mode, d.retracePort);
}

void PrintArrayPage(std::span<const std::string> first, int16_t rows, int16_t firstChar, int16_t width, int16_t colour,
                    int16_t page) {
  const int count = detail::lowByte(rows);
  if (!blockAccepted(count, firstChar, width) || first.size() < static_cast<size_t>(count)) return;
  const detail::Detected d = detail::detectedVideo();
  pc::Machine& m = detail::machine();
  const detail::ModeInfo mode = detail::videoMode(m);
  const uint8_t p = detail::resolvePage(page, mode);
  printArrayOn(first, count, firstChar, width, colour, p, detail::pageSegment(m, d.segment, p), mode, d.retracePort);
}

void PrintFixedArray(std::span<const uint8_t> first, int16_t elementLength, int16_t rows, int16_t firstChar,
                     int16_t width, int16_t colour) {
  const int count = detail::lowByte(rows);
  if (!blockAccepted(count, firstChar, width) || elementLength < 0) return;
  const size_t length = static_cast<size_t>(elementLength);
  // An element length of 0 passes even with an empty span; each element is then empty and the
  // block is printed as blanks.
  if (first.size() < length * static_cast<size_t>(count)) return;
  const detail::Detected d = detail::detectedVideo();
  pc::Machine& m = detail::machine();
  const detail::ModeInfo mode = detail::videoMode(m);
  VideoMemory video(m, d.segment, d.retracePort);
  printBlock(video, detail::cursorOf(m, 0), mode.columns, count, firstChar, width, colour, [&](int k) {
    // Elements lie end to end without separators: with a length of 10, element 2 covers bytes 20
    // to 29. The view is given its length explicitly, because the bytes need no terminator.
    const auto bytes = first.subspan(length * static_cast<size_t>(k), length);
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  });
}

void ReadScreenText(int16_t row, int16_t column, std::string& text, int16_t page) {
  const detail::Detected d = detail::detectedVideo();
  pc::Machine& m = detail::machine();
  const detail::ModeInfo mode = detail::videoMode(m);
  const uint8_t p = detail::resolvePage(page, mode);
  VideoMemory video(m, detail::pageSegment(m, d.segment, p), d.retracePort);
  uint16_t offset = detail::cellOffset(row, column, mode.columns);
  // The length of text on entry decides how many cells are read, so an empty string reads none.
  // The attribute in the high byte of each cell is dropped, and a long text runs on into the next
  // row just as writeText does.
  for (char& c : text) {
    c = static_cast<char>(detail::lowByte(video.loadCell(offset)));
    offset = static_cast<uint16_t>(offset + detail::kBytesPerCell);
  }
}

// Blinking yellow on blue, 30 and 1, gives 14 + 128 + 16 = 158. Blink moves from bit 4 of the
// colour number to bit 7 of the attribute, since bits 4 to 6 hold the background there.
int16_t MakeAttribute(int16_t foreground, int16_t background) {
  return static_cast<int16_t>((foreground & kForegroundBits) + ((foreground & kBlinkingColour) != 0 ? kBlinkBit : 0) +
                              (background & kBackgroundColours) * kBackgroundStep);
}

// Reverses MakeAttribute: 158 splits into 14 + 16 = 30 and 16 / 16 = 1. Bits above the low byte
// are ignored.
void SplitAttribute(int16_t attribute, int16_t& foreground, int16_t& background) {
  foreground =
      static_cast<int16_t>((attribute & kForegroundBits) + ((attribute & kBlinkBit) != 0 ? kBlinkingColour : 0));
  background = static_cast<int16_t>((attribute & kBackgroundBits) / kBackgroundStep);
}

}  // namespace toolkit
