/*
 * Shows a two-dimensional string array as a spreadsheet window and lets the user move through it
 * and edit it in place. SpreadSheet() opens or closes the window according to action and builds a
 * Sheet for the call, while the window's place, the cell cursor and the saved background stay in
 * SheetState between calls. Sheet::run() works out column positions, recalculates and repaints
 * before readyLoop() hands keys to the moves, the entries and the go-to prompt. An entry is typed
 * on the address line with EditField, stored in the caller's array and followed by a recalculation
 * for its row.
 */
#include "applets/spread.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/console/number_text.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/machine.hpp"
#include "toolkit/field_editor.hpp"
#include "toolkit/input.hpp"
#include "toolkit/number_picture.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_output.hpp"
#include "toolkit/video_detect.hpp"

namespace applets {
namespace {

constexpr int16_t kCursorColour = 112;
constexpr int16_t kWaitColour = 192;
constexpr int16_t kKeepColours = -1;
constexpr int16_t kColourHeader = 48;
constexpr int16_t kMonoHeader = 112;
constexpr int16_t kColourCells = 31;
constexpr int16_t kMonoCells = 7;
constexpr int16_t kFieldExitColour = 31;
constexpr int16_t kFieldEditColour = 112;
constexpr int16_t kPage0 = 0;

constexpr int kRowNumberWidth = 4;  // the row numbers take columns L+1 .. L+4
constexpr int kHeaderExtra = 8;     // the column header is this much longer than the columns
constexpr int kHeaderShort = 6;     // it shows sheetWidth - 6 of its characters
constexpr int kModeWidth = 5;
constexpr int kModeBoxFromRight = 7;  // the mode box takes Rt-7 .. Rt-1
constexpr int kGoToFieldColumn = 24;  // from L: over the prompt's last blank
constexpr int kLettersInAlphabet = 26;
constexpr char kFirstLetter = 'A';

constexpr std::string_view kReady = "READY";
constexpr std::string_view kValue = "VALUE";
constexpr std::string_view kLabel = "LABEL";
constexpr std::string_view kEdit = "EDIT";
constexpr std::string_view kWait = "WAIT";

constexpr std::string_view kNumberStarts = " +-.0123456789";
constexpr char kLeftPrefix = '\'';
constexpr char kCentrePrefix = '^';
constexpr char kRightPrefix = '"';
constexpr char kRightPrefixGrave = '`';
constexpr char kAsterisk = '*';
constexpr char kOverflowMark = '%';

constexpr char kEscapeKey = 27;
constexpr char kEnterKey = 13;
constexpr char kTabKey = 9;
constexpr char kSlashKey = '/';
constexpr uint8_t kCtrlLeft = 115;
constexpr uint8_t kCtrlRight = 116;
constexpr uint8_t kF2 = toolkit::scan::kF1 + 1;
constexpr uint8_t kF5 = toolkit::scan::kF1 + 4;
constexpr uint8_t kF9 = toolkit::scan::kF1 + 8;

// The sample sheet's recalculation: quantity in column B times unit price
// in column D gives the total value in column E of rows 6 .. 30; their sum
// goes to E32.
constexpr int kFirstItemRow = 6;
constexpr int kLastItemRow = 30;
constexpr int kGrandTotalRow = 32;
constexpr int kQuantityColumn = 2;
constexpr int kPriceColumn = 4;
constexpr int kTotalColumn = 5;

constexpr uint8_t kSetCursorShape = 0x01;
constexpr int kKeysAfterFirst = 14;  // the keyboard buffer holds 15 keys

bool isLabelPrefix(char c) {
  return c == kLeftPrefix || c == kCentrePrefix || c == kRightPrefix || c == kRightPrefixGrave;
}
bool startsLikeNumber(char c) { return kNumberStarts.find(c) != std::string_view::npos; }

// Outlives each Sheet, so a later call finds the same cell cursor and scroll position. width and
// rows are kept because the window is redrawn and closed by the size it was opened with, not by
// the arguments of a later call. The cursor, topRow and leftColumn count from 1.
struct SheetState {
  bool open = false;
  int top = 0;    // T, the window's top row
  int left = 0;   // L, its left column
  int width = 0;  // sheetWidth when it was opened
  int rows = 0;   // sheetRows
  int32_t cursorRow = 1;
  int32_t cursorColumn = 1;
  int32_t topRow = 1;
  int32_t leftColumn = 1;
  std::vector<int16_t> saved;
};

SheetState& state() { return console::rt().local<SheetState>(); }

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursorBase(text, colour);
}

// The cursor the run-time shows: the adapter's own shape, as LOCATE ,,1
// gives it (the field editor leaves the cursor hidden).
void showCursor() {
  console::Runtime& rt = console::rt();
  pc::Registers r = pc::Registers::withAh(kSetCursorShape);
  r.cx.setHi(rt.machine().adapter().cursorStart);
  r.cx.setLo(rt.machine().adapter().cursorEnd);
  rt.machine().interrupt(pc::vec::kVideo, r);
  rt.locate(std::nullopt, std::nullopt, true);
}

// Built anew for each call around the caller's arrays, which it refers to and does not copy, so
// they must outlive it. Edits go straight into cells_.
class Sheet {
 public:
  Sheet(console::Array<std::string>& cells, const console::Array<std::string>& pictures,
        const console::Array<int16_t>& widths, SheetState& s)
      : cells_(cells), pictures_(pictures), widths_(widths), s_(s) {
    const int16_t monitor = toolkit::DetectMonitor();
    const bool colour = monitor == toolkit::monitor::kCga || monitor == toolkit::monitor::kEgaColour ||
                        monitor == toolkit::monitor::kVgaColour;
    headerColour_ = colour ? kColourHeader : kMonoHeader;
    cellColour_ = colour ? kColourCells : kMonoCells;
    lastRow_ = cells.ubound(1);
    lastColumn_ = cells.ubound(2);
  }

