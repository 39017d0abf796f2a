// showplot_record: runs showplot's whole sequence headless on one adapter,
// answering every prompt, and records what a change to the drawing code
// must leave alone: every screen at its prompt as a PNG, and the emulated
// time at each prompt and at the end (which is what the pacing charged).
//
//   showplot_record ADAPTER SPEED DIR
//
// writes DIR/prompt-001.png ... (as --pictures does) and DIR/clock.txt,
// one line per prompt ("prompt N at T") and "end at T", T in emulated
// microseconds. bench/compare_pictures.py compares two such folders pixel
// by pixel and line by line; bench/check_pictures.sh runs both over every
// adapter with graphics.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/console/runtime.hpp"
#include "platform/frontends/headless/headless_host.hpp"
#include "platform/pc/adapter.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "showplot/showplot.hpp"

namespace {

namespace fs = std::filesystem;

// The headless host, noting the emulated time at each prompt and at the
// end.
class RecordingHost : public headless::HeadlessHost {
 public:
  RecordingHost(headless::HeadlessOptions options, std::ofstream& clock)
      : headless::HeadlessHost(std::move(options)), clock_(clock) {}
  void promptStarted(pc::Machine& machine) override {
    clock_ << "prompt " << ++prompts_ << " at " << machine.clock().now() << '\n';
    headless::HeadlessHost::promptStarted(machine);
  }
  void programEnding(pc::Machine& machine) override {
    clock_ << "end at " << machine.clock().now() << '\n';
    headless::HeadlessHost::programEnding(machine);
  }

 private:
  std::ofstream& clock_;
  int prompts_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: showplot_record ADAPTER SPEED DIR\n");
    return 2;
  }
  const auto adapter = pc::adapterFromName(argv[1]);
  if (!adapter) {
    std::fprintf(stderr, "showplot_record: no adapter %s\n", argv[1]);
    return 2;
  }
  const fs::path dir = argv[3];
  fs::create_directories(dir);
  std::ofstream clock(dir / "clock.txt");
  headless::HeadlessOptions options;
  options.answerPrompts = true;
  options.dumpPrompts = true;
  options.dumpDir = dir;
  options.programName = "showplot";
  RecordingHost host(options, clock);
  pc::MachineConfig config;
  config.adapter = *adapter;
  config.speed = std::atof(argv[2]);
  config.dos.currentDir = dir;
  config.dos.dataDir = SK_DATA_DIR;
  pc::Machine machine(config, host);
  machine.teletype("C:\\>showplot\r\n");
  std::string message;
  try {
    console::Runtime runtime(machine, {"SHOWPLOT", ""});
    showplot::RunShowPlot();
  } catch (const pc::ProgramExit& e) {
    message = e.message;
  }
  host.programEnding(machine);
  if (!message.empty()) {
    std::fprintf(stderr, "showplot_record: %s\n", message.c_str());
    return 1;
  }
  return 0;
}
