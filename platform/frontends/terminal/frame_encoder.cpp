#include "platform/frontends/terminal/frame_encoder.hpp"

#include <algorithm>
#include <cstring>

#include "platform/frontends/terminal/glyphs.hpp"
#include "platform/pc/cp437.hpp"

namespace terminal {
namespace {

constexpr int kCodes = 256;

// Cursor scan lines: the colour adapters' BIOS counts an 8-line cell, the
// monochrome adapters' a 14-line cell; bit 5 of the start line hides the
// cursor and the low five bits are the line.
constexpr int kColourCellLines = 8;
constexpr int kMonoCellLines = 14;
constexpr uint8_t kScanLineMask = 0x1F;

// The driver's virtual screen in text modes is 640 pixels wide whatever
// the number of columns, and 8 pixels per row.
constexpr int kDriverTextWidth = 640;
constexpr int kDriverRowHeight = 8;

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kForegroundMask = 0x0F;
constexpr uint8_t kColourMask = 0x07;
constexpr uint8_t kIntensityBit = 0x08;
constexpr uint8_t kBackgroundShift = 4;
constexpr uint8_t kNormalWhite = 0x07;

// PC colours that stand for the monochrome display's levels.
constexpr uint8_t kMonoLevels[3] = {0x00, 0x07, 0x0F};  // black, normal, bright

// Pen colours: an ANSI index, or an RGB value tagged with kRgb; kDefault is
// the terminal's own colour after SGR 0.
constexpr uint32_t kRgb = 0x1000000;
constexpr uint32_t kDefault = 0xFFFFFFFF;

constexpr int kAnsiForeground = 30;
constexpr int kAnsiBrightForeground = 90;
constexpr int kAnsiBackground = 40;
constexpr int kAnsiBrightBackground = 100;
constexpr int kAnsiBright = 8;
constexpr int kSgrReset = 0;
constexpr int kSgrBold = 1;
constexpr int kSgrUnderline = 4;
constexpr int kSgrNormalIntensity = 22;
constexpr int kSgrNoUnderline = 24;
constexpr int kSgrExtendedForeground = 38;
constexpr int kSgrExtendedBackground = 48;
constexpr int kSgrRgb = 2;

constexpr const char* kCsi = "\x1b[";
constexpr const char* kSelectDec = "\x1b(0";
constexpr const char* kSelectAscii = "\x1b(B";
constexpr const char* kResetAndClear = "\x1b[0m\x1b[2J";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kBeginSync = "\x1b[?2026h";
constexpr const char* kEndSync = "\x1b[?2026l";
// DECSCUSR shapes: 1 blinking block, 3 blinking underline (the PC's
// hardware cursor always blinks).
constexpr const char* kBlockCursor = "\x1b[1 q";
constexpr const char* kUnderlineCursor = "\x1b[3 q";

// The longest run of unchanged cells the encoder rewrites instead of
// jumping over them; longer runs always cost more than a jump.
constexpr int kMaxFill = 4;
// Rows a move may go down by line feeds instead of a cursor position.
constexpr int kMaxLineFeeds = 3;
// Backspaces a move may go left by instead of a column jump.
constexpr int kMaxBackspaces = 2;
// A frame is tried with a scroll or a shift only when at least this share
// of its cells changed (1 in N): smaller changes cannot gain from one.
constexpr int kMoveTrialShare = 10;
// A row is shifted only when a shift sets at least this many of its cells.
constexpr int kMinShiftedCells = 4;
// The scroll candidates tried per frame.
constexpr size_t kScrollTrials = 2;

void appendNumber(std::string& out, int n) {
  char buf[16];
  int len = 0;
  unsigned v = static_cast<unsigned>(std::max(n, 0));
  do {
    buf[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (len > 0) out += buf[--len];
}

int digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

bool invisible(uint8_t attribute, bool monochrome) {
  if (monochrome) {
    const pc::MonoLook look = pc::monoLook(attribute);
    return look.foreground == 0 && look.background == 0;
  }
  return (attribute & kForegroundMask) == ((attribute >> kBackgroundShift) & kColourMask);
}

}  // namespace

CursorShape cursorShapeFor(uint8_t startLine, uint8_t endLine, bool monochromeCell) {
  const int lines = monochromeCell ? kMonoCellLines : kColourCellLines;
  const int start = startLine & kScanLineMask;
  const int end = endLine & kScanLineMask;
  // A start below the end wraps round the cell on the colour adapters and
  // lights most of it.
  if (start > end) return CursorShape::Block;
  return (end - start + 1) * 2 >= lines ? CursorShape::Block : CursorShape::Underline;
}

Frame buildFrame(const pc::TextView& view, const pc::MouseDriver* mouse, bool blinkOn, Placement placement) {
  Frame f;
  f.columns = std::max(view.columns, 1);
  f.rows = std::max(view.rows, 1);
  f.placement = placement;
  f.monochrome = view.adapter != nullptr && view.adapter->monochromeDisplay;
  const size_t count = static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
  f.cells.assign(count, FrameCell{});
  const size_t available = std::min(count, view.cells.size() / 2);
  for (size_t i = 0; i < available; ++i) f.cells[i] = FrameCell{view.cells[2 * i], view.cells[2 * i + 1]};

  if (mouse != nullptr) {
    const pc::MouseDriver::Pointer p = mouse->pointer();
    if (p.visible) {
      const int cellWidth = std::max(kDriverTextWidth / f.columns, 1);
      const int row = std::clamp(p.y / kDriverRowHeight, 0, f.rows - 1);
      const int column = std::clamp(p.x / cellWidth, 0, f.columns - 1);
      FrameCell& cell = f.at(row, column);
      if (p.softwareCursor) {
        const uint16_t word = mouse->applyTextCursor(static_cast<uint16_t>(cell.character | (cell.attribute << 8)));
        cell = FrameCell{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
      } else {
        // The hardware-cursor pointer is a second blinking cursor on the
        // PC; a terminal has only one cursor, so the cell shows inverted.
        const uint8_t a = cell.attribute;
        cell.attribute =
            static_cast<uint8_t>(((a & kColourMask) << kBackgroundShift) | ((a >> kBackgroundShift) & kColourMask));
      }
    }
  }

  for (FrameCell& cell : f.cells) {
    if ((cell.attribute & kBlinkBit) != 0 && !blinkOn) {
      cell.character = ' ';
      // A blinking underline disappears with its character.
      if (f.monochrome && pc::monoLook(cell.attribute).underline) {
        cell.attribute = static_cast<uint8_t>((cell.attribute & ~kColourMask) | kNormalWhite);
      }
    }
    cell.attribute = static_cast<uint8_t>(cell.attribute & ~kBlinkBit);
  }

  const bool monoCell = view.adapter != nullptr && view.adapter->isMonoSegment();
  f.cursorVisible = view.cursorVisible && view.cursorRow >= 0 && view.cursorRow < f.rows && view.cursorColumn >= 0 &&
                    view.cursorColumn < f.columns;
  f.cursorRow = view.cursorRow;
  f.cursorColumn = view.cursorColumn;
  f.cursorShape = cursorShapeFor(view.cursorStart, view.cursorEnd, monoCell);
  return f;
}

FrameEncoder::FrameEncoder(TerminalCaps caps) : caps_(caps) { buildGlyphs(); }

void FrameEncoder::setCaps(const TerminalCaps& caps) {
  caps_ = caps;
  buildGlyphs();
  invalidate();
}

void FrameEncoder::invalidate() {
  shown_.reset();
  unknown_.clear();
  pen_.reset();
  positionKnown_ = false;
  cursorShown_.reset();
  shapeShown_.reset();
  decActive_ = false;
}

void FrameEncoder::buildGlyphs() {
  glyphs_.assign(kCodes, Glyph{});
  for (int code = 0; code < kCodes; ++code) {
    Glyph& g = glyphs_[static_cast<size_t>(code)];
    const auto c = static_cast<uint8_t>(code);
    g.dec = false;
    if (caps_.charset == Charset::Utf8) {
      std::string utf8;
      pc::appendUtf8(utf8, pc::cp437ToUnicode(c));
      g.length = static_cast<uint8_t>(std::min<size_t>(utf8.size(), sizeof g.bytes));
      std::memcpy(g.bytes, utf8.data(), g.length);
      continue;
    }
    const char dec = caps_.charset == Charset::DecGraphics ? decGraphicFor(c) : '\0';
    g.length = 1;
    g.dec = dec != '\0';
    g.bytes[0] = g.dec ? dec : asciiFor(c);
  }
}

FrameEncoder::Pen FrameEncoder::penFor(uint8_t attribute, bool monochrome) const {
  Pen pen;
  uint8_t fg = attribute & kForegroundMask;
  uint8_t bg = (attribute >> kBackgroundShift) & kColourMask;
  if (monochrome) {
    const pc::MonoLook look = pc::monoLook(attribute);
    fg = kMonoLevels[std::min<uint8_t>(look.foreground, 2)];
    bg = kMonoLevels[std::min<uint8_t>(look.background, 1)];
    pen.underline = look.underline;
  }
  switch (caps_.colours) {
    case ColourDepth::TrueColour:
      pen.foreground = kRgb | pc::kCgaColours[fg];
      pen.background = kRgb | pc::kCgaColours[bg];
      break;
    case ColourDepth::Ansi16:
      pen.foreground = ansiIndex(fg);
      pen.background = ansiIndex(bg);
      break;
    case ColourDepth::Ansi8:
      pen.foreground = ansiIndex(fg) & kColourMask;
      pen.background = ansiIndex(bg) & kColourMask;
      pen.bold = (fg & kIntensityBit) != 0;
      break;
  }
  return pen;
}

const FrameEncoder::Glyph& FrameEncoder::glyphFor(const FrameCell& cell, bool monochrome) const {
  // A cell whose character cannot be seen is sent as a blank: the same
  // look, and the cheapest byte.
  if (invisible(cell.attribute, monochrome)) return glyphs_[' '];
  return glyphs_[cell.character];
}

void FrameEncoder::setPen(const Pen& pen, std::string& out) {
  if (pen_ && *pen_ == pen) return;
  const Pen from = pen_ ? *pen_ : Pen{kDefault, kDefault, false, false};
  std::string params;
  auto add = [&](int n) {
    if (!params.empty()) params += ';';
    appendNumber(params, n);
  };
  auto addColour = [&](uint32_t colour, bool background) {
    if ((colour & kRgb) != 0) {
      add(background ? kSgrExtendedBackground : kSgrExtendedForeground);
      add(kSgrRgb);
      add(static_cast<int>((colour >> 16) & 0xFF));
      add(static_cast<int>((colour >> 8) & 0xFF));
      add(static_cast<int>(colour & 0xFF));
      return;
    }
    const int index = static_cast<int>(colour);
    if (background) {
      add(index < kAnsiBright ? kAnsiBackground + index : kAnsiBrightBackground + index - kAnsiBright);
    } else {
      add(index < kAnsiBright ? kAnsiForeground + index : kAnsiBrightForeground + index - kAnsiBright);
    }
  };
  if (!pen_) add(kSgrReset);  // the terminal's state is unknown: start from a reset
  if (pen.bold != from.bold) add(pen.bold ? kSgrBold : kSgrNormalIntensity);
  if (pen.underline != from.underline) add(pen.underline ? kSgrUnderline : kSgrNoUnderline);
  if (pen.foreground != from.foreground) addColour(pen.foreground, false);
  if (pen.background != from.background) addColour(pen.background, true);
  out += kCsi;
  out += params;
  out += 'm';
  pen_ = pen;
}

void FrameEncoder::setDec(bool dec, std::string& out) {
  if (dec == decActive_) return;
  out += dec ? kSelectDec : kSelectAscii;
  decActive_ = dec;
}

void FrameEncoder::moveTo(int row, int column, const Frame& next, std::string& out) {
  if (positionKnown_ && row_ == row && column_ == column) return;
  // The cursor position, always possible.
  std::string best = kCsi;
  if (row != 0 || column != 0) appendNumber(best, row + 1);
  if (column != 0) {
    best += ';';
    appendNumber(best, column + 1);
  }
  best += 'H';
  auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // A move within a row from column `from` to `column`: carriage return,
  // backspaces or a column jump.
  auto along = [&](int from) {
    std::string m;
    if (from == column) return m;
    if (column == 0) return std::string("\r");
    if (from > column && from - column <= kMaxBackspaces) return std::string(static_cast<size_t>(from - column), '\b');
    m = kCsi;
    appendNumber(m, column + 1);
    m += 'G';
    return m;
  };
  if (positionKnown_ && row_ == row) {
    consider(along(column_));
    // Rewriting the few unchanged cells in between. Only cells of the
    // screen that need no colour or character-set change can be rewritten.
    const int gap = column - column_;
    const int screenRow = row - next.placement.originRow;
    const int firstColumn = column_ - next.placement.originColumn;
    if (gap > 0 && gap <= kMaxFill && screenRow >= 0 && screenRow < next.rows && firstColumn >= 0 &&
        firstColumn + gap <= next.columns && pen_) {
      std::string fill;
      bool fits = true;
      for (int c = firstColumn; c < firstColumn + gap && fits; ++c) {
        const FrameCell& cell = next.at(screenRow, c);
        const Glyph& g = glyphFor(cell, next.monochrome);
        fits = penFor(cell.attribute, next.monochrome) == *pen_ && g.dec == decActive_;
        fill.append(g.bytes, g.length);
      }
      if (fits) consider(std::move(fill));
    }
  } else if (positionKnown_ && row > row_ && row - row_ <= kMaxLineFeeds) {
    // Line feeds go down in the same column (the moves stay inside the
    // screen, so they never scroll it).
    consider(std::string(static_cast<size_t>(row - row_), '\n') + along(column_));
  }
  out += best;
  positionKnown_ = true;
  row_ = row;
  column_ = column;
}

void FrameEncoder::writeCell(const FrameCell& cell, const Frame& next, std::string& out) {
  setPen(penFor(cell.attribute, next.monochrome), out);
  const Glyph& g = glyphFor(cell, next.monochrome);
  setDec(g.dec, out);
  out.append(g.bytes, g.length);
  // With auto-wrap off the cursor stays on the last column after writing
  // there, but terminals differ in what they do next: ask for a move.
  if (++column_ >= next.placement.terminalColumns) positionKnown_ = false;
}

bool FrameEncoder::blank(const FrameCell& cell, bool monochrome) const {
  const Glyph& g = glyphFor(cell, monochrome);
  return g.length == 1 && g.bytes[0] == ' ' && !penFor(cell.attribute, monochrome).underline;
}

bool FrameEncoder::same(const Frame& next, int row, int column) const {
  const size_t i = static_cast<size_t>(row * next.columns + column);
  return unknown_[i] == 0 && shown_->cells[i] == next.cells[i];
}

void FrameEncoder::defaultPen(std::string& out) {
  const Pen plain{kDefault, kDefault, false, false};
  if (pen_ && *pen_ == plain) return;
  out += kCsi;
  out += 'm';
  pen_ = plain;
}

void FrameEncoder::encodeCells(const Frame& next, bool full, std::string& out) {
  if (!next.cursorVisible && cursorShown_ != false) {
    out += kHideCursor;
    cursorShown_ = false;
  }
  const int originRow = next.placement.originRow;
  const int originColumn = next.placement.originColumn;
  for (int r = 0; r < next.rows; ++r) {
    for (int c = 0; c < next.columns; ++c) {
      const FrameCell& cell = next.at(r, c);
      if (!full && same(next, r, c)) continue;
      if (caps_.backgroundColourErase && blank(cell, next.monochrome)) {
        // A run of blanks of one colour to write: erased at once when that
        // is shorter, the jump past it counted.
        const Pen pen = penFor(cell.attribute, next.monochrome);
        int n = 1;
        while (c + n < next.columns && (full || !same(next, r, c + n)) && blank(next.at(r, c + n), next.monochrome) &&
               penFor(next.at(r, c + n).attribute, next.monochrome).background == pen.background) {
          ++n;
        }
        const int cost = 3 + digits(n) + 3 + digits(originColumn + c + n + 1);
        if (cost < n) {
          moveTo(originRow + r, originColumn + c, next, out);
          setPen(pen, out);
          out += kCsi;
          appendNumber(out, n);
          out += 'X';
          c += n - 1;
          continue;
        }
      }
      moveTo(originRow + r, originColumn + c, next, out);
      writeCell(cell, next, out);
    }
  }

  if (next.cursorVisible) {
    moveTo(originRow + next.cursorRow, originColumn + next.cursorColumn, next, out);
    if (shapeShown_ != next.cursorShape) {
      out += next.cursorShape == CursorShape::Block ? kBlockCursor : kUnderlineCursor;
      shapeShown_ = next.cursorShape;
    }
    if (cursorShown_ != true) {
      out += kShowCursor;
      cursorShown_ = true;
    }
  }
  // Leave the terminal in its ordinary character set between frames, so
  // that nothing written outside a frame comes out as line drawing.
  setDec(false, out);
  shown_ = next;
  unknown_.assign(next.cells.size(), 0);
}

std::optional<FrameEncoder::Pen> FrameEncoder::fillPen(const Frame& next, const std::vector<size_t>& cells) const {
  if (!caps_.backgroundColourErase) return std::nullopt;
  // The background most of the blanks that come in have.
  std::vector<std::pair<uint32_t, int>> counts;
  std::optional<Pen> best;
  int bestCount = 0;
  for (size_t i : cells) {
    const FrameCell& cell = next.cells[i];
    if (!blank(cell, next.monochrome)) continue;
    const Pen pen = penFor(cell.attribute, next.monochrome);
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == pen.background; });
    if (it == counts.end()) it = counts.insert(counts.end(), {pen.background, 0});
    if (++it->second > bestCount) {
      bestCount = it->second;
      best = pen;
    }
  }
  return best;
}

void FrameEncoder::fillIn(const Frame& next, const std::vector<size_t>& cells, const std::optional<Pen>& fill) {
  Frame& shown = *shown_;
  for (size_t i : cells) {
    const FrameCell& cell = next.cells[i];
    // A blank in the colour it came in with is what the frame wants there.
    const bool right =
        fill && blank(cell, next.monochrome) && penFor(cell.attribute, next.monochrome).background == fill->background;
    if (right) shown.cells[i] = cell;
    unknown_[i] = right ? 0 : 1;
  }
}

void FrameEncoder::scroll(const Scroll& s, const Frame& next, std::string& out) {
  const int n = s.lines > 0 ? s.lines : -s.lines;
  const size_t w = static_cast<size_t>(next.columns);
  // The lines that come in: whole lines of the terminal, so they may take
  // the colour of the cells that come in only where the screen is as wide
  // as the terminal; beside it they must stay in the terminal's own.
  std::vector<size_t> incoming;
  for (int r = s.top; r <= s.bottom; ++r) {
    const bool comesIn = s.lines > 0 ? r + n > s.bottom : r - n < s.top;
    for (size_t c = 0; comesIn && c < w; ++c) incoming.push_back(static_cast<size_t>(r) * w + c);
  }
  const bool fullWidth = next.placement.originColumn == 0 && next.columns == next.placement.terminalColumns;
  const std::optional<Pen> fill = fullWidth ? fillPen(next, incoming) : std::nullopt;
  if (fill) {
    setPen(*fill, out);
  } else {
    defaultPen(out);
  }
  const int originRow = next.placement.originRow;
  out += kCsi;
  appendNumber(out, originRow + s.top + 1);
  out += ';';
  appendNumber(out, originRow + s.bottom + 1);
  out += 'r';
  out += kCsi;
  if (n > 1) appendNumber(out, n);
  out += s.lines > 0 ? 'S' : 'T';
  out += kCsi;
  out += 'r';  // the whole screen again; this puts the cursor home
  positionKnown_ = false;

  Frame& shown = *shown_;
  auto copyRow = [&](int to, int from) {
    std::copy_n(shown.cells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(from) * w), w,
                shown.cells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(to) * w));
    std::copy_n(unknown_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(from) * w), w,
                unknown_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(to) * w));
  };
  if (s.lines > 0) {
    for (int r = s.top; r + n <= s.bottom; ++r) copyRow(r, r + n);
  } else {
    for (int r = s.bottom; r - n >= s.top; --r) copyRow(r, r - n);
  }
  fillIn(next, incoming, fill);
}