  void open(int16_t sheetWidth, int16_t sheetRows) {
    console::Runtime& rt = console::rt();
    s_.top = rt.cursorRow();
    s_.left = rt.cursorColumn();
    s_.width = sheetWidth;
    s_.rows = sheetRows;
    s_.saved.assign(static_cast<size_t>(toolkit::RegionCells(top(), left(), bottom(), right())), 0);
    toolkit::SaveRegionBase(top(), left(), bottom(), right(), s_.saved);
    toolkit::ClearRegion(top(), left(), bottom(), right(), cellColour_);
    toolkit::DrawBox(top(), left(), bottom(), right(), toolkit::box::kDouble, cellColour_);
    printAt(top(), right() - kModeBoxFromRight,
            console::chr(pc::glyph::kDoubleSingleTeeLeft) + console::spaces(kModeWidth) +
                console::chr(pc::glyph::kDoubleSingleTeeRight),
            kKeepColours);
    toolkit::PaintRegionBase(row(2), column(1), row(2), right() - 1, headerColour_);
    toolkit::PaintRegionBase(row(3), column(1), bottom() - 1, column(kRowNumberWidth), headerColour_);
    s_.cursorRow = s_.cursorColumn = s_.topRow = s_.leftColumn = 1;
    s_.open = true;
  }

  // Static because closing needs only the state and no arrays. Without an open window it does
  // nothing.
  static void close(SheetState& s) {
    if (!s.open) return;
    const auto t = static_cast<int16_t>(s.top), l = static_cast<int16_t>(s.left);
    toolkit::RestoreRegionBase(t, l, static_cast<int16_t>(s.top + s.rows + 1),
                               static_cast<int16_t>(s.left + s.width + 1), s.saved);
    s.saved.clear();
    s.saved.shrink_to_fit();
    s.open = false;
  }

  void run() {
    // The order matters: start_ is needed by the position tests, and recalculate() can leave WAIT
    // in the mode box until repaint() clears it.
    buildWorkingArrays();
    recalculate(std::nullopt);
    repaint();
    readyLoop();
  }

