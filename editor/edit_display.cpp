/*
 * Draws the editor's window and keeps the screen in step with the state after each command.
 * UpdateDisplay is the centre: it brings the window to the cursor, does the pending scroll and
 * line work or a full repaint, refreshes the numbers, thumbs and ruler, then the block highlight,
 * and places the cursor last. The state remembers what the screen shows (shownLine, shownColumn,
 * shownLeftColumn and both thumb places), so that unchanged parts are left alone. DrawFrame draws
 * empty tracks and blank numbers and marks them as not shown, so an UpdateDisplay has to follow
 * it.
 */
#include "editor/edit_display.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "editor/edit_blocks.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/machine.hpp"
#include "platform/pc/registers.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_output.hpp"
#include "toolkit/video_detect.hpp"

namespace editor {
namespace {

namespace colour = editor_colour;
namespace glyph = pc::glyph;

constexpr int kRulerStep = 10;  // a digit every tenth column
constexpr int kRulerHalfStep = 5;
constexpr int kLineNumberCells = 4;
constexpr int kColumnNumberCells = 3;
// Along the bottom row: the line number, ":", the column number, then the
// left arrow at L+8 and the track from L+9.
constexpr int kColonOffset = 4;
constexpr int kColumnOffset = 5;
constexpr int kLeftArrowOffset = 8;
constexpr int kTrackOffset = 9;
// Cells of the bottom row that are not track: the numbers, the colon, both
// arrows.
constexpr int kBottomRowNotTrack = 10;
// Cells of the right column that are not track: both arrows.
constexpr int kRightColumnNotTrack = 2;
// With word wrap off the horizontal thumb maps the ruler's 256 columns.
constexpr int kColumnsWithoutMargin = 256;

constexpr uint8_t kVideoCursorShape = 0x01;  // INT 10h AH
constexpr uint8_t kCgaOverwriteStart = 4;

constexpr char kBlank = ' ';

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursor(text, colour);
}

std::string glyphText(uint8_t code) { return std::string(1, static_cast<char>(code)); }

// The digits of n right-aligned in `cells` cells; a number with more digits
// keeps its last ones.
std::string rightAligned(int n, int cells) {
  // The blanks put in front make the cut from the right work for short numbers too: 12 in 4 cells
  // gives "  12", while 12345 gives "2345".
  const std::string digits = console::ltrim(console::numberText(static_cast<int32_t>(n)));
  return console::right(console::spaces(cells) + digits, cells);
}

int trackRows(const EditorState& s) { return s.rows - kRightColumnNotTrack; }
int trackColumns(const EditorState& s) { return s.width - kBottomRowNotTrack; }

void ensureCursorVisible(EditorState& s) {
  s.cursorLine = std::clamp(s.cursorLine, 1, s.capacity());
  s.cursorColumn = std::clamp(s.cursorColumn, 1, kLastColumn);
  s.topLine = std::clamp(s.topLine, 1, s.capacity());
  s.leftColumn = std::max(s.leftColumn, 1);
  const int topBefore = s.topLine;
  const int leftBefore = s.leftColumn;
  if (s.cursorLine < s.topLine) s.topLine = s.cursorLine;
  if (s.cursorLine > s.windowBottomLine()) s.topLine = s.cursorLine - s.rows + 1;
  if (s.cursorColumn < s.leftColumn) s.leftColumn = s.cursorColumn;
  if (s.cursorColumn > s.windowRightColumn()) s.leftColumn = s.cursorColumn - s.width + 1;
  if (s.topLine != topBefore || s.leftColumn != leftBefore) s.redraw = true;
}

// The window's text for one line: its characters from LeftColumn on, cut
// or padded with blanks to the width.
std::string windowText(const EditorState& s, int line) {
  // The window can reach below the array's last element; such a row is shown blank instead of
  // reading past the capacity.
  std::string shown = line <= s.capacity() ? console::mid(s.text.at(line), s.leftColumn, s.width) : std::string();
  shown.resize(static_cast<size_t>(s.width), kBlank);
  return shown;
}

// The one-line scroll: the text area moves a row and only the row that
// comes into view is written (characters only).
void scrollOneLine(EditorState& s, int direction) {
  const auto top = static_cast<int16_t>(s.top);
  const auto left = static_cast<int16_t>(s.left);
  const auto bottom = static_cast<int16_t>(s.top + s.rows - 1);
  const auto right = static_cast<int16_t>(s.left + s.width - 1);
  toolkit::HideMouse();
  // topLine has already moved when this runs, so only the screen has to catch up. Scrolling
  // forward moves the text up and frees the bottom row for the window's last line; scrolling back
  // frees the top row for topLine.
  if (direction > 0) {
    toolkit::ScrollRegionUp(top, left, bottom, right, 1, -1);
  } else {
    toolkit::ScrollRegionDown(top, left, bottom, right, 1, -1);
  }
  toolkit::ShowMouse();
  const int line = direction > 0 ? s.windowBottomLine() : s.topLine;
  printAt(direction > 0 ? bottom : top, s.left, windowText(s, line), colour::kKeepAttributes);
}

void writeThumb(int row, int column, uint8_t code) { printAt(row, column, glyphText(code), colour::kRuler); }

}  // namespace

