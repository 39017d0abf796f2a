/*
 * Runs an adding machine in a framed window whose screen cells double as storage: the entry field
 * is read back from the display and not kept in a string of its own. Calculator() notes the
 * cursor, opens a CalculatorWindow and alternates calculate() and another() until one of them
 * returns false, then restores screen and cursor. Each pass of calculate() takes a text and an
 * ending key from CalcEntryField(), applies the operator left pending by the entry before, and
 * sends the result to the window and to the Tape. The Tape drops what it is given while printing
 * is off, so the arithmetic need not ask.
 */
#include "applets/calc.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/console/number_text.hpp"
#include "platform/console/picture.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/machine.hpp"
#include "toolkit/files_timing.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_output.hpp"

namespace applets {
namespace {

constexpr int16_t kActivePage = -1;
constexpr int kFieldWidth = 13;
constexpr int16_t kFieldColour = 112;
constexpr double kLargestEntry = 1e10;
constexpr double kLargestResult = 99'899'998'208.0;
constexpr std::string_view kComplaint = "L16N40N36";

// Where things are in the window, from its top row and left column.
constexpr int kFirstEntryRow = 2;
constexpr int kLastEntryRow = 15;
constexpr int kTapeTop = 2;
constexpr int kTapeBottom = 16;
constexpr int kRowsPerEntry = 2;
constexpr int kOperatorColumn = 3;
constexpr int kFieldColumn = 5;
// The result starts one column left of the entry because its picture has one more digit: 4 + 11
// and 5 + 10 both put the decimal point in column 15.
constexpr int kResultColumn = 4;
constexpr int kEntryPaintFrom = 3;
constexpr int kResultPaintFrom = 2;
constexpr int kPaintTo = 19;
constexpr int kBottomLineFrom = 1;
constexpr int kBottomLineTo = 20;
constexpr int kLabelColumn = 2;

constexpr std::string_view kEntryPicture = "##########.##";
constexpr std::string_view kResultPicture = "###########.##";
constexpr std::string_view kPrintedResultPicture = "###########.## *";
constexpr std::string_view kOverflowMark = "%%%%%%%%%%%%%%";
constexpr int kPrintOperatorColumn = 9;
// Column 12 puts an entry's decimal point at 22. A result follows the two characters written from
// column 9, so it starts at 11 and its eleven digits bring its point to 22 as well.
constexpr int kPrintValueColumn = 12;

// A hex escape takes in all hex digits that follow it, so the blank after \xB5 is needed: without
// it the "Ca" of the title would be read as part of the escape.
const std::string kTitle = "\xB5 Calculator \xC6";
const std::string kF7Label = "\xB5 F7 for Printer \xC6";
const std::string kTurnOnLabel = "\xB5 Turn printer on \xC6";
const std::string kPrintLabel = "\xCD\xCD\xCD\xCD\xCD\xB5 Print \xC6\xCD\xCD\xCD\xCD\xCD";
const std::string kAnotherLabel = "\xB5(A)nother / (Q)uit\xC6";

// The BIOS cursor shape (INT 10h AH = 01h): overwrite and insert.
constexpr uint8_t kSetCursorShape = 0x01;
constexpr uint8_t kOverwriteStart = 7;
constexpr uint8_t kInsertStart = 0;
constexpr uint8_t kShapeEnd = 7;

constexpr char kEnterKey = 13;
constexpr char kEscapeKey = 27;
constexpr char kBackspaceKey = 8;
constexpr char kBlank = ' ';

void setCursorShape(uint8_t start, uint8_t end) {
  pc::Registers r = pc::Registers::withAh(kSetCursorShape);
  r.cx.setHi(start);
  r.cx.setLo(end);
  console::rt().machine().interrupt(pc::vec::kVideo, r);
}

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursorPage(text, colour, kActivePage);
}

std::string readField(int row, int column) {
  std::string text(kFieldWidth, kBlank);
  toolkit::ReadScreenText(static_cast<int16_t>(row), static_cast<int16_t>(column), text, kActivePage);
  return text;
}

void complain() { console::rt().play(kComplaint); }

// The printed tape: LPRINT with TAB, the print column kept here.
class Tape {
 public:
  bool on() const { return on_; }
  // The open line must be ended before on_ is cleared, because endLine() does nothing while
  // printing is off. This leaves column_ at 1 whenever the tape is off, so switching on needs no
  // reset.
  void setOn(bool on) {
    if (!on) endLine();
    on_ = on;
  }
  // TAB(column) then the text, without ending the line.
  void put(int column, std::string_view text) {
    if (!on_) return;
    // A column already passed is reached on a fresh line, so the blank count below cannot be
    // negative. Otherwise the text is only padded: after "+" at column 9 column_ is 10, so a value
    // for column 12 gets two blanks, and its 13 characters leave column_ at 25.
    if (column_ > column) endLine();
    std::string out = console::spaces(column - column_) + std::string(text);
    console::rt().lprint(out, false);
    column_ += static_cast<int>(out.size());
  }
  void endLine() {
    if (!on_ || column_ == 1) return;
    console::rt().lprint("", true);
    column_ = 1;
  }