void FrameEncoder::shiftRows(int columns, const Frame& next, std::string& out) {
  const bool left = columns > 0;
  const int k = left ? columns : -columns;
  const int w = next.columns;
  const int originRow = next.placement.originRow;
  const int originColumn = next.placement.originColumn;
  const int end = originColumn + w;  // the terminal column after the screen
  const bool rightMargin = end < next.placement.terminalColumns;
  Frame& shown = *shown_;

  // The rows worth shifting, from the first cell that differs.
  std::vector<std::pair<int, int>> rows;  // row, first column
  for (int r = 0; r < next.rows; ++r) {
    int a = 0;
    while (a < w && same(next, r, a)) ++a;
    if (a >= w - k) continue;
    int gained = 0;
    for (int c = a; c < w; ++c) {
      const int from = left ? c + k : c - k;
      if (from < a || from >= w || unknown_[static_cast<size_t>(r * w + from)] != 0) continue;
      if (!same(next, r, c) && shown.at(r, from) == next.at(r, c)) ++gained;
    }
    if (gained >= kMinShiftedCells) rows.emplace_back(r, a);
  }
  if (rows.empty()) return;
  // The cells that come in: at the end of each row for a deletion, at the
  // first changed cell for an insertion.
  std::vector<size_t> incoming;
  for (const auto& [r, a] : rows) {
    const int from = left ? w - k : a;
    for (int c = from; c < from + k; ++c) incoming.push_back(static_cast<size_t>(r * w + c));
  }
  // A deletion fills the end of the terminal's line: beside the screen
  // that must stay in the terminal's own colours.
  const std::optional<Pen> fill = left && rightMargin ? std::nullopt : fillPen(next, incoming);
  auto command = [&](char final) {
    out += kCsi;
    if (k > 1) appendNumber(out, k);
    out += final;
  };
  if (!left && rightMargin) {
    // The cells pushed out of the screen would land beside it: they are
    // deleted first, which pulls the blanks beside the screen in, and the
    // insertion pushes those back.
    defaultPen(out);
    for (const auto& [r, a] : rows) {
      moveTo(originRow + r, end - k, next, out);
      command('P');
    }
  }
  if (fill) {
    setPen(*fill, out);
  } else {
    defaultPen(out);
  }
  for (const auto& [r, a] : rows) {
    FrameCell* row = &shown.at(r, 0);
    uint8_t* unknown = unknown_.data() + static_cast<size_t>(r * w);
    moveTo(originRow + r, originColumn + a, next, out);
    command(left ? 'P' : '@');
    if (left) {
      for (int c = a; c + k < w; ++c) {
        row[c] = row[c + k];
        unknown[c] = unknown[c + k];
      }
    } else {
      for (int c = w - 1; c - k >= a; --c) {
        row[c] = row[c - k];
        unknown[c] = unknown[c - k];
      }
    }
  }
  fillIn(next, incoming, fill);
}

