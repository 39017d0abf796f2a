// cmake --install into a scratch prefix: the programs run from there,
// headless, and find their data without --data-dir; the man pages, the
// headers, the libraries and the CMake package are in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/frontends/image/png_writer.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `command` in `dir` through the shell; its exit status, with what it
// wrote kept in `output`.
int shell(const std::string& command, const fs::path& dir, std::string& output) {
  const fs::path log = dir / "command.log";
  const int raw = std::system(("cd '" + dir.string() + "' && " + command + " >'" + log.string() + "' 2>&1").c_str());
  output = slurp(log);
  fs::remove(log);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = dir_ / "prefix";
    cwd_ = dir_ / "cwd";
    fs::create_directories(cwd_);
    std::string out;
    ASSERT_EQ(shell("cmake --install '" + std::string(SK_BINARY_DIR) + "' --prefix '" + prefix_.string() + "'", dir_.path(),
                    out),
              0)
        << out;
  }

  test_support::ScratchDir dir_{"install"};
  fs::path prefix_;
  fs::path cwd_;  // empty: no data file can come from the current directory
};

TEST_F(Installed, PutsEverythingInPlace) {
  for (const char* file : {"bin/showkit", "bin/showplot", "share/showkit/data/ZSDemo.Scr", "share/showkit/data/About.Scr",
                           "share/showkit/data/routines.lst", "share/showplot/data/EGA.GFN",
                           "share/showplot/data/CGA.GFN", "share/man/man1/showkit.1", "share/man/man1/showplot.1",
                           "include/showkit/menus/vertmenu.hpp", "include/showkit/editor/edit_text.hpp",
                           "include/showkit/charts/bars1.hpp", "include/showkit/platform/pc/machine.hpp",
                           "include/showkit/platform/frontends/launcher/launcher.hpp", "lib/libsk_toolkit.a",
                           "lib/libsk_charts.a", "lib/libsk_launcher.a", "lib/cmake/showkit/showkitConfig.cmake",
                           "lib/cmake/showkit/showkitConfigVersion.cmake", "lib/cmake/showkit/showkitTargets.cmake"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  }
  // Only the programs' own data: no sources of the data files.
  EXPECT_FALSE(fs::exists(prefix_ / "share/showkit/data/src"));
}

// --version tells the version and the installed data folder; the programs
// run from the prefix, headless, with their screens and fonts found there.
TEST_F(Installed, TheProgramsFindTheirDataBesideThemselves) {
  std::string out;
  for (const std::string program : {"showkit", "showplot"}) {
    ASSERT_EQ(shell("'" + (prefix_ / "bin" / program).string() + "' --version", cwd_, out), 0) << out;
    EXPECT_NE(out.find(program + " " + SK_VERSION), std::string::npos) << out;
    const std::string data = fs::canonical(prefix_ / "share" / program / "data").string();
    EXPECT_NE(out.find("then from " + data + "\n"), std::string::npos) << out;
  }

  ASSERT_EQ(shell("'" + (prefix_ / "bin/showkit").string() +
                      "' --headless --no-mouse --dump-dir=d "
                      "--keys='{Space}{dump menu}{Home}{Down}{Down}{Down}{Down}{Enter}{dump browser}{Esc}{End}{Enter}'",
                  cwd_, out),
            0)
      << out;
  EXPECT_EQ(out, "");
  const std::string menu = slurp(cwd_ / "d/menu.txt");
  EXPECT_NE(menu.find("S C R E E N   T O O L K I T"), std::string::npos) << "the start-up screen was not loaded";
  EXPECT_EQ(menu.find("Missing file"), std::string::npos) << menu;
  EXPECT_NE(slurp(cwd_ / "d/browser.txt").find("ROUTINES.LST"), std::string::npos);

  ASSERT_EQ(shell("'" + (prefix_ / "bin/showplot").string() + "' --pictures=p", cwd_, out), 0) << out;
  for (const char* picture : {"p/prompt-001.png", "p/prompt-020.png", "p/final.png"}) {
    EXPECT_TRUE(fs::exists(cwd_ / picture)) << picture;
  }
}

// The man pages carry the options of --help, each program its own.
TEST_F(Installed, TheManPagesListTheOptionsOfHelp) {
  const std::string showkit = slurp(prefix_ / "share/man/man1/showkit.1");
  const std::string showplot = slurp(prefix_ / "share/man/man1/showplot.1");
  for (const char* option : {"\\-\\-headless", "\\-\\-keys\\fR=\\fISCRIPT", "\\-\\-record\\fR=\\fIFILE",
                             "\\-\\-data\\-dir\\fR=\\fIDIR|none", "\\-\\-version"}) {
    EXPECT_NE(showkit.find(option), std::string::npos) << option;
    EXPECT_NE(showplot.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(showkit.find("\\-\\-pictures"), std::string::npos);
  EXPECT_NE(showplot.find("\\-\\-pictures\\fR=\\fIDIR"), std::string::npos);
  EXPECT_NE(showkit.find(".TH SHOWKIT 1 \"\" \"showkit " SK_VERSION "\""), std::string::npos);
}

}  // namespace
