// The window frontend: the picture conversion, letterbox, pointer mapping
// and key table without a display; then, under Xvfb, a real window that
// shows graphics and text screens (checked in a screenshot) and takes
// keys, mouse and the close button.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/window/keys.hpp"
#include "platform/frontends/window/picture.hpp"
#include "platform/frontends/window/window_host.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "tests/platform/frontends/xvfb_display.hpp"

extern char** environ;

// Under LeakSanitizer the leak check at exit is off for this program: SDL
// unloads the X11 libraries and Mesa its driver when they are done, so the
// small allocations they keep for the process's life are reported from
// "unknown modules" that no suppression can name.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

using window::DriverPoint;
using window::Rect;

// --- without a display ---------------------------------------------------------

TEST(WindowPicture, LetterboxKeepsFourThree) {
  const std::pair<std::pair<int, int>, Rect> cases[] = {
      {{640, 480}, {0, 0, 640, 480}},       {{800, 480}, {80, 0, 640, 480}}, {{640, 600}, {0, 60, 640, 480}},
      {{1920, 1080}, {240, 0, 1440, 1080}}, {{0, 0}, {0, 0, 0, 0}},          {{-5, 10}, {0, 0, 0, 0}},
  };
  for (const auto& [out, want] : cases) {
    EXPECT_EQ(window::letterbox(out.first, out.second), want) << out.first << "x" << out.second;
  }
}

TEST(WindowPicture, ConversionThroughThePaletteAndBlink) {
  pc::GraphicsSurface s;
  s.palette[0] = 0x000000;
  s.palette[2] = 0xAAAAAA;
  s.palette[3] = 0xFFFFFF;
  s.blinks[2] = true;
  const window::Lut lit = window::surfaceLut(s, true);
  const window::Lut dark = window::surfaceLut(s, false);
  EXPECT_EQ(lit[2], 0xFFAAAAAAu);
  EXPECT_EQ(dark[2], 0xFF000000u) << "the blinking attribute goes dark";
  EXPECT_EQ(dark[3], 0xFFFFFFFFu) << "the others stay";
  // Rows land at the pitch, the padding is left alone.
  const std::vector<uint8_t> indices{0, 2, 3, 3, 2, 0};
  std::vector<uint32_t> out(2 * 4, 0x12345678);
  window::convertPicture(indices, 3, 2, lit, out.data(), 4);
  EXPECT_EQ(out, (std::vector<uint32_t>{0xFF000000, 0xFFAAAAAA, 0xFFFFFFFF, 0x12345678, 0xFFFFFFFF, 0xFFAAAAAA,
                                        0xFF000000, 0x12345678}));
}

TEST(WindowPicture, BlinkPhases) {
  EXPECT_TRUE(window::blinkLit(0));
  EXPECT_FALSE(window::blinkLit(window::kBlinkHalfMicros));
  EXPECT_TRUE(window::blinkLit(2 * window::kBlinkHalfMicros + 5));
  EXPECT_FALSE(window::cursorLit(window::kCursorHalfMicros + 1));
  EXPECT_EQ(window::nextPhaseChange(10, 100), 100u);
  EXPECT_EQ(window::nextPhaseChange(100, 100), 200u);
}

TEST(WindowPicture, WindowPositionsToDriverPixels) {
  const Rect shown{80, 0, 640, 480};  // an 800x480 window
  struct Case {
    int x, y;
    bool text;
    int columns, rows;  // text; or the mouse's virtual screen for graphics
    DriverPoint want;
  };
  const Case cases[] = {
      {80, 0, true, 80, 25, {0, 0}},
      {80 + 100, 100, true, 80, 25, {96, 40}},
      {80 + 639, 479, true, 80, 25, {632, 192}},
      {5, 900, true, 80, 25, {0, 192}},  // outside: the nearest edge
      {80 + 100, 100, true, 40, 25, {96, 40}},
      {80 + 100, 100, false, 640, 480, {100, 100}},
      {80 + 100, 100, false, 640, 200, {100, 41}},
      {80 + 100, 100, false, 720, 348, {112, 72}},
  };
  for (const Case& c : cases) {
    const DriverPoint p = c.text ? window::textPointer(c.x, c.y, shown, c.columns, c.rows)
                                 : window::graphicsPointer(c.x, c.y, shown, c.columns, c.rows);
    EXPECT_EQ(p, c.want) << c.x << "," << c.y << (c.text ? " text " : " graphics ") << c.columns << "x" << c.rows
                         << " gave " << p.x << "," << p.y;
  }
}

