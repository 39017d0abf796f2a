// The run-time's services on a machine: the text screen and its cursor,
// keys, the command line, the clock, files by DOS name, the printer and the
// graphics modes behind SCREEN.
#include "platform/console/runtime.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/console/errors.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the run-time on a simulated PC and checks the effects on the machine itself. Each fixture
// test gets its own scratch folder, host, machine and run-time; it calls rt_ and then reads the
// text view, keyboard, BIOS or graphics surface of machine_. Tests that need a special file setup,
// several run-times or a run-time that ends before the check build their own machine instead.
// Screen positions given to the run-time count from 1, while the machine's views count from 0.
class RuntimeTest : public ::testing::Test {
 protected:
  explicit RuntimeTest(pc::AdapterKind adapter = pc::AdapterKind::Vga)
      : machine_(config(adapter, scratch_.path()), host_), rt_(machine_, options()) {}

  // Static, because it runs in the initializer list while the members are still being built.
  static pc::MachineConfig config(pc::AdapterKind adapter, const fs::path& dir) {
    pc::MachineConfig c;
    c.adapter = adapter;
    c.dos.currentDir = dir;
    c.date = pc::Date{1992, 3, 14};
    // Ten o'clock is 36000 seconds after midnight, the value the timer test expects. The ull
    // suffix keeps the product in 64 bits, as the microseconds exceed 32.
    c.startMicros = 10ull * 3600 * pc::kMicrosPerSecond;
    return c;
  }
  static console::RuntimeOptions options() {
    console::RuntimeOptions o;
    o.programName = "TEST";
    // The outer blanks and lower case are deliberate: command() has to trim and upper-case them.
    o.commandLine = "  /b extra  ";
    o.stringSpace = 1000;
    return o;
  }
  // Takes row and column counted from 1 and shifts both for the view: row(3, 78, 3) reads columns
  // 77 to 79 of row 2. The range is not checked against the screen width.
  std::string row(int r, int from = 1, int count = 80) {
    const auto v = machine_.textView();
    std::string s;
    for (int c = from - 1; c < from - 1 + count; ++c) s.push_back(static_cast<char>(v.character(r - 1, c)));
    return s;
  }
  uint8_t attr(int r, int c) { return machine_.textView().attribute(r - 1, c - 1); }

  // Members are built in this order and destroyed in reverse. The machine needs the folder's path
  // and the host, and the run-time needs the machine, so the order must stay.
  const test_support::ScratchDir scratch_{"sk-runtime"};
  pc::NullHost host_;
  pc::Machine machine_;
  console::Runtime rt_;
};

TEST_F(RuntimeTest, PrintWritesInTheCurrentColourAndWrapsOnlyBeforeTheNextCharacter) {
  rt_.cls();
  rt_.color(14, 1);
  rt_.locate(3, 78);
  rt_.print("abc");
  EXPECT_EQ(row(3, 78, 3), "abc");
  EXPECT_EQ(row(4, 1, 1), " ");
  // The background is in the high four bits and the foreground in the low four: 1 and 14 give
  // 0x1E.
  EXPECT_EQ(attr(3, 78), 0x1E);
  EXPECT_EQ(rt_.cursorRow(), 3) << "the cursor waits in the last column";
  rt_.print("d");
  EXPECT_EQ(row(4, 1, 1), "d");
  rt_.locate(5, 1);
  rt_.printLine(std::string(80, '='));
  EXPECT_EQ(rt_.cursorRow(), 6) << "a full line and its new line make one line, not two";
  EXPECT_EQ(rt_.cursorColumn(), 1);
}

TEST_F(RuntimeTest, ANewLineOnTheLastRowScrollsTheScreen) {
  rt_.cls();
  rt_.locate(1, 1);
  rt_.print("top");
  rt_.locate(25, 1);
  rt_.printLine("bottom");
  // The new line on row 25 moves everything up one row: "bottom" lands on 24 and "top" leaves the
  // screen, while the cursor stays on the last row.
  EXPECT_EQ(row(24, 1, 6), "bottom");
  EXPECT_EQ(row(1, 1, 3), "   ");
  EXPECT_EQ(rt_.cursorRow(), 25);
}

TEST_F(RuntimeTest, LocateChecksItsArgumentsAndSwitchesTheCursor) {
  // Row and column are optional, so a call can give the cursor switch alone.
  rt_.locate(std::nullopt, std::nullopt, true);
  EXPECT_TRUE(machine_.runtimeCursor());
  rt_.locate(std::nullopt, std::nullopt, false);
  EXPECT_FALSE(machine_.runtimeCursor());
  EXPECT_THROW(rt_.locate(26, 1), console::RuntimeError);
  EXPECT_THROW(rt_.locate(1, 0), console::RuntimeError);
  EXPECT_THROW(rt_.color(32), console::RuntimeError);
}

