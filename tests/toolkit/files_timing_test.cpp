// Files and drives through DOS, the printer test, the two waits, and the
// string and string-array routines.
#include "toolkit/files_timing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.hpp"
#include "tests/toolkit/toolkit_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using toolkit_test::ToolkitTest;

// A directory of its own for each test that needs files.
class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("sk-toolkit") {}
  // The stream is a temporary that closes at the end of the statement, so the content is on disk
  // before DOS looks for it.
  void file(const std::string& name, const std::string& content = "x") { std::ofstream(path() / name) << content; }
};

// Fixture for the tests that need a machine; the integer, string and array tests further down run
// without one.
class Files : public ToolkitTest {
 protected:
  // The directory is set in the configuration before the boot, so the machine starts with it as
  // the current DOS directory.
  void bootIn(const fs::path& dir) {
    pc::MachineConfig config = toolkit_test::configFor(pc::AdapterKind::Vga);
    config.dos.currentDir = dir;
    config.dos.dataDir.reset();
    boot(config);
  }
};

struct ExistsCase {
  const char* name;
  // Truth values follow BASIC: -1 for yes, 0 for no.
  int16_t result;
};

TEST_F(Files, FileExists) {
  TempDir dir;
  dir.file("zsdemo.scr");
  dir.file("README.TXT");
  fs::create_directories(dir.path() / "SUBDIR");
  std::ofstream(dir.path() / "SUBDIR" / "inner.dat") << "y";
  bootIn(dir.path());

  // Names match without regard to case, wildcards work in name and extension, and a path or drive
  // letter may come first. "*.SCR" finds zsdemo.scr, while "A:README.TXT" fails although the file
  // exists on C:.
  const std::array<ExistsCase, 10> cases{{
      {"ZSDemo.Scr", -1},
      {"zsdemo.scr", -1},
      {"readme.txt", -1},
      {"*.SCR", -1},
      {"Z?DEMO.*", -1},
      {"*.XYZ", 0},
      {"SUBDIR", 0},  // a directory is not a file
      {"subdir\\inner.dat", -1},
      {"C:README.TXT", -1},
      {"A:README.TXT", 0},
  }};
  for (const auto& c : cases) EXPECT_EQ(toolkit::FileExists(c.name), c.result) << c.name;
  // The transfer address has moved away from 0:80h and is not put back. The next test relies on
  // this to tell whether DOS was called.
  EXPECT_NE(rig().machine.dos().transferAddress(), (pc::FarPtr{0, 0x80})) << "left at the routine's buffer";
}

TEST_F(Files, FileExistsAsksDosNothingForAnEmptyOrOverlongName) {
  TempDir dir;
  // Sixty letters and the four characters of ".TXT" make exactly the longest name that is passed
  // on.
  const std::string longName = std::string(60, 'A') + ".TXT";  // 64 characters
  bootIn(dir.path());
  const pc::FarPtr initial = rig().machine.dos().transferAddress();
  EXPECT_EQ(toolkit::FileExists(""), 0);
  // One character more, 65 in all, is turned down before DOS is involved.
  EXPECT_EQ(toolkit::FileExists(longName + "X"), 0);
  EXPECT_EQ(rig().machine.dos().transferAddress(), initial) << "DOS was not called";
  // This call has to come last: it moves the transfer address, which the check above needs
  // unchanged. The result is 0 again, so only the address shows the difference.
  EXPECT_EQ(toolkit::FileExists(longName), 0);
  EXPECT_NE(rig().machine.dos().transferAddress(), initial) << "64 characters go to DOS";
}