TEST(WindowKeys, SdlKeysToPcKeys) {
  using pc::PcKey;
  const std::pair<SDL_Keycode, std::optional<PcKey>> cases[] = {
      {SDLK_a, PcKey::A},           {SDLK_z, PcKey::Z},
      {SDLK_0, PcKey::Digit0},      {SDLK_9, PcKey::Digit9},
      {SDLK_F1, PcKey::F1},         {SDLK_F12, PcKey::F12},
      {SDLK_RETURN, PcKey::Enter},  {SDLK_KP_ENTER, PcKey::Enter},
      {SDLK_ESCAPE, PcKey::Escape}, {SDLK_PAGEDOWN, PcKey::PgDn},
      {SDLK_DELETE, PcKey::Del},    {SDLK_SLASH, PcKey::Slash},
      {SDLK_KP_8, PcKey::Up},       {SDLK_KP_PERIOD, PcKey::Del},
      {SDLK_F13, std::nullopt},     {SDLK_LSHIFT, std::nullopt},
      {SDLK_KP_PLUS, std::nullopt},
  };
  for (const auto& [sym, want] : cases) EXPECT_EQ(window::pcKeyFor(sym, false), want) << SDL_GetKeyName(sym);
  EXPECT_EQ(window::pcKeyFor(SDLK_KP_8, true), std::nullopt) << "with Num Lock the keypad types digits";
  EXPECT_TRUE(window::typesText(PcKey::Q));
  EXPECT_TRUE(window::typesText(PcKey::Space));
  EXPECT_TRUE(window::typesText(PcKey::Quote));
  EXPECT_FALSE(window::typesText(PcKey::Enter));
  EXPECT_FALSE(window::typesText(PcKey::F5));
  EXPECT_EQ(window::heldBits(KMOD_RSHIFT | KMOD_LCTRL), pc::shift::kRightShift | pc::shift::kCtrl);
  EXPECT_EQ(window::heldBits(KMOD_RALT | KMOD_NUM), pc::shift::kAlt);
}

// With Num Lock off the window gives the keypad the PC's results: Shift
// with KP1 types '1' with the keypad's scan code.
TEST(WindowKeys, TheKeypadWithNumLockOff) {
  using pc::KeypadKey;
  EXPECT_EQ(window::keypadKeyFor(SDLK_KP_1), KeypadKey::KP1);
  EXPECT_EQ(window::keypadKeyFor(SDLK_KP_0), KeypadKey::KP0);
  EXPECT_EQ(window::keypadKeyFor(SDLK_KP_PERIOD), KeypadKey::Point);
  EXPECT_EQ(window::keypadKeyFor(SDLK_KP_ENTER), std::nullopt);
  EXPECT_EQ(window::keypadKeyFor(SDLK_1), std::nullopt);
  const auto shifted = pc::translateKeypad(KeypadKey::KP1, window::modifiersOf(KMOD_LSHIFT));
  ASSERT_TRUE(shifted);
  EXPECT_EQ(shifted->word(), 0x4F31);
  EXPECT_EQ(pc::translateKeypad(KeypadKey::KP1, window::modifiersOf(KMOD_NONE))->word(), 0x4F00);
}

TEST(WindowKeys, TypedTextGetsTheScanCodeOfItsKey) {
  const auto keys = window::keysForText(
      "aA!\xC3\xA9\xE2\x82\xAC\xFF"
      "1");
  const std::vector<pc::KeyWord> want{{'a', 0x1E}, {'A', 0x1E}, {'!', 0x02}, {0x82, 0}, {'1', 0x02}};
  EXPECT_EQ(keys, want) << "the euro sign has no CP437 code and a stray byte is skipped";
}

