#include "editor/edit_text.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "editor/edit_blocks.hpp"
#include "editor/edit_display.hpp"
#include "editor/edit_help.hpp"
#include "editor/edit_keys.hpp"
#include "editor/edit_mouse.hpp"
#include "editor/word_wrap.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/runtime.hpp"
#include "platform/pc/machine.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_geometry.hpp"
#include "toolkit/screen_output.hpp"
#include "toolkit/video_detect.hpp"

namespace editor {
namespace {

using toolkit::kScreenColumns;

constexpr int kLeastRows = 3;
constexpr int kLeastWidth = 11;
// Columns of the 80-column screen a framed window's text may reach from
// the frame's left column: the right frame column stays on the screen.
constexpr int kWidestFromCursor = kScreenColumns - 1;
// The cursor's bottom scan line: colour adapters, the others, a CGA.
constexpr int kColourCursorBottom = 7;
constexpr int kMonoCursorBottom = 12;
constexpr int kCgaCursorBottom = 4;
constexpr uint8_t kCgaCursorStart = 6;
constexpr uint8_t kCgaCursorEnd = 7;
constexpr uint8_t kVideoCursorShape = 0x01;  // INT 10h AH
// The bright version of a colour: the intensity bit of the foreground.
constexpr int16_t kBright = 8;
constexpr int16_t kDarkColours = 8;

int16_t clipMargin(int16_t margin) {
  if (margin == 0) return 0;
  return std::max<int16_t>(std::min<int16_t>(margin, kWidestMargin), kNarrowestMargin);
}

int cursorBottomFor(int16_t monitor) {
  switch (monitor) {
    case toolkit::monitor::kCga: return kCgaCursorBottom;
    case toolkit::monitor::kEgaColour:
    case toolkit::monitor::kVgaColour: return kColourCursorBottom;
    default: return kMonoCursorBottom;
  }
}

// Opening, steps 1 to 6: the adapter, the cursor, the window's place and
// size, the saved screen, a fresh cursor and paste buffer.
void open(EditorState& s, int16_t& windowWidth, int16_t& windowRows, bool frame) {
  console::Runtime& rt = console::rt();
  s.monitor = toolkit::DetectMonitor();
  int16_t mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  toolkit::GetVideoInfo(mode, page, pageSize, rows, columns);
  s.screenRows = rows;
  // The pointer is read in the rows the driver reports, the rows the
  // toolkit also confines it in.
  s.mouseRowPixels = toolkit::MenuRowPixels(rows);

  s.cursorBottom = cursorBottomFor(s.monitor);
  if (s.monitor == toolkit::monitor::kCga) {
    pc::Registers r = pc::Registers::withAh(kVideoCursorShape);
    r.cx.x = static_cast<uint16_t>((kCgaCursorStart << 8) | kCgaCursorEnd);
    rt.machine().interrupt(pc::vec::kVideo, r);
    rt.locate(std::nullopt, std::nullopt, false);
  }

  const int cursorRow = rt.cursorRow();
  const int cursorColumn = rt.cursorColumn();
  const int border = frame ? 1 : 0;
  const int unframed = frame ? 0 : 2;
  const int mostRows = rows - cursorRow - 1 + unframed;
  const int mostWidth = kWidestFromCursor - cursorColumn + unframed;
  const int wantedRows = std::min(std::max<int>(windowRows, kLeastRows), mostRows);
  const int wantedWidth = std::min(std::max<int>(windowWidth, kLeastWidth), mostWidth);
  if (wantedRows < kLeastRows || wantedWidth < kLeastWidth) {
    console::raise(console::Error::IllegalFunctionCall, "the editor's window does not fit on the screen there");
  }
  s.frame = frame;
  s.top = cursorRow + border;
  s.left = cursorColumn + border;
  s.rows = wantedRows;
  s.width = wantedWidth;
  windowRows = static_cast<int16_t>(s.rows);
  windowWidth = static_cast<int16_t>(s.width);

  if (!s.open) {
    const auto cells = static_cast<size_t>(rows) * kScreenColumns;
    s.savedScreen.assign(cells + 2, 0);
    toolkit::SaveRegion(1, 1, rows, kScreenColumns, s.savedScreen);
  }
  s.open = true;
  s.insertMode = false;
  s.leftColumn = s.cursorColumn = s.cursorLine = s.topLine = 1;
  s.paste = PasteBuffer{};
  s.mark = Marking{};
  s.mouse = MouseState{};
}

// The set-up of actions 0, 1 and 2.
void setUp(EditorState& s, int16_t textColour) {
  s.text.recount();
  if (s.wordWrap()) ReflowAll(s);
  BuildRuler(s);
  s.textColour = textColour;
  int16_t foreground = 0, background = 0;
  toolkit::SplitAttribute(textColour, foreground, background);
  s.frameColour = foreground < kDarkColours ? static_cast<int16_t>(textColour + kBright) : textColour;
  Reframe(s);
  s.pendingLine = 0;
  s.pendingScroll = 0;
  toolkit::HideMouse();
  toolkit::ClearRegion(static_cast<int16_t>(s.top), static_cast<int16_t>(s.left),
                       static_cast<int16_t>(s.top + s.rows - 1), static_cast<int16_t>(s.left + s.width - 1),
                       textColour);
  toolkit::ShowMouse();
  SetCursorShape(s);
}

void close(EditorState& s) {
  toolkit::RestoreRegion(1, 1, static_cast<int16_t>(s.screenRows), kScreenColumns, s.savedScreen);
  s.savedScreen.clear();
  s.savedScreen.shrink_to_fit();
  s.paste = PasteBuffer{};
  s.mark = Marking{};
  s.open = false;
}

// The key loop: a display update, then keys (and the mouse between reading
// a key and carrying it out) until Escape.
void editUntilEscape(EditorState& s) {
  console::Runtime& rt = console::rt();
  for (;;) {
    UpdateDisplay(s);
    std::string key;
    bool shiftHeld = false;
    for (;;) {
      key = rt.inkey();
      // The Shift state goes with the key read: a key that carries its own
      // Shift (from a terminal, or a key script) has it only until the
      // next input poll, which the mouse's is.
      shiftHeld = toolkit::ShiftKeyDown() != 0;
      key = PollEditorMouse(s, key);
      if (!key.empty()) break;
    }
    if (key.size() == 1 && key[0] == edit_char::kEscape && !s.mark.marking) return;
    const std::optional<std::string> rest = HandleBlockKey(s, key, shiftHeld);
    if (!rest) continue;
    if (*rest == ExtendedKey(edit_scan::kF1)) {
      ShowHelpBox(s);
      continue;
    }
    CarryOutKey(s, *rest);
  }
}

}  // namespace

EditorState& EditorStateOfProgram() { return console::rt().local<EditorState>(); }

void EditText(console::Array<std::string>& textLines, int16_t& windowWidth, int16_t& windowRows, int16_t& rightMargin,
              int16_t showFrame, int16_t textColour, int16_t& editAction) {
  EditorState& s = EditorStateOfProgram();
  rightMargin = clipMargin(rightMargin);
  const int16_t action = editAction;
  switch (action) {
    case edit_action::kModal:
    case edit_action::kOpen:
      s.text.attach(textLines);
      s.margin = rightMargin;
      open(s, windowWidth, windowRows, showFrame != 0);
      setUp(s, textColour);
      break;
    case edit_action::kRedraw:
      if (!s.open) {
        editAction = edit_action::kClosed;
        return;
      }
      s.text.attach(textLines);
      s.margin = rightMargin;
      setUp(s, textColour);
      break;
    case edit_action::kResume:
    case edit_action::kResumeToo:
      if (!s.open) {
        editAction = edit_action::kClosed;
        return;
      }
      s.text.attach(textLines);
      s.margin = rightMargin;
      break;
    case edit_action::kClose:
      if (s.open) close(s);
      editAction = edit_action::kClosed;
      return;
    default: return;
  }
  if (editAction != edit_action::kModal) editAction = edit_action::kResume;
  windowRows = static_cast<int16_t>(s.rows);
  windowWidth = static_cast<int16_t>(s.width);

  editUntilEscape(s);

  rightMargin = static_cast<int16_t>(s.margin);
  windowRows = static_cast<int16_t>(s.rows);
  windowWidth = static_cast<int16_t>(s.width);
  if (action == edit_action::kModal) close(s);
}

}  // namespace editor
