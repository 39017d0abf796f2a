// The editor's keys and commands: typing, Enter, Backspace, Tab and
// back-tab, Del, inserting and deleting lines, the insert mode, and the
// cursor movements (by column, word, line, page, to the window's edges and
// to the text's ends). Commands change the state and the text and leave
// their screen work to the display update (a line to show again, a
// one-line scroll, or the whole window), except deleting a line, which
// flashes the line's row first.
#pragma once

#include <cstdint>
#include <string>

#include "editor/edit_state.hpp"
#include "toolkit/input.hpp"

namespace editor {

// The keys the editor knows by their scan code (character 0 first): the
// toolkit's cursor and editing keys, and these.
namespace edit_scan {
using namespace toolkit::scan;
inline constexpr uint8_t kBackTab = 5;  // the key table's own code; Shift-Tab gives it too
inline constexpr uint8_t kAltI = 23;
inline constexpr uint8_t kAltL = 38;
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlHome = 119;
inline constexpr uint8_t kCtrlPgUp = 132;
}  // namespace edit_scan

// The one-character keys with commands.
namespace edit_char {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kCtrlN = 14;
inline constexpr char kCtrlY = 25;
inline constexpr char kEscape = 27;
}  // namespace edit_char

// The key string of an extended key.
std::string ExtendedKey(uint8_t scan);

// What a key taken back must not leave behind: the cursor, the window's
// scroll position and the screen work pending.
struct ViewSnapshot {
  int topLine, leftColumn, cursorLine, cursorColumn;
  bool redraw;
  int pendingLine;
  int16_t pendingColour;
  int pendingScroll;

  explicit ViewSnapshot(const EditorState& s)
      : topLine(s.topLine),
        leftColumn(s.leftColumn),
        cursorLine(s.cursorLine),
        cursorColumn(s.cursorColumn),
        redraw(s.redraw),
        pendingLine(s.pendingLine),
        pendingColour(s.pendingColour),
        pendingScroll(s.pendingScroll) {}
  void restore(EditorState& s) const {
    s.topLine = topLine;
    s.leftColumn = leftColumn;
    s.cursorLine = cursorLine;
    s.cursorColumn = cursorColumn;
    s.redraw = redraw;
    s.pendingLine = pendingLine;
    s.pendingColour = pendingColour;
    s.pendingScroll = pendingScroll;
  }
};

// Runs `work` (which returns false when it needed a line the text does
// not have) as one key: on false every change it made to the text,
// LastLine, the cursor, the window and the pending screen work is taken
// back. Work that draws must do so only once it cannot fail.
template <class Work>
bool AsOneKey(EditorState& s, Work work) {
  const ViewSnapshot before(s);
  s.text.begin();
  const bool done = work();
  if (done) {
    s.text.commit();
  } else {
    s.text.rollback();
    before.restore(s);
  }
  return done;
}

// Carries out one key (empty, one character, or character 0 and a scan
// code) in the open window: every key but Escape, which the key loop
// handles. Characters 32-255 are typed; other control characters and
// extended keys without a command do nothing.
//
// A key whose work needs a new line while every element of the text is in
// use (Enter, Ctrl-N and Alt-I on a full text; typing, Tab, a join by
// Backspace or Del whose re-wrap needs one) does nothing at all: the text,
// LastLine, the cursor and the window stay as they were. Returns false for
// such a refused key, true otherwise.
bool CarryOutKey(EditorState& state, const std::string& key);

// Cursor movements that other parts of the editor use as the keys do: a
// line up or down (the window scrolls by one line when the cursor leaves
// it), and the cursor keys' columns.
void MoveUp(EditorState& state);
void MoveDown(EditorState& state);
void PageUp(EditorState& state);
void PageDown(EditorState& state);

// Deletes the cursor line (when it lies within the text): its row flashes
// in the highlight colour for one timer tick, the lines below move up, the
// cursor keeps its line number. With `capture` the line goes to the paste
// buffer first (Ctrl-Y).
void DeleteCursorLine(EditorState& state, bool capture);

}  // namespace editor
