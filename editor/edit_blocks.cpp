/*
 * Turns keys into block operations and keeps the highlight in step with the cursor. A marking key
 * sets the anchor and is handed back as a cursor key. Once the cursor has moved, UpdateBlock works
 * out the block, and a later key captures that stored block, so an update has to come between the
 * move and the capture. Deleting and pasting work from the paste buffer alone, which is why a
 * capture comes before a delete. Columns count from 1 and end columns are inclusive, so an end
 * column of 0 means nothing is taken from that line.
 */
#include "editor/edit_blocks.hpp"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "editor/edit_display.hpp"
#include "editor/edit_keys.hpp"
#include "editor/word_wrap.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "toolkit/regions.hpp"

namespace editor {
namespace {

namespace scan = edit_scan;
using Span = Marking::Span;

constexpr char kBlank = ' ';
constexpr char kKeypadDel = '.';  // what the keypad's Del types with Shift
constexpr char kKeypadIns = '0';

// The cursor key a marking key stands for (its scan code), or 0.
uint8_t markingMove(const std::string& key, bool shiftHeld) {
  if (!shiftHeld) return 0;
  if (key.size() == 1) {
    // The keypad's digits as Shift gives them with Num Lock off.
    switch (key[0]) {
      case '1': return scan::kEnd;
      case '2': return scan::kDown;
      case '3': return scan::kPgDn;
      case '4': return scan::kLeft;
      case '6': return scan::kRight;
      case '7': return scan::kHome;
      case '8': return scan::kUp;
      case '9': return scan::kPgUp;
      default: return 0;
    }
  }
  // Extended keys are two characters, a zero and then the scan code. These are already cursor
  // keys, so their code passes through unchanged.
  if (key.size() != 2 || key[0] != '\0') return 0;
  const auto code = static_cast<uint8_t>(key[1]);
  switch (code) {
    case scan::kCtrlLeft:
    case scan::kCtrlRight:
    case scan::kEnd:
    case scan::kDown:
    case scan::kPgDn:
    case scan::kLeft:
    case scan::kRight:
    case scan::kHome:
    case scan::kUp:
    case scan::kPgUp: return code;
    default: return 0;
  }
}

bool isExtended(const std::string& key, uint8_t code) {
  return key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == code;
}
bool isCharacter(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }

std::string withoutBlanksOnly(std::string line) {
  return line.find_first_not_of(kBlank) == std::string::npos ? std::string() : line;
}

// The highlight's screen columns on window row r for the block, or none.
Span wantedSpan(const EditorState& s, const BlockRecord& b, int r) {
  const int line = s.topLine + r;
  if (line < b.startLine || line > b.endLine) return Span{};
  // The open ends are half the integer range so that adding the shift below cannot overflow. A
  // line inside a sentence block keeps both and is highlighted across the whole window width, past
  // the end of its text.
  int from = INT_MIN / 2;
  int to = INT_MAX / 2;
  const bool oneLine = b.startLine == b.endLine;
  if (s.mark.columnMode || oneLine) {
    from = b.startColumn;
    to = b.endColumn;
  } else if (line == b.startLine) {
    from = b.startColumn;
  } else if (line == b.endLine) {
    to = b.endColumn;
  }
  // Text column leftColumn appears at screen column left: with left 2 and leftColumn 11, text
  // column 15 lands on screen column 6. A block wholly outside the window gives first > last,
  // which inSpan treats as empty.
  const int shift = s.left - s.leftColumn;
  return Span{std::max(s.left, from + shift), std::min(s.left + s.width - 1, to + shift)};
}

bool inSpan(const Span& span, int column) { return column >= span.first && column <= span.last; }

// Paints the cells of one row whose membership changed, a run per call.
void paintChanges(const EditorState& s, int row, const Span& was, const Span& now) {
  int column = s.left;
  const int right = s.left + s.width - 1;
  while (column <= right) {
    const bool in = inSpan(now, column);
    if (in == inSpan(was, column)) {
      ++column;
      continue;
    }
    int end = column;
    while (end + 1 <= right && inSpan(now, end + 1) == in && inSpan(was, end + 1) != in) ++end;
    toolkit::PaintRegion(static_cast<int16_t>(row), static_cast<int16_t>(column), static_cast<int16_t>(row),
                         static_cast<int16_t>(end), in ? editor_colour::kHighlight : s.textColour);
    column = end + 1;
  }
}

std::string paddedTo(std::string line, int length) {
  if (static_cast<int>(line.size()) < length) line.resize(static_cast<size_t>(length), kBlank);
  return line;
}

}  // namespace

std::optional<std::string> HandleBlockKey(EditorState& s, const std::string& key, bool shiftHeld) {
  Marking& m = s.mark;
  if (const uint8_t move = markingMove(key, shiftHeld)) {
    // The anchor must be taken before the returned cursor key is carried out, while the cursor is
    // still where the marking begins.
    if (!m.marking) StartMarking(s);
    m.lastMove = move;
    return ExtendedKey(move);
  }
  const bool escape = isCharacter(key, edit_char::kEscape);
  const bool help = isExtended(key, scan::kF1);
  const bool refresh = key == kRefreshKey;
  // Ctrl-Y takes the cursor line, when there is one to delete: below the
  // text it deletes nothing, and captures nothing over the paste buffer.
  const bool ctrlY = isCharacter(key, edit_char::kCtrlY) && s.cursorLine <= s.text.lastLine();
  if (ctrlY || m.marking) {
    if (ctrlY) {
      // Replaces the extents of a marking that is on, so Ctrl-Y captures the cursor line and not
      // the highlighted block.
      m.block = LineBlock(s);
      m.columnMode = false;
    }
    if (!escape && !help && !refresh) {
      CaptureBlock(s, m.block, m.columnMode);
      if (isExtended(key, scan::kDel) || (shiftHeld && isCharacter(key, kKeypadDel))) {
        // Ending the marking leaves the anchor's scroll position in place, and DeleteBlock still
        // reads it.
        EndMarking(s);
        AsOneKey(s, [&] { return DeleteBlock(s); });
        return std::nullopt;
      }
    }
    if (escape && m.marking) {
      EndMarking(s);
      return std::nullopt;
    }
  } else if (shiftHeld && (isExtended(key, scan::kIns) || isCharacter(key, kKeypadIns))) {
    if (!AsOneKey(s, [&] { return PasteBlock(s); })) console::rt().beep();
    return std::nullopt;
  }
  if (m.marking && !help && !refresh) EndMarking(s);
  return key;
}

void StartMarking(EditorState& s) {
  Marking& m = s.mark;
  m.marking = true;
  // The shape stays open until the next UpdateBlock, because the cursor has not moved yet.
  m.newAnchor = true;
  m.anchorLine = s.cursorLine;
  m.anchorColumn = s.cursorColumn;
  m.anchorTopLine = s.topLine;
  m.anchorLeftColumn = s.leftColumn;
  m.lastMove = 0;
}

void EndMarking(EditorState& s) {
  if (!s.mark.marking) return;
  s.mark.marking = false;
  s.mark.newAnchor = false;
  s.mark.ended = true;
}

// The anchor's character belongs to the block, the cursor's does not when the cursor is after it.
// From anchor 5 on one line, cursor 8 gives 5..7, cursor 3 gives 3..5, and cursor 5 gives the
// single column 5. In a sentence block running down, a cursor in column 1 gives end column 0.
BlockRecord BlockExtents(const EditorState& s) {
  const Marking& m = s.mark;
  BlockRecord b;
  b.startLine = std::min(s.cursorLine, m.anchorLine);
  b.endLine = std::max(s.cursorLine, m.anchorLine);
  if (m.columnMode || s.cursorLine == m.anchorLine) {
    b.startColumn = std::min(s.cursorColumn, m.anchorColumn);
    b.endColumn = std::max(s.cursorColumn - 1, m.anchorColumn);
  } else if (s.cursorLine < m.anchorLine) {
    b.startColumn = s.cursorColumn;
    b.endColumn = m.anchorColumn;
  } else {
    b.startColumn = m.anchorColumn;
    b.endColumn = s.cursorColumn - 1;
  }
  return b;
}

void UpdateBlock(EditorState& s) {
  Marking& m = s.mark;
  if (!m.marking) return;
  m.painted.resize(static_cast<size_t>(s.rows));
  // The previous block's start column, read before BlockExtents replaces it, is what the wrap test
  // compares with.
  int startColumn = m.block.startColumn;
  int cursorLineBefore = m.shownCursorLine;
  if (m.newAnchor) {
    m.columnMode = s.cursorLine == m.anchorLine;
    m.newAnchor = false;
    startColumn = m.anchorColumn;
    cursorLineBefore = m.anchorLine;
  }
  if (m.columnMode && s.cursorLine != cursorLineBefore) {
    // A horizontal move that wrapped to another line (a move that stays
    // on its line, such as Shift-Left narrowing the block, keeps it).
    const bool right = m.lastMove == scan::kRight || m.lastMove == scan::kCtrlRight;
    const bool left = m.lastMove == scan::kLeft || m.lastMove == scan::kCtrlLeft;
    // With start column 10, Right at a line's end that puts the cursor in column 1 of the next
    // line passes the test, as 1 <= 10. With start column 3, Left that wraps to column 40 of the
    // line above passes, as 40 >= 3.
    if ((right && s.cursorColumn <= startColumn) || (left && s.cursorColumn >= startColumn)) m.columnMode = false;
  }
  // A direction counts for one update only, so a later change of line by other means is not taken
  // for a wrap.
  m.lastMove = 0;
  m.shownCursorLine = s.cursorLine;
  m.block = BlockExtents(s);
  for (int r = 0; r < s.rows; ++r) {
    const Span now = wantedSpan(s, m.block, r);
    Span& was = m.painted[static_cast<size_t>(r)];
    paintChanges(s, s.top + r, was, now);
    was = now;
  }
}

void HighlightMoved(EditorState& s, int scroll) {
  std::vector<Span>& p = s.mark.painted;
  // Besides having nothing to move, an empty list would make begin() + 1 and end() - 1 below
  // invalid.
  if (p.empty()) return;
  if (scroll > 0) {
    std::move(p.begin() + 1, p.end(), p.begin());
  } else if (scroll < 0) {
    // The ranges overlap towards the end, so the spans are moved from the last backwards; going
    // forwards would overwrite spans not yet moved.
    std::move_backward(p.begin(), p.end() - 1, p.end());
  } else {
    std::fill(p.begin(), p.end(), Span{});
  }
}

void CaptureBlock(EditorState& s, const BlockRecord& block, bool columnMode) {
  PasteBuffer& paste = s.paste;
  paste.rows.clear();
  const bool oneLine = block.startLine == block.endLine;
  for (int line = block.startLine; line <= block.endLine; ++line) {
    const std::string& text = s.text.at(line);
    if (columnMode || oneLine) {
      // Columns 5..7 take 3 characters. An empty line from LineBlock has columns 1..0 and takes
      // none.
      paste.rows.push_back(console::mid(text, block.startColumn, std::max(block.endColumn - block.startColumn + 1, 0)));
    } else if (line == block.startLine) {
      paste.rows.push_back(console::mid(text, block.startColumn));
    } else if (line == block.endLine) {
      // An end column of 0 still adds an empty row, which keeps one row per line of the block;
      // PasteBlock allows for it.
      paste.rows.push_back(console::left(text, std::max(block.endColumn, 0)));
    } else {
      paste.rows.push_back(text);
    }
  }
  paste.block = block;
  paste.columnMode = columnMode;
  paste.captured = true;
}

BlockRecord LineBlock(const EditorState& s) {
  return BlockRecord{s.cursorLine, 1, s.cursorLine, s.text.length(s.cursorLine)};
}

bool DeleteBlock(EditorState& s) {
  const BlockRecord b = s.paste.block;
  if (s.paste.columnMode) {
    for (int line = b.startLine; line <= b.endLine; ++line) {
      std::string text = s.text.at(line);
      // erase throws when its position is past the end of the string, so lines that stop before
      // the block are passed over. A count reaching past the end is cut to what is there.
      if (b.startColumn <= static_cast<int>(text.size())) {
        text.erase(static_cast<size_t>(b.startColumn - 1), static_cast<size_t>(b.endColumn - b.startColumn + 1));
      }
      s.text.set(line, withoutBlanksOnly(std::move(text)));
    }
  } else {
    std::string joined =
        console::left(s.text.at(b.startLine), b.startColumn - 1) + console::mid(s.text.at(b.endLine), b.endColumn + 1);
    s.text.set(b.startLine, std::move(joined));
    // The index stays fixed because the following lines move up after each removal; the loop
    // variable only counts.
    for (int line = b.startLine + 1; line <= b.endLine; ++line) s.text.remove(b.startLine + 1);
  }
  s.cursorLine = b.startLine;
  s.cursorColumn = b.startColumn;
  s.topLine = s.mark.anchorTopLine;
  s.leftColumn = s.mark.anchorLeftColumn;
  s.redraw = true;
  if (s.wordWrap()) {
    if (BreakLongLines(s, s.cursorLine, WhenFull::Refuse).refused) return false;
    ReflowParagraph(s, s.cursorLine);
  }
  return true;
}

bool PasteBlock(EditorState& s) {
  const PasteBuffer& paste = s.paste;
  if (!paste.captured) return true;
  // The cursor may stand below the text, so the text is first extended to its line.
  s.text.raiseLastLine(s.cursorLine);
  const int n = static_cast<int>(paste.rows.size());
  const int column = s.cursorColumn;
  if (paste.columnMode && n > 1) {
    for (int k = 1; k <= n; ++k) {
      const int t = s.cursorLine + k - 1;
      if (t > s.capacity()) return false;
      // A line that reaches the cursor column is pushed down and tested again for the next row.
      // Three rows pasted at column 5 over a 10-character line therefore become three new lines
      // above it.
      if (s.text.length(t) >= column && !s.text.insert(t, std::string())) return false;
      // Padding to column - 1 makes the row start exactly at the cursor column: at column 5, "ab"
      // gets two blanks first.
      std::string line = paddedTo(s.text.at(t), column - 1) + paste.rows[static_cast<size_t>(k - 1)];
      // The mark ends a paragraph at each row, which keeps the rows of the rectangle apart under
      // word wrap.
      if (s.wordWrap() && line.find(kParagraphMark) == std::string::npos) line += kParagraphMark;
      s.text.set(t, std::move(line));
      s.text.raiseLastLine(t);
    }
  } else if (s.wordWrap()) {
    // The rows run together; a paragraph mark inside them would end the
    // paragraph in the middle of the line, so it becomes a blank.
    std::string joined;
    for (const std::string& row : paste.rows) joined += row;
    std::replace(joined.begin(), joined.end(), kParagraphMark, kBlank);
    // The padding also keeps the insert position within the string; insert throws when it lies
    // past the end.
    std::string line = paddedTo(s.text.at(s.cursorLine), column - 1);
    line.insert(static_cast<size_t>(column - 1), joined);
    s.text.set(s.cursorLine, std::move(line));
    if (BreakLongLines(s, s.cursorLine, WhenFull::Refuse).refused) return false;
  } else if (paste.columnMode) {
    std::string line = paddedTo(s.text.at(s.cursorLine), column - 1);
    line.insert(static_cast<size_t>(column - 1), paste.rows.front());
    s.text.set(s.cursorLine, std::move(line));
  } else {
    const BlockRecord& b = paste.block;
    const int m = b.endLine - b.startLine + (b.endColumn > 0 ? 1 : 0);
    for (int k = 1; k <= m; ++k) {
      std::string row = paste.rows[static_cast<size_t>(k - 1)];
      // Only the first row lost its beginning in the capture. A start column of 4 puts three
      // blanks before it, so its text returns to its old columns.
      if (k == 1 && b.startColumn > 1) row = console::spaces(b.startColumn - 1) + row;
      if (!s.text.insert(s.cursorLine + k - 1, std::move(row))) return false;
    }
  }
  s.redraw = true;
  return true;
}

}  // namespace editor
