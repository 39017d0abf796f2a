// The editor's help box behind F1: the toolkit's help text in a box on
// rows 2-11 from column 22, four pages paged with Up, Down, PgUp and PgDn,
// closed by Escape, by a press of the left mouse button, or by any other
// key, which is then carried out by the editor.
#pragma once

#include "editor/edit_state.hpp"

namespace editor {

// Shows the help box over whatever the screen shows (rows 2-12, columns
// 22-80 are saved first and put back at the end), its first page, the
// shadow, and a blinking up-down arrow at row 10, column 78 that says more
// pages follow; then waits. Escape is taken from the keyboard; any other
// key is left waiting there.
void ShowHelpBox(EditorState& state);

}  // namespace editor
