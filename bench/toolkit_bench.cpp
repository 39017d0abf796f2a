// Full-screen region copies and a full-screen scroll through the toolkit,
// on an emulated PC with pacing off (speed 0), so that the figures are the
// cost of our own code: the cell loops, the BIOS questions, and on a CGA
// the status-port reads of the retrace wait (one wait per cell access).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/pc/machine.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/video_detect.hpp"

namespace {

constexpr int16_t kRows = 25;
constexpr int16_t kColumns = 80;

struct Pc {
  explicit Pc(pc::AdapterKind adapter) : machine(config(adapter), host), runtime(machine, console::RuntimeOptions{}) {
    toolkit::DetectMonitor();  // probe once, outside the timed loop
  }
  static pc::MachineConfig config(pc::AdapterKind adapter) {
    pc::MachineConfig c;
    c.adapter = adapter;
    c.speed = 0;
    return c;
  }
  pc::NullHost host;
  pc::Machine machine;
  console::Runtime runtime;
};

void saveRestore(benchmark::State& state, pc::AdapterKind adapter) {
  Pc rig(adapter);
  std::vector<int16_t> buffer(static_cast<size_t>(toolkit::RegionCells(1, 1, kRows, kColumns)));
  const uint64_t start = rig.machine.now();
  for (auto _ : state) {
    toolkit::SaveRegion(1, 1, kRows, kColumns, buffer);
    toolkit::RestoreRegion(1, 1, kRows, kColumns, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["emulated_us"] = static_cast<double>(rig.machine.now() - start) / iterations;
  state.counters["cells"] = benchmark::Counter(2.0 * kRows * kColumns * iterations, benchmark::Counter::kIsRate);
}

void BM_SaveRestoreFullScreenVga(benchmark::State& state) { saveRestore(state, pc::AdapterKind::Vga); }
void BM_SaveRestoreFullScreenCgaRetrace(benchmark::State& state) { saveRestore(state, pc::AdapterKind::Cga); }

void BM_ScrollUpFullScreen(benchmark::State& state) {
  Pc rig(pc::AdapterKind::Vga);
  for (auto _ : state) toolkit::ScrollRegionUp(1, 1, kRows, kColumns, 1, -1);
  state.counters["cells"] = benchmark::Counter(
      static_cast<double>(kRows * kColumns) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SaveRestoreFullScreenVga);
BENCHMARK(BM_SaveRestoreFullScreenCgaRetrace);
BENCHMARK(BM_ScrollUpFullScreen);

}  // namespace

BENCHMARK_MAIN();
