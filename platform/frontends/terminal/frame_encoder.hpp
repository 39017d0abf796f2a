// The terminal frontend's output side, kept free of I/O: a frame is the
// emulated text screen as it should look on the terminal (pointer drawn,
// blink phase applied), and the encoder turns the difference between the
// frame the terminal shows and the next one into the fewest bytes it can.
// Tests and benchmarks drive it without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/display.hpp"
#include "platform/pc/mouse.hpp"

namespace terminal {

// How many colours the terminal can show, and how.
enum class ColourDepth : uint8_t {
  Ansi8,      // SGR 30-37 and 40-47; bright foregrounds become bold
  Ansi16,     // SGR 30-37, 90-97 and 40-47: the terminal's own palette
  TrueColour  // SGR 38;2 and 48;2 with the exact colours of the adapter
};

// What the terminal can draw of the PC's characters.
enum class Charset : uint8_t {
  Utf8,         // every CP437 code as its Unicode character
  DecGraphics,  // ASCII, the DEC line-drawing set (ESC ( 0) for lines, ASCII look-alikes for the rest
  Ascii         // ASCII look-alikes only
};

struct TerminalCaps {
  ColourDepth colours = ColourDepth::Ansi16;
  Charset charset = Charset::Utf8;
  bool synchronizedUpdate = false;  // the terminal confirmed DEC private mode 2026
  // Erasing (ECH) fills with the current background colour, as xterm and
  // most terminals do ("bce"): a run of blanks can be erased, not written.
  bool backgroundColourErase = false;
  // A scroll region (DECSTBM) scrolled with SU and SD (CSI S, CSI T), and
  // characters inserted and deleted in a line (CSI @, CSI P): a screen that
  // moves is shifted on the terminal and only what is new is written.
  bool scrolling = false;
};

// Frames at least this large are wrapped in a synchronized update when the
// terminal has it; small ones gain nothing from it and pay 16 bytes.
inline constexpr size_t kSynchronizedUpdateMinBytes = 1024;

// The cursor shapes a terminal can show for the BIOS cursor.
enum class CursorShape : uint8_t { Block, Underline };

// One cell as the terminal should show it: a CP437 code and a PC attribute
// byte (bits 0-3 foreground, 4-6 background; bit 7 is already resolved
// into the blink phase and is always 0 here).
struct FrameCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  friend bool operator==(FrameCell, FrameCell) = default;
};

// Where the emulated screen sits on the terminal.
struct Placement {
  int originRow = 0;  // 0-based terminal row of the screen's first row
  int originColumn = 0;
  int terminalColumns = 80;  // the terminal's width, so the encoder knows where its right edge is
  friend bool operator==(const Placement&, const Placement&) = default;
};

struct Frame {
  int columns = 80;
  int rows = 25;
  std::vector<FrameCell> cells;  // rows x columns, row by row
  bool monochrome = false;       // attributes shown the monochrome way (pc::monoLook)
  bool cursorVisible = false;
  int cursorRow = 0;  // 0-based, on the emulated screen
  int cursorColumn = 0;
  CursorShape cursorShape = CursorShape::Underline;
  Placement placement;

  const FrameCell& at(int row, int column) const { return cells[static_cast<size_t>(row * columns + column)]; }
  FrameCell& at(int row, int column) { return cells[static_cast<size_t>(row * columns + column)]; }
};

// The blink phases of attribute bit 7: the adapter shows blinking cells
// for about a quarter second and hides them for as long, just under 2 Hz.
inline constexpr uint64_t kBlinkHalfPeriodMicros = 266'667;

// The cursor shape the BIOS scan lines give: a cursor that covers at least
// half of the cell's lines is a block, a smaller one an underline.
// `monochromeCell` selects the 14-line cell of the monochrome adapters
// (otherwise 8 lines). Whether the cursor shows at all is the view's
// cursorVisible and is not decided here.
CursorShape cursorShapeFor(uint8_t startLine, uint8_t endLine, bool monochromeCell);

// Composes the frame for a text view: the cells of the active page, the
// mouse pointer (when `mouse` is given and its pointer is visible) drawn
// with the driver's text-cursor masks, and blinking cells blanked when
// `blinkOn` is false. Reads the view and the driver's pointer; writes
// nothing back. The pointer's cell is the driver position divided by the
// cell size in driver pixels (640 / columns wide, 8 high), clamped to the
// screen.
Frame buildFrame(const pc::TextView& view, const pc::MouseDriver* mouse, bool blinkOn, Placement placement);

