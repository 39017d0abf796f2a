/*
 * Edits a line of text directly in video memory, where the cells on the screen are the working
 * copy and the caller's string stays untouched until the end. EditField finds the segment, draws
 * the field, then passes one BIOS key after another to FieldEditor::handle, which changes the
 * cells and returns nothing until a leaving key gives an exit code. Only then are the length and
 * the text read back from the screen, so whatever else writes to those cells meanwhile ends up in
 * the result. The cursor column and the insert switch are the only editing state besides the
 * cells.
 */
#include "toolkit/field_editor.hpp"

#include <optional>
#include <string_view>

#include "toolkit/input.hpp"
#include "toolkit/toolkit_state.hpp"
#include "toolkit/video_access.hpp"

namespace toolkit {
namespace {

using detail::VideoMemory;

constexpr uint8_t kWaitForKey = 0x00;  // BIOS keyboard service

constexpr uint8_t kEnterKey = 13;
constexpr uint8_t kEscapeKey = 27;
constexpr uint8_t kTabKey = 9;
constexpr uint8_t kBackspaceKey = 8;
// F1 is scan code 59 and leaves with 11: the code is the scan code - 48.
constexpr int kFunctionKeyBase = scan::kF1 - field_exit::kF1;

// Characters are checked singly and their order is not, so "1-2E" can be typed.
constexpr std::string_view kNumberCharacters = "-+.Ee0123456789";

// Cursor shapes: start and end scan lines.
struct CursorShape {
  uint8_t start;
  uint8_t end;
};
constexpr CursorShape kMonoOverwrite{12, 13};
constexpr CursorShape kMonoInsert{0, 13};
constexpr CursorShape kColourOverwrite{6, 7};
constexpr CursorShape kColourInsert{0, 7};
constexpr uint8_t kCursorHidden = 0x20;  // a start line with bit 5 set shows no cursor

constexpr uint16_t kLowByte = 0x00FF;

uint8_t upperCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// Stores into the low byte of a caller's integer only.
void storeLowByte(int16_t& target, int value) {
  // The high byte survives: a target of 0x1234 given 5 becomes 0x1205.
  const auto kept = static_cast<uint16_t>(static_cast<uint16_t>(target) & ~kLowByte);
  target = static_cast<int16_t>(kept | (static_cast<uint16_t>(value) & kLowByte));
}

// Columns are 1-based screen columns, and first_ to last_ is inclusive: 5 characters at column 10
// span 10 to 14. An empty text puts last_ one before first_, which makes width() 0; code that
// touches cells has to be kept from running then.
class FieldEditor {
 public:
  FieldEditor(pc::Machine& m, const detail::OwnAdapter& own, uint16_t segment, const detail::ModeInfo& mode,
              std::string_view initial, bool capitalize, int16_t editColour, int row, int column)
      : m_(m),
        video_(m, segment, own.retracePort),
        monochrome_(own.monochrome),
        columns_(mode.columns),
        page_(mode.activePage),
        row_(row),
        first_(column),
        last_(column + static_cast<int>(initial.size()) - 1),
        cursor_(column),
        initial_(initial),
        capitalize_(capitalize),
        editColour_(editColour) {}

  int width() const { return last_ - first_ + 1; }

  // Writes a text into the field in the edit colour (the initial text, or
  // blanks); capitalised when asked.
  void fill(std::optional<std::string_view> text) {
    // A given text must have at least width() characters; both callers that give one pass the
    // initial text, which set the width.
    for (int i = 0; i < width(); ++i) {
      uint8_t c = text ? static_cast<uint8_t>((*text)[static_cast<size_t>(i)]) : detail::kBlank;
      if (capitalize_) c = upperCase(c);
      video_.putChar(offset(first_ + i), c, editColour_);
    }
    detail::chargeDrawing(m_, width());
  }

