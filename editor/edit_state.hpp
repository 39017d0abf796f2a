// What the Edmora editor keeps between calls (one window per program): the
// window and its frame, the scroll position and the cursor, the insert
// mode, the right margin and the ruler, the screen saved under the window,
// what the frame shows now, the block being marked, the paste buffer and
// the mouse. Plain data: the commands, the word wrap and the mouse steps
// change it, and the display update (edit_display.hpp) shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/edit_mouse.hpp"
#include "editor/text_model.hpp"

namespace editor {

// The character that ends a paragraph while word wrap is on. It is an
// ordinary character of its line: it counts in the length and the cursor
// can stand on it.
inline constexpr char kParagraphMark = '\xFF';
inline constexpr int kTabWidth = 5;
// Typing is refused on a line already this long.
inline constexpr int kLongestTypedLine = 256;
// The ruler's characters: text columns 0 .. 255.
inline constexpr int kRulerLength = 256;
// The right margin is kept within these.
inline constexpr int kNarrowestMargin = 10;
inline constexpr int kWidestMargin = 255;
// The cursor never goes right of the longest string the run-time can make.
inline constexpr int kLastColumn = 32'767;

// A block of text: its first and last line, and the columns it starts and
// ends at (the end column is the last one in the block; 0 for a block that
// ends before the first character of its last line).
struct BlockRecord {
  int startLine = 0;
  int startColumn = 0;
  int endLine = 0;
  int endColumn = 0;
  friend bool operator==(const BlockRecord&, const BlockRecord&) = default;
};

// The last block captured, one string per line, with its shape.
struct PasteBuffer {
  bool captured = false;  // something was captured since the window opened
  std::vector<std::string> rows;
  BlockRecord block;
  bool columnMode = false;
};

// Marking a block with the Shift-cursor keys or the mouse.
struct Marking {
  bool marking = false;
  bool newAnchor = false;  // the next display update decides the shape
  int anchorLine = 0;
  int anchorColumn = 0;
  int anchorTopLine = 1;
  int anchorLeftColumn = 1;
  bool columnMode = false;
  BlockRecord block;        // as last computed
  uint8_t lastMove = 0;     // the cursor key (scan code) carried out for marking since the last display update
  int shownCursorLine = 0;  // the cursor's line at the last display update while marking
  bool ended = false;       // a marking just ended: the next display update repaints the window
  // The highlight on the screen: per row of the window, the first and
  // last screen column painted (first > last: none).
  struct Span {
    int first = 1;
    int last = 0;
  };
  std::vector<Span> painted;
};

struct EditorState {
  bool open = false;

  // The text area: rows top .. top + rows - 1, columns left .. left +
  // width - 1 (T, L, R and W).
  int top = 0;
  int left = 0;
  int rows = 0;
  int width = 0;
  bool frame = false;

  int topLine = 1;
  int leftColumn = 1;
  int cursorLine = 1;
  int cursorColumn = 1;
  bool insertMode = false;
  int margin = 0;  // the right margin; 0 = no word wrap

  std::string ruler;  // kRulerLength characters; position p shows text column p - 1
  char underMarginIcon = 0;

  int16_t textColour = 0;
  int16_t frameColour = 0;
  int screenRows = 25;
  int16_t monitor = 0;
  int cursorBottom = 7;  // the cursor's bottom scan line
  int mouseRowPixels = 8;

  // The whole screen as it was when the window was opened.
  std::vector<int16_t> savedScreen;

  // Set by a command that changed more than the cursor's line: the next
  // display update repaints the whole text area.
  bool redraw = false;
  // What the frame shows, so that only changes are written (-1: nothing
  // shown yet).
  int shownLine = -1;
  int shownColumn = -1;
  int shownLeftColumn = -1;
  int verticalThumb = 0;
  int horizontalThumb = 0;
  // Screen work a command leaves to the display update: one line to show
  // again (0 for none) and in which colour, and a one-line scroll of the
  // text area (-1 down, +1 up, 0 none).
  int pendingLine = 0;
  int16_t pendingColour = 0;
  int pendingScroll = 0;

  TextModel text;
  PasteBuffer paste;
  Marking mark;
  MouseState mouse;
  // The seconds timer as the mouse's timers read it: counted on past
  // midnight, where the timer starts again from 0.
  float lastTimer = 0;
  double timerDays = 0;

  bool wordWrap() const { return margin != 0; }
  int capacity() const { return text.capacity(); }
  int windowBottomLine() const { return topLine + rows - 1; }
  int windowRightColumn() const { return leftColumn + width - 1; }
};

}  // namespace editor
