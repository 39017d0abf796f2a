/*
 * Shows a text file in a framed window that scrolls by line, by page and sideways, with thumbs on
 * the frame marking the position. ViewFile chooses the work from viewAction and hands it to
 * Browser, which works on the ViewState the run-time keeps between calls. Opening checks the file,
 * saves the screen under the window and reads the first page; browsing then repeats print, key,
 * action and thumbs until Escape. Lines come from the file as they are needed, through a table of
 * start offsets that fills as reading moves down. A window must be opened before it can be browsed
 * or redrawn.
 */
#include "applets/viewfile.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "platform/console/text_file.hpp"
#include "platform/pc/cp437.hpp"
#include "toolkit/files_timing.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_output.hpp"

namespace applets {
namespace {

// The failure value of viewError, with all bits set as BASIC writes true; a successful open gives
// 0.
constexpr int16_t kTrue = -1;
constexpr char kTab = '\t';
constexpr char kBlank = ' ';
constexpr int kTabStop = 8;
constexpr char kEscapeKey = 27;
constexpr char kDriveColon = ':';
constexpr int kNameMargin = 7;  // the name goes into the top line when at least this much shorter
constexpr int kNameBrackets = 4;
constexpr int kNameStart = 2;  // the first position after the top line's corner

struct ViewState {
  bool open = false;
  int top = 0;    // T
  int left = 0;   // L
  int width = 0;  // viewWidth
  int rows = 0;   // viewRows
  int16_t colour = 0;
  int16_t barColour = 0;
  int16_t clean = 0;
  std::string name;
  std::vector<int16_t> saved;
  console::TextInputFile file;
  int64_t fileLength = 0;
  std::vector<std::string> lines;    // the shown lines, screen row k in element k - 1
  std::vector<int64_t> lineOffsets;  // entry n: where line n starts (from 1); 0 unknown
  int32_t nextLine = 1;              // the line after the last one shown
  int32_t longest = 0;
  int32_t offset = 1;       // the first character shown
  int32_t shownOffset = 1;  // the offset the horizontal thumb shows
  // Both thumbs count from the cell after the up or left arrow, so 0 is the first cell of the
  // track.
  int horizontalThumb = 0;
  int verticalThumb = 0;
};

// The state belongs to the run-time and not to a Browser, so a later call can take up a window
// left on the screen.
ViewState& state() { return console::rt().local<ViewState>(); }

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursorBase(text, colour);
}

void putCell(int row, int column, uint8_t glyph, int16_t colour) { printAt(row, column, console::chr(glyph), colour); }

class Browser {
 public:
  explicit Browser(ViewState& s) : s_(s) {}

  // Neither s_ nor fileName is written until the file has been opened into a local object, so a
  // false result leaves both as they were.
  bool open(std::string& fileName, int width, int rows, int16_t colour, int16_t clean) {
    console::Runtime& rt = console::rt();
    if (width < 1 || rows < 1) return false;  // a window without text has nothing to show
    const std::string drive = fileName.size() >= 2 && fileName[1] == kDriveColon ? fileName.substr(0, 1) : "";
    if (!toolkit::DriveReady(drive) || !toolkit::FileExists(fileName)) return false;
    const std::string name = console::upper(console::rtrim(console::ltrim(fileName)));
    const std::optional<std::filesystem::path> path = rt.resolveFile(name);
    console::TextInputFile file;
    if (!path || !file.openChecked(*path)) return false;

    fileName = name;
    s_.file = std::move(file);
    s_.name = name;
    // The cursor gives the top left corner of the frame, and is read before the drawing below
    // moves it.
    s_.top = rt.cursorRow();
    s_.left = rt.cursorColumn();
    s_.width = width;
    s_.rows = rows;
    s_.colour = colour;
    int16_t foreground = 0, background = 0;
    toolkit::SplitAttribute(colour, foreground, background);
    // The scroll bars use the window's two colours exchanged.
    s_.barColour = toolkit::MakeAttribute(background, foreground);
    s_.clean = clean;
    rt.locate(std::nullopt, std::nullopt, false);
    // The saved area includes the frame, rows + 2 by width + 2 cells. It must be taken before
    // ClearRegion, or closing would put back a blank window.
    s_.saved.assign(static_cast<size_t>(toolkit::RegionCells(top(), left(), bottom(), right())), 0);
    toolkit::SaveRegionBase(top(), left(), bottom(), right(), s_.saved);
    toolkit::ClearRegion(top(), left(), bottom(), right(), colour);
    drawFrame();

    s_.fileLength = s_.file.length();
    s_.longest = 0;
    s_.offset = s_.shownOffset = 1;
    s_.horizontalThumb = s_.verticalThumb = 0;
    s_.lineOffsets.assign(kViewLineLimit + 1, 0);
    s_.lineOffsets[1] = 1;
    s_.lines.assign(static_cast<size_t>(rows), "");
    s_.nextLine = 1;
    readPage();
    s_.open = true;
    return true;
  }

