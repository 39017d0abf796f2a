#include "menus/msgbox.hpp"

#include <algorithm>

#include "platform/console/errors.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/pc/cp437.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_geometry.hpp"
#include "toolkit/screen_output.hpp"
#include "toolkit/video_detect.hpp"

namespace menus {
namespace {

using toolkit::kScreenColumns;
using toolkit::kShadowAttribute;
constexpr int kCentreColumn = 40;
constexpr char kBlank = ' ';

// Indices into the caller's colour table.
constexpr int kFrameColour = 2;
constexpr int kTextColour = 3;

// A double frame.
constexpr int kTopLeft = pc::glyph::kDoubleTopLeft;
constexpr int kTopRight = pc::glyph::kDoubleTopRight;
constexpr int kBottomLeft = pc::glyph::kDoubleBottomLeft;
constexpr int kBottomRight = pc::glyph::kDoubleBottomRight;
constexpr int kHorizontal = pc::glyph::kDoubleHorizontal;
constexpr int kVertical = pc::glyph::kDoubleVertical;

// What the box keeps between the call that shows it and the one that
// removes it. One box at a time, per program.
struct MessageBoxState {
  bool shown = false;
  int16_t top = 0;      // first saved row (the top border)
  int16_t lastRow = 0;  // last saved row
  std::vector<int16_t> saved;
};

MessageBoxState& state() { return console::rt().local<MessageBoxState>(); }

int16_t screenRows() {
  int16_t mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  toolkit::GetVideoInfo(mode, page, pageSize, rows, columns);
  return rows;
}

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursor(text, colour);
}

void removeBox() {
  MessageBoxState& s = state();
  if (!s.shown) return;
  toolkit::RestoreRegion(s.top, 1, s.lastRow, kScreenColumns, s.saved);
  s.saved.clear();
  s.shown = false;
}

}  // namespace

std::vector<std::string> WrapMessageText(std::string_view text, int16_t width) {
  std::vector<std::string> lines;
  const int length = static_cast<int>(text.size());
  // The positions p and e count from 1: a line runs from p to e - 1, and e
  // is the blank it is broken at or lies past the end of the text.
  auto at = [&](int position) { return text[static_cast<size_t>(position - 1)]; };
  int p = 1;
  for (;;) {
    while (p <= length && at(p) == kBlank) ++p;
    int e = p + width;
    if (e <= length) {
      while (at(e) != kBlank && p < e) --e;
      if (e == p) {
        // No blank to break at: the word is longer than the width. It is
        // broken after width characters and goes on in the next line.
        lines.push_back(console::mid(text, p, width));
        p += width;
        continue;
      }
    }
    lines.push_back(console::mid(text, p, e - p));
    p = e + 1;
    if (e >= length) break;
  }
  return lines;
}

void MessageBox(std::string_view text, int16_t width, const console::Array<int16_t>& colours) {
  if (text.empty()) {
    removeBox();
    return;
  }
  if (width < 1) console::raise(console::Error::IllegalFunctionCall, "message box width");

  console::Runtime& run = console::rt();
  const int callerRow = run.cursorRow();
  const int callerColumn = run.cursorColumn();
  const int16_t rows = screenRows();

  const std::vector<std::string> lines = WrapMessageText(text, width);
  const int n = static_cast<int>(lines.size());
  const int t = callerRow;
  const int left = kCentreColumn - (width + 2) / 2;
  const int right = left + width + 3;
  const int bottomBorder = t + n + 1;

  // The saved rows reach the shadow row below the box, but not beyond the
  // screen.
  MessageBoxState& s = state();
  s.top = static_cast<int16_t>(t);
  s.lastRow = static_cast<int16_t>(std::min(bottomBorder + 1, static_cast<int>(rows)));
  s.saved.assign(static_cast<size_t>(toolkit::RegionCells(s.top, 1, s.lastRow, kScreenColumns)), 0);
  toolkit::SaveRegion(s.top, 1, s.lastRow, kScreenColumns, s.saved);

  const int16_t frame = colours(kFrameColour);
  const int16_t textColour = colours(kTextColour);
  const int inner = width + 2;
  printAt(t, left, console::chr(kTopLeft) + console::repeat(inner, kHorizontal) + console::chr(kTopRight), frame);
  const std::string blankRow = console::chr(kVertical) + console::spaces(inner) + console::chr(kVertical);
  for (int k = 1; k <= n && t + k <= rows; ++k) {
    printAt(t + k, left, blankRow, frame);
    printAt(t + k, left + 2, lines[static_cast<size_t>(k - 1)], textColour);
  }
  if (bottomBorder <= rows) {
    printAt(bottomBorder, left,
            console::chr(kBottomLeft) + console::repeat(inner, kHorizontal) + console::chr(kBottomRight), frame);
  }

  // The shadow: two columns right of the box, then the row below it.
  const int shadowLeft = right + 1;
  const int shadowRight = std::min(right + 2, kScreenColumns);
  if (shadowLeft <= kScreenColumns && t + 1 <= rows) {
    toolkit::PaintRegion(static_cast<int16_t>(t + 1), static_cast<int16_t>(shadowLeft),
                         static_cast<int16_t>(std::min(bottomBorder, static_cast<int>(rows))),
                         static_cast<int16_t>(shadowRight), kShadowAttribute);
  }
  if (bottomBorder + 1 <= rows) {
    toolkit::PaintRegion(static_cast<int16_t>(bottomBorder + 1), static_cast<int16_t>(left + 2),
                         static_cast<int16_t>(bottomBorder + 1), static_cast<int16_t>(shadowRight), kShadowAttribute);
  }
  s.shown = true;
  run.locate(callerRow, callerColumn);
}

}  // namespace menus
