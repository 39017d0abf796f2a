// The editor's left mouse button: placing the cursor and marking blocks in
// the text area, the scroll bars' arrows, tracks and thumbs, resizing the
// window by either corner, and moving the right margin on the ruler.
//
// The mouse is a small state machine: MouseState is plain data (the drag
// under way, the pointer's previous cell, whether the pointer is confined,
// the two timers), and StepMouse, given one poll of the driver and what
// the window looks like, moves it on and says what is to be done, without
// touching the editor or the screen. ApplyMouse then does it to the
// editor's state and draws.
#pragma once

#include <cstdint>
#include <string>

namespace editor {

struct EditorState;

// What a held button is doing.
enum class DragMode : uint8_t {
  None,               // nothing, or held on an arrow or a track (which repeat)
  Text,               // marking in the text area
  VerticalThumb,      // the right scroll bar's thumb
  HorizontalThumb,    // the bottom scroll bar's thumb
  BottomRightCorner,  // resizing, the top-left corner fixed
  TopLeftCorner,      // resizing, the bottom-right corner fixed
  MarginIcon,         // the right margin along the ruler
};

struct MouseState {
  DragMode drag = DragMode::None;
  int previousRow = 0;  // the pointer's cell at the last poll
  int previousColumn = 0;
  bool confined = false;   // the pointer range was limited at the last press
  double edgeTimer = 0;    // a drag at the window's edge scrolls again from then on (seconds)
  double repeatTimer = 0;  // a button held on an arrow or a track acts again from then on
};

// The window as the mouse sees it (T, L, R, W and the frame's parts).
struct MouseView {
  int top = 0;
  int left = 0;
  int rows = 0;
  int width = 0;
  bool frame = false;
  int verticalThumb = 0;  // the thumbs' positions along their tracks
  int horizontalThumb = 0;
  int lastLine = 0;
  int marginIconColumn = 0;  // the screen column of the right-margin icon, 0 when it is not shown
};

// One poll of the driver: whether the left button is down, whether it was
// pressed since the last poll, the pointer's cell (where the press was,
// for a press) and the time in seconds.
struct MousePoll {
  bool held = false;
  bool pressed = false;
  int row = 1;
  int column = 1;
  double now = 0;
};

// A rectangle of screen cells, for confining the pointer.
struct CellRect {
  int top = 0, left = 0, bottom = 0, right = 0;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The part of the frame a held button repeats on, or the text area's
// edge a marking drag scrolls at.
enum class MousePart : uint8_t {
  None,
  UpArrow,
  DownArrow,
  TrackAboveThumb,
  TrackBelowThumb,
  LeftArrow,
  RightArrow,
  TrackLeftOfThumb,
  TrackRightOfThumb,
  TopEdge,     // the frame row above the text
  BottomEdge,  // the frame row below it
  RightEdge,
  LeftEdge,
};

// What a step asks to be done.
struct MouseDecision {
  bool freePointer = false;  // the pointer may go anywhere again
  bool confine = false;      // limit the pointer to `range`
  CellRect range;
  bool pressed = false;      // a new press: any marking ends without a capture
  bool pressInText = false;  // ... in the text area: the cursor and the anchor go under the pointer
  bool moved = false;        // the pointer's cell changed during a drag
  DragMode drag = DragMode::None;
  int row = 0;  // the pointer's cell
  int column = 0;
  int previousRow = 0;  // and where it was at the poll before
  int previousColumn = 0;
  // A marking drag on the frame: the edge it is on (the text's position
  // under the pointer follows it), and whether the edge timer let it
  // scroll now. A held button elsewhere: the part it repeats on, and
  // whether the repeat timer let it act now.
  MousePart edge = MousePart::None;
  MousePart repeat = MousePart::None;
  bool fires = false;
};

// Intervals of the edge and repeat timers, in seconds.
inline constexpr double kVerticalRepeatSeconds = 0.1;
inline constexpr double kHorizontalRepeatSeconds = 0.05;

// Moves the state on by one poll and says what to do. With the button up
// any drag ends and a confined pointer is freed. A new press is located:
// the text area (drag Text, the pointer confined to the text and its
// frame), an arrow (confined to it), a thumb (drag, confined to its
// track), a corner (drag), the margin icon (drag, confined to the ruler),
// or nothing; without a frame only the text area counts. A button held
// still and a drag follow the drag mode; the timers decide when a marking
// drag on the frame scrolls (every 0.1 s across rows, 0.05 s across
// columns) and when a button held on an arrow or a track acts (every
// 0.1 s, 0.05 s on the bottom track).
MouseDecision StepMouse(MouseState& state, const MouseView& view, const MousePoll& poll);

// The view of the editor's window for StepMouse.
MouseView MouseViewOf(const EditorState& state);

// Does what a step decided to the editor and the screen: places the
// cursor and the anchor, marks, scrolls, drags a thumb, resizes the window
// (putting back the screen behind a part it leaves at once), moves the
// margin and re-wraps the text. Returns the key the poll stands for: the
// refresh key when the display needs updating, PgUp or PgDn for a held
// track, or `key` unchanged.
std::string ApplyMouse(EditorState& state, const MouseDecision& decision, const std::string& key);

// One poll of the mouse in the key loop, between reading a key and
// carrying it out: the driver asked (presses of the left button, and the
// pointer while it is held), the state stepped and the decision applied.
// Returns the key to go on with.
std::string PollEditorMouse(EditorState& state, const std::string& key);

}  // namespace editor