std::vector<FrameEncoder::Scroll> FrameEncoder::scrollCandidates(const Frame& next) const {
  const Frame& shown = *shown_;
  const int rows = next.rows;
  const size_t w = static_cast<size_t>(next.columns);
  // Rows as hashes, a row with unknown cells matching nothing.
  auto hashRow = [&](const std::vector<FrameCell>& cells, int r) {
    uint64_t h = 1469598103934665603ull;
    for (size_t c = 0; c < w; ++c) {
      const FrameCell& cell = cells[static_cast<size_t>(r) * w + c];
      h = (h ^ cell.character) * 1099511628211ull;
      h = (h ^ cell.attribute) * 1099511628211ull;
    }
    return h;
  };
  std::vector<uint64_t> was(static_cast<size_t>(rows)), now(static_cast<size_t>(rows));
  std::vector<bool> clean(static_cast<size_t>(rows), true);
  for (int r = 0; r < rows; ++r) {
    was[static_cast<size_t>(r)] = hashRow(shown.cells, r);
    now[static_cast<size_t>(r)] = hashRow(next.cells, r);
    for (size_t c = 0; c < w; ++c) {
      if (unknown_[static_cast<size_t>(r) * w + c] != 0) clean[static_cast<size_t>(r)] = false;
    }
  }
  auto rowsEqual = [&](int nextRow, int shownRow) {
    if (!clean[static_cast<size_t>(shownRow)] ||
        now[static_cast<size_t>(nextRow)] != was[static_cast<size_t>(shownRow)])
      return false;
    return std::equal(next.cells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(nextRow) * w),
                      next.cells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(nextRow + 1) * w),
                      shown.cells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(shownRow) * w));
  };
  struct Found {
    Scroll scroll;
    int gain = 0;
  };
  std::vector<Found> found;
  for (int k = 1; k < rows; ++k) {
    for (const int dir : {1, -1}) {
      // Runs of rows of the next frame that are rows of the shown one,
      // k rows further down (up) there.
      int runStart = -1, gain = 0;
      for (int r = 0; r <= rows; ++r) {
        const int from = r + dir * k;
        const bool match = r < rows && from >= 0 && from < rows && rowsEqual(r, from);
        if (match) {
          if (runStart < 0) {
            runStart = r;
            gain = 0;
          }
          if (!rowsEqual(r, r)) ++gain;
          continue;
        }
        if (runStart >= 0 && gain >= 2) {
          const int last = r - 1;
          const Scroll s = dir > 0 ? Scroll{runStart, last + k, k} : Scroll{runStart - k, last, -k};
          found.push_back(Found{s, gain});
        }
        runStart = -1;
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.gain > b.gain; });
  std::vector<Scroll> best;
  for (size_t i = 0; i < found.size() && i < kScrollTrials; ++i) best.push_back(found[i].scroll);
  return best;
}