std::string PlainRuler() {
  std::string ruler(kRulerLength, kBlank);
  for (int p = 1; p <= kRulerLength; ++p) {
    // Position 1 stands for column 0 and shows "0", position 6 shows the cross, and position 11
    // shows "1". The remainder keeps it to one digit: column 120 gives 12 and shows "2".
    const int column = p - 1;
    char c = static_cast<char>(glyph::kSingleTeeDown);
    if (column % kRulerStep == 0) {
      c = static_cast<char>('0' + (column / kRulerStep) % kRulerStep);
    } else if (column % kRulerStep == kRulerHalfStep) {
      c = static_cast<char>(glyph::kSingleCross);
    }
    ruler[static_cast<size_t>(p - 1)] = c;
  }
  return ruler;
}

void BuildRuler(EditorState& s) {
  s.ruler = PlainRuler();
  if (!s.wordWrap()) return;
  // Text column 1 is ruler position 2; the right margin is position
  // margin + 1.
  s.ruler[1] = static_cast<char>(glyph::kRightTriangle);
  // The string counts from 0, so position margin + 1 is index margin. The covered character is
  // saved before the icon replaces it, for MoveMarginIcon to put back.
  char& icon = s.ruler[static_cast<size_t>(s.margin)];
  s.underMarginIcon = icon;
  icon = static_cast<char>(glyph::kLeftTriangle);
}

void MoveMarginIcon(EditorState& s, int oldMargin) {
  // The state must already hold the new margin. Putting the old character back before reading the
  // new place also makes an unchanged margin work; the other way round the icon itself would be
  // kept as the covered character.
  s.ruler[static_cast<size_t>(oldMargin)] = s.underMarginIcon;
  char& icon = s.ruler[static_cast<size_t>(s.margin)];
  s.underMarginIcon = icon;
  icon = static_cast<char>(glyph::kLeftTriangle);
}

int VerticalThumbFor(const EditorState& s) {
  const int lastLine = s.text.lastLine();
  // A text shorter than the window leaves the thumb alone, which also keeps an empty text from
  // being divided by.
  if (lastLine < s.rows) return s.verticalThumb;
  const int last = trackRows(s) - 1;
  const double place = std::floor(static_cast<double>(s.cursorLine) * last / lastLine);
  return std::min(static_cast<int>(place), last);
}

int HorizontalThumbFor(const EditorState& s) {
  const int mapped = s.wordWrap() ? s.margin + 1 : kColumnsWithoutMargin;
  const int last = trackColumns(s) - 1;
  // With a width of 78 the track has 68 cells; without word wrap column 128 gives 128 * 68 / 256 =
  // 34. The last mapped column would give 68, one cell too far, so the result is held at 67.
  const double place = std::floor(static_cast<double>(s.cursorColumn) * trackColumns(s) / mapped);
  return std::min(static_cast<int>(place), last);
}

