// Drive C: as a read-only, case-insensitive 8.3 view of two folders, and
// find-first with its attribute rules and the critical-error path.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/pc/machine.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Builds a small folder tree on the host before each test: a current directory with a subfolder,
// and a data folder. File names are in mixed case on purpose, and zsdemo.scr exists in both
// folders with different spelling and content, so a test can tell which copy was found.
class DosView : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "cwd" / "Sub");
    fs::create_directories(root_ / "data");
    touch("cwd/ZSDemo.Scr", "current");
    touch("cwd/readme.txt", "x");
    touch("cwd/a-long-name.text", "not 8.3");
    touch("cwd/.hidden", "dot");
    touch("cwd/Sub/inner.dat", "in");
    touch("data/zsdemo.scr", "data copy");
    touch("data/About.Scr", "about");
    touch("data/EGA.GFN", "font");
  }

  // The temporary stream closes at the end of the statement, so the content is written out before
  // the next step looks at the file. The parent folder must exist already, because opening a
  // stream does not create it.
  void touch(const std::string& rel, const std::string& content) { std::ofstream(root_ / rel) << content; }

  pc::Dos dos(bool withData = true) {
    pc::DosConfig c;
    c.currentDir = root_ / "cwd";
    // Without this the data folder stays unset, and the view consists of the current directory
    // alone.
    if (withData) c.dataDir = root_ / "data";
    return pc::Dos(c);
  }

  static std::vector<std::string> names(const std::vector<pc::DosEntry>& es) {
    std::vector<std::string> out;
    for (const auto& e : es) out.push_back(e.name);
    return out;
  }

  // root_ is initialised from scratch_, so scratch_ must be declared first.
  const test_support::ScratchDir scratch_{"sk-dos"};
  const fs::path& root_ = scratch_.path();
};

