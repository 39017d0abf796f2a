// The spreadsheet: the sample parts list as the demonstration loads it
// (columns, rows, every total with its picture), the alignment of labels
// and values, entries and their storing, the string space they need, the
// go-to and the addresses it refuses, moving and paging, and the window's
// action codes.
#include "applets/spread.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "showkit/sample_data.hpp"
#include "tests/menus/menus_test_support.hpp"
#include "tests/showkit/showkit_test_support.hpp"
#include "toolkit/input.hpp"

namespace {

using menus_test::attrs;
using menus_test::runs;
using menus_test::text;

constexpr int kTop = 10;  // the demonstration's window: row 10, column 1, 72 by 14
constexpr int kLeft = 1;
constexpr int16_t kWidth = 72;
constexpr int16_t kRows = 14;
constexpr int kHeader = 48;
constexpr int kCells = 31;
constexpr int kCursor = 112;

// A machine with the headless frontend and a key script that the sheet
// reads across its calls; each call runs until Escape.
class Sheet : public ::testing::Test {
 protected:
  void start(const std::string& script, double speed = 0) {
    rig_ = std::make_unique<showkit_test::Rig>(showkit_test::configWith(speed), script);
  }
  void sample() { showkit::LoadSpreadsheet(cells_, pictures_, widths_); }
  int16_t run(int16_t action) {
    try {
      applets::SpreadSheet(cells_, pictures_, widths_, kWidth, kRows, action);
    } catch (const pc::ProgramExit& e) {
      ADD_FAILURE() << "the program ended: " << e.message;
    }
    return action;
  }
  int16_t open() {
    rig_->runtime.locate(kTop, kLeft);
    return run(applets::sheet::kOpen);
  }
  pc::TextView screen() { return rig_->machine.textView(); }
  // The sheet row on screen row T+3+k, columns L+1 .. Rt-1.
  std::string sheetRow(int k) { return text(screen(), kTop + 3 + k, kLeft + 1, kLeft + kWidth); }
  std::string addressLine() { return text(screen(), kTop + 1, kLeft + 1, kLeft + kWidth); }
  std::string header() { return text(screen(), kTop + 2, kLeft + 5, kLeft + kWidth - 2); }
  // Whether a kept frame showed `message` at the start of the address line.
  // Whether a kept frame showed `mode` in the mode box while the address
  // line began with `address`.
  bool someFrameShowsMode(const std::string& mode, const std::string& address) {
    for (const auto& f : rig_->frames()) {
      const pc::TextView v = menus_test::viewOf(f);
      if (text(v, kTop, kLeft + kWidth - 5, kLeft + kWidth - 1) == mode &&
          text(v, kTop + 1, kLeft + 1, kLeft + kWidth).rfind(address, 0) == 0) {
        return true;
      }
    }
    return false;
  }
  bool someFrameShows(const std::string& message) {
    for (const auto& f : rig_->frames()) {
      if (text(menus_test::viewOf(f), kTop + 1, kLeft + 1, kLeft + kWidth).rfind(message, 0) == 0) return true;
    }
    return false;
  }