void DrawFrame(EditorState& s) {
  console::Runtime& rt = console::rt();
  rt.locate(std::nullopt, std::nullopt, false);
  const int t = s.top;
  const int l = s.left;
  const int r = s.rows;
  const int w = s.width;
  printAt(t - 1, l - 1, glyphText(glyph::kUpDownArrow), s.frameColour);
  WriteRuler(s);
  printAt(t - 1, l + w, glyphText(glyph::kSingleTopRight), s.frameColour);
  for (int row = t; row < t + r; ++row) {
    printAt(row, l - 1, glyphText(glyph::kSingleVertical), s.frameColour);
    uint8_t side = glyph::kLightShade;
    if (row == t) side = glyph::kUpArrow;
    if (row == t + r - 1) side = glyph::kDownArrow;
    printAt(row, l + w, glyphText(side), colour::kRuler);
  }
  const int bottom = t + r;
  printAt(bottom, l - 1, glyphText(glyph::kSingleBottomLeft), s.frameColour);
  printAt(bottom, l, console::spaces(kLineNumberCells), colour::kNumbers);
  printAt(bottom, l + kColonOffset, ":", colour::kColon);
  printAt(bottom, l + kColumnOffset, console::spaces(kColumnNumberCells), colour::kNumbers);
  printAt(bottom, l + kLeftArrowOffset,
          glyphText(glyph::kLeftArrow) + console::repeat(trackColumns(s), glyph::kLightShade) +
              glyphText(glyph::kRightArrow),
          colour::kRuler);
  printAt(bottom, l + w, glyphText(glyph::kUpDownArrow), s.frameColour);
  // No cursor line or column is ever -1 once clamped, so the next UpdateDisplay writes both
  // numbers and both thumbs.
  s.shownLine = -1;
  s.shownColumn = -1;
}

void Reframe(EditorState& s) {
  if (s.frame) DrawFrame(s);
  s.cursorLine = std::min(s.cursorLine, s.windowBottomLine());
  s.cursorColumn = std::min(s.cursorColumn, s.windowRightColumn());
  // The new tracks carry no thumb yet. UpdateDisplay shades the old thumb's cell before drawing
  // the new one, and an offset kept from a larger window could lie outside the smaller track;
  // position 0 is its first cell.
  s.verticalThumb = 0;
  s.horizontalThumb = 0;
  s.redraw = true;
}

void WriteRuler(EditorState& s) {
  // Ruler position p stands for column p - 1, so leftColumn 1 starts at position 2.
  std::string shown = console::mid(s.ruler, s.leftColumn + 1, s.width);
  shown.resize(static_cast<size_t>(s.width), kBlank);
  printAt(s.top - 1, s.left, shown, colour::kRuler);
  s.shownLeftColumn = s.leftColumn;
}

void RepaintText(EditorState& s, int16_t colour) {
  // Rows that still have an array element: with capacity 100, topLine 95 and 20 rows there are 6,
  // and the other 14 are cleared below. At 0 the array is not touched at all.
  const int visible = std::clamp(s.capacity() - s.topLine + 1, 0, s.rows);
  if (visible > 0) {
    console::rt().locate(s.top, s.left);
    toolkit::HideMouse();
    toolkit::PrintArray(s.text.from(s.topLine), static_cast<int16_t>(visible), static_cast<int16_t>(s.leftColumn),
                        static_cast<int16_t>(s.width), colour);
    toolkit::ShowMouse();
  }
  if (visible < s.rows) {
    toolkit::HideMouse();
    toolkit::ClearRegion(static_cast<int16_t>(s.top + visible), static_cast<int16_t>(s.left),
                         static_cast<int16_t>(s.top + s.rows - 1), static_cast<int16_t>(s.left + s.width - 1), colour);
    toolkit::ShowMouse();
  }
}

