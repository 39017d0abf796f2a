// The business charts of showplot's sequence, screen by screen, on the
// emulated VGA with pacing off, each drawn and written as a 640 x 480 PNG;
// and beside them, in the same run, gnuplot drawing comparable charts (the
// same data, the same kind of chart, a 640 x 480 PNG) for the ratio.
//
// Our side: each screen starts from the options the screens before it
// left (a copy of the chart block taken once), on a cleared screen; the
// time is the CPU time of the drawing and the PNG file. gnuplot's side:
// one gnuplot process draws the chart kReps times into kReps files; the
// CPU time of a process that only starts, reads the data and ends, run
// just before it, is taken off, and the rest divided by kReps, so the
// figure is gnuplot's own
// drawing and PNG, not its start-up (nor ours: the machine, the fonts and
// the tiles are set up once, outside the timing). Each side draws the same
// number of charts per screen (three on the bar screen, two on the layered
// and high-low-close ones). The figures, the ratios and gnuplot's start-up
// are printed at the end.
//
// Without gnuplot on the PATH only our side is measured. With
// SK_CHARTS_BENCH_PICTURES=DIR in the environment, the last picture of each
// side is kept there (DIR/plotrune-N.png, DIR/gnuplot-N.png), to look at.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/gnuplot_run.hpp"
#include "charts/support.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/image/png_writer.hpp"
#include "platform/pc/machine.hpp"
#include "showplot/business.hpp"
#include "showplot/startup.hpp"

namespace {

namespace fs = std::filesystem;
using showplot::BusinessScreen;

// A scratch folder for the PNG files of one run, removed at its end.
class Scratch {
 public:
  Scratch() {
    // In memory where there is a memory file system, so that neither side
    // waits for a disk.
    std::error_code ignored;
    const fs::path base = fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "sk_charts_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// Copies a picture to SK_CHARTS_BENCH_PICTURES, when that is set.
void keep(const fs::path& file, const std::string& side, size_t i) {
  const char* dir = std::getenv("SK_CHARTS_BENCH_PICTURES");
  if (dir == nullptr || *dir == '\0') return;
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  fs::copy_file(file, fs::path(dir) / (side + "-" + std::to_string(i + 1) + ".png"),
                fs::copy_options::overwrite_existing, ignored);
}

struct Screen {
  const char* name;
  BusinessScreen screen;
  // gnuplot's commands for a comparable chart, after the datablocks and
  // the common settings (and, for a pie, kPie).
  const char* gnuplot;
  bool pie = false;
};

// A pie's frame: square, no axes.
constexpr const char* kPie = R"(
set title "3D Graphs"
set size ratio -1
unset border
unset tics
set xrange [-1.5:1.5]
set yrange [-1.2:1.2]
)";

// The data in gnuplot's datablocks, each under a header line (the first
// line is read as column titles): the months' sales of the six products
// (one row a month), the six months' sales, the low, high and close of
// each product, the sales once more as x, y, z for the 3-D bars, and the
// pie's slices with their angles in degrees.
constexpr const char* kData = R"(
$sales << EOD
Month "Product X" "Product Y" "Product Z" "Product A" "Product B" "Product C"
Jan 72 20 34 42 22 10
Feb 70 42 32 34 12 37
Mar 98 74 70 60 37 52
EOD
$half << EOD
Month Sales
Jan 11
Feb 19
Mar 30
Apr 45
May 78
June 92
EOD
$hlc << EOD
Product Low High Close
1 70 98 72
2 20 74 42
3 32 70 34
4 34 60 42
5 12 37 22
6 10 52 37
EOD
$bars3 << EOD
Month Product Sales
0 0 72
1 0 70
2 0 98

0 1 20
1 1 42
2 1 74

0 2 34
1 2 32
2 2 70

0 3 42
1 3 34
2 3 60

0 4 22
1 4 12
2 4 37

0 5 10
1 5 37
2 5 52
EOD
$pie << EOD
Start End Colour Month
0 14.4 1 Jan
14.4 39.27 2 Feb
39.27 78.55 3 Mar
78.55 137.45 4 Apr
137.45 239.56 5 May
239.56 360 6 June
EOD
)";

constexpr const char* kCommon = R"(
set yrange [0:100]
set ytics 25
set style fill solid border rgb "white"
set key below
set key autotitle columnhead
)";

