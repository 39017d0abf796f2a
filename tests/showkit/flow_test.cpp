// The showkit program from outside, through the headless contract: it is
// run from a scratch directory with a key script, and its screen dumps are
// checked against the screen images it loads and the layout it draws.
//
// Most scripts run with --no-mouse. The menus poll the mouse after they
// have read a key and before they act on it, and a mouse poll moves the
// script on; with a mouse driver a dump that follows a key would show the
// screen before the key took effect. Without one the menus read keys only
// and every dump shows the screen after the key before it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/cp437.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 25;
constexpr int kColumns = 80;

// One screen dump, the characters turned back into CP437 codes.
struct Dump {
  std::string header;
  std::vector<std::vector<uint8_t>> chars;  // [row - 1][column - 1]
  std::vector<std::vector<uint8_t>> attrs;

  uint8_t charAt(int row, int column) const { return chars[row - 1][column - 1]; }
  uint8_t attrAt(int row, int column) const { return attrs[row - 1][column - 1]; }
  std::string text(int row, int column, int length) const {
    std::string s;
    for (int c = column; c < column + length; ++c) s.push_back(static_cast<char>(charAt(row, c)));
    return s;
  }
  std::string line(int row) const { return text(row, 1, kColumns); }
  // The row the text is found on, and its column; 0 when absent.
  std::pair<int, int> find(const std::string& what) const {
    for (int r = 1; r <= kRows; ++r) {
      const size_t at = line(r).find(what);
      if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
    }
    return {0, 0};
  }
  bool sameScreen(const Dump& other) const {
    return header == other.header && chars == other.chars && attrs == other.attrs;
  }
  bool sameCharacters(const Dump& other) const { return chars == other.chars; }
};

std::vector<uint8_t> cp437Of(const std::string& utf8) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n && i + static_cast<size_t>(k) < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    i += static_cast<size_t>(n);
    out.push_back(pc::unicodeToCp437(c).value_or('?'));
  }
  return out;
}

std::optional<Dump> readDump(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  Dump d;
  std::getline(in, d.header);
  std::string line;
  for (int r = 0; r < kRows && std::getline(in, line); ++r) d.chars.push_back(cp437Of(line));
  std::getline(in, line);  // ATTR
  for (int r = 0; r < kRows && std::getline(in, line); ++r) {
    std::vector<uint8_t> row;
    for (size_t i = 0; i + 1 < line.size(); i += 2)
      row.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    d.attrs.push_back(row);
  }
  if (d.chars.size() != kRows || d.attrs.size() != kRows) return std::nullopt;
  return d;
}

// A screen image file's 2000 cells (character, attribute).
struct Image {
  std::vector<uint8_t> chars;
  std::vector<uint8_t> attrs;
  uint8_t charAt(int row, int column) const { return chars[static_cast<size_t>((row - 1) * kColumns + column - 1)]; }
  uint8_t attrAt(int row, int column) const { return attrs[static_cast<size_t>((row - 1) * kColumns + column - 1)]; }
  // The attributes as the start-up's monochrome conversion leaves them.
  Image mono() const {
    Image m = *this;
    for (uint8_t& a : m.attrs) {
      if ((a & 7) != 0) a = static_cast<uint8_t>((a & 0x8F) | 7);
    }
    return m;
  }
};

Image readImage(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image img;
  constexpr size_t kFirstCell = 7 + 2;  // the header and the unused word
  for (size_t i = 0; i < 2000 && kFirstCell + 2 * i + 1 < bytes.size(); ++i) {
    img.chars.push_back(static_cast<uint8_t>(bytes[kFirstCell + 2 * i]));
    img.attrs.push_back(static_cast<uint8_t>(bytes[kFirstCell + 2 * i + 1]));
  }
  return img;
}

const fs::path kSourceData = fs::path(SK_SOURCE_DIR) / "data";

struct Outcome {
  int status = -1;
  std::string err;
};

