// The showplot program seen from outside, through the headless frontend:
// which screen mode each adapter gets, which font and layout the title
// screen shows, the prompts it reports, how it ends, and what it says about
// bad font files. Screens are read back from the PNG dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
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

// The prompts of the whole sequence: the title screen's, the ten business
// screens' (steps 1 to 7), and the scientific screens' (two for the curve
// fit and its box, two for the semi-log chart and its box, one for the
// log-log chart, four for the surfaces).
constexpr int kSequencePrompts = 20;
std::string spaces(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "{Space}";
  return keys;
}

TEST_F(ShowPlotFlow, EveryAdapterWithGraphicsShowsEveryChartScreenWithItsPrompt) {
  writeFonts();
  struct Case {
    const char* adapter;
    int left, bottom;  // the default plot's origin: the line chart's axes
  } cases[] = {
      {"vga", 60, 370},      {"vga-mono", 60, 370}, {"ega", 60, 250},  {"ega-mono", 60, 250},
      {"hercules", 60, 250}, {"cga", 50, 120},      {"mcga", 50, 120},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "out");
    const Outcome r = run(std::string("--adapter=") + c.adapter + " --keys='" + spaces(kSequencePrompts) +
                          "' --dump-dir=out --dump-prompts");
    EXPECT_EQ(r.status, 0) << c.adapter << "\n" << r.err;
    EXPECT_EQ(r.err, "") << c.adapter;
    for (int i = 1; i <= kSequencePrompts; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "prompt-%03d", i);
      EXPECT_TRUE(fs::exists(dir_ / "out" / (std::string(name) + ".png"))) << c.adapter << " " << name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out" / "prompt-021.png")) << c.adapter;
    // The line chart: its value axis and category axis meet at the origin.
    const image::IndexedImage lines = picture("prompt-002");
    if (lines.pixels.empty()) continue;
    EXPECT_NE(lines.at(c.left, c.bottom - 20), 0) << c.adapter << ": the value axis";
    EXPECT_NE(lines.at(c.left + 100, c.bottom), 0) << c.adapter << ": the category axis";
  }
}

TEST_F(ShowPlotFlow, PicturesKeepEveryScreenOfTheSequence) {
  writeFonts();
  const Outcome r = run("--pictures=out");
  EXPECT_EQ(r.status, 0) << r.err;
  for (int i = 1; i <= kSequencePrompts; ++i) {
    char name[20];
    std::snprintf(name, sizeof name, "prompt-%03d.png", i);
    EXPECT_TRUE(fs::exists(dir_ / "out" / name)) << name;
  }
}

TEST_F(ShowPlotFlow, EscapeAtAChartsPromptEndsTheProgram) {
  writeFonts();
  const Outcome r = run("--keys='{Space}{Space}{Esc}{Space}' --dump-dir=out --dump-prompts");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "prompt-003.png")) << "the area chart's prompt";
  EXPECT_FALSE(fs::exists(dir_ / "out" / "prompt-004.png"));
  EXPECT_NE(r.err.find("{Space}"), std::string::npos) << "the last Space was never read\n" << r.err;
}