const Screen kScreens[] = {
    {"lines", BusinessScreen::Lines, R"(
set title "Line Graphs"
set xrange [-0.5:2.5]
plot for [i=2:7] $sales using 0:i:xtic(1) with lines title columnhead(i)
)"},
    {"areas", BusinessScreen::Areas, R"(
set title "Area Charts"
set xrange [0:2]
plot for [i=2:7] $sales using 0:i:xtic(1) with filledcurves x1 title columnhead(i)
)"},
    {"bars", BusinessScreen::Bars, R"(
set multiplot layout 2,2
set style data histograms
set title "Bar Graphs" font ",28"
plot $half using 2:xtic(1) notitle
set multiplot next
unset title
set style histogram clustered
plot for [i=2:7] $sales using i:xtic(1) notitle
plot $half using 2:xtic(1) notitle
unset multiplot
)"},
    {"stacked", BusinessScreen::StackedBars, R"(
set title "Stacked Bars"
set style data histograms
set style histogram rowstacked
set boxwidth 0.75
plot for [i=2:7] $sales using (column(i)/6):xtic(1) title columnhead(i)
)"},
    {"layered", BusinessScreen::LayeredBars, R"(
set multiplot layout 2,2
set title "Layered Bars" font ",28"
set xrange [-0.5:2.5]
set boxwidth 0.75
plot for [i=2:7] $sales using 0:i:xtic(1) with boxes notitle
set multiplot next
set multiplot next
unset title
set boxwidth 0.5
plot for [i=2:7] $sales using ($0+(i-2)*0.05):i:xtic(1) with boxes notitle
unset multiplot
)"},
    {"high-low-close", BusinessScreen::HighLowClose, R"(
set multiplot layout 2,2
set title "High-Low-Close Graphs"
set xrange [0.5:6.5]
set boxwidth 0.5
plot $hlc using 1:2:2:3:3 with candlesticks notitle, $hlc using 1:4:4:4:4 with candlesticks notitle
set multiplot next
set multiplot next
unset title
plot $hlc using 1:4:2:3:4 with financebars notitle
unset multiplot
)"},
    {"3-D bars", BusinessScreen::Bars3D, R"(
set title "3D Graphs"
set view 60, 40
set xrange [-0.5:2.5]
set yrange [-0.5:5.5]
set zrange [0:100]
set boxwidth 0.6
set boxdepth 0.6
set pm3d depthorder base
set xyplane 0
set xtics ("Jan" 0, "Feb" 1, "Mar" 2)
set xlabel "SALES"
set ylabel "PRODUCTS"
set zlabel "PERCENT"
set grid
splot for [p=0:5] $bars3 using 1:2:3:($2+1) every :::p::p with boxes lc variable title "Product ".word("X Y Z A B C", p+1)
)"},
    {"3-D lines", BusinessScreen::Lines3D, R"(
set title "3D Graphs"
set view 60, 50
set yrange [1.5:7.5]
set zrange [0:100]
set xyplane 0
set pm3d depthorder
set xlabel "SALES"
set ylabel "PRODUCTS"
set zlabel "PERCENT"
set grid
splot for [i=2:7] $sales using 0:(i):(0):(0):i:xtic(1) with zerrorfill title columnhead(i)
)"},
    {"tilted pie", BusinessScreen::TiltedPie, R"(
plot $pie using ($3==6?0.1*cos(($1+$2)*pi/360):0):($3==6?0.1*sin(($1+$2)*pi/360):0):(1):1:2:3 with circles lc variable notitle, $pie using (1.2*cos(($1+$2)*pi/360)):(1.2*sin(($1+$2)*pi/360)):4 with labels notitle
)",
     true},
    {"exploded pie", BusinessScreen::ExplodedPie, R"(
plot $pie using (0.1*cos(($1+$2)*pi/360)):(0.1*sin(($1+$2)*pi/360)):(1):1:2:3 with circles lc variable notitle, $pie using (1.25*cos(($1+$2)*pi/360)):(1.25*sin(($1+$2)*pi/360)):4 with labels notitle
)",
     true},
};

// The demonstration on the emulated VGA, pacing off, its fonts from the
// source tree's data folder, with the option block each screen starts
// from.
class Demo {
 public:
  Demo() : machine_(config(), host_), runtime_(machine_, console::RuntimeOptions{"SHOWPLOT", ""}) {
    showplot::StartUp();
    data_ = showplot::ReadBusinessData();
    for (const Screen& s : kScreens) {
      before_.push_back(charts::block());
      titles_.push_back(data_.ChartTitle);
      showplot::DrawBusinessScreen(s.screen, data_);
      charts::gfx().cls();
    }
  }
  // Draws screen i on a cleared screen from the options the screens before
  // it left, then writes it as a PNG.
  void prepare(size_t i) {
    charts::block() = before_[i];
    data_.ChartTitle = titles_[i];
    charts::gfx().cls();
  }
  void draw(size_t i) { showplot::DrawBusinessScreen(kScreens[i].screen, data_); }
  bool write(const fs::path& file) {
    std::string error;
    return image::writeGraphicsPng(file, charts::gfx().surface(), &error);
  }

 private:
  static pc::MachineConfig config() {
    pc::MachineConfig c;
    c.adapter = pc::AdapterKind::Vga;
    c.speed = 0;
    c.dos.currentDir = SK_SOURCE_DATA_DIR;
    c.dos.dataDir.reset();
    return c;
  }
  pc::NullHost host_;
  pc::Machine machine_;
  console::Runtime runtime_;
  showplot::BusinessData data_;
  std::vector<charts::ChartBlock> before_;
  std::vector<std::string> titles_;
};

