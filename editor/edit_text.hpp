// Edmora, the toolkit's text-editing window: EditText edits a caller's
// array of lines in a window of the text screen, with word wrap at a right
// margin, until Escape. The window can stay open between calls, so that
// the caller can leave it, show something else, and resume editing later
// with the cursor, the insert mode and the paste buffer as they were. One
// window per program (its state lives in the program's run-time).
#pragma once

#include <cstdint>
#include <string>

#include "editor/edit_state.hpp"
#include "platform/console/array.hpp"

namespace editor {

// The action codes of EditText.
namespace edit_action {
inline constexpr int16_t kModal = 0;   // open, edit until Escape, close; comes back 0
inline constexpr int16_t kOpen = 1;    // open and edit; Escape leaves the window open; comes back 3
inline constexpr int16_t kRedraw = 2;  // recount, re-wrap, redraw frame and text in the open window, edit
inline constexpr int16_t kResume = 3;  // edit on in the open window without redrawing
inline constexpr int16_t kResumeToo = 4;
inline constexpr int16_t kClose = 5;  // close the open window without editing; comes back 1
inline constexpr int16_t kClosed = 1;
}  // namespace edit_action

// Edits textLines(1) .. textLines(capacity), the upper bound being the
// capacity (the array is never resized; an array without element 1 is a
// "Subscript out of range").
//
// rightMargin: the word-wrap column, 0 for none; a non-zero margin is
// clipped to 10 .. 255 and written back at every call, and later changes
// (dragging the margin icon) are written back too. While word wrap is on,
// Enter ends a paragraph with character 255, which stays in the text.
//
// Opening (actions 0 and 1): the cursor marks the window's top-left corner
// (the frame's corner when showFrame is non-zero, else the first text
// cell). windowRows is made at least 3 and windowWidth at least 11, and
// both at most what fits on the screen from there; the used values are
// written back. A window that cannot get 3 rows and 11 columns at the
// cursor is an "Illegal function call". The whole screen is saved (opening
// again while a window is open keeps the screen saved under the first
// one, so that closing puts back what was there before either), the insert
// mode is off, the cursor on line 1, column 1, the paste buffer empty.
// Then, and for action 2 in the open window, the text is recounted,
// re-wrapped when word wrap is on, the frame drawn in the bright version
// of textColour (with showFrame), the text area shown in textColour.
//
// Editing runs until Escape (when no block is being marked): with action 0
// the window closes (the screen comes back) and the action comes back 0;
// otherwise the window stays open and the action comes back 3, window and
// state untouched, for a later call with 3 (or 4) to resume.
//
// Action 5 closes the open window: the saved screen comes back, the paste
// buffer is released, and the action comes back 1. Actions 2, 3, 4 and 5
// with no window open return at once with the action 1, the screen and the
// text untouched. Any other action does nothing.
void EditText(console::Array<std::string>& textLines, int16_t& windowWidth, int16_t& windowRows, int16_t& rightMargin,
              int16_t showFrame, int16_t textColour, int16_t& editAction);

// The editor's state in the running program, for tests that look inside.
EditorState& EditorStateOfProgram();

}  // namespace editor
