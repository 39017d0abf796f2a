// What the editor's window shows: the frame (the ruler with its margin
// icons, both scroll bars with their thumbs, the line and column display,
// the two resize corners), the text area, and the display update that
// follows every command and writes only what changed.
//
// The frame, when there is one, surrounds the text area (T, L, R, W from
// the state): row T-1 holds the top-left corner, the ruler and the top-right
// corner; column L-1 a single line; column L+W the up arrow, the vertical
// track and the down arrow; row T+R the bottom-left corner, the line number
// (4 cells), ":", the column number (3 cells), the left arrow, the
// horizontal track, the right arrow and the bottom-right corner.
#pragma once

#include <cstdint>
#include <string>

#include "editor/edit_state.hpp"

namespace editor {

// Colours of the frame's parts (besides the frame colour of its lines and
// corners) and of the block highlight.
namespace editor_colour {
inline constexpr int16_t kRuler = 112;      // black on light grey: ruler, arrows, tracks, thumbs
inline constexpr int16_t kHighlight = 112;  // a marked block, a line about to be deleted
inline constexpr int16_t kNumbers = 63;     // bright white on cyan: the line and column numbers
inline constexpr int16_t kColon = 48;       // black on cyan
inline constexpr int16_t kKeepAttributes = -1;
}  // namespace editor_colour

// The ruler: position p (1-based) shows text column p - 1, the last digit
// of its tens at every tenth column, a cross at every fifth, a down-tee
// elsewhere. With word wrap on, text column 1 shows the left-margin
// triangle and the right margin the right-margin triangle, whose covered
// character is kept in underMarginIcon.
std::string PlainRuler();
void BuildRuler(EditorState& state);
// Moves the right-margin icon to the state's margin: the character it
// covered goes back, the one at the new place is kept. Screen untouched.
void MoveMarginIcon(EditorState& state, int oldMargin);

// The scroll thumbs' positions for the state as it is now: the vertical
// one along the R - 2 cells between the arrows (it stays where it is while
// LastLine < R), the horizontal one along the W - 10 cells of its track.
int VerticalThumbFor(const EditorState& state);
int HorizontalThumbFor(const EditorState& state);

// Draws the whole frame, row by row, with the cursor hidden. The line and
// column numbers count as not shown afterwards.
void DrawFrame(EditorState& state);
// The frame drawn (with a frame), the cursor pulled into the window (its
// line at most the window's last, its column at most the last shown), the
// thumbs counted as shown at position 0 and the whole window to be
// repainted: after opening, and after a resize.
void Reframe(EditorState& state);
// Writes the ruler row for the state's LeftColumn.
void WriteRuler(EditorState& state);
// Repaints the whole text area from TopLine and LeftColumn (rows beyond
// the array's last element blank), in the colour given.
void RepaintText(EditorState& state, int16_t colour);
// Shows line n again on its row of the window, when it is in the window.
void ShowLine(EditorState& state, int line, int16_t colour);
// Sets the cursor's scan lines for the insert mode: a block for insert,
// the bottom two lines for overwrite (on a CGA only the start line moves).
void SetCursorShape(const EditorState& state);

// The display update, after every command and mouse event: the screen work
// the command left (a one-line scroll, one line to show again), then the
// line number and the vertical thumb when the cursor's line changed, the
// column number and the horizontal thumb when its column changed, the
// ruler when LeftColumn changed, the whole text area when the redraw flag
// is set (it is cleared), the block highlight, and the cursor, made
// visible at its place. A cursor left outside the window first brings the
// window to it.
void UpdateDisplay(EditorState& state);

}  // namespace editor
