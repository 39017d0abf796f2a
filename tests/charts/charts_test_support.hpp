// A fresh emulated PC, run-time and chart block per test, small fonts made
// for the test, and a look at the pixels drawn. Pictures are compared as
// sets of coloured pixels, so a failure lists the pixels that differ.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/runtime.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"

namespace charts_test {

// A host that answers keyboard polls from a list of keys and otherwise
// shows nothing and moves the virtual clock as the null host does. As in the
// headless frontend, a key comes only at a poll that follows one that found
// the buffer empty (so a loop that throws away waiting keys never eats
// one), and not before emulated time keysFrom. With the keys gone a poll
// ends the test's wait with an exception instead of spinning.
// It keeps the tones it is given and the times prompts start, and can look
// at the machine at every poll.
class KeyHost : public pc::NullHost {
 public:
  void inputPoll(pc::Machine& machine, pc::PollKind kind) override {
    if (onPoll) onPoll(machine);
    if (kind == pc::PollKind::Keyboard && machine.keyboard().empty() && machine.clock().now() >= keysFrom) {
      if (armed_) {
        if (keys.empty()) throw std::runtime_error("the test's keys ran out");
        machine.keyboard().push(keys.front());
        keys.erase(keys.begin());
        armed_ = false;
        return;
      }
      armed_ = true;
    }
    pc::NullHost::inputPoll(machine, kind);
  }
  void promptStarted(pc::Machine& machine) override { promptTimes.push_back(machine.clock().now()); }
  void playTone(pc::Machine&, const pc::Tone& tone) override { tones.push_back(tone); }

  std::vector<pc::KeyWord> keys;
  uint64_t keysFrom = 0;
  std::function<void(pc::Machine&)> onPoll;
  std::vector<uint64_t> promptTimes;
  std::vector<pc::Tone> tones;

 private:
  bool armed_ = false;
};

inline pc::MachineConfig configFor(pc::AdapterKind adapter, const std::filesystem::path& dir = {}) {
  pc::MachineConfig c;
  c.adapter = adapter;
  c.speed = 0;
  c.dos.currentDir = dir.empty() ? std::filesystem::temp_directory_path() : dir;
  c.dos.dataDir.reset();
  return c;
}

// One emulated PC with a program's run-time and a fresh chart block.
class Rig {
 public:
  explicit Rig(const pc::MachineConfig& config) : machine(config, host), runtime(machine, {"CHARTS", ""}) {
    charts::CreateChartBlock(charts::kDefaultFontSlots);
    charts::block()[charts::CurrentFont] = 1;
  }
  KeyHost host;
  pc::Machine machine;
  console::Runtime runtime;
};

// A pixel and its colour.
using Picture = std::map<std::pair<int, int>, int>;

// Every pixel of the screen that is not colour 0.
inline Picture inked() {
  graphics::Graphics& g = console::rt().graphics();
  Picture p;
  for (int y = 0; y < g.height(); ++y) {
    for (int x = 0; x < g.width(); ++x) {
      const int c = g.point(graphics::Coord{static_cast<double>(x), static_cast<double>(y)});
      if (c > 0) p[{x, y}] = c;
    }
  }
  return p;
}

inline int pixel(int x, int y) {
  return console::rt().graphics().point(graphics::Coord{static_cast<double>(x), static_cast<double>(y)});
}

// Adds a filled rectangle (both corners included) to a picture.
inline void addBox(Picture& p, int x1, int y1, int x2, int y2, int colour) {
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) p[{x, y}] = colour;
  }
}

// The pixels of `expected` missing from or different in `actual`, and the
// extra ones, as text.
inline std::string differences(const Picture& expected, const Picture& actual) {
  std::ostringstream out;
  int shown = 0;
  constexpr int kMaxShown = 20;
  for (const auto& [at, c] : expected) {
    const auto it = actual.find(at);
    if ((it == actual.end() || it->second != c) && shown++ < kMaxShown) {
      out << "  want (" << at.first << "," << at.second << ")=" << c << " got " << (it == actual.end() ? 0 : it->second)
          << "\n";
    }
  }
  for (const auto& [at, c] : actual) {
    if (!expected.count(at) && shown++ < kMaxShown)
      out << "  extra (" << at.first << "," << at.second << ")=" << c << "\n";
  }
  return out.str();
}