 private:
  // --- geometry ---------------------------------------------------------------
  int16_t top() const { return static_cast<int16_t>(s_.top); }
  int16_t left() const { return static_cast<int16_t>(s_.left); }
  int16_t bottom() const { return static_cast<int16_t>(s_.top + s_.rows + 1); }
  int16_t right() const { return static_cast<int16_t>(s_.left + s_.width + 1); }
  int16_t row(int offset) const { return static_cast<int16_t>(s_.top + offset); }
  int16_t column(int offset) const { return static_cast<int16_t>(s_.left + offset); }
  int visibleRows() const { return s_.rows - 2; }
  int width(int32_t c) const { return widths_(c); }
  // Where column c starts on the screen with the current left column.
  int screenColumn(int32_t c) const { return s_.left + 1 + kRowNumberWidth + start_[c] - start_[s_.leftColumn]; }
  // A column counts as shown only when its full width lies inside the frame. The range tests come
  // first, which keeps c inside start_ and widths_.
  bool fits(int32_t c) const {
    return c >= s_.leftColumn && c <= lastColumn_ && screenColumn(c) + width(c) - 1 <= right() - 1;
  }
  int screenRow(int32_t r) const { return s_.top + 3 + (r - s_.topRow); }
  bool rowShown(int32_t r) const { return r >= s_.topRow && r < s_.topRow + visibleRows(); }

  std::string address() const { return ColumnName(s_.cursorColumn) + std::to_string(s_.cursorRow); }

  void buildWorkingArrays() {
    // Widths of 10 and 8 give 1, 11 and 19. The extra entry after the last column yields the total
    // width, 19 - 1 = 18.
    start_.assign(static_cast<size_t>(lastColumn_) + 2, 1);
    for (int32_t c = 2; c <= lastColumn_ + 1; ++c) start_[static_cast<size_t>(c)] = start_[c - 1] + width(c - 1);
    const int total = start_[static_cast<size_t>(lastColumn_) + 1] - 1;
    header_ = console::spaces(total + kHeaderExtra);
    for (int32_t c = 1; c <= lastColumn_; ++c) {
      const std::string name = ColumnName(c);
      const int at = start_[c] + (width(c) - static_cast<int>(name.size())) / 2;
      if (at >= 1 && at <= static_cast<int>(header_.size())) console::midAssign(header_, at, name);
    }
  }

  // --- showing ------------------------------------------------------------------
  void showMode(std::string_view mode, int16_t colour) {
    printAt(top(), right() - kModeBoxFromRight + 1,
            console::left(std::string(mode) + console::spaces(kModeWidth), kModeWidth), colour);
  }

  // The text a cell shows, placed into the line at p (1-based).
  void placeCell(std::string& line, int32_t r, int32_t c, int p) const {
    const std::string& entry = cells_(r, c);
    const int w = width(c);
    const auto put = [&](int at, std::string_view text) {
      if (at >= 1 && at <= static_cast<int>(line.size()) && !text.empty()) console::midAssign(line, at, text);
    };
    const auto stars = [&] { put(p, console::repeat(std::max(0, w - 1), kAsterisk)); };
    // A long label may run on into the columns to its right. Columns are placed from left to
    // right, so a filled neighbour blanks its own width first and cuts that text off, while an
    // empty one lets it show.
    console::midAssign(line, p, std::min<int>(w, static_cast<int>(line.size()) - p + 1), console::spaces(w));
    const int length = static_cast<int>(entry.size());
    const char first = entry[0];
    if (first == kLeftPrefix) {
      put(p, entry.substr(1));
    } else if (first == kCentrePrefix) {
      put(p + std::max(0, (w - length) / 2), entry.substr(1));
    } else if (first == kRightPrefix || first == kRightPrefixGrave) {
      // length counts the prefix too, which leaves one blank after the text: "Total in a width of
      // 10 starts at p + 4 and ends at p + 8, in line with right-aligned numbers.
      put(p + std::max(0, w - length), entry.substr(1));
    } else if (!pictures_(r, c).empty()) {
      // FormatNumber takes the picture in text and leaves the formatted number in its place, so it
      // is given a copy.
      std::string text = pictures_(r, c);
      toolkit::FormatNumber(entry, text);
      // A text exactly as wide as the column would start over the previous
      // column's last position; its first character is then a blank of the
      // picture's fill, and is dropped instead. One that fills the column
      // with digits shows as asterisks, like one too wide.
      if (static_cast<int>(text.size()) == w && !text.empty() && text[0] == ' ') text.erase(0, 1);
      if (text.empty() || text[0] == kOverflowMark || static_cast<int>(text.size()) >= w) {
        stars();
      } else {
        put(p + w - static_cast<int>(text.size()) - 1, text);
      }
    } else {
      const std::string text = console::ltrim(entry);
      // A number without a picture needs two positions to spare: at width 10 eight characters are
      // shown and nine give asterisks. The column's last position stays blank as the gap to the
      // next one.
      if (w - static_cast<int>(text.size()) - 1 <= 0) {
        stars();
      } else {
        put(p + w - static_cast<int>(text.size()) - 1, text);
      }
    }
  }