TEST_F(Files, DriveReadyAndTheCriticalErrorHandler) {
  TempDir dir;
  bootIn(dir.path());  // an empty directory: C: is ready even with no file on it
  auto& m = rig().machine;
  // Kept to prove that the routine puts back the vector it found, whether a drive was ready or
  // not.
  const pc::FarPtr dosHandler = m.vector(pc::vec::kCriticalError);
  EXPECT_EQ(toolkit::DriveReady("C"), -1);
  // The drive letter counts in either case, and what follows it is ignored.
  EXPECT_EQ(toolkit::DriveReady("c:\\anything"), -1);
  EXPECT_EQ(toolkit::DriveReady(""), -1);
  EXPECT_EQ(toolkit::DriveReady("A"), 0);
  // Asked again straight after the failure on A:, so a failure remembered from the last call would
  // show here.
  EXPECT_EQ(toolkit::DriveReady("C"), -1) << "the flag is set afresh for every call";
  EXPECT_EQ(m.vector(pc::vec::kCriticalError), dosHandler);

  // A handler of the program's own is put back as well, and is not asked.
  int asked = 0;
  // The handler captures asked by reference and counts its calls. Its count must stay 0, since
  // DriveReady answers the critical error with a handler of its own while it tests the drive.
  const pc::FarPtr own = m.installHandler([&](pc::Registers& r) {
    ++asked;
    r.ax.setLo(pc::critical::kFail);
  });
  m.setVector(pc::vec::kCriticalError, own);
  EXPECT_EQ(toolkit::DriveReady("B"), 0);
  // Checked after a drive that fails, the path on which the critical error is raised.
  EXPECT_EQ(m.vector(pc::vec::kCriticalError), own);
  EXPECT_EQ(asked, 0);
}

TEST_F(Files, DosVersion) {
  // The result is major * 100 + minor, so 3.30 gives 330 and 10.0 gives 1000.
  for (const auto& [major, minor, expected] :
       std::array<std::array<int, 3>, 3>{{{3, 30, 330}, {10, 0, 1000}, {6, 22, 622}}}) {
    pc::MachineConfig config = toolkit_test::configFor(pc::AdapterKind::Vga);
    config.dos.versionMajor = static_cast<uint8_t>(major);
    config.dos.versionMinor = static_cast<uint8_t>(minor);
    // The version is part of the configuration, so each one needs a boot of its own.
    boot(config);
    EXPECT_EQ(toolkit::DosVersion(), expected);
  }
}

TEST_F(Files, PrinterReady) {
  // Runs on the fixture's default machine, before a printer file is configured.
  EXPECT_EQ(toolkit::PrinterReady(1), 0) << "no printer file: not ready";
  TempDir dir;
  const fs::path paper = dir.path() / "printer.txt";
  pc::MachineConfig config = toolkit_test::configFor(pc::AdapterKind::Vga);
  config.printerFile = paper;
  boot(config);
  EXPECT_EQ(toolkit::PrinterReady(1), -1);
  EXPECT_EQ(toolkit::PrinterReady(2), 0) << "nothing on the second port";
  // Flushed first, so that output still held in a buffer would count in the file size.
  rig().machine.printer().flush();
  EXPECT_EQ(fs::file_size(paper), 0u) << "the blank and the backspace print nothing";
}

