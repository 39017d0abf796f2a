// What the terminal frontend writes per frame, beside the least it could
// be (the bytes of the changed characters alone): one changed cell, a
// full repaint of a screen of box-drawing text in several colours, and
// the 39 frames of a transition that slides the two halves of the old
// screen apart with the new screen appearing between them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/frontends/terminal/frame_encoder.hpp"
#include "platform/pc/cp437.hpp"

namespace {

using terminal::Frame;
using terminal::FrameCell;
using terminal::FrameEncoder;
using terminal::TerminalCaps;

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kHalf = kColumns / 2;
constexpr int kSlideFrames = 39;

Frame blank() {
  Frame f;
  f.columns = kColumns;
  f.rows = kRows;
  f.cells.assign(kColumns * kRows, FrameCell{' ', 0x07});
  f.placement.terminalColumns = kColumns;
  return f;
}

void box(Frame& f, int top, int left, int bottom, int right, bool doubleLine, uint8_t attribute) {
  const uint8_t h = doubleLine ? 0xCD : 0xC4, v = doubleLine ? 0xBA : 0xB3;
  const uint8_t tl = doubleLine ? 0xC9 : 0xDA, tr = doubleLine ? 0xBB : 0xBF;
  const uint8_t bl = doubleLine ? 0xC8 : 0xC0, br = doubleLine ? 0xBC : 0xD9;
  for (int c = left + 1; c < right; ++c) {
    f.at(top, c) = {h, attribute};
    f.at(bottom, c) = {h, attribute};
  }
  for (int r = top + 1; r < bottom; ++r) {
    f.at(r, left) = {v, attribute};
    f.at(r, right) = {v, attribute};
    for (int c = left + 1; c < right; ++c) f.at(r, c) = {' ', attribute};
  }
  f.at(top, left) = {tl, attribute};
  f.at(top, right) = {tr, attribute};
  f.at(bottom, left) = {bl, attribute};
  f.at(bottom, right) = {br, attribute};
}

void text(Frame& f, int row, int column, const std::string& s, uint8_t attribute) {
  for (char c : s) f.at(row, column++) = {static_cast<uint8_t>(c), attribute};
}

// A menu screen: a double frame, four windows of different colours with
// single frames, text in each, a shaded backdrop.
Frame boxScreen(int variant) {
  Frame f = blank();
  for (auto& cell : f.cells) cell = {0xB1, static_cast<uint8_t>(variant == 0 ? 0x17 : 0x31)};
  box(f, 0, 0, kRows - 1, kColumns - 1, true, variant == 0 ? 0x1F : 0x3F);
  const uint8_t colours[4] = {0x70, 0x4E, 0x2F, 0x5B};
  for (int w = 0; w < 4; ++w) {
    const int top = 2 + (w / 2) * 11, left = 3 + (w % 2) * 38;
    const uint8_t a = colours[(w + variant) % 4];
    box(f, top, left, top + 9, left + 35, false, a);
    for (int line = 0; line < 7; ++line) {
      text(f, top + 1 + line, left + 2,
           "Item " + std::to_string(line + 1) + (variant ? " of the new one" : " of the menu"),
           line == 2 ? static_cast<uint8_t>(0x0F) : a);
    }
  }
  return f;
}

size_t glyphBytes(uint8_t code) {
  std::string s;
  pc::appendUtf8(s, pc::cp437ToUnicode(code));
  return s.size();
}

// The least a frame could cost: the characters that changed, nothing else.
size_t changedBytes(const Frame& from, const Frame& to) {
  size_t n = 0;
  for (size_t i = 0; i < to.cells.size(); ++i) {
    if (from.cells[i] != to.cells[i]) n += glyphBytes(to.cells[i].character);
  }
  return n;
}

void BM_OneChangedCell(benchmark::State& state) {
  FrameEncoder e;
  Frame a = boxScreen(0);
  Frame b = a;
  b.at(12, 40).character = 'X';
  std::string out;
  e.encode(a, out);
  size_t bytes = 0, frames = 0;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    e.encode(flip ? a : b, out);
    flip = !flip;
    bytes += out.size();
    ++frames;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(frames);
  state.counters["least"] = static_cast<double>(changedBytes(a, b));
}
BENCHMARK(BM_OneChangedCell);

void BM_FullRepaintBoxes(benchmark::State& state) {
  FrameEncoder e;
  const Frame f = boxScreen(0);
  std::string out;
  for (auto _ : state) {
    out.clear();
    e.invalidate();
    e.encode(f, out);
    benchmark::DoNotOptimize(out.data());
  }
  size_t least = 0;
  for (const FrameCell& c : f.cells) least += glyphBytes(c.character);
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["least"] = static_cast<double>(least);
}
BENCHMARK(BM_FullRepaintBoxes);

// The old screen's left half moves left a column per frame and its right
// half right; the new screen shows in the widening gap between.
std::vector<Frame> slideApart(const Frame& from, const Frame& to) {
  std::vector<Frame> frames;
  for (int k = 1; k <= kSlideFrames; ++k) {
    Frame f = blank();
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        if (c < kHalf - k) {
          f.at(r, c) = from.at(r, c + k);
        } else if (c >= kHalf + k) {
          f.at(r, c) = from.at(r, c - k);
        } else {
          f.at(r, c) = to.at(r, c);
        }
      }
    }
    frames.push_back(std::move(f));
  }
  return frames;
}

// Argument 1: a terminal with scrolling and erasing in the background
// colour (the xterm family), where the encoder may move what is shown.
void BM_SlideApart39Frames(benchmark::State& state) {
  TerminalCaps caps;
  caps.scrolling = caps.backgroundColourErase = state.range(0) != 0;
  const Frame from = boxScreen(0);
  const Frame to = boxScreen(1);
  const std::vector<Frame> frames = slideApart(from, to);
  size_t least = 0;
  const Frame* prev = &from;
  for (const Frame& f : frames) {
    least += changedBytes(*prev, f);
    prev = &f;
  }
  std::string out;
  size_t bytes = 0;
  for (auto _ : state) {
    FrameEncoder e(caps);
    out.clear();
    e.encode(from, out);
    bytes = 0;
    for (const Frame& f : frames) {
      out.clear();
      e.encode(f, out);
      bytes += out.size();
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["least"] = static_cast<double>(least);
  state.counters["frames"] = kSlideFrames;
}
BENCHMARK(BM_SlideApart39Frames)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