Demo& demo() {
  static Demo d;
  return d;
}

void BM_Plotrune(benchmark::State& state) {
  const auto i = static_cast<size_t>(state.range(0));
  Demo& d = demo();
  const fs::path file = scratch().path() / "plotrune.png";
  double pngSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.prepare(i);
    state.ResumeTiming();
    d.draw(i);
    const auto start = std::chrono::steady_clock::now();
    if (!d.write(file)) state.SkipWithError("the PNG could not be written");
    pngSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(kScreens[i].name);
  state.counters["png_us"] = pngSeconds * 1e6 / static_cast<double>(state.iterations());
  keep(file, "plotrune", i);
}

// --- gnuplot ---------------------------------------------------------------

constexpr int kReps = 20;

using bench::haveGnuplot;

// The CPU seconds that one gnuplot process takes for `script`; -1 when it
// fails.
double runGnuplot(const std::string& script) {
  const fs::path file = scratch().path() / "script.gp";
  std::ofstream(file) << script;
  const bench::GnuplotRun run = bench::runGnuplot(file, scratch().path());
  return run.ok ? run.cpuSeconds : -1;
}

std::string gnuplotScript(size_t i, int reps) {
  std::ostringstream s;
  s << "set terminal png size 640,480\n" << kData;
  for (int r = 0; r < reps; ++r) {
    s << "reset\nset output '" << (scratch().path() / ("gnuplot-" + std::to_string(r) + ".png")).string() << "'\n"
      << kCommon << (kScreens[i].pie ? kPie : "") << kScreens[i].gnuplot << "unset output\n";
  }
  return s.str();
}

// The script of a gnuplot that starts, reads the data and ends.
std::string startUpScript() { return std::string("set terminal png size 640,480\n") + kData; }

// The least CPU time of such a gnuplot over the runs so far, for the
// report.
double& leastStartUp() {
  static double seconds = 0;
  return seconds;
}

// Each iteration runs a gnuplot that only starts and one that draws the
// chart kReps times, one after the other (so under much the same load),
// and counts the difference over kReps.
void BM_Gnuplot(benchmark::State& state) {
  const auto i = static_cast<size_t>(state.range(0));
  if (!haveGnuplot()) {
    state.SkipWithError("gnuplot is not installed");
    return;
  }
  const std::string script = gnuplotScript(i, kReps);
  const std::string bare = startUpScript();
  for (auto _ : state) {
    const double startUp = runGnuplot(bare);
    const double seconds = runGnuplot(script);
    if (seconds < 0 || startUp < 0) {
      state.SkipWithError("gnuplot failed on its script");
      return;
    }
    double& least = leastStartUp();
    least = least == 0 ? startUp : std::min(least, startUp);
    state.SetIterationTime(std::max(seconds - startUp, 0.0) / kReps);
  }
  state.SetLabel(kScreens[i].name);
  keep(scratch().path() / "gnuplot-0.png", "gnuplot", i);
}

constexpr int64_t kScreenCount = static_cast<int64_t>(std::size(kScreens));
BENCHMARK(BM_Plotrune)->DenseRange(0, kScreenCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gnuplot)->DenseRange(0, kScreenCount - 1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// Collects the time per screen of both sides to print the ratios: with
// --benchmark_repetitions, the least of the repetitions on each side (the
// run least disturbed by whatever else the machine was doing).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0 || r.run_type == Run::RT_Aggregate) continue;
      const std::string name = r.benchmark_name();
      // Ours: the CPU time. gnuplot's: the manual time, which is its CPU
      // time. Both in the run's unit, microseconds.
      const bool mine = name.rfind("BM_Plotrune", 0) == 0;
      const double us = mine ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const auto i = static_cast<size_t>(std::stoul(name.substr(slash + 1)));
      auto& side = mine ? ours : theirs;
      side[i] = side.count(i) ? std::min(side[i], us) : us;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-16s %12s %12s %8s\n", "screen", "ours (us)", "gnuplot (us)", "ratio");
    for (size_t i = 0; i < std::size(kScreens); ++i) {
      if (!ours.count(i)) continue;
      if (theirs.count(i)) {
        std::printf("%-16s %12.0f %12.0f %8.1f\n", kScreens[i].name, ours[i], theirs[i], theirs[i] / ours[i]);
      } else {
        std::printf("%-16s %12.0f %12s %8s\n", kScreens[i].name, ours[i], "-", "-");
      }
    }
    if (leastStartUp() > 0) {
      std::printf("gnuplot's start-up (CPU, the least seen), not counted above: %.1f ms\n", leastStartUp() * 1e3);
    }
  }
  std::map<size_t, double> ours, theirs;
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