TEST(DosPattern, MatchesAsFindFirstDoes) {
  // A star fills the rest of its field and whatever follows it there is ignored, so A*E.TXT takes
  // ANYTHING.TXT. A question mark also matches the end of a field, so SC? takes SC. A pattern
  // without a dot asks for an empty extension, which is why * alone refuses ZSDEMO.SCR.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "ZSDEMO.SCR", true},
      {"*.*", "NOEXT", true},
      {"*", "NOEXT", true},
      {"*", "ZSDEMO.SCR", false},
      {"zsdemo.scr", "ZSDEMO.SCR", true},
      {"ZS*.S?R", "ZSDEMO.SCR", true},
      {"Z?.SCR", "ZSDEMO.SCR", false},
      {"ZSDEM?.SC?", "ZSDEMO.SC", true},
      {"??????.???", "AB.C", true},
      {"*.SCR", "ABOUT.SCR", true},
      {"*.S", "ABOUT.SCR", false},
      {"A*E.TXT", "ANYTHING.TXT", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::Dos::matches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST_F(DosView, CurrentDirectoryComesFirstAndHidesTheDataCopy) {
  const pc::Dos d = dos();
  const auto found = d.find("*.SCR", 0);
  EXPECT_EQ(names(found), (std::vector<std::string>{"ZSDEMO.SCR", "ABOUT.SCR"}));
  // The DOS name is in upper case, but the host path keeps the spelling on disk, which a
  // case-sensitive file system needs to open the file.
  EXPECT_EQ(found[0].hostPath, root_ / "cwd" / "ZSDemo.Scr");
  EXPECT_EQ(d.resolve("zsdemo.SCR"), root_ / "cwd" / "ZSDemo.Scr");
  // The name is not in the current directory, so the search goes on to the data folder; a drive
  // letter without a backslash is accepted.
  EXPECT_EQ(d.resolve("c:ega.gfn"), root_ / "data" / "EGA.GFN");
  // The root of C: is the current directory itself, so \SUB is the folder below it.
  EXPECT_EQ(d.resolve("C:\\SUB\\INNER.DAT"), root_ / "cwd" / "Sub" / "inner.dat");
  EXPECT_FALSE(dos(false).resolve("EGA.GFN")) << "--data-dir=none leaves only the current directory";
}

TEST_F(DosView, OnlyShortNamesAreVisibleAndNothingLeavesTheView) {
  const pc::Dos d = dos();
  // Each folder's files are sorted by name, and the current directory's group comes first, so
  // ABOUT follows ZSDEMO. With attribute 0 the folder SUB is left out as well.
  EXPECT_EQ(names(d.find("*.*", 0)), (std::vector<std::string>{"README.TXT", "ZSDEMO.SCR", "ABOUT.SCR", "EGA.GFN"}));
  EXPECT_FALSE(d.resolve("a-long-name.text"));
  // The path would end at a file that is inside the view, yet it is refused because it climbs
  // through the parent folder.
  EXPECT_FALSE(d.resolve("..\\cwd\\readme.txt"));
  EXPECT_FALSE(d.resolve("SUB")) << "a directory is not a file to open";
  // Wildcards are for searching; resolve wants one exact name, even though a single file would
  // match here.
  EXPECT_FALSE(d.resolve("*.TXT"));
}

// Symbolic links are followed only as far as the view goes: a link whose
// real place is outside the current directory and the data folder is not
// there (a file is "File not found"), one that stays inside works.
TEST_F(DosView, LinksThatLeadOutOfTheViewAreNotThere) {
  fs::create_directories(root_ / "outside");
  touch("outside/secret.txt", "secret");
  // The link names are valid 8.3 names, so what keeps these links out is their target and not
  // their spelling.
  fs::create_directory_symlink("/", root_ / "cwd" / "ROOT");
  fs::create_directory_symlink(root_ / "outside", root_ / "cwd" / "AWAY");
  fs::create_symlink(root_ / "outside" / "secret.txt", root_ / "cwd" / "SECRET.TXT");
  fs::create_symlink(root_ / "data" / "About.Scr", root_ / "data" / "ALIAS.SCR");
  fs::create_symlink(root_ / "data" / "EGA.GFN", root_ / "cwd" / "FONT.GFN");  // into the data folder
  fs::create_directory_symlink(root_ / "cwd" / "Sub", root_ / "cwd" / "INSIDE");
  const pc::Dos d = dos();
  EXPECT_FALSE(d.resolve("C:\\ROOT\\ETC\\PASSWD"));
  EXPECT_FALSE(d.resolve("C:\\AWAY\\SECRET.TXT"));
  EXPECT_FALSE(d.resolve("SECRET.TXT"));
  EXPECT_TRUE(d.find("C:\\ROOT\\*.*", pc::dos_attr::kDirectory).empty());
  EXPECT_TRUE(d.find("AWAY", pc::dos_attr::kDirectory).empty()) << "a folder outside is not listed";
  // The result is the path of the link itself, not of the file it points to.
  EXPECT_EQ(d.resolve("ALIAS.SCR"), root_ / "data" / "ALIAS.SCR");
  EXPECT_EQ(d.resolve("FONT.GFN"), root_ / "cwd" / "FONT.GFN");
  EXPECT_EQ(d.resolve("C:\\INSIDE\\INNER.DAT"), root_ / "cwd" / "INSIDE" / "inner.dat");
  // FONT.GFN and EGA.GFN are the same file but both are listed, since duplicates are judged by
  // name. INSIDE is missing because attribute 0 does not ask for directories.
  EXPECT_EQ(names(d.find("*.*", 0)),
            (std::vector<std::string>{"FONT.GFN", "README.TXT", "ZSDEMO.SCR", "ABOUT.SCR", "ALIAS.SCR", "EGA.GFN"}));
}

TEST_F(DosView, DirectoriesNeedTheirAttribute) {
  const pc::Dos d = dos();
  EXPECT_TRUE(d.find("SUB", 0x27).empty()) << "27h has no directory bit";
  // This must be an ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(d.find("SUB", 0x10).size(), 1u);
  EXPECT_EQ(d.find("SUB", 0x10)[0].attributes, pc::dos_attr::kDirectory);
  EXPECT_TRUE(d.find("*.*", pc::dos_attr::kVolume).empty());
}

TEST_F(DosView, FindFirstThroughInt21FillsTheTransferArea) {
  pc::NullHost host;
  pc::MachineConfig cfg;
  cfg.dos.currentDir = root_ / "cwd";
  cfg.dos.dataDir = root_ / "data";
  pc::Machine m(cfg, host);
  // A find-first transfer area is 43 bytes long: 30 bytes up to the name, then 13 for the name and
  // its zero.
  const pc::FarPtr dta = m.allocate(43);
  const pc::FarPtr name = m.allocate(16);
  const std::string spec = "about.scr";
  // The loop runs one step past the text to write the terminating zero that DOS expects.
  for (size_t i = 0; i <= spec.size(); ++i)
    m.memory().write8(name + static_cast<uint16_t>(i), i < spec.size() ? spec[i] : 0);
  // Function 1Ah sets the transfer area and has to come before the search, which writes its result
  // there.
  pc::Registers r = pc::Registers::withAh(0x1A);
  r.ds = dta.segment;
  r.dx.x = dta.offset;
  m.interrupt(pc::vec::kDos, r);
  r = pc::Registers::withAh(0x4E);
  r.ds = name.segment;
  r.dx.x = name.offset;
  r.cx.x = 0x27;
  m.interrupt(pc::vec::kDos, r);
  ASSERT_FALSE(r.carry);
  std::string found;
  for (uint16_t i = 0; i < 13; ++i) {
    const uint8_t c = m.memory().read8(dta + static_cast<uint16_t>(30 + i));
    if (!c) break;
    found.push_back(static_cast<char>(c));
  }
  EXPECT_EQ(found, "ABOUT.SCR");
  // The size is a 32-bit field at offset 26; its low word is enough for the five bytes of "about".
  EXPECT_EQ(m.memory().read16(dta + 26), 5) << "file size";

  // Find-next carries on from the search above, and a name without wildcards has no second match.
  r = pc::Registers::withAh(0x4F);
  m.interrupt(pc::vec::kDos, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax.x, pc::dos_error::kNoMoreFiles);
}

TEST_F(DosView, OtherDrivesRaiseACriticalErrorThroughVector24) {
  pc::NullHost host;
  pc::MachineConfig cfg;
  cfg.dos.currentDir = root_ / "cwd";
  pc::Machine m(cfg, host);
  int calls = 0;
  // Starts at a value that is no expected drive, so the 0 checked below proves that the handler
  // ran and saw drive A:.
  uint8_t seenDrive = 0xFF;
  // The handler keeps references to the two locals above, so it may be called only while this test
  // is running.
  m.setVector(pc::vec::kCriticalError, m.installHandler([&](pc::Registers& r) {
    ++calls;
    seenDrive = r.ax.lo();
    r.ax.setLo(pc::critical::kIgnore);
  }));
  const pc::FarPtr name = m.allocate(8);
  const std::string spec = "A:*.*";
  for (size_t i = 0; i <= spec.size(); ++i)
    m.memory().write8(name + static_cast<uint16_t>(i), i < spec.size() ? spec[i] : 0);
  pc::Registers r = pc::Registers::withAh(0x4E);
  r.ds = name.segment;
  r.dx.x = name.offset;
  m.interrupt(pc::vec::kDos, r);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenDrive, 0);
  // Answering "ignore" ends the call without a retry, but the search itself still reports failure.
  EXPECT_TRUE(r.carry);
}

TEST(DosVersion, Int21Function30) {
  pc::NullHost host;
  pc::MachineConfig cfg;
  cfg.dos.versionMajor = 10;
  cfg.dos.versionMinor = 0;
  pc::Machine m(cfg, host);
  pc::Registers r = pc::Registers::withAh(0x30);
  m.interrupt(pc::vec::kDos, r);
  // The major version is in the low byte and the minor in the high one, so 10.0 comes back as AX =
  // 000Ah.
  EXPECT_EQ(r.ax.lo(), 10);
  EXPECT_EQ(r.ax.hi(), 0);
}

}  // namespace
