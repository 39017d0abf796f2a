// A fresh emulated PC and run-time per test, and helpers to set up and look
// at text video memory. Screens are compared as two grids, characters and
// attributes, so that a failure says which of the two is wrong.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/pc/machine.hpp"

namespace toolkit_test {

inline pc::MachineConfig configFor(pc::AdapterKind adapter) {
  pc::MachineConfig c;
  c.adapter = adapter;
  c.speed = 0;  // no pacing: tests look at what the routines do, not how long drawing takes
  return c;
}

// A host that shows nothing, moves a virtual clock, and hands the keys of
// a script to the BIOS buffer one at a time, each at a poll that finds the
// buffer empty. It notes the cursor shape and position at each delivery.
// With failWhenOut set, a poll with nothing left to give ends the test
// (a routine waiting for a key that never comes would otherwise spin).
class ScriptHost : public pc::NullHost {
 public:
  struct Seen {
    uint8_t cursorStart, cursorEnd, cursorRow, cursorColumn;
  };

  void inputPoll(pc::Machine& machine, pc::PollKind kind) override {
    if (machine.keyboard().empty() && !keys.empty()) {
      pc::BiosData b = machine.bios();
      const int page = b.activePage();
      seen.push_back(Seen{b.cursorStartLine(), b.cursorEndLine(), b.cursorRow(page), b.cursorColumn(page)});
      machine.keyboard().push(keys.front());
      keys.erase(keys.begin());
      return;
    }
    if (failWhenOut && machine.keyboard().empty()) throw std::runtime_error("the key script ran out");
    pc::NullHost::inputPoll(machine, kind);
  }

  std::vector<pc::KeyWord> keys;
  std::vector<Seen> seen;
  bool failWhenOut = false;
};

// One emulated PC with a program's run-time on it.
class Rig {
 public:
  explicit Rig(const pc::MachineConfig& config = configFor(pc::AdapterKind::Vga))
      : machine(config, host), runtime(machine, console::RuntimeOptions{}) {}

  ScriptHost host;
  pc::Machine machine;
  console::Runtime runtime;

  int columns() { return machine.bios().columns(); }
  uint32_t cellAddress(int row, int column, int page = 0) {
    return machine.textPageAddress(page) + static_cast<uint32_t>(((row - 1) * columns() + (column - 1)) * 2);
  }
  uint8_t charAt(int row, int column, int page = 0) { return machine.memory().read8(cellAddress(row, column, page)); }
  uint8_t attrAt(int row, int column, int page = 0) {
    return machine.memory().read8(cellAddress(row, column, page) + 1);
  }
  void setCell(int row, int column, uint8_t c, uint8_t attr, int page = 0) {
    machine.memory().write8(cellAddress(row, column, page), c);
    machine.memory().write8(cellAddress(row, column, page) + 1, attr);
  }

  // Fills a page with a pattern in which every cell differs from its
  // neighbours: letters by column, attributes by row and column.
  void fillPattern(int page = 0) {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= columns(); ++c) {
        setCell(r, c, static_cast<uint8_t>('A' + (r + c) % 26), static_cast<uint8_t>((r * 7 + c) & 0x7F), page);
      }
    }
  }

  // The characters of a rectangle, one string per row.
  std::vector<std::string> chars(int top, int left, int bottom, int right, int page = 0) {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) {
      std::string line;
      for (int c = left; c <= right; ++c) line.push_back(static_cast<char>(charAt(r, c, page)));
      rows.push_back(line);
    }
    return rows;
  }
  // The attributes of a rectangle, one string of two hex digits per cell
  // for each row.
  std::vector<std::string> attrs(int top, int left, int bottom, int right, int page = 0) {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) {
      std::string line;
      for (int c = left; c <= right; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", attrAt(r, c, page));
        line += hex;
      }
      rows.push_back(line);
    }
    return rows;
  }
  // The whole of one page as raw bytes, to see that nothing changed.
  std::vector<uint8_t> pageBytes(int page = 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(columns() * 25 * 2));
    machine.memory().copyOut(machine.textPageAddress(page), bytes);
    return bytes;
  }

  // The BIOS cursor of a page, 1-based.
  void setCursor(int row, int column, int page = 0) {
    machine.bios().setCursor(page, static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
  }
  void setActivePage(int page) {
    pc::Registers r = pc::Registers::withAh(0x05);
    r.ax.setLo(static_cast<uint8_t>(page));
    machine.interrupt(pc::vec::kVideo, r);
  }

  uint64_t statusReads() { return machine.portReads(pc::kColourStatusPort) + machine.portReads(pc::kMonoStatusPort); }
};

inline std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }
inline std::string hexRepeat(uint8_t attr, int n) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", attr);
  std::string s;
  for (int i = 0; i < n; ++i) s += hex;
  return s;
}

// A fixture with a VGA machine by default; boot() starts another one.
class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() : rig_(std::make_unique<Rig>()) {}
  void boot(const pc::MachineConfig& config) {
    rig_.reset();
    rig_ = std::make_unique<Rig>(config);
  }
  void boot(pc::AdapterKind adapter) { boot(configFor(adapter)); }
  Rig& rig() { return *rig_; }

 private:
  std::unique_ptr<Rig> rig_;
};

}  // namespace toolkit_test
