#include "editor/edit_blocks.hpp"

#include <string>

#include "platform/console/strings.hpp"

namespace editor {

void CaptureBlock(EditorState& s, const BlockRecord& block, bool columnMode) {
  PasteBuffer& paste = s.paste;
  paste.rows.clear();
  const bool oneLine = block.startLine == block.endLine;
  for (int line = block.startLine; line <= block.endLine; ++line) {
    const std::string& text = s.text.at(line);
    if (columnMode || oneLine) {
      paste.rows.push_back(console::mid(text, block.startColumn, block.endColumn - block.startColumn + 1));
    } else if (line == block.startLine) {
      paste.rows.push_back(console::mid(text, block.startColumn));
    } else if (line == block.endLine) {
      paste.rows.push_back(console::left(text, block.endColumn));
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

}  // namespace editor
