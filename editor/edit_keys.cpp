/*
 * Carries out one key on the editor's state. CarryOutKey tells extended keys from characters and
 * runs the matching handler inside AsOneKey; a handler returns false when the text refused a new
 * line. Handlers change the text, the cursor and the window's origin, but mostly leave the drawing
 * to UpdateDisplay through redraw, pendingLine and pendingScroll. With word wrap on, edits go on
 * to BreakLongLines or ReflowParagraph after the changed line has been stored.
 */
#include "editor/edit_keys.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "editor/edit_blocks.hpp"
#include "editor/edit_display.hpp"
#include "editor/word_wrap.hpp"
#include "platform/console/strings.hpp"
#include "toolkit/files_timing.hpp"
#include "toolkit/regions.hpp"

namespace editor {
namespace {

constexpr char kBlank = ' ';
constexpr unsigned char kFirstTyped = 32;
// Tab never takes the cursor beyond this column.
constexpr int kLastTabColumn = 255;

// Columns past the end count as blank, which also keeps the index inside the line. The column must
// be at least 1.
bool isBlank(const std::string& line, int column) {
  return column > static_cast<int>(line.size()) || line[static_cast<size_t>(column - 1)] == kBlank;
}

// The screen work of a command: one line shown again, or the whole window
// when more than one line changed.
void showAgain(EditorState& s, int line, int16_t colour) {
  if (s.pendingLine != 0 && s.pendingLine != line) s.redraw = true;
  s.pendingLine = line;
  s.pendingColour = colour;
}

void scrollBy(EditorState& s, int direction) {
  // Only one row of scrolling can be pending, so a second scroll before the next display update
  // asks for a full repaint instead.
  if (s.pendingScroll != 0) s.redraw = true;
  s.pendingScroll = direction;
}

// Where a cursor outside the window brings LeftColumn: the first columns
// when it fits there, else the cursor at the window's right edge.
int leftColumnShowing(const EditorState& s, int column) { return column <= s.width ? 1 : column - s.width + 1; }

// False means that breaking the line needed room the text did not have.
bool breakLines(EditorState& s, int line) { return !BreakLongLines(s, line, WhenFull::Refuse).refused; }

// --- typing and editing --------------------------------------------------------

bool typeCharacter(EditorState& s, char c) {
  const int n = s.cursorLine;
  std::string line = s.text.at(n);
  // A full line swallows the character, which is not a failure.
  if (static_cast<int>(line.size()) >= kLongestTypedLine) return true;
  // The cursor is about to step past the right edge, so the window moves one column ahead of it.
  if (s.cursorColumn == s.windowRightColumn()) {
    ++s.leftColumn;
    s.redraw = true;
  }
  const auto column = static_cast<size_t>(s.cursorColumn);
  const bool withinLine = line.size() >= column;
  // Typing beyond the end fills the gap with blanks: "ab" with the cursor at column 5 becomes "ab
  // c" after a typed c. The padded last cell is then overwritten, in insert mode too.
  if (!withinLine) line.resize(column, kBlank);
  if (s.insertMode && withinLine) {
    line.insert(column - 1, 1, c);
    s.text.set(n, std::move(line));
    showAgain(s, n, s.textColour);
    // The cursor still stands on the typed character while the line is broken; it steps on only
    // afterwards.
    if (s.wordWrap() && !breakLines(s, n)) return false;
  } else {
    line[column - 1] = c;
    s.text.set(n, std::move(line));
    showAgain(s, n, s.textColour);
    // Past the margin the line is broken; so is a line already longer
    // than the margin (its first word was longer), where a blank typed
    // over that word makes a place to break at.
    if (s.wordWrap() && (s.cursorColumn > s.margin || s.text.length(n) > s.margin) && !breakLines(s, n)) return false;
  }
  ++s.cursorColumn;
  return true;
}

bool enter(EditorState& s) {
  const int n = s.cursorLine;
  // The array's last element has no line after it to go to, so Enter does nothing there.
  if (n >= s.capacity()) return true;
  // In overwrite mode Enter splits nothing and only moves to the start of the next line.
  if (s.insertMode) {
    const std::string& line = s.text.at(n);
    // Both parts are copied before the text changes, since line refers into it. "hello world" with
    // the cursor at column 6 gives "hello" and " world".
    std::string head = console::left(line, s.cursorColumn - 1);
    std::string rest = console::mid(line, s.cursorColumn);
    if (s.wordWrap()) head += kParagraphMark;
    if (n <= s.text.lastLine()) {
      // The insertion comes first because it can be refused; the current line is then still whole.
      if (!s.text.insert(n + 1, std::move(rest))) return false;
      s.text.set(n, std::move(head));
    } else if (s.wordWrap()) {
      // Below the text this line and the next are empty: the line gets
      // its paragraph mark and nothing more.
      s.text.set(n, std::move(head));
    }
  }
  s.cursorColumn = 1;
  s.leftColumn = 1;
  ++s.cursorLine;
  if (s.cursorLine > s.windowBottomLine()) ++s.topLine;
  s.redraw = true;
  // The rest of the split line now starts at the cursor's line, so the reflow begins there.
  if (s.wordWrap()) ReflowParagraph(s, s.cursorLine);
  return true;
}

bool backspace(EditorState& s) {
  const int n = s.cursorLine;
  // At column 1 the line is joined to the one above, whose last character is dropped: "abc" and
  // "def" become "abdef", with the cursor at column 3, on the d. On the first line there is
  // nothing to join.
  if (s.cursorColumn == 1) {
    if (n == 1) return true;
    const std::string& previous = s.text.at(n - 1);
    const int previousLength = static_cast<int>(previous.size());
    // An empty line above has no last character to lose.
    std::string joined = console::left(previous, std::max(previousLength - 1, 0)) + s.text.at(n);
    // previous refers into the text, so it is not used after this point; its length and its
    // characters were taken before.
    s.text.set(n - 1, std::move(joined));
    s.cursorColumn = std::max(previousLength, 1);
    s.leftColumn = std::max(s.cursorColumn - s.width + 1, s.leftColumn);
    // The join can land left of a window scrolled right beyond it: the
    // window then shows the cursor again.
    if (s.cursorColumn < s.leftColumn) s.leftColumn = leftColumnShowing(s, s.cursorColumn);
    s.text.remove(n);
    // Takes the cursor to the joined line and moves the window along when that line lies above it.
    MoveUp(s);
    s.redraw = true;
    return !s.wordWrap() || breakLines(s, n - 1);
  }
  // From here on the cursor's column is that of the character to be removed.
  --s.cursorColumn;
  if (s.cursorColumn < s.leftColumn) {
    --s.leftColumn;
    s.redraw = true;
  }
  std::string line = s.text.at(n);
  const auto column = static_cast<size_t>(s.cursorColumn);
  if (s.insertMode) {
    // Beyond the end of the line only the cursor moves.
    if (column <= line.size()) line.erase(column - 1, 1);
    s.text.set(n, std::move(line));
    showAgain(s, n, s.textColour);
    if (s.wordWrap()) ReflowParagraph(s, n);
    return true;
  }
  // Overwrite mode keeps the rest of the line in its columns. In "abcd", backspace from column 5
  // drops the d, while from column 3 it leaves "a cd". The column is at least 1, so a line of
  // equal size is not empty and has a character to drop.
  if (column == line.size()) {
    line.pop_back();
  } else if (column < line.size()) {
    line[column - 1] = kBlank;
  }
  s.text.set(n, std::move(line));
  showAgain(s, n, s.textColour);
  // A blank put into a line longer than the margin is a place to break.
  return !s.wordWrap() || s.text.length(n) <= s.margin || breakLines(s, n);
}

bool tab(EditorState& s) {
  const int n = s.cursorLine;
  // Blanks are inserted only when the cursor stands before the line's last character; otherwise
  // Tab just moves the cursor and the text stays as it is.
  if (s.insertMode && s.cursorColumn < s.text.length(n)) {
    std::string line = s.text.at(n);
    line.insert(static_cast<size_t>(s.cursorColumn - 1), static_cast<size_t>(kTabWidth), kBlank);
    s.text.set(n, std::move(line));
    // The line is stored before it is broken, and on a refusal the cursor has not taken its Tab
    // step.
    if (s.wordWrap() && !breakLines(s, n)) return false;
  }
  s.cursorColumn = std::min(s.cursorColumn + kTabWidth, kLastTabColumn);
  if (s.cursorColumn > s.windowRightColumn()) {
    s.leftColumn += kTabWidth;
    s.redraw = true;
  } else {
    showAgain(s, s.cursorLine, s.textColour);
  }
  return true;
}

void backTab(EditorState& s) {
  const int n = s.cursorLine;
  // Near the left edge the step is shorter: from column 3 it is at most 2, and at column 1 nothing
  // is left to do.
  const int width = std::min(kTabWidth, s.cursorColumn - 1);
  if (width < 1) return;
  if (s.insertMode && s.cursorColumn <= s.text.length(n)) {
    std::string line = s.text.at(n);
    // Takes out the characters just left of the cursor: at column 10 with a width of 4, columns 6
    // to 9. The test above ensures that they exist.
    line.erase(static_cast<size_t>(s.cursorColumn - 1 - width), static_cast<size_t>(width));
    s.text.set(n, std::move(line));
    if (s.wordWrap()) ReflowParagraph(s, n);
  }
  s.cursorColumn -= width;
  if (s.cursorColumn < s.leftColumn) {
    s.leftColumn = std::max(s.leftColumn - width, 1);
    s.redraw = true;
  } else {
    showAgain(s, n, s.textColour);
  }
}

bool del(EditorState& s) {
  const int n = s.cursorLine;
  std::string line = s.text.at(n);
  const auto column = static_cast<size_t>(s.cursorColumn);
  // With the cursor past the end, blanks reach up to the column before it, so that the next line
  // is joined exactly at the cursor.
  if (line.size() < column) line.resize(column - 1, kBlank);
  if (column < line.size()) {
    line.erase(column - 1, 1);
    s.text.set(n, std::move(line));
    // Only characters change here, so the row keeps its colours.
    showAgain(s, n, editor_colour::kKeepAttributes);
  } else {
    // On the last character or beyond, the next line is pulled up. "abc" with the cursor at column
    // 3 loses its c and, followed by "def", becomes "abdef"; with the cursor at column 6 it
    // becomes "abc  def".
    line.resize(column - 1);
    if (n < s.capacity()) line += s.text.at(n + 1);
    s.text.set(n, std::move(line));
    // The next line goes away only when it belongs to the text; below the last line there is
    // nothing to remove.
    if (n < s.text.lastLine()) s.text.remove(n + 1);
    s.redraw = true;
    if (s.wordWrap() && !breakLines(s, n)) return false;
  }
  if (s.wordWrap()) ReflowParagraph(s, n);
  return true;
}

bool insertLine(EditorState& s) {
  if (s.cursorLine > s.text.lastLine()) return true;
  // The empty line goes in at the cursor's line and pushes that one down, so the cursor, which
  // does not move, stands on the new line.
  if (!s.text.insert(s.cursorLine, std::string())) return false;
  s.redraw = true;
  return true;
}

// --- movement ------------------------------------------------------------------

void left(EditorState& s) {
  if (s.cursorColumn > 1) {
    --s.cursorColumn;
    if (s.cursorColumn < s.leftColumn) {
      --s.leftColumn;
      s.redraw = true;
    }
    return;
  }
  // At column 1 only word wrap leads on to the line above, at its margin column; without it, or on
  // the first line, the cursor stays.
  if (!s.wordWrap() || s.cursorLine == 1) return;
  s.cursorColumn = s.margin;
  // Puts the margin on the right edge: margin 65 and width 40 give leftColumn 26, showing columns
  // 26 to 65.
  s.leftColumn = std::max(s.margin - s.width + 1, 1);
  MoveUp(s);
  s.redraw = true;
}

void right(EditorState& s) {
  // Without word wrap the cursor stops at the last column; with it, a step past the margin goes to
  // column 1 of the next line instead.
  if (!s.wordWrap() && s.cursorColumn >= kLastColumn) return;
  ++s.cursorColumn;
  if (s.cursorColumn > s.windowRightColumn()) {
    ++s.leftColumn;
    s.redraw = true;
  }
  if (s.wordWrap() && s.cursorColumn > s.margin) {
    s.cursorColumn = 1;
    s.leftColumn = 1;
    MoveDown(s);
    s.redraw = true;
  }
}

// Onto the first character of the word left of the cursor (or of the one
// it stands in), never past column 1.
void wordLeftStep(EditorState& s) {
  if (s.cursorColumn <= 1) return;
  const std::string& line = s.text.at(s.cursorLine);
  int c = s.cursorColumn - 1;
  while (c > 1 && isBlank(line, c)) --c;
  // Remembers where the word ends, to tell whether the next scan moved. In " ab" from column 3 it
  // moves from 2 to the blank at column 1, and the cursor goes on to 2. In "one two" from column 7
  // it stops on the blank at 4 and the cursor goes to 5.
  const int wordEnd = c;
  while (c > 1 && !isBlank(line, c)) --c;
  // Onto the word when the scan stopped on the blank before it (also a
  // single blank at column 1); a scan that stopped at column 1 on a
  // character, or found no word, stays there.
  if (c > 1 || (c < wordEnd && isBlank(line, c))) ++c;
  s.cursorColumn = c;
}

void wordLeft(EditorState& s) {
  if (s.cursorColumn > 1) {
    wordLeftStep(s);
  } else if (s.cursorLine > 1) {
    // From column 1 the search goes on at the last character of the line above, or at column 1 if
    // that is empty. Its length is read before MoveUp changes cursorLine.
    s.cursorColumn = std::max(s.text.length(s.cursorLine - 1), 1);
    s.leftColumn = std::max(s.margin - s.width + 1, 1);
    MoveUp(s);
    s.redraw = true;
    wordLeftStep(s);
  }
  // The window placed at the margin may start right of the word found, so this check comes after
  // the step.
  if (s.cursorColumn < s.leftColumn) {
    s.leftColumn = s.cursorColumn;
    s.redraw = true;
  }
}

// Over the rest of the word and the blanks after it, never past the line's
// last character.
void wordRightStep(EditorState& s) {
  const std::string& line = s.text.at(s.cursorLine);
  // The limit keeps the cursor on the line. In "one two" column 1 leads to 5, past the blank, and
  // column 5 leads to 7, the last character.
  const int length = static_cast<int>(line.size());
  int c = s.cursorColumn;
  while (c < length && !isBlank(line, c)) ++c;
  while (c < length && isBlank(line, c)) ++c;
  s.cursorColumn = std::max(c, s.cursorColumn);
}

void wordRight(EditorState& s) {
  wordRightStep(s);
  // Having reached the last character or gone beyond it, the cursor goes on to the next line, as
  // long as there is text below.
  const bool beforeLast = s.cursorColumn < s.text.length(s.cursorLine);
  if (!beforeLast && s.cursorLine < s.text.lastLine()) {
    s.cursorColumn = 1;
    s.leftColumn = 1;
    MoveDown(s);
    s.redraw = true;
    // An indented line is entered at its first word; on an empty line the step leaves the cursor
    // at column 1.
    if (isBlank(s.text.at(s.cursorLine), 1)) wordRightStep(s);
  }
  if (s.cursorColumn > s.windowRightColumn()) {
    s.leftColumn = s.cursorColumn - s.width + 1;
    s.redraw = true;
  }
}

void home(EditorState& s) {
  const std::string& line = s.text.at(s.cursorLine);
  const size_t first = line.find_first_not_of(kBlank);
  // Home goes to the first character that is not blank: column 3 in "  ab". A line of blanks only
  // gives the column after its end, and an empty one column 1.
  s.cursorColumn = first == std::string::npos ? static_cast<int>(line.size()) + 1 : static_cast<int>(first) + 1;
  const int before = s.leftColumn;
  if (s.cursorColumn < s.leftColumn) s.leftColumn = s.cursorColumn;
  if (s.cursorColumn > s.windowRightColumn()) s.leftColumn = s.cursorColumn - s.width + 1;
  if (s.leftColumn != before) s.redraw = true;
}

void end(EditorState& s) {
  // One past the last character, ready for typing on, but not beyond the last column allowed.
  s.cursorColumn = std::min(s.text.length(s.cursorLine) + 1, kLastColumn);
  if (s.cursorColumn < s.leftColumn) {
    s.leftColumn = leftColumnShowing(s, s.cursorColumn);
    s.redraw = true;
  } else if (s.cursorColumn > s.windowRightColumn()) {
    s.leftColumn = s.cursorColumn - s.width + 1;
    s.redraw = true;
  }
}

void textStart(EditorState& s) {
  s.cursorLine = s.cursorColumn = s.topLine = s.leftColumn = 1;
  s.redraw = true;
}

void lastTextLine(EditorState& s) {
  const int lastLine = s.text.lastLine();
  // Nothing moves when the window already reaches the array's last element, or when there is no
  // text. With capacity 100 and 20 rows that is from topLine 81 on.
  if (s.topLine > s.capacity() - s.rows || lastLine <= 0) return;
  s.cursorLine = lastLine;
  const int below = lastLine - s.topLine;
  if (below < 1 || below >= s.rows) {
    s.topLine = std::max(lastLine - s.rows + 1, 1);
    s.redraw = true;
  }
}

// Movement keys cannot fail and end in the common true; only the two edits that may be refused
// return their own result.
bool extendedKey(EditorState& s, uint8_t scan) {
  namespace k = edit_scan;
  switch (scan) {
    case k::kAltI: return insertLine(s);
    case k::kAltL: DeleteCursorLine(s, false); break;
    case k::kUp: MoveUp(s); break;
    case k::kDown: MoveDown(s); break;
    case k::kLeft: left(s); break;
    case k::kRight: right(s); break;
    case k::kCtrlLeft: wordLeft(s); break;
    case k::kCtrlRight: wordRight(s); break;
    case k::kHome: home(s); break;
    case k::kEnd: end(s); break;
    case k::kCtrlHome: s.cursorLine = s.topLine; break;
    case k::kCtrlEnd: s.cursorLine = std::min(s.windowBottomLine(), s.capacity()); break;
    case k::kPgUp: PageUp(s); break;
    case k::kPgDn: PageDown(s); break;
    case k::kCtrlPgUp: textStart(s); break;
    case k::kCtrlPgDn: lastTextLine(s); break;
    case k::kIns:
      // The cursor's shape is set at once, because UpdateDisplay places the cursor but does not
      // shape it.
      s.insertMode = !s.insertMode;
      SetCursorShape(s);
      break;
    case k::kDel: return del(s);
    case k::kBackTab:
    case k::kShiftTab: backTab(s); break;
    default: break;
  }
  return true;
}

bool characterKey(EditorState& s, char c) {
  namespace k = edit_char;
  switch (c) {
    case k::kBackspace: return backspace(s);
    case k::kTab: return tab(s);
    case k::kEnter: return enter(s);
    case k::kCtrlN: return insertLine(s);
    case k::kCtrlY: DeleteCursorLine(s, true); return true;
    default: break;
  }
  // Control characters without a command are ignored. The comparison is unsigned, so codes from
  // 128 up count as typed characters.
  if (static_cast<unsigned char>(c) < kFirstTyped) return true;
  return typeCharacter(s, c);
}

}  // namespace

// The same two-character form, a zero and the scan code, that CarryOutKey recognises as an
// extended key.
std::string ExtendedKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

bool CarryOutKey(EditorState& s, const std::string& key) {
  if (key.empty()) return true;
  return AsOneKey(s, [&] {
    // The size has to be tested along with the zero, since a lone zero character has no scan code
    // behind it. For any other key only the first character counts.
    return key.size() == 2 && key[0] == '\0' ? extendedKey(s, static_cast<uint8_t>(key[1])) : characterKey(s, key[0]);
  });
}

void MoveUp(EditorState& s) {
  if (s.cursorLine <= 1) return;
  --s.cursorLine;
  // The cursor moves by one line, so the window has to follow by one row at most, which a pending
  // scroll can show without a full repaint.
  if (s.cursorLine < s.topLine) {
    --s.topLine;
    scrollBy(s, -1);
  }
}

void MoveDown(EditorState& s) {
  if (s.cursorLine >= s.capacity()) return;
  ++s.cursorLine;
  if (s.cursorLine > s.windowBottomLine()) {
    ++s.topLine;
    scrollBy(s, 1);
  }
}

void PageUp(EditorState& s) {
  if (s.topLine <= 1) return;
  const int top = std::max(1, s.topLine - s.rows);
  s.cursorLine -= s.topLine - top;
  s.topLine = top;
  s.redraw = true;
}

void PageDown(EditorState& s) {
  const int capacity = s.capacity();
  if (s.topLine > capacity - 2 * s.rows) {
    // Near the end the window shows the last R elements, the cursor
    // keeping its row (an array shorter than the window stays at line 1).
    const int top = std::max(capacity - s.rows + 1, 1);
    s.cursorLine = std::clamp(s.cursorLine + top - s.topLine, 1, capacity);
    s.topLine = top;
  } else {
    s.topLine += s.rows;
    s.cursorLine = std::min(s.cursorLine + s.rows, capacity);
  }
  s.redraw = true;
}

void DeleteCursorLine(EditorState& s, bool capture) {
  if (s.cursorLine > s.text.lastLine()) return;
  // The line has to be captured while it is still in the text.
  if (capture) CaptureBlock(s, LineBlock(s), false);
  const auto row = static_cast<int16_t>(s.top + s.cursorLine - s.topLine);
  // Painted straight to the screen, because UpdateDisplay runs only after the command; the row is
  // counted from the window as it now stands.
  toolkit::PaintRegion(row, static_cast<int16_t>(s.left), row, static_cast<int16_t>(s.left + s.width - 1),
                       editor_colour::kHighlight);
  s.text.remove(s.cursorLine);
  // Leaves the highlight visible for a moment; the redraw then paints over it with the lines that
  // moved up.
  toolkit::WaitTicks(1);
  s.redraw = true;
}

}  // namespace editor