  static void close(ViewState& s) {
    if (!s.open) return;
    toolkit::RestoreRegionBase(static_cast<int16_t>(s.top), static_cast<int16_t>(s.left),
                               static_cast<int16_t>(s.top + s.rows + 1), static_cast<int16_t>(s.left + s.width + 1),
                               s.saved);
    s.saved = {};
    s.lines = {};
    s.lineOffsets = {};
    s.file.close();
    s.open = false;
  }

  void drawFrame() {
    namespace g = pc::glyph;
    std::string topLine = console::chr(g::kDoubleTopLeft) + console::repeat(s_.width, g::kDoubleHorizontal) +
                          console::chr(g::kDoubleTopRight);
    const int length = static_cast<int>(topLine.size());
    const int nameLength = static_cast<int>(s_.name.size());
    // For width 20 the top line has 22 characters; a name of 11 starts its bracketed form at (22 -
    // 11 - 4) / 2 = 3 and fills positions 3 to 17. A longer name than the margin allows is left
    // out.
    if (nameLength <= length - kNameMargin) {
      // A name exactly kNameMargin shorter would start on the corner.
      const int at = std::max(kNameStart, (length - nameLength - kNameBrackets) / 2);
      console::midAssign(topLine, at, "[ " + s_.name + " ]");
    }
    printAt(top(), left(), topLine, s_.colour);
    for (int r = 1; r <= s_.rows; ++r) putCell(top() + r, left(), g::kDoubleVertical, s_.colour);
    // The bar needs three rows, for the two arrows and the thumb; a lower window gets a plain
    // border instead.
    if (s_.rows > 2) {
      putCell(top() + 1, right(), g::kUpArrow, s_.barColour);
      putCell(top() + 2, right(), g::kDiamond, s_.barColour);
      for (int r = 3; r < s_.rows; ++r) putCell(top() + r, right(), g::kMediumShade, s_.barColour);
      putCell(top() + s_.rows, right(), g::kDownArrow, s_.barColour);
    } else {
      for (int r = 1; r <= s_.rows; ++r) putCell(top() + r, right(), g::kDoubleVertical, s_.colour);
    }
    const std::string bottomLine = console::chr(g::kDoubleBottomLeft) + console::chr(g::kLeftArrow) +
                                   console::chr(g::kDiamond) +
                                   console::repeat(std::max(0, s_.width - 3), g::kMediumShade) +
                                   console::chr(g::kRightArrow) + console::chr(g::kDoubleBottomRight);
    // The corners, arrows and thumb already take five cells, so for a width below 3 the line is
    // cut to the frame's width.
    printAt(bottom(), left(), console::left(bottomLine, s_.width + 2), s_.colour);
    toolkit::PaintRegionBase(bottom(), static_cast<int16_t>(left() + 1), bottom(),
                             static_cast<int16_t>(left() + s_.width), s_.barColour);
    // The thumbs are where the frame shows them until the next move.
    s_.horizontalThumb = s_.verticalThumb = 0;
    s_.shownOffset = 1;
  }

  // The frame drawn again, with the thumbs where they belong.
  void redraw() {
    drawFrame();
    // Offsets start at 1, so 0 differs from any of them and makes showHorizontalThumb draw even
    // though the offset has not changed.
    s_.shownOffset = 0;
    showHorizontalThumb();
    showVerticalThumb();
  }

