// Blocks of text and the paste buffer: capturing a block into it.
#pragma once

#include "editor/edit_state.hpp"

namespace editor {

// Replaces the paste buffer's whole content by the block's lines, one row
// per line of the block: a column block (and a block on one line) takes
// each line's characters start column .. end column (fewer where a line is
// short); a sentence block over several lines takes its first line from
// the start column to the end, the lines between whole, and its last line
// up to the end column. The block and its shape are kept with the rows.
void CaptureBlock(EditorState& state, const BlockRecord& block, bool columnMode);

// The cursor line as a sentence block: columns 1 to its length.
BlockRecord LineBlock(const EditorState& state);

}  // namespace editor