  std::string rowLine(int32_t r) const {
    std::string line = console::spaces(s_.width);
    if (r < 1 || r > lastRow_) return line;
    console::midAssign(line, 1, std::to_string(r));
    for (int32_t c = s_.leftColumn; c <= lastColumn_ && fits(c); ++c) {
      if (cells_(r, c).empty()) continue;
      placeCell(line, r, c, screenColumn(c) - s_.left);
    }
    return line;
  }

  void showRow(int32_t r) { printAt(screenRow(r), column(1), rowLine(r), kKeepColours); }

  void showHeader() {
    std::string shown = console::mid(header_, start_[s_.leftColumn], s_.width - kHeaderShort);
    // Padded to a fixed length so that names from the earlier position are overwritten when the
    // last columns leave the line short.
    shown.resize(static_cast<size_t>(std::max(0, s_.width - kHeaderShort)), ' ');
    printAt(row(2), column(1 + kRowNumberWidth), shown, kKeepColours);
  }

  void showAddressLine(std::string_view text) {
    printAt(row(1), column(1), console::left(std::string(text) + console::spaces(s_.width), s_.width), kKeepColours);
  }
  void showAddress() { showAddressLine(address() + " " + cells_(s_.cursorRow, s_.cursorColumn)); }

  void highlight(bool on) {
    const int32_t c = s_.cursorColumn;
    // The second test also covers a column wider than the window: painting it would run over the
    // frame.
    if (!rowShown(s_.cursorRow) || !fits(c)) return;
    const auto r = static_cast<int16_t>(screenRow(s_.cursorRow));
    const auto from = static_cast<int16_t>(screenColumn(c));
    toolkit::PaintRegionBase(r, from, r, static_cast<int16_t>(from + width(c) - 1), on ? kCursorColour : cellColour_);
  }

  void repaint() {
    showMode("", headerColour_);
    for (int k = 0; k < visibleRows(); ++k) showRow(s_.topRow + k);
    showHeader();
    // The cell colour comes back under a cell cursor that has moved.
    toolkit::PaintRegionBase(row(3), column(1 + kRowNumberWidth), bottom() - 1, right() - 1, cellColour_);
    showAddress();
    highlight(true);
  }

  // --- recalculation ----------------------------------------------------------------
  void store(int32_t r, int32_t c, std::string text) {
    std::string& cell = cells_(r, c);
    // Charges just the difference in length, before the cell changes; a shorter text gives a
    // negative amount.
    console::rt().chargeStringSpace(static_cast<int64_t>(text.size()) - static_cast<int64_t>(cell.size()));
    cell = std::move(text);
  }

  void recalculate(std::optional<int32_t> onlyRow) {
    if (lastRow_ < kGrandTotalRow || lastColumn_ < kTotalColumn) return;
    // An edit outside rows 6 to 30 recalculates nothing, not even the grand total. A sheet without
    // row 32 or column E has been left alone by the test above.
    if (onlyRow && (*onlyRow < kFirstItemRow || *onlyRow > kLastItemRow)) return;
    showMode(kWait, kWaitColour);
    double total = 0;
    for (int32_t r = kFirstItemRow; r <= kLastItemRow; ++r) {
      const double product =
          console::parseNumber(cells_(r, kQuantityColumn)) * console::parseNumber(cells_(r, kPriceColumn));
      // With onlyRow set a single product is written back, but the loop still visits all 25 rows,
      // because the sum is built from the products and not from what column E holds.
      if (!onlyRow || *onlyRow == r) store(r, kTotalColumn, console::numberText(product));
      total += product;
    }
    store(kGrandTotalRow, kTotalColumn, console::numberText(total));
  }

