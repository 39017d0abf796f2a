// The file browser on files written for each test: the window and its
// frame, paging and scrolling on every kind of line end (the lines shown
// are those that really start where the browser remembered), tabs, the
// clean option, bytes that are control codes elsewhere, the line limit,
// lines longer than a string, and the files it must refuse or survive.
#include "applets/viewfile.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/menus/menus_test_support.hpp"
#include "tests/showkit/showkit_test_support.hpp"
#include "tests/support/scratch_dir.hpp"
#include "toolkit/screen_output.hpp"

namespace {

namespace fs = std::filesystem;
using menus_test::attrs;
using menus_test::runs;
using menus_test::text;

constexpr int16_t kColour = 79;  // bright white on red
constexpr int kBar = 0x74;       // red on white: the colour reversed

// A machine whose drive C: is a scratch folder, with a key script for the
// browser; the browser is called again and again on the same script.
class Browser : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
    return dir_ / name;
  }
  void start(const std::string& script) {
    pc::MachineConfig config = showkit_test::configWith(0);
    config.dos.currentDir = dir_.path();
    rig_.reset();  // one run-time at a time
    rig_ = std::make_unique<showkit_test::Rig>(config, script);
  }
  // ViewFile at the cursor (row, column); the action and error it gives.
  struct Result {
    int16_t action;
    int16_t error;
  };
  Result view(std::string& name, int16_t action, int16_t width, int16_t rows, int16_t clean = 0) {
    int16_t error = 99;
    try {
      applets::ViewFile(name, width, rows, kColour, clean, action, error);
    } catch (const pc::ProgramExit& e) {
      ADD_FAILURE() << "the program ended: " << e.message;
    }
    return {action, error};
  }
  Result openAt(int row, int column, std::string name, int16_t width, int16_t rows, int16_t clean = 0) {
    rig_->runtime.locate(row, column);
    return view(name, applets::view::kOpen, width, rows, clean);
  }
  Result again(int16_t action = applets::view::kBrowse) {
    std::string name;
    return view(name, action, 0, 0);
  }
  pc::TextView screen() { return rig_->machine.textView(); }
  // The text rows of a window at row, column: width characters each.
  std::vector<std::string> shown(int row, int column, int width, int rows) {
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) out.push_back(text(screen(), row + r, column + 1, column + width));
    return out;
  }
  std::vector<uint8_t> page() {
    std::vector<uint8_t> bytes(4000);
    rig_->machine.memory().copyOut(rig_->machine.textPageAddress(0), bytes);
    return bytes;
  }

  test_support::ScratchDir dir_{"viewfile"};
  std::unique_ptr<showkit_test::Rig> rig_;
};

std::vector<std::string> padded(std::vector<std::string> lines, int width) {
  for (auto& l : lines) l = menus_test::pad(l, width);
  return lines;
}

// "L1" .. "Ln", each padded to the window's width.
std::vector<std::string> numbered(int from, int to, int width, int rows) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("L" + std::to_string(i));
  while (static_cast<int>(lines.size()) < rows) lines.emplace_back();
  return padded(lines, width);
}

