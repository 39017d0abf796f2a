// The showplot program seen from outside, through the headless frontend:
// which screen mode each adapter gets, which font and layout the title
// screen shows, the prompts it reports, how it ends, and what it says about
// bad font files. Screens are read back from the PNG dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/frontends/image/png_writer.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string err;
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A font file of records of 8 bytes in which every glyph is `glyph`.
std::string fontOf(const std::string& glyph) {
  std::string file = "8\r\n";
  file.resize(8, '\0');
  for (int i = 0; i < 95; ++i) {
    std::string record(8, '\0');
    record[0] = static_cast<char>(glyph.size());
    record.replace(1, glyph.size(), glyph);
    file += record;
  }
  return file;
}
// Grid points: row x 16 + column.
char at(int column, int row) { return static_cast<char>(row * 16 + column); }

class ShowPlotFlow : public ::testing::Test {
 protected:
  // Fonts that tell each other apart: every EGA.GFN glyph is a bar along
  // the top of the grid, every CGA.GFN glyph a bar down its left side.
  void writeFonts() {
    std::ofstream(dir_ / "EGA.GFN", std::ios::binary) << fontOf({at(0, 0), at(7, 0)});
    std::ofstream(dir_ / "CGA.GFN", std::ios::binary) << fontOf({at(0, 0), at(0, 7)});
  }

  Outcome run(const std::string& args) {
    const fs::path errFile = dir_ / "stderr.txt";
    const std::string cmd = "cd '" + dir_.string() + "' && '" + std::string(SHOWPLOT) +
                            "' --headless --data-dir=none " + args + " 2>'" + errFile.string() + "' >/dev/null";
    const int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = readAll(errFile);
    return r;
  }

  image::IndexedImage picture(const std::string& name) {
    std::string error;
    auto img = image::readIndexedPng(dir_ / "out" / (name + ".png"), &error);
    if (!img) ADD_FAILURE() << name << ": " << error;
    return img.value_or(image::IndexedImage{});
  }

  // The lines of a text dump's screen part.
  std::vector<std::string> textScreen(const std::string& name) {
    std::istringstream in(readAll(dir_ / "out" / (name + ".txt")));
    std::vector<std::string> rows;
    std::string line;
    std::getline(in, line);  // the SCREEN line
    while (std::getline(in, line) && line != "ATTR") rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return rows;
  }

  const test_support::ScratchDir scratch_{"sk-showplot"};
  const fs::path& dir_ = scratch_.path();
};

struct AdapterCase {
  const char* adapter;
  int width, height;
  size_t colours;
  bool egaFont;
  bool fullLayout;
  int textColour;  // the maker's words as the mode stores them
};

TEST_F(ShowPlotFlow, EveryAdapterGetsItsModeFontAndLayout) {
  writeFonts();
  const AdapterCase cases[] = {
      {"vga", 640, 480, 16, true, true, 12},    {"vga-mono", 640, 480, 2, true, true, 1},
      {"ega", 640, 350, 16, true, true, 12},    {"ega-mono", 640, 350, 4, false, true, 3},
      {"hercules", 720, 348, 2, true, true, 1}, {"cga", 640, 200, 2, true, false, 1},
      {"mcga", 640, 200, 2, true, false, 1},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "out");
    const Outcome r =
        run(std::string("--adapter=") + c.adapter + " --keys='{Space}{Space}' --dump-dir=out --dump-prompts");
    EXPECT_EQ(r.status, 0) << c.adapter << "\n" << r.err;
    EXPECT_EQ(r.err, "") << c.adapter;
    const image::IndexedImage intro = picture("prompt-001");
    EXPECT_EQ(intro.width, c.width) << c.adapter;
    EXPECT_EQ(intro.height, c.height) << c.adapter;
    EXPECT_EQ(intro.palette.size(), c.colours) << c.adapter;
    EXPECT_TRUE(fs::exists(dir_ / "out" / "prompt-002.png")) << c.adapter << ": the second prompt";
    if (intro.pixels.empty()) continue;
    // "Zelvaron" starts at (260, 40) in the full layout, (130, 33) in the
    // other: a point on the top bar of its Z, and one on the left bar.
    const int x = c.fullLayout ? 260 : 130;
    const int y = c.fullLayout ? 40 : 33;
    const int topBar = intro.at(x + 12, y + 1);
    const int leftBar = intro.at(x + 1, y + 12);
    if (c.egaFont) {
      EXPECT_EQ(topBar, c.textColour) << c.adapter << ": the EGA font";
      EXPECT_NE(leftBar, c.textColour) << c.adapter << ": the EGA font";
    } else {
      EXPECT_NE(topBar, c.textColour) << c.adapter << ": the CGA font";
      EXPECT_EQ(leftBar, c.textColour) << c.adapter << ": the CGA font";
    }
  }
}

