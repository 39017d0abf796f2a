// CopyHelpScreen: the 1938 bytes of the help text, 34 lines of 57
// characters, copied unchanged.
#include "toolkit/help_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/cp437.hpp"

namespace {

using toolkit::kHelpLineLength;
using toolkit::kHelpLines;

std::string line(const std::vector<uint8_t>& image, int n) {
  const auto* first = image.data() + static_cast<size_t>((n - 1) * kHelpLineLength);
  return pc::cp437ToUtf8(std::string(reinterpret_cast<const char*>(first), kHelpLineLength));
}

TEST(CopyHelpScreen, CopiesTheFourPagesOfTheHelpBox) {
  std::vector<uint8_t> image(toolkit::kHelpImageBytes + 3, 0xAA);
  toolkit::CopyHelpScreen(image);
  EXPECT_EQ(toolkit::kHelpImageBytes, 1938);
  EXPECT_EQ(image[1938], 0xAA) << "nothing beyond the image is written";
  // The box's top and bottom.
  EXPECT_EQ(line(image, 1), "╔═══════════════════════╡ Help ╞════════════════════════╗");
  EXPECT_EQ(line(image, 10), "╚═════════════╡ Press Escape to exit help ╞═════════════╝");
  // A line of each page.
  EXPECT_EQ(line(image, 2), "║ Home/End        - Move cursor to start/end of line    ║");
  EXPECT_EQ(line(image, 12), "║ Use the Shift-Cursor keys to begin a block operation. ║");
  EXPECT_EQ(line(image, 24), "║ moved up or down, marking is in \"sentence\" mode.  To  ║");
  EXPECT_EQ(line(image, 34), "║ it to the desired new position.                       ↕");
  // Every line starts with the box's side (or corner); the pages' last
  // lines end with the up-down arrow (character 18), the others with the
  // side.
  for (int n = 1; n <= kHelpLines; ++n) {
    const size_t last = static_cast<size_t>(n * kHelpLineLength - 1);
    const bool pageEnd = n == 9 || n == 18 || n == 26 || n == 34;
    if (n == 1 || n == 10) continue;
    EXPECT_EQ(image[static_cast<size_t>((n - 1) * kHelpLineLength)], pc::glyph::kDoubleVertical) << "line " << n;
    EXPECT_EQ(image[last], pageEnd ? pc::glyph::kUpDownArrow : pc::glyph::kDoubleVertical) << "line " << n;
  }
}

TEST(CopyHelpScreen, LeavesABufferTooSmallAlone) {
  std::vector<uint8_t> small(toolkit::kHelpImageBytes - 1, 0x55);
  toolkit::CopyHelpScreen(small);
  EXPECT_EQ(small, std::vector<uint8_t>(toolkit::kHelpImageBytes - 1, 0x55));
}

}  // namespace
