#include "menus/lts2menu.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "toolkit/files_timing.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_geometry.hpp"
#include "toolkit/screen_output.hpp"

namespace menus {
namespace {

using toolkit::kScreenColumns;
constexpr int kRows = 2;
constexpr int16_t kPlainAttribute = 7;
constexpr int16_t kActivePage = -1;
// An item takes its text and a blank on either side.
constexpr int kItemPadding = 2;
// Marks the end of the position table.
constexpr int kEndOfTable = -2;

constexpr char kEnter = 13;
constexpr char kEscape = 27;

void printAt(int row, int column, std::string_view text, int16_t colour) {
  console::rt().locate(row, column);
  toolkit::PrintAtCursorPage(text, colour, kActivePage);
}

void blankRow(int row, int16_t colour) {
  console::rt().locate(row, 1);
  toolkit::ClearToLineEnd(colour);
}

int lastNonEmpty(const console::Array<std::string>& items) {
  const int32_t upper = items.ubound();
  if (upper < 1) return 0;
  return toolkit::FindLastNonEmpty(items.from(1), static_cast<int16_t>(std::min<int32_t>(upper, INT16_MAX)));
}

// Where each item goes: position(i) > 0 continues the page at that
// column; position(i) < 0 starts page -position(i) at column 1; the entry
// after the last item marks the end. An item starts a new page when its
// start column plus its length plus 2 would pass column 80.
std::vector<int> layOut(const console::Array<std::string>& items, int n) {
  std::vector<int> position(static_cast<size_t>(n) + 2, 0);
  int column = 1;
  int page = 1;
  for (int i = 1; i <= n; ++i) {
    const int length = static_cast<int>(items(i).size());
    position[static_cast<size_t>(i)] = i == 1 ? -page : column;
    column += length + kItemPadding;
    if (column > kScreenColumns) {
      ++page;
      position[static_cast<size_t>(i)] = -page;
      column = length + kItemPadding + 1;
    }
  }
  position[static_cast<size_t>(n) + 1] = kEndOfTable;
  return position;
}

struct Look {
  int16_t colour;
  int16_t highlight;  // the colour reversed
  int16_t prompt;     // a foreground on black
};

Look lookOf(int16_t colour) {
  int16_t foreground = 0, background = 0;
  toolkit::SplitAttribute(colour, foreground, background);
  constexpr int kColours = 7;
  constexpr int kPromptBit = 2;
  return Look{colour, toolkit::MakeAttribute(background, static_cast<int16_t>(foreground & kColours)),
              static_cast<int16_t>((~colour & kColours) | kPromptBit)};
}

// Draws the page that holds the choice, with the choice highlighted and
// its description on the row below.
void drawPage(const console::Array<std::string>& items, const console::Array<std::string>& prompts,
              const std::vector<int>& position, int n, int choice, int row, bool redraw, const Look& look) {
  int start = choice;
  while (position[static_cast<size_t>(start)] > 0) --start;
  for (int i = start; i <= n; ++i) {
    if (i > start && position[static_cast<size_t>(i)] <= 0) break;
    const bool current = i == choice;
    if (current) {
      blankRow(row + 1, kPlainAttribute);
      // Cut to the row, so a long description never reaches the row below
      // the menu, which is not saved.
      printAt(row + 1, 1, console::left(" " + prompts(i) + " ", kScreenColumns), look.prompt);
    }
    int column = position[static_cast<size_t>(i)];
    if (i == start) {
      column = 1;
      if (redraw) blankRow(row, look.colour);
    }
    printAt(row, column, " " + items(i) + " ", current ? look.highlight : look.colour);
  }
}

// The next item after the current one, wrapping, whose first character is
// the key's in either case; 0 when no other item has it.
int findItem(const console::Array<std::string>& items, int n, int choice, char key) {
  const int wanted = std::toupper(static_cast<unsigned char>(key));
  for (int step = 1; step < n; ++step) {
    const int i = (choice - 1 + step) % n + 1;
    const std::string& text = items(i);
    if (!text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == wanted) return i;
  }
  return 0;
}

}  // namespace

void TwoLineMenu(const console::Array<std::string>& items, const console::Array<std::string>& prompts, int16_t& choice,
                 int16_t colour) {
  console::Runtime& run = console::rt();
  run.locate(std::nullopt, std::nullopt, false);
  const int n = lastNonEmpty(items);
  if (n == 0) {
    choice = 0;
    return;
  }
  const int row = run.cursorRow();
  std::array<int16_t, static_cast<size_t>(kRows * kScreenColumns)> saved{};
  toolkit::SaveRegionPage(static_cast<int16_t>(row), 1, static_cast<int16_t>(row + 1), kScreenColumns, saved,
                          kActivePage);
  toolkit::ClearToLineEnd(kPlainAttribute);

  const std::vector<int> position = layOut(items, n);
  const Look look = lookOf(colour);
  auto startsPage = [&](int i) { return position[static_cast<size_t>(i)] <= 0; };

  int current = 1;
  // The first drawing paints the whole menu row in the colour, as every
  // change of page does.
  bool redraw = true;
  for (;;) {
    drawPage(items, prompts, position, n, current, row, redraw, look);
    redraw = false;
    const std::string key = run.waitKey();
    if (key.size() == 1 && key[0] == kEnter) break;
    if (key.size() == 1 && key[0] == kEscape) {
      current = 0;
      break;
    }
    if (key.size() == 1) {
      if (const int found = findItem(items, n, current, key[0]); found != 0) {
        current = found;
        redraw = true;
      }
      continue;
    }
    if (key.size() != 2 || key[0] != '\0') continue;
    switch (static_cast<uint8_t>(key[1])) {
      case toolkit::scan::kRight: {
        const bool wrapped = current == n;
        current = wrapped ? 1 : current + 1;
        redraw = wrapped || startsPage(current);
        break;
      }
      case toolkit::scan::kLeft: {
        // Leaving the first item of a page goes to the page before, which
        // must replace this one whole.
        const bool leavesPage = startsPage(current);
        const bool wrapped = current == 1;
        current = wrapped ? n : current - 1;
        redraw = wrapped || leavesPage || startsPage(current);
        break;
      }
      case toolkit::scan::kHome:
        current = 1;
        redraw = true;
        break;
      case toolkit::scan::kEnd:
        current = n;
        redraw = true;
        break;
      default: break;  // other extended keys are ignored
    }
  }
  toolkit::RestoreRegionPage(static_cast<int16_t>(row), 1, static_cast<int16_t>(row + 1), kScreenColumns, saved,
                             kActivePage);
  choice = static_cast<int16_t>(current);
}

}  // namespace menus