// Glyph bytes: a point of the design grid, a stroke, a dot.
inline char gridPoint(int column, int row) { return static_cast<char>(row * 16 + column); }
inline std::string stroke(int c1, int r1, int c2, int r2) { return {gridPoint(c1, r1), gridPoint(c2, r2)}; }
inline std::string dot(int column, int row) { return stroke(column, row, column, row); }

// Puts the same glyph into every character of codes 33..126 of the
// current slot (the blank stays empty).
inline void fillFont(const std::string& glyph) {
  charts::ChartBlock& b = charts::block();
  for (int code = 33; code <= 126; ++code) b.FontTable(code - 31, b[charts::CurrentFont]) = glyph;
}
inline void setGlyph(char c, const std::string& glyph) {
  charts::ChartBlock& b = charts::block();
  b.FontTable(static_cast<unsigned char>(c) - 31, b[charts::CurrentFont]) = glyph;
}

// A font where each character is a dot whose place in the top-left 4 x 4
// of the grid tells which character it is (so digits 0..9 all differ):
// code c at column c MOD 4, row (c \ 4) MOD 4. At scales 0.9 and 1.0 these
// grid points land on themselves.
inline int codeColumn(char c) { return static_cast<unsigned char>(c) % 4; }
inline int codeRow(char c) { return (static_cast<unsigned char>(c) / 4) % 4; }
inline void fillCodeFont() {
  for (int code = 33; code <= 126; ++code) setGlyph(static_cast<char>(code), dot(code % 4, (code / 4) % 4));
}
// The pixels of `text` in the code font at one pixel per character (scale
// 0.9 or 1.0, no thickening), advancing `dx`, `dy` per character.
inline void addCodeText(Picture& p, int x, int y, const std::string& text, int colour, int dx, int dy = 0) {
  for (char c : text) {
    if (c != ' ') p[{x + codeColumn(c), y + codeRow(c)}] = colour;
    x += dx;
    y += dy;
  }
}

// The bytes of a font file: record length L, a header of L in digits and
// CR LF, then one record per glyph (length byte, bytes, zero padding).
// `glyphs` gives the glyphs of codes 32 .. 32 + size - 1; the others are
// empty.
inline std::string fontFileBytes(int recordLength, const std::vector<std::string>& glyphs, int records = 95) {
  std::string file = std::to_string(recordLength) + "\r\n";
  file.resize(static_cast<size_t>(recordLength), '\0');
  for (int i = 0; i < records; ++i) {
    std::string record(static_cast<size_t>(recordLength), '\0');
    const std::string g = i < static_cast<int>(glyphs.size()) ? glyphs[static_cast<size_t>(i)] : std::string();
    record[0] = static_cast<char>(g.size());
    for (size_t k = 0; k < g.size() && k + 1 < record.size(); ++k) record[k + 1] = g[k];
    file += record;
  }
  return file;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A scratch directory per test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have a "/" in their names: it would make a folder
    // inside a folder, and the outer one would be left behind.
    std::string name =
        std::string("sk_charts_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fixture with a machine whose VideoMode is set and whose graphics mode
// is on: code 5 (EGA, 640 x 350) unless a test boots another.
class ChartTest : public ::testing::Test {
 protected:
  ChartTest() { boot(pc::AdapterKind::Vga, charts::video::kEgaColour); }
  void boot(pc::AdapterKind adapter, int16_t videoMode) {
    rig_.reset();
    rig_ = std::make_unique<Rig>(configFor(adapter, dir_.path()));
    charts::block()[charts::VideoMode] = videoMode;
    // Upright text, as every program sets it (a block starts with 0, which
    // shears text by 45 degrees).
    charts::block()[charts::CharSlant] = 90;
    charts::SetVideoMode();
  }
  Rig& rig() { return *rig_; }
  charts::ChartBlock& b() { return charts::block(); }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  ScratchDir dir_;
  std::unique_ptr<Rig> rig_;
};

// Runs f and returns the run-time error it ends with (the message), or ""
// when it returns normally.
template <typename F>
std::string runtimeError(F f) {
  try {
    f();
  } catch (const pc::ProgramExit& e) {
    return e.message.empty() ? "(normal end)" : e.message;
  }
  return "";
}

}  // namespace charts_test