  // Until Escape.
  void browse() {
    console::Runtime& rt = console::rt();
    for (;;) {
      rt.locate(top() + 1, left() + 1);
      toolkit::PrintArray(s_.lines, static_cast<int16_t>(s_.rows), static_cast<int16_t>(s_.offset),
                          static_cast<int16_t>(s_.width), s_.colour);
      std::string key;
      while (key.empty()) key = rt.inkey();
      // A two-character key carries its scan code in the second character. Single characters other
      // than Escape change nothing.
      if (key.size() == 1) {
        if (key[0] == kEscapeKey) return;
      } else {
        act(static_cast<uint8_t>(key[1]));
      }
      showHorizontalThumb();
      showVerticalThumb();
    }
  }

 private:
  int16_t top() const { return static_cast<int16_t>(s_.top); }
  int16_t left() const { return static_cast<int16_t>(s_.left); }
  int16_t bottom() const { return static_cast<int16_t>(s_.top + s_.rows + 1); }
  int16_t right() const { return static_cast<int16_t>(s_.left + s_.width + 1); }
  int32_t firstShown() const { return s_.nextLine - s_.rows; }

  // Line n, read from where it starts, prepared and counted; nothing when
  // its start is not known yet or lies at the end of the file.
  std::optional<std::string> readLine(int32_t n) {
    // The start of line n + 1 is stored below, so n must stay under kViewLineLimit, the table's
    // last index.
    if (n < 1 || n >= kViewLineLimit) return std::nullopt;
    const int64_t at = s_.lineOffsets[static_cast<size_t>(n)];
    if (at == 0) return std::nullopt;
    s_.file.seek(at);
    if (s_.file.eof()) return std::nullopt;
    std::string line = PrepareLine(s_.file.lineInput(), s_.clean);
    // Where the next line really starts, whatever the line end was.
    s_.lineOffsets[static_cast<size_t>(n) + 1] = s_.file.position();
    s_.longest = std::max(s_.longest, static_cast<int32_t>(line.size()));
    return line;
  }
  // Tests for a line without reading it, so that a key pressed at the end can leave the page
  // alone. It moves the file position, which readLine sets again for itself.
  bool readable(int32_t n) {
    if (n < 1 || n >= kViewLineLimit || s_.lineOffsets[static_cast<size_t>(n)] == 0) return false;
    s_.file.seek(s_.lineOffsets[static_cast<size_t>(n)]);
    return !s_.file.eof();
  }

  // Lines nextLine .. nextLine + rows - 1 into the window, blank past the
  // end; nextLine follows them.
  void readPage() {
    for (auto& line : s_.lines) {
      line = readLine(s_.nextLine).value_or("");
      ++s_.nextLine;
    }
  }

  void act(uint8_t scan) {
    switch (scan) {
      case toolkit::scan::kDown:
        if (readable(s_.nextLine)) {
          toolkit::DeleteArrayString(s_.lines, static_cast<int16_t>(s_.rows - 1));  // the first line to the end
          s_.lines.back() = readLine(s_.nextLine).value_or("");
          ++s_.nextLine;
        }
        break;
      case toolkit::scan::kPgDn: pageDown(); break;
      case toolkit::scan::kUp:
        if (firstShown() > 1) {
          --s_.nextLine;
          std::string line = readLine(firstShown()).value_or("");
          if (s_.rows == 1) {
            s_.lines.front() = std::move(line);
          } else {
            toolkit::InsertArrayString(s_.lines, line, static_cast<int16_t>(s_.rows - 1));  // the last line drops out
          }
        }
        break;
      case toolkit::scan::kPgUp:
        s_.nextLine = std::max(s_.nextLine - s_.rows, s_.rows + 1);
        s_.nextLine -= s_.rows;
        readPage();
        break;
      case toolkit::scan::kHome:
        s_.nextLine = 1;
        readPage();
        s_.offset = 1;
        break;
      case toolkit::scan::kLeft:
        if (s_.offset > 1) --s_.offset;
        break;
      case toolkit::scan::kRight:
        // The offset may go one past the longest line read so far, to 81 for a length of 80;
        // reading longer lines later extends the range.
        if (s_.offset <= s_.longest && s_.offset < console::kMaxStringLength) ++s_.offset;
        break;
      default: break;
    }
  }

