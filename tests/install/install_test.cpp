// cmake --install into a scratch prefix: the programs run from there,
// headless, and find their data without --data-dir; the man pages, the
// headers, the libraries and the CMake package are in place; and the
// examples build against the installed package with find_package(showkit)
// and run.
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
    ASSERT_EQ(shell("cmake --install '" + std::string(SK_BINARY_DIR) + "' --prefix '" + prefix_.string() + "'",
                    dir_.path(), out),
              0)
        << out;
  }

  test_support::ScratchDir dir_{"install"};
  fs::path prefix_;
  fs::path cwd_;  // empty: no data file can come from the current directory
};

TEST_F(Installed, PutsEverythingInPlace) {
  for (const char* file : {"bin/showkit",
                           "bin/showplot",
                           "share/showkit/data/ZSDemo.Scr",
                           "share/showkit/data/About.Scr",
                           "share/showkit/data/routines.lst",
                           "share/showplot/data/EGA.GFN",
                           "share/showplot/data/CGA.GFN",
                           "share/man/man1/showkit.1",
                           "share/man/man1/showplot.1",
                           "include/showkit/menus/vertmenu.hpp",
                           "include/showkit/editor/edit_text.hpp",
                           "include/showkit/charts/bars1.hpp",
                           "include/showkit/platform/pc/machine.hpp",
                           "include/showkit/platform/frontends/launcher/launcher.hpp",
                           "lib/libsk_toolkit.a",
                           "lib/libsk_charts.a",
                           "lib/libsk_launcher.a",
                           "lib/cmake/showkit/showkitConfig.cmake",
                           "lib/cmake/showkit/showkitConfigVersion.cmake",
                           "lib/cmake/showkit/showkitTargets.cmake"}) {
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

// The examples, configured alone against the prefix as another project
// would build them, with the compiler and flags of this build (the
// sanitizers' included), and run headless.
TEST_F(Installed, TheExamplesBuildAgainstThePackageAndRun) {
  const fs::path build = dir_ / "examples";
  std::string out;
  const std::string configure = "cmake -S '" + std::string(SK_SOURCE_DIR) + "/examples' -B '" + build.string() +
                                "' -G Ninja -DCMAKE_PREFIX_PATH='" + prefix_.string() +
                                "' -DCMAKE_BUILD_TYPE=" + SK_BUILD_TYPE + " -DCMAKE_CXX_COMPILER='" + SK_CXX_COMPILER +
                                "' -DCMAKE_CXX_FLAGS='" + SK_CXX_FLAGS + "' -DCMAKE_EXE_LINKER_FLAGS='" +
                                SK_LINKER_FLAGS + "'";
  ASSERT_EQ(shell(configure, dir_.path(), out), 0) << out;
  ASSERT_EQ(shell("cmake --build '" + build.string() + "'", dir_.path(), out), 0) << out;

  ASSERT_EQ(shell("'" + (build / "menu_box").string() +
                      "' --headless --no-mouse --date=06-15-1992 --dump-dir=d "
                      "--keys='{dump menu}{Enter}{dump hello}{Space}{Down}{Enter}{dump date}{Space}{Esc}'",
                  cwd_, out),
            0)
      << out;
  EXPECT_NE(slurp(cwd_ / "d/menu.txt").find("Tell the date"), std::string::npos);
  EXPECT_NE(slurp(cwd_ / "d/hello.txt").find("Hello from the toolkit"), std::string::npos);
  EXPECT_NE(slurp(cwd_ / "d/date.txt").find("Today is 06-15-1992"), std::string::npos);
  EXPECT_EQ(slurp(cwd_ / "d/final.txt").find("Hello"), std::string::npos) << "the box was not taken off";

  std::ofstream(cwd_ / "notes.txt") << "first line\r\nsecond line\n";
  ASSERT_EQ(shell("'" + (build / "edit_file").string() +
                      "' --headless --no-mouse --keys='{End} and more{Down}{Down}{Home}third line{Esc}' notes.txt",
                  cwd_, out),
            0)
      << out;
  EXPECT_EQ(slurp(cwd_ / "notes.txt"), "first line and more\nsecond line\nthird line\n");
  // Unchanged, the file is left as it was (its CR LF kept).
  std::ofstream(cwd_ / "kept.txt") << "one\r\ntwo\r\n";
  ASSERT_EQ(
      shell("'" + (build / "edit_file").string() + "' --headless --no-mouse --keys='{Down}{Esc}' kept.txt", cwd_, out),
      0)
      << out;
  EXPECT_EQ(slurp(cwd_ / "kept.txt"), "one\r\ntwo\r\n");

  ASSERT_EQ(shell("'" + (build / "chart_png").string() + "' charts", cwd_ / "..", out), 1)
      << "a folder that is not there is a run-time error\n"
      << out;
  fs::create_directories(cwd_ / "charts");
  ASSERT_EQ(shell("'" + (build / "chart_png").string() + "' charts", cwd_, out), 0) << out;
  for (const char* name : {"charts/bars.png", "charts/surface.png"}) {
    std::string error;
    const auto picture = image::readIndexedPng(cwd_ / name, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
    int coloured = 0;
    for (uint8_t p : picture->pixels) coloured += p != 0;
    EXPECT_GT(coloured, 20'000) << name << ": too little drawn";
  }
}

}  // namespace
