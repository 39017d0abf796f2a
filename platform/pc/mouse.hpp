// The mouse driver behind INT 33h: pointer position in driver pixels,
// buttons, press and release counters, the movement range, the hide
// counter and the text-mode pointer masks. Frontends feed it host mouse
// events; the pointer is drawn by the frontend as an overlay and never
// touches video memory.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/memory.hpp"
#include "platform/pc/registers.hpp"

namespace pc {

namespace mouse_fn {
inline constexpr uint16_t kReset = 0;
inline constexpr uint16_t kShow = 1;
inline constexpr uint16_t kHide = 2;
inline constexpr uint16_t kGetState = 3;
inline constexpr uint16_t kSetPosition = 4;
inline constexpr uint16_t kGetPresses = 5;
inline constexpr uint16_t kGetReleases = 6;
inline constexpr uint16_t kHorizontalRange = 7;
inline constexpr uint16_t kVerticalRange = 8;
inline constexpr uint16_t kTextCursor = 10;
inline constexpr uint16_t kStateSize = 21;
inline constexpr uint16_t kSaveState = 22;
inline constexpr uint16_t kRestoreState = 23;
}  // namespace mouse_fn

inline constexpr int kMouseButtons = 3;

class MouseDriver {
 public:
  // The driver's virtual screen for the current video mode, in driver
  // pixels, and whether positions snap to 8-pixel text cells.
  void setScreen(int width, int height, bool textMode);

  // INT 33h. AX selects the function.
  void call(Registers& r, Memory& memory);

  // Host side: the pointer moved to driver pixel (x, y) (clamped to the
  // range), and the buttons now down (bit 0 left, 1 right, 2 middle).
  void hostMove(int x, int y);
  void hostButtons(uint8_t buttons);

  struct Pointer {
    bool visible = false;
    int x = 0, y = 0;  // driver pixels, snapped to cells in text modes
    bool softwareCursor = true;
    uint16_t screenMask = 0x77FF;
    uint16_t cursorMask = 0x7700;
  };
  Pointer pointer() const;
  uint8_t buttons() const { return state_.buttons; }

  // What the software text cursor makes of a cell (character and
  // attribute in one word).
  uint16_t applyTextCursor(uint16_t cell) const {
    return static_cast<uint16_t>((cell & state_.screenMask) ^ state_.cursorMask);
  }

 private:
  struct ButtonCount {
    uint16_t presses = 0, releases = 0;
    int16_t pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
  };
  // Plain data so that functions 22 and 23 can copy it to and from
  // emulated memory.
  struct State {
    int16_t x = 0, y = 0;
    int16_t minX = 0, maxX = 639, minY = 0, maxY = 199;
    int16_t hideCount = -1;  // the pointer shows when this is 0
    uint8_t buttons = 0;
    uint8_t softwareCursor = 1;
    uint16_t screenMask = 0x77FF;
    uint16_t cursorMask = 0x7700;
    std::array<ButtonCount, kMouseButtons> counts{};
  };

  void reset();
  void clampPosition();
  int16_t reportX() const;
  int16_t reportY() const;

  State state_;
  int screenWidth_ = 640;
  int screenHeight_ = 200;
  bool textMode_ = true;
};

}  // namespace pc
