// Blocks of text and the paste buffer. A block is marked with the
// Shift-cursor keys (with Ctrl for words, and the keypad's digits with
// Shift) or by dragging the mouse, from an anchor to the cursor, as a
// sentence block (running text across lines) or a column block (a
// rectangle of columns); it is highlighted while it grows and shrinks, and
// captured into the paste buffer as soon as another key is pressed (Del
// and Shift-Del then delete it); Shift-Ins pastes the last capture at the
// cursor.
#pragma once

#include <optional>
#include <string>

#include "editor/edit_state.hpp"

namespace editor {

// The key string that asks for nothing but a display update (character 0
// and 3); no keyboard gives it, the mouse handling puts it in place of the
// key.
inline const std::string kRefreshKey{'\0', '\3'};

// What the block handling leaves of a key, before the key loop carries it
// out: the key itself, the cursor key a marking key stands for (the
// keypad's digits with Shift: 1 End, 2 Down, 3 PgDn, 4 Left, 6 Right, 7
// Home, 8 Up, 9 PgUp), or nothing when the block handling consumed it:
//   - a marking key (Shift held, with a cursor key, Ctrl-Left, Ctrl-Right
//     or a keypad digit) starts a marking at the cursor when none is on;
//   - while marking, any other key but Escape, F1 and the refresh key
//     first captures the block; Del (with or without Shift) and a "."
//     typed with Shift (the keypad's Shift-Del) then delete it and are
//     consumed; Escape ends the marking without a capture and is consumed;
//   - Ctrl-Y captures the cursor line (it then deletes it as a key); on a
//     line below the text it captures nothing;
//   - not marking, Shift-Ins (Ins, or "0" typed, with Shift held) pastes
//     and is consumed; before anything was captured it does nothing;
//   - every key but a marking key, F1 and the refresh key ends a marking.
// `shiftHeld` is the Shift state when the key was read.
std::optional<std::string> HandleBlockKey(EditorState& state, const std::string& key, bool shiftHeld);

// Starts a marking at the cursor (the anchor, with the window's scroll
// position); the next display update decides the block's shape.
void StartMarking(EditorState& state);
// Ends a marking; with `repaint` the next display update shows the window
// without the highlight.
void EndMarking(EditorState& state);

// At a display update while marking: decides the shape (first update: a
// column block while the cursor is still on the anchor's line, else a
// sentence block; a horizontal move that wrapped the cursor to another
// line, beyond the block's start column, makes it a sentence block),
// computes the block from the anchor and the cursor, and paints the
// highlight's changes (highlight colour for cells that came into the
// block, the text colour for cells that left it).
void UpdateBlock(EditorState& state);
// The text area was repainted or scrolled by a line: what the highlight
// knows is on the screen follows (scroll: +1 up, -1 down; 0 repainted).
void HighlightMoved(EditorState& state, int scroll);

// The block's extents for the cursor and anchor as they are (the marking
// state's shape).
BlockRecord BlockExtents(const EditorState& state);

// Replaces the paste buffer's whole content by the block's lines, one row
// per line of the block: a column block (and a block on one line) takes
// each line's characters start column .. end column (fewer where a line is
// short); a sentence block over several lines takes its first line from
// the start column to the end, the lines between whole, and its last line
// up to the end column. The block and its shape are kept with the rows.
void CaptureBlock(EditorState& state, const BlockRecord& block, bool columnMode);

// The cursor line as a sentence block: columns 1 to its length.
BlockRecord LineBlock(const EditorState& state);

// Deletes a captured block (the paste buffer's block and shape): a column
// block's columns from every line of it (a line left with only blanks
// becomes empty), a sentence block's text from its start to its end (the
// lines after the first leave the text). The cursor goes to the block's
// start, the window back to its scroll position at the anchor; with word
// wrap on the line is re-broken and re-filled. False (nothing changed)
// when the re-break needs a line the text does not have.
bool DeleteBlock(EditorState& state);

// Pastes the paste buffer at the cursor (which does not move): a column
// block of several lines row by row at the cursor column, each row at the
// end of a line shorter than the cursor column or on a new line of its
// own; with word wrap on, any other block's rows joined (each paragraph
// mark in them made a blank) and inserted before the cursor, then
// re-broken; a column block of one line inserted before the cursor; a
// sentence block (word wrap off) as lines of its own inserted at the
// cursor line, the first row indented to its start column. A paste that
// needs more lines than the text has left is refused whole: false, and
// nothing changed.
bool PasteBlock(EditorState& state);

}  // namespace editor
