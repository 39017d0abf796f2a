// A small graphical program for the terminal's pictures, until the chart
// demonstration exists: through the launcher (as a graphical program, so
// the launcher picks the window, the terminal or a refusal as it would for
// the charts), it selects a graphics screen, draws eight colour bars across
// the top half, a circle and a line of text, and waits for keys:
//
//   Escape       ends the program
//   t            goes back to the text screen (then any key ends)
//   any other    draws the bars again in the opposite order
//
//   terminal_graphics_demo [PLATFORM OPTIONS] [MODE]    (MODE 12 by default)
//
// The end-to-end test runs it in xterm under Xvfb and looks at the bars.
#include <array>
#include <charconv>
#include <string>

#include "platform/frontends/launcher/launcher.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"

namespace {

constexpr int kDefaultMode = 12;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kReadKey = 0x00;
constexpr uint8_t kKeyWaiting = 0x01;
constexpr int kWhite = 15;
constexpr int kCircleDivisor = 5;

// Red, green, blue, yellow, cyan, magenta, white, bright red: the test
// knows them in this order.
constexpr std::array<int, 8> kBars{4, 2, 1, 14, 11, 13, 15, 12};

void draw(graphics::Graphics& g, bool reversed) {
  g.cls();
  const int w = g.width();
  const int h = g.height();
  const int bar = w / static_cast<int>(kBars.size());
  for (size_t i = 0; i < kBars.size(); ++i) {
    const int colour = kBars[reversed ? kBars.size() - 1 - i : i];
    const int left = static_cast<int>(i) * bar;
    g.filledBox({static_cast<double>(left), 0}, {static_cast<double>(left + bar - 1), static_cast<double>(h / 2 - 1)},
                colour);
  }
  g.circle({w / 2.0, h * 3.0 / 4}, static_cast<double>(h / kCircleDivisor), kWhite);
  g.setColours(kWhite, 0);
  g.locate(g.info()->textRows - 1, 2);
  g.print(reversed ? "Bars reversed. Esc ends, t for text." : "Colour bars. Esc ends, t for text.", false);
}

// INT 16h: waits for a key (polling, as a menu does) and returns its
// character.
uint8_t readKey(pc::Machine& m) {
  for (;;) {
    pc::Registers r;
    r.ax.setHi(kKeyWaiting);
    m.interrupt(pc::vec::kKeyboard, r);
    if (r.zero) continue;
    r = pc::Registers{};
    r.ax.setHi(kReadKey);
    m.interrupt(pc::vec::kKeyboard, r);
    return r.ax.lo();
  }
}

}  // namespace

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "terminal_graphics_demo";
  info.module = "GFXDEMO";
  info.summary = "Colour bars on a graphics screen; a key draws them again, Esc ends.";
  info.arguments = "[MODE]";
  info.graphical = true;
  return launcher::run(argc, argv, info, [&](launcher::Context& ctx) {
    int mode = kDefaultMode;
    if (!ctx.commandLine.empty()) {
      const auto [end, ec] =
          std::from_chars(ctx.commandLine.data(), ctx.commandLine.data() + ctx.commandLine.size(), mode);
      if (ec != std::errc() || end != ctx.commandLine.data() + ctx.commandLine.size()) {
        throw pc::ProgramExit{pc::ExitStatus::Usage, "terminal_graphics_demo: MODE is a screen mode number"};
      }
    }
    graphics::Graphics g(ctx.machine);
    if (!g.setMode(mode)) throw pc::ProgramExit{pc::ExitStatus::Usage, "terminal_graphics_demo: no such mode here"};
    bool reversed = false;
    draw(g, reversed);
    for (;;) {
      const uint8_t key = readKey(ctx.machine);
      if (key == kEscape) return;
      if (key == 't') {
        g.setMode(graphics::kTextMode);
        ctx.machine.teletype("Back in text mode. A key ends.\r\n");
        readKey(ctx.machine);
        return;
      }
      reversed = !reversed;
      draw(g, reversed);
    }
  });
}