// Checked against the sequence's third screen on VGA: the upper-left chart
// draws its title "Bar_Graphs" with TitleSize 4 (scale 4.0, cells of 40):
// the block of 6 cells stands against the right edge, centred on 639 - 120
// - 4 = 515, "Bar" from 455 on row 0 and "Graphs" from 395 on row 42. In
// the test font every glyph is a bar from grid column 0 to 7 of its top
// row: at scale 4 a box 28 + 4 wide and 4 high (strokes thickened by 3 for
// the scale and 1 for large text). The two other charts of the screen have
// ShowTitle off: nothing else stands in the title's corner (a second title
// at the standard 2.1 would put its "Graphs" on rows 23 to 26).
TEST_F(ShowPlotFlow, TheThreeBarScreenHasOneTitleAtScaleFour) {
  writeFonts();
  ASSERT_EQ(run("--keys='" + spaces(kSequencePrompts) + "' --dump-dir=out --dump-prompts").status, 0);
  const image::IndexedImage bars = picture("prompt-004");
  ASSERT_EQ(bars.width, 640);
  std::set<std::pair<int, int>> want;
  auto box = [&](int x, int y) {
    for (int dy = 0; dy <= 4; ++dy) {
      for (int dx = 0; dx <= 32; ++dx) want.insert({x + dx, y + dy});
    }
  };
  for (int i = 0; i < 3; ++i) box(455 + 40 * i, 0);
  for (int i = 0; i < 6; ++i) box(395 + 40 * i, 42);
  std::set<std::pair<int, int>> got;
  for (int y = 0; y <= 60; ++y) {
    for (int x = 380; x < 640; ++x) {
      if (bars.at(x, y) == 0) continue;
      got.insert({x, y});
      EXPECT_EQ(bars.at(x, y), 9) << x << "," << y << ": TitleColour";
    }
  }
  EXPECT_EQ(got, want);
  // The three charts: the simple bars upper left and lower right, the
  // clustered bars lower left, each in its quarter.
  EXPECT_NE(bars.at(40, 120), 0) << "upper-left quarter's value axis";
  EXPECT_NE(bars.at(40, 360), 0) << "lower-left quarter's value axis";
  EXPECT_NE(bars.at(360, 360), 0) << "lower-right quarter's value axis";
}

// Checked against the sequence's sixth screen on VGA: the high-low-close
// charts come after the layered bars turned ShowLabels off, so the upper
// chart (quarter 40, 220, 270, 200) has no legend below its plot (its
// title would stand at (40, 260), its entries from row 280) and no
// "PERCENT" caption left of its value labels; the stacked bars of the
// fourth screen, with labels on, have their legend below the plot.
TEST_F(ShowPlotFlow, TheHighLowCloseChartsHaveNoLabels) {
  writeFonts();
  ASSERT_EQ(run("--keys='" + spaces(kSequencePrompts) + "' --dump-dir=out --dump-prompts").status, 0);
  const image::IndexedImage hlc = picture("prompt-007");
  ASSERT_EQ(hlc.width, 640);
  auto inkIn = [](const image::IndexedImage& img, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += img.at(x, y) != 0 ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(inkIn(hlc, 0, 222, 330, 330), 0) << "legend";
  EXPECT_EQ(inkIn(hlc, 0, 20, 10, 220), 0) << "caption";
  EXPECT_GT(inkIn(hlc, 41, 21, 309, 219), 0) << "the chart itself";
  const image::IndexedImage stacked = picture("prompt-005");
  EXPECT_GT(inkIn(stacked, 0, 400, 639, 479), 0) << "a legend where labels are on";
}

TEST_F(ShowPlotFlow, TheSequenceEndsOnItsOwnAfterTheLastSurface) {
  writeFonts();
  // One key for each prompt and no more: the program ends by itself after
  // the hill, so no key is left unread and no further prompt starts.
  const Outcome r = run("--keys='" + spaces(kSequencePrompts) + "{wait 5000}' --dump-dir=out --dump-prompts");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::exists(dir_ / "out" / "final.png"));
  // The last prompt waits over the hill: columns in its band colours.
  const image::IndexedImage hill = picture("prompt-020");
  ASSERT_EQ(hill.width, 640);
  int blue = 0, green = 0;
  for (int y = 0; y < hill.height; ++y) {
    for (int x = 0; x < hill.width; ++x) {
      blue += hill.at(x, y) == 1 ? 1 : 0;
      green += hill.at(x, y) == 2 ? 1 : 0;
    }
  }
  EXPECT_GT(blue, 1000) << "the lowest band";
  EXPECT_GT(green, 1000) << "the second band";
}

}  // namespace
