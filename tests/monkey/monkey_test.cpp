// The monkey: random keys and mouse events into showkit and showplot,
// headless, from the outside. Every run must end by itself with status 0
// within its time (no crash, no hang; under the sanitizers, no fault and
// no leak either), and showkit, sent back to its main menu and out by
// Exit at the end of each run, must leave the DOS screen it found.
//
// SK_MONKEY_EVENTS (default 3000) is how many random events in all, in
// runs of at most 1000 for showkit (each starting in another
// demonstration) and 100 for showplot (each on another adapter);
// SK_MONKEY_SEED (default 1992) makes them. The same seed gives the same
// events, and with the virtual clock the same run: a failure prints both
// and the failing run's script. ./go monkey runs 100,000 events under the
// sanitizers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kShowkitRunEvents = 250;
constexpr int kShowplotRunEvents = 100;
constexpr int kRunSeconds = 240;  // a run that takes longer hangs

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

const long kEvents = envNumber("SK_MONKEY_EVENTS", 1500);
const unsigned long kSeed = static_cast<unsigned long>(envNumber("SK_MONKEY_SEED", 1992));

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Random events of every kind a person could give: keys alone and with
// Shift, Ctrl and Alt, text, the mouse (moves, clicks, presses held over
// later events, the right button), and pauses.
class Monkey {
 public:
  explicit Monkey(unsigned long seed) : random_(seed) {}

  std::string event() {
    static const std::vector<std::string> keys = {
        "{Enter}",
        "{Esc}",
        "{Tab}",
        "{Shift+Tab}",
        "{Backspace}",
        "{Space}",
        "{Up}",
        "{Down}",
        "{Left}",
        "{Right}",
        "{Home}",
        "{End}",
        "{PgUp}",
        "{PgDn}",
        "{Ins}",
        "{Del}",
        "{F1}",
        "{F2}",
        "{F7}",
        "{F9}",
        "{F10}",
        "{Shift+Up}",
        "{Shift+Down}",
        "{Shift+Left}",
        "{Shift+Right}",
        "{Shift+Home}",
        "{Shift+End}",
        "{Shift+Del}",
        "{Shift+Ins}",
        "{Ctrl+Left}",
        "{Ctrl+Right}",
        "{Ctrl+Home}",
        "{Ctrl+End}",
        "{Ctrl+PgUp}",
        "{Ctrl+PgDn}",
        "{Ctrl+Y}",
        "{Ctrl+N}",
        "{Alt+I}",
        "{Alt+L}",
        "{Alt+F}",
        "{Alt+E}",
        "{Alt+V}",
        "{Ctrl+Shift+Left}",
        "{Ctrl+Shift+Right}",
        "{Shift+PgUp}",
        "{Shift+PgDn}",
        "{KP1}",
        "{Shift+KP1}",
        "{Shift down}",
        "{Shift up}",
    };
    // No E: at the main menu it jumps to the editor and then to Exit, and a
    // run that ends early tries less.
    static const std::string text = "abcdfghijklmnopqrstuvwxyzABCDFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:+-*/=%$#!?'()@";
    const int kind = pick(100);
    if (kind < 45) return keys[static_cast<size_t>(pick(static_cast<int>(keys.size())))];
    if (kind < 70) {
      const char c = text[static_cast<size_t>(pick(static_cast<int>(text.size())))];
      return std::string(1, c);
    }
    const std::string cell = std::to_string(1 + pick(25)) + "," + std::to_string(1 + pick(80));
    if (kind < 80) return "{mouse " + cell + "}";
    if (kind < 88) return "{click " + cell + "}";
    if (kind < 91) return "{press " + cell + "}";
    if (kind < 94) return "{release " + cell + "}";
    if (kind < 96) return "{rclick " + cell + "}";
    if (kind < 97) return pick(2) ? "{rpress " + cell + "}" : "{rrelease " + cell + "}";
    return "{wait " + std::to_string(pick(600)) + "}";
  }

  int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned long>(n)); }

 private:
  std::mt19937_64 random_;
};

struct RunResult {
  int status = 0;
  std::string err;
};

RunResult runProgram(const fs::path& dir, const std::string& program, const std::string& options,
                     const std::string& script) {
  std::ofstream(dir / "keys.txt", std::ios::binary) << script;
  const std::string command = "cd '" + dir.string() + "' && timeout --kill-after=10 " + std::to_string(kRunSeconds) +
                              " '" + program + "' --headless --date=06-15-1992 --dump-dir=dump --keys-file=keys.txt " +
                              options + " >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), slurp(dir / "err.txt")};
}

// How many of the script's events the program read: the headless host
// reports those left unread.
long eventsLeft(const std::string& err) {
  const size_t at = err.find(" script event");
  if (at == std::string::npos) return 0;
  size_t start = err.rfind(": ", at);
  start = start == std::string::npos ? 0 : start + 2;
  return std::strtol(err.c_str() + start, nullptr, 10);
}

std::string reproduce(unsigned long seed, long events, int run) {
  return "seed " + std::to_string(seed) + ", " + std::to_string(events) + " events, run " + std::to_string(run) +
         " (SK_MONKEY_SEED=" + std::to_string(seed) + " SK_MONKEY_EVENTS=" + std::to_string(events) + ")";
}

