/*
 * Turns polls of the left mouse button into cursor placement, block marking, scrolling, window
 * resizing and margin moves. Each poll goes one way: PollEditorMouse reads the driver and the
 * clock, StepMouse compares the sample with the remembered state and returns a decision, and
 * ApplyMouse carries that out and gives the key loop a key. The drag mode chosen at a press lasts
 * until release and selects the handler for later movement. Polls must come in time order, since
 * the previous cell and the timers carry over. Cells count from 1, and the frame lies one cell
 * outside the text area.
 */
#include "editor/edit_mouse.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "editor/edit_blocks.hpp"
#include "editor/edit_display.hpp"
#include "editor/edit_keys.hpp"
#include "editor/edit_state.hpp"
#include "editor/word_wrap.hpp"
#include "platform/console/runtime.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_geometry.hpp"

namespace editor {
namespace {

using toolkit::kScreenColumns;

// Along the bottom frame row: the left arrow at L+8, the track from L+9.
constexpr int kLeftArrowOffset = 8;
constexpr int kTrackOffset = 9;
// Offsets 0 to 8 and the right arrow at width - 1 are not track, which leaves width - 10 cells: a
// 78-column window has 68 of them, at offsets 9 to 76.
constexpr int kBottomRowNotTrack = 10;
// The smallest window resizing leaves.
constexpr int kLeastWidth = 11;
// At the least width the horizontal track still has 11 - 10 = 1 cell, so dragHorizontalThumb does
// not divide by zero. Three rows leave one track row between the vertical arrows.
constexpr int kLeastRows = 3;
// The columns the horizontal scroll bar maps without word wrap, and the
// last column the edge scroll goes to.
constexpr int kRulerColumns = 256;
constexpr int kLastEdgeColumn = 255;
constexpr double kSecondsPerDay = 24.0 * 60 * 60;
// This selects the button in the driver request, while kLeftBit tests it in the returned state;
// the equal values serve different uses.
constexpr int16_t kLeftButton = 1;
constexpr int16_t kLeftBit = 1;

bool inRange(int v, int low, int high) { return v >= low && v <= high; }

CellRect cell(int row, int column) { return CellRect{row, column, row, column}; }

// The thumb's position is an offset from the first track row. The thumb's own cell yields None, so
// paging stops once the thumb has come under the pointer.
MousePart verticalPart(const MouseView& v, int row) {
  const int thumb = v.top + 1 + v.verticalThumb;
  if (row == v.top) return MousePart::UpArrow;
  if (row == v.top + v.rows - 1) return MousePart::DownArrow;
  if (row > v.top && row < thumb) return MousePart::TrackAboveThumb;
  if (row > thumb && row < v.top + v.rows - 1) return MousePart::TrackBelowThumb;
  return MousePart::None;
}

MousePart horizontalPart(const MouseView& v, int column) {
  const int thumb = v.left + kTrackOffset + v.horizontalThumb;
  if (column == v.left + kLeftArrowOffset) return MousePart::LeftArrow;
  if (column == v.left + v.width - 1) return MousePart::RightArrow;
  if (column >= v.left + kTrackOffset && column < thumb) return MousePart::TrackLeftOfThumb;
  if (column > thumb && column <= v.left + v.width - 2) return MousePart::TrackRightOfThumb;
  return MousePart::None;
}

// Locates a new press.
void locatePress(MouseState& st, const MouseView& v, const MousePoll& p, MouseDecision& d) {
  const int t = v.top, l = v.left, r = v.rows, w = v.width;
  st.drag = DragMode::None;
  if (inRange(p.row, t, t + r - 1) && inRange(p.column, l, l + w - 1)) {
    st.drag = DragMode::Text;
    d.pressInText = true;
    d.confine = true;
    // The range reaches one cell past the text on each side, because a marking drag scrolls only
    // while the pointer is on the frame.
    d.range = CellRect{t - 1, l - 1, t + r, l + w};
    return;
  }
  // A press on a bare track matches none of the branches below: the drag stays None, the pointer
  // is not limited, and StepMouse works out the part again at each poll.
  if (!v.frame) return;
  const int bottom = t + r;
  // Arrows also leave the drag at None so that they repeat; the one-cell range keeps the pointer
  // on the arrow until release.
  if (p.column == l + w && (p.row == t || p.row == t + r - 1)) {
    d.confine = true;
    d.range = cell(p.row, p.column);
  } else if (p.column == l + w && p.row == t + 1 + v.verticalThumb && v.lastLine > r) {
    st.drag = DragMode::VerticalThumb;
    d.confine = true;
    d.range = CellRect{t + 1, l + w, t + r - 2, l + w};
  } else if (p.row == bottom && (p.column == l + kLeftArrowOffset || p.column == l + w - 1)) {
    d.confine = true;
    d.range = cell(p.row, p.column);
  } else if (p.row == bottom && p.column == l + kTrackOffset + v.horizontalThumb) {
    st.drag = DragMode::HorizontalThumb;
    d.confine = true;
    d.range = CellRect{bottom, l + kTrackOffset, bottom, l + w - 2};
  } else if (p.row == bottom && p.column == l + w) {
    st.drag = DragMode::BottomRightCorner;
  } else if (p.row == t - 1 && p.column == l - 1) {
    st.drag = DragMode::TopLeftCorner;
  } else if (p.row == t - 1 && v.marginIconColumn != 0 && p.column == v.marginIconColumn) {
    st.drag = DragMode::MarginIcon;
    d.confine = true;
    d.range = CellRect{t - 1, l, t - 1, l + w - 1};
  }
}

// The next due time counts from now and not from the old due time, so a late poll fires once
// instead of catching up. A timer still at 0 fires at the first call.
bool timerPassed(double& timer, double now, double interval) {
  if (now < timer) return false;
  timer = now + interval;
  return true;
}

}  // namespace

MouseDecision StepMouse(MouseState& st, const MouseView& v, const MousePoll& p) {
  MouseDecision d;
  d.row = p.row;
  d.column = p.column;
  // Copied out before the state is overwritten at the end; the drag handlers tell the direction of
  // movement from these.
  d.previousRow = st.previousRow;
  d.previousColumn = st.previousColumn;
  if (p.pressed) {
    d.pressed = true;
    // Set for every press, even one that limits nothing, so the release then always asks for a
    // free pointer.
    st.confined = true;
    locatePress(st, v, p, d);
  } else if (p.held) {
    d.moved = p.row != st.previousRow || p.column != st.previousColumn;
    if (st.drag == DragMode::Text) {
      // On the frame around the text the marking scrolls, a line every
      // 0.1 s, a column every 0.05 s.
      double interval = kVerticalRepeatSeconds;
      // Rows are tested before columns, so a corner of the frame counts as the top or bottom edge
      // and uses the 0.1 s interval.
      if (p.row == v.top - 1) {
        d.edge = MousePart::TopEdge;
      } else if (p.row == v.top + v.rows) {
        d.edge = MousePart::BottomEdge;
      } else if (p.column == v.left + v.width) {
        d.edge = MousePart::RightEdge;
        interval = kHorizontalRepeatSeconds;
      } else if (p.column == v.left - 1) {
        d.edge = MousePart::LeftEdge;
        interval = kHorizontalRepeatSeconds;
      }
      if (d.edge != MousePart::None) d.fires = timerPassed(st.edgeTimer, p.now, interval);
    } else if (st.drag == DragMode::None && v.frame) {
      // The part depends on where the pointer is now, not on where the press was, so sliding along
      // the bar changes the action.
      if (p.column == v.left + v.width) d.repeat = verticalPart(v, p.row);
      if (p.row == v.top + v.rows) d.repeat = horizontalPart(v, p.column);
      if (d.repeat != MousePart::None) {
        d.fires = timerPassed(st.repeatTimer, p.now, kVerticalRepeatSeconds);
        // The bottom track pages twice as often.
        if (d.fires && (d.repeat == MousePart::TrackLeftOfThumb || d.repeat == MousePart::TrackRightOfThumb)) {
          // timerPassed has just set now + 0.1; taking off 0.05 makes the next action due at now +
          // 0.05.
          st.repeatTimer -= kHorizontalRepeatSeconds;
        }
      }
    }
  }
  // With the button up any drag ends and the pointer goes free; a click
  // whose press and release both came since the last poll has still been
  // located (it placed the cursor).
  if (!p.held) {
    st.drag = DragMode::None;
    if (st.confined) {
      d.freePointer = true;
      st.confined = false;
    }
  }
  d.drag = st.drag;
  st.previousRow = p.row;
  st.previousColumn = p.column;
  return d;
}

MouseView MouseViewOf(const EditorState& s) {
  MouseView v;
  v.top = s.top;
  v.left = s.left;
  v.rows = s.rows;
  v.width = s.width;
  v.frame = s.frame;
  v.verticalThumb = s.verticalThumb;
  v.horizontalThumb = s.horizontalThumb;
  v.lastLine = s.text.lastLine();
  if (s.wordWrap() && s.margin >= s.leftColumn && s.margin <= s.windowRightColumn()) {
    // Text column leftColumn is shown at screen column left. With left 2, leftColumn 1 and margin
    // 65 the icon is at column 66.
    v.marginIconColumn = s.left + s.margin - s.leftColumn;
  }
  return v;
}

namespace {

// The screen saved at opening, put back over a rectangle of it.
void showSaved(EditorState& s, int top, int left, int bottom, int right) {
  // The frame may reach past the screen, so the rectangle is clipped first, and one with nothing
  // left is skipped before the index is formed.
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, s.screenRows);
  right = std::min(right, kScreenColumns);
  if (top > bottom || left > right) return;
  // The saved screen is stored row by row from cell (1, 1): on 80 columns, row 3 and column 5
  // start at 2 * 80 + 4 = 164.
  const auto first = static_cast<size_t>((top - 1) * kScreenColumns + (left - 1));
  toolkit::ShowImageRegion(static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                           static_cast<int16_t>(right), kScreenColumns,
                           std::span<const int16_t>(s.savedScreen).subspan(first));
}

void confinePointer(const EditorState& s, const CellRect& r) {
  // The one-cell border can fall off the screen: text starting at row 1 gives a range from row 0,
  // which is raised to 1.
  toolkit::SetMouseRange(static_cast<int16_t>(std::max(r.top, 1)), static_cast<int16_t>(std::max(r.left, 1)),
                         static_cast<int16_t>(std::min(r.bottom, s.screenRows)),
                         static_cast<int16_t>(std::min(r.right, kScreenColumns)));
}

// A marking drag: the cursor to the text under the pointer, and at the
// frame the scroll.
bool dragText(EditorState& s, const MouseDecision& d) {
  bool refresh = false;
  if (d.moved) {
    if (!s.mark.marking) {
      s.mark.marking = true;
      s.mark.newAnchor = true;
    }
    s.cursorLine = std::clamp(s.topLine + d.row - s.top, 1, s.capacity());
    s.cursorColumn = std::max(s.leftColumn + d.column - s.left, 1);
    refresh = true;
  }
  // This runs even when the pointer rests, since scrolling here depends on the timer. The cursor
  // is first put on the edge line, so that MoveUp or MoveDown takes it out of the window and
  // scrolls one line.
  switch (d.edge) {
    case MousePart::TopEdge:
      s.cursorLine = s.topLine;
      if (d.fires) {
        MoveUp(s);
        refresh = true;
      }
      break;
    case MousePart::BottomEdge:
      s.cursorLine = std::min(s.windowBottomLine(), s.capacity());
      if (d.fires) {
        MoveDown(s);
        refresh = true;
      }
      break;
    case MousePart::RightEdge:
      s.cursorColumn = s.windowRightColumn();
      if (d.fires && s.cursorColumn < kLastEdgeColumn) {
        // Cursor and window step together, which keeps the cursor in the window's last column.
        ++s.cursorColumn;
        ++s.leftColumn;
        RepaintText(s, editor_colour::kKeepAttributes);
        refresh = true;
      }
      break;
    case MousePart::LeftEdge:
      s.cursorColumn = s.leftColumn;
      if (d.fires && s.cursorColumn > 1) {
        --s.cursorColumn;
        --s.leftColumn;
        RepaintText(s, editor_colour::kKeepAttributes);
        refresh = true;
      }
      break;
    default: break;
  }
  // At a corner of the frame the row scrolls (above), and the cursor keeps
  // to the window's columns as on the side column, without a scroll of
  // its own.
  const bool onRowEdge = d.edge == MousePart::TopEdge || d.edge == MousePart::BottomEdge;
  if (onRowEdge && d.column == s.left + s.width) s.cursorColumn = s.windowRightColumn();
  if (onRowEdge && d.column == s.left - 1) s.cursorColumn = s.leftColumn;
  return refresh;
}

void dragVerticalThumb(EditorState& s, const MouseDecision& d) {
  // The thumb's offset runs from 0 to rows - 3, so this is the last offset and not the cell count.
  // It is 0 in a three-row window, where dividing by it must be avoided.
  const int track = s.rows - 3;
  if (track <= 0) return;
  const int lastLine = s.text.lastLine();
  s.cursorLine = static_cast<int>(std::floor(static_cast<double>(lastLine) * (d.row - s.top - 1) / track)) + 1;
  if (d.row > d.previousRow) {
    s.topLine = std::max(1, std::min(std::max(s.topLine, s.cursorLine), lastLine - s.rows + 2));
  } else {
    s.topLine = std::max(1, std::min(s.topLine, s.cursorLine - s.rows + 1));
  }
  s.redraw = true;
}

void dragHorizontalThumb(EditorState& s, const MouseDecision& d) {
  // With word wrap the track covers only the columns up to the margin and one more, so the thumb's
  // travel fits the text's width.
  const int mapped = s.wordWrap() ? s.margin + 1 : kRulerColumns;
  // For 256 columns in a 78-column window the track is 68; its last offset, 67, gives floor(252.2)
  // + 1 = column 253.
  const int track = s.width - kBottomRowNotTrack;
  s.cursorColumn =
      static_cast<int>(std::floor(static_cast<double>(mapped) * (d.column - s.left - kTrackOffset) / track)) + 1;
  if (d.column > d.previousColumn) {
    // When the mapped columns fit in the window, mapped - width is zero or negative and the outer
    // limit holds the window at column 1.
    s.leftColumn = std::max(1, std::min(std::max(s.leftColumn, s.cursorColumn), mapped - s.width));
  } else {
    s.leftColumn = std::max(1, std::min(s.leftColumn, s.cursorColumn - s.width + 1));
  }
  s.redraw = true;
}

// Resizing with the top-left corner fixed: the screen behind the part the
// window leaves comes back at once.
void dragBottomRight(EditorState& s, const MouseDecision& d) {
  const int right = s.left + s.width;
  const int bottom = s.top + s.rows;
  // Only shrinking uncovers anything. The strip starts one past the pointer, because the pointer's
  // cell becomes the new frame row or column.
  if (d.row < d.previousRow) showSaved(s, d.row + 1, s.left - 1, bottom, right);
  if (d.column < d.previousColumn) showSaved(s, s.top - 1, d.column + 1, bottom, right);
  s.width = std::max(d.column - s.left, kLeastWidth);
  s.rows = std::max(d.row - s.top, kLeastRows);
  Reframe(s);
}

// Resizing with the bottom-right corner fixed.
void dragTopLeft(EditorState& s, const MouseDecision& d) {
  const int right = s.left + s.width;
  const int bottom = s.top + s.rows;
  if (d.row > d.previousRow) showSaved(s, s.top - 1, s.left - 1, d.row - 1, right);
  if (d.column > d.previousColumn) showSaved(s, s.top - 1, s.left - 1, bottom, d.column - 1);
  // The left edge stops where the least width remains: with the right frame column at 80 it goes
  // no further than 69. Width then follows from the fixed right side, so it must be computed after
  // left.
  s.left = std::min(d.column + 1, right - kLeastWidth);
  s.width = right - s.left;
  s.top = std::min(d.row + 1, bottom - kLeastRows);
  s.rows = bottom - s.top;
  Reframe(s);
}

// The margin icon along the ruler: the text re-wrapped at every step.
void dragMargin(EditorState& s, const MouseDecision& d) {
  const int oldMargin = s.margin;
  // The inverse of the icon column in MouseViewOf, held within the permitted margins.
  s.margin = std::clamp(d.column + s.leftColumn - s.left, kNarrowestMargin, kWidestMargin);
  MoveMarginIcon(s, oldMargin);
  WriteRuler(s);
  // The position is put back after ReflowAll, so the view holds still during the drag whatever the
  // re-wrap does to it. Only the column may change, to stay within the new margin.
  const int line = s.cursorLine, column = s.cursorColumn, top = s.topLine, left = s.leftColumn;
  ReflowAll(s);
  s.cursorLine = line;
  s.cursorColumn = std::min(column, s.margin);
  s.topLine = top;
  s.leftColumn = left;
  s.redraw = true;
}

// A button held on an arrow or a track.
std::string repeatOn(EditorState& s, MousePart part) {
  // The down arrow is limited by the text's capacity, not its last line, so it can scroll into the
  // empty lines below the text.
  const int lastTop = s.capacity() - s.rows + 1;
  // A 78-column window stops at left column 178, where it shows columns 178 to 255.
  const int lastLeft = kRulerColumns - s.width;
  switch (part) {
    case MousePart::UpArrow:
      if (s.topLine <= 1) return {};
      --s.topLine;
      // An arrow moves the window and not the cursor, which is pulled along only when it would
      // fall outside.
      s.cursorLine = std::min(s.cursorLine, s.windowBottomLine());
      break;
    case MousePart::DownArrow:
      if (s.topLine >= lastTop) return {};
      ++s.topLine;
      s.cursorLine = std::max(s.cursorLine, s.topLine);
      break;
    case MousePart::TrackAboveThumb: return ExtendedKey(edit_scan::kPgUp);
    case MousePart::TrackBelowThumb: return ExtendedKey(edit_scan::kPgDn);
    case MousePart::LeftArrow:
      if (s.leftColumn <= 1) return {};
      --s.leftColumn;
      s.cursorColumn = std::min(s.cursorColumn, s.windowRightColumn());
      break;
    case MousePart::RightArrow:
      if (s.leftColumn >= lastLeft) return {};
      ++s.leftColumn;
      s.cursorColumn = std::max(s.cursorColumn, s.leftColumn);
      break;
    case MousePart::TrackLeftOfThumb:
      // Both move by a window's width, so the cursor keeps its place on the screen unless a limit
      // is met: with width 78, columns 100 and 120 become 22 and 42.
      s.leftColumn = std::max(s.leftColumn - s.width, 1);
      s.cursorColumn = std::max(s.cursorColumn - s.width, 1);
      break;
    case MousePart::TrackRightOfThumb:
      s.leftColumn = std::min(s.leftColumn + s.width, lastLeft);
      s.cursorColumn = std::min(s.cursorColumn + s.width, lastLeft);
      break;
    default: return {};
  }
  s.redraw = true;
  return kRefreshKey;
}

}  // namespace

