// Asks the terminal it runs in what the terminal frontend asks at start
// (the kitty keyboard flags, synchronized update, the pictures and the
// cell size, then the device attributes) and writes, one per line, what
// the frontend's own parser and detector make of the answers:
//
//   kitty-keyboard yes|no
//   synchronized-update yes|no
//   pictures kitty|sixel|none
//   cell WxH
//
// The end-to-end tests in real terminals run it to back the table of what
// works where (docs/terminal.md).
//
//   terminal_probe FILE
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/frontends/terminal/graphics_detect.hpp"
#include "platform/frontends/terminal/input_parser.hpp"
#include "platform/frontends/terminal/tty.hpp"

namespace {

uint64_t nowMicros() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_probe FILE\n");
    return 2;
  }
  constexpr uint64_t kPatienceMicros = 2'000'000;
  constexpr int kSyncMode = 2026;
  bool kitty = false, sync = false;
  terminal::GraphicsDetector detector;
  {
    terminal::TtySession tty;
    const auto [rows, columns] = tty.size();
    const auto [pixelWidth, pixelHeight] = tty.pixelSize();
    detector.setWindowSize(rows, columns, pixelWidth, pixelHeight);
    // The host's own queries first, then the pictures' (which end with
    // the device attributes, answered last by every terminal).
    tty.enter(std::string("\x1b[?u\x1b[?2026$p") + terminal::graphicsQueries(), "");
    terminal::ParserOptions options;
    options.graphicsReplies = true;
    terminal::InputParser parser(options);
    std::vector<uint8_t> bytes;
    std::vector<terminal::InputEvent> events;
    const uint64_t until = nowMicros() + kPatienceMicros;
    while (!detector.complete() && nowMicros() < until) {
      tty.wait(until - nowMicros());
      bytes.clear();
      if (!tty.readAvailable(bytes)) break;
      events.clear();
      parser.feed(bytes, nowMicros(), events);
      for (const terminal::InputEvent& e : events) {
        detector.observe(e);
        if (std::holds_alternative<terminal::KittyFlagsReply>(e)) kitty = true;
        if (const auto* m = std::get_if<terminal::ModeReply>(&e); m != nullptr && m->mode == kSyncMode) {
          sync = m->value == 1 || m->value == 2;  // set or reset: the terminal has it
        }
      }
    }
    tty.leave();
  }
  const terminal::GraphicsProtocol p = detector.protocol(std::nullopt);
  const terminal::CellSize cell = detector.cellSize();
  std::ofstream out(argv[1]);
  out << "kitty-keyboard " << (kitty ? "yes" : "no") << "\n"
      << "synchronized-update " << (sync ? "yes" : "no") << "\n"
      << "pictures "
      << (p == terminal::GraphicsProtocol::Kitty   ? "kitty"
          : p == terminal::GraphicsProtocol::Sixel ? "sixel"
                                                   : "none")
      << "\n"
      << "cell " << cell.width << "x" << cell.height << "\n";
  return out ? 0 : 1;
}