TEST_F(Browser, OpensItsWindowWithFrameScrollBarsAndName) {
  write("short.txt", "first\r\nsecond\r\nthird\r\n");
  start("{Down}{PgDn}{Esc}");
  std::string name = "short.txt";
  rig_->runtime.locate(3, 4);
  const Result r = view(name, applets::view::kOpen, 20, 5);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.action, applets::view::kBrowse);
  EXPECT_EQ(name, "SHORT.TXT") << "written back trimmed and in capitals";
  const pc::TextView v = screen();
  // 22 columns: "[ SHORT.TXT ]" from position (22 - 9 - 4) \ 2 = 4.
  EXPECT_EQ(text(v, 3, 4, 25), "╔══[ SHORT.TXT ]═════╗");
  for (int row = 4; row <= 8; ++row) EXPECT_EQ(text(v, row, 4, 4), "║") << row;
  EXPECT_EQ(text(v, 4, 25, 25), "↑");
  EXPECT_EQ(text(v, 5, 25, 25), "♦");
  EXPECT_EQ(text(v, 6, 25, 25), "▒");
  EXPECT_EQ(text(v, 7, 25, 25), "▒");
  EXPECT_EQ(text(v, 8, 25, 25), "↓");
  EXPECT_EQ(text(v, 9, 4, 25), "╚←♦▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒→╝");
  EXPECT_EQ(attrs(v, 9, 4, 25), runs({{kColour, 1}, {kBar, 20}, {kColour, 1}}));
  EXPECT_EQ(attrs(v, 6, 4, 25), runs({{kColour, 21}, {kBar, 1}}));
  EXPECT_EQ(attrs(v, 3, 4, 25), runs({{kColour, 22}}));
  // A file shorter than the window: its lines, then blank rows; Down and
  // PgDn did nothing.
  EXPECT_EQ(shown(3, 4, 20, 5), padded({"first", "second", "third", "", ""}, 20));
  EXPECT_FALSE(rig_->machine.runtimeCursor()) << "the hardware cursor is hidden";
}

TEST_F(Browser, TheNameStaysOutOfATopLineLessThanSevenLonger) {
  write("abcdefgh.txt", "x\r\n");
  start("{Esc}{Esc}{Esc}");
  openAt(1, 1, "abcdefgh.txt", 20, 3);  // a line of 22: the 12 characters fit
  EXPECT_EQ(text(screen(), 1, 1, 22), "╔═[ ABCDEFGH.TXT ]═══╗");
  openAt(10, 1, "abcdefgh.txt", 16, 3);  // a line of 18: they do not
  EXPECT_EQ(text(screen(), 10, 1, 18), "╔" + menus_test::repeat("═", 16) + "╗");
  // A line of 19, exactly seven longer: (19 - 12 - 4) \ 2 would put the
  // name over the corner; it starts after it.
  openAt(15, 1, "abcdefgh.txt", 17, 3);
  EXPECT_EQ(text(screen(), 15, 1, 19), "╔[ ABCDEFGH.TXT ]═╗");
}

TEST_F(Browser, TwoRowsOrFewerHaveNoScrollBar) {
  write("two.txt", "a\r\nb\r\nc\r\n");
  start("{Down}{Esc}");
  openAt(1, 1, "two.txt", 10, 2);
  EXPECT_EQ(text(screen(), 2, 12, 12), "║");
  EXPECT_EQ(text(screen(), 3, 12, 12), "║");
  EXPECT_EQ(attrs(screen(), 2, 12, 12), runs({{kColour, 1}}));
  EXPECT_EQ(shown(1, 1, 10, 2), padded({"b", "c"}, 10));
}

struct LineEnds {
  std::string name;
  std::vector<std::string> ends;  // used in turn after each line
  bool finalEnd;
};
void PrintTo(const LineEnds& e, std::ostream* os) { *os << e.name; }

class LineEndsTest : public Browser, public ::testing::WithParamInterface<LineEnds> {};

// Twenty lines of different lengths, so that a browser that went back to
// the wrong place would show a part of some other line.
TEST_P(LineEndsTest, ScrollsDownUpAndByPagesToTheLinesThatStartThere) {
  const LineEnds& e = GetParam();
  std::string bytes;
  for (int i = 1; i <= 20; ++i) {
    bytes += "L" + std::to_string(i) + std::string(static_cast<size_t>(i % 7), ' ');
    if (i < 20 || e.finalEnd) bytes += e.ends[static_cast<size_t>(i) % e.ends.size()];
  }
  write("ends.txt", bytes);
  start("{Down}{Down}{Down}{Esc}{Up}{Up}{Esc}{PgDn}{PgDn}{PgDn}{PgDn}{Esc}{PgUp}{Up}{Esc}{Home}{Esc}{End}{Esc}");
  openAt(1, 1, "ends.txt", 12, 5);
  EXPECT_EQ(shown(1, 1, 12, 5), numbered(4, 8, 12, 5)) << "three lines down";
  again();
  EXPECT_EQ(shown(1, 1, 12, 5), numbered(2, 6, 12, 5)) << "two up again";
  again();
  EXPECT_EQ(shown(1, 1, 12, 5), numbered(16, 20, 12, 5)) << "paged to the end: the last page";
  again();
  EXPECT_EQ(shown(1, 1, 12, 5), numbered(10, 14, 12, 5)) << "a page and a line back";
  again();
  EXPECT_EQ(shown(1, 1, 12, 5), numbered(1, 5, 12, 5)) << "Home";
  again();
  EXPECT_EQ(shown(1, 1, 12, 5), numbered(1, 5, 12, 5)) << "other keys change nothing";
}