// --- in a window, under Xvfb ------------------------------------------------------

// Starts a private X server for the tests and ends it after them.
class XvfbWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    // -noreset: a server left by its last client resets, and a window
    // opened meanwhile finds no display.
    std::vector<std::string> args{"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                  "1024x768x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      server_ = 0;
      return;
    }
    // Xvfb writes the display number it found free once it is ready.
    constexpr int kStartMs = 10000;
    const std::string number = xvfb_test::readDisplayNumber(fds[0], kStartMs);
    close(fds[0]);
    if (number.empty()) {
      TearDownTestSuite();
      return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  static void TearDownTestSuite() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
      server_ = 0;
    }
  }
  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "Xvfb is not installed (or did not start): the window is not tested";
  }

  static pc::MachineConfig realClock(pc::AdapterKind adapter = pc::AdapterKind::Vga) {
    pc::MachineConfig c;
    c.adapter = adapter;
    c.clock = pc::Clock::Kind::Real;
    return c;
  }
  // The window on the test's own server; on failure, why (in lastError_).
  static std::unique_ptr<window::WindowHost> openWindow() {
    try {
      return std::make_unique<window::WindowHost>(options());
    } catch (const window::WindowError& e) {
      lastError_ = e.what();
      return nullptr;
    }
  }
  static inline std::string lastError_;
  static window::WindowOptions options() {
    window::WindowOptions o;
    o.title = "window test";
    o.sound = false;
    o.width = 640;
    o.height = 480;
    return o;
  }

  // The window's pixels as the X server shows them (xwd and convert), or
  // as the renderer reads them back where those tools are missing.
  struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
  };
  static std::optional<Shot> screenshot(window::WindowHost& host) {
    if (std::system("command -v xwd >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") == 0) {
      int wx = 0, wy = 0;
      host.windowPosition(wx, wy);
      const std::string cmd = "xwd -root -silent -display " + display_ + " | convert xwd:- ppm:-";
      FILE* p = popen(cmd.c_str(), "r");
      if (!p) return std::nullopt;
      // The PPM header: P6, width, height, maximum, with # comments between.
      auto field = [p]() {
        int c = std::fgetc(p);
        for (;;) {
          while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = std::fgetc(p);
          if (c != '#') break;
          while (c != '\n' && c != EOF) c = std::fgetc(p);
        }
        std::string v;
        while (c != EOF && c != ' ' && c != '\n' && c != '\r' && c != '\t') {
          v += static_cast<char>(c);
          c = std::fgetc(p);
        }
        return v;  // the one white-space byte after it is taken too
      };
      const bool p6 = field() == "P6";
      const int w = std::atoi(field().c_str());
      const int h = std::atoi(field().c_str());
      const int max = std::atoi(field().c_str());
      const int got = p6 && w >= 640 && h >= 480 ? 3 : 0;
      std::vector<uint8_t> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
      const size_t n = got == 3 ? std::fread(bytes.data(), 1, bytes.size(), p) : 0;
      pclose(p);
      if (got != 3 || max != 255 || n != bytes.size()) return std::nullopt;
      Shot s;
      s.width = 640;
      s.height = 480;
      for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
          const size_t i = (static_cast<size_t>(y + wy) * static_cast<size_t>(w) + static_cast<size_t>(x + wx)) * 3;
          s.rgb.push_back((uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2]);
        }
      }
      return s;
    }
    Shot s;
    std::vector<uint32_t> argb;
    if (!host.readFrame(argb, s.width, s.height)) return std::nullopt;
    for (uint32_t v : argb) s.rgb.push_back(v & 0xFFFFFF);
    return s;
  }
  // Presents and waits until the X server shows the expected colour at a
  // probe point (drawing reaches the server asynchronously).
  static std::optional<Shot> shotWhen(window::WindowHost& host, pc::Machine& m, int x, int y, uint32_t rgb) {
    std::optional<Shot> s;
    for (int attempt = 0; attempt < 30; ++attempt) {
      host.pump(m);
      host.present(m, true);
      s = screenshot(host);
      if (s && s->at(x, y) == rgb) return s;
      SDL_Delay(100);
    }
    return s;
  }

  static inline pid_t server_ = 0;
  static inline std::string display_;
};

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%06X", v);
  return b;
}

