// Dumps are whole or absent: a dump that cannot be written completely
// (here the file-size limit stands in for a full disk) leaves the file
// that was there as it was, leaves no half-written file behind, and the
// message names the dump once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/frontends/headless/headless_host.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "tests/support/parsed_script.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Smaller than a text dump (about 6 KB) and than the PNG of a noisy
// graphics screen.
constexpr rlim_t kFileLimit = 4096;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Case {
  const char* name;
  bool graphics;
  const char* file;  // the dump file that cannot be written
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HeadlessDumpOnAFullDisk : public ::testing::TestWithParam<Case> {};

// The final dump, written by a child process whose files may not grow
// past kFileLimit. The message of the run-time error comes back through
// a pipe.
std::string finalDumpWithLimit(const fs::path& dir, bool graphics) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    const rlimit limit{kFileLimit, kFileLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    headless::HeadlessOptions o;
    o.dumpDir = dir;
    o.programName = "test";
    headless::HeadlessHost host(std::move(o));
    pc::Machine machine(pc::MachineConfig{}, host);
    pc::GraphicsSurface surface;
    std::vector<uint8_t> pixels;
    if (graphics) {
      constexpr int kWidth = 320, kHeight = 200;
      surface.mode = 13;
      surface.width = kWidth;
      surface.height = kHeight;
      std::mt19937 noise(7);
      pixels.resize(kWidth * kHeight);
      for (uint8_t& p : pixels) p = static_cast<uint8_t>(noise());
      surface.pixels = pixels;
      machine.enterGraphics(0x13, &surface, 640, 200);
    }
    std::string message = "no error";
    try {
      host.programEnding(machine);
    } catch (const pc::ProgramExit& e) {
      message = e.message;
    }
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], message.data(), message.size());
    std::_Exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buf[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return message;
}

TEST_P(HeadlessDumpOnAFullDisk, LeavesTheOldFileAndNamesTheDumpOnce) {
  const Case& c = GetParam();
  test_support::ScratchDir scratch("sk-dump");
  const fs::path dir = scratch.path();
  const fs::path target = dir / c.file;
  const std::string old = "the dump of an earlier run\n";
  std::ofstream(target, std::ios::binary) << old;

  const std::string message = finalDumpWithLimit(dir, c.graphics);
  EXPECT_EQ(readFile(target), old) << "the earlier dump was cut short or replaced";
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{c.file}) << "a half-written file was left behind";
  EXPECT_NE(message.find("test: cannot write the dump "), std::string::npos) << message;
  EXPECT_EQ(count(message, c.file), 1u) << message;
  EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Dumps, HeadlessDumpOnAFullDisk,
                         ::testing::Values(Case{"TextDump", false, "final.txt"},
                                           Case{"GraphicsPicture", true, "final.png"}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// A release is no key: it may reach the program at the mouse poll that
// follows its keyboard poll, after it has looked at the shift flags, so a
// dump right after it shows the screen before the release is acted on; a
// wait lets the program take one more turn first (docs/headless.md).
TEST(HeadlessDumpTiming, ADumpRightAfterAReleaseComesBeforeTheProgramActsOnIt) {
  test_support::ScratchDir scratch("sk-dump");
  headless::HeadlessOptions o;
  o.dumpDir = scratch.path();
  o.script = test_support::parsedScript("{Alt down}{wait 100}{Alt up}{dump at-once}{wait 50}{dump waited}{end}");
  headless::HeadlessHost host(std::move(o));
  pc::Machine machine(pc::MachineConfig{}, host);
  machine.keyboard().flush();
  // As the pull-down menu does: test the keyboard, look at Alt, look at
  // the mouse; show R once Alt has been held and let go.
  bool seen = false;
  try {
    for (;;) {
      machine.pollInput(pc::PollKind::Keyboard);
      const bool alt = (machine.bios().shiftFlags() & pc::shift::kAlt) != 0;
      machine.pollInput(pc::PollKind::Mouse);
      if (alt) seen = true;
      if (!alt && seen) machine.memory().write8(machine.textPageAddress(0), 'R');
    }
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, pc::ExitStatus::Normal) << e.message;
  }
  const auto firstCell = [&](const char* name) {
    return readFile(scratch / name).substr(readFile(scratch / name).find('\n') + 1, 1);
  };
  EXPECT_EQ(firstCell("at-once.txt"), " ") << "the release was delivered, not yet acted on";
  EXPECT_EQ(firstCell("waited.txt"), "R");
}

}  // namespace