  // --- moving -------------------------------------------------------------------------
  void moveDown() {
    if (s_.cursorRow >= lastRow_) return;
    // Must run before the cursor changes, since highlight() paints at the cursor's position. It
    // also keeps the highlighted bar from being scrolled along with the rows.
    highlight(false);
    ++s_.cursorRow;
    if (!rowShown(s_.cursorRow)) {
      toolkit::ScrollRegionUp(row(3), column(1), bottom() - 1, right() - 1, 1, kPage0);
      ++s_.topRow;
      showRow(s_.cursorRow);
    }
    showAddress();
    highlight(true);
  }

  void moveUp() {
    if (s_.cursorRow <= 1) return;
    highlight(false);
    --s_.cursorRow;
    if (!rowShown(s_.cursorRow)) {
      toolkit::ScrollRegionDown(row(3), column(1), bottom() - 1, right() - 1, 1, kPage0);
      --s_.topRow;
      showRow(s_.cursorRow);
    }
    showAddress();
    highlight(true);
  }

  // The cells area scrolls by whole columns until the cursor's column is
  // shown, however wide it is.
  void moveRight() {
    if (s_.cursorColumn >= lastColumn_) return;
    highlight(false);
    ++s_.cursorColumn;
    if (fits(s_.cursorColumn)) {
      showAddress();
      highlight(true);
      return;
    }
    // A wide column may need several narrow ones to leave the window. The second test ends the
    // loop when the cursor's column is the first one shown and still too wide to fit.
    while (!fits(s_.cursorColumn) && s_.leftColumn < s_.cursorColumn) {
      scrollCells(width(s_.leftColumn), true);
      ++s_.leftColumn;
    }
    repaint();
  }

  void moveLeft() {
    if (s_.cursorColumn <= 1) return;
    highlight(false);
    --s_.cursorColumn;
    if (s_.cursorColumn >= s_.leftColumn) {
      showAddress();
      highlight(true);
      return;
    }
    // The new column is the one just left of the window, so shifting the cells by its width opens
    // its place.
    scrollCells(width(s_.cursorColumn), false);
    s_.leftColumn = s_.cursorColumn;
    repaint();
  }

  void scrollCells(int by, bool toLeft) {
    const int areaWidth = right() - 1 - column(1 + kRowNumberWidth) + 1;
    if (by < 1 || by >= areaWidth) return;  // the repaint that follows shows it all anyway
    const auto cols = static_cast<int16_t>(by);
    if (toLeft) {
      toolkit::ScrollRegionLeft(row(3), column(1 + kRowNumberWidth), bottom() - 1, right() - 1, cols, kPage0);
    } else {
      toolkit::ScrollRegionRight(row(3), column(1 + kRowNumberWidth), bottom() - 1, right() - 1, cols, kPage0);
    }
  }

  void pageUp() {
    const int v = visibleRows();
    // Near the top the page is shortened to start at row 1 and the cursor moves by the same
    // amount, which keeps its line on the screen: topRow 10 and cursorRow 15 become 1 and 6.
    if (s_.topRow - v < 1) {
      s_.cursorRow -= s_.topRow - 1;
      s_.topRow = 1;
    } else {
      s_.topRow -= v;
      s_.cursorRow -= v;
    }
    repaint();
  }

  void pageDown() {
    const int v = visibleRows();
    // True when the next page would reach the last row. With 100 rows, 18 of them visible, and
    // topRow 70, the page starts at 83 instead of 88 and cursorRow 75 becomes 88. The clamp is for
    // sheets with fewer rows than the window.
    if (s_.topRow + 2 * v > lastRow_) {
      const int32_t newTop = std::max<int32_t>(1, lastRow_ - v + 1);
      s_.cursorRow = std::clamp<int32_t>(s_.cursorRow + newTop - s_.topRow, 1, lastRow_);
      s_.topRow = newTop;
    } else {
      s_.topRow += v;
      s_.cursorRow += v;
    }
    repaint();
  }

