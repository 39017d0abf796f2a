/*
 * Shows an emulated PC's screen in an SDL window and feeds the window's keys and mouse to the
 * machine. The machine's calls go to the pacer, which calls back through the frontend methods to
 * read events, wait and test for change. Drawing starts from a key that sums up the visible state:
 * a frame equal to the last is skipped, and one that differs just in blink phase can reuse a kept
 * texture. Typed keys queue in liveKeys_ until the script has ended and the keyboard accepts them.
 * A close request ends the program at the next polling pump.
 */
#include "platform/frontends/window/window_host.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "platform/frontends/audio/sdl_audio.hpp"
#include "platform/frontends/image/text_render.hpp"
#include "platform/frontends/sdl/sdl_library.hpp"
#include "platform/frontends/window/keys.hpp"
#include "platform/graphics/modes.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/keymap.hpp"
#include "platform/pc/machine.hpp"

namespace window {
namespace {

constexpr uint64_t kMicrosPerMs = 1000;
// Keys typed faster than the program reads them wait here.
constexpr size_t kMaxLiveKeys = 256;

// Bits of buttons_, which holds the buttons now down and goes to the mouse driver whole at each
// change.
constexpr uint8_t kLeftButton = 0x01;
constexpr uint8_t kRightButton = 0x02;
constexpr uint8_t kMiddleButton = 0x04;

// The window sizes offered at start, largest first: 4:3 multiples of 640x480.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
constexpr int kSizeSteps[] = {4, 3, 2};  // x half: 2x, 1.5x, 1x
constexpr double kDesktopShare = 0.85;

// Microseconds since the first call, on a clock that does not jump when the system time is set.
// Blink phases and deadlines both use it, so they can be compared directly.
uint64_t hostMicros() {
  static const auto origin = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - origin).count());
}

// SDL_WaitEventTimeout counts milliseconds; round up so that a wait never
// ends just before what it waits for.
int timeoutMs(uint64_t micros) {
  const uint64_t ms = (micros + kMicrosPerMs - 1) / kMicrosPerMs;
  // The lower bound of 1 keeps a short wait from becoming a plain poll: 1 microsecond gives 1 ms,
  // 1001 give 2 ms. The upper bound is the pacer's longest block.
  return static_cast<int>(std::clamp<uint64_t>(ms, 1, pacer::kMaxBlockMicros / kMicrosPerMs));
}

// Brings SDL's video subsystem up, or finds it up already. On failure the reason goes to *why,
// which may be null.
bool initVideo(std::string* why) {
  if (sdl::loaded() && sdl::api().WasInit(SDL_INIT_VIDEO) != 0) return true;
  // With nowhere to show a window, don't even ask SDL: its drivers would
  // print their own complaints while they look.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    if (why) *why = "no display (set DISPLAY or WAYLAND_DISPLAY)";
    return false;
  }
  // SDL is loaded here, at the first window, not when the program starts.
  if (sdl::load(why) == nullptr) return false;
  if (sdl::api().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = std::string("no display for a window: ") + sdl::api().GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a
  // window there would wait for keys nobody can type. They count only
  // when asked for by name.
  const char* driver = sdl::api().GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // GetCurrentVideoDriver can return null, which a std::string must not be built from.
  const std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !(asked && name == asked)) {
    sdl::api().QuitSubSystem(SDL_INIT_VIDEO);
    if (why) *why = "no display (set DISPLAY or WAYLAND_DISPLAY)";
    return false;
  }
  return true;
}

void quitVideo() {
  sdl::api().QuitSubSystem(SDL_INIT_VIDEO);
  // SDL as a whole is shut down once no subsystem is left, so one still running, such as audio,
  // outlives the video.
  if (sdl::api().WasInit(SDL_INIT_EVERYTHING) == 0) sdl::api().Quit();
}

}  // namespace

bool windowAvailable(std::string* why) {
  // Remembered so that the probe leaves video as it found it; shutting it down here would take it
  // from a window that is already open.
  const bool wasUp = sdl::loaded() && sdl::api().WasInit(SDL_INIT_VIDEO) != 0;
  if (!initVideo(why)) return false;
  if (sdl::api().GetNumVideoDisplays() < 1) {
    if (why) *why = "no display for a window";
    if (!wasUp) quitVideo();
    return false;
  }
  if (!wasUp) quitVideo();
  return true;
}

