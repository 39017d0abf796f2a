// An emulated PC with a program's run-time for the menu tests, driven by a
// key script through the headless frontend (or, where a test must say at
// which poll input arrives, by a host that runs one step per keyboard
// poll), and helpers that read the screen as two grids: the characters as
// UTF-8 text (code page 437 mapped, so box lines read as box lines) and
// the attributes as two hex digits per cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/array.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/headless/headless_host.hpp"
#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/terminal/frame_encoder.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "toolkit/input.hpp"

namespace menus_test {

inline std::vector<script::ScriptEvent> parseScript(std::string_view text) {
  auto parsed = script::parseKeyScript(text, false);
  if (const auto* error = std::get_if<script::ScriptError>(&parsed)) {
    ADD_FAILURE() << "bad key script " << text << ": " << error->text();
    return {};
  }
  return std::get<std::vector<script::ScriptEvent>>(std::move(parsed));
}

// A host that runs one step at each keyboard poll (when there is one left)
// and leaves mouse polls alone, with a clock that moves 10 ms a poll. A
// step pushes a key, moves the mouse, or looks at the screen, at a moment
// the test chooses exactly.
class StepHost : public pc::NullHost {
 public:
  using Step = std::function<void(pc::Machine&)>;
  static constexpr uint64_t kPollMicros = 10'000;

  void inputPoll(pc::Machine& machine, pc::PollKind kind) override {
    machine.clock().advance(kPollMicros);
    if (kind != pc::PollKind::Keyboard || steps.empty() || !machine.keyboard().empty()) return;
    Step step = std::move(steps.front());
    steps.pop_front();
    step(machine);
  }

  std::deque<Step> steps;
};

// A host that watches a menu at rest: every poll moves the clock 10 ms, and
// once watch() is called the active page is compared with the screen at
// that moment at every poll and every time drawing costs time (with pacing
// on, the first drawing call after a poll always tells the host, as 10 ms
// have passed since it last heard). So a cell changed and put back within
// one call is seen, and so is drawing that changes no cell.
class WatchHost : public pc::NullHost {
 public:
  static constexpr uint64_t kPollMicros = 10'000;

  void inputPoll(pc::Machine& machine, pc::PollKind) override {
    machine.clock().advance(kPollMicros);
    look(machine);
  }
  void timePassed(pc::Machine& machine) override {
    if (watching_) ++drawingNotices;
    look(machine);
  }
  void watch(pc::Machine& machine) {
    rest_ = page(machine);
    watching_ = true;
    drawingNotices = 0;
    changedLooks = 0;
  }

  int drawingNotices = 0;  // times drawing cost time since watch()
  int changedLooks = 0;    // looks that found a cell unlike the screen at rest

 private:
  static std::vector<uint8_t> page(pc::Machine& machine) {
    const pc::TextView v = machine.textView();
    return {v.cells.begin(), v.cells.end()};
  }
  void look(pc::Machine& machine) {
    if (watching_ && page(machine) != rest_) ++changedLooks;
  }

  bool watching_ = false;
  std::vector<uint8_t> rest_;
};

// One machine (VGA unless told otherwise, no pacing) with a run-time. The
// mouse driver is found (InitMouse) unless the machine has none.
class Rig {
 public:
  // Driven by a key script through the headless frontend, from noon or
  // from the time of day given.
  // `speed` is the pacing factor (0: drawing costs no time).
  explicit Rig(std::string_view script, pc::AdapterKind adapter = pc::AdapterKind::Vga, bool mouse = true,
               uint64_t startMicros = kNoon, double speed = 0)
      : host_(makeHeadless(script)), machine(config(adapter, mouse, startMicros, speed), *host_), runtime(machine, {}) {
    findMouse();
  }
  // Driven by another host (steps, or one that watches the screen).
  explicit Rig(std::unique_ptr<pc::Host> host, pc::AdapterKind adapter = pc::AdapterKind::Vga, double speed = 0)
      : host_(std::move(host)), machine(config(adapter, true, kNoon, speed), *host_), runtime(machine, {}) {
    findMouse();
  }

  headless::HeadlessHost& headless() { return static_cast<headless::HeadlessHost&>(*host_); }

 private:
  std::unique_ptr<pc::Host> host_;

 public:
  pc::Machine machine;
  console::Runtime runtime;

  pc::TextView view() { return machine.textView(); }

  // Fills the active page with a pattern in which neighbouring cells
  // differ in character and attribute.
  void fillPattern() {
    const int columns = machine.bios().columns();
    const uint32_t base = machine.textPageAddress(machine.bios().activePage());
    for (int r = 0; r < machine.textRows(); ++r) {
      for (int c = 0; c < columns; ++c) {
        const auto at = base + static_cast<uint32_t>((r * columns + c) * 2);
        machine.memory().write8(at, static_cast<uint8_t>('a' + (r * 3 + c) % 26));
        machine.memory().write8(at + 1, static_cast<uint8_t>((r * 5 + c) % 0x70 + 1));
      }
    }
  }
  // The active page's bytes, to see that a screen came back exactly.
  std::vector<uint8_t> pageBytes() {
    std::vector<uint8_t> bytes(static_cast<size_t>(machine.bios().columns() * machine.textRows() * 2));
    machine.memory().copyOut(machine.textPageAddress(machine.bios().activePage()), bytes);
    return bytes;
  }
  void setCursor(int row, int column) { runtime.locate(row, column); }
  bool cursorShown() { return machine.runtimeCursor(); }

