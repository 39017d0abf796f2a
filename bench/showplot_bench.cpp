// The chart demonstration's screens as a person paging through them sees
// them: headless on a VGA, no pacing, every prompt answered and every
// screen written as a PNG, in this one process. Beside them gnuplot draws
// comparable charts of the same data into 640x480 PNGs in one gnuplot
// process per iteration; its time is the child's CPU time (user and
// system) as wait4 reports it, and its wall time is a counter.
//
//   BM_StartUpOnly           our start-up alone: the machine, the font file,
//                            the tiles and the mode
//   BM_ScienceScreens        start-up, then the fit, the two log charts and
//                            the four surfaces: 9 screens, each a PNG
//   BM_ScienceScreensNoPng   the same without writing the PNGs
//   BM_WholeProgram          the whole program: title screen, steps 1 to 12,
//                            a PNG at every prompt and the final dump (21)
//   BM_GnuplotScienceCharts  gnuplot: the fit with both curves, the semi-log
//                            and log-log charts, three meshes and the hill
//                            as columns (7 charts, 7 PNGs)
//   BM_GnuplotStartOnly      gnuplot setting up its PNG terminal and
//                            drawing nothing, the cost of starting it
//
// At the end the ratio of gnuplot's time to ours is printed twice: with
// each side's start-up counted, and with it taken off both sides (the
// least of the repetitions of each benchmark; ours draws the 7 charts on 9
// screens, two of them a notice box over the chart before).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/gnuplot_run.hpp"
#include "charts/3dplots.hpp"
#include "charts/lsqfit2.hpp"
#include "charts/support.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/headless/headless_host.hpp"
#include "platform/frontends/image/png_writer.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "showplot/science_steps.hpp"
#include "showplot/showplot.hpp"
#include "showplot/startup.hpp"