std::string ApplyMouse(EditorState& s, const MouseDecision& d, const std::string& key) {
  if (d.confine) confinePointer(s, d.range);
  // Must follow the confinement: a click pressed and released between two polls asks for both, and
  // the pointer has to end up free.
  if (d.freePointer) toolkit::SetMouseRange(1, 1, static_cast<int16_t>(s.screenRows), kScreenColumns);
  if (d.pressed) {
    // A press ends any marking without a capture; the display update that
    // follows takes the highlight away.
    const bool wasMarking = s.mark.marking;
    EndMarking(s);
    // A waiting key is passed on and not replaced by the refresh key, so a press outside the text
    // does not swallow typing.
    if (!d.pressInText) return wasMarking && key.empty() ? kRefreshKey : key;
    // The cursor is placed before StartMarking so that the anchor goes under the pointer. The
    // column needs no lower limit here, as the press lay within the text area.
    s.cursorLine = std::clamp(s.topLine + d.row - s.top, 1, s.capacity());
    s.cursorColumn = s.leftColumn + d.column - s.left;
    StartMarking(s);
    s.mark.marking = false;  // the anchor only: the first movement starts the marking
    s.mark.newAnchor = false;
    return kRefreshKey;
  }
  switch (d.drag) {
    case DragMode::Text: return dragText(s, d) ? kRefreshKey : key;
    case DragMode::VerticalThumb:
      // The pointer is confined to the track's single column, so only the row can matter.
      if (d.row == d.previousRow) return key;
      dragVerticalThumb(s, d);
      return kRefreshKey;
    case DragMode::HorizontalThumb:
      if (d.column == d.previousColumn) return key;
      dragHorizontalThumb(s, d);
      return kRefreshKey;
    case DragMode::BottomRightCorner:
      if (!d.moved) return key;
      dragBottomRight(s, d);
      return kRefreshKey;
    case DragMode::TopLeftCorner:
      if (!d.moved) return key;
      dragTopLeft(s, d);
      return kRefreshKey;
    case DragMode::MarginIcon:
      if (d.column == d.previousColumn) return key;
      dragMargin(s, d);
      return kRefreshKey;
    case DragMode::None: {
      if (!d.fires) return key;
      std::string replaced = repeatOn(s, d.repeat);
      // An empty result means the part had nothing left to scroll, and the original key goes on.
      return replaced.empty() ? key : replaced;
    }
  }
  return key;
}

