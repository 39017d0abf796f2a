// The graphics services and the window frontend: a tiled flood fill of a
// whole 640x480 screen, 1000 lines, 100 circles, the conversion of a frame
// from palette indices to window pixels, and presenting a frame in a real
// window (when there is a display: run under xvfb-run where there is none).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/frontends/window/picture.hpp"
#include "platform/frontends/window/window_host.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/pc/machine.hpp"

namespace {

using graphics::Coord;

struct Screen {
  Screen() : machine(config(), host), g(machine) { g.setMode(12); }
  static pc::MachineConfig config() {
    pc::MachineConfig c;
    c.speed = 0;
    return c;
  }
  pc::NullHost host;
  pc::Machine machine;
  graphics::Graphics g;
};

// The demo's first fill tile of the 16-colour modes: 8 rows of four planes.
std::string demoTile() {
  std::string t;
  for (int row = 0; row < 8; ++row) t += std::string("\xFF\x00\x00\xFF", 4);
  return t;
}

void BM_FloodFillWholeScreenWithTile(benchmark::State& state) {
  Screen s;
  const std::string tile = demoTile();
  for (auto _ : state) {
    s.g.paintTile(Coord{320, 240}, tile, 15);
    benchmark::DoNotOptimize(s.g.surface().generation);
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FloodFillWholeScreenWithTile)->Unit(benchmark::kMicrosecond);

// Faces as the 3-D charts paint them: 100 slanted four-sided faces of
// about 60 x 40 pixels, each cleared, outlined and painted with a tile
// only if its outline holds the paint.
void BM_HundredTiledFaces(benchmark::State& state) {
  Screen s;
  const std::string tile = demoTile();
  for (auto _ : state) {
    for (int f = 0; f < 100; ++f) {
      const int x = 20 + (f % 10) * 62;
      const int y = 20 + (f / 10) * 45;
      s.g.filledBox(Coord{double(x), double(y)}, Coord{double(x + 58), double(y + 42)}, 0);
      const graphics::Pixel a{x, y + 10}, b{x + 58, y}, c{x + 58, y + 32}, d{x, y + 42};
      s.g.lineAt(a, b, 15);
      s.g.lineAt(b, c, 15);
      s.g.lineAt(c, d, 15);
      s.g.lineAt(d, a, 15);
      s.g.paintTileWithin(graphics::Pixel{x + 29, y + 21}, tile, graphics::Graphics::Rect{x, y, x + 58, y + 42});
    }
    benchmark::DoNotOptimize(s.g.surface().generation);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredTiledFaces)->Unit(benchmark::kMicrosecond);

void BM_ThousandLines(benchmark::State& state) {
  Screen s;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> x(0, 639), y(0, 479);
  std::vector<Coord> ends;
  for (int i = 0; i < 2000; ++i) ends.push_back(Coord{double(x(rng)), double(y(rng))});
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) s.g.line(ends[2 * i], ends[2 * i + 1], i % 16);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandLines)->Unit(benchmark::kMicrosecond);

void BM_HundredCircles(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) s.g.circle(Coord{320, 240}, 10 + 2 * i, i % 16);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredCircles)->Unit(benchmark::kMicrosecond);

void BM_HundredPieArcs(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) s.g.circle(Coord{300, 240}, 210, 15, -(0.06 * i + 0.001), -(0.06 * i + 0.06));
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredPieArcs)->Unit(benchmark::kMicrosecond);

void BM_ConvertFrame(benchmark::State& state) {
  Screen s;
  s.g.paintTile(Coord{320, 240}, demoTile(), 15);
  std::vector<uint32_t> out(640 * 480);
  for (auto _ : state) {
    const window::Lut lut = window::surfaceLut(s.g.surface(), true);
    window::convertPicture(s.g.surface().pixels, 640, 480, lut, out.data(), 640);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

// A frame in a real window: conversion, upload to the streaming texture,
// scaling and presenting. Skipped without a display.
void BM_PresentFrameInWindow(benchmark::State& state) {
  std::string why;
  if (!window::windowAvailable(&why)) {
    state.SkipWithError(("no display (run under xvfb-run): " + why).c_str());
    return;
  }
  window::WindowOptions o;
  o.sound = false;
  o.width = 640;
  o.height = 480;
  window::WindowHost host(o);
  pc::MachineConfig c;
  c.speed = 0;
  pc::Machine machine(c, host);
  graphics::Graphics g(machine);
  g.setMode(12);
  int colour = 0;
  for (auto _ : state) {
    g.pset(Coord{0, 0}, ++colour % 16);  // something changed: the frame is drawn
    host.present(machine, true);
  }
}
BENCHMARK(BM_PresentFrameInWindow)->Unit(benchmark::kMicrosecond);

// A program waiting at a prompt in a window: it polls the keyboard in a
// loop for half a second of wall time on the real clock. The CPU column
// against the wall-time column is the idle load (the host blocks between
// ticks and blinks). With the cursor shown, it blinks: a frame every
// 133 ms.
void BM_IdleAtAPromptInWindow(benchmark::State& state) {
  std::string why;
  if (!window::windowAvailable(&why)) {
    state.SkipWithError(("no display (run under xvfb-run): " + why).c_str());
    return;
  }
  window::WindowOptions o;
  o.sound = false;
  o.width = 640;
  o.height = 480;
  window::WindowHost host(o);
  pc::MachineConfig c;
  c.clock = pc::Clock::Kind::Real;
  pc::Machine machine(c, host);
  machine.setRuntimeCursor(state.range(0) != 0);
  constexpr uint64_t kHalfSecond = 500'000;
  // The first frames set up the renderer (shaders and all): not idling.
  const uint64_t warm = machine.now() + kHalfSecond;
  while (machine.now() < warm) machine.pollInput(pc::PollKind::Keyboard);
  for (auto _ : state) {
    const uint64_t end = machine.now() + kHalfSecond;
    while (machine.now() < end) machine.pollInput(pc::PollKind::Keyboard);
  }
}
BENCHMARK(BM_IdleAtAPromptInWindow)->Unit(benchmark::kMillisecond)->Iterations(4)->ArgName("cursor")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
