/*
 * Lays out the chart title and hands it to DrawText one line at a time. Settings come from the
 * shared chart block, and the character cell goes back through it: DrawText takes its advance from
 * CharPixels, not from an argument, so that entry must hold the title's cell during the calls and
 * gets its former value afterwards.
 */
#include "charts/display.hpp"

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
using console::roundToInt;

constexpr double kStandardScale = 2.1;
constexpr double kCellPerScale = 10;
constexpr double kMediumFactor = 0.8;
constexpr double kLowFactor = 0.6;
constexpr int16_t kWideRightEdge = 639;
constexpr int16_t kNarrowRightEdge = 319;
// The block keeps this far from the screen edge it stands against.
constexpr int kEdgeMargin = 4;
constexpr int kLineGap = 2;
constexpr size_t kMaxLines = 11;
constexpr char kLineBreak = '_';
constexpr int16_t kAlignLeft = 0;
constexpr int16_t kAlignCentre = 1;
constexpr int16_t kUpright = 0;

// The lines of a title: the text before each "_", as long as text is left.
std::vector<std::string> titleLines(std::string_view title) {
  std::vector<std::string> lines;
  // An empty piece between two breaks still counts: "A__B" gives "A", "" and "B", which leaves a
  // blank row.
  while (!title.empty() && lines.size() < kMaxLines) {
    const size_t cut = title.find(kLineBreak);
    lines.emplace_back(title.substr(0, cut));
    title = cut == std::string_view::npos ? std::string_view() : title.substr(cut + 1);
  }
  return lines;
}

}  // namespace

void DrawTitle(std::string_view title) {
  ChartBlock& b = block();
  if (b[ShowTitle] == 0) return;
  const int16_t saved = b[CharPixels];
  double scale = b[TitleSize] != 0 ? b[TitleSize] : kStandardScale;
  // The cell is rounded here and again after a reduction: the standard 2.1 gives 21, then
  // round(16.8) = 17 in VideoMode 6 or round(12.6) = 13 on the narrow screens.
  int16_t cell = roundToInt(kCellPerScale * scale);
  const int16_t mode = b[VideoMode];
  const bool wide = isFullResolution(mode) || mode == video::kCgaHigh;
  if (mode == video::kCgaHigh) {
    cell = roundToInt(cell * kMediumFactor);
    scale *= kMediumFactor;
  } else if (!wide) {
    cell = roundToInt(cell * kLowFactor);
    scale *= kLowFactor;
  }
  const int16_t rightEdge = wide ? kWideRightEdge : kNarrowRightEdge;
  b[CharPixels] = cell;

  const std::vector<std::string> lines = titleLines(title);
  size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  // The longest line places the whole block: 20 characters at cell 21 give 210, so the centre is
  // 214 at the left edge or 639 - 210 - 4 = 425 at the right.
  const int16_t blockHalf = intDiv(checked16(cell * checked16(static_cast<int32_t>(longest))), 2);
  int16_t centre = 0;
  switch (b[TitleAlign]) {
    case kAlignLeft: centre = checked16(blockHalf + kEdgeMargin); break;
    case kAlignCentre: centre = intDiv(rightEdge, 2); break;
    default: centre = checked16(rightEdge - blockHalf - kEdgeMargin); break;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const int16_t length = checked16(static_cast<int32_t>(lines[i].size()));
    // Shorter lines stay centred within the block even at an edge: with centre 214, 10 characters
    // at cell 21 start at 214 - 105 = 109.
    const int16_t x = checked16(centre - intDiv(checked16(length * cell), 2));
    const int16_t y = checked16((cell + kLineGap) * static_cast<int32_t>(i));
    DrawText(x, y, lines[i], kUpright, b[TitleColour], scale);
  }
  b[CharPixels] = saved;
}

}  // namespace charts