int FrameEncoder::shiftCandidate(const Frame& next, bool left) const {
  const Frame& shown = *shown_;
  const int w = next.columns;
  auto changed = [&](int r, int c) {
    const size_t i = static_cast<size_t>(r * w + c);
    return unknown_[i] != 0 || shown.cells[i] != next.cells[i];
  };
  // Cells of the shown frame that are k columns away and the same as
  // the next frame's.
  auto fits = [&](int r, int c, int k) {
    const int from = left ? c + k : c - k;
    return from >= 0 && from < w && unknown_[static_cast<size_t>(r * w + from)] == 0 &&
           shown.at(r, from) == next.at(r, c);
  };
  // Votes from a few changed cells of each row narrow the shifts down.
  std::vector<int> votes(static_cast<size_t>(w), 0);
  for (int r = 0; r < next.rows; ++r) {
    int first = -1, last = -1;
    for (int c = 0; c < w; ++c) {
      if (!changed(r, c)) continue;
      if (first < 0) first = c;
      last = c;
    }
    if (first < 0) continue;
    for (const int c : {first, (first + last) / 2, last}) {
      for (int k = 1; k < w; ++k) votes[static_cast<size_t>(k)] += fits(r, c, k) ? 1 : 0;
    }
  }
  constexpr int kContenders = 3;
  int bestShift = 0, bestCount = 0;
  for (int round = 0; round < kContenders; ++round) {
    const auto top = std::max_element(votes.begin() + 1, votes.end());
    if (*top == 0) break;
    const int k = static_cast<int>(top - votes.begin());
    *top = 0;
    int count = 0;
    for (int r = 0; r < next.rows; ++r) {
      for (int c = 0; c < w; ++c) count += changed(r, c) && fits(r, c, k) ? 1 : 0;
    }
    if (count > bestCount) {
      bestCount = count;
      bestShift = k;
    }
  }
  // Worth a trial only when it would put a good part of the screen right.
  return bestCount * kMoveTrialShare * 2 >= static_cast<int>(next.cells.size()) ? bestShift : 0;
}

