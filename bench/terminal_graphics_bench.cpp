// What a picture of a graphics screen costs the terminal frontend: one
// 640x480 16-colour screen of a typical bar chart (axes, grid lines, bars
// in six colours, a legend, a title and labels in graphics text), scaled
// and encoded as sixel, and through the kitty protocol deflated and raw.
// The bytes are what goes down the terminal's line for each picture.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/frontends/terminal/image_layout.hpp"
#include "platform/frontends/terminal/kitty_encoder.hpp"
#include "platform/frontends/terminal/sixel_encoder.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/pc/machine.hpp"

namespace {

using graphics::Coord;

constexpr int kChartMode = 12;
constexpr uint32_t kImageId = 1;

struct Chart {
  Chart() : machine(config(), host), g(machine) {
    g.setMode(kChartMode);
    // Title and frame.
    g.setColours(14, 0);
    g.locate(2, 30);
    g.print("Quarterly sales 1989", false);
    g.box(Coord{40, 40}, Coord{600, 440}, 15);
    // Axes, grid lines and their labels.
    g.line(Coord{80, 400}, Coord{580, 400}, 15);
    g.line(Coord{80, 60}, Coord{80, 400}, 15);
    g.setColours(7, 0);
    for (int i = 1; i <= 6; ++i) {
      const double y = 400 - i * 55;
      g.line(Coord{81, y}, Coord{580, y}, 8, 0xCCCC);
      g.locate(static_cast<int>(y / 16) + 1, 6);
      g.print(std::to_string(i * 50), false);
    }
    // Bars in six colours, each with a label under it.
    const int heights[] = {120, 250, 180, 310, 90, 270, 200, 150};
    const int colours[] = {1, 2, 3, 4, 5, 6, 1, 2};
    for (int i = 0; i < 8; ++i) {
      const double left = 100 + i * 60;
      g.filledBox(Coord{left, 400.0 - heights[i]}, Coord{left + 40, 399}, colours[i]);
      g.box(Coord{left, 400.0 - heights[i]}, Coord{left + 40, 399}, 15);
      g.locate(27, static_cast<int>(left / 8) + 2);
      g.print("Q" + std::to_string(i % 4 + 1), false);
    }
    // A legend.
    g.filledBox(Coord{470, 60}, Coord{570, 110}, 0);
    g.box(Coord{470, 60}, Coord{570, 110}, 7);
    g.locate(5, 61);
    g.print("North", false);
    g.locate(6, 61);
    g.print("South", false);
    layout = terminal::layoutImage(640, 480, 1.0, 0, 0);
    terminal::scaleImage(g.surface().pixels, layout, picture);
  }
  static pc::MachineConfig config() {
    pc::MachineConfig c;
    c.speed = 0;
    return c;
  }
  pc::NullHost host;
  pc::Machine machine;
  graphics::Graphics g;
  terminal::ImageLayout layout;
  std::vector<uint8_t> picture;
};

void BM_SixelChart(benchmark::State& state) {
  Chart chart;
  terminal::SixelEncoder encoder;
  std::string out;
  std::vector<uint8_t> scaled;
  for (auto _ : state) {
    out.clear();
    terminal::scaleImage(chart.g.surface().pixels, chart.layout, scaled);
    encoder.encode(scaled, chart.layout.width, chart.layout.height, chart.g.surface().palette, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SixelChart)->Unit(benchmark::kMillisecond);

void BM_KittyChart(benchmark::State& state) {
  Chart chart;
  terminal::KittyEncoder encoder;
  const bool compress = state.range(0) != 0;
  std::string out;
  std::vector<uint8_t> scaled;
  for (auto _ : state) {
    out.clear();
    terminal::scaleImage(chart.g.surface().pixels, chart.layout, scaled);
    encoder.encode(scaled, chart.layout.width, chart.layout.height, chart.g.surface().palette, kImageId, compress, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_KittyChart)->Arg(1)->Arg(0)->ArgName("deflated")->Unit(benchmark::kMillisecond);

// 640x350 shown at 4:3: the rows are repeated to 480 before encoding.
void BM_SixelChartAt350Lines(benchmark::State& state) {
  Chart chart;
  chart.g.setMode(9);
  for (int i = 0; i < 8; ++i) {
    chart.g.filledBox(Coord{100.0 + i * 60, 100}, Coord{140.0 + i * 60, 300}, i + 1);
  }
  const terminal::ImageLayout layout = terminal::layoutImage(640, 350, chart.g.surface().pixelAspect, 0, 0);
  terminal::SixelEncoder encoder;
  std::string out;
  std::vector<uint8_t> scaled;
  for (auto _ : state) {
    out.clear();
    terminal::scaleImage(chart.g.surface().pixels, layout, scaled);
    encoder.encode(scaled, layout.width, layout.height, chart.g.surface().palette, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SixelChartAt350Lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