std::string PollEditorMouse(EditorState& s, const std::string& key) {
  int16_t buttons = 0, presses = 0, x = 0, y = 0;
  toolkit::GetMousePresses(kLeftButton, buttons, presses, x, y);
  MousePoll p;
  p.held = (buttons & kLeftBit) != 0;
  p.pressed = presses > 0;
  // The press call reports where the press was, which is what a new press must be located by. Only
  // a continued hold needs the current position.
  if (p.held && !p.pressed) {
    int16_t held = 0;
    toolkit::GetMouseState(x, y, held);
  }
  // Pixels become cells counted from 1: at 8 pixels to a cell, 20 gives 20 / 8 + 1 = 3.
  p.row = y / s.mouseRowPixels + 1;
  p.column = x / toolkit::kCellPixels + 1;
  // The seconds timer starts again from 0 at midnight; the editor's times
  // count on across it.
  const float timer = console::rt().timer();
  // A reading lower than the last one means midnight has passed: 86399.9 followed by 0.1 gives
  // 86400.1. Without the added day the repeat timers would stay in the future and holding a button
  // would stop scrolling.
  if (timer < s.lastTimer) s.timerDays += kSecondsPerDay;
  s.lastTimer = timer;
  p.now = s.timerDays + timer;
  const MouseDecision d = StepMouse(s.mouse, MouseViewOf(s), p);
  return ApplyMouse(s, d, key);
}

}  // namespace editor