  // A page on; at the end of the file, or at the last line the browser
  // reads, the window shows the last page instead.
  void pageDown() {
    if (!readable(s_.nextLine)) return;
    bool end = false;
    for (auto& line : s_.lines) {
      if (!readable(s_.nextLine)) {
        end = true;
        break;
      }
      line = readLine(s_.nextLine).value_or("");
      ++s_.nextLine;
    }
    if (end) {
      // Some rows already hold new lines, so the whole page is read again to end on the last line.
      // With 10 rows, 25 lines and nextLine 21, reading stops at 26 and the page becomes 16 to 25.
      s_.nextLine -= s_.rows;
      readPage();
    }
  }

  void showHorizontalThumb() {
    if (s_.offset == s_.shownOffset || s_.width < 3) return;
    s_.shownOffset = s_.offset;
    // The thumb stays put at or past the end of the longest line. This also keeps a longest of 0
    // out of the division, since the offset is at least 1.
    if (s_.offset >= s_.longest) return;
    // Offset 100 of 200 in a width of 78 gives 100 * 76 / 200 = 38. As the offset is below
    // longest, the result is at most width - 3, the cell before the right arrow.
    const int position = static_cast<int>(int64_t{s_.offset} * (s_.width - 2) / s_.longest);
    putCell(bottom(), left() + 2 + s_.horizontalThumb, pc::glyph::kMediumShade, s_.barColour);
    putCell(bottom(), left() + 2 + position, pc::glyph::kDiamond, s_.barColour);
    s_.horizontalThumb = position;
  }

  void showVerticalThumb() {
    if (s_.rows <= 2 || s_.nextLine <= s_.rows || s_.fileLength <= 0) return;
    const int64_t at = s_.lineOffsets[static_cast<size_t>(std::max(1, firstShown()))];
    // The thumb follows the byte where the top line starts, not its line number, as the count of
    // lines is not known. With 20 rows, byte 4501 of 9000 gives 9.
    const auto exact = static_cast<double>(at) * (s_.rows - 2) / static_cast<double>(s_.fileLength);
    // The last byte's line would put the thumb on the down arrow.
    const int position = std::min(static_cast<int>(exact), s_.rows - 3);
    if (position == s_.verticalThumb) return;
    putCell(top() + 2 + s_.verticalThumb, right(), pc::glyph::kMediumShade, s_.barColour);
    putCell(top() + 2 + position, right(), pc::glyph::kDiamond, s_.barColour);
    s_.verticalThumb = position;
  }

  ViewState& s_;
};

}  // namespace

std::string PrepareLine(std::string_view line, int16_t clean) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (out.size() >= static_cast<size_t>(console::kMaxStringLength)) break;
    if (c == kTab) {
      // Tabs fill to the next multiple of 8 in the expanded line: after "ab" a tab adds 6 blanks.
      out.append(static_cast<size_t>(kTabStop - static_cast<int>(out.size() % kTabStop)), kBlank);
    } else {
      out.push_back(c);
    }
  }
  // A tab just below the limit can carry the line past it, so the excess is cut here.
  if (out.size() > static_cast<size_t>(console::kMaxStringLength)) out.resize(console::kMaxStringLength);
  if (clean != 0) {
    // Tabs are already blanks by now, and control characters are replaced last so that codes left
    // by the first step are covered too.
    toolkit::StripHighBits(out);
    toolkit::ReplaceControlChars(out, " ");
  }
  return out;
}

// Opening and browsing return only after Escape. A modal call then closes the window and leaves
// viewAction alone; the others leave the window up and set viewAction to kBrowse, so that the next
// call resumes it.
void ViewFile(std::string& fileName, int16_t viewWidth, int16_t viewRows, int16_t viewColour, int16_t clean,
              int16_t& viewAction, int16_t& viewError) {
  ViewState& s = state();
  Browser browser(s);
  switch (viewAction) {
    case view::kModal:
    case view::kOpen:
      if (!browser.open(fileName, viewWidth, viewRows, viewColour, clean)) {
        viewError = kTrue;
        return;
      }
      viewError = 0;
      browser.browse();
      if (viewAction == view::kModal) {
        Browser::close(s);
      } else {
        viewAction = view::kBrowse;
      }
      return;
    case view::kClose: Browser::close(s); return;
    default:
      // Without an open window there is no page to browse, so the call fails and leaves viewAction
      // as it was.
      if (!s.open) {
        viewError = kTrue;
        return;
      }
      if (viewAction == view::kRedraw) browser.redraw();
      browser.browse();
      viewAction = view::kBrowse;
      return;
  }
}

}  // namespace applets