WindowHost::WindowHost(WindowOptions options) : options_(std::move(options)) {
  pacer_.startScript(std::move(options_.script));
  // Nearest-neighbour scaling, and no waiting for the monitor's refresh:
  // frames are paced here.
  sdl::api().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // SDL reads this hint when a renderer is created and the scaling hint when a texture is, so both
  // are set before either exists.
  sdl::api().SetHint(SDL_HINT_RENDER_VSYNC, "0");
  std::string why;
  if (!initVideo(&why)) throw WindowError(why);
  int w = options_.width;
  int h = options_.height;
  // One missing dimension is enough to have both chosen. The base size stays when the desktop's
  // mode is unknown or no step fits.
  if (w <= 0 || h <= 0) {
    w = kBaseWidth;
    h = kBaseHeight;
    SDL_DisplayMode desktop{};
    if (sdl::api().GetDesktopDisplayMode(0, &desktop) == 0) {
      for (int step : kSizeSteps) {
        const int sw = kBaseWidth * step / 2;
        const int sh = kBaseHeight * step / 2;
        // Both sides must fit in the share. On a 1920x1080 desktop that leaves 1632x918: 1280x960
        // is too high, so 960x720 is taken.
        if (sw <= desktop.w * kDesktopShare && sh <= desktop.h * kDesktopShare) {
          w = sw;
          h = sh;
          break;
        }
      }
    }
  }
  window_ = sdl::api().CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE);
  if (window_) renderer_ = sdl::api().CreateRenderer(window_, -1, 0);
  if (!window_ || !renderer_) {
    // The error text is copied before the cleanup calls, which could replace it. The cleanup is
    // done by hand because a destructor does not run when its constructor throws.
    const std::string error = std::string("cannot open a window: ") + sdl::api().GetError();
    if (renderer_) sdl::api().DestroyRenderer(renderer_);
    if (window_) sdl::api().DestroyWindow(window_);
    quitVideo();
    throw WindowError(error);
  }
  sdl::api().SetWindowMinimumSize(window_, kBaseWidth / 4, kBaseHeight / 4);
  // Characters arrive as SDL_TEXTINPUT events, which handle() relies on for ordinary typing.
  sdl::api().StartTextInput();
  if (options_.sound) sound_.add(std::make_unique<audio::SdlAudioSink>());
  exposed_ = true;
}

WindowHost::~WindowHost() {
  // Textures belong to the renderer and the renderer to the window, so they are destroyed in that
  // order, and video goes last.
  for (PhaseTexture& t : phases_) {
    if (t.texture) sdl::api().DestroyTexture(t.texture);
  }
  if (renderer_) sdl::api().DestroyRenderer(renderer_);
  if (window_) sdl::api().DestroyWindow(window_);
  quitVideo();
}

// --- presenting --------------------------------------------------------------

Rect WindowHost::shownArea() const {
  int ow = 0, oh = 0;
  sdl::api().GetRendererOutputSize(renderer_, &ow, &oh);
  return letterbox(ow, oh);
}

void WindowHost::windowPosition(int& x, int& y) const { sdl::api().GetWindowPosition(window_, &x, &y); }

// Collects what decides how a frame looks, so that comparing two keys replaces comparing pictures.
// Anything new that affects the drawing must be added here, or its changes will not reach the
// window.
WindowHost::FrameKey WindowHost::keyFor(pc::Machine& machine, uint64_t wall) const {
  FrameKey k;
  sdl::api().GetRendererOutputSize(renderer_, &k.outputW, &k.outputH);
  if (const pc::GraphicsSurface* s = machine.graphics()) {
    k.graphics = true;
    k.surface = s;
    // The pixels are not compared: a change to them shows up through the generation alone.
    k.generation = s->generation;
    k.blinking = std::find(s->blinks.begin(), s->blinks.end(), true) != s->blinks.end();
    // The phase is recorded only when something blinks, so a steady screen gives equal keys in
    // both phases and is not redrawn.
    k.blink = k.blinking && blinkLit(wall);
    return k;
  }
  const pc::TextView v = machine.textView();
  // Copied, because the key is kept and compared with later states of the page.
  k.cells.assign(v.cells.begin(), v.cells.end());
  k.columns = v.columns;
  k.rows = v.rows;
  k.cursorRow = v.cursorRow;
  k.cursorColumn = v.cursorColumn;
  k.cursorStart = v.cursorStart;
  k.cursorEnd = v.cursorEnd;
  k.cursorVisible = v.cursorVisible;
  k.cursor = v.cursorVisible && cursorLit(wall);
  // Only a page with blinking cells changes with the blink phase.
  constexpr uint8_t kBlinkBit = 0x80;
  // Cells are pairs of character and attribute bytes, so the attributes sit at odd indices. The
  // loop stops at the first blinking one.
  for (size_t i = 1; i < k.cells.size() && !k.blinking; i += 2) k.blinking = (k.cells[i] & kBlinkBit) != 0;
  k.blink = k.blinking && blinkLit(wall);
  const pc::MouseDriver::Pointer p = machine.mouse().pointer();
  k.pointer = p.visible && p.softwareCursor && machine.mouseInstalled();
  // The position of a pointer that is not drawn stays 0, so moving it causes no new frame.
  if (k.pointer) {
    k.pointerX = p.x;
    k.pointerY = p.y;
  }
  return k;
}