void ShowLine(EditorState& s, int line, int16_t colour) {
  if (line < s.topLine || line > s.windowBottomLine()) return;
  printAt(s.top + line - s.topLine, s.left, windowText(s, line), colour);
}

void SetCursorShape(const EditorState& s) {
  pc::Machine& m = console::rt().machine();
  pc::Registers r = pc::Registers::withAh(kVideoCursorShape);
  uint8_t start = 0;
  uint8_t end = static_cast<uint8_t>(s.cursorBottom);
  if (!s.insertMode) {
    if (s.monitor == toolkit::monitor::kCga) {
      start = kCgaOverwriteStart;
      end = m.bios().cursorEndLine();
    } else {
      start = static_cast<uint8_t>(s.cursorBottom - 1);
    }
  }
  // CX takes the start line in its high byte and the end line in its low byte: a cursorBottom of 7
  // gives 0x0007 for insert and 0x0607 for overwrite when the monitor is not a CGA.
  r.cx.x = static_cast<uint16_t>((start << 8) | end);
  m.interrupt(pc::vec::kVideo, r);
}

void UpdateDisplay(EditorState& s) {
  ensureCursorVisible(s);
  // A full repaint covers whatever one-line work is pending, so that work is skipped then. The
  // scroll comes before the single line because that line's row is counted from the new topLine.
  if (!s.redraw) {
    if (s.pendingScroll != 0) {
      scrollOneLine(s, s.pendingScroll);
      HighlightMoved(s, s.pendingScroll);
    }
    if (s.pendingLine != 0) {
      ShowLine(s, s.pendingLine, s.pendingColour);
      // Printing in a real colour wipes the highlight on that row, so its record of painted cells
      // is emptied. A line above the window turns into a huge unsigned row and fails the size
      // test.
      const auto row = static_cast<size_t>(s.pendingLine - s.topLine);
      if (s.pendingColour != colour::kKeepAttributes && row < s.mark.painted.size()) s.mark.painted[row] = {};
    }
  }
  s.pendingScroll = 0;
  s.pendingLine = 0;

  if (s.frame) {
    const int bottom = s.top + s.rows;
    if (s.cursorLine != s.shownLine || s.redraw) {
      printAt(bottom, s.left, rightAligned(s.cursorLine, kLineNumberCells), colour::kNumbers);
      s.shownLine = s.cursorLine;
      const int thumb = VerticalThumbFor(s);
      // The old cell is shaded first; were the thumb drawn first, an unchanged position would end
      // up without one. The extra 1 skips the up arrow.
      writeThumb(s.top + 1 + s.verticalThumb, s.left + s.width, glyph::kLightShade);
      writeThumb(s.top + 1 + thumb, s.left + s.width, glyph::kDiamond);
      s.verticalThumb = thumb;
    }
    if (s.cursorColumn != s.shownColumn || s.redraw) {
      printAt(bottom, s.left + kColumnOffset, rightAligned(s.cursorColumn, kColumnNumberCells), colour::kNumbers);
      s.shownColumn = s.cursorColumn;
      const int thumb = HorizontalThumbFor(s);
      writeThumb(bottom, s.left + kTrackOffset + s.horizontalThumb, glyph::kLightShade);
      writeThumb(bottom, s.left + kTrackOffset + thumb, glyph::kDiamond);
      s.horizontalThumb = thumb;
    }
    if (s.leftColumn != s.shownLeftColumn) WriteRuler(s);
  }

  // An ended mark also needs the repaint, which takes its highlight off the screen. The flags are
  // cleared only after the text has been written.
  if (s.redraw || s.mark.ended) {
    RepaintText(s, s.textColour);
    HighlightMoved(s, 0);
    s.redraw = false;
    s.mark.ended = false;
  }
  UpdateBlock(s);

  // Printing moves the cursor, so it is placed and made visible after all other output.
  console::rt().locate(s.top + s.cursorLine - s.topLine, s.left + s.cursorColumn - s.leftColumn, true);
}

}  // namespace editor
