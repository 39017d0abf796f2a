// A small program for the terminal frontend, until the real programs
// exist: it writes CP437 text in several colours straight into the
// emulated video memory, shows the cursor, and then, like a menu, polls
// the keyboard (INT 16h) and the mouse (INT 33h) in a loop, echoing every
// key and the pointer's cell. Escape ends it. F9 makes it wait two
// seconds after its next look at the mouse, as a menu waits while it acts
// on a key. The end-to-end test drives it in tmux, and
// bench/terminal_idle.sh measures its idle CPU.
//
//   terminal_demo [--keys=SCRIPT] [--no-mouse] [--adapter=NAME] [--crash]
//
// With --crash, F10 writes a line to standard error and crashes the
// program (SIGSEGV), to show that the terminal comes back even then.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/terminal/terminal_host.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"

namespace {

constexpr uint8_t kTitle = 0x1F;   // bright white on blue
constexpr uint8_t kFrame = 0x1E;   // yellow on blue
constexpr uint8_t kText = 0x07;    // grey on black
constexpr uint8_t kBright = 0x0F;  // white on black
constexpr uint8_t kBlink = 0x8C;   // blinking bright red
constexpr uint8_t kEscape = 27;
constexpr uint8_t kF9Scan = 67;
constexpr uint8_t kF10Scan = 68;
constexpr uint64_t kF9WaitMicros = 2'000'000;
constexpr int kColumns = 80;

constexpr int kEchoRow = 12;  // 0-based rows of the lines the loop updates
constexpr int kKeyRow = 13;
constexpr int kMouseRow = 14;
constexpr int kWaitRow = 15;
constexpr int kTypedColumn = 8;

class Screen {
 public:
  explicit Screen(pc::Machine& m) : m_(m), base_(m.textPageAddress(0)) {}

  void put(int row, int column, uint8_t character, uint8_t attribute) {
    const uint32_t at = base_ + static_cast<uint32_t>((row * kColumns + column) * 2);
    m_.memory().write8(at, character);
    m_.memory().write8(at + 1, attribute);
  }
  void text(int row, int column, std::string_view s, uint8_t attribute) {
    for (char c : s) put(row, column++, static_cast<uint8_t>(c), attribute);
  }
  void clearLine(int row, int from, uint8_t attribute) {
    for (int c = from; c < kColumns; ++c) put(row, c, ' ', attribute);
  }