// Fills one phase slot, making its texture anew when the picture's size changes. If creating or
// locking fails, the slot stays invalid and the next draw that needs it tries again.
void WindowHost::upload(int slot, const uint8_t* indices, int width, int height, const Lut& lut) {
  PhaseTexture& t = phases_[static_cast<size_t>(slot)];
  if (width <= 0 || height <= 0) return;
  if (!t.texture || t.w != width || t.h != height) {
    if (t.texture) sdl::api().DestroyTexture(t.texture);
    t.texture =
        sdl::api().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    t.w = t.texture ? width : 0;
    t.h = t.texture ? height : 0;
    if (!t.texture) return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (sdl::api().LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) return;
  // SDL gives the pitch in bytes and may pad the rows; convertPicture wants it in pixels, so 2560
  // bytes become 640.
  convertPicture(std::span<const uint8_t>(indices, static_cast<size_t>(width) * static_cast<size_t>(height)), width,
                 height, lut, static_cast<uint32_t*>(pixels), static_cast<size_t>(pitch) / sizeof(uint32_t));
  sdl::api().UnlockTexture(t.texture);
  t.valid = true;
}

// Draws the current slot into the back buffer without presenting it, for both draw() and
// readFrame(). Clearing to black first is what makes the bars beside the picture.
void WindowHost::copyShown() {
  sdl::api().SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  sdl::api().RenderClear(renderer_);
  if (shown_ < 0) return;
  const PhaseTexture& t = phases_[static_cast<size_t>(shown_)];
  if (!t.texture || !t.valid) return;
  const Rect r = shownArea();
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  sdl::api().RenderCopy(renderer_, t.texture, nullptr, &dst);
}

void WindowHost::draw(pc::Machine& machine, const FrameKey& key) {
  // The pictures of the blink phases are kept while only the phase changes
  // (the cursor blinking at a prompt costs a copy, not a new picture).
  FrameKey content = key;
  content.blink = false;
  content.cursor = false;
  // The output size affects only where the texture is copied to, so resizing the window keeps the
  // pictures.
  content.outputW = content.outputH = 0;
  if (!(content == content_)) {
    for (PhaseTexture& t : phases_) t.valid = false;
    content_ = std::move(content);
  }
  const bool lit = !key.blinking || key.blink;
  // The two phases add up to an index from 0 to 3: lit attributes with a dark cursor give 2, with
  // a lit cursor 3. A screen without blinking counts as lit and so stays in slots 2 and 3.
  const int slot = (lit ? kBlinkLitSlot : 0) + (key.cursor ? kCursorLitSlot : 0);
  if (!phases_[static_cast<size_t>(slot)].valid) {
    if (const pc::GraphicsSurface* s = machine.graphics()) {
      upload(slot, s->pixels.data(), s->width, s->height, surfaceLut(*s, lit));
    } else {
      const pc::TextView v = machine.textView();
      image::RenderOptions o;
      o.blinkVisible = lit;
      o.drawCursor = key.cursor;
      const pc::MouseDriver::Pointer p = machine.mouse().pointer();
      if (key.pointer && v.columns > 0) {
        // Driver pixels to a character cell: at 80 columns a cell is 640 / 80 = 8 wide, so x 100
        // is column 12; at 40 columns it is 16 wide and x 100 is column 6. The minimum of 1 avoids
        // a division by zero beyond 640 columns.
        const int cellWidth = std::max(kDriverTextWidth / v.columns, 1);
        o.pointer = image::PointerOverlay{p.y / kDriverRowHeight, p.x / cellWidth, &machine.mouse()};
      }
      const image::IndexedImage picture = image::renderTextScreen(v, o);
      upload(slot, picture.pixels.data(), picture.width, picture.height, paletteLut(picture.palette));
    }
  }
  shown_ = slot;
  copyShown();
  sdl::api().RenderPresent(renderer_);
  ++frames_;
  if (!key.graphics && machine.mouseInstalled() && !key.pointer) ++framesWithoutPointer_;
}

void WindowHost::present(pc::Machine& machine, bool) {
  FrameKey key = keyFor(machine, hostMicros());
  // last_ must describe what is on the screen, since deadline() and screenChanged() work from it
  // too; it is replaced only after a draw.
  if (!exposed_ && presentedOnce_ && key == last_) return;
  draw(machine, key);
  last_ = std::move(key);
  presentedOnce_ = true;
  exposed_ = false;
}

bool WindowHost::readFrame(std::vector<uint32_t>& pixels, int& width, int& height) {
  // The back buffer is undefined after a present, so the frame is drawn
  // again (without presenting) and read from there.
  sdl::api().GetRendererOutputSize(renderer_, &width, &height);
  if (width <= 0 || height <= 0) return false;
  copyShown();
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return sdl::api().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                     width * static_cast<int>(sizeof(uint32_t))) == 0;
}