class Showkit : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "work"); }

  // Runs showkit headless in the scratch directory's work folder with the
  // given options and key script, dumps into the dumps folder.
  Outcome run(const std::string& options, const std::string& keys, const std::string& programArgs = "") {
    const fs::path errFile = dir_ / "stderr.txt";
    const std::string cmd = "cd '" + (dir_ / "work").string() + "' && '" + std::string(SHOWKIT_BINARY) +
                            "' --headless --dump-dir='" + (dir_ / "dumps").string() + "' " + options + " --keys='" +
                            keys + "' " + programArgs + " 2>'" + errFile.string() + "' >/dev/null";
    const int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
  }
  Dump dump(const std::string& name) {
    auto d = readDump(dir_ / "dumps" / (name + ".txt"));
    if (!d) {
      ADD_FAILURE() << "no dump " << name;
      Dump empty;
      empty.chars.assign(kRows, std::vector<uint8_t>(kColumns, ' '));
      empty.attrs.assign(kRows, std::vector<uint8_t>(kColumns, 0));
      return empty;
    }
    return *d;
  }
  fs::path work() const { return dir_ / "work"; }

  const test_support::ScratchDir scratch_{"sk-showkit-flow"};
  const fs::path& dir_ = scratch_.path();
};

const std::string kData = "--data-dir='" + kSourceData.string() + "'";

// The rows of the start-up screen that no box covers at the main menu:
// row 1 and rows 19-25 (the help box takes rows 2-6, the menu rows 7-18).
void expectStartScreenAround(const Dump& d, const Image& img, const std::string& what) {
  for (int r : {1, 19, 20, 21, 22, 23, 24, 25}) {
    for (int c = 1; c <= kColumns; ++c) {
      ASSERT_EQ(d.charAt(r, c), img.charAt(r, c) == 0 ? ' ' : img.charAt(r, c))
          << what << " row " << r << " column " << c;
      ASSERT_EQ(d.attrAt(r, c), img.attrAt(r, c)) << what << " row " << r << " column " << c;
    }
  }
}

// The main menu: a double frame from row 7, column 26, nine items of 26
// characters, the bar on the chosen item, the shadow; frame, items and bar
// in the colour table's entries 2, 3 and 5.
void expectMainMenu(const Dump& d, uint8_t frame, uint8_t text, uint8_t bar, int chosen, const std::string& what) {
  const char* items[] = {"About Zelvaron Software",
                         "Pull Down Menus",
                         "Lotus Menus",
                         "Editor Demonstration",
                         "File Browsing",
                         "Spread Sheet Demonstration",
                         "Calculator",
                         "Calendar",
                         "Exit"};
  EXPECT_EQ(d.text(7, 26, 30), "\xC9" + std::string(28, '\xCD') + "\xBB") << what;
  EXPECT_EQ(d.text(17, 26, 30), "\xC8" + std::string(28, '\xCD') + "\xBC") << what;
  for (int i = 1; i <= 9; ++i) {
    const int row = 7 + i;
    std::string item = items[i - 1];
    item.resize(27, ' ');
    EXPECT_EQ(d.text(row, 26, 30), "\xBA " + item + "\xBA") << what << " row " << row;
    EXPECT_EQ(d.attrAt(row, 26), frame) << what << " row " << row;
    EXPECT_EQ(d.attrAt(row, 55), frame) << what << " row " << row;
    for (int c = 28; c <= 54; ++c)
      EXPECT_EQ(d.attrAt(row, c), i == chosen ? bar : text) << what << " row " << row << " column " << c;
    // Column 27 is a blank between the frame and the item: drawn in the
    // frame colour, it takes the item colour once the bar has left the row,
    // which shows the same.
    if (i == chosen) {
      EXPECT_EQ(d.attrAt(row, 27), bar) << what << " row " << row;
    } else {
      EXPECT_EQ(d.charAt(row, 27), ' ') << what << " row " << row;
      EXPECT_EQ(d.attrAt(row, 27) & 0xF0, frame & 0xF0) << what << " row " << row;
    }
    EXPECT_EQ(d.attrAt(row, 56), 0x08) << what << " shadow, row " << row;
    EXPECT_EQ(d.attrAt(row, 57), 0x08) << what << " shadow, row " << row;
  }
  EXPECT_EQ(d.attrAt(7, 26), frame) << what;
  for (int c = 28; c <= 57; ++c) EXPECT_EQ(d.attrAt(18, c), 0x08) << what << " shadow row, column " << c;
  // The help box above it.
  EXPECT_EQ(d.text(3, 6, 70), "Use the UP/DOWN arrow keys to highlight a selection and press ENTER to") << what;
  EXPECT_EQ(d.text(4, 6, 70), "select.  Pressing ESCape will pop off previously displayed screens.   ") << what;
  EXPECT_EQ(d.charAt(2, 4), 0xC9) << what;
  EXPECT_EQ(d.charAt(2, 77), 0xBB) << what;
  EXPECT_EQ(d.attrAt(3, 6), text) << what;
  EXPECT_EQ(d.attrAt(3, 78), 0x08) << what;
}