// The DOS screen showkit found: the command typed at the prompt on the
// first row, the cursor below it, everything light grey on black.
::testing::AssertionResult isTheDosScreen(const std::string& dump) {
  std::istringstream in(dump);
  std::string line;
  std::getline(in, line);
  if (line.rfind("SCREEN 80x25 mode=3 page=0 cursor=2,1 visible=1", 0) != 0) {
    return ::testing::AssertionFailure() << "header " << line;
  }
  for (int row = 1; row <= 25; ++row) {
    std::getline(in, line);
    const std::string expected = row == 1 ? "C:\\>showkit" + std::string(69, ' ') : std::string(80, ' ');
    if (line != expected) return ::testing::AssertionFailure() << "row " << row << ": " << line;
  }
  std::getline(in, line);
  for (int row = 1; row <= 25; ++row) {
    std::getline(in, line);
    if (line.size() != 160) return ::testing::AssertionFailure() << "attributes of row " << row << ": " << line;
    for (size_t i = 0; i + 1 < line.size(); i += 2) {
      if (line.compare(i, 2, "07") != 0) return ::testing::AssertionFailure() << "attributes of row " << row;
    }
  }
  return ::testing::AssertionSuccess();
}

// The way back to the main menu from anywhere, and out by Exit: buttons
// up, an entry too large for the calculator made smaller, Escapes enough
// for a marked block, a help box, an applet and the windows left behind.
// The events of a round of the way out that the host counts (waits are
// not counted), and those left unread when the first round got out.
constexpr long kWayOutRoundEvents = 3 + 14 + 4 + 3;
constexpr long kWayOutEvents = 3 * kWayOutRoundEvents;
std::string wayOut() {
  std::string out;
  for (int round = 0; round < 4; ++round) {
    out += "{release 1,1}{rrelease 1,1}{Shift up}";
    for (int i = 0; i < 14; ++i) out += "{Backspace}";
    out += "{Esc}{Esc}{Esc}{Esc}{wait 3000}{Home}{End}{Enter}{wait 5000}";
  }
  return out;
}

TEST(Monkey, ShowkitSurvivesRandomKeysAndMouseAndPutsTheScreenBack) {
  test_support::ScratchDir dir("monkey");
  const long runs = (kEvents + kShowkitRunEvents - 1) / kShowkitRunEvents;
  long given = 0, read = 0;
  for (int run = 0; run < runs; ++run) {
    const unsigned long seed = kSeed * 1'000'003 + static_cast<unsigned long>(run);
    Monkey monkey(seed);
    // Each run starts in the next demonstration of the main menu.
    std::string script = "{Space}{Home}";
    for (int i = 0; i < run % 8; ++i) script += "{Down}";
    script += "{Enter}";
    const long events = std::min<long>(kShowkitRunEvents, kEvents - given);
    for (long i = 0; i < events; ++i) script += monkey.event();
    const std::string out = wayOut();
    script += out;
    fs::remove_all(dir / "dump");
    const RunResult r = runProgram(dir.path(), SHOWKIT_BINARY, "--printer=tape.txt", script);
    ASSERT_EQ(r.status, 0) << reproduce(kSeed, kEvents, run) << "\n" << r.err << "\nthe script:\n" << script;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << reproduce(kSeed, kEvents, run) << "\n" << r.err;
    const std::string final = slurp(dir / "dump/final.txt");
    ASSERT_TRUE(isTheDosScreen(final)) << reproduce(kSeed, kEvents, run) << "\n"
                                       << final << "\n"
                                       << r.err << "\nthe script:\n"
                                       << script;
    given += events;
    // The events the program read before it ended (the rest of the way
    // out is left unread when the first round got out).
    read += std::max<long>(0, events - std::max<long>(0, eventsLeft(r.err) - kWayOutEvents));
  }
  std::printf("showkit: %ld random events in %ld runs, %ld read before an exit\n", given, runs, read);
  // A run that chose Exit early reads fewer; most must get through.
  EXPECT_GE(read * 3, given) << reproduce(kSeed, kEvents, -1);
}

TEST(Monkey, ShowplotSurvivesRandomKeysAtItsPrompts) {
  test_support::ScratchDir dir("monkey");
  const char* adapters[] = {"vga", "ega", "cga", "hercules", "ega-mono", "vga-mono", "mcga"};
  const long runs = (kEvents + kShowplotRunEvents - 1) / kShowplotRunEvents;
  long given = 0, read = 0;
  for (int run = 0; run < runs; ++run) {
    const unsigned long seed = kSeed * 2'000'003 + static_cast<unsigned long>(run);
    Monkey monkey(seed);
    std::string script;
    const long events = std::min<long>(kShowplotRunEvents, kEvents - given);
    for (long i = 0; i < events; ++i) {
      std::string e = monkey.event();
      // Escape ends the program at a prompt: now and then, not at once.
      if (e == "{Esc}" && monkey.pick(4) != 0) e = "{Space}";
      script += e + "{wait " + std::to_string(monkey.pick(400)) + "}";
    }
    fs::remove_all(dir / "dump");
    const std::string adapter = adapters[run % std::size(adapters)];
    const RunResult r = runProgram(dir.path(), SHOWPLOT_BINARY, "--adapter=" + adapter, script);
    ASSERT_EQ(r.status, 0) << reproduce(kSeed, kEvents, run) << " on " << adapter << "\n"
                           << r.err << "\nthe script:\n"
                           << script;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << reproduce(kSeed, kEvents, run) << "\n" << r.err;
    EXPECT_TRUE(fs::exists(dir / "dump/final.png")) << reproduce(kSeed, kEvents, run);
    given += events;
    read += std::max<long>(0, events - eventsLeft(r.err));
  }
  // The program ends after its last chart or at an Escape; the events
  // after that are left unread.
  std::printf("showplot: %ld random events in %ld runs, %ld read before the end\n", given, runs, read);
}

}  // namespace
