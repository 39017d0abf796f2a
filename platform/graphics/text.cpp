// Text in graphics modes: opaque character cells at the text cursor, which
// advances, wraps and scrolls as in the text modes.
#include <algorithm>

#include "platform/graphics/graphics.hpp"
#include "platform/pc/charrom.hpp"

namespace graphics {
namespace {

constexpr uint8_t kBell = 7;
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kBlank = ' ';
constexpr int kTabWidth = 8;

}  // namespace

void Graphics::locate(int row, int column) {
  pendingWrap_ = false;
  if (!info_) return;
  cursorRow_ = std::clamp(row, 1, info_->textRows) - 1;
  cursorColumn_ = std::clamp(column, 1, info_->textColumns) - 1;
}

void Graphics::setColours(int foreground, int /*background*/) {
  if (!info_) return;
  foreground_ = mapColour(foreground);
}

void Graphics::drawCell(int row, int column, uint8_t code) {
  const int cw = info_->cellWidth;
  const int ch = info_->cellHeight;
  const int x0 = column * cw;
  const int y0 = row * ch;
  const auto fg = static_cast<uint8_t>(foreground_);
  for (int r = 0; r < ch; ++r) {
    const uint16_t bits = pc::glyphRow(cw, ch, code, r);
    for (int c = 0; c < cw; ++c) {
      plot(x0 + c, y0 + r, (bits >> (cw - 1 - c)) & 1 ? fg : uint8_t{0});
    }
  }
}

void Graphics::scrollUp() {
  // The whole screen is the text area: its pixel rows move up one cell, and
  // what comes in at the bottom (including the part of a cut last row that
  // lay below the screen) is colour 0.
  const int ch = info_->cellHeight;
  const auto w = static_cast<size_t>(width());
  const auto moved = static_cast<size_t>(std::max(height() - ch, 0)) * w;
  std::copy(pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(ch) * w),
            pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(ch) * w + moved), pixels_.begin());
  std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(moved), pixels_.end(), uint8_t{0});
  changed_ = true;
}

void Graphics::newLine() {
  pendingWrap_ = false;
  cursorColumn_ = 0;
  if (cursorRow_ + 1 >= info_->textRows) {
    scrollUp();
  } else {
    ++cursorRow_;
  }
}

void Graphics::putChar(uint8_t c) {
  if (c == kCarriageReturn || c == kLineFeed) {
    newLine();
    return;
  }
  if (c == kBell) {
    beep();
    return;
  }
  if (c == kTab) {
    if (pendingWrap_) newLine();
    const int next = (cursorColumn_ / kTabWidth + 1) * kTabWidth;
    while (cursorColumn_ < next && !pendingWrap_) putChar(kBlank);
    return;
  }
  if (pendingWrap_) newLine();
  drawCell(cursorRow_, cursorColumn_, c);
  if (cursorColumn_ + 1 >= info_->textColumns) {
    pendingWrap_ = true;  // the cursor stays in the last column until the next character
  } else {
    ++cursorColumn_;
  }
}

void Graphics::print(std::string_view text, bool newline) {
  if (!info_) return;
  for (const char ch : text) putChar(static_cast<uint8_t>(ch));
  if (newline) newLine();
  touched();
}

void Graphics::printBlanks(int count) {
  if (count <= 0 || !info_) return;
  // A screenful of blanks leaves the screen blank with the cursor on the
  // last row; every further row of blanks only scrolls that blank screen
  // and brings the cursor back to the same column. So whole rows beyond a
  // screenful are left out, and a huge count cannot stall the program, while
  // the screen and the cursor end as they would after every blank.
  const int screenful = info_->textRows * info_->textColumns;
  const int blanks = count <= screenful ? count : screenful + (count - screenful) % info_->textColumns;
  for (int i = 0; i < blanks; ++i) putChar(kBlank);
  touched();
}

}  // namespace graphics
