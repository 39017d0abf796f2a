/*
 * Draws boxes and prompts into a screen's character and attribute cells and hands the result to
 * the PNG writer. All drawing changes the caller's Screen in place, with rows and columns counted
 * from 1. Text and borders replace whole cells, while shadows and the highlight bar replace only
 * attributes, so they must come after the text they tint. The monochrome conversion is a separate
 * step: run after a menu has been drawn, it would recolour the menu too.
 */
#include "tools/scrgen/screen_preview.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/frontends/image/text_render.hpp"
#include "platform/pc/adapter.hpp"
#include "platform/pc/display.hpp"

namespace scrgen {
namespace {

// The menu and box colours of showkit's two colour sets: frame, text and
// highlight bar.
struct BoxColours {
  uint8_t frame;
  uint8_t text;
  uint8_t bar;
};
constexpr BoxColours kColourSet{49, 48, 31};
constexpr BoxColours kMonoSet{112, 112, 15};
constexpr uint8_t kShadow = 0x08;
// 112 is 70h, whose foreground bits are 0, so makeMonoImage leaves the question as it is.
constexpr uint8_t kQuestionColour = 112;

constexpr uint8_t kForegroundBits = 0x07;
// Keeps bit 7 and the low four bits, and clears the background in bits 4 to 6.
constexpr uint8_t kKeptByMono = 0x8F;
constexpr uint8_t kMonoWhite = 0x07;

// Box characters (code page 437).
constexpr uint8_t kTopLeft = 201;
constexpr uint8_t kTopRight = 187;
constexpr uint8_t kBottomLeft = 200;
constexpr uint8_t kBottomRight = 188;
constexpr uint8_t kHorizontal = 205;
constexpr uint8_t kVertical = 186;

constexpr std::string_view kHelpText =
    "Use the UP/DOWN arrow keys to highlight a selection and press ENTER to select.  "
    "Pressing ESCape will pop off previously displayed screens.";
// The help text wraps to two lines, so its box takes rows 2 to 5 and its shadow row 6, just above
// the menu's top border on row 7. A third line would push the shadow onto that border's row.
constexpr int kHelpRow = 2;
constexpr int kHelpWidth = 70;
constexpr int kMenuRow = 7;
constexpr int kMenuColumn = 26;
constexpr int kMenuItemWidth = 26;
constexpr std::array<std::string_view, 9> kMenuItems{"About Zelvaron Software",
                                                     "Pull Down Menus",
                                                     "Lotus Menus",
                                                     "Editor Demonstration",
                                                     "File Browsing",
                                                     "Spread Sheet Demonstration",
                                                     "Calculator",
                                                     "Calendar",
                                                     "Exit"};
constexpr int kQuestionColumn = 27;
constexpr int kQuestionRow = 12;
constexpr std::string_view kQuestion = "   Press any key to begin.  ";
constexpr int kCgaQuestionRow = 10;
// The four texts are padded to 28 characters each, so they form an even block in columns 27 to 54.
constexpr std::array<std::string_view, 4> kCgaQuestion{" If you have a Mono monitor ", " connected to a CGA adapter ",
                                                       " press ``M''.  Otherwise    ", " press any other key.       "};

// Cells outside the screen are dropped silently, so print cuts a long text at the right edge and
// does not continue it on the next row.
void put(Screen& screen, int row, int column, uint8_t character, uint8_t attribute) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  const size_t at = Screen::index(row, column);
  screen.cells[at] = character;
  screen.cells[at + 1] = attribute;
}

void print(Screen& screen, int row, int column, std::string_view text, uint8_t attribute) {
  for (const char c : text) put(screen, row, column++, static_cast<uint8_t>(c), attribute);
}

// Changes attributes only, both corners included; the characters below stay readable. It checks
// the limits itself because put would overwrite the character as well.
void paint(Screen& screen, int top, int left, int bottom, int right, uint8_t attribute) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      if (row < 1 || row > kRows || column < 1 || column > kColumns) continue;
      screen.cells[Screen::index(row, column) + 1] = attribute;
    }
  }
}

// inner counts the cells between the corners, so the border is inner + 2 cells wide.
void horizontalBorder(Screen& screen, int row, int left, int inner, uint8_t first, uint8_t last, uint8_t colour) {
  put(screen, row, left, first, colour);
  for (int k = 1; k <= inner; ++k) put(screen, row, left + k, kHorizontal, colour);
  put(screen, row, left + inner + 1, last, colour);
}

// The message box's word wrap: a rest of at most width characters is the
// last line; a longer rest breaks before its last blank among the first
// width + 1 characters.
std::vector<std::string> wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  const int length = static_cast<int>(text.size());
  // p is the first character of the line and e the place of its break, both counted from 1 and
  // hence the - 1 at each access.
  int p = 1;
  int e = 0;
  do {
    while (p <= length && text[static_cast<size_t>(p - 1)] == ' ') ++p;
    // With the help text and width 70, p = 1 gives e = 71, which is a blank, so the first line is
    // characters 1 to 70. The second starts at 72, and e = 142 lies past the length of 138, so the
    // rest is taken whole.
    e = p + width;
    if (e <= length) {
      while (text[static_cast<size_t>(e - 1)] != ' ' && p < e) --e;
    }
    const int count = std::min(e, length + 1) - p;
    lines.emplace_back(text.substr(static_cast<size_t>(p - 1), static_cast<size_t>(std::max(count, 0))));
    // Steps over the blank at the break, so it appears on neither line.
    p = e + 1;
  } while (e < length);
  return lines;
}