  void showCursorShape() {
    CursorShape shape =
        monochrome_ ? (insert_ ? kMonoInsert : kMonoOverwrite) : (insert_ ? kColourInsert : kColourOverwrite);
    setCursorShape(shape.start, shape.end);
  }

  void hideCursor() { setCursorShape(kCursorHidden, (monochrome_ ? kMonoInsert : kColourInsert).end); }

  void placeCursor() {
    pc::Registers r = pc::Registers::withAh(detail::video_fn::kSetCursor);
    r.bx.setHi(page_);
    r.dx.set(static_cast<uint8_t>(row_ - 1), static_cast<uint8_t>(cursor_ - 1));
    m_.interrupt(pc::vec::kVideo, r);
  }

  // Acts on one key; returns the exit code of a leaving key.
  std::optional<int16_t> handle(pc::KeyWord key, bool numbersOnly) {
    // ASCII 0 marks an extended key, which only its scan code identifies.
    if (key.ascii == 0) return extendedKey(key.scan);
    switch (key.ascii) {
      case kEnterKey: return field_exit::kEnter;
      case kEscapeKey: return field_exit::kEscape;
      case kTabKey: return field_exit::kTab;
      case kBackspaceKey:
        if (width() > 0 && cursor_ > first_) {
          moveTo(cursor_ - 1);
          deleteAtCursor();
        }
        return std::nullopt;
      default:
        // The leaving keys and Backspace were dealt with above, so they work in a number field
        // too.
        if (numbersOnly && kNumberCharacters.find(static_cast<char>(key.ascii)) == std::string_view::npos) {
          return std::nullopt;
        }
        type(key.ascii);
        return std::nullopt;
    }
  }

  // Position of the last non-blank character, 0 when the field is blank.
  int usedLength() {
    // Blanks inside the text count: "AB C" followed by blanks gives 4.
    for (int col = last_; col >= first_; --col) {
      if (characterAt(col) != detail::kBlank) return col - first_ + 1;
    }
    return 0;
  }

  void copyInto(std::string& text) {
    for (int i = 0; i < width(); ++i) text[static_cast<size_t>(i)] = static_cast<char>(characterAt(first_ + i));
  }

  void colourField(int16_t colour) {
    // Such a colour leaves the attributes as they are.
    if (detail::charactersOnly(colour) || width() <= 0) return;
    for (int col = first_; col <= last_; ++col) {
      video_.storeByte(static_cast<uint16_t>(offset(col) + 1), detail::lowByte(colour));
    }
    detail::chargeDrawing(m_, width());
  }

 private:
  std::optional<int16_t> extendedKey(uint8_t code) {
    if (code == scan::kUp) return field_exit::kUp;
    if (code == scan::kDown) return field_exit::kDown;
    // F3 has scan code 61 and leaves with 61 - 48 = 13.
    if (code >= scan::kF1 && code <= scan::kF10) return static_cast<int16_t>(code - kFunctionKeyBase);
    // The leaving keys come before this test so that an empty field can be left. The keys below
    // need cells: deleting in an empty field would blank the cell before it.
    if (width() <= 0) return std::nullopt;
    switch (code) {
      case scan::kDel: deleteAtCursor(); break;
      case scan::kLeft:
        if (cursor_ > first_) moveTo(cursor_ - 1);
        break;
      case scan::kRight:
        if (cursor_ < last_) moveTo(cursor_ + 1);
        break;
      case scan::kHome: moveTo(first_); break;
      case scan::kEnd: {
        const int used = usedLength();
        if (used == 0) {
          moveTo(first_);
        } else if (used == width()) {
          moveTo(last_);
        } else {
          // With 4 characters used in a field at column 10, the cursor goes to column 14. A full
          // field is handled above, as this sum would lie past its end.
          moveTo(first_ + used);
        }
        break;
      }
      case scan::kAltC:
        fill(std::nullopt);
        moveTo(first_);
        break;
      case scan::kAltR: fill(initial_); break;
      case scan::kIns:
        insert_ = !insert_;
        showCursorShape();
        break;
      default: break;
    }
    return std::nullopt;
  }