TEST_F(XvfbWindow, ShowsGraphicsAtFourThreeAndTextInTheAdaptersFont) {
  auto opened = openWindow();
  ASSERT_TRUE(opened) << "the window did not open on the test's own server " << display_ << ": " << lastError_;
  window::WindowHost& host = *opened;
  pc::Machine m(realClock(), host);
  graphics::Graphics g(m);

  // 640x480: one pixel to one pixel.
  ASSERT_TRUE(g.setMode(12));
  g.filledBox(graphics::Coord{0, 0}, graphics::Coord{319, 239}, 4);
  g.filledBox(graphics::Coord{320, 240}, graphics::Coord{639, 479}, 14);
  auto s = shotWhen(host, m, 100, 100, 0xAA0000);
  ASSERT_TRUE(s);
  EXPECT_EQ(hex(s->at(100, 100)), "AA0000");
  EXPECT_EQ(hex(s->at(319, 239)), "AA0000");
  EXPECT_EQ(hex(s->at(320, 240)), "FFFF55");
  EXPECT_EQ(hex(s->at(500, 400)), "FFFF55");
  EXPECT_EQ(hex(s->at(500, 100)), "000000");

  // 640x350 stretched to 480 lines: the top half of the screen (175 lines)
  // fills the top 240 lines of the window.
  ASSERT_TRUE(g.setMode(9));
  g.filledBox(graphics::Coord{0, 0}, graphics::Coord{639, 174}, 2);
  s = shotWhen(host, m, 10, 100, 0x00AA00);
  ASSERT_TRUE(s);
  EXPECT_EQ(hex(s->at(10, 236)), "00AA00");
  EXPECT_EQ(hex(s->at(10, 244)), "000000");

  // 640x200: line 100 is the middle of the window.
  ASSERT_TRUE(g.setMode(2));
  g.filledBox(graphics::Coord{0, 100}, graphics::Coord{639, 199}, 1);
  s = shotWhen(host, m, 10, 300, 0xFFFFFF);
  ASSERT_TRUE(s);
  EXPECT_EQ(hex(s->at(10, 236)), "000000");
  EXPECT_EQ(hex(s->at(10, 244)), "FFFFFF");

  // The text screen: 80x25 cells of 8x16 (640x400) shown at 4:3, so a cell
  // row is 19.2 window lines. A full block in yellow on blue, then a blank
  // on red.
  ASSERT_TRUE(g.setMode(0));
  const uint32_t page = m.textPageAddress(0);
  m.memory().write8(page + 0, 0xDB);
  m.memory().write8(page + 1, 0x1E);
  m.memory().write8(page + 2, ' ');
  m.memory().write8(page + 3, 0x40);
  s = shotWhen(host, m, 12, 6, 0xAA0000);
  ASSERT_TRUE(s);
  EXPECT_EQ(hex(s->at(3, 6)), "FFFF55");
  EXPECT_EQ(hex(s->at(12, 6)), "AA0000");
  EXPECT_EQ(hex(s->at(20, 6)), "000000");
  EXPECT_EQ(hex(s->at(3, 30)), "000000");

  // A wider window: black bars left and right, the picture in the middle.
  SDL_SetWindowSize(host.sdlWindow(), 800, 480);
  host.pump(m);
  EXPECT_EQ(host.shownArea(), (Rect{80, 0, 640, 480}));
}