  std::unique_ptr<showkit_test::Rig> rig_;
  console::Array<std::string> cells_;
  console::Array<std::string> pictures_;
  console::Array<int16_t> widths_;
};

// A total as column E shows it: right-aligned, ending one position before
// the column's end (E is 14 wide, from screen column 60).
std::string totalShown(const std::string& dollars) { return std::string(13 - dollars.size(), ' ') + dollars + " "; }

TEST_F(Sheet, TheSampleShowsColumnsAToEAndRowsOneToTwelveWithEveryTotal) {
  sample();
  start("{Esc}{PgDn}{Esc}{PgDn}{Esc}");
  EXPECT_EQ(open(), applets::sheet::kRun);
  const pc::TextView v = screen();
  EXPECT_EQ(text(v, kTop, kLeft, kLeft + 73), "╔" + menus_test::repeat("═", 65) + "╡READY╞╗");
  EXPECT_EQ(header(), menus_test::pad("            A                 B       C         D           E", 66));
  EXPECT_EQ(addressLine(), menus_test::pad("A1 '          This the title line of a sample spreadsheet", kWidth));
  EXPECT_EQ(sheetRow(0), menus_test::pad("1             This the title line of a sample spreadsheet", kWidth));
  EXPECT_EQ(sheetRow(3),
            menus_test::pad("4   Part Description          Quantity Units   Unit Price   Total Value ", kWidth));
  EXPECT_EQ(sheetRow(5),
            menus_test::pad("6   Deck Fill Assembly              26 Pcs.        $12.34       $320.84 ", kWidth));
  EXPECT_EQ(text(v, kTop + 3 + 12, kLeft, kLeft + 5), "╚═════") << "rows 1-12, no more";
  // Colours: header and row numbers, the cells, the cell cursor on A1.
  EXPECT_EQ(attrs(v, kTop + 2, kLeft, kLeft + 73), runs({{kCells, 1}, {kHeader, 72}, {kCells, 1}}));
  EXPECT_EQ(attrs(v, kTop + 3, kLeft, kLeft + 73), runs({{kCells, 1}, {kHeader, 4}, {kCursor, 26}, {kCells, 43}}));
  EXPECT_EQ(attrs(v, kTop + 4, kLeft, kLeft + 73), runs({{kCells, 1}, {kHeader, 4}, {kCells, 69}}));

  const std::vector<std::string> totals = {
      "$320.84", "$62.75",  "$425.00", "$271.15",   "$750.00",   "$1,124.60", "$285.12",   "$429.44",   "$149.45",
      "$331.98", "$924.00", "$287.23", "$610.72",   "$1,156.61", "$1,606.46", "$1,513.78", "$1,012.00", "$210.00",
      "$161.50", "$92.60",  "$86.92",  "$1,383.80", "$838.20",   "$115.00",   "$104.40"};
  const auto totalOnScreen = [&](int row, int top) { return text(screen(), kTop + 3 + row - top, 60, 73); };
  for (int row = 6; row <= 12; ++row) EXPECT_EQ(totalOnScreen(row, 1), totalShown(totals[row - 6])) << "E" << row;
  EXPECT_EQ(cells_(6, 5), " 320.84") << "the totals are the number texts of the products";
  EXPECT_EQ(run(applets::sheet::kRun), applets::sheet::kRun);
  for (int row = 13; row <= 24; ++row) EXPECT_EQ(totalOnScreen(row, 13), totalShown(totals[row - 6])) << "E" << row;
  run(applets::sheet::kRun);
  for (int row = 25; row <= 30; ++row) EXPECT_EQ(totalOnScreen(row, 25), totalShown(totals[row - 6])) << "E" << row;
  EXPECT_EQ(text(screen(), kTop + 3 + 32 - 25, 2, 73),
            "32" + std::string(42, ' ') + "Grand Total = " + totalShown("$14,253.55"));
  EXPECT_EQ(cells_(32, 5), " 14253.55");
}

TEST_F(Sheet, LabelsAlignByTheirPrefixAndValuesEndBeforeTheColumnsEnd) {
  start("{Esc}");
  cells_.redim({0, 4}, {0, 3});
  pictures_.redim({0, 4}, {0, 3});
  widths_.redim({0, 3});
  for (int c = 1; c <= 3; ++c) widths_(c) = 10;
  cells_(1, 1) = "'left";
  cells_(1, 2) = "^mid";
  cells_(1, 3) = "\"right";
  cells_(2, 1) = "`r";
  cells_(2, 2) = " 12.5";
  cells_(2, 3) = " 123456789";  // nine digits do not leave the blank at the right
  cells_(3, 1) = "'a label longer than its column";
  cells_(3, 3) = "'stop";
  cells_(4, 1) = " 999";
  pictures_(4, 1) = "##.##";  // overflows
  cells_(4, 2) = " 7";
  pictures_(4, 2) = "+#######.#";  // as wide as the column, a blank first
  rig_->runtime.locate(1, 1);
  int16_t action = applets::sheet::kOpen;
  applets::SpreadSheet(cells_, pictures_, widths_, 40, 8, action);
  const auto row = [&](int r) { return text(screen(), 3 + r, 2, 41); };
  EXPECT_EQ(row(1), menus_test::pad("1   left         mid        right", 40));
  EXPECT_EQ(row(2), menus_test::pad("2           r      12.5 *********", 40));
  EXPECT_EQ(row(3), menus_test::pad("3   a label longer than stop", 40)) << "runs over B3, cut by C3";
  EXPECT_EQ(row(4), menus_test::pad("4   *********      +7.0", 40));
}

TEST_F(Sheet, EntriesAreStoredTrimmedAsNumbersOrLabels) {
  sample();
  // A1 ... down column A: a label, a number, a negative number, a label with
  // its own prefix, Escape, a blank entry, then the picture cell D6 typed
  // with a letter first.
  start(
      "hello{Down}12.50{Down}-3{Down}^mid{Down}abc{Esc}{Down} {Enter}{Esc}"
      "{F5}d6{Enter}x5{Enter}{Esc}{F2}{End}{Backspace}{Enter}{Esc}");
  open();
  EXPECT_EQ(cells_(1, 1), "'hello");
  EXPECT_EQ(cells_(2, 1), " 12.5");
  EXPECT_EQ(cells_(3, 1), "-3");
  EXPECT_EQ(cells_(4, 1), "^mid");
  EXPECT_EQ(cells_(5, 1), "'-------------------------") << "Escape abandons the entry";
  EXPECT_EQ(cells_(6, 1), "") << "a blank typed in VALUE mode is no character: the entry is empty";
  EXPECT_EQ(addressLine(), menus_test::pad("A6 ", kWidth));
  run(applets::sheet::kRun);
  EXPECT_EQ(cells_(6, 4), " 5") << "a picture cell takes numbers only, even after a letter";
  EXPECT_TRUE(someFrameShowsMode("VALUE", "D6 ")) << "in VALUE mode";
  EXPECT_FALSE(someFrameShowsMode("LABEL", "D6 "));
  EXPECT_TRUE(someFrameShowsMode("LABEL", "A1 "));
  EXPECT_TRUE(someFrameShowsMode("VALUE", "A2 "));
  EXPECT_EQ(cells_(6, 5), " 130") << "and its row is worked out again";
  EXPECT_EQ(cells_(32, 5), " 14062.71");
  run(applets::sheet::kRun);
  EXPECT_EQ(cells_(6, 4), "") << "F2 edits the entry as stored";
  EXPECT_TRUE(someFrameShowsMode("EDIT ", "D6 "));
  EXPECT_EQ(cells_(6, 5), " 0");
}

// Keys typed quickly arrive in the keyboard buffer together: the ones
// after the key that starts an entry are not lost when that key is handed
// on to the field.
TEST_F(Sheet, KeysTypedAheadOfAnEntryReachItsField) {
  sample();
  start("");
  // 125, Down, hi, Enter, Escape.
  const std::vector<pc::KeyWord> keys = {{'1', 0}, {'2', 0}, {'5', 0}, {0, toolkit::scan::kDown},
                                         {'h', 0}, {'i', 0}, {13, 0},  {27, 0}};
  for (const pc::KeyWord& key : keys) ASSERT_TRUE(rig_->machine.keyboard().push(key));
  open();
  EXPECT_EQ(cells_(1, 1), " 125");
  EXPECT_EQ(cells_(2, 1), "'hi") << "Down ended the first entry and moved on";
}

TEST_F(Sheet, AnEntryNeedsItsLengthAndFourHundredBytesOfStringSpace) {
  sample();
  // After "hello" 458 bytes are free: sixty characters need 460.
  start("{Esc}hello{Enter}{Down}" + std::string(60, 'z') + "{Enter}{wait 100}x{Esc}");
  open();  // the totals are worked out and charged first
  console::Runtime& rt = rig_->runtime;
  rt.chargeStringSpace(rt.freeStringSpace() - 410);
  ASSERT_EQ(rt.freeStringSpace(), 410);
  run(applets::sheet::kRun);
  EXPECT_EQ(cells_(1, 1), "'hello") << "405 bytes were needed";
  EXPECT_EQ(rt.freeStringSpace(), 410 + 54 - 6) << "charged with the cell's new length (A1 held 54)";
  EXPECT_EQ(cells_(2, 1), "'          ===========================================") << "the old entry kept";
  EXPECT_TRUE(someFrameShows(std::string(applets::kOutOfMemoryText)));
}

TEST_F(Sheet, GoToMovesToAnAddressAndRefusesBadOnes) {
  sample();
  std::string script = "{F5}b7{Enter}{Esc}";
  for (const std::string bad : {"7B", "B0", "B", "B101", "AC1", "ABC1"}) script += "{F5}" + bad + "{Enter}x{Esc}{Esc}";
  script += "{F5}e32{Enter}{Esc}{F5}{Esc}{Esc}";
  start(script);
  open();
  EXPECT_EQ(addressLine().substr(0, 6), "B7  25");
  EXPECT_EQ(attrs(screen(), kTop + 3 + 6, 32, 40), runs({{kCursor, 9}}));
  for (const std::string bad : {"7B", "B0", "B", "B101", "AC1", "ABC1"}) {
    run(applets::sheet::kRun);
    EXPECT_EQ(addressLine().substr(0, 6), "B7  25") << bad << " leaves the cell cursor where it was";
  }
  EXPECT_TRUE(someFrameShows(std::string(applets::kIllegalAddressText)));
  // The field starts on the prompt's last blank.
  EXPECT_TRUE(someFrameShows("Enter address to go to:B7 "));
  run(applets::sheet::kRun);
  EXPECT_EQ(addressLine().substr(0, 14), "E32  14253.55 ");
  EXPECT_EQ(sheetRow(0).substr(0, 3), "32 ") << "the top row: the smaller of 32 and 100 - 14 + 3";
  run(applets::sheet::kRun);
  EXPECT_EQ(addressLine().substr(0, 4), "E32 ") << "Escape in the field leaves the cursor";

  const struct {
    std::string text;
    int32_t row, column;
  } cases[] = {{"b7", 7, 2}, {" AB12 ", 12, 28}, {"z1", 1, 26},  {"ba3", 3, 53}, {"7B", 0, 0}, {"B0", 0, 0},
               {"B", 0, 0},  {"", 0, 0},         {"ABC1", 0, 0}, {"A[1", 0, 0},  {"A-1", 0, 0}};
  for (const auto& c : cases) {
    const applets::CellAddress a = applets::ParseCellAddress(c.text);
    EXPECT_EQ(a.row, c.row) << "'" << c.text << "'";
    EXPECT_EQ(a.column, c.column) << "'" << c.text << "'";
  }
}

// The names in the header row, without their blanks.
std::string columnNames(const std::string& header) {
  std::string out;
  for (char c : header) {
    if (c != ' ') out += c;
  }
  return out;
}

TEST_F(Sheet, GoingToAColumnNotShownMakesItTheLeftOneButAtTheEnd) {
  sample();
  // The field holds the current address: Alt-C clears it first.
  start("{F5}g3{Enter}{Esc}{F5}ab5{Enter}{Esc}{F5}{Alt+C}c40{Enter}{Esc}");
  open();
  EXPECT_EQ(columnNames(header()), "GHIJKLMN");
  EXPECT_EQ(addressLine().substr(0, 3), "G3 ");
  run(applets::sheet::kRun);
  EXPECT_EQ(columnNames(header()), "UVWXYZAAAB") << "the last columns fill the window";
  EXPECT_EQ(addressLine().substr(0, 4), "AB5 ");
  EXPECT_EQ(attrs(screen(), kTop + 3 + 4, kLeft + 5 + 7 * 8, kLeft + 5 + 8 * 8 - 1), runs({{kCursor, 8}}));
  run(applets::sheet::kRun);
  EXPECT_EQ(columnNames(header()), "CDEFGHI");
  EXPECT_EQ(sheetRow(0).substr(0, 3), "40 ") << "the row was not shown either";
}

// F9 works the totals out again: E32 typed over comes back (a row outside
// 6-30 is not recalculated when it is entered).
TEST_F(Sheet, F9RecalculatesTheTotals) {
  sample();
  start("{F5}e32{Enter}0{Enter}{Esc}{F5}e32{Enter}0{Enter}{F9}{Esc}", showkit_test::kEveryCallAFrame);
  open();
  EXPECT_EQ(cells_(32, 5), " 0");
  run(applets::sheet::kRun);
  EXPECT_EQ(cells_(32, 5), " 14253.55");
  EXPECT_EQ(addressLine().substr(0, 14), "E32  14253.55 ");
  bool waited = false;
  for (const auto& f : rig_->frames()) {
    const pc::TextView v = menus_test::viewOf(f);
    if (text(v, kTop, kLeft + kWidth - 5, kLeft + kWidth - 2) == "WAIT" &&
        attrs(v, kTop, kLeft + kWidth - 5, kLeft + kWidth - 2) == runs({{192, 4}})) {
      waited = true;
    }
  }
  EXPECT_TRUE(waited) << "WAIT in the mode box, in 192";
}

TEST_F(Sheet, PagingRightReachesTheLastColumnAndLeftComesBack) {
  sample();
  start("{Tab}{Esc}{Tab}{Esc}{Tab}{Esc}{Tab}{Esc}{Shift+Tab}{Esc}{Home}{Esc}");
  open();
  const auto names = [&] { return columnNames(header()); };
  EXPECT_EQ(names(), "FGHIJKLM") << "a column that only partly fits starts the next page";
  EXPECT_EQ(addressLine().substr(0, 3), "F1 ");
  run(applets::sheet::kRun);
  EXPECT_EQ(names(), "NOPQRSTU");
  run(applets::sheet::kRun);
  EXPECT_EQ(names(), "UVWXYZAAAB") << "the last columns fill the window";
  EXPECT_EQ(addressLine().substr(0, 3), "U1 ");
  run(applets::sheet::kRun);
  EXPECT_EQ(names(), "UVWXYZAAAB") << "nothing beyond the last column";
  run(applets::sheet::kRun);
  EXPECT_EQ(names(), "MNOPQRST");
  run(applets::sheet::kRun);
  EXPECT_EQ(names(), "ABCDE");
  EXPECT_EQ(addressLine().substr(0, 3), "A1 ");
}

TEST_F(Sheet, TheCursorKeysScrollAtTheWindowsEdges) {
  sample();
  std::string twelveDowns;
  for (int i = 0; i < 12; ++i) twelveDowns += "{Down}";
  start(twelveDowns +
        "{Esc}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Esc}"
        "{Right}{Right}{Right}{Right}{Right}{Esc}{Left}{Left}{Left}{Left}{Left}{Left}{Esc}"
        "{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{Down}{Esc}{PgUp}{Esc}/");
  open();
  EXPECT_EQ(sheetRow(0).substr(0, 3), "2  ") << "one row scrolled up";
  EXPECT_EQ(sheetRow(11).substr(0, 4), "13  ");
  EXPECT_EQ(addressLine().substr(0, 4), "A13 ");
  EXPECT_EQ(attrs(screen(), kTop + 3 + 11, 6, 31), runs({{kCursor, 26}}));
  run(applets::sheet::kRun);
  EXPECT_EQ(sheetRow(0).substr(0, 3), "1  ") << "and back down, not above row 1";
  EXPECT_EQ(addressLine().substr(0, 3), "A1 ");
  run(applets::sheet::kRun);
  EXPECT_EQ(addressLine().substr(0, 3), "F1 ");
  EXPECT_EQ(header().substr(0, 10), "    B     ") << "the cells moved left until F shows";
  run(applets::sheet::kRun);
  EXPECT_EQ(addressLine().substr(0, 3), "A1 ");
  EXPECT_EQ(header().substr(0, 13), "            A");
  run(applets::sheet::kRun);
  EXPECT_EQ(sheetRow(0).substr(0, 3), "89 ") << "the last page ends with row 100";
  EXPECT_EQ(sheetRow(11).substr(0, 4), "100 ");
  EXPECT_EQ(addressLine().substr(0, 4), "A90 ") << "the cursor kept its place in the window";
  run(applets::sheet::kRun);
  EXPECT_EQ(sheetRow(0).substr(0, 3), "77 ");
  EXPECT_EQ(addressLine().substr(0, 4), "A78 ");
}

TEST_F(Sheet, TheWindowStaysUntilItIsClosedAndThenTheScreenIsBack) {
  sample();
  start("{Esc}{Esc}");
  rig_->put(showkit_test::distinctScreen(16));
  const showkit_test::Screen before = rig_->screen();
  EXPECT_EQ(open(), applets::sheet::kRun);
  EXPECT_NE(rig_->screen(), before);
  int16_t again = 3;
  applets::SpreadSheet(cells_, pictures_, widths_, kWidth, kRows, again);
  EXPECT_EQ(again, 3) << "2, 3 and 4 come back unchanged";
  int16_t close = applets::sheet::kClose;
  applets::SpreadSheet(cells_, pictures_, widths_, kWidth, kRows, close);
  EXPECT_EQ(close, applets::sheet::kOpen);
  EXPECT_EQ(showkit_test::firstDifference(rig_->screen(), before), "no difference");
}

TEST(SheetColumns, NamesOfOneAndTwoLetters) {
  const struct {
    int column;
    const char* name;
  } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}};
  for (const auto& c : cases) EXPECT_EQ(applets::ColumnName(c.column), c.name) << c.column;
}

}  // namespace