TEST_F(Showkit, StartsOnAVgaWithThePressAnyKeyPromptAndTheMainMenuInColour) {
  const Outcome r = run(kData, "{dump question} {dump menu}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Image start = readImage(kSourceData / "ZSDemo.Scr");
  const Dump q = dump("question");
  EXPECT_EQ(q.header, "SCREEN 80x25 mode=3 page=0 cursor=12,53 visible=1 adapter=vga");
  EXPECT_EQ(q.text(12, 27, 28), "   Press any key to begin.  ");
  for (int c = 27; c <= 54; ++c) EXPECT_EQ(q.attrAt(12, c), 0x70) << "column " << c;
  for (int c = 1; c <= kColumns; ++c) {
    EXPECT_EQ(q.charAt(1, c), start.charAt(1, c)) << "the start-up screen is revealed, column " << c;
    EXPECT_EQ(q.charAt(25, c), start.charAt(25, c)) << "column " << c;
  }
  const Dump m = dump("menu");
  expectMainMenu(m, 49, 48, 31, 1, "vga");
  expectStartScreenAround(m, start, "vga");
  EXPECT_NE(m.header.find("visible=0"), std::string::npos) << m.header;
}

TEST_F(Showkit, OnACgaItAsksAboutAMonoMonitorAndMTurnsBothScreensMonochrome) {
  const Image start = readImage(kSourceData / "ZSDemo.Scr");
  const Image about = readImage(kSourceData / "About.Scr");
  const Outcome r =
      run(kData + " --adapter=cga --no-mouse", "{dump question}M{dump menu}{Enter}{wait 30000}{dump about}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump q = dump("question");
  EXPECT_EQ(q.header, "SCREEN 80x25 mode=3 page=0 cursor=13,48 visible=1 adapter=cga");
  EXPECT_EQ(q.text(10, 27, 28), " If you have a Mono monitor ");
  EXPECT_EQ(q.text(11, 27, 28), " connected to a CGA adapter ");
  EXPECT_EQ(q.text(12, 27, 28), " press ``M''.  Otherwise    ");
  EXPECT_EQ(q.text(13, 27, 28), " press any other key.       ");
  for (int row = 10; row <= 13; ++row) EXPECT_EQ(q.attrAt(row, 40), 0x70);

  // The colour table stays the CGA's colour set; the screens lose their
  // colours.
  const Dump m = dump("menu");
  expectMainMenu(m, 49, 48, 31, 1, "cga after M");
  expectStartScreenAround(m, start.mono(), "cga after M");
  const Dump a = dump("about");
  for (int row = 1; row <= kRows; ++row) {
    for (int c = 1; c <= kColumns; ++c) {
      ASSERT_EQ(a.attrAt(row, c), about.mono().attrAt(row, c)) << "about box, row " << row << " column " << c;
    }
  }
}

TEST_F(Showkit, AnyOtherAnswerKeepsTheColoursAndALowerCaseMWorksOnAnyAdapter) {
  const Image start = readImage(kSourceData / "ZSDemo.Scr");
  ASSERT_EQ(run(kData + " --adapter=cga --no-mouse", "x{dump menu}{end}").status, 0);
  expectStartScreenAround(dump("menu"), start, "cga after x");
  ASSERT_EQ(run(kData + " --no-mouse", "m{dump menu}{end}").status, 0);
  expectStartScreenAround(dump("menu"), start.mono(), "vga after m");
}

TEST_F(Showkit, AMonochromeAdapterAndTheBSwitchGetTheMonochromeSetAndNoQuestion) {
  const struct {
    std::string options, args, adapter;
  } cases[] = {
      {"--adapter=mda", "", "mda"},
      {"--adapter=cga", "/B", "cga"},
      {"", "/b", "vga"},
  };
  const Image start = readImage(kSourceData / "ZSDemo.Scr");
  for (const auto& c : cases) {
    const Outcome r = run(kData + " --no-mouse " + c.options, "{dump question} {dump menu}{end}", c.args);
    ASSERT_EQ(r.status, 0) << c.adapter << " " << c.args << ": " << r.err;
    const Dump q = dump("question");
    EXPECT_EQ(q.text(12, 27, 28), "   Press any key to begin.  ") << c.adapter << " " << c.args;
    EXPECT_EQ(q.header, "SCREEN 80x25 mode=" + std::string(c.adapter == "mda" ? "7" : "3") +
                            " page=0 cursor=12,53 visible=1 adapter=" + c.adapter);
    const Dump m = dump("menu");
    expectMainMenu(m, 112, 112, 15, 1, c.adapter + " " + c.args);
    expectStartScreenAround(m, start, c.adapter + " " + c.args);
  }
}

TEST_F(Showkit, EscapeWithNoWindowsRedrawsTheStartScreenAndChangesNothingElse) {
  const Outcome r = run(kData + " --no-mouse", " {Down}{Down}{dump before}{Esc}{dump after}{Esc}{dump again}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Image start = readImage(kSourceData / "ZSDemo.Scr");
  const Dump before = dump("before");
  const Dump after = dump("after");
  expectMainMenu(before, 49, 48, 31, 3, "before Escape");
  expectMainMenu(after, 49, 48, 31, 3, "after Escape");
  expectStartScreenAround(after, start, "after Escape");
  EXPECT_TRUE(after.sameCharacters(before)) << "the menu comes back as it was, on its third item";
  EXPECT_TRUE(dump("again").sameScreen(after)) << "a second Escape changes nothing either";
}

TEST_F(Showkit, TheSyntaxCheckingMarkTogglesAndTheOpenMenuShowsItAtOnce) {
  const Outcome r =
      run(kData + " --no-mouse",
          " {Down}{Enter}{Right}{End}{dump marked}{Enter}{dump off}{Enter}{dump on}{Esc}{dump menu}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string item = " Syntax Checking";
  const auto [row, column] = dump("marked").find(item);
  ASSERT_GT(row, 0) << "the Edit menu is open";
  EXPECT_EQ(dump("marked").charAt(row, column - 1), 0xFB);
  EXPECT_EQ(dump("off").find(item), std::make_pair(row, column)) << "the menu stays open";
  EXPECT_EQ(dump("off").charAt(row, column - 1), ' ');
  EXPECT_EQ(dump("on").charAt(row, column - 1), 0xFB) << "toggled twice, the mark is back";
  EXPECT_EQ(dump("on").find("You chose selection"), std::make_pair(0, 0)) << "a toggle reports nothing";
  expectMainMenu(dump("menu"), 49, 48, 31, 2, "after the pull-down menus");
}

TEST_F(Showkit, APullDownChoiceIsReportedWithItsItemAndMenuNumbers) {
  const Outcome r = run(kData + " --no-mouse", " {Down}{Enter}{Down}{Enter}{dump chosen}{Esc}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump d = dump("chosen");
  const auto [row, column] = d.find("You chose selection # 2  from menu # 1.");
  EXPECT_GT(row, 21) << "the report's box starts on row 21";
  EXPECT_GT(column, 0);
  EXPECT_GT(d.find("Press the Escape key to quit").first, 0);
}

TEST_F(Showkit, EscapeInTheTwoLineMenuPicksChoiceZero) {
  const Outcome r =
      run(kData + " --no-mouse", " {Down}{Down}{Enter}{dump menu}{Right}{Esc}{dump picked} {dump back}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump m = dump("menu");
  EXPECT_EQ(m.text(1, 1, 24), " Worksheet  Range  Copy ") << "the two-line menu on rows 1-2";
  EXPECT_EQ(m.attrAt(1, 2), 0x70) << "Worksheet highlighted";
  EXPECT_EQ(m.attrAt(1, 13), 0x0F);
  EXPECT_EQ(m.text(2, 1, 40), " Global, Insert, Delete, Column, Erase, ");
  const Dump p = dump("picked");
  EXPECT_GT(p.find("You picked Choice # 0 from the Lotus menu.").first, 0);
  EXPECT_GT(p.find("Press any key to continue...").first, 0);
  expectMainMenu(dump("back"), 49, 48, 31, 3, "after the two-line menu");
}

// The screens of two dumps at the main menu are the same, cell for cell,
// but for the menu's items (rows 8-16, columns 27-54), whose colours
// depend on where its bar has been.
void expectSameCells(const Dump& got, const Dump& want, const std::string& what) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (r >= 8 && r <= 16 && c >= 27 && c <= 54) continue;
      ASSERT_EQ(got.charAt(r, c), want.charAt(r, c)) << what << ": row " << r << " column " << c;
      ASSERT_EQ(got.attrAt(r, c), want.attrAt(r, c)) << what << ": row " << r << " column " << c;
    }
  }
}

std::string downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "{Down}";
  return keys;
}

// The browser, the spreadsheet and the calendar stay on the screen; each
// Escape at the main menu takes the newest off and brings back exactly
// what was there before it came. Home puts the menu's bar on its first
// item before every dump, so that the menus compare equal.
TEST_F(Showkit, EscapeAtTheMenuTakesTheWindowsOffNewestFirst) {
  const Outcome r = run(kData + " --no-mouse",
                        " {Home}{dump m0}" + downs(4) + "{Enter}{dump browser}{Esc}{Home}{dump m1}" + downs(5) +
                            "{Enter}{dump sheet}{Esc}{Home}{dump m2}" + downs(7) +
                            "{Enter}{dump calendar}{Esc}{Home}{dump m3}{Esc}{dump p1}{Esc}{dump p2}{Esc}{dump p3}"
                            "{Esc}{dump p4}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump browser = dump("browser");
  EXPECT_EQ(browser.find("[ ROUTINES.LST ]"), std::make_pair(6, 32));
  EXPECT_EQ(browser.charAt(6, 1), 0xC9);
  EXPECT_EQ(browser.charAt(21, 80), 0xBC) << "78 by 14 from row 6, column 1";
  EXPECT_EQ(browser.attrAt(7, 2), 79) << "the browser's colour";
  EXPECT_EQ(dump("sheet").find("\xB5READY\xC6"), std::make_pair(10, 67));
  EXPECT_EQ(dump("calendar").charAt(2, 57), 0xC9);
  EXPECT_EQ(dump("calendar").charAt(13, 80), 0xBC);

  expectSameCells(dump("p1"), dump("m2"), "the calendar taken off");
  expectSameCells(dump("p2"), dump("m1"), "then the spreadsheet");
  expectSameCells(dump("p3"), dump("m0"), "then the browser");
  expectSameCells(dump("p4"), dump("m0"), "an empty stack redraws the start-up screen");
  EXPECT_FALSE(dump("m1").sameCharacters(dump("m0"))) << "the browser stayed on the screen";
  EXPECT_FALSE(dump("m2").sameCharacters(dump("m1"))) << "the spreadsheet stayed";
  EXPECT_FALSE(dump("m3").sameCharacters(dump("m2"))) << "the calendar stayed";
}

TEST_F(Showkit, WithoutRoutinesLstTheBrowserSaysSo) {
  const Outcome r =
      run("--data-dir=none --no-mouse", " " + downs(4) + "{Enter}{dump missing}x{dump back}{Esc}{dump popped}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump m = dump("missing");
  EXPECT_EQ(m.text(11, 27, 28), "Missing file                ") << "a box 28 wide on row 10";
  EXPECT_EQ(m.text(12, 27, 28), "``routines.lst''.   Press   ");
  EXPECT_EQ(m.text(13, 27, 28), "any key...                  ");
  EXPECT_EQ(m.charAt(10, 25), 0xC9);
  EXPECT_EQ(dump("back").find("Missing file"), std::make_pair(0, 0));
  EXPECT_EQ(dump("back").find("[ ROUTINES.LST ]"), std::make_pair(0, 0)) << "nothing was drawn";
  EXPECT_TRUE(dump("popped").sameCharacters(dump("back"))) << "its window id goes with nothing to close";
}

TEST_F(Showkit, TheCalendarShowsTodayAndMovesByMonthsAndYears) {
  const Outcome r = run(kData + " --no-mouse --date=02-14-2000",
                        " " + downs(7) +
                            "{Enter}{dump today}{Right}{dump march}{Left}{dump back}{Up}{dump year}{Down}{Left}{Left}"
                            "{dump december}{Esc}{dump left}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump today = dump("today");
  EXPECT_EQ(today.text(3, 58, 22), "   February   2000    ");
  EXPECT_EQ(today.text(7, 58, 22), "        1  2  3  4  5 ");
  const auto [row, column] = today.find("14 15");
  ASSERT_EQ(row, 9);
  EXPECT_EQ(today.attrAt(row, column), 0x71) << "today highlighted";
  EXPECT_EQ(today.attrAt(row, column + 3), 0x1F);
  EXPECT_EQ(today.attrAt(2, 57), 112) << "the box in the calendar's first colour";
  EXPECT_NE(today.find("Use the Left/Right arrow keys to change the"), std::make_pair(0, 0)) << "the help box";
  EXPECT_EQ(today.find("Use the Left/Right").first, 15);

  const Dump march = dump("march");
  EXPECT_EQ(march.text(3, 58, 22), "   March      2000    ");
  for (int row2 = 7; row2 <= 12; ++row2) {
    for (int c = 58; c <= 79; ++c) EXPECT_NE(march.attrAt(row2, c), 0x71) << "no day marked in another month";
  }
  EXPECT_EQ(dump("back").attrAt(row, column), 0x71) << "back to today's month, today is marked again";
  EXPECT_EQ(dump("year").text(3, 58, 22), "   February   1999    ");
  EXPECT_EQ(dump("december").text(3, 58, 22), "   December   1999    ");
  const Dump left = dump("left");
  EXPECT_EQ(left.find("Use the Left/Right"), std::make_pair(0, 0)) << "the help box goes";
  EXPECT_EQ(left.text(7, 58, 22), "           1  2  3  4 ") << "the calendar stays (under the menu's help box)";
  EXPECT_EQ(left.charAt(13, 57), 0xC8);
}

TEST_F(Showkit, TheCalculatorPrintsItsTapeAndTheSheetRunsOutOfStringSpace) {
  const fs::path tape = work() / "tape.txt";
  const Outcome r = run(kData + " --no-mouse --string-space=2200 --printer='" + tape.string() + "'",
                        " " + downs(6) + "{Enter}{F7}2+2{Enter}{dump calc}Q{Up}{Enter}x{Enter}{dump full}y{Esc}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump calc = dump("calc");
  EXPECT_EQ(calc.charAt(8, 59), 0xC9) << "the calculator at row 8, column 59";
  EXPECT_NE(calc.line(25).find("(A)nother / (Q)uit"), std::string::npos);
  std::ifstream in(tape);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(11, ' ') + "         2.00");
  EXPECT_EQ(lines[3], std::string(8, ' ') + "= " + std::string(10, ' ') + "4.00 *");
  // The sample and its totals leave fewer than 401 bytes of the 2200: no
  // entry fits.
  EXPECT_EQ(dump("full").text(11, 2, 42), "Out of memory!  Press any key to continue.");
  EXPECT_EQ(dump("final").find("Out of memory!"), std::make_pair(0, 0));
}

// The editor demonstration: its window with the frame's corner at row 2,
// column 1 (text rows 3-16, columns 2-66), the instructions wrapped at the
// margin, black on green in a bright frame. Escape leaves it on the screen
// under the main menu; Escape at the menu takes it off again.
// The first cell where two dumps differ, in characters or attributes.
std::string firstDifference(const Dump& a, const Dump& b) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (a.charAt(r, c) != b.charAt(r, c) || a.attrAt(r, c) != b.attrAt(r, c)) {
        return "row " + std::to_string(r) + ", column " + std::to_string(c);
      }
    }
  }
  return "";
}

TEST_F(Showkit, TheEditorWindowStaysAfterEscapeAndEscapeAtTheMenuTakesItOff) {
  const Outcome r = run(kData + " --no-mouse",
                        " {Down}{Down}{Down}{Esc}{dump menu}{Enter}{dump opened}Hi{Ins}!{dump typed}{Esc}{dump left}"
                        "{Esc}{dump popped}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump opened = dump("opened");
  EXPECT_EQ(opened.header, "SCREEN 80x25 mode=3 page=0 cursor=3,2 visible=1 adapter=vga");
  EXPECT_EQ(opened.charAt(2, 1), 0x12) << "the top-left resize corner";
  EXPECT_EQ(opened.charAt(2, 67), 0xBF);
  EXPECT_EQ(opened.charAt(17, 1), 0xC0);
  EXPECT_EQ(opened.charAt(17, 67), 0x12);
  EXPECT_EQ(opened.text(17, 2, 8), "   1:  1");
  EXPECT_EQ(opened.charAt(2, 2), 0x10) << "the left margin";
  EXPECT_EQ(opened.charAt(2, 61), 0x11) << "the right margin at text column 60";
  EXPECT_EQ(opened.text(3, 2, 65), "                       Edmora Instructions" + std::string(23, ' '));
  // The first paragraph, wrapped at 60: its lines kept their blanks, so
  // the words joined with one between them.
  EXPECT_EQ(opened.text(5, 2, 65), "    The Edmora editing window may be positioned anywhere on      ");
  EXPECT_EQ(opened.text(6, 2, 65), "the screen, and sized to nearly any number of rows and           ");
  for (int c = 2; c <= 66; ++c) ASSERT_EQ(opened.attrAt(3, c), 0x20) << "column " << c;
  EXPECT_EQ(opened.attrAt(2, 1), 0x28) << "the frame in the bright version of the text colour";
  EXPECT_EQ(opened.attrAt(2, 2), 0x70) << "the ruler";

  const Dump typed = dump("typed");
  EXPECT_EQ(typed.text(3, 2, 25), "Hi!" + std::string(21, ' ') + "E") << "two overwritten, then one inserted";
  EXPECT_EQ(typed.text(17, 2, 8), "   1:  4");

  // Back at the main menu, the window is still there around it.
  const Dump left = dump("left");
  expectMainMenu(left, 49, 48, 31, 4, "with the editor's window left");
  EXPECT_EQ(left.text(17, 1, 8), typed.text(17, 1, 8)) << "the window's bottom row beside the menu";
  EXPECT_EQ(left.text(16, 2, 20), typed.text(16, 2, 20));

  // Escape at the menu: the screen the editor opened over (the start-up
  // screen) comes back cell for cell, with the menu and its help box drawn
  // over it again as they were before the editor was chosen (freshly
  // drawn there too, by an Escape with no window to take off).
  const Dump popped = dump("popped");
  EXPECT_EQ(firstDifference(popped, dump("menu")), "");
  const Image start = readImage(kSourceData / "ZSDemo.Scr");
  expectStartScreenAround(popped, start, "after the pop");
}

TEST_F(Showkit, TheEditorRunTwiceIsTakenOffByOneEscape) {
  const Outcome r = run(kData + " --no-mouse",
                        " {Down}{Down}{Down}{Esc}{dump menu}{Enter}one{Esc}{Enter}two{Esc}{Esc}{dump popped}{Esc}"
                        "{dump again}{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(firstDifference(dump("popped"), dump("menu")), "");
  EXPECT_EQ(firstDifference(dump("again"), dump("menu")), "") << "both entries went with the first Escape";
}

// Exit closes the curtain over the DOS screen the program found, with the
// command on it, and gives the cursor back where it was, visible.
TEST_F(Showkit, ExitPutsBackTheDosScreenAndTheCursor) {
  for (const std::string args : {"", "/B"}) {
    // With the mouse on, the menu acts on a key one pass after the script
    // delivered it, and every pass polls the mouse twice; the waits keep the
    // script going until Enter has been acted on.
    std::string slack;
    for (int i = 0; i < 8; ++i) slack += "{wait 100}";
    const Outcome r = run(kData, " {End}{Enter}" + slack, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump d = dump("final");
    EXPECT_EQ(d.header, "SCREEN 80x25 mode=3 page=0 cursor=2,1 visible=1 adapter=vga");
    std::string prompt = "C:\\>showkit" + (args.empty() ? "" : " " + args);
    prompt.resize(kColumns, ' ');
    EXPECT_EQ(d.line(1), prompt);
    for (int row = 2; row <= kRows; ++row) EXPECT_EQ(d.line(row), std::string(kColumns, ' ')) << "row " << row;
    for (int row = 1; row <= kRows; ++row) {
      for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(d.attrAt(row, c), 0x07) << "row " << row << " column " << c;
    }
  }
}

TEST_F(Showkit, WithoutItsScreenFilesItSaysSoAndGoesOn) {
  const Outcome r =
      run("--data-dir=none --no-mouse", "{dump question} {dump menu}{Enter}{dump about}x{dump back}{End}{Enter}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump q = dump("question");
  EXPECT_EQ(q.text(4, 28, 26), "Missing file``ZSDemo.Scr''");
  EXPECT_EQ(q.text(7, 28, 25), "Missing file``About.Scr''");
  EXPECT_EQ(q.text(12, 27, 28), "   Press any key to begin.  ") << "the question follows";
  const Dump m = dump("menu");
  EXPECT_EQ(m.find("Missing file"), std::make_pair(0, 0)) << "the answer clears the boxes";
  EXPECT_EQ(m.line(25), std::string(kColumns, ' ')) << "the start-up screen is empty";
  EXPECT_EQ(m.attrAt(25, 1), 0x00);
  const Dump a = dump("about");
  EXPECT_EQ(a.text(7, 28, 27), "Cannot display information.");
  EXPECT_EQ(a.text(8, 28, 27), "Missing file ``About.Scr'' ");
  EXPECT_EQ(a.text(9, 28, 27), "Press any key to continue. ");
  expectMainMenu(dump("back"), 49, 48, 31, 1, "after the message");
  EXPECT_EQ(dump("final").line(1).substr(0, 11), "C:\\>showkit");
}

// Files of the right names that are no screen images are refused like
// missing ones.
TEST_F(Showkit, AScreenFileOfTheWrongSizeOrWithAWrongHeaderIsRefused) {
  const auto write = [&](const std::string& name, uint8_t mark, uint16_t length) {
    std::ofstream out(work() / name, std::ios::binary);
    const char header[7] = {
        static_cast<char>(mark),       0, static_cast<char>(0xB8), 0, 0, static_cast<char>(length & 0xFF),
        static_cast<char>(length >> 8)};
    out.write(header, sizeof header);
    out << std::string(length, 'A');
  };
  write("ZSDemo.Scr", 0xFD, 4000);
  write("About.Scr", 0xFC, 4002);
  const Outcome r = run("--data-dir=none --no-mouse", "{dump question} {Enter}{dump about}x{end}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Dump q = dump("question");
  EXPECT_EQ(q.text(4, 28, 26), "Missing file``ZSDemo.Scr''");
  EXPECT_EQ(q.text(7, 28, 25), "Missing file``About.Scr''");
  EXPECT_EQ(q.line(25), std::string(kColumns, ' ')) << "nothing of the short file was shown";
  EXPECT_EQ(dump("about").text(7, 28, 27), "Cannot display information.");
}

// A file in the current directory comes before the data folder's.
TEST_F(Showkit, TheCurrentDirectorysScreensComeFirst) {
  fs::copy_file(kSourceData / "About.Scr", work() / "ZSDEMO.SCR");
  const Image about = readImage(kSourceData / "About.Scr");
  ASSERT_EQ(run(kData + " --no-mouse", " {dump menu}{end}").status, 0);
  expectStartScreenAround(dump("menu"), about, "the about screen as the start-up screen");
}

// The opening curtain's time is measured with the seconds-since-midnight
// timer; a curtain that runs over midnight still gives the flying tiles a
// sensible step, and everything goes on as usual.
TEST_F(Showkit, ACurtainOverMidnightStillGivesASensibleSpeed) {
  const Outcome r = run(kData + " --no-mouse --time=23:59:59.50", " {Enter}{wait 5000}{dump about} {End}{Enter}");
  ASSERT_EQ(r.status, 0) << r.err;
  const Image about = readImage(kSourceData / "About.Scr");
  const Dump a = dump("about");
  for (int c = 1; c <= kColumns; ++c) EXPECT_EQ(a.charAt(5, c), about.charAt(5, c) == 0 ? ' ' : about.charAt(5, c));
  EXPECT_EQ(dump("final").line(1).substr(0, 11), "C:\\>showkit");
}

TEST(ShowkitHelp, TheHelpNamesTheProgramAndItsSwitch) {
  const std::string cmd = "'" + std::string(SHOWKIT_BINARY) + "' --help";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(::pclose(p)), 0);
  EXPECT_NE(out.find("Usage: showkit [OPTION]... [/B]"), std::string::npos) << out;
  EXPECT_NE(out.find("/B"), std::string::npos);
  EXPECT_NE(out.find("--headless"), std::string::npos);
  EXPECT_NE(out.find("--window"), std::string::npos);
}

}  // namespace