// --- input ---------------------------------------------------------------------

void WindowHost::handleMouse(pc::Machine& machine, int x, int y) {
  // Window coordinates to the renderer's output, which differ on screens
  // that scale windows.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  sdl::api().GetWindowSize(window_, &ww, &wh);
  sdl::api().GetRendererOutputSize(renderer_, &ow, &oh);
  if (ww > 0 && wh > 0) {
    // Multiplies before dividing to keep the precision: with a window 800 wide and an output of
    // 1600, x 100 becomes 200.
    x = static_cast<int>(static_cast<long>(x) * ow / ww);
    y = static_cast<int>(static_cast<long>(y) * oh / wh);
  }
  const Rect shown = shownArea();
  DriverPoint p;
  if (const pc::GraphicsSurface* s = machine.graphics()) {
    // The mode's virtual mouse screen can differ from the surface's size, which serves only when
    // the mode is not known.
    const auto info = graphics::modeInfo(s->mode);
    p = graphicsPointer(x, y, shown, info ? info->mouseWidth : s->width, info ? info->mouseHeight : s->height);
  } else {
    const pc::TextView v = machine.textView();
    p = textPointer(x, y, shown, v.columns, v.rows);
  }
  machine.mouse().hostMove(p.x, p.y);
}

// Turns one event into state. While the script runs, the mouse and the held modifiers are left
// alone, but typed keys are still queued for later.
void WindowHost::handle(pc::Machine& machine, const SDL_Event& e) {
  const bool mouse = options_.mouse && machine.mouseInstalled() && !scriptRunning();
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      // SDL sends SDL_QUIT when the last window closes, so this window's own close event is needed
      // when others are open.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED) {
        exposed_ = true;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint16_t mod = sdl::api().GetModState();
      // Done for releases as well as presses, so that the machine sees a modifier go up. A release
      // does nothing more.
      if (!scriptRunning()) machine.keyboard().setHeld(heldBits(mod));
      if (e.type == SDL_KEYUP) break;
      // Each press starts afresh; otherwise a key that sent no text would leave the flag set and
      // swallow the next key's character.
      suppressText_ = false;
      if (const auto pad = keypadKeyFor(e.key.keysym.sym); pad && (mod & KMOD_NUM) == 0) {
        // Num Lock off: the PC's keypad, Shift giving the digits. The
        // digit the system may also send as text is not typed twice.
        suppressText_ = true;
        const auto word = pc::translateKeypad(*pad, modifiersOf(mod));
        if (word && liveKeys_.size() < kMaxLiveKeys) liveKeys_.push_back(*word);
        break;
      }
      const auto key = pcKeyFor(e.key.keysym.sym, (mod & KMOD_NUM) != 0);
      if (!key) break;
      const pc::Modifiers m = modifiersOf(mod);
      if (typesText(*key) && !m.ctrl && !m.alt) break;  // its character comes as text
      // With Ctrl or Alt the key's code is queued here, so text the system may send for the same
      // press is dropped.
      if (typesText(*key)) suppressText_ = true;
      if (const auto word = pc::translate(*key, m); word && liveKeys_.size() < kMaxLiveKeys) liveKeys_.push_back(*word);
      break;
    }
    case SDL_TEXTINPUT:
      if (suppressText_) {
        suppressText_ = false;
        break;
      }
      // One event can carry several characters; those that find the queue full are dropped.
      for (const pc::KeyWord& k : keysForText(e.text.text)) {
        if (liveKeys_.size() < kMaxLiveKeys) liveKeys_.push_back(k);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouse) handleMouse(machine, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!mouse) break;
      // The position goes first, so that the driver sees the button change where it happened.
      handleMouse(machine, e.button.x, e.button.y);
      const uint8_t bit = e.button.button == SDL_BUTTON_LEFT     ? kLeftButton
                          : e.button.button == SDL_BUTTON_RIGHT  ? kRightButton
                          : e.button.button == SDL_BUTTON_MIDDLE ? kMiddleButton
                                                                 : uint8_t{0};
      // Left down gives 0x01, right down as well 0x03, left up again 0x02. Other buttons have bit
      // 0 and change nothing.
      buttons_ =
          e.type == SDL_MOUSEBUTTONDOWN ? static_cast<uint8_t>(buttons_ | bit) : static_cast<uint8_t>(buttons_ & ~bit);
      machine.mouse().hostButtons(buttons_);
      break;
    }
    default: break;
  }
}

