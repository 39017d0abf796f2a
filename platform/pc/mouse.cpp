/*
 * Keeps the state of an emulated mouse and answers the driver calls a program makes through
 * registers. The host feeds in positions and button masks, call picks a function by AX, and
 * pointer takes a snapshot for drawing. Both sides share state_, and moves and range changes from
 * either are followed by a clamp. Positions are stored in full and rounded only when reported.
 */
#include "platform/pc/mouse.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace pc {

static_assert(std::is_trivially_copyable_v<MouseDriver::Pointer>);

// Widens the range to the whole new screen and keeps the rest of the state. A pointer at x 639
// moves to 319 when the width becomes 320.
void MouseDriver::setScreen(int width, int height, bool textMode) {
  screenWidth_ = width;
  screenHeight_ = height;
  textMode_ = textMode;
  state_.minX = 0;
  state_.minY = 0;
  state_.maxX = static_cast<int16_t>(width - 1);
  state_.maxY = static_cast<int16_t>(height - 1);
  clampPosition();
}

// The screen size and text flag lie outside State, so they survive; a 640 x 200 screen puts the
// pointer at 320, 100.
void MouseDriver::reset() {
  const auto counts = std::array<ButtonCount, kMouseButtons>{};
  state_ = State{};
  state_.counts = counts;
  state_.maxX = static_cast<int16_t>(screenWidth_ - 1);
  state_.maxY = static_cast<int16_t>(screenHeight_ - 1);
  state_.x = static_cast<int16_t>(screenWidth_ / 2);
  state_.y = static_cast<int16_t>(screenHeight_ / 2);
}

// std::clamp is undefined when the lower bound exceeds the upper, so code that sets a range must
// order it first.
void MouseDriver::clampPosition() {
  state_.x = std::clamp<int16_t>(state_.x, state_.minX, state_.maxX);
  state_.y = std::clamp<int16_t>(state_.y, state_.minY, state_.maxY);
}

// In text mode positions snap down to 8-unit cells: 45 is reported as 40.
int16_t MouseDriver::reportX() const { return textMode_ ? static_cast<int16_t>(state_.x & ~7) : state_.x; }
int16_t MouseDriver::reportY() const { return textMode_ ? static_cast<int16_t>(state_.y & ~7) : state_.y; }

void MouseDriver::hostMove(int x, int y) {
  // Limits before narrowing: 40000 cast directly would turn into -25536 and land at the wrong
  // edge.
  state_.x = static_cast<int16_t>(std::clamp(x, -32768, 32767));
  state_.y = static_cast<int16_t>(std::clamp(y, -32768, 32767));
  clampPosition();
}

void MouseDriver::hostButtons(uint8_t buttons) {
  buttons &= 7;
  for (int b = 0; b < kMouseButtons; ++b) {
    const uint8_t bit = static_cast<uint8_t>(1u << b);
    ButtonCount& c = state_.counts[static_cast<size_t>(b)];
    // Only changes count: going from mask 1 to 3 records one press, of button 1. The old mask must
    // therefore stay in place until the loop ends.
    if ((buttons & bit) && !(state_.buttons & bit)) {
      ++c.presses;
      c.pressX = reportX();
      c.pressY = reportY();
    } else if (!(buttons & bit) && (state_.buttons & bit)) {
      ++c.releases;
      c.releaseX = reportX();
      c.releaseY = reportY();
    }
  }
  state_.buttons = buttons;
}

MouseDriver::Pointer MouseDriver::pointer() const {
  Pointer p;
  p.visible = state_.hideCount == 0;
  p.x = reportX();
  p.y = reportY();
  p.softwareCursor = state_.softwareCursor != 0;
  p.screenMask = state_.screenMask;
  p.cursorMask = state_.cursorMask;
  return p;
}

