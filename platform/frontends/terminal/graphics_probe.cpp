/*
 * Runs one exchange with the terminal, passing the bytes it reads through the parser into the
 * detector until the answers are complete, a signal comes, a read fails or time runs out, and then
 * judging by whatever has arrived.
 */
#include "platform/frontends/terminal/graphics_probe.hpp"

#include <chrono>
#include <vector>

#include "platform/frontends/terminal/tty.hpp"

namespace terminal {
namespace {

uint64_t steadyMicros() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

GraphicsSupport probeGraphics(const EnvLookup& env) {
  GraphicsSupport result;
  const std::optional<GraphicsProtocol> override = graphicsOverride(env, &result.warning);
  // A forced kitty or sixel still goes on to ask, because the cell size is needed either way.
  if (override == GraphicsProtocol::None || !terminalAvailable(nullptr)) return result;
  try {
    TtySession tty;
    GraphicsDetector detector;
    const auto [rows, columns] = tty.size();
    const auto [pixelWidth, pixelHeight] = tty.pixelSize();
    detector.setWindowSize(rows, columns, pixelWidth, pixelHeight);
    tty.enter(graphicsQueries(), "");
    ParserOptions options;
    // Without this the parser takes ESC _ for Alt with a key, and the kitty answer would come out
    // as key presses.
    options.graphicsReplies = true;
    InputParser parser(options);
    std::vector<uint8_t> bytes;
    std::vector<InputEvent> events;
    const uint64_t deadline = steadyMicros() + kProbeTimeoutMicros;
    // A termination signal stops the probe; the session raises it again
    // once the terminal is given back.
    while (!detector.complete() && tty.takeSignals().terminate == 0) {
      const uint64_t now = steadyMicros();
      if (now >= deadline) break;
      // Waits only for what is left of the one deadline, so answers that trickle in cannot stretch
      // the probe.
      tty.wait(deadline - now);
      bytes.clear();
      if (!tty.readAvailable(bytes)) break;
      events.clear();
      parser.feed(bytes, now, events);
      for (const InputEvent& e : events) detector.observe(e);
    }
    tty.leave();
    result.protocol = detector.protocol(override);
    result.cell = detector.cellSize();
  } catch (const TerminalError&) {
    // A warning from graphicsOverride stays in the result.
    result.protocol = GraphicsProtocol::None;
  }
  return result;
}

}  // namespace terminal
