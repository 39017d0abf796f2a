// The window frontend (SDL2): shows the emulated PC in a window on the real
// clock and feeds the window's keys, mouse and close button into it.
//
// - Text screens are drawn with the adapter's character generator in its
//   cell size (8x16 on the VGA and MCGA, 8x14 on the EGA, 8x8 on the CGA,
//   9x14 on the monochrome adapters) through image::renderTextScreen:
//   colours of pc::kCgaColours, or on monochrome adapters the shades of
//   pc::monoLook as white phosphor (black, grey AAAAAA, white). Blinking
//   attributes blink about twice a second, the cursor (its shape from the
//   BIOS scan lines) twice as fast, and the mouse pointer is the driver's
//   software text cursor.
// - Graphics screens are the surface's palette indices through its palette
//   (mode 10's blinking attribute goes dark in the off phase).
// - Every screen is shown at 4:3, scaled with nearest-neighbour sampling
//   into the largest 4:3 rectangle of the window (black bars beside it);
//   so 640x350 and 640x200 look as on a monitor, not squashed. The window
//   can be resized.
// - A frame is presented only when something on it changed (the surface's
//   generation, the text page, the cursor, a blink phase, the pointer, the
//   window's size), at most about 60 times a second, at input polls, waits
//   and paced drawing time, and always before the host blocks and when the
//   program ends; never inside a drawing call that has hidden the pointer
//   (the shared pacer, platform/frontends/pacer, decides when).
// - Keys: presses with their real modifier state (Keyboard::setHeld follows
//   the Shift, Ctrl and Alt keys as they go down and up); characters come
//   from SDL's text input, mapped to code page 437, so the user's layout
//   decides what a key types; with Ctrl or Alt, and for the keys that type
//   nothing, the PC's own key codes (pc::translate). Keys typed faster than
//   the program reads them wait in the host, none is lost.
// - The mouse goes to the driver in its own coordinates (text: 8 pixels a
//   column at 80 columns and 8 a row; graphics: the mode's virtual screen).
// - Closing the window ends the program at its next input poll or wait,
//   with a normal pc::ProgramExit.
// - Idle at a prompt: after a few empty polls in a row with nothing drawn,
//   the host blocks in SDL_WaitEventTimeout until input arrives or the next
//   blink or script event is due, and while time matters the next clock
//   tick (pacer::blockMicros).
// - Sound: the speaker's tones go to sound(); it holds an SDL audio sink
//   unless WindowOptions::sound is off, and callers may add a WAV recorder.
//
// The machine should run on the real clock (pc::Clock::Kind::Real); on a
// virtual clock waits pass at once and blocking moves the clock by the
// time blocked.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/frontends/audio/sinks.hpp"
#include "platform/frontends/pacer/pacer.hpp"
#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/window/picture.hpp"
#include "platform/pc/host.hpp"
#include "platform/pc/keyboard.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace pc {
class Machine;
}

namespace window {

struct WindowOptions {
  std::string title = "showkit";
  script::KeyScript script;  // --keys: plays first, in real time; then live input
  bool mouse = true;         // feed the window's mouse to the driver
  bool sound = true;         // an SDL audio sink in sound()
  // The window's first size in pixels; 0 chooses the largest of 1280x960,
  // 960x720 and 640x480 that fits the desktop comfortably.
  int width = 0;
  int height = 0;
};

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when a window can be opened here (SDL finds a display); otherwise
// false with the reason in *why.
bool windowAvailable(std::string* why);

class WindowHost : public pc::Host, private pacer::Frontend {
 public:
  // Opens the window. Throws WindowError when that is not possible.
  explicit WindowHost(WindowOptions options);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void inputPoll(pc::Machine& machine, pc::PollKind kind) override;
  void timePassed(pc::Machine& machine) override;
  void waitUntil(pc::Machine& machine, uint64_t until) override;
  void playTone(pc::Machine& machine, const pc::Tone& tone) override;
  void promptStarted(pc::Machine& machine) override;
  void programEnding(pc::Machine& machine) override;

  // Shows the machine's screen if it changed since the last frame (or the
  // window needs drawing after being uncovered or resized). The frame
  // limit is the pacer's.
  void present(pc::Machine& machine, bool beforeBlock = false) override;
  // Takes the window's pending events (keys, mouse, resizing, closing) and
  // delivers what the machine should see now.
  void pump(pc::Machine& machine);

  audio::SoundOutput& sound() { return sound_; }
  bool closeRequested() const { return quit_; }
  uint64_t framesPresented() const { return frames_; }
  // Frames of a text screen drawn without the mouse pointer while there is
  // a mouse: a program that shows the pointer should never get one.
  uint64_t framesWithoutPointer() const { return framesWithoutPointer_; }
  // Where the picture is in the window's output (the 4:3 letterbox).
  Rect shownArea() const;
  // The window's place on the screen, for screenshots.
  void windowPosition(int& x, int& y) const;
  // The last frame as the renderer would show it, 0xAARRGGBB, row by row
  // at the output size; false when it cannot be read back.
  bool readFrame(std::vector<uint32_t>& pixels, int& width, int& height);
  SDL_Window* sdlWindow() const { return window_; }

 private:
  struct FrameKey {
    bool graphics = false;
    const void* surface = nullptr;
    uint64_t generation = 0;
    bool blinking = false;  // something on the screen blinks
    bool blink = false;     // its phase
    bool cursor = false;
    std::vector<uint8_t> cells;
    int columns = 0, rows = 0;
    int cursorRow = 0, cursorColumn = 0;
    uint8_t cursorStart = 0, cursorEnd = 0;
    bool cursorVisible = false;
    bool pointer = false;
    int pointerX = 0, pointerY = 0;
    int outputW = 0, outputH = 0;
    bool operator==(const FrameKey&) const = default;
  };
  FrameKey keyFor(pc::Machine& machine, uint64_t wall) const;
  void draw(pc::Machine& machine, const FrameKey& key);
  void upload(int slot, const uint8_t* indices, int width, int height, const Lut& lut);
  void copyShown();

  void handle(pc::Machine& machine, const SDL_Event& e);
  void handleMouse(pc::Machine& machine, int x, int y);
  bool deliverLive(pc::Machine& machine);
  bool scriptRunning() const { return pacer_.scriptRunning(); }
  void throwIfClosed() const;

  // pacer::Frontend
  uint64_t wallMicros() const override;
  bool pump(pc::Machine& machine, bool read, bool poll) override;
  bool wait(uint64_t micros) override;
  std::optional<uint64_t> deadline(pc::Machine& machine) const override;
  bool screenChanged(pc::Machine& machine) override;

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // One texture per blink phase (attributes lit or dark, cursor lit or
  // dark), drawn once for what the screen shows and reused while only the
  // phase changes.
  struct PhaseTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool valid = false;
  };
  static constexpr int kCursorLitSlot = 1;
  static constexpr int kBlinkLitSlot = 2;
  std::array<PhaseTexture, 4> phases_{};
  FrameKey content_;  // what the phase textures show, the phases left out
  int shown_ = -1;    // the slot of the last frame
  audio::SoundOutput sound_;

  FrameKey last_;
  bool presentedOnce_ = false;
  bool exposed_ = false;  // the window needs drawing whatever changed
  uint64_t frames_ = 0;
  uint64_t framesWithoutPointer_ = 0;
  bool quit_ = false;

  std::deque<pc::KeyWord> liveKeys_;
  bool suppressText_ = false;  // the text of a key already taken at its press
  uint8_t buttons_ = 0;

  pacer::Pacer pacer_{*this};  // the frame limit, the blocking, the catching up, the key script
};

}  // namespace window