 private:
  bool on_ = false;
  int column_ = 1;
};

// open() must come before the other calls, since it saves the cells that close() puts back. The
// tape lives as long as the window, so printing stays on from one calculation to the next.
class CalculatorWindow {
 public:
  CalculatorWindow(int top, int left, int16_t colour) : t_(top), l_(left), colour_(colour) {}

  void open() {
    saved_.assign(static_cast<size_t>(toolkit::RegionCells(row(0), column(0), row(kCalculatorRows - 1),
                                                           column(kCalculatorColumns - 1))),
                  0);
    toolkit::SaveRegionPage(row(0), column(0), row(kCalculatorRows - 1), column(kCalculatorColumns - 1), saved_,
                            kActivePage);
    toolkit::ClearRegionPage(row(0), column(0), row(kCalculatorRows - 1), column(kCalculatorColumns - 1), colour_,
                             kActivePage);
    toolkit::DrawBoxPage(row(0), column(0), row(kCalculatorRows - 1), column(kCalculatorColumns - 1),
                         toolkit::box::kDouble, colour_, kActivePage);
    const int titleAt =
        static_cast<int>(std::lround(kCalculatorColumns / 2.0 - static_cast<double>(kTitle.size()) / 2));
    printAt(t_, l_ + titleAt, kTitle, colour_);
    showPrinterLabel(kF7Label);
  }

  void close() {
    tape_.endLine();
    toolkit::RestoreRegionPage(row(0), column(0), row(kCalculatorRows - 1), column(kCalculatorColumns - 1), saved_,
                               kActivePage);
    saved_.clear();
  }

  // One calculation; false when the calculator is to close.
  bool calculate() {
    double accumulator = 0;
    // Empty until the first entry is in; afterwards it holds the operator typed after the previous
    // number, which is applied when the next number arrives. For 5 + 3 Enter the plus is kept with
    // the 5, and the second pass adds 3, shows 8 and ends the calculation.
    std::optional<char> pending;
    int r = t_ + kFirstEntryRow;
    for (;;) {
      console::rt().locate(std::nullopt, std::nullopt, true);
      std::string text;
      const int16_t code =
          CalcEntryField(static_cast<int16_t>(r), static_cast<int16_t>(l_ + kFieldColumn), kFieldColour, text);
      const double value = console::parseNumber(text);
      if (code == calc_key::kPrinter) {
        switchPrinter();
        // r and pending are unchanged, so the field opens again, blank, on the same row with the
        // same operator waiting.
        continue;
      }
      if (code == calc_key::kEscape) return false;

      const char op = operatorOf(code);
      printAt(r, l_ + kFieldColumn, console::formatUsing(kEntryPicture, value), -1);
      toolkit::PaintRegionPage(row(r - t_), column(kEntryPaintFrom), row(r - t_), column(kPaintTo), colour_,
                               kActivePage);
      tape_.put(kPrintValueColumn, console::formatUsing(kEntryPicture, value));
      tape_.endLine();

      const bool first = r == t_ + kFirstEntryRow && !pending;
      bool ends = false;
      bool undefined = false;
      if (first) {
        accumulator = value;
        pending = op;
        // One row up, so that showResult(r + 1) writes over the first entry and the step of two
        // puts the next entry at offset 3. From there entries use the odd offsets 3 to 15 and
        // results the even ones 4 to 16.
        r = t_ + kFirstEntryRow - 1;
      } else {
        switch (*pending) {
          case '+': accumulator += value; break;
          case '-': accumulator -= value; break;
          case '*': accumulator *= value; break;
          case '/':
            // The run-time would end the program; the result is marked
            // and the running result kept.
            if (value == 0) {
              // 6 / 0 * 2 shows the mark after the zero and then 12.
              undefined = true;
            } else {
              accumulator /= value;
            }
            break;
          default: ends = true; break;  // a pending "=": the value is not used
        }
      }
      showResult(r + 1, first, accumulator, undefined);
      if (ends || (code == calc_key::kEnter && !first)) return true;

      r += kRowsPerEntry;
      // The step past the last entry row gives offset 17, which is the frame. Scrolling rows 2 to
      // 16 up by two leaves rows 15 and 16 empty for the next entry and its result.
      if (r > t_ + kLastEntryRow) {
        toolkit::ScrollRegionUp(row(kTapeTop), column(1), row(kTapeBottom), column(kCalculatorColumns - 2),
                                kRowsPerEntry, kActivePage);
        r = t_ + kLastEntryRow;
      }
      pending = op;
      printAt(r, l_ + kOperatorColumn, std::string(1, op), colour_);
      // The printed line stays open here; the next entry's value completes it.
      tape_.put(kPrintOperatorColumn, std::string(1, op));
    }
  }