INSTANTIATE_TEST_SUITE_P(Files, LineEndsTest,
                         ::testing::Values(LineEnds{"CrLf", {"\r\n"}, true}, LineEnds{"Lf", {"\n"}, true},
                                           LineEnds{"Cr", {"\r"}, true},
                                           LineEnds{"Mixed", {"\n", "\r\n", "\r", "\r\n"}, true},
                                           LineEnds{"NoFinalLf", {"\n"}, false},
                                           LineEnds{"NoFinalCrLf", {"\r\n"}, false}),
                         [](const ::testing::TestParamInfo<LineEnds>& p) { return p.param.name; });

TEST_F(Browser, SidewaysAsFarAsTheLongestLineAndNothingAboveTheFirst) {
  write("side.txt", "abcdef\r\nxy\r\n\tz\r\n");  // the longest line, "\tz", is 9 long
  start("{Right}{Right}{Right}{Esc}" + menus_test::repeat("{Right}", 12) + "{Esc}" + "{Left}{Left}{Esc}" +
        menus_test::repeat("{Left}", 9) + "{Up}{PgUp}{Esc}");
  openAt(1, 1, "side.txt", 4, 3);
  EXPECT_EQ(shown(1, 1, 4, 3), padded({"def", "", ""}, 4)) << "from the fourth column";
  again();
  EXPECT_EQ(shown(1, 1, 4, 3), padded({"", "", ""}, 4)) << "Right stops one column past the longest line";
  again();
  EXPECT_EQ(shown(1, 1, 4, 3), padded({"", "", " z"}, 4)) << "two back: from the eighth column";
  again();
  EXPECT_EQ(shown(1, 1, 4, 3), padded({"abcd", "xy", "    "}, 4))
      << "Left stops at the first column; Up and PgUp at the top do nothing";
}

TEST_F(Browser, PgDnNearTheEndShowsTheLastPageAndBlankLinesCount) {
  std::string bytes;
  for (int i = 1; i <= 30; ++i) bytes += (i % 10 == 0 ? "" : "L" + std::to_string(i)) + "\n";
  write("thirty.txt", bytes);
  start("{PgDn}{Esc}{PgDn}{Esc}{PgDn}{Down}{Esc}");
  openAt(1, 1, "thirty.txt", 10, 14);
  std::vector<std::string> want;
  const auto page = [&](int from) {
    std::vector<std::string> lines;
    for (int i = from; i < from + 14; ++i) lines.push_back(i % 10 == 0 ? "" : "L" + std::to_string(i));
    return padded(lines, 10);
  };
  EXPECT_EQ(shown(1, 1, 10, 14), page(15));
  again();
  EXPECT_EQ(shown(1, 1, 10, 14), page(17)) << "the window ends with the file's last line";
  again();
  EXPECT_EQ(shown(1, 1, 10, 14), page(17)) << "nothing beyond it";
}

