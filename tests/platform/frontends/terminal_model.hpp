// A model of a terminal, as far as the frame encoder drives one: the text
// and its colours, the cursor (CSI H, CSI G, line feed, carriage return,
// backspace), erasing (CSI 2J, CSI K, CSI X, in the current background
// colour when the terminal keeps it on erase), the scroll region (CSI r)
// scrolled with CSI S and CSI T and by a line feed at its bottom, and
// characters inserted and deleted (CSI @, CSI P); auto-wrap is off, as the
// frontend sets it. Bytes it does not know fail the test, so the encoder
// can send nothing a real terminal would have to guess at. The tests play
// the encoder's output through it and compare what it shows with the frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends/terminal/frame_encoder.hpp"
#include "platform/pc/cp437.hpp"

namespace terminal_model {

// A colour as the terminal keeps it: its default, an ANSI index 0-15, or RGB.
inline constexpr int kDefaultColour = -1;
inline constexpr int kRgbColour = 0x1000000;

struct Pen {
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false;
  bool underline = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Cell {
  std::string glyph = " ";  // UTF-8, or "dec:" and the byte of a DEC line-drawing character
  Pen pen;
};

class TerminalModel {
 public:
  TerminalModel(int rows, int columns, bool backgroundColourErase)
      : rows_(rows),
        columns_(columns),
        bce_(backgroundColourErase),
        cells_(static_cast<size_t>(rows * columns)),
        bottom_(rows - 1) {}

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const Cell& at(int row, int column) const { return cells_[static_cast<size_t>(row * columns_ + column)]; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }

  void play(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i);
      } else if (b == '\n') {
        lineFeed();
        ++i;
      } else if (b == '\r') {
        column_ = 0;
        ++i;
      } else if (b == '\b') {
        column_ = std::max(column_ - 1, 0);
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        ADD_FAILURE() << "control byte " << static_cast<int>(b) << " sent to the terminal";
        ++i;
      } else {
        size_t at = i;
        const auto c = pc::decodeUtf8(bytes, at);
        if (!c) {
          ADD_FAILURE() << "malformed UTF-8 at " << i;
          return;
        }
        std::string glyph(bytes.substr(i, at - i));
        if (dec_) glyph = "dec:" + glyph;
        put(glyph);
        i = at;
      }
    }
  }

 private:
  Cell blankCell() const {
    Cell c;
    if (bce_) c.pen.background = pen_.background;
    return c;
  }
  Cell& cell(int row, int column) { return cells_[static_cast<size_t>(row * columns_ + column)]; }

  void put(const std::string& glyph) {
    if (row_ < 0 || row_ >= rows_ || column_ < 0 || column_ >= columns_) {
      ADD_FAILURE() << "text written off the screen at " << row_ << "," << column_;
      return;
    }
    cell(row_, column_) = Cell{glyph, pen_};
    // Auto-wrap is off: at the last column the cursor stays.
    if (column_ < columns_ - 1) ++column_;
  }

  // Lines top..bottom move up by n (down when n is negative); the lines
  // that come in are blank.
  void scrollLines(int top, int bottom, int n) {
    const Cell blank = blankCell();
    if (n > 0) {
      for (int r = top; r <= bottom; ++r) {
        for (int c = 0; c < columns_; ++c) cell(r, c) = r + n <= bottom ? cell(r + n, c) : blank;
      }
    } else {
      for (int r = bottom; r >= top; --r) {
        for (int c = 0; c < columns_; ++c) cell(r, c) = r + n >= top ? cell(r + n, c) : blank;
      }
    }
  }

  void lineFeed() {
    if (row_ == bottom_) {
      scrollLines(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
  }

  size_t escape(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) {
      ADD_FAILURE() << "a lone ESC at the end";
      return b.size();
    }
    const char kind = b[i + 1];
    if (kind == '(') {
      if (i + 2 >= b.size()) return b.size();
      dec_ = b[i + 2] == '0';
      return i + 3;
    }
    if (kind != '[') {
      ADD_FAILURE() << "ESC " << kind << " is not expected";
      return i + 2;
    }
    // CSI: private marker, parameters, intermediates, final byte.
    size_t at = i + 2;
    const bool isPrivate = at < b.size() && b[at] == '?';
    if (isPrivate) ++at;
    std::vector<int> params;
    int current = -1;
    while (at < b.size() && ((b[at] >= '0' && b[at] <= '9') || b[at] == ';')) {
      if (b[at] == ';') {
        params.push_back(current);
        current = -1;
      } else {
        current = (current < 0 ? 0 : current * 10) + (b[at] - '0');
      }
      ++at;
    }
    params.push_back(current);
    std::string intermediate;
    while (at < b.size() && b[at] >= 0x20 && b[at] <= 0x2F) intermediate += b[at++];
    if (at >= b.size()) {
      ADD_FAILURE() << "a cut-off control sequence";
      return b.size();
    }
    const char final = b[at];
    csi(final, params, isPrivate, intermediate);
    return at + 1;
  }

  static int param(const std::vector<int>& p, size_t i, int fallback) {
    return i < p.size() && p[i] >= 0 ? p[i] : fallback;
  }

  void csi(char final, const std::vector<int>& p, bool isPrivate, const std::string& intermediate) {
    if (isPrivate) {
      // Modes: the cursor's visibility (25) and synchronized updates (2026).
      if ((final == 'h' || final == 'l') && param(p, 0, 0) == 25) cursorVisible_ = final == 'h';
      if ((final == 'h' || final == 'l') && (param(p, 0, 0) == 25 || param(p, 0, 0) == 2026)) return;
      ADD_FAILURE() << "private mode " << param(p, 0, 0) << final << " is not expected";
      return;
    }
    if (intermediate == " " && final == 'q') return;  // the cursor's shape
    if (!intermediate.empty()) {
      ADD_FAILURE() << "CSI with intermediate " << intermediate << " is not expected";
      return;
    }
    const int n = std::max(param(p, 0, 1), 1);
    switch (final) {
      case 'H':
        row_ = std::clamp(param(p, 0, 1), 1, rows_) - 1;
        column_ = std::clamp(param(p, 1, 1), 1, columns_) - 1;
        break;
      case 'G': column_ = std::clamp(param(p, 0, 1), 1, columns_) - 1; break;
      case 'm': sgr(p); break;
      case 'J':
        if (param(p, 0, 0) != 2) ADD_FAILURE() << "only CSI 2 J is expected";
        std::fill(cells_.begin(), cells_.end(), blankCell());
        break;
      case 'K': {
        const int mode = param(p, 0, 0);
        const int from = mode == 0 ? column_ : 0;
        const int to = mode == 1 ? column_ : columns_ - 1;
        for (int c = from; c <= to; ++c) cell(row_, c) = blankCell();
        break;
      }
      case 'X':
        for (int c = column_; c < std::min(column_ + n, columns_); ++c) cell(row_, c) = blankCell();
        break;
      case 'r':
        top_ = param(p, 0, 1) - 1;
        bottom_ = param(p, 1, rows_) - 1;
        if (top_ < 0 || bottom_ >= rows_ || top_ >= bottom_) ADD_FAILURE() << "a bad scroll region";
        row_ = 0;
        column_ = 0;
        break;
      case 'S': scrollLines(top_, bottom_, n); break;
      case 'T': scrollLines(top_, bottom_, -n); break;
      case '@':
        for (int c = columns_ - 1; c >= column_; --c)
          cell(row_, c) = c - n >= column_ ? cell(row_, c - n) : blankCell();
        break;
      case 'P':
        for (int c = column_; c < columns_; ++c) cell(row_, c) = c + n < columns_ ? cell(row_, c + n) : blankCell();
        break;
      default: ADD_FAILURE() << "CSI " << final << " is not expected";
    }
  }

  void sgr(const std::vector<int>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
      const int v = p[i] < 0 ? 0 : p[i];
      if (v == 0) {
        pen_ = Pen{};
      } else if (v == 1) {
        pen_.bold = true;
      } else if (v == 22) {
        pen_.bold = false;
      } else if (v == 4) {
        pen_.underline = true;
      } else if (v == 24) {
        pen_.underline = false;
      } else if (v >= 30 && v <= 37) {
        pen_.foreground = v - 30;
      } else if (v >= 90 && v <= 97) {
        pen_.foreground = v - 90 + 8;
      } else if (v >= 40 && v <= 47) {
        pen_.background = v - 40;
      } else if (v >= 100 && v <= 107) {
        pen_.background = v - 100 + 8;
      } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        const int rgb = kRgbColour | (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
        (v == 38 ? pen_.foreground : pen_.background) = rgb;
        i += 4;
      } else {
        ADD_FAILURE() << "SGR " << v << " is not expected";
      }
    }
  }

  int rows_, columns_;
  bool bce_;
  std::vector<Cell> cells_;
  Pen pen_;
  int row_ = 0, column_ = 0;
  int top_ = 0, bottom_;
  bool dec_ = false;
  bool cursorVisible_ = true;
};

