// An emulated PC with the headless frontend keeping its frames, a program's
// run-time on it, and screen images whose cells can be told apart: every
// cell of a test image differs from every other cell of the same image and
// from every cell of the other test images.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/frontends/headless/headless_host.hpp"
#include "platform/frontends/script/keyscript.hpp"
#include "platform/pc/machine.hpp"

namespace showkit_test {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCells = kRows * kColumns;

using Screen = std::vector<int16_t>;  // 2000 cells, character in the low byte

inline size_t at(int row, int column) { return static_cast<size_t>((row - 1) * kColumns + column - 1); }

// A screen whose cell i has character i MOD 256 and an attribute of
// `attributeBase` + i \ 256 (8 values), so that images made with bases at
// least 8 apart share no cell.
inline Screen distinctScreen(int attributeBase) {
  Screen s(kCells);
  for (int i = 0; i < kCells; ++i) {
    const int attribute = attributeBase + i / 256;
    s[static_cast<size_t>(i)] = static_cast<int16_t>((i % 256) | (attribute << 8));
  }
  return s;
}

inline headless::HeadlessOptions optionsFor(const std::string& script) {
  headless::HeadlessOptions o;
  o.keepFrames = true;
  if (!script.empty()) {
    auto parsed = script::parseKeyScript(script, false);
    if (auto* events = std::get_if<std::vector<script::ScriptEvent>>(&parsed))
      o.script = std::move(*events);
    else
      ADD_FAILURE() << "bad key script: " << std::get<script::ScriptError>(parsed).text();
  }
  return o;
}

inline pc::MachineConfig configWith(double speed, pc::AdapterKind adapter = pc::AdapterKind::Vga) {
  pc::MachineConfig c;
  c.adapter = adapter;
  c.speed = speed;
  c.clock = pc::Clock::Kind::Virtual;
  // Drive C: is empty; a test that needs files gives its own scratch folder.
  return c;
}

// One machine with the headless host and a run-time.
class Rig {
 public:
  explicit Rig(const pc::MachineConfig& config, const std::string& script = "")
      : host(optionsFor(script)),
        machine(config, host),
        runtime(machine, console::RuntimeOptions{"SHOWKIT", "", 40'000}) {}

  headless::HeadlessHost host;
  pc::Machine machine;
  console::Runtime runtime;

  uint32_t cellAddress(int row, int column) {
    return machine.textPageAddress(0) + static_cast<uint32_t>(at(row, column) * 2);
  }

  Screen screen() {
    Screen s(kCells);
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c)
        s[at(r, c)] = static_cast<int16_t>(machine.memory().read16(cellAddress(r, c)));
    }
    return s;
  }
  void put(const Screen& s) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c)
        machine.memory().write16(cellAddress(r, c), static_cast<uint16_t>(s[at(r, c)]));
    }
  }
  const std::vector<headless::Frame>& frames() const { return host.frames(); }
};

// A kept frame's cells as a screen.
inline Screen screenOf(const headless::Frame& f) {
  Screen s(kCells);
  for (size_t i = 0; i < static_cast<size_t>(kCells) && 2 * i + 1 < f.cells.size(); ++i) {
    s[i] = static_cast<int16_t>(f.cells[2 * i] | (f.cells[2 * i + 1] << 8));
  }
  return s;
}

// The first cell where two screens differ, for failure messages.
inline std::string firstDifference(const Screen& got, const Screen& want) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (got[at(r, c)] != want[at(r, c)]) {
        char text[96];
        std::snprintf(text, sizeof text, "row %d, column %d: %04x, expected %04x", r, c,
                      static_cast<unsigned>(static_cast<uint16_t>(got[at(r, c)])),
                      static_cast<unsigned>(static_cast<uint16_t>(want[at(r, c)])));
        return text;
      }
    }
  }
  return "no difference";
}

// The rectangle of a screen taken from another screen's rectangle whose
// top-left cell is (fromRow, fromColumn).
inline void copyRect(Screen& to, const Screen& from, int top, int left, int bottom, int right, int fromRow,
                     int fromColumn) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) to[at(r, c)] = from[at(fromRow + r - top, fromColumn + c - left)];
  }
}

}  // namespace showkit_test

