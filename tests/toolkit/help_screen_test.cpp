// CopyHelpScreen: the 1938 bytes of the help text, 34 lines of 57
// characters, copied unchanged.
#include "toolkit/help_screen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/pc/cp437.hpp"

namespace {

using toolkit::kHelpLineLength;
using toolkit::kHelpLines;

// Checks that CopyHelpScreen fills a buffer with the exact help text, leaves the byte after it
// alone and writes nothing when the buffer is too small. The helper cuts the n-th line, counted
// from 1, out of the flat image and converts it from code page 437 to UTF-8 for comparison with
// the table. Conversion is needed because a box character is one byte in the image but several in
// the source text. A second pass looks at the raw bytes at both ends of the lines.
std::string line(const std::vector<uint8_t>& image, int n) {
  const auto* first = image.data() + static_cast<size_t>((n - 1) * kHelpLineLength);
  return pc::cp437ToUtf8(std::string(reinterpret_cast<const char*>(first), kHelpLineLength));
}

// The help box as it must read, line by line (each line 57 characters of
// code page 437, shown here in UTF-8; the up-down arrow is character 18).
// Checked by hand, character for character.
const std::array<std::string, kHelpLines> kHelpBox = {
    "╔═══════════════════════╡ Help ╞════════════════════════╗",
    "║ Home/End        - Move cursor to start/end of line    ║",
    "║ Ctrl-Home/End   - Move cursor to top/bottom of screen ║",
    "║ PgUp/PgDn       - Display previous/next page          ║",
    "║ Ctrl-PgUp/PgDn  - Display first/last page             ║",
    "║ Ctrl-Left/Right - Move cursor by whole words          ║",
    "║ Ctrl-Y          - Delete the current line             ║",
    "║ Ctrl-N          - Insert a new line above             ║",
    "║ Escape          - Exit edit window                    ↕",
    "╚═════════════╡ Press Escape to exit help ╞═════════════╝",
    "║                                                       ║",
    "║ Use the Shift-Cursor keys to begin a block operation. ║",
    "║ To mark a column use Shift-Right and then Shift-Down. ║",
    "║ Once a block has been marked, any key except Escape   ║",
    "║ will capture it into the Paste buffer.  If Delete is  ║",
    "║ pressed, the block will be captured and then deleted. ║",
    "║ Use Shift-Ins to paste the block at a new location.   ║",
    "║                                                       ↕",
    "║                                                       ║",
    "║ To mark a block with the mouse, simply position the   ║",
    "║ mouse cursor at the beginning of the block and press  ║",
    "║ the left button.  While the button is down the cursor ║",
    "║ may be moved in any direction.  If the mouse is first ║",
    "║ moved up or down, marking is in \"sentence\" mode.  To  ║",
    "║ mark a block in column mode move left or right first. ║",
    "║                                                       ↕",
    "║ The text may be scrolled either by sliding the scroll ║",
    "║ bar diamonds at the bottom and right, or by pressing  ║",
    "║ on the arrow icons near the bottom right corner.  The ║",
    "║ window may be resized by pressing on the lower right  ║",
    "║ or top left corners, and then moving the mouse.  The  ║",
    "║ right margin may be changed by pressing on the right  ║",
    "║ margin icon at the top of the screen, and then moving ║",
    "║ it to the desired new position.                       ↕",
};

TEST(CopyHelpScreen, CopiesTheFourPagesOfTheHelpBox) {
  // Three spare bytes filled with AA stand behind the image, so a copy that runs on by even one
  // byte overwrites the first of them.
  std::vector<uint8_t> image(toolkit::kHelpImageBytes + 3, 0xAA);
  toolkit::CopyHelpScreen(image);
  // Pins the size as a number, which makes index 1938 on the next line the first byte past the
  // image.
  EXPECT_EQ(toolkit::kHelpImageBytes, 1938);
  EXPECT_EQ(image[1938], 0xAA) << "nothing beyond the image is written";
  for (int n = 1; n <= kHelpLines; ++n) EXPECT_EQ(line(image, n), kHelpBox[static_cast<size_t>(n - 1)]) << "line " << n;
  // The pages' last lines end with the up-down arrow, the others with the
  // box's side (or corner).
  for (int n = 1; n <= kHelpLines; ++n) {
    const size_t last = static_cast<size_t>(n * kHelpLineLength - 1);
    // The four pages have 9, 9, 8 and 8 lines, so their ends are not evenly spaced and are listed
    // one by one.
    const bool pageEnd = n == 9 || n == 18 || n == 26 || n == 34;
    if (n == 1 || n == 10) continue;
    EXPECT_EQ(image[static_cast<size_t>((n - 1) * kHelpLineLength)], pc::glyph::kDoubleVertical) << "line " << n;
    EXPECT_EQ(image[last], pageEnd ? pc::glyph::kUpDownArrow : pc::glyph::kDoubleVertical) << "line " << n;
  }
}

TEST(CopyHelpScreen, LeavesABufferTooSmallAlone) {
  // One byte short is the tightest size that has to be refused.
  std::vector<uint8_t> small(toolkit::kHelpImageBytes - 1, 0x55);
  toolkit::CopyHelpScreen(small);
  // The buffer must keep its fill completely: the text is copied whole or not at all, never cut to
  // fit.
  EXPECT_EQ(small, std::vector<uint8_t>(toolkit::kHelpImageBytes - 1, 0x55));
}

}  // namespace