TEST_F(Files, WaitTicks) {
  auto& m = rig().machine;
  // The clock is the machine's emulated time in microseconds, so these limits do not depend on the
  // speed of the host.
  const uint64_t t0 = m.now();
  // Zero and negative counts return without moving the clock at all.
  toolkit::WaitTicks(0);
  toolkit::WaitTicks(-5);
  EXPECT_EQ(m.now(), t0);

  // Just before a tick boundary, a wait of 1 ends at that boundary.
  const uint64_t boundary = pc::Clock::nextTickAfter(m.now());
  // A wait counts tick boundaries, not whole periods: from 100 microseconds before one, a wait of
  // 1 lasts just those 100.
  m.waitUntil(boundary - 100);
  toolkit::WaitTicks(1);
  EXPECT_EQ(m.now(), boundary);

  const uint64_t start = m.now();
  // The last wait ended on a boundary, so this one covers 18 full periods of about 54.9 ms, some
  // 989 ms in all.
  toolkit::WaitTicks(18);
  const uint64_t elapsed = m.now() - start;
  EXPECT_GE(elapsed, 980'000u);
  EXPECT_LE(elapsed, 1'000'000u) << "18 ticks are about a second";
}

TEST_F(Files, PauseMicroseconds) {
  auto& m = rig().machine;
  // Set beforehand so that the check after the pause can tell whether the routine kept the bit.
  m.out(pc::port::kSystemControl, 0x02);  // the speaker data bit on
  uint64_t t = m.now();
  toolkit::PauseMicroseconds(700);
  const uint64_t elapsed = m.now() - t;
  // 833 ticks of the 1.193 MHz timer, and a few port accesses around them.
  EXPECT_GE(elapsed, 695u);
  EXPECT_LE(elapsed, 720u);
  EXPECT_EQ(m.in(pc::port::kSystemControl)&0x02, 0x02) << "the speaker bit is left alone";

  t = m.now();
  // The longest pause that is carried out. At the ratio above, 833 ticks for 700 microseconds, it
  // comes to 32725 ticks or about 27427 microseconds, so it too ends a little early.
  toolkit::PauseMicroseconds(27500);
  EXPECT_GE(m.now() - t, 27400u);
  EXPECT_LE(m.now() - t, 27560u);

  // Anything above 27500 or below zero does not pause, so callers must split longer waits.
  for (int16_t quick : {int16_t{27501}, int16_t{32767}, int16_t{-1}, int16_t{-30000}}) {
    t = m.now();
    toolkit::PauseMicroseconds(quick);
    EXPECT_EQ(m.now(), t) << quick << " returns at once";
  }
}

TEST(Integers, SmallerAndLarger) {
  // The last row holds the extremes of the type. Their difference does not fit in 16 bits, so a
  // comparison made by subtracting in that width would pick the wrong one.
  const std::array<std::array<int16_t, 4>, 4> cases{{
      {3, 5, 3, 5},
      {5, 3, 3, 5},
      {-1, 1, -1, 1},
      {-32768, 32767, -32768, 32767},
  }};
  for (const auto& [a, b, smaller, larger] : cases) {
    EXPECT_EQ(toolkit::SmallerInt(a, b), smaller) << a << "," << b;
    EXPECT_EQ(toolkit::LargerInt(a, b), larger) << a << "," << b;
  }
}

struct MatchCase {
  const char* text;
  const char* pattern;
  int16_t count;
};

TEST(Strings, CountMatches) {
  // A question mark stands for any one character, and the search goes on after the end of each
  // match. "xaxbxc" with "x?" splits into xa, xb and xc, giving 3; "aaaaa" with "aa" matches twice
  // and leaves one letter over. An empty text or pattern counts 0.
  const std::array<MatchCase, 9> cases{{
      {"aaaa", "aa", 2},  // matches do not overlap
      {"aaaaa", "aa", 2},
      {"abcxbzc", "b?c", 1},
      {"abcabc", "?", 6},
      {"xaxbxc", "x?", 3},
      {"ab", "abc", 0},
      {"", "a", 0},
      {"abc", "", 0},
      {"Abc", "a", 0},  // case counts
  }};
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::CountMatches(c.text, c.pattern), c.count) << '"' << c.text << "\" / \"" << c.pattern << '"';
  }
}