  static constexpr uint64_t kNoon = 12ULL * 3600 * pc::kMicrosPerSecond;

 private:
  static pc::MachineConfig config(pc::AdapterKind adapter, bool mouse, uint64_t startMicros, double speed) {
    pc::MachineConfig c;
    c.adapter = adapter;
    c.mouse = mouse;
    c.startMicros = startMicros;
    // No pacing unless asked for: most tests look at what the menus do,
    // not how long drawing takes.
    c.speed = speed;
    return c;
  }
  // The script ends with a few short pauses: the menus look at the mouse
  // after reading a key and before acting on it, and a poll that found the
  // script run out would end the program before the last key is handled.
  static constexpr int kTrailingPauses = 8;
  static std::unique_ptr<pc::Host> makeHeadless(std::string_view script) {
    headless::HeadlessOptions o;
    std::string padded(script);
    for (int i = 0; i < kTrailingPauses; ++i) padded += "{wait 10}";
    o.script = parseScript(padded);
    o.keepFrames = true;
    o.programName = "menus-test";
    return std::make_unique<headless::HeadlessHost>(std::move(o));
  }
  void findMouse() {
    int16_t present = 0;
    toolkit::InitMouse(present);
  }
};

// --- the two grids -------------------------------------------------------------

// The characters of row `row`, columns from .. to (all 1-based), as UTF-8.
inline std::string text(const pc::TextView& v, int row, int from, int to) {
  std::string bytes;
  for (int c = from; c <= to; ++c) bytes.push_back(static_cast<char>(v.character(row - 1, c - 1)));
  return pc::cp437ToUtf8(bytes);
}
// The attributes of the same cells, two hex digits each.
inline std::string attrs(const pc::TextView& v, int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", v.attribute(row - 1, c - 1));
    out += hex;
  }
  return out;
}
// Expected attributes as runs of (attribute, cells).
inline std::string runs(std::initializer_list<std::pair<int, int>> list) {
  std::string out;
  for (const auto& [attribute, count] : list) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", attribute);
    for (int i = 0; i < count; ++i) out += hex;
  }
  return out;
}
// A kept frame seen as a screen.
inline pc::TextView viewOf(const headless::Frame& f) {
  pc::TextView v;
  v.cells = f.cells;
  v.columns = f.columns;
  v.rows = f.rows;
  return v;
}
// The bytes a terminal would be sent for the kept frames from index
// `from` on, after it was shown frame from - 1 (the colour depth and
// character set the encoder assumes by default).
inline std::string terminalBytesFrom(const std::vector<headless::Frame>& frames, size_t from) {
  if (from == 0 || from > frames.size()) {
    ADD_FAILURE() << "no frame " << from - 1 << " to start from";
    return {};
  }
  auto frameOf = [](const headless::Frame& f) {
    pc::TextView v = viewOf(f);
    v.cursorRow = f.cursorRow;
    v.cursorColumn = f.cursorColumn;
    v.cursorVisible = f.cursorVisible;
    return terminal::buildFrame(v, nullptr, true, terminal::Placement{});
  };
  terminal::FrameEncoder encoder;
  std::string shown;
  encoder.encode(frameOf(frames[from - 1]), shown);
  std::string out;
  for (size_t i = from; i < frames.size(); ++i) encoder.encode(frameOf(frames[i]), out);
  return out;
}
// A key script of `count` waits of 20 ms: the time a menu is left at rest.
inline std::string restingScript(int count) {
  std::string script;
  for (int i = 0; i < count; ++i) script += "{wait 20}";
  return script;
}
inline std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
inline std::string pad(std::string_view s, int width) {
  std::string out(s.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// The demo's colour table on a colour adapter: the monitor code, then
// bar 48, frame 49, items 48, disabled 52, highlight 31, and whether the
// mouse is used.
inline console::Array<int16_t> colourTable(bool mouse = true) {
  console::Array<int16_t> c(console::Bounds{0, 9});
  const int16_t values[] = {7, 48, 49, 48, 52, 31, 64, 30, 13, static_cast<int16_t>(mouse ? -1 : 0)};
  for (int i = 0; i <= 9; ++i) c(i) = values[i];
  return c;
}

inline console::Array<std::string> stringArray(std::initializer_list<std::string> values) {
  console::Array<std::string> a(console::Bounds{0, static_cast<int32_t>(values.size())});
  int i = 1;
  for (const std::string& v : values) a(i++) = v;
  return a;
}

inline const std::string kEnterKey = "\r";
inline const std::string kEscapeKey = "\x1b";
inline std::string extended(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

}  // namespace menus_test