void drawMessageBox(Screen& screen, int top, std::string_view text, int width, BoxColours colours) {
  const std::vector<std::string> lines = wrap(text, width);
  const int n = static_cast<int>(lines.size());
  // Centres the box about column 40: width 70 puts the left border at 4 and the right one at 77.
  // The two extra cells are a blank on each side of the text.
  const int left = 40 - (width + 2) / 2;
  horizontalBorder(screen, top, left, width + 2, kTopLeft, kTopRight, colours.frame);
  for (int k = 1; k <= n; ++k) {
    put(screen, top + k, left, kVertical, colours.frame);
    // Blanks the inside first, since a wrapped line may be shorter than width and the picture
    // would show beside it.
    for (int c = 1; c <= width + 2; ++c) put(screen, top + k, left + c, ' ', colours.frame);
    put(screen, top + k, left + width + 3, kVertical, colours.frame);
    print(screen, top + k, left + 2, lines[static_cast<size_t>(k - 1)], colours.text);
  }
  horizontalBorder(screen, top + n + 1, left, width + 2, kBottomLeft, kBottomRight, colours.frame);
  // The shadow is two columns wide and starts one row below the top; the row under the box starts
  // two columns in, which makes the box seem to float down and to the right.
  paint(screen, top + 1, left + width + 4, top + n + 1, left + width + 5, kShadow);
  paint(screen, top + n + 2, left + 2, top + n + 2, left + width + 5, kShadow);
}

// With nine items the borders lie on rows 7 and 17 and in columns 26 and 55, and the items on rows
// 8 to 16.
void drawMenu(Screen& screen, BoxColours colours) {
  const int top = kMenuRow + 1;
  const int left = kMenuColumn;
  const int bottom = top + static_cast<int>(kMenuItems.size()) - 1;
  const int right = left + kMenuItemWidth + 3;
  horizontalBorder(screen, top - 1, left, kMenuItemWidth + 2, kTopLeft, kTopRight, colours.frame);
  for (int y = top; y <= bottom; ++y) {
    put(screen, y, left, kVertical, colours.frame);
    put(screen, y, left + 1, ' ', colours.frame);
    std::string item(kMenuItems[static_cast<size_t>(y - top)]);
    // One cell more than the item width, so the text and its right margin reach the border in one
    // print. It would also cut a longer item before it reached the border.
    item.resize(static_cast<size_t>(kMenuItemWidth + 1), ' ');
    print(screen, y, left + 2, item, colours.text);
    put(screen, y, right, kVertical, colours.frame);
  }
  horizontalBorder(screen, bottom + 1, left, kMenuItemWidth + 2, kBottomLeft, kBottomRight, colours.frame);
  paint(screen, top, right + 1, bottom + 1, right + 2, kShadow);
  paint(screen, bottom + 2, left + 2, bottom + 2, right + 2, kShadow);
  // Marks the first item as selected. It comes last because printing the item would set the
  // attribute back to the text colour.
  paint(screen, top, left + 1, top, left + kMenuItemWidth + 2, colours.bar);
}

}  // namespace

void makeMonoImage(Screen& screen) {
  for (size_t at = 1; at < screen.cells.size(); at += 2) {
    uint8_t& attribute = screen.cells[at];
    // 1Eh keeps 0Eh and becomes 0Fh, and 9Ah becomes 8Fh. A cell such as 70h, with foreground 0,
    // is not touched and keeps its background.
    if ((attribute & kForegroundBits) != 0) attribute = static_cast<uint8_t>((attribute & kKeptByMono) | kMonoWhite);
  }
}

// look matters only for the menu; both questions use one fixed colour.
void drawOverlay(Screen& screen, Overlay overlay, Look look) {
  const BoxColours colours = look == Look::Mda ? kMonoSet : kColourSet;
  switch (overlay) {
    case Overlay::None: break;
    case Overlay::Question: print(screen, kQuestionRow, kQuestionColumn, kQuestion, kQuestionColour); break;
    case Overlay::CgaQuestion:
      for (size_t k = 0; k < kCgaQuestion.size(); ++k) {
        print(screen, kCgaQuestionRow + static_cast<int>(k), kQuestionColumn, kCgaQuestion[k], kQuestionColour);
      }
      break;
    case Overlay::Menu:
      drawMessageBox(screen, kHelpRow, kHelpText, kHelpWidth, colours);
      drawMenu(screen, colours);
      break;
  }
}

bool writeScreenPreview(const std::filesystem::path& path, const Screen& screen, Look look, std::string* error) {
  pc::TextView view;
  view.cells = screen.cells;
  view.columns = kColumns;
  view.rows = kRows;
  // Mono uses the VGA profile like Colour and nothing is converted here, so the caller must run
  // makeMonoImage first for the two to differ.
  view.adapter = &pc::adapterProfile(look == Look::Mda ? pc::AdapterKind::Mda : pc::AdapterKind::Vga);
  return image::writeTextScreenPng(path, view, error);
}

}  // namespace scrgen