// The first difference between what the model shows and the frame drawn
// in 16 ANSI colours with UTF-8 characters, or "" when it shows the frame:
// every cell of the screen (a blank by its background only), the blanks
// beside it in the terminal's own colours, and the cursor.
inline std::string differences(const TerminalModel& m, const terminal::Frame& f) {
  const auto& pl = f.placement;
  for (int r = 0; r < m.rows(); ++r) {
    for (int c = 0; c < m.columns(); ++c) {
      const Cell& got = m.at(r, c);
      const int sr = r - pl.originRow, sc = c - pl.originColumn;
      const std::string where = "terminal cell " + std::to_string(r) + "," + std::to_string(c);
      if (sr < 0 || sr >= f.rows || sc < 0 || sc >= f.columns) {
        if (got.glyph != " " || got.pen.background != kDefaultColour) return where + ": beside the screen, not blank";
        continue;
      }
      const terminal::FrameCell& want = f.at(sr, sc);
      const int fg = terminal::ansiIndex(want.attribute & 0x0F);
      const int bg = terminal::ansiIndex((want.attribute >> 4) & 0x07);
      const bool invisible = (want.attribute & 0x0F) == ((want.attribute >> 4) & 0x07);
      std::string glyph = " ";
      if (!invisible && want.character != 0) {
        glyph.clear();
        pc::appendUtf8(glyph, pc::cp437ToUnicode(want.character));
      }
      if (got.glyph != glyph) return where + ": '" + got.glyph + "' instead of '" + glyph + "'";
      if (got.pen.background != bg)
        return where + ": background " + std::to_string(got.pen.background) + " instead of " + std::to_string(bg);
      if (glyph != " " && got.pen.foreground != fg) {
        return where + ": foreground " + std::to_string(got.pen.foreground) + " instead of " + std::to_string(fg);
      }
    }
  }
  if (m.cursorVisible() != f.cursorVisible) return "the cursor's visibility";
  if (f.cursorVisible &&
      (m.cursorRow() != pl.originRow + f.cursorRow || m.cursorColumn() != pl.originColumn + f.cursorColumn)) {
    return "the cursor's place";
  }
  return "";
}

}  // namespace terminal_model