// Turns frames into terminal output. It remembers the last frame it
// encoded, which is what the terminal shows, and what it knows of the
// terminal's state (cursor position, colours, cursor shape), so each frame
// costs only the cells that changed: a cursor move only where the next
// changed cell is not where the terminal's cursor already is (the shortest
// of CSI r;c H, CSI c G on the same row, line feeds and carriage return
// with a column move, or the unchanged cells in between), one merged SGR
// only where the colours change, and with backgroundColourErase a long run
// of blanks erased (CSI n X) rather than written. With scrolling, a frame
// in which much of the screen moved (a transition that pushes the screen
// up, down, left or right) is tried with the terminal's own scroll of a
// region (CSI t;b r, CSI n S or CSI n T) or the insertion and deletion of
// characters in each line (CSI n @, CSI n P) first, and the cheapest way
// wins. Every frame leaves the terminal showing the frame, cell for cell.
class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalCaps caps = {});

  const TerminalCaps& caps() const { return caps_; }
  // New capabilities take effect with a full repaint.
  void setCaps(const TerminalCaps& caps);
  // Synchronized updates change no cell: no repaint.
  void setSynchronizedUpdate(bool on) { caps_.synchronizedUpdate = on; }

  // Forgets what the terminal shows (after a resize, a notice, a resume):
  // the next frame clears the screen and is drawn whole.
  void invalidate();
  bool valid() const { return shown_.has_value(); }

  // Appends to `out` the bytes that turn the terminal's screen into
  // `next`; nothing when `next` looks exactly like the frame shown. The
  // frame's cells must number rows x columns (not checked beyond that;
  // a frame with any other count is drawn as blank).
  void encode(const Frame& next, std::string& out);

 private:
  struct Pen {
    uint32_t foreground = 0;  // ANSI index 0-15, or kRgb | 0xRRGGBB
    uint32_t background = 0;
    bool bold = false;
    bool underline = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct Glyph {
    char bytes[4];
    uint8_t length;
    bool dec;  // drawn from the DEC line-drawing set
  };

  // A move of what the terminal shows that a frame may start with.
  struct Scroll {
    int top = 0;  // screen rows of the region
    int bottom = 0;
    int lines = 0;  // up (content moves up) when positive, down when negative
  };

  Pen penFor(uint8_t attribute, bool monochrome) const;
  const Glyph& glyphFor(const FrameCell& cell, bool monochrome) const;
  bool blank(const FrameCell& cell, bool monochrome) const;
  void moveTo(int row, int column, const Frame& next, std::string& out);
  void writeCell(const FrameCell& cell, const Frame& next, std::string& out);
  void setPen(const Pen& pen, std::string& out);
  void setDec(bool dec, std::string& out);
  void buildGlyphs();
  // The cells that differ, written, and the cursor: the whole of a frame
  // once any scroll or shift has been made.
  void encodeCells(const Frame& next, bool full, std::string& out);
  bool same(const Frame& next, int row, int column) const;
  // The colours that blanks brought in by a scroll or shift get, for the
  // margins beside the screen: the terminal's own.
  void defaultPen(std::string& out);
  std::optional<Pen> fillPen(const Frame& next, const std::vector<size_t>& cells) const;
  void fillIn(const Frame& next, const std::vector<size_t>& cells, const std::optional<Pen>& fill);
  void scroll(const Scroll& s, const Frame& next, std::string& out);
  void shiftRows(int columns, const Frame& next, std::string& out);
  std::vector<Scroll> scrollCandidates(const Frame& next) const;
  int shiftCandidate(const Frame& next, bool left) const;

  TerminalCaps caps_;
  std::optional<Frame> shown_;
  std::vector<uint8_t> unknown_;  // per cell of shown_: what the terminal shows there is not known
  std::vector<Glyph> glyphs_;     // 256 entries for the current charset

  // What the terminal's state is known to be.
  std::optional<Pen> pen_;
  bool decActive_ = false;
  bool positionKnown_ = false;
  int row_ = 0;  // terminal coordinates, 0-based
  int column_ = 0;
  std::optional<bool> cursorShown_;
  std::optional<CursorShape> shapeShown_;
};

// The bytes that draw `text` centred on a cleared terminal of the given
// size (used for the notice that the terminal is too small); lines are
// separated by '\n' in `text`, and a line wider than the terminal is
// wrapped between its words (a word wider than the terminal is cut), so
// the whole text shows on a narrow terminal.
std::string encodeNotice(int terminalRows, int terminalColumns, const std::string& text);

// The PC colour index (bit 0 blue, 1 green, 2 red, 3 intensity) as an ANSI
// colour index (bit 0 red, 1 green, 2 blue, 3 bright): red and blue swap.
constexpr uint8_t ansiIndex(uint8_t pcColour) {
  return static_cast<uint8_t>((pcColour & 0x0A) | ((pcColour & 0x01) << 2) | ((pcColour >> 2) & 0x01));
}

}  // namespace terminal