  // After a calculation: true for another one.
  bool another() {
    // This label is 20 characters long, the full width between the corners, so the frame needs no
    // redrawing under it.
    printAt(row(kCalculatorRows - 1), l_ + kBottomLineFrom, kAnotherLabel, colour_);
    for (;;) {
      const std::string key = console::upper(console::rt().inkey());
      if (key == "Q" || key == std::string(1, kEscapeKey)) return false;
      if (key == "A") break;
    }
    toolkit::ClearRegionPage(row(1), column(1), row(kCalculatorRows - 2), column(kCalculatorColumns - 2), colour_,
                             kActivePage);
    showPrinterLabel(tape_.on() ? kPrintLabel : kF7Label);
    return true;
  }

 private:
  int16_t row(int offset) const { return static_cast<int16_t>(t_ + offset); }
  int16_t column(int offset) const { return static_cast<int16_t>(l_ + offset); }

  static char operatorOf(int16_t code) {
    switch (code) {
      case calc_key::kPlus: return '+';
      case calc_key::kMinus: return '-';
      case calc_key::kTimes: return '*';
      case calc_key::kDivide: return '/';
      default: return '=';
    }
  }

  // The bottom line's frame is drawn again under each label, so that a
  // shorter label leaves nothing of a longer one behind.
  void showPrinterLabel(const std::string& label) {
    const int bottom = t_ + kCalculatorRows - 1;
    printAt(bottom, l_ + kBottomLineFrom,
            console::repeat(kBottomLineTo - kBottomLineFrom + 1, pc::glyph::kDoubleHorizontal), colour_);
    printAt(bottom, l_ + kLabelColumn, label, colour_);
  }

  void switchPrinter() {
    if (tape_.on()) {
      tape_.setOn(false);
      showPrinterLabel(kF7Label);
      return;
    }
    showPrinterLabel(kTurnOnLabel);
    console::Runtime& rt = console::rt();
    bool ready = false;
    // The printer is asked before the keyboard, so with a ready printer a key typed ahead is not
    // read here and stays for the entry field.
    for (;;) {
      if (toolkit::PrinterReady(1)) {
        ready = true;
        break;
      }
      if (!rt.inkey().empty()) break;
    }
    tape_.setOn(ready);
    showPrinterLabel(ready ? kPrintLabel : kF7Label);
  }

  void showResult(int r, bool first, double accumulator, bool undefined) {
    printAt(r, l_ + kOperatorColumn, first ? " " : "=", colour_);
    // Written as a negated comparison so that a NaN, for which each ordering test is false, is
    // marked too. The accumulator itself is not changed, so a total that is too large goes on
    // being used and can come back into range.
    const bool overflow = undefined || !(std::fabs(accumulator) <= kLargestResult);
    if (overflow) complain();
    const std::string shown = overflow ? std::string(kOverflowMark) : console::formatUsing(kResultPicture, accumulator);
    printAt(r, l_ + kResultColumn, shown, -1);
    toolkit::PaintRegionPage(row(r - t_), column(kResultPaintFrom), row(r - t_), column(kPaintTo), colour_,
                             kActivePage);
    tape_.put(kPrintOperatorColumn, first ? "  " : "= ");
    tape_.put(kPrintOperatorColumn + 2,
              overflow ? std::string(kOverflowMark) + " *" : console::formatUsing(kPrintedResultPicture, accumulator));
    tape_.endLine();
  }

  int t_;
  int l_;
  int16_t colour_;
  std::vector<int16_t> saved_;
  Tape tape_;
};

}  // namespace

