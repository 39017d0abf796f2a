// A recording of what the screen showed (--record=FILE): the frontend
// hands the recorder the screen each time it presents, and at the end the
// recorder writes an animated PNG (apng_writer.hpp) of it, frame by frame
// with its times.
//
// - What a frame is: the screen as a 60 Hz monitor shows it. A screen
//   stays on for at least kRecordingFrameMicros; one presented sooner after
//   the screen before it waits until then, and is left out when another
//   one comes before its turn (so a frame never lasts less than a monitor's
//   frame, which browsers would otherwise stretch to a tenth of a second).
//   Screens presented a frame or more apart are kept at their own times.
// - Text screens are drawn with the adapter's CP437 font in its cell size
//   (image::renderTextScreen), with the cursor and the blinking cells
//   blinking as on the adapter (the cursor every 133 ms, the cells every
//   267 ms, on the emulated clock) and the mouse pointer as the driver's
//   software text cursor; graphics screens at 4:3 as in the window
//   (640x350 and 640x200 become 640x480, 320x200 screens are doubled across,
//   720x348 becomes 720x539), mode 10's blinking colour blinking with the
//   cells.
// - The canvas is as large as the largest screen shown; a smaller one is
//   centred on black. The palette is the colours of every screen (indexed
//   at 1 to 8 bits), or RGB when they are more than 256.
// - Only what changed is stored, deflated, both while recording (the
//   screens kept) and in the file (each frame's changed rectangle): a
//   30-second run is a few hundred kilobytes at most.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/adapter.hpp"

namespace pc {
class Machine;
}

namespace image {

// A 60 Hz monitor's frame.
inline constexpr uint64_t kRecordingFrameMicros = 16'667;
// The blink half-periods on the emulated clock.
inline constexpr uint64_t kCursorBlinkMicros = 133'333;
// The cells blink at half the cursor's pace, so every change of either
// falls on a multiple of the cursor's half-period.
inline constexpr uint64_t kAttributeBlinkMicros = 2 * kCursorBlinkMicros;

// One look at the screen, with what is needed to draw it later.
struct ScreenShot {
  bool graphics = false;
  // Text screens: the active page, the cursor, the pointer.
  const pc::AdapterProfile* adapter = nullptr;
  int columns = 0;
  int rows = 0;
  std::vector<uint8_t> cells;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
  uint8_t cursorStart = 0;
  uint8_t cursorEnd = 0;
  bool pointer = false;  // the software text cursor is on the screen
  int pointerRow = 0;
  int pointerColumn = 0;
  uint16_t screenMask = 0;
  uint16_t cursorMask = 0;
  // Graphics screens: the framebuffer and its colours.
  int mode = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;  // the mode's colours
  std::array<bool, 256> blinks{};
  double pixelAspect = 1.0;

  friend bool operator==(const ScreenShot&, const ScreenShot&) = default;
};

// The machine's screen as a frontend shows it.
ScreenShot screenShot(pc::Machine& machine);

class ScreenRecorder {
 public:
  // A frontend presents `shot` at `micros` (emulated time). Looking at the
  // same screen again changes nothing.
  void look(const ScreenShot& shot, uint64_t micros);
  void look(pc::Machine& machine);

  // The recording, its last screen shown until `endMicros` (or for a
  // monitor's frame, when the end comes sooner). nullopt, with the reason
  // in *error, when nothing was ever looked at.
  std::optional<std::vector<uint8_t>> finish(uint64_t endMicros, std::string* error);

  // The screens kept so far and when each came on, for tests: the
  // monitor's frames before the blink phases are added.
  struct Kept {
    uint64_t start = 0;
    ScreenShot shot;
  };
  std::vector<Kept> kept() const;

 private:
  struct Stored {
    uint64_t start = 0;
    ScreenShot shot;            // with cells or pixels empty
    std::vector<uint8_t> data;  // its cells or pixels, deflated
    size_t size = 0;            // their size before deflating
  };
  void settle(uint64_t now, bool last);
  ScreenShot unpack(const Stored& stored) const;

  std::vector<Stored> stored_;
  std::optional<ScreenShot> latest_;      // the screen last looked at
  std::optional<uint64_t> pendingSince_;  // latest_ waits for its turn since then
};

}  // namespace image