namespace showkit_test {

// Every toolkit call costs at least 244 microseconds of drawing at speed 1;
// at this speed each call takes longer than a frame, so the headless host
// keeps the screen after every single call.
inline constexpr double kEveryCallAFrame = 100;

struct Rect {
  int top, left, bottom, right;
};

// The cells in which two screens differ, as the rectangle around them
// (top 0 when they do not differ).
inline Rect differingRect(const Screen& a, const Screen& b) {
  Rect r{0, 0, 0, 0};
  for (int row = 1; row <= kRows; ++row) {
    for (int c = 1; c <= kColumns; ++c) {
      if (a[at(row, c)] == b[at(row, c)]) continue;
      if (r.top == 0) r = Rect{row, c, row, c};
      r.top = std::min(r.top, row);
      r.left = std::min(r.left, c);
      r.bottom = std::max(r.bottom, row);
      r.right = std::max(r.right, c);
    }
  }
  return r;
}

inline bool sameRect(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Which show effect drew `first`, the first frame that differs from
// `before`, on its way to `image`, when every call is a frame: each pair's
// show effect starts with a rectangle of its own. 0 when none fits.
inline int showEffectOf(const Screen& before, const Screen& image, const Screen& first) {
  const Rect r = differingRect(before, first);
  // Whether the changed cells show the image at their own place.
  bool inPlace = true;
  for (int row = r.top; row <= r.bottom && r.top != 0; ++row) {
    for (int c = r.left; c <= r.right; ++c) {
      if (first[at(row, c)] != before[at(row, c)] && first[at(row, c)] != image[at(row, c)]) inPlace = false;
    }
  }
  if (sameRect(r, Rect{25, 80, 25, 80}) && !inPlace) return 1;  // a tile's corner in the bottom-right cell
  if (!inPlace) return 0;
  if (sameRect(r, Rect{1, 40, 1, 40})) return 2;    // the clock's hand at 12 o'clock
  if (sameRect(r, Rect{11, 39, 15, 49})) return 3;  // the spiral's first block
  if (sameRect(r, Rect{4, 7, 4, 7})) return 4;      // the dissolve's first cell
  if (sameRect(r, Rect{12, 34, 14, 47})) return 5;  // the box's first size
  return 0;
}

// What the screen shows after the first call of each pair's hide effect,
// going from `image` back to `saved`.
inline Screen hideFirstStep(int pair, const Screen& image, const Screen& saved) {
  Screen s = image;
  const auto blank = [&](int row, int c) { s[at(row, c)] = static_cast<int16_t>((s[at(row, c)] & 0xFF00) | 0x20); };
  switch (pair) {
    case 1:  // rows 1-25 scrolled up by one
      copyRect(s, image, 1, 1, 24, 80, 2, 1);
      for (int c = 1; c <= kColumns; ++c) blank(25, c);
      break;
    case 2:  // scrolled down by one
      copyRect(s, image, 2, 1, 25, 80, 1, 1);
      for (int c = 1; c <= kColumns; ++c) blank(1, c);
      break;
    case 3:  // columns 1-79 scrolled left by one
      copyRect(s, image, 1, 1, 25, 78, 1, 2);
      for (int row = 1; row <= kRows; ++row) blank(row, 79);
      break;
    case 4:  // scrolled right by one
      copyRect(s, image, 1, 2, 25, 80, 1, 1);
      for (int row = 1; row <= kRows; ++row) blank(row, 1);
      break;
    case 5:  // the first blind: the saved screen's column 1
      copyRect(s, saved, 1, 1, 25, 1, 1, 1);
      break;
    default: break;
  }
  return s;
}

// Walks frames that show the image over `saved` and take it away again,
// any number of times, and names the pair of each showing: its show
// effect's first frame and its hide effect's first frame must both be
// that pair's (0 when they are not).
inline std::vector<int> pairsShown(const std::vector<headless::Frame>& frames, const Screen& saved,
                                   const Screen& image) {
  std::vector<int> pairs;
  size_t i = 0;
  const auto next = [&](auto found) {
    while (i < frames.size() && !found(screenOf(frames[i]))) ++i;
    return i < frames.size();
  };
  while (next([&](const Screen& s) { return s != saved; })) {
    const int pair = showEffectOf(saved, image, screenOf(frames[i]));
    if (!next([&](const Screen& s) { return s == image; })) break;
    if (!next([&](const Screen& s) { return s != image; })) break;
    const bool hideMatches = screenOf(frames[i]) == hideFirstStep(pair, image, saved);
    pairs.push_back(hideMatches ? pair : 0);
    if (!next([&](const Screen& s) { return s == saved; })) break;
  }
  return pairs;
}

}  // namespace showkit_test