TEST_F(RuntimeTest, SelectingTheActiveTextModeKeepsTheScreen) {
  rt_.locate(10, 10);
  rt_.print("kept");
  // Both calls ask for the mode already in force, so neither may clear the screen or move the
  // cursor.
  rt_.width(80, 25);
  rt_.textScreen();
  EXPECT_EQ(row(10, 10, 4), "kept");
  EXPECT_EQ(rt_.cursorRow(), 10);
  rt_.width(40, 25);
  EXPECT_EQ(machine_.bios().columns(), 40);
  EXPECT_EQ(row(10, 10, 4), "    ") << "another size selects the mode afresh";
  EXPECT_THROW(rt_.width(80, 43), console::RuntimeError);
}

TEST_F(RuntimeTest, InkeyGivesCharactersAndExtendedKeys) {
  EXPECT_EQ(rt_.inkey(), "");
  machine_.keyboard().push({'a', 0x1E});
  // Character 0 marks an extended key, which inkey returns as a NUL followed by the scan code. 59
  // is also the code of ";", hence the text expected below.
  machine_.keyboard().push({0, 59});
  EXPECT_EQ(rt_.inkey(), "a");
  // The explicit length 2 is needed because the literal would otherwise end at its leading NUL.
  EXPECT_EQ(rt_.inkey(), std::string("\0;", 2));
  EXPECT_EQ(rt_.inkey(), "");
}

TEST_F(RuntimeTest, CommandLineTimerAndDate) {
  EXPECT_EQ(rt_.command(), "/B EXTRA");
  EXPECT_EQ(rt_.date(), "03-14-1992");
  // The tolerance is slightly more than one tick of the PC timer, about 0.055 seconds, so a clock
  // that advances in ticks still passes.
  EXPECT_NEAR(rt_.timer(), 36000.0f, 0.06f);
  machine_.waitMicros(pc::kMicrosPerSecond);
  EXPECT_NEAR(rt_.timer(), 36001.0f, 0.06f);
}

TEST_F(RuntimeTest, FilesAreFoundByTheirDosNames) {
  const fs::path file = scratch_ / "sktest1.dat";
  std::ofstream(file) << "x";
  // The name on disk is in lower case and the request in upper case, so the lookup must ignore
  // case and return the real path.
  EXPECT_EQ(rt_.requireFile("SKTEST1.DAT"), file);
  try {
    rt_.requireFile("NOSUCH.DAT");
    FAIL() << "a missing file must end the program";
  } catch (const console::RuntimeError& e) {
    EXPECT_EQ(e.error, console::Error::FileNotFound);
    EXPECT_EQ(e.message, "File not found in module TEST (NOSUCH.DAT)");
    EXPECT_EQ(e.status, pc::ExitStatus::RuntimeError);
  }
  try {
    // A drive without a disk is reported as such, not as a missing file.
    rt_.requireFile("A:DATA.DAT");
    FAIL();
  } catch (const console::RuntimeError& e) {
    EXPECT_EQ(e.error, console::Error::DiskNotReady);
  }
}

// Where a data file should be and something else is, the message says so
// rather than "File not found": a folder, a FIFO (which is never opened:
// the call returns), a data folder that cannot be read.
TEST(RuntimeFiles, WhatStandsInTheWayOfAFileIsNamed) {
  const test_support::ScratchDir scratch{"sk-runtime"};
  fs::create_directories(scratch / "cwd" / "folder.dat");
  ASSERT_EQ(::mkfifo((scratch / "cwd" / "pipe.dat").c_str(), 0600), 0);
  struct Case {
    const char* name;
    // Points the data folder at a path that was never created, while the current folder stays
    // valid.
    bool dataFolderGone;
    console::Error error;
    std::string message;
  };
  const Case cases[] = {
      {"FOLDER.DAT", false, console::Error::PathFileAccessError,
       "Path/File access error in module TEST (FOLDER.DAT is a directory)"},
      {"PIPE.DAT", false, console::Error::PathFileAccessError,
       "Path/File access error in module TEST (PIPE.DAT is a FIFO, not a file)"},
      {"NOSUCH.DAT", true, console::Error::PathFileAccessError,
       "Path/File access error in module TEST (NOSUCH.DAT: cannot read the data folder " + (scratch / "gone").string() +
           ": No such file or directory)"},
      {"NOSUCH.DAT", false, console::Error::FileNotFound, "File not found in module TEST (NOSUCH.DAT)"},
  };
  // The folders are part of the machine's configuration, so each case builds a new machine and
  // run-time.
  for (const Case& c : cases) {
    pc::NullHost host;
    pc::MachineConfig config;
    config.dos.currentDir = scratch / "cwd";
    config.dos.dataDir = c.dataFolderGone ? scratch / "gone" : scratch / "cwd";
    pc::Machine machine(config, host);
    console::Runtime rt(machine, console::RuntimeOptions{"TEST", "", 1000});
    try {
      rt.requireFile(c.name);
      ADD_FAILURE() << c.name << " was found";
    } catch (const console::RuntimeError& e) {
      // Comparing the texts makes a mismatch readable in words.
      EXPECT_EQ(console::errorText(e.error), console::errorText(c.error)) << c.name;
      EXPECT_EQ(e.message, c.message);
    }
  }
}