  // The largest run of final columns that fits: the left column that shows
  // the sheet's last columns filling the window.
  int32_t lastPageLeft() const {
    int32_t c = lastColumn_;
    int total = width(c);
    while (c > 1 && total + width(c - 1) <= s_.width - kRowNumberWidth - 1) {
      --c;
      total += width(c);
    }
    return c;
  }

  // The left column for a page that starts with column c, moved back so
  // that the last columns fill the window when they are reached.
  int32_t leftForPage(int32_t c) const {
    const int32_t lastLeft = lastPageLeft();
    const int room = s_.width - kRowNumberWidth - 1;
    // True when the last column would begin inside the window with c at its left. With ten columns
    // of 10 and a room of 40, lastPageLeft() is 7: asking for column 9 gives 7, while 5 is kept,
    // since the last column begins 50 positions after it.
    const bool lastStartsInside = start_[lastColumn_] - start_[c] < room;
    return lastStartsInside ? std::min(c, lastLeft) : c;
  }

  void pageRight() {
    int32_t c = s_.leftColumn;
    while (c <= lastColumn_ && fits(c)) ++c;
    // c is now the first column that was not fully shown, or one past the end when the last one
    // was, hence the limit.
    s_.leftColumn = leftForPage(std::min(c, lastColumn_));
    s_.cursorColumn = s_.leftColumn;
    repaint();
  }

  void pageLeft() {
    int32_t c = s_.leftColumn;
    int total = 0;
    // When the column before is too wide for the window the loop ends at once; the page then stays
    // and only the cursor goes to its first column.
    while (c > 1 && total + width(c - 1) + kRowNumberWidth <= s_.width) {
      --c;
      total += width(c);
    }
    s_.leftColumn = c;
    s_.cursorColumn = c;
    repaint();
  }

  void home() {
    s_.cursorRow = s_.cursorColumn = s_.topRow = s_.leftColumn = 1;
    repaint();
  }

  // --- entries ------------------------------------------------------------------------
  // Edits a field on the address line after the address; nothing after
  // Escape. Up and Down come back in `exit`.
  std::optional<std::string> editField(std::string initial, bool numbersOnly, int16_t& exit) {
    const int from = s_.left + static_cast<int>(address().size()) + 2;
    const int fieldWidth = right() - 1 - from + 1;
    // No room for a field has the same result as Escape: the cell keeps its entry.
    if (fieldWidth < 1) return std::nullopt;
    initial = console::left(initial + console::spaces(fieldWidth), fieldWidth);
    int16_t length = 0;
    exit = 0;
    toolkit::EditField(initial, length, exit, numbersOnly ? 1 : 0, 0, kFieldExitColour, kFieldEditColour, row(1),
                       static_cast<int16_t>(from));
    if (exit == toolkit::field_exit::kEscape) return std::nullopt;
    return initial;
  }

  void waitForKeyWith(std::string_view message) {
    console::Runtime& rt = console::rt();
    rt.beep();
    showAddressLine(message);
    rt.waitKey();
  }

  void enter(std::string_view mode, std::string initial, bool numbersOnly) {
    showMode(mode, headerColour_);
    int16_t exit = 0;
    const std::optional<std::string> edited = editField(std::move(initial), numbersOnly, exit);
    if (edited) {
      std::string text = console::rtrim(console::ltrim(*edited));
      if (console::rt().freeStringSpace() >= static_cast<int32_t>(text.size()) + kStringSpaceReserve) {
        store(s_.cursorRow, s_.cursorColumn, stored(std::move(text)));
        recalculate(s_.cursorRow);
      } else {
        waitForKeyWith(kOutOfMemoryText);
      }
    }
    // The moves come after the repaint because they may redraw just what they change and expect
    // the rest of the window to be current. Escape gives a different exit value, so the cursor
    // then stays where it is.
    repaint();
    if (exit == toolkit::field_exit::kUp) moveUp();
    if (exit == toolkit::field_exit::kDown) moveDown();
  }

