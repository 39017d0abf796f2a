// The desk applets' costs on an emulated PC with pacing off (speed 0):
// the file browser opening a 100 MB file and paging through it to its
// last readable line, with the memory that takes, and the spreadsheet's
// recalculation and full repaint of the sample parts list.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "applets/spread.hpp"
#include "applets/viewfile.hpp"
#include "platform/console/runtime.hpp"
#include "platform/pc/machine.hpp"
#include "showkit/sample_data.hpp"
#include "toolkit/input.hpp"

namespace {

namespace fs = std::filesystem;

constexpr pc::KeyWord kEscape{27, 1};
constexpr pc::KeyWord kPgDn{0, toolkit::scan::kPgDn};
constexpr pc::KeyWord kF9{0, toolkit::scan::kF1 + 8};
constexpr int16_t kWidth = 78;
constexpr int16_t kRows = 14;

// Types the queued keys, one at each keyboard poll that finds the buffer
// empty.
class Keys : public pc::NullHost {
 public:
  void inputPoll(pc::Machine& machine, pc::PollKind kind) override {
    if (kind == pc::PollKind::Keyboard && machine.keyboard().empty() && !queue.empty()) {
      machine.keyboard().push(queue.front());
      queue.pop_front();
    }
    NullHost::inputPoll(machine, kind);
  }
  std::deque<pc::KeyWord> queue;
};

// A folder of text files of 80-byte lines (79 characters and LF), made
// once for the run and removed at its end.
class Files {
 public:
  Files() {
    std::string pattern = (fs::temp_directory_path() / "sk-bench-applets-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~Files() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // NAME.TXT of `megabytes` MB.
  std::string file(int megabytes) {
    const std::string name = "MB" + std::to_string(megabytes) + ".TXT";
    if (!fs::exists(dir_ / name)) {
      std::ofstream out(dir_ / name, std::ios::binary);
      std::string block;
      for (int i = 0; i < 1 << 14; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        line.resize(79, static_cast<char>('a' + i % 26));
        block += line + "\n";
      }
      const auto bytes = static_cast<int64_t>(megabytes) * 1'000'000;
      for (int64_t written = 0; written < bytes; written += static_cast<int64_t>(block.size())) out << block;
    }
    return name;
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

Files& files() {
  static Files f;
  return f;
}

struct Pc {
  Pc() : machine(config(), keys), runtime(machine, console::RuntimeOptions{}) {}
  static pc::MachineConfig config() {
    pc::MachineConfig c;
    c.speed = 0;
    c.dos.currentDir = files().dir();
    return c;
  }
  Keys keys;
  pc::Machine machine;
  console::Runtime runtime;
};

// The resident set of the process, in kB.
long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

void view(std::string name, int16_t action) {
  int16_t error = 0;
  applets::ViewFile(name, kWidth, kRows, 79, 0, action, error);
  if (error != 0) std::fprintf(stderr, "cannot open %s\n", name.c_str());
}

// Opening: the drive and file tests, the window, the first page.
void BM_ViewFileOpen(benchmark::State& state) {
  const std::string name = files().file(static_cast<int>(state.range(0)));
  Pc rig;
  for (auto _ : state) {
    rig.keys.queue = {kEscape};
    rig.runtime.locate(6, 1);
    view(name, applets::view::kOpen);
    state.PauseTiming();
    view(name, applets::view::kClose);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewFileOpen)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);

// Paging from the top to the last page the browser reads (line 16,383):
// the time per page, and what the process's resident memory grew by.
void BM_ViewFilePageToTheLimit(benchmark::State& state) {
  const std::string name = files().file(static_cast<int>(state.range(0)));
  constexpr int kPages = 16'383 / kRows + 1;
  Pc rig;
  const long before = residentKb();
  long grown = 0;
  for (auto _ : state) {
    rig.keys.queue.assign(kPages, kPgDn);
    rig.keys.queue.push_back(kEscape);
    rig.runtime.locate(6, 1);
    view(name, applets::view::kOpen);
    grown = std::max(grown, residentKb() - before);
    view(name, applets::view::kClose);
  }
  state.counters["pages"] = kPages;
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(kPages) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["rss_growth_kb"] = static_cast<double>(grown);
}
BENCHMARK(BM_ViewFilePageToTheLimit)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);

// One run of the open sheet: the recalculation of the 25 totals and the
// grand total, the repaint of the window, and Escape.
void BM_SpreadsheetRecalculateAndRepaint(benchmark::State& state) {
  Pc rig;
  console::Array<std::string> cells;
  console::Array<std::string> pictures;
  console::Array<int16_t> widths;
  showkit::LoadSpreadsheet(cells, pictures, widths);
  rig.keys.queue = {kEscape};
  rig.runtime.locate(10, 1);
  int16_t action = applets::sheet::kOpen;
  applets::SpreadSheet(cells, pictures, widths, 72, kRows, action);
  for (auto _ : state) {
    rig.keys.queue = {kEscape};
    applets::SpreadSheet(cells, pictures, widths, 72, kRows, action);
  }
}
BENCHMARK(BM_SpreadsheetRecalculateAndRepaint)->Unit(benchmark::kMicrosecond);

// F9 in the open sheet: recalculation and repaint once more, without the
// run's own.
void BM_SpreadsheetF9(benchmark::State& state) {
  Pc rig;
  console::Array<std::string> cells;
  console::Array<std::string> pictures;
  console::Array<int16_t> widths;
  showkit::LoadSpreadsheet(cells, pictures, widths);
  rig.keys.queue = {kEscape};
  rig.runtime.locate(10, 1);
  int16_t action = applets::sheet::kOpen;
  applets::SpreadSheet(cells, pictures, widths, 72, kRows, action);
  constexpr int kPresses = 100;
  for (auto _ : state) {
    rig.keys.queue.assign(kPresses, kF9);
    rig.keys.queue.push_back(kEscape);
    applets::SpreadSheet(cells, pictures, widths, 72, kRows, action);
  }
  state.counters["per_F9"] =
      benchmark::Counter(static_cast<double>(kPresses) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_SpreadsheetF9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