  void type(uint8_t c) {
    if (width() <= 0) return;
    long cells = 1;
    if (insert_) {
      // Runs from the right so that each cell is read before it is overwritten: typing X on the B
      // of "ABCD" gives "AXBC". Whole cells move, attributes included.
      for (int col = last_; col > cursor_; --col) video_.storeCell(offset(col), video_.loadCell(offset(col - 1)));
      cells += last_ - cursor_;
    }
    if (capitalize_) c = upperCase(c);
    video_.storeByte(offset(cursor_), c);
    detail::chargeDrawing(m_, cells);
    if (cursor_ < last_) moveTo(cursor_ + 1);
  }

  void deleteAtCursor() {
    // Runs from the left for the same reason as the insert shift runs from the right: deleting the
    // B of "ABCD" gives "ACD" and a blank. On the last column nothing shifts and only the blank is
    // written.
    for (int col = cursor_; col < last_; ++col) video_.storeCell(offset(col), video_.loadCell(offset(col + 1)));
    video_.storeByte(offset(last_), detail::kBlank);
    detail::chargeDrawing(m_, last_ - cursor_ + 1);
  }

  // Changes to the column go through here to keep the BIOS cursor in step with cursor_. Callers
  // check the range.
  void moveTo(int col) {
    cursor_ = col;
    placeCursor();
  }

  void setCursorShape(uint8_t start, uint8_t end) {
    pc::Registers r = pc::Registers::withAh(detail::video_fn::kCursorShape);
    r.cx.set(start, end);
    m_.interrupt(pc::vec::kVideo, r);
  }

  uint16_t offset(int col) const { return detail::cellOffset(row_, col, columns_); }
  uint8_t characterAt(int col) { return detail::lowByte(video_.loadCell(offset(col))); }

  pc::Machine& m_;
  VideoMemory video_;
  bool monochrome_;
  int columns_;
  uint8_t page_;
  int row_;
  int first_;
  int last_;
  int cursor_;
  std::string initial_;
  bool capitalize_;
  int16_t editColour_;
  bool insert_ = false;
};

// The service returns only when there is a key, with the scan code in AH and the character in AL.
pc::KeyWord waitForKey(pc::Machine& m) {
  pc::Registers r = pc::Registers::withAh(kWaitForKey);
  m.interrupt(pc::vec::kKeyboard, r);
  return pc::KeyWord::fromWord(r.ax.x);
}

}  // namespace

void EditField(std::string& text, int16_t& length, int16_t& exitCode, int16_t numbersOnly, int16_t capitalize,
               int16_t exitColour, int16_t editColour, int16_t row, int16_t column) {
  pc::Machine& m = detail::machine();
  const detail::OwnAdapter own = detail::ownAdapterTest(m);
  const detail::ModeInfo mode = detail::videoMode(m);
  // On the colour segment the field is on the active page; the monochrome
  // segment is used from its start.
  const uint16_t segment = own.monochrome ? own.segment : detail::pageSegment(m, own.segment, mode.activePage);
  // Both switches are on only for exactly 1; another non-zero value such as -1 counts as off.
  FieldEditor editor(m, own, segment, mode, text, capitalize == 1, editColour, row, column);

  editor.fill(text);
  editor.showCursorShape();
  editor.placeCursor();

  // Empty means still editing. A plain integer tested for zero would not do, because Enter leaves
  // with code 0.
  std::optional<int16_t> leftWith;
  while (!leftWith) leftWith = editor.handle(waitForKey(m), numbersOnly == 1);

  const int used = editor.usedLength();
  editor.copyInto(text);
  editor.colourField(exitColour);
  editor.hideCursor();
  storeLowByte(length, used);
  storeLowByte(exitCode, *leftWith);
}

}  // namespace toolkit