TEST_F(Browser, TabsGoToTheNextMultipleOfEight) {
  write("tabs.txt", "\tx\ty\r\nabcdefghi\tz\r\n\r\n");
  start("{Esc}");
  openAt(1, 1, "tabs.txt", 30, 3);
  EXPECT_EQ(shown(1, 1, 30, 3), padded({"        x       y", "abcdefghi       z", ""}, 30))
      << "a TAB at position 1 moves on to column 9, one at position 10 to column 17";
  EXPECT_EQ(applets::PrepareLine(std::string(5000, '\t'), 0), std::string(32'767, ' ')) << "cut at 32,767";
}

TEST_F(Browser, EveryByteReachesVideoMemoryAsItIsUnlessCleaned) {
  // Escape sequences that would clear a terminal, set its title or ring
  // its bell, C1 controls and bytes above 127.
  const std::string line =
      "\x1b[2J\x1b]0;owned\x07\x9b"
      "31m\x9d\x85\x0e\x7f\xc1\xff";
  write("escapes.txt", line + "\r\n" + line + "\n");
  start("{Esc}{Esc}");
  openAt(1, 1, "escapes.txt", 30, 2);
  for (size_t i = 0; i < line.size(); ++i) {
    EXPECT_EQ(screen().character(1, static_cast<int>(i) + 1), static_cast<uint8_t>(line[i])) << "byte " << i;
    EXPECT_EQ(screen().character(2, static_cast<int>(i) + 1), static_cast<uint8_t>(line[i])) << "byte " << i;
  }
  openAt(5, 1, "escapes.txt", 30, 2, 1);
  std::string clean;
  for (char c : line) {
    const auto low = static_cast<uint8_t>(c) & 0x7F;
    clean.push_back(low < 0x20 ? ' ' : static_cast<char>(low));
  }
  for (size_t i = 0; i < clean.size(); ++i) {
    EXPECT_EQ(screen().character(5, static_cast<int>(i) + 1), static_cast<uint8_t>(clean[i])) << "cleaned byte " << i;
  }
}

TEST_F(Browser, FilesItCannotShowGiveTheErrorAndDrawNothing) {
  write("here.txt", "x\r\n");
  fs::create_directory(dir_ / "folder.txt");
  write("locked.txt", "secret\r\n");
  fs::permissions(dir_ / "locked.txt", fs::perms::none);
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  start("");
  rig_->put(showkit_test::distinctScreen(16));
  const std::vector<uint8_t> before = page();
  for (const std::string name : {"A:HERE.TXT", "B:here.txt", "gone.txt", "folder.txt", "", "locked.txt",
                                 "a-name-that-is-much-longer-than-dos-allows-for-any-file-at-all-x.txt"}) {
    // Root reads any file; the browser is asked as a user who may not.
    const bool asUser = name == "locked.txt" && ::geteuid() == 0;
    if (asUser) {
      ASSERT_EQ(::seteuid(65534), 0);
    }
    const Result r = openAt(6, 1, name, 78, 14);
    if (asUser) {
      ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(r.error, -1) << name;
    EXPECT_EQ(r.action, applets::view::kOpen) << name;
    EXPECT_EQ(page(), before) << name << ": nothing drawn";
  }
  write("fine.txt", "x\r\n");
  EXPECT_EQ(openAt(6, 1, "fine.txt", 0, 14).error, -1) << "no columns";
  EXPECT_EQ(openAt(6, 1, "fine.txt", 78, 0).error, -1) << "no rows";
  EXPECT_EQ(page(), before);
  EXPECT_EQ(again(applets::view::kBrowse).error, -1) << "no window to browse";
  EXPECT_EQ(again(applets::view::kClose).action, applets::view::kClose) << "closing none does nothing";
  EXPECT_EQ(page(), before);
}

TEST_F(Browser, ClosingPutsBackTheScreenCellForCell) {
  write("some.txt", "one\r\ntwo\r\n");
  start("{Down}{Esc}{Esc}{Esc}");
  rig_->put(showkit_test::distinctScreen(16));
  const std::vector<uint8_t> before = page();
  openAt(6, 1, "some.txt", 78, 14);
  EXPECT_NE(page(), before);
  EXPECT_EQ(again(applets::view::kClose).action, applets::view::kClose);
  EXPECT_EQ(page(), before);
  // Action 0 closes at Escape.
  rig_->runtime.locate(2, 3);
  std::string name = "some.txt";
  EXPECT_EQ(view(name, applets::view::kModal, 40, 5).action, applets::view::kModal);
  EXPECT_EQ(page(), before);
  EXPECT_EQ(again(applets::view::kBrowse).error, -1) << "closed";
}

TEST_F(Browser, ThumbsFollowTheFirstColumnAndTheBytePosition) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += std::string(40, static_cast<char>('a' + i % 26)) + "\n";  // 41 bytes a line
  write("wide.txt", bytes);
  start(
      "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Esc}"
      "{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{Esc}{Esc}");
  openAt(1, 1, "wide.txt", 20, 5);
  // The 11th column first: floor(11 x 18 / 40) = 4 places along.
  EXPECT_EQ(text(screen(), 7, 1, 22), "╚←▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒→╝");
  EXPECT_EQ(shown(1, 1, 20, 1)[0], std::string(20, 'a'));
  again();
  // Line 51 first, at byte 2051 of 4100: floor(2051 x 3 / 4100) = 1.
  EXPECT_EQ(text(screen(), 2, 22, 22), "↑");
  EXPECT_EQ(text(screen(), 3, 22, 22), "▒");
  EXPECT_EQ(text(screen(), 4, 22, 22), "♦");
  EXPECT_EQ(shown(1, 1, 20, 1)[0], std::string(20, 'y'));
  // Action 2 draws the frame again, with the thumbs where they were.
  rig_->runtime.locate(7, 1);
  toolkit::PrintAtCursor("######################", 7);
  again(applets::view::kRedraw);
  EXPECT_EQ(text(screen(), 7, 1, 22), "╚←▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒→╝");
  EXPECT_EQ(text(screen(), 4, 22, 22), "♦");
}

TEST_F(Browser, LinesAtOrBeyondTheLimitAreNeverRead) {
  std::string bytes;
  char number[16];
  for (int i = 1; i <= 20'000; ++i) {
    std::snprintf(number, sizeof number, "%05d\n", i);
    bytes += number;
  }
  write("many.txt", bytes);
  std::string script;
  for (int i = 0; i < 1200; ++i) script += "{PgDn}";
  start(script + "{Down}{Down}{Esc}{Up}{Esc}");
  openAt(1, 1, "many.txt", 10, 14);
  const std::vector<std::string> rows = shown(1, 1, 10, 14);
  EXPECT_EQ(rows.front(), menus_test::pad("16370", 10));
  EXPECT_EQ(rows.back(), menus_test::pad("16383", 10)) << "line 16,383 is the last one read";
  again();
  EXPECT_EQ(shown(1, 1, 10, 14).back(), menus_test::pad("16382", 10));
}

TEST_F(Browser, ALineLongerThanAStringComesInPieces) {
  write("long.txt", std::string(32'767, 'a') + std::string(100, 'b') + "\r\nend");
  start("{Esc}");
  openAt(1, 1, "long.txt", 10, 3);
  EXPECT_EQ(shown(1, 1, 10, 3), padded({std::string(10, 'a'), std::string(10, 'b'), "end"}, 10));
}

TEST_F(Browser, AFileThatShrinksOrGoesWhileOpenIsNoHarm) {
  for (const bool remove : {false, true}) {
    std::string bytes;
    for (int i = 1; i <= 40; ++i) bytes += "L" + std::to_string(i) + "\n";
    const fs::path path = write("going.txt", bytes);
    start("{PgDn}{Esc}{Down}{PgDn}{PgUp}{Up}{Home}{PgDn}{Down}{Esc}");
    openAt(1, 1, "going.txt", 10, 5);
    EXPECT_EQ(shown(1, 1, 10, 5), numbered(6, 10, 10, 5));
    if (remove) {
      fs::remove(path);
    } else {
      fs::resize_file(path, 0);
    }
    const Result r = again();
    EXPECT_EQ(r.action, applets::view::kBrowse) << (remove ? "removed" : "emptied");
    EXPECT_EQ(again(applets::view::kClose).action, applets::view::kClose);
  }
}

}  // namespace