  // Brings an entry into the forms placeCell() tells apart: a number's text or a label with its
  // prefix, with empty text clearing the cell. Total becomes 'Total. What starts like a number is
  // stored as one even with letters after it, so such a text has to be typed with a prefix.
  static std::string stored(std::string text) {
    if (text.empty()) return text;
    if (startsLikeNumber(text[0])) return console::numberText(console::parseNumber(text));
    if (isLabelPrefix(text[0])) return text;
    return kLeftPrefix + text;
  }

  void newEntry(char first) {
    const bool value = startsLikeNumber(first) || !pictures_(s_.cursorRow, s_.cursorColumn).empty();
    // The first key has been read already, so it is put back for EditField to read as if it were
    // typed there. typedAhead() empties the buffer before StuffKeys fills it, which keeps fast
    // typing in order.
    toolkit::StuffKeys(first + typedAhead());
    enter(value ? kValue : kLabel, "", value);
  }

  // The keys already waiting behind the one that starts an entry, taken
  // out of the keyboard buffer so that they can follow it back in (StuffKeys
  // replaces what the buffer holds); at most the 14 that fit after it.
  static std::string typedAhead() {
    pc::Keyboard& keyboard = console::rt().machine().keyboard();
    std::string keys;
    for (int n = 0; n < kKeysAfterFirst; ++n) {
      const std::optional<pc::KeyWord> key = keyboard.pop();
      if (!key) break;
      if (key->ascii == 0) {
        keys += {'\0', static_cast<char>(key->scan)};
      } else {
        keys += static_cast<char>(key->ascii);
      }
    }
    return keys;
  }

  void editEntry() { enter(kEdit, cells_(s_.cursorRow, s_.cursorColumn), false); }

  void goTo() {
    for (;;) {
      showAddressLine(kGoToPrompt);
      const int from = s_.left + kGoToFieldColumn;
      const int fieldWidth = right() - 1 - from + 1;
      if (fieldWidth < 1) break;
      std::string text = console::left(address() + console::spaces(fieldWidth), fieldWidth);
      int16_t length = 0, exit = 0;
      toolkit::EditField(text, length, exit, 0, 0, kFieldExitColour, kFieldEditColour, row(1),
                         static_cast<int16_t>(from));
      if (exit == toolkit::field_exit::kEscape) break;
      // The field comes back padded with blanks, which ParseCellAddress() trims. The upper limits
      // are tested here because the parser does not know the sheet's size.
      const CellAddress target = ParseCellAddress(text);
      if (target.row >= 1 && target.row <= lastRow_ && target.column >= 1 && target.column <= lastColumn_) {
        jumpTo(target);
        break;
      }
      console::rt().beep();
      showAddressLine(kIllegalAddressText);
      if (console::rt().waitKey() == std::string(1, kEscapeKey)) break;
    }
    repaint();
  }

  void jumpTo(const CellAddress& target) {
    s_.cursorRow = target.row;
    s_.cursorColumn = target.column;
    if (!rowShown(target.row)) {
      // The limit keeps the last page full: with s_.rows at 20 and 100 rows in the array it is 83,
      // so row 90 is shown on a page starting at 83, while row 50 becomes the top row itself.
      s_.topRow = std::max<int32_t>(1, std::min<int32_t>(target.row, lastRow_ - s_.rows + 3));
    }
    if (!fits(target.column)) s_.leftColumn = leftForPage(target.column);
  }

  void readyLoop() {
    console::Runtime& rt = console::rt();
    for (;;) {
      showMode(kReady, headerColour_);
      rt.locate(row(1), s_.left + static_cast<int>(address().size()) + 2);
      showCursor();
      std::string key = rt.waitKey();
      // Tab arrives as a single character and would start an entry below; rewritten as an extended
      // key it reaches the page moves.
      if (key.size() == 1 && key[0] == kTabKey) key = std::string{'\0', kTabKey};
      if (key.size() == 1) {
        const char c = key[0];
        if (c == kEscapeKey || c == kSlashKey) return;
        if (c != kEnterKey) newEntry(c);
        continue;
      }
      switch (static_cast<uint8_t>(key[1])) {
        case toolkit::scan::kDown: moveDown(); break;
        case toolkit::scan::kUp: moveUp(); break;
        case toolkit::scan::kRight: moveRight(); break;
        case toolkit::scan::kLeft: moveLeft(); break;
        case toolkit::scan::kPgUp: pageUp(); break;
        case toolkit::scan::kPgDn: pageDown(); break;
        case static_cast<uint8_t>(kTabKey):
        case kCtrlRight: pageRight(); break;
        case toolkit::scan::kShiftTab:
        case kCtrlLeft: pageLeft(); break;
        case toolkit::scan::kHome: home(); break;
        case kF2: editEntry(); break;
        case kF5: goTo(); break;
        case kF9:
          recalculate(std::nullopt);
          repaint();
          break;
        default: break;
      }
    }
  }

