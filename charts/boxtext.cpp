/*
 * Draws a short message in a framed box. The text is split into lines, the longest line and the
 * line count size the box, and the video mode and the place code position it. The box is cleared
 * first, then framed, then filled with text, since clearing later would wipe what was drawn.
 */
#include "charts/boxtext.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "charts/drawtext.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::intDiv;
using console::intMod;
using console::roundToInt;

constexpr int16_t kFramePart = 1024;
constexpr int16_t kColourRange = 16;
constexpr float kPercent = 100;
constexpr char kLineBreak = '_';
constexpr int16_t kPlaceLeft = 1;
constexpr int16_t kPlaceRight = 2;
constexpr int16_t kAlignLeft = 0;
constexpr int16_t kAlignCentre = 1;
constexpr int16_t kUpright = 0;
constexpr double kTextScale = 1.0;
constexpr int16_t kCleared = 0;

// The screen a box is placed on: its height and its middle column, by
// VideoMode (the Hercules card's 348 lines count as 350).
struct Screen {
  int16_t height;
  int16_t centreX;
};
constexpr int16_t kWideCentre = 320;
constexpr int16_t kNarrowCentre = 160;
constexpr Screen k350Lines{350, kWideCentre};
constexpr Screen k480Lines{480, kWideCentre};
constexpr Screen kWide200Lines{200, kWideCentre};
constexpr Screen kNarrow200Lines{200, kNarrowCentre};

Screen screenFor(int16_t mode) {
  switch (mode) {
    case video::kHercules:
    case video::kEgaColour: return k350Lines;
    case video::kVgaColour: return k480Lines;
    case video::kCgaHigh: return kWide200Lines;
    default: return kNarrow200Lines;
  }
}

// The result has at least one line: an empty text gives one empty line, and "A__B" gives "A", ""
// and "B".
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const size_t cut = text.find(kLineBreak);
    lines.emplace_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return lines;
    text = text.substr(cut + 1);
  }
}

int16_t length16(const std::string& s) { return checked16(static_cast<int32_t>(s.size())); }

}  // namespace

void DrawBoxedText(std::string_view text, int16_t colours, int16_t place, int16_t& height, int16_t align,
                   int16_t frame) {
  const ChartBlock& b = block();
  const int16_t size = b[CharSize];
  const std::vector<std::string> lines = splitLines(text);
  int16_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, length16(line));
  // The two extra cells leave one on each side of the longest line. Ten characters at size 8 give
  // a width of 96; three lines give a height of 32.
  const int16_t width = checked16((longest + 2) * size);
  const int16_t boxHeight = checked16((static_cast<int32_t>(lines.size()) + 1) * size);

  const Screen screen = screenFor(b[VideoMode]);
  // At 50 percent of 350 lines the product is 17500, the centre 175, and a box 32 high has its top
  // at 159.
  const int16_t product = checked16(height * screen.height);
  const int16_t top = roundToInt(static_cast<float>(product) / kPercent - intDiv(boxHeight, 2));
  // The caller's percentage is replaced by a pixel row, so it must be set again before the same
  // variable is used for another call.
  height = top;

  int16_t centre = screen.centreX;
  if (place == kPlaceLeft) {
    // Leaves half a character at the screen edge: width 96 and size 8 put the centre at 52 and the
    // left side at 4.
    centre = checked16(intDiv(width, 2) + intDiv(size, 2));
  } else if (place == kPlaceRight) {
    centre = checked16(2 * screen.centreX - intDiv(checked16(size + width), 2));
  }

  // Colours 4111 is 4 x 1024 + 15: frame 4, text 15. Colours 143 has no frame part, so the frame
  // takes 143 MOD 16 = 15.
  int16_t frameColour = intDiv(colours, kFramePart);
  const int16_t textColour = intMod(colours, kFramePart);
  if (frameColour == 0) frameColour = intMod(textColour, kColourRange);

  graphics::Graphics& g = gfx();
  const int32_t halfWidth = intDiv(width, 2);
  const int32_t left = centre - halfWidth;
  const int32_t right = centre + halfWidth;
  g.filledBox(pt(left, top), pt(right, top + boxHeight), kCleared);
  // Draws frame + 1 nested rectangles growing outward, so a thick frame takes no room from the
  // text; a negative frame draws none.
  for (int32_t d = 0; d <= frame; ++d) {
    g.box(pt(left - d, top - d), pt(right + d, top + boxHeight + d), frameColour);
  }

  for (size_t j = 1; j <= lines.size(); ++j) {
    const std::string& line = lines[j - 1];
    // At size 8 the lines stand 4, 12, 20 pixels below the top.
    const int16_t y = checked16(top + size * static_cast<int32_t>(j) - intDiv(size, 2));
    int32_t x = 0;
    if (align == kAlignLeft) {
      x = left + size;
    } else if (align == kAlignCentre) {
      // Whole cells only: a line of 5 starts 2 cells left of the centre, so odd lengths sit half a
      // cell to the right.
      x = centre - intDiv(length16(line), 2) * size;
    } else {
      x = right - (length16(line) + 1) * size;
    }
    DrawText(checked16(x), y, line, kUpright, textColour, kTextScale);
  }
}

}  // namespace charts