namespace {

namespace fs = std::filesystem;

// A folder of the benchmark's own, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "sk_showplot_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~Scratch() { fs::remove_all(path_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

size_t pngsIn(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".png";
  return n;
}

// One run of the program's body on a fresh headless VGA machine whose
// prompts are answered, with PNG dumps at every prompt into `out` when it
// is given.
template <typename Body>
void runHeadless(const fs::path& dir, const std::optional<fs::path>& out, Body body, bool finalDump = false) {
  headless::HeadlessOptions options;
  options.answerPrompts = true;
  options.dumpPrompts = out.has_value();
  options.dumpDir = out;
  options.programName = "showplot";
  headless::HeadlessHost host(options);
  pc::MachineConfig config;
  config.adapter = pc::AdapterKind::Vga;
  config.speed = 0;
  config.dos.currentDir = dir;
  config.dos.dataDir = SK_DATA_DIR;
  pc::Machine machine(config, host);
  {
    console::Runtime runtime(machine, {"SHOWPLOT", ""});
    try {
      body();
    } catch (const pc::ProgramExit& e) {
      if (!e.message.empty()) std::abort();  // a run-time error: the figures would mean nothing
    }
  }
  if (finalDump) host.programEnding(machine);  // the dump `final`, as the program's end writes it
}

void screens(benchmark::State& state, bool png) {
  Scratch scratch;
  size_t written = 0;
  for (auto _ : state) {
    const fs::path out = scratch.path() / "out";
    runHeadless(scratch.path(), png ? std::optional<fs::path>(out) : std::nullopt, [] {
      showplot::StartUp();
      showplot::RunScienceSteps();
    });
    state.PauseTiming();
    if (png) written = pngsIn(out);
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.counters["pngs"] = static_cast<double>(written);
}

void BM_StartUpOnly(benchmark::State& state) {
  Scratch scratch;
  for (auto _ : state) runHeadless(scratch.path(), std::nullopt, [] { showplot::StartUp(); });
}
BENCHMARK(BM_StartUpOnly)->Unit(benchmark::kMillisecond);

void BM_ScienceScreens(benchmark::State& state) { screens(state, true); }
BENCHMARK(BM_ScienceScreens)->Unit(benchmark::kMillisecond);

void BM_ScienceScreensNoPng(benchmark::State& state) { screens(state, false); }
BENCHMARK(BM_ScienceScreensNoPng)->Unit(benchmark::kMillisecond);

void BM_WholeProgram(benchmark::State& state) {
  Scratch scratch;
  size_t written = 0;
  for (auto _ : state) {
    const fs::path out = scratch.path() / "out";
    runHeadless(
        scratch.path(), out, [] { showplot::RunShowPlot(); }, true);
    state.PauseTiming();
    written = pngsIn(out);
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.counters["pngs"] = static_cast<double>(written);
}
BENCHMARK(BM_WholeProgram)->Unit(benchmark::kMillisecond);

// One chart at a time on a machine that has been started once: the chart
// routine alone, without prompts or PNGs.
template <typename Draw>
void oneChart(benchmark::State& state, Draw draw) {
  Scratch scratch;
  runHeadless(scratch.path(), std::nullopt, [&] {
    showplot::StartUp();
    charts::ChartBlock& b = charts::block();
    b[charts::DrawFrame] = 0;
    for (auto _ : state) {
      console::rt().cls();
      draw();
    }
  });
}

void BM_Surface(benchmark::State& state, int which) {
  oneChart(state, [which] {
    const int16_t mode = charts::block()[charts::VideoMode];
    switch (which) {
      case 0:
        charts::DrawSurfacePlot(showplot::twister(mode).heights, "The_Twister", showplot::twister(mode).cellColours, 0);
        break;
      case 1:
        charts::DrawSurfacePlot(showplot::oneSheet().heights, "One Sheet", showplot::oneSheet().cellColours, 0);
        break;
      case 2:
        charts::DrawSurfacePlot(showplot::sineWave().heights, "Sine Wave", showplot::sineWave().cellColours, 0);
        break;
      default: {
        const showplot::Surface hill = showplot::hill();
        charts::DrawSurfacePlot(hill.heights, "The Hill", hill.cellColours, -1);
      }
    }
  });
}
BENCHMARK_CAPTURE(BM_Surface, twister, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Surface, sheet, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Surface, sine, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Surface, hill, 3)->Unit(benchmark::kMillisecond);

// Writing one screen as a PNG: the semi-log chart on the VGA.
void BM_PngOfAChartScreen(benchmark::State& state) {
  Scratch scratch;
  runHeadless(scratch.path(), std::nullopt, [&] {
    showplot::StartUp();
    console::rt().cls();
    const showplot::Surface sine = showplot::sineWave();
    charts::DrawSurfacePlot(sine.heights, "Sine Wave", sine.cellColours, 0);
    const pc::GraphicsSurface* surface = console::rt().machine().graphics();
    for (auto _ : state) {
      std::string error;
      if (!image::writeGraphicsPng(scratch.path() / "screen.png", *surface, &error)) std::abort();
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(scratch.path() / "screen.png"));
  });
}
BENCHMARK(BM_PngOfAChartScreen)->Unit(benchmark::kMillisecond);

// --- gnuplot ---------------------------------------------------------------

// The program's own data, as it draws it, in gnuplot's files.
void writeData(const fs::path& dir) {
  // The readings and both fits, computed as the fit screen does.
  const int readings[][2] = {{0, 0},   {1, 1},   {2, 1},   {3, 2},   {4, 3},   {5, 6},   {6, 10},
                             {7, 9},   {8, 10},  {9, 9},   {10, 10}, {11, 11}, {12, 11}, {13, 12},
                             {14, 12}, {15, 11}, {16, 12}, {17, 14}, {18, 18}, {19, 19}};
  console::Array<double> x(console::Bounds{0, 21}), y(console::Bounds{0, 21});
  for (int i = 0; i < 20; ++i) {
    x(i + 1) = readings[i][0];
    y(i + 1) = readings[i][1];
  }
  std::vector<std::vector<double>> fitted;
  for (int16_t order : {3, 6}) {
    console::Array<double> c(console::Bounds{0, order + 1});
    int16_t o = order;
    double quality = 0;
    charts::FitPolynomial(20, x, y, o, quality, c);
    std::vector<double> values;
    for (int i = 1; i <= 20; ++i) {
      double sum = 0;
      for (int k = 1; k <= order + 1; ++k) sum += std::pow(x(i), k - 1) * c(k);
      values.push_back(sum);
    }
    fitted.push_back(values);
  }
  std::ofstream fit(dir / "fit.dat");
  for (int i = 0; i < 20; ++i) fit << x(i + 1) << ' ' << y(i + 1) << ' ' << fitted[0][i] << ' ' << fitted[1][i] << '\n';
  std::ofstream semi(dir / "semilog.dat");
  for (int i = 1; i <= 10; ++i) semi << 0.1F * i << ' ' << 2 * std::exp(0.3F * i) << '\n';
  std::ofstream loglog(dir / "loglog.dat");
  for (int i = 1; i <= 6; ++i) {
    const float v = 0.7F * i + 1;
    loglog << v << ' ' << 2 * v * v * v << '\n';
  }
  const auto matrix = [&](const char* name, const console::Array<float>& h) {
    std::ofstream out(dir / name);
    for (int a = 1; a <= h.ubound(1); ++a) {
      for (int b = 1; b <= h.ubound(2); ++b) out << h(a, b) << (b < h.ubound(2) ? ' ' : '\n');
    }
  };
  matrix("twister.dat", showplot::twister(8).heights);
  matrix("sheet.dat", showplot::oneSheet().heights);
  matrix("sine.dat", showplot::sineWave().heights);
  matrix("hill.dat", showplot::hill().heights);
}

const char* const kStart = "set terminal png size 640,480\n";

const char* const kCharts = R"(
set output 'fit.png'
set title "CURVE FITTING\nby Calcivor Scientific"
set xlabel 'Depth (Meters)'
set ylabel 'Salinity'
plot 'fit.dat' using 1:2 with points pt 5 title 'Raw Data', \
     '' using 1:3 with lines title '3rd Order Fit', '' using 1:4 with lines title '6th Order Fit'
set output 'semilog.png'
set title 'Y = 2e^3X'
set xlabel 'This is the X axis'
set ylabel 'The Y axis'
set grid
set logscale y
plot 'semilog.dat' with linespoints pt 5 notitle
set output 'loglog.png'
set title 'Y = 2X^3'
set logscale xy
plot 'loglog.dat' with lines notitle
unset logscale
unset grid
unset xlabel
unset ylabel
set view 60, 80
set pm3d depthorder border lc 'white'
set style fill solid
unset colorbox
set output 'twister.png'
set title 'The Twister'
splot 'twister.dat' matrix with pm3d notitle
set output 'sheet.png'
set title 'One Sheet'
splot 'sheet.dat' matrix with pm3d notitle
set output 'sine.png'
set title 'Sine Wave'
splot 'sine.dat' matrix with pm3d notitle
set output 'hill.png'
set title 'The Hill'
set boxwidth 0.9
set boxdepth 0.9
splot 'hill.dat' matrix with boxes notitle
)";

void gnuplot(benchmark::State& state, const std::string& script) {
  if (!bench::haveGnuplot()) {
    state.SkipWithError("gnuplot is not installed (Debian: gnuplot-nox)");
    return;
  }
  Scratch scratch;
  runHeadless(scratch.path(), std::nullopt, [&] { writeData(scratch.path()); });
  std::ofstream(scratch.path() / "charts.gp") << script;
  double wall = 0;
  for (auto _ : state) {
    const bench::GnuplotRun t = bench::runGnuplot(scratch.path() / "charts.gp", scratch.path());
    if (!t.ok) {
      state.SkipWithError("gnuplot failed on its script");
      return;
    }
    state.SetIterationTime(t.cpuSeconds);
    wall += t.wallSeconds;
  }
  state.counters["wall_ms"] = 1000 * wall / static_cast<double>(state.iterations());
  state.counters["pngs"] = static_cast<double>(pngsIn(scratch.path()));
}

void BM_GnuplotScienceCharts(benchmark::State& state) { gnuplot(state, std::string(kStart) + kCharts); }
BENCHMARK(BM_GnuplotScienceCharts)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_GnuplotStartOnly(benchmark::State& state) { gnuplot(state, std::string(kStart) + "set output 'none.png'\n"); }
BENCHMARK(BM_GnuplotStartOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

// The least CPU time of each benchmark over its repetitions (gnuplot's:
// its manual time, which is its CPU time), in milliseconds, and the
// ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0 || r.run_type == Run::RT_Aggregate) continue;
      const std::string full = r.benchmark_name();
      const std::string name = full.substr(0, full.find('/'));  // without /min_time:... and the like
      const bool theirs = name.rfind("BM_Gnuplot", 0) == 0;
      const double ms = theirs ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
      least[name] = least.count(name) ? std::min(least[name], ms) : ms;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto has = [&](const char* n) { return least.count(n) != 0; };
    if (!has("BM_ScienceScreens") || !has("BM_GnuplotScienceCharts")) return;
    const double ours = least["BM_ScienceScreens"];
    const double theirs = least["BM_GnuplotScienceCharts"];
    std::printf("\nscience charts, start-up counted:  ours %.1f ms, gnuplot %.1f ms, ratio %.1f\n", ours, theirs,
                theirs / ours);
    if (has("BM_StartUpOnly") && has("BM_GnuplotStartOnly")) {
      const double ourCharts = ours - least["BM_StartUpOnly"];
      const double theirCharts = theirs - least["BM_GnuplotStartOnly"];
      std::printf("science charts, start-up taken off: ours %.1f ms, gnuplot %.1f ms, ratio %.1f\n", ourCharts,
                  theirCharts, theirCharts / ourCharts);
    }
    if (has("BM_WholeProgram")) std::printf("whole program, 21 PNGs: %.1f ms of CPU\n", least["BM_WholeProgram"]);
  }
  std::map<std::string, double> least;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