  console::Array<std::string>& cells_;
  const console::Array<std::string>& pictures_;
  const console::Array<int16_t>& widths_;
  SheetState& s_;
  int16_t headerColour_ = kMonoHeader;
  int16_t cellColour_ = kMonoCells;
  int32_t lastRow_ = 0;
  int32_t lastColumn_ = 0;
  std::vector<int> start_;  // ColumnStart, 1-based, one past the last column too
  std::string header_;
};

}  // namespace

// column must be at least 1, and two letters reach as far as 702. For 28, 27 / 26 = 1 gives A and
// 27 % 26 + 1 = 2 gives B, so AB. Subtracting 1 first keeps 52 at AZ instead of moving it on to
// the next first letter.
std::string ColumnName(int column) {
  if (column <= kLettersInAlphabet) return std::string(1, static_cast<char>(kFirstLetter + column - 1));
  const int firstLetter = (column - 1) / kLettersInAlphabet;
  const int secondLetter = (column - 1) % kLettersInAlphabet + 1;
  return std::string{static_cast<char>(kFirstLetter + firstLetter - 1),
                     static_cast<char>(kFirstLetter + secondLetter - 1)};
}

// Reverses ColumnName() and adds the row: ab12 becomes row 12, column 1 * 26 + 2 = 28. The letter
// scan also takes characters above Z, which the check on the name then rejects.
CellAddress ParseCellAddress(std::string_view text) {
  const std::string address = console::upper(console::rtrim(console::ltrim(text)));
  size_t letters = 0;
  while (letters < address.size() && address[letters] >= kFirstLetter) ++letters;
  if (letters == address.size()) return {};  // no row part at all
  const std::string name = address.substr(0, letters);
  // Only one or two letters A-Z name a column.
  if (name.empty() || name.size() > 2 ||
      std::any_of(name.begin(), name.end(), [](char c) { return c < kFirstLetter || c > 'Z'; })) {
    return {};
  }
  int32_t column = name[0] - kFirstLetter + 1;
  if (name.size() == 2) column = column * kLettersInAlphabet + (name[1] - kFirstLetter + 1);
  const double row = console::parseNumber(std::string_view(address).substr(letters));
  // The negated test makes a NaN fail too. The upper limit must be tested before the cast, since a
  // double out of range has no defined int32_t value. The cast cuts off a fraction, so A2.7 means
  // row 2.
  if (!(row >= 1) || row > INT32_MAX) return {};
  return CellAddress{static_cast<int32_t>(row), column};
}

void SpreadSheet(console::Array<std::string>& cells, const console::Array<std::string>& pictures,
                 const console::Array<int16_t>& widths, int16_t sheetWidth, int16_t sheetRows, int16_t& action) {
  SheetState& s = state();
  if (action == sheet::kClose) {
    Sheet::close(s);
    action = sheet::kOpen;
    return;
  }
  Sheet sheetRun(cells, pictures, widths, s);
  // A later call with kRun goes on in the open window at the kept cell, and sheetWidth and
  // sheetRows are then not used. The arrays passed must still contain that cell.
  const bool opening = action == sheet::kModal || action == sheet::kOpen || !s.open;
  // A window opened again before it was closed takes the screen with the
  // old window on it as its background, as the stack of windows expects.
  if (opening) sheetRun.open(sheetWidth, sheetRows);
  sheetRun.run();
  // Left in the caller's variable so that calling again resumes the window instead of drawing a
  // new one over it. The window stays on the screen until a call with kClose.
  if (action == sheet::kModal || action == sheet::kOpen) action = sheet::kRun;
}

}  // namespace applets