void FrameEncoder::encode(const Frame& frame, std::string& out) {
  // A frame whose cells do not match its size is drawn as blank cells
  // rather than read out of bounds.
  const size_t count = static_cast<size_t>(std::max(frame.columns, 0)) * static_cast<size_t>(std::max(frame.rows, 0));
  std::optional<Frame> fixed;
  if (frame.cells.size() != count) {
    fixed = frame;
    fixed->cells.assign(count, FrameCell{});
  }
  const Frame& next = fixed ? *fixed : frame;

  const size_t start = out.size();
  const bool full = !shown_ || shown_->columns != next.columns || shown_->rows != next.rows ||
                    shown_->monochrome != next.monochrome || shown_->placement != next.placement;
  if (full) {
    out += kResetAndClear;
    pen_ = Pen{kDefault, kDefault, false, false};
    positionKnown_ = false;
    if (caps_.charset == Charset::DecGraphics) {
      out += kSelectAscii;
      decActive_ = false;
    }
    encodeCells(next, true, out);
  } else {
    int changed = 0;
    for (int r = 0; r < next.rows; ++r) {
      for (int c = 0; c < next.columns; ++c) changed += same(next, r, c) ? 0 : 1;
    }
    if (!caps_.scrolling || changed * kMoveTrialShare < static_cast<int>(count)) {
      encodeCells(next, false, out);
    } else {
      // Much has changed: perhaps the screen moved. Each way is tried on a
      // copy of what is known of the terminal, and the shortest is sent.
      FrameEncoder best = *this;
      std::string bestOut;
      best.encodeCells(next, false, bestOut);
      auto attempt = [&](auto&& move) {
        FrameEncoder trial = *this;
        std::string trialOut;
        move(trial, trialOut);
        trial.encodeCells(next, false, trialOut);
        if (trialOut.size() < bestOut.size()) {
          best = std::move(trial);
          bestOut = std::move(trialOut);
        }
      };
      for (const Scroll& s : scrollCandidates(next)) {
        attempt([&](FrameEncoder& t, std::string& o) { t.scroll(s, next, o); });
      }
      for (const bool left : {true, false}) {
        if (const int k = shiftCandidate(next, left); k != 0) {
          attempt([&](FrameEncoder& t, std::string& o) { t.shiftRows(left ? k : -k, next, o); });
        }
      }
      *this = std::move(best);
      out += bestOut;
    }
  }

  if (caps_.synchronizedUpdate && out.size() - start >= kSynchronizedUpdateMinBytes) {
    out.insert(start, kBeginSync);
    out += kEndSync;
  }
}