TEST_F(ShowPlotFlow, AnEgaWithAMonochromeDisplayPaintsWithTheCgaTiles) {
  writeFonts();
  ASSERT_EQ(run("--adapter=ega-mono --keys='{Esc}' --dump-dir=out --dump-prompts").status, 0);
  const image::IndexedImage intro = picture("prompt-001");
  ASSERT_EQ(intro.width, 640);
  // The background is painted from (20, 20) with the third axis tile of the
  // CGA set, 0, 0, 128, 0: colour 2 at every fourth pixel of every fourth row.
  for (int y = 20; y < 28; ++y) {
    for (int x = 20; x < 28; ++x) {
      EXPECT_EQ(intro.at(x, y), (x % 4 == 0 && y % 4 == 2) ? 2 : 0) << x << "," << y;
    }
  }
}

TEST_F(ShowPlotFlow, TheFullResolutionIntroOnVga) {
  writeFonts();
  ASSERT_EQ(run("--adapter=vga --keys='{Esc}' --dump-dir=out --dump-prompts").status, 0);
  const image::IndexedImage intro = picture("prompt-001");
  ASSERT_EQ(intro.width, 640);
  // The frame's corner characters, the prompt over the top-left one.
  EXPECT_EQ(intro.at(634, 10), 15) << "the top-right corner of the frame (column 80, row 1)";
  // The panel's face is painted with the 6-byte tile: colour 12 on even
  // rows, 0 on odd ones; its shadow strips are black.
  EXPECT_EQ(intro.at(128, 36), 12);
  EXPECT_EQ(intro.at(128, 37), 0);
  EXPECT_EQ(intro.at(230, 145), 0);
  // Inside the pie: white.
  EXPECT_EQ(intro.at(190, 88), 15);
}

TEST_F(ShowPlotFlow, ATextOnlyAdapterEndsWithItsMessage) {
  writeFonts();
  const Outcome r = run("--adapter=mda --dump-dir=out --dump-prompts");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto rows = textScreen("final");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "Graphics adapter required.");
  EXPECT_FALSE(fs::exists(dir_ / "out" / "prompt-001.txt")) << "no key is awaited";
}

TEST_F(ShowPlotFlow, AHerculesCardWithoutItsDriverShowsTwoMessagesAndEndsAfterAKey) {
  writeFonts();
  const Outcome r = run("--adapter=hercules --hercules-driver=no --keys='x{Esc}' --dump-dir=out --dump-prompts");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto rows = textScreen("prompt-001");
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "You must run QBHERC.COM before running this program.");
  EXPECT_EQ(rows[1], "Press any key to end.");
  EXPECT_NE(r.err.find("1 script event left unread: {Esc}"), std::string::npos) << "one key ended it\n" << r.err;
}

TEST_F(ShowPlotFlow, EscapeAtTheFirstPromptEndsTheProgram) {
  writeFonts();
  const Outcome r = run("--keys='{Esc}{Space}' --dump-dir=out --dump-prompts");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "prompt-001.png"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "prompt-002.png"));
  EXPECT_NE(r.err.find("{Space}"), std::string::npos) << "the Space was never read\n" << r.err;
}

TEST_F(ShowPlotFlow, PromptDumpsOnlyWhenAskedFor) {
  writeFonts();
  ASSERT_EQ(run("--keys='{Space}{Space}' --dump-dir=out").status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "out" / "prompt-001.png"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "final.png") || fs::exists(dir_ / "out" / "final.txt"));
}

TEST_F(ShowPlotFlow, BadFontFilesAreReportedByName) {
  struct Case {
    const char* name;
    std::string egaFont;  // not written when empty
    int status;
    const char* mentions;
  } cases[] = {
      {"missing", "", 1, "File not found in module SHOWPLOT (EGA.GFN)"},
      {"no record length", "zero\r\n", 1, "Illegal function call in module SHOWPLOT (EGA.GFN"},
      // A warning starts with the program's name, as every other message.
      {"short", fontOf({at(0, 0), at(7, 0)}).substr(0, 100), 0, "showplot: warning: the font file EGA.GFN ends early"},
      // A record length of 1 leaves no byte for any glyph: the title screen
      // would have no text without a word.
      {"no strokes", "1\r\n" + std::string(200, 'x'), 0, "showplot: warning: the font file EGA.GFN has no strokes"},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "EGA.GFN");
    if (!c.egaFont.empty()) std::ofstream(dir_ / "EGA.GFN", std::ios::binary) << c.egaFont;
    const Outcome r = run("--keys='{Esc}'");
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.name << "\n" << r.err;
  }
}

}  // namespace