TEST(Strings, StripHighBitsAndReplaceControlChars) {
  // The literal is split because A is a hex digit and would be read as part of the escape before
  // it. Clearing bit 7 turns C1 into 41, the letter A, FF into 7F and 80 into 0.
  std::string s =
      "\xC1"
      "A\xFF\x80";
  toolkit::StripHighBits(s);
  // The final zero byte is appended as a counted character, since a plain literal would lose it.
  EXPECT_EQ(s, std::string("AA\x7F", 3) + std::string(1, '\0'));

  struct Case {
    std::string text, replacement, result;
  };
  // Codes below 32 are replaced, zero bytes included. Only the first character of the replacement
  // is used, so "#!" puts in "#", and an empty replacement puts in a blank. 7F and 80 stay, which
  // means that bytes above 7F must not be compared as negative values.
  const std::array<Case, 4> cases{{
      {"a\tb\x01", "-", "a-b-"},
      {"a\nb", "", "a b"},
      {std::string("x\0\x1F y", 5), "#!", "x## y"},
      {"\x7F\x80 ok", "-", "\x7F\x80 ok"},
  }};
  for (const auto& c : cases) {
    // The routine changes its argument in place, and the cases are const.
    std::string text = c.text;
    toolkit::ReplaceControlChars(text, c.replacement);
    EXPECT_EQ(text, c.result) << "replacement \"" << c.replacement << '"';
  }
}

TEST(StringArrays, FindLastNonEmpty) {
  // Element 0 is filled but never reported: counting starts at element 1, and a result of 0 means
  // nothing was found.
  const std::vector<std::string> a{"unused", "one", "", "three", ""};
  const std::span<const std::string> all(a);
  EXPECT_EQ(toolkit::FindLastNonEmpty(all, 4), 3) << "elements 1-4, the first and third set";
  EXPECT_EQ(toolkit::FindLastNonEmpty(all.first(4), 3), 3) << "ending at the third";
  // The search starts at element 2, which is empty, and falls back to element 1.
  EXPECT_EQ(toolkit::FindLastNonEmpty(all.first(3), 2), 1);
  EXPECT_EQ(toolkit::FindLastNonEmpty(all.subspan(4), 1), 0) << "all empty";
  // A count of zero or less gives 0 without a search.
  EXPECT_EQ(toolkit::FindLastNonEmpty(all, 0), 0);
  EXPECT_EQ(toolkit::FindLastNonEmpty(all, -2), 0);
  EXPECT_EQ(toolkit::FindLastNonEmpty(all.first(2), 3), 0) << "more elements than the array has: rejected";
}

TEST(StringArrays, DeleteAndInsertMoveTheStrings) {
  std::vector<std::string> a{"", "", "", "P", "Q", "R", "S", "after"};
  // The span starts at P, and a count of 3 covers the four elements 0 to 3. The deleted string
  // goes to the end of that stretch, so P Q R S becomes Q R S P; the strings on either side stay
  // put.
  toolkit::DeleteArrayString(std::span(a).subspan(3), 3);
  EXPECT_EQ(a, (std::vector<std::string>{"", "", "", "Q", "R", "S", "P", "after"}));

  a = {"", "", "", "P", "Q", "R", "S", "after"};
  std::string fresh = "T";
  // The reverse move: T takes the first place, the others shift up by one, and S, pushed off the
  // end, comes back in the caller's variable.
  toolkit::InsertArrayString(std::span(a).subspan(3), fresh, 3);
  EXPECT_EQ(a, (std::vector<std::string>{"", "", "", "T", "P", "Q", "R", "after"}));
  EXPECT_EQ(fresh, "S");

  // The characters are not copied: the string that moves is the same one.
  a = {"a long string that lives on the heap", "b"};
  const char* data = a[0].data();
  toolkit::DeleteArrayString(a, 1);
  EXPECT_EQ(a[1].data(), data);

  // Counts of 0, below 0 or beyond the array must leave both the array and the caller's string as
  // they were.
  const auto before = a;
  std::string other = "x";
  toolkit::DeleteArrayString(a, 0);
  toolkit::InsertArrayString(a, other, -1);
  toolkit::DeleteArrayString(a, 2);  // needs three elements
  toolkit::InsertArrayString(a, other, 2);
  EXPECT_EQ(a, before);
  EXPECT_EQ(other, "x");
}

}  // namespace