// The fixture's configuration sets up no printer, so printing has nowhere to go.
TEST_F(RuntimeTest, PrintingWithoutAPrinterEndsTheProgram) { EXPECT_THROW(rt_.lprint("tape"), console::RuntimeError); }

TEST_F(RuntimeTest, StringSpaceIsAccounted) {
  EXPECT_EQ(rt_.freeStringSpace(), 1000);
  rt_.chargeStringSpace(400);
  EXPECT_EQ(rt_.freeStringSpace(), 600);
  // A negative charge gives space back. That makes 1000 free again, so 1001 is the smallest charge
  // that must fail.
  rt_.chargeStringSpace(-400);
  EXPECT_THROW(rt_.chargeStringSpace(1001), console::RuntimeError);
}

TEST_F(RuntimeTest, GraphicsModesTakeTheTextAndGiveItBack) {
  rt_.screen(12);
  EXPECT_FALSE(machine_.inTextMode());
  ASSERT_NE(machine_.graphics(), nullptr);
  EXPECT_EQ(machine_.graphics()->width, 640);
  rt_.locate(2, 3);
  rt_.print("Hi");
  EXPECT_EQ(rt_.cursorRow(), 2);
  EXPECT_EQ(rt_.cursorColumn(), 5);
  // The "H" went into the framebuffer's cell (row 2, column 3), not into
  // video memory.
  bool inked = false;
  const auto& s = *machine_.graphics();
  // Text cells in this mode are 8 pixels wide and 16 high, so row 2 covers y 16 to 31 and column 3
  // covers x 16 to 23. Pixels are stored row by row.
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 24; ++x) inked = inked || s.pixels[static_cast<size_t>(y * s.width + x)] != 0;
  EXPECT_TRUE(inked);
  EXPECT_THROW(rt_.play("Z"), console::RuntimeError);
  rt_.screen(0);
  EXPECT_TRUE(machine_.inTextMode());
  // In text mode graphics() returns null, so it has to be checked before use.
  EXPECT_EQ(machine_.graphics(), nullptr);
}

// Repeats the setup with a CGA adapter, whose range of graphics modes is smaller.
class CgaRuntimeTest : public RuntimeTest {
 protected:
  CgaRuntimeTest() : RuntimeTest(pc::AdapterKind::Cga) {}
};

TEST_F(CgaRuntimeTest, AModeTheAdapterCannotShowIsAnIllegalFunctionCall) {
  EXPECT_THROW(rt_.screen(12), console::RuntimeError);
  // The refused call must leave the machine in text mode, so the adapter has to be checked before
  // the mode changes.
  EXPECT_TRUE(machine_.inTextMode());
  rt_.screen(2);
  EXPECT_EQ(machine_.graphics()->height, 200);
}

}  // namespace

namespace {

TEST(RuntimeEnd, AProgramThatEndsInAGraphicsModeLeavesItsPictureOnTheScreen) {
  pc::NullHost host;
  // The machine is declared outside the inner block so that it outlives the run-time. The checks
  // run after the run-time's destructor, which must not switch back to text mode.
  pc::Machine machine(pc::MachineConfig{}, host);
  {
    console::Runtime rt(machine, {});
    rt.screen(12);
    rt.graphics().pset({10, 10}, 14);
  }
  ASSERT_NE(machine.graphics(), nullptr) << "still a graphics screen, as on DOS";
  const auto& s = *machine.graphics();
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.pixels[static_cast<size_t>(10 * s.width + 10)], 14);
}

// Raises the error without passing a run-time, so the module name in the message has to come from
// whichever one is current. The fallback text makes a missing exception show up as a mismatch.
std::string messageOfOverflow() {
  try {
    console::raise(console::Error::Overflow);
  } catch (const console::RuntimeError& e) {
    return e.message;
  }
  return "(no error)";
}

TEST(RuntimeEnd, ErrorsNameTheProgramThatIsRunning) {
  pc::NullHost host;
  pc::Machine machine(pc::MachineConfig{}, host);
  console::RuntimeOptions outerOptions;
  outerOptions.programName = "OUTER";
  console::Runtime outer(machine, outerOptions);
  {
    // The inner run-time takes over the name while it lives, and its destructor has to bring back
    // the outer one. This relies on run-times ending in the reverse order of their creation.
    console::RuntimeOptions innerOptions;
    innerOptions.programName = "INNER";
    console::Runtime inner(machine, innerOptions);
    EXPECT_EQ(messageOfOverflow(), "Overflow in module INNER");
  }
  EXPECT_EQ(messageOfOverflow(), "Overflow in module OUTER") << "the ended program's name does not stay behind";
}

}  // namespace