// Empties SDL's queue. Mouse and modifier changes reach the machine at once, while keys stop in
// liveKeys_ until deliverLive().
void WindowHost::pump(pc::Machine& machine) {
  SDL_Event e;
  while (sdl::api().PollEvent(&e) == 1) handle(machine, e);
}

bool WindowHost::deliverLive(pc::Machine& machine) {
  if (scriptRunning()) return false;
  bool any = false;
  // A key leaves the queue only after the keyboard has taken it, so a refused key keeps its place
  // and the order holds.
  while (!liveKeys_.empty() && machine.keyboard().push(liveKeys_.front())) {
    liveKeys_.pop_front();
    any = true;
  }
  return any;
}

void WindowHost::throwIfClosed() const {
  if (quit_) throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
}

// --- pacing ------------------------------------------------------------------------

uint64_t WindowHost::wallMicros() const { return hostMicros(); }

// Events are read first, so a close among them ends the program in this same call, before more
// keys are delivered.
bool WindowHost::pump(pc::Machine& machine, bool read, bool poll) {
  if (read) pump(machine);
  if (poll) throwIfClosed();
  return deliverLive(machine);
}

bool WindowHost::wait(uint64_t micros) {
  if (micros == 0) return true;
  // With a null event pointer SDL leaves the event in its queue, where the next pump finds it. The
  // result is false when the time ran out.
  return sdl::api().WaitEventTimeout(nullptr, timeoutMs(micros)) == 1;
}

std::optional<uint64_t> WindowHost::deadline(pc::Machine&) const {
  // The next blink of what is on the screen.
  const uint64_t wall = hostMicros();
  std::optional<uint64_t> due;
  auto until = [&](uint64_t at) { due = due ? std::min(*due, at) : at; };
  // Tests cursorVisible, not the cursor's phase: a cursor in its dark half still needs a wake-up
  // to be lit again. With nothing blinking there is no deadline.
  if (last_.cursorVisible) until(nextPhaseChange(wall, kCursorHalfMicros));
  if (last_.blinking) until(nextPhaseChange(wall, kBlinkHalfMicros));
  return due;
}

bool WindowHost::screenChanged(pc::Machine& machine) { return !(keyFor(machine, hostMicros()) == last_); }

// --- the host interface ----------------------------------------------------------

void WindowHost::inputPoll(pc::Machine& machine, pc::PollKind kind) { pacer_.inputPoll(machine, kind); }

void WindowHost::timePassed(pc::Machine& machine) { pacer_.timePassed(machine); }

void WindowHost::waitUntil(pc::Machine& machine, uint64_t until) { pacer_.waitUntil(machine, until); }

void WindowHost::playTone(pc::Machine& machine, const pc::Tone& tone) {
  // The start time is read before the pacer gets the tone, so it does not depend on how the pacer
  // moves the clock.
  sound_.play(tone, machine.clock().now());
  pacer_.playTone(machine, tone);
}

void WindowHost::promptStarted(pc::Machine& machine) { pacer_.presentNow(machine, false); }

void WindowHost::programEnding(pc::Machine& machine) { pacer_.programEnding(machine); }

}  // namespace window