namespace {

// Characters, not bytes, of UTF-8 text.
size_t characters(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The paragraph's words in lines of at most `width` characters; a word
// longer than that is cut where the line ends.
void wrap(std::string_view paragraph, size_t width, std::vector<std::string>& lines) {
  std::string line;
  size_t from = 0;
  bool any = false;
  while (from < paragraph.size()) {
    const size_t space = paragraph.find(' ', from);
    const size_t end = space == std::string_view::npos ? paragraph.size() : space;
    std::string_view word = paragraph.substr(from, end - from);
    from = end + 1;
    if (word.empty()) continue;
    any = true;
    while (!word.empty()) {
      const size_t used = characters(line);
      const size_t need = characters(word) + (line.empty() ? 0 : 1);
      if (used + need <= width) {
        if (!line.empty()) line += ' ';
        line.append(word);
        break;
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
        continue;
      }
      // A word wider than a line: as much of it as fits.
      size_t cut = 0;
      for (size_t n = 0; cut < word.size() && n < width; ++n) {
        do ++cut;
        while (cut < word.size() && (word[cut] & 0xC0) == 0x80);
      }
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
    }
  }
  if (!line.empty() || !any) lines.push_back(std::move(line));
}

}  // namespace

std::string encodeNotice(int terminalRows, int terminalColumns, const std::string& text) {
  const int rows = std::max(terminalRows, 1);
  const int columns = std::max(terminalColumns, 1);
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    const size_t nl = text.find('\n', from);
    const size_t end = nl == std::string::npos ? text.size() : nl;
    wrap(std::string_view(text).substr(from, end - from), static_cast<size_t>(columns), lines);
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  std::string out = kResetAndClear;
  out += kHideCursor;
  const int count = static_cast<int>(lines.size());
  const int top = std::max((rows - count) / 2, 0);
  for (int i = 0; i < count && top + i < rows; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    const int left = (columns - static_cast<int>(characters(line))) / 2;
    out += kCsi;
    appendNumber(out, top + i + 1);
    out += ';';
    appendNumber(out, left + 1);
    out += 'H';
    out += line;
  }
  return out;
}

}  // namespace terminal