 private:
  pc::Machine& m_;
  uint32_t base_;
};

void setCursor(pc::Machine& m, int row, int column) {
  pc::Registers r;
  r.ax.setHi(0x02);
  r.bx.setHi(0);
  r.dx.set(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  m.interrupt(pc::vec::kVideo, r);
}

void drawScreen(pc::Machine& m) {
  Screen s(m);
  // A double-line box with a title.
  s.put(0, 0, 0xC9, kFrame);
  s.put(0, kColumns - 1, 0xBB, kFrame);
  for (int c = 1; c < kColumns - 1; ++c) s.put(0, c, 0xCD, kFrame);
  s.text(0, 30, " Terminal frontend ", kTitle);
  for (int r = 1; r <= 3; ++r) {
    s.put(r, 0, 0xBA, kFrame);
    s.put(r, kColumns - 1, 0xBA, kFrame);
    for (int c = 1; c < kColumns - 1; ++c) s.put(r, c, ' ', kTitle);
  }
  s.put(4, 0, 0xC8, kFrame);
  s.put(4, kColumns - 1, 0xBC, kFrame);
  for (int c = 1; c < kColumns - 1; ++c) s.put(4, c, 0xCD, kFrame);
  s.text(2, 3, "CP437 on the PC screen: \x01\x02\x03\x04\x05\x06 \xB0\xB1\xB2\xDB \x9B\x9C\x9D \xE0\xE1\xE2\xE3",
         kTitle);

  // Every code 0-255, 64 to a row; code 0 shows as a blank.
  for (int code = 0; code < 256; ++code) s.put(6 + code / 64, 8 + code % 64, static_cast<uint8_t>(code), kText);
  // The 16 foreground colours on black, then the 8 backgrounds.
  for (int colour = 0; colour < 16; ++colour) s.put(10, 8 + colour, 0xDB, static_cast<uint8_t>(colour));
  for (int colour = 0; colour < 8; ++colour) s.put(10, 30 + colour, ' ', static_cast<uint8_t>(colour << 4));
  s.text(10, 42, "blink", kBlink);

  s.text(kEchoRow, 0, "Typed:", kBright);
  s.text(kKeyRow, 0, "Key:    none", kText);
  s.text(kMouseRow, 0, "Mouse:  none", kText);
  s.text(16, 0, "Type keys; Esc ends.", kText);
  setCursor(m, kEchoRow, kTypedColumn);
}

int run(pc::Machine& m, bool crashOnF10) {
  drawScreen(m);
  Screen s(m);
  pc::Registers r;
  r.ax.x = 0;  // mouse reset, then show the pointer
  m.interrupt(pc::vec::kMouse, r);
  r = pc::Registers{};
  r.ax.x = 1;
  m.interrupt(pc::vec::kMouse, r);

  int typed = 0;
  bool waitAfterMouse = false;
  uint16_t lastX = 0xFFFF, lastY = 0xFFFF, lastButtons = 0xFFFF;
  for (;;) {
    pc::Registers k;
    k.ax.setHi(0x01);  // is a key waiting?
    m.interrupt(pc::vec::kKeyboard, k);
    if (!k.zero) {
      k = pc::Registers{};
      k.ax.setHi(0x00);
      m.interrupt(pc::vec::kKeyboard, k);
      const uint8_t ascii = k.ax.lo();
      const uint8_t scan = k.ax.hi();
      if (ascii == kEscape) return 0;
      if (crashOnF10 && ascii == 0 && scan == kF10Scan) {
        std::fprintf(stderr, "terminal_demo: crashing on request\n");
        std::raise(SIGSEGV);
      }
      if (ascii == 0 && scan == kF9Scan) {
        waitAfterMouse = true;
        s.clearLine(kWaitRow, 0, kText);
        s.text(kWaitRow, 0, "Waiting", kText);
      }
      char line[64];
      std::snprintf(line, sizeof line, "char %u scan %u flags %02X", ascii, scan, m.bios().shiftFlags());
      s.clearLine(kKeyRow, kTypedColumn, kText);
      s.text(kKeyRow, kTypedColumn, line, kText);
      if (ascii >= 32 && typed < kColumns - kTypedColumn - 1) {
        s.put(kEchoRow, kTypedColumn + typed++, ascii, kBright);
        setCursor(m, kEchoRow, kTypedColumn + typed);
      }
    }
    pc::Registers mouse;
    mouse.ax.x = 3;  // position and buttons
    m.interrupt(pc::vec::kMouse, mouse);
    if (mouse.cx.x != lastX || mouse.dx.x != lastY || mouse.bx.x != lastButtons) {
      lastX = mouse.cx.x;
      lastY = mouse.dx.x;
      lastButtons = mouse.bx.x;
      char line[64];
      std::snprintf(line, sizeof line, "row %d col %d buttons %d", lastY / 8 + 1, lastX / 8 + 1, lastButtons);
      s.clearLine(kMouseRow, kTypedColumn, kText);
      s.text(kMouseRow, kTypedColumn, line, kText);
    }
    if (waitAfterMouse) {
      waitAfterMouse = false;
      m.waitMicros(kF9WaitMicros);
      s.clearLine(kWaitRow, 0, kText);
      s.text(kWaitRow, 0, "Waited", kText);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  terminal::TerminalOptions options;
  options.programName = "terminal_demo";
  pc::MachineConfig config;
  config.clock = pc::Clock::Kind::Real;
  bool crash = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 7) == "--keys=") {
      auto parsed = script::parseKeyScript(arg.substr(7), false);
      if (const auto* error = std::get_if<script::ScriptError>(&parsed)) {
        std::fprintf(stderr, "terminal_demo: --keys: %s\n", error->text().c_str());
        return 2;
      }
      options.script = std::get<std::vector<script::ScriptEvent>>(std::move(parsed));
    } else if (arg == "--crash") {
      crash = true;
    } else if (arg == "--no-mouse") {
      options.mouse = false;
      config.mouse = false;
    } else if (arg.substr(0, 10) == "--adapter=") {
      const auto kind = pc::adapterFromName(arg.substr(10));
      if (!kind) {
        std::fprintf(stderr, "terminal_demo: unknown adapter %s\n", argv[i] + 10);
        return 2;
      }
      config.adapter = *kind;
    } else {
      std::fprintf(stderr, "usage: terminal_demo [--keys=SCRIPT] [--no-mouse] [--adapter=NAME] [--crash]\n");
      return 2;
    }
  }
  std::string why;
  if (!terminal::terminalAvailable(&why)) {
    std::fprintf(stderr, "terminal_demo: no terminal to show the screen on (%s)\n", why.c_str());
    return 2;
  }
  int status = 0;
  terminal::TerminalHost host(std::move(options));
  pc::Machine machine(config, host);
  try {
    status = run(machine, crash);
  } catch (const pc::ProgramExit& e) {
    status = static_cast<int>(e.status);
    if (!e.message.empty()) std::fprintf(stderr, "%s\n", e.message.c_str());
  }
  host.programEnding(machine);
  host.shutdown();
  return status;
}
