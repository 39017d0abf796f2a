/*
 * Turns the help text from UTF-8, where a box character takes several bytes, into a flat image
 * with one code page 437 byte per character. The conversion runs inside the first CopyHelpScreen
 * call and its result stays in a function-local static, so later calls only copy. Lines lie end to
 * end without separators, so a reader finds them by their fixed length alone.
 */
#include "toolkit/help_screen.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/pc/cp437.hpp"

namespace toolkit {
namespace {

// The help text as it shows, in UTF-8; each line is 57 characters of code
// page 437 once converted.
constexpr std::array<std::string_view, kHelpLines> kHelpText = {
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

// HelpImage in code page 437, converted once.
std::array<uint8_t, kHelpImageBytes> helpImage() {
  std::array<uint8_t, kHelpImageBytes> image{};
  size_t at = 0;
  for (std::string_view line : kHelpText) {
    size_t i = 0;
    while (i < line.size()) {
      const auto c = pc::decodeUtf8(line, i);
      // A malformed sequence and a character missing from code page 437 both end up as "?", so
      // either still fills one cell.
      const auto code = c ? pc::unicodeToCp437(*c) : std::nullopt;
      // Surplus characters are dropped here; too few would leave zeros at the image's end.
      if (at < image.size()) image[at++] = code.value_or(static_cast<uint8_t>('?'));
      // decodeUtf8 moves i itself on success; after a failure one byte is skipped, or the loop
      // would never end.
      if (!c) ++i;
    }
  }
  return image;
}

}  // namespace

void CopyHelpScreen(std::span<uint8_t> buffer) {
  static const std::array<uint8_t, kHelpImageBytes> kImage = helpImage();
  // All or nothing: a short buffer gets no partial image, and a longer one keeps its bytes past
  // the image.
  if (buffer.size() < kImage.size()) return;
  std::copy(kImage.begin(), kImage.end(), buffer.begin());
}

}  // namespace toolkit
