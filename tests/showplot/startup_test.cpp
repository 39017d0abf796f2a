// The demonstration's start-up on every adapter, its title screen's tune,
// and the key prompts, run in the test's own process on the emulated PC.
#include "showplot/startup.hpp"

#include <gtest/gtest.h>

#include "charts/support.hpp"
#include "platform/graphics/music.hpp"
#include "showplot/intro.hpp"
#include "showplot/prompts.hpp"
#include "showplot/showplot.hpp"
#include "tests/charts/charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;

// Taking ints lets values above 127 stand in the braces without a narrowing error. Zero bytes are
// kept as well: bytes({144, 0, 144, 0}) has size 4, where a string built from a C literal would
// stop at the first zero.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// `row` counts from 0. A text cell is two bytes, the character first and then its attribute, so
// only even offsets are read: at 80 columns, row 1 starts at offset 160.
std::string textRow(pc::Machine& m, int row) {
  std::string s;
  const int columns = m.bios().columns();
  for (int col = 0; col < columns; ++col) {
    s.push_back(
        static_cast<char>(m.memory().read8(m.textPageAddress(0) + static_cast<uint32_t>((row * columns + col) * 2))));
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is an empty
  // string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Two fonts that tell each other apart: "A" is a dot at (1, 1) in EGA.GFN
// and at (2, 2) in CGA.GFN.
class ShowPlot : public ::testing::Test {
 protected:
  // The 95 entries are the characters 32 to 126, so "A" (65) is entry 33 counted from 0. The font
  // table counts from 1, which is why the tests look it up as FontTable(34, 1).
  ShowPlot() {
    std::vector<std::string> ega(95), cga(95);
    ega['A' - 32] = dot(1, 1);
    cga['A' - 32] = dot(2, 2);
    writeFile(dir_.path() / "EGA.GFN", fontFileBytes(16, ega));
    writeFile(dir_.path() / "CGA.GFN", fontFileBytes(16, cga));
  }
  // `config` is taken by value, so setting its current directory to the scratch folder leaves the
  // caller's copy as it was.
  std::unique_ptr<Rig> start(pc::MachineConfig config) {
    config.dos.currentDir = dir_.path();
    return std::make_unique<Rig>(config);
  }
  ScratchDir dir_{"sk-showplot"};
};

// videoMode and screenMode are two different numberings: the first is what the chart block holds,
// the second what the graphics layer reports. A VGA has 8 in one and 12 in the other. tileLength
// is in bytes and applies to the fill tiles.
struct Expected {
  pc::AdapterKind adapter;
  int16_t videoMode;
  int16_t memoryKB;
  const char* font;
  std::string axisTile2;
  size_t tileLength;
  int screenMode;
};

TEST_F(ShowPlot, StartUpChoosesTheCodeFontTilesAndModeForEachAdapter) {
  const std::string fourPlane = bytes({0, 255, 99, 156, 0, 255, 150, 105, 0, 255, 153, 102, 0, 255, 105, 150,
                                       0, 255, 54, 201, 0, 255, 75,  180, 0, 255, 204, 51,  0, 255, 180, 75});
  const std::string monochrome = bytes({144, 0, 144, 0});
  const std::string cgaColours = bytes({170, 0, 170, 0});
  // The videoMode column is the value left once start-up has finished. That is why the two
  // monochrome rows say 8 and 5 although their fonts and tiles were picked under codes 7 and 1.
  const Expected cases[] = {
      {pc::AdapterKind::Vga, 8, 0, "EGA", fourPlane, 32, 12},
      // A monochrome VGA is code 7 while the font and tiles are chosen.
      {pc::AdapterKind::VgaMono, 8, 0, "EGA", cgaColours, 4, 11},
      {pc::AdapterKind::Ega, 5, 256, "EGA", fourPlane, 32, 9},
      // An EGA with a monochrome display is code 1 then: the CGA font and tiles.
      {pc::AdapterKind::EgaMono, 5, 256, "CGA", cgaColours, 4, 10},
      // A CGA is driven as 6, with the EGA font and the monochrome tiles.
      {pc::AdapterKind::Cga, 6, 0, "EGA", monochrome, 4, 2},
      {pc::AdapterKind::Mcga, 6, 0, "EGA", monochrome, 4, 2},
      {pc::AdapterKind::Hercules, 2, 0, "EGA", monochrome, 4, 3},
  };
  for (const auto& c : cases) {
    auto rig = start(configFor(c.adapter));
    const auto name = pc::adapterProfile(c.adapter).name;
    // An empty string means that the call returned, "(normal end)" that the program ended itself.
    // This is an ASSERT because the checks below read what StartUp leaves in the block.
    ASSERT_EQ(runtimeError([] { showplot::StartUp(); }), "") << name;
    ChartBlock& b = block();
    EXPECT_EQ(b[VideoMode], c.videoMode) << name;
    EXPECT_EQ(b[VideoMemoryKB], c.memoryKB) << name;
    EXPECT_EQ(b[FontCount], 4) << name;
    // The name is made a std::string first, since == on two char pointers would compare addresses.
    EXPECT_EQ(b.FontTable(34, 1), std::string(c.font) == "EGA" ? dot(1, 1) : dot(2, 2)) << name;
    EXPECT_EQ(b.AxisTiles.ubound(), 3) << name;
    EXPECT_EQ(b.FillTiles.ubound(), 6) << name;
    EXPECT_EQ(b.AxisTiles(2), c.axisTile2) << name;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(b.FillTiles(i).size(), c.tileLength) << name << " fill tile " << i;
    EXPECT_EQ(gfx().mode(), c.screenMode) << name;
    EXPECT_EQ(b[TitleAlign], 2) << name;
    EXPECT_EQ(b[CharSlant], 90) << name;
  }
}

TEST_F(ShowPlot, ATextOnlyAdapterGetsItsMessageAfterTheFontIsLoaded) {
  auto rig = start(configFor(pc::AdapterKind::Mda));
  EXPECT_EQ(runtimeError([] { showplot::StartUp(); }), "(normal end)");
  EXPECT_EQ(textRow(rig->machine, 0), "Graphics adapter required.");
  EXPECT_EQ(block().FontTable(34, 1), dot(2, 2)) << "code 3 loads the CGA font";
  EXPECT_TRUE(rig->host.promptTimes.empty());
}

TEST_F(ShowPlot, AHerculesCardWithoutItsDriverEndsAfterAKey) {
  pc::MachineConfig config = configFor(pc::AdapterKind::Hercules);
  // Only the driver is taken away; with configFor's own settings the same card starts up in mode
  // 3, as the table above expects.
  config.herculesDriver = false;
  auto rig = start(config);
  rig->host.keys = {pc::KeyWord{'x', 0x2D}};
  EXPECT_EQ(runtimeError([] { showplot::StartUp(); }), "(normal end)");
  EXPECT_EQ(textRow(rig->machine, 0), "You must run QBHERC.COM before running this program.");
  EXPECT_EQ(textRow(rig->machine, 1), "Press any key to end.");
  EXPECT_EQ(rig->host.promptTimes.size(), 1u);
  // The host has handed its key over; the next check shows that the program also read it from the
  // keyboard buffer.
  EXPECT_TRUE(rig->host.keys.empty());
  EXPECT_TRUE(rig->machine.keyboard().empty()) << "the key is taken";
}

TEST_F(ShowPlot, TheTunePlaysInTheBackgroundWhileTheTitleScreenIsDrawn) {
  auto rig = start(configFor(pc::AdapterKind::Vga));
  rig->host.keys = {pc::KeyWord{27, 0x01}};  // Escape at the title screen's prompt
  EXPECT_EQ(runtimeError([] { showplot::RunShowPlot(); }), "(normal end)");
  std::vector<double> pitches;
  uint64_t end = 0;
  for (const auto& t : rig->host.tones) {
    // Entries of frequency 0 carry no pitch and are left out of the melody, but they still count
    // towards the tune's end.
    if (t.frequency > 0) pitches.push_back(t.frequency);
    end = std::max(end, t.start + t.duration);
  }
  // C E G up two octaves from the second, then three scales, then the top C.
  std::vector<double> want;
  // Notes are numbered in semitones, 12 to the octave: 24, 28, 31 is C E G, and 36, 40, 43 the
  // same an octave higher.
  for (int n : {24, 28, 31, 36, 40, 43, 48}) want.push_back(graphics::noteFrequency(n));
  for (int octave = 0; octave < 3; ++octave) {
    // The steps are a major scale without its upper C, which the next octave supplies. The last
    // octave stops at 24 + 24 + 11 = 59, so the closing 60 completes it.
    for (int step : {0, 2, 4, 5, 7, 9, 11}) want.push_back(graphics::noteFrequency(24 + 12 * octave + step));
  }
  want.push_back(graphics::noteFrequency(60));
  EXPECT_EQ(pitches, want);
  ASSERT_EQ(rig->host.promptTimes.size(), 1u);
  EXPECT_LT(rig->host.promptTimes[0], end) << "the prompt is up while the tune still plays";
}

// Prompts on a VGA screen (code 8: the prompt at row 1, column 1; cells
// of 8 x 16).
class Prompts : public ShowPlot {
 protected:
  // The base constructor has already written the font files when start() runs. StartUp is not
  // called here, so the block is made by hand, and VideoMode must be stored before SetVideoMode
  // uses it.
  Prompts() : rig_(start(configFor(pc::AdapterKind::Vga))) {
    CreateChartBlock(4);
    block()[VideoMode] = 8;
    SetVideoMode();
  }
  KeyHost& host() { return rig_->host; }
  // Whether the text cell (1-based) shows any ink.
  static bool cellInked(int row, int column, int width = 8, int height = 16) {
    // Cells count from 1 and pixels from 0: cell (1, 13) covers x 96 to 103 and y 0 to 15.
    for (int y = (row - 1) * height; y < row * height; ++y) {
      for (int x = (column - 1) * width; x < column * width; ++x) {
        if (pixel(x, y) != 0) return true;
      }
    }
    return false;
  }
  std::unique_ptr<Rig> rig_;
};

TEST_F(Prompts, WaitForKeyBlinksItsDotsUntilAKeyThenClearsTheScreen) {
  gfx().filledBox(pt(200, 200), pt(300, 300), 4);
  // The first dot of "Press a key . . ." is in column 13.
  std::vector<std::pair<uint64_t, bool>> seen;
  // Samples are taken only once the prompt has been reported, so the blank screen before it is not
  // mistaken for a dark phase.
  host().onPoll = [&](pc::Machine& m) {
    if (!host().promptTimes.empty()) seen.emplace_back(m.clock().now(), cellInked(1, 13));
  };
  const uint64_t start = rig_->machine.clock().now();
  // The clock counts microseconds. Holding the key back for 1.5 s leaves room for five changes
  // even at the longest phase allowed below, 0.3 s.
  host().keysFrom = start + 1'500'000;
  host().keys = {pc::KeyWord{'a', 0x1E}};
  EXPECT_EQ(runtimeError([] { showplot::WaitForKey(); }), "");
  EXPECT_TRUE(inked().empty()) << "the screen is cleared";
  EXPECT_EQ(host().promptTimes.size(), 1u) << "reported once, not at every blink";

  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.front().second) << "the dots are lit first";
  std::vector<uint64_t> changes;
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].second != seen[i - 1].second) changes.push_back(seen[i].first);
  }
  ASSERT_GE(changes.size(), 5u);
  for (size_t i = 1; i < changes.size(); ++i) {
    // A tick is about 55 ms, so 0.2 s falls between three and four ticks. Phases of four (220 ms)
    // or five (275 ms) pass; three (165 ms) or six (330 ms) fail.
    const uint64_t phase = changes[i] - changes[i - 1];
    // 0.2 s, measured with the timer's 1/18.2 s ticks.
    EXPECT_GE(phase, 190'000u) << i;
    EXPECT_LE(phase, 300'000u) << i;
  }
}

TEST_F(Prompts, KeysTypedBeforeThePromptAreThrownAway) {
  rig_->machine.keyboard().push(pc::KeyWord{'x', 0x2D});
  host().keys = {pc::KeyWord{27, 0x01}};
  EXPECT_EQ(runtimeError([] { showplot::WaitForKey(); }), "(normal end)") << "the x did not answer the prompt";
  // The first x is gone by now, so the second prompt needs one of its own.
  rig_->machine.keyboard().push(pc::KeyWord{'x', 0x2D});
  host().keys = {pc::KeyWord{27, 0x01}};
  EXPECT_EQ(runtimeError([] { showplot::PromptForKey(); }), "(normal end)");
}

TEST_F(Prompts, PromptForKeyBlanksOnlyThePromptAndEscapeEnds) {
  struct Case {
    const char* name;
    pc::KeyWord key;
    bool ends;
  } cases[] = {
      {"a letter", {'a', 0x1E}, false},
      {"an extended key (F1)", {0, 0x3B}, false},
      {"Escape", {27, 0x01}, true},
  };
  for (const auto& c : cases) {
    gfx().cls();
    gfx().filledBox(pt(200, 200), pt(300, 300), 4);
    const Picture before = inked();
    bool promptShown = false;
    // The flag stays set once a single poll has seen both ends of the prompt, the "P" in column 1
    // and the last dot in column 17.
    host().onPoll = [&](pc::Machine&) { promptShown = promptShown || (cellInked(1, 1) && cellInked(1, 17)); };
    host().keys = {c.key};
    // The host is shared by all the cases, so the count must start again for each.
    host().promptTimes.clear();
    const std::string end = runtimeError([] { showplot::PromptForKey(); });
    EXPECT_EQ(end, c.ends ? "(normal end)" : "") << c.name;
    EXPECT_TRUE(promptShown) << c.name;
    EXPECT_EQ(host().promptTimes.size(), 1u) << c.name;
    if (!c.ends) {
      EXPECT_EQ(inked(), before) << c.name << ": the picture stays, the prompt goes";
    }
  }
}

TEST_F(ShowPlot, TheCalculatingNoticeEndsInTheLastColumnWithoutScrolling) {
  auto rig = start(configFor(pc::AdapterKind::Ega));
  CreateChartBlock(4);
  block()[VideoMode] = 5;
  SetVideoMode();
  showplot::ShowCalculating();
  // 640 x 350: 25 rows of 8 x 14 cells. The notice's 34 characters end in
  // column 80 of row 25; row 24 stays empty, so nothing scrolled.
  auto inkedCell = [](int row, int column) {
    for (int y = (row - 1) * 14; y < row * 14; ++y) {
      for (int x = (column - 1) * 8; x < column * 8; ++x) {
        if (pixel(x, y) != 0) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inkedCell(25, 47));  // "C"
  EXPECT_TRUE(inkedCell(25, 80));  // the last "."
  // 34 characters ending in column 80 begin in column 47, so column 46 must be blank.
  EXPECT_FALSE(inkedCell(25, 46));
  // Had writing the last column scrolled the screen by a row, the notice would now stand in row
  // 24.
  for (int column = 1; column <= 80; ++column) EXPECT_FALSE(inkedCell(24, column)) << column;
}

}  // namespace