// Each turn rereads the field from the screen before it asks for a key, so the key handlers work
// on a current copy in text and change only the screen. A key that ends the entry sets code; the
// others leave it empty and the loop goes round again.
int16_t CalcEntryField(int16_t row, int16_t column, int16_t colour, std::string& text) {
  console::Runtime& rt = console::rt();
  const int first = column;
  const int last = column + kFieldWidth - 1;
  printAt(row, first, console::spaces(kFieldWidth), colour);
  int cursor = first;
  bool insert = false;
  setCursorShape(kOverwriteStart, kShapeEnd);
  for (;;) {
    rt.locate(row, cursor);
    text = readField(row, first);
    const std::string key = rt.inkey();
    if (key.empty()) continue;
    std::optional<int16_t> code;
    if (key.size() == 2) {
      const auto scan = static_cast<uint8_t>(key[1]);
      switch (scan) {
        case toolkit::scan::kF1 + 6: code = calc_key::kPrinter; break;
        case toolkit::scan::kHome: cursor = first; break;
        case toolkit::scan::kEnd: {
          const size_t lastChar = text.find_last_not_of(kBlank);
          // The cursor goes just after the last typed character: "12.5" has it at index 3, so the
          // cursor moves to first + 4. A full field is held at last.
          cursor = lastChar == std::string::npos ? first : std::min(last, first + static_cast<int>(lastChar) + 1);
          break;
        }
        case toolkit::scan::kRight: cursor = std::min(last, cursor + 1); break;
        case toolkit::scan::kLeft: cursor = std::max(first, cursor - 1); break;
        case toolkit::scan::kIns:
          insert = !insert;
          setCursorShape(insert ? kInsertStart : kOverwriteStart, kShapeEnd);
          break;
        case toolkit::scan::kDel: {
          const size_t at = static_cast<size_t>(cursor - first);
          // On the last position at + 1 equals the text's length, for which substr returns an
          // empty string, and just the blank is written.
          printAt(row, cursor, text.substr(at + 1) + " ", -1);
          break;
        }
        default: break;
      }
    } else {
      const char c = key[0];
      switch (c) {
        case '+': code = calc_key::kPlus; break;
        case '-': code = calc_key::kMinus; break;
        case '*': code = calc_key::kTimes; break;
        case '/': code = calc_key::kDivide; break;
        case '=': code = calc_key::kEquals; break;
        case kEnterKey: code = calc_key::kEnter; break;
        case kEscapeKey: code = calc_key::kEscape; break;
        case kBackspaceKey:
          if (cursor == last) {
            if (text[static_cast<size_t>(cursor - first)] == kBlank) --cursor;
            printAt(row, cursor, " ", -1);
          } else if (cursor > first) {
            --cursor;
            printAt(row, cursor, " ", -1);
          }
          break;
        default:
          if ((c >= '0' && c <= '9') || c == '.') {
            if (insert && cursor < last) {
              const size_t at = static_cast<size_t>(cursor - first);
              // Copies the characters from the cursor to the last but one a place to the right;
              // the last one falls off. With 123 and the cursor on the 2, typing 9 gives 1923. On
              // the last position there is nothing to move, so the digit overwrites.
              printAt(row, cursor + 1, text.substr(at, text.size() - at - 1), -1);
            }
            printAt(row, cursor, std::string(1, c), -1);
            cursor = std::min(last, cursor + 1);
          }
          break;
      }
    }
    if (!code) continue;
    text = readField(row, first);
    // Minus is an ending key, so no sign can be typed and only an upper limit needs testing. It is
    // needed because the 13 positions can hold more digits than the ten that the entry picture
    // shows before the point.
    if (console::parseNumber(text) > kLargestEntry) {
      complain();
      continue;
    }
    return *code;
  }
}

void Calculator(int16_t boxTop, int16_t boxLeft, int16_t foreground, int16_t background) {
  console::Runtime& rt = console::rt();
  pc::BiosData bios = rt.machine().bios();
  // Read before the window opens, since the entry field changes both the cursor's position and its
  // shape.
  const int row = rt.cursorRow();
  const int column = rt.cursorColumn();
  const bool visible = rt.machine().runtimeCursor();
  const uint8_t shapeStart = bios.cursorStartLine();
  const uint8_t shapeEnd = bios.cursorEndLine();

  CalculatorWindow window(boxTop, boxLeft, toolkit::MakeAttribute(foreground, background));
  window.open();
  while (window.calculate() && window.another()) {
  }
  window.close();

  setCursorShape(shapeStart, shapeEnd);
  rt.locate(row, column, visible);
}

}  // namespace applets