void MouseDriver::call(Registers& r, Memory& memory) {
  switch (r.ax.x) {
    case mouse_fn::kReset:
      reset();
      r.ax.x = 0xFFFF;
      r.bx.x = 2;
      break;
    case mouse_fn::kShow:
      // Hides nest, so two hides need two shows. Shows beyond zero are not saved up.
      if (state_.hideCount < 0) ++state_.hideCount;
      break;
    case mouse_fn::kHide:
      if (state_.hideCount > -32767) --state_.hideCount;
      break;
    case mouse_fn::kGetState:
      r.bx.x = state_.buttons;
      r.cx.x = static_cast<uint16_t>(reportX());
      r.dx.x = static_cast<uint16_t>(reportY());
      break;
    case mouse_fn::kSetPosition:
      state_.x = static_cast<int16_t>(r.cx.x);
      state_.y = static_cast<int16_t>(r.dx.x);
      clampPosition();
      break;
    case mouse_fn::kGetPresses:
    case mouse_fn::kGetReleases: {
      // A button number out of range is answered as button 0.
      const size_t b = r.bx.x < kMouseButtons ? r.bx.x : 0;
      ButtonCount& c = state_.counts[b];
      // Must be read before AX is overwritten with the button mask. The query then clears just the
      // count it returned.
      const bool presses = r.ax.x == mouse_fn::kGetPresses;
      r.ax.x = state_.buttons;
      r.bx.x = presses ? c.presses : c.releases;
      r.cx.x = static_cast<uint16_t>(presses ? c.pressX : c.releaseX);
      r.dx.x = static_cast<uint16_t>(presses ? c.pressY : c.releaseY);
      (presses ? c.presses : c.releases) = 0;
      break;
    }
    case mouse_fn::kHorizontalRange:
      // Bounds may come in either order: CX 600 and DX 100 give 100 to 600.
      state_.minX = static_cast<int16_t>(std::min<int16_t>(static_cast<int16_t>(r.cx.x), static_cast<int16_t>(r.dx.x)));
      state_.maxX = static_cast<int16_t>(std::max<int16_t>(static_cast<int16_t>(r.cx.x), static_cast<int16_t>(r.dx.x)));
      clampPosition();
      break;
    case mouse_fn::kVerticalRange:
      state_.minY = static_cast<int16_t>(std::min<int16_t>(static_cast<int16_t>(r.cx.x), static_cast<int16_t>(r.dx.x)));
      state_.maxY = static_cast<int16_t>(std::max<int16_t>(static_cast<int16_t>(r.cx.x), static_cast<int16_t>(r.dx.x)));
      clampPosition();
      break;
    case mouse_fn::kTextCursor:
      state_.softwareCursor = r.bx.x == 0 ? 1 : 0;
      state_.screenMask = r.cx.x;
      state_.cursorMask = r.dx.x;
      break;
    case mouse_fn::kStateSize: r.bx.x = static_cast<uint16_t>(sizeof(State)); break;
    case mouse_fn::kSaveState: {
      // The block is a raw image of State, so its size must match what kStateSize reports.
      std::array<uint8_t, sizeof(State)> bytes{};
      std::memcpy(bytes.data(), &state_, sizeof(State));
      memory.copyIn(FarPtr{r.es, r.dx.x}.linear(), bytes);
      break;
    }
    case mouse_fn::kRestoreState: {
      std::array<uint8_t, sizeof(State)> bytes{};
      memory.copyOut(FarPtr{r.es, r.dx.x}.linear(), bytes);
      State restored;
      std::memcpy(&restored, bytes.data(), sizeof(State));
      // The buttons are hardware: what is down now stays down, whatever
      // the saved state says. Everything else comes back as saved.
      restored.buttons = state_.buttons;
      // The block comes from program memory and may hold anything, so the bounds are ordered
      // before the clamp below relies on them.
      if (restored.minX > restored.maxX) std::swap(restored.minX, restored.maxX);
      if (restored.minY > restored.maxY) std::swap(restored.minY, restored.maxY);
      // The pointer shows only at exactly 0 and kShow ignores counts above it, so a positive count
      // would keep the pointer hidden.
      restored.hideCount = std::min<int16_t>(restored.hideCount, 0);
      state_ = restored;
      clampPosition();
      break;
    }
    default: break;  // functions this driver does not have leave the registers alone
  }
}

}  // namespace pc