TEST_F(XvfbWindow, KeysMouseAndClosing) {
  auto opened = openWindow();
  ASSERT_TRUE(opened) << "the window did not open on the test's own server " << display_ << ": " << lastError_;
  window::WindowHost& host = *opened;
  pc::Machine m(realClock(), host);
  pc::Keyboard& kb = m.keyboard();
  kb.flush();
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  auto text = [&](const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    push(e);
  };
  auto key = [&](SDL_EventType type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    push(e);
  };
  // Typed characters and a function key; then Alt+F (its text is not
  // typed too). The host reads the modifiers when it takes the events.
  text("a");
  text("\xC3\xA9");
  key(SDL_KEYDOWN, SDLK_F1);
  m.pollInput(pc::PollKind::Keyboard);
  SDL_SetModState(KMOD_LALT);
  key(SDL_KEYDOWN, SDLK_f);
  text("f");
  m.pollInput(pc::PollKind::Keyboard);
  EXPECT_EQ(kb.held() & pc::shift::kAlt, pc::shift::kAlt) << "Alt is held";
  std::vector<uint16_t> got;
  while (auto k = kb.pop()) got.push_back(k->word());
  EXPECT_EQ(got, (std::vector<uint16_t>{0x1E61, 0x0082, 0x3B00, 0x2100}));
  SDL_SetModState(KMOD_NONE);
  key(SDL_KEYUP, SDLK_LALT);
  m.pollInput(pc::PollKind::Keyboard);
  EXPECT_EQ(kb.held(), 0) << "the release is seen";

  // The mouse in driver pixels: text cells of 8, then the graphics screen's own.
  {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 100;
    push(e);
    m.pollInput(pc::PollKind::Mouse);
    EXPECT_EQ(m.mouse().pointer().x, 96);
    EXPECT_EQ(m.mouse().pointer().y, 40);
  }
  graphics::Graphics g(m);
  ASSERT_TRUE(g.setMode(12));
  {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 123;
    e.button.y = 321;
    push(e);
    m.pollInput(pc::PollKind::Mouse);
    EXPECT_EQ(m.mouse().pointer().x, 123);
    EXPECT_EQ(m.mouse().pointer().y, 321);
    EXPECT_EQ(m.mouse().buttons(), 1);
  }

  // Closing the window ends the program at the next poll, normally.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  try {
    m.pollInput(pc::PollKind::Keyboard);
    ADD_FAILURE() << "the poll after closing should end the program";
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, pc::ExitStatus::Normal);
  }
}

