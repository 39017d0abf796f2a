// Word wrap: keeping paragraphs broken at the right margin while the text
// changes. A paragraph is a run of lines whose last line ends with the
// paragraph mark (character 255) or is followed by an empty line. Breaks
// are made at blanks only, and the blanks at a break stay at the end of
// the upper line, so a line may reach past the margin with blanks (and a
// line pulled up whole may make one of margin + 1 characters). A word
// longer than the margin is never broken. The procedures move the
// paragraph mark along with the text it ends and never add or remove one.
//
// They work on the state's text and LastLine (state.text), its margin
// (which must be 10 .. 255: word wrap on), and move the cursor fields with
// the text where the description says so; they set the redraw flag when
// they change a line. Nothing here touches the screen.
#pragma once

#include "editor/edit_state.hpp"

namespace editor {

// What BreakLongLines does when a break needs a new line while every
// element of the text is in use.
enum class WhenFull {
  Refuse,         // stop and report it, so that the caller can take its key back whole
  LeaveUnbroken,  // leave that line as it is and stop (opening, and a margin change)
};

struct BreakOutcome {
  bool refused = false;  // WhenFull::Refuse: the break needed a line the text does not have
  int lastLine = 0;      // the last line looked at
};

// From line `line` down to the end of its paragraph, fills lines that have
// room with the first words of the line below (a whole line below when it
// fits); a line emptied this way is removed. Stops at the paragraph's last
// line, at an empty line and at LastLine. The cursor does not move.
void ReflowParagraph(EditorState& state, int line);

// Moves the part of line `line` beyond the margin (from the first word
// after the last blank at or before margin + 1) to the next line of the
// paragraph, in front of its text, and so on down while lines are too
// long; the last line of a paragraph, or a line followed by an empty line,
// gets a new line opened below it instead. A cursor in the moved part
// moves with it (and the window follows it). A line on the array's last
// element is left unbroken. A new line that the text has no room for
// (canInsert() false) is handled as `whenFull` says.
BreakOutcome BreakLongLines(EditorState& state, int line, WhenFull whenFull);

// Re-wraps the whole text: ReflowParagraph and then BreakLongLines from
// every non-empty line, going on after the last line BreakLongLines looked
// at. A line that would need a line the text does not have is left
// unbroken. CursorLine is the same afterwards.
void ReflowAll(EditorState& state);

}  // namespace editor