// The key script's end falls due 30 ms after its last key, and only an
// input poll ends the program: the menus read a key, look at the mouse and
// then act on the key, perhaps with a wait, and all of that happens first.
TEST_F(XvfbWindow, TheScriptsEndComesAtAnInputPollAndNeverInAWait) {
  window::WindowOptions o = options();
  auto parsed = script::parseKeyScript("a{end}", false);
  ASSERT_TRUE(std::holds_alternative<std::vector<script::ScriptEvent>>(parsed));
  o.script = std::get<std::vector<script::ScriptEvent>>(std::move(parsed));
  std::unique_ptr<window::WindowHost> opened;
  try {
    opened = std::make_unique<window::WindowHost>(std::move(o));
  } catch (const window::WindowError& e) {
    FAIL() << "the window did not open on the test's own server " << display_ << ": " << e.what();
  }
  window::WindowHost& host = *opened;
  pc::Machine m(realClock(), host);
  m.keyboard().flush();
  std::optional<pc::KeyWord> key;
  for (int i = 0; i < 1000 && !key; ++i) {
    m.pollInput(pc::PollKind::Keyboard);
    key = m.keyboard().pop();
  }
  ASSERT_TRUE(key) << "the scripted key never came";
  EXPECT_EQ(key->ascii, 'a');
  EXPECT_NO_THROW(m.pollInput(pc::PollKind::Mouse)) << "the mouse is looked at before the key is acted on";
  EXPECT_NO_THROW(m.waitMicros(200'000)) << "acting on the key may take a wait";
  // The next keyboard poll finds nothing and arms the end, which is long
  // due; the poll after it ends the program (a poll that blocks looks at
  // the script again, so that may be the same call).
  EXPECT_THROW(
      {
        m.pollInput(pc::PollKind::Keyboard);
        m.pollInput(pc::PollKind::Keyboard);
      },
      pc::ProgramExit)
      << "the end came at no keyboard poll";
}

// A menu at rest that repaints its bar at every pass (hide the pointer,
// paint the bar in the item colour and again in the highlight colour, show
// the pointer, poll): the window presents almost nothing, and never a
// frame without the pointer.
TEST_F(XvfbWindow, AtRestPresentsAlmostNothingAndAlwaysWithThePointer) {
  auto opened = openWindow();
  ASSERT_TRUE(opened) << "the window did not open on the test's own server " << display_ << ": " << lastError_;
  window::WindowHost& host = *opened;
  pc::Machine m(realClock(), host);
  auto mouse = [&](uint16_t function) {
    pc::Registers r;
    r.ax.x = function;
    m.interrupt(pc::vec::kMouse, r);
  };
  mouse(pc::mouse_fn::kReset);
  mouse(pc::mouse_fn::kShow);
  m.pollInput(pc::PollKind::Mouse);
  // A menu hides the blinking cursor.
  pc::Registers cursor = pc::Registers::withAh(0x01);
  cursor.cx.x = 0x2000;
  m.interrupt(pc::vec::kVideo, cursor);
  auto paintBar = [&](uint8_t attribute) {
    constexpr int kBarRow = 8, kBarFrom = 20, kBarCells = 30;
    for (int c = kBarFrom; c < kBarFrom + kBarCells; ++c) {
      m.memory().write8(m.textPageAddress(0) + static_cast<uint32_t>((kBarRow * 80 + c) * 2 + 1), attribute);
    }
    m.chargeDrawing(kBarCells);
  };
  auto pass = [&] {
    mouse(pc::mouse_fn::kHide);
    paintBar(0x17);
    paintBar(0x71);
    mouse(pc::mouse_fn::kShow);
    m.pollInput(pc::PollKind::Keyboard);
    m.pollInput(pc::PollKind::Mouse);
  };
  // The window is mapped and exposed at the start, which rightly asks for
  // a few frames.
  const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < settled) pass();
  const uint64_t before = host.framesPresented();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) pass();
  EXPECT_LE(host.framesPresented() - before, 3u) << "frames presented over 2 s at rest";
  EXPECT_EQ(host.framesWithoutPointer(), 0u) << "frames that showed the pointer gone";
}

TEST_F(XvfbWindow, PresentsOnlyWhatChangedAndNeverOnADrawingCall) {
  auto opened = openWindow();
  ASSERT_TRUE(opened) << "the window did not open on the test's own server " << display_ << ": " << lastError_;
  window::WindowHost& host = *opened;
  // Without pacing, so the drawing below spends no emulated time (paced
  // drawing time is a moment to present, as waits are).
  pc::MachineConfig config = realClock();
  config.speed = 0;
  pc::Machine m(config, host);
  graphics::Graphics g(m);
  ASSERT_TRUE(g.setMode(12));
  // Let the window settle: it is mapped and exposed at the start, which
  // rightly asks for frames; wait until a few rounds bring none.
  int quiet = 0;
  for (int i = 0; i < 100 && quiet < 4; ++i) {
    const uint64_t frames = host.framesPresented();
    SDL_Delay(30);
    host.pump(m);
    host.present(m, true);
    quiet = host.framesPresented() == frames ? quiet + 1 : 0;
  }
  ASSERT_EQ(quiet, 4) << "the window kept asking to be drawn";
  const uint64_t before = host.framesPresented();
  for (int i = 0; i < 200; ++i) g.line(graphics::Coord{0, double(i)}, graphics::Coord{639, double(i)}, i % 16);
  EXPECT_EQ(host.framesPresented(), before) << "drawing alone presents nothing";
  SDL_Delay(20);
  m.pollInput(pc::PollKind::Keyboard);
  EXPECT_EQ(host.framesPresented(), before + 1) << "the poll shows the drawing";
  SDL_Delay(20);
  m.pollInput(pc::PollKind::Keyboard);
  EXPECT_EQ(host.framesPresented(), before + 1) << "nothing changed: no frame";
}

}  // namespace
