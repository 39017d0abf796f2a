/*
 * Holds the demonstrations' sample texts as constant tables and copies them into arrays the caller
 * passes in. The main menu and the editor's instructions are copied entry by entry. The pull-down
 * menus, the two-line menu and the parts list are kept as lines of quoted fields, which are turned
 * into a data list and read back in sequence, so the order of the reads must match the order of
 * the fields. The loaders share nothing but the constant tables, so they can be called in any
 * order and more than once.
 */
#include "showkit/sample_data.hpp"

#include <array>
#include <utility>

#include "platform/console/data_list.hpp"
#include "platform/console/strings.hpp"

namespace showkit {
namespace {

// The order is fixed by the choice numbers in drivers.hpp: entry 0 becomes item 1 (kAbout) and
// entry 8 becomes item 9 (kExit). Moving a text without changing its number would make the menu
// start the wrong demonstration.
constexpr std::array<std::string_view, kMainMenuItems> kMainMenu = {
    "About Zelvaron Software",
    "Pull Down Menus",
    "Lotus Menus",
    "Editor Demonstration",
    "File Browsing",
    "Spread Sheet Demonstration",
    "Calculator",
    "Calendar",
    "Exit",
};

// The editor demonstration's instructions, lines 1-41; each text line
// keeps the blank at its end, which word wrap leaves between its last word
// and the next line's first when it joins them.
constexpr std::array<std::string_view, kEditorInstructionLines> kEditorInstructions = {
    "                       Edmora Instructions",
    "",
    "    The Edmora editing window may be positioned anywhere on the ",
    "screen, and sized to nearly any number of rows and columns. ",
    "It features on-line help, full word-wrap, both horizontal and ",
    "vertical scrolling, as well as block operations for insert, ",
    "delete, and copy. ",
    "",
    "    All of the standard editing keys are supported.  For example, ",
    "Home and End move to the beginning and end of the line, the ",
    "PgUp and PgDn keys scroll the screen by pages, and Ctrl-PgUp ",
    "and Ctrl-PgDn move to the first and last lines respectively. ",
    "The cursor may also be moved to the top or bottom of the edit ",
    "window with the Ctrl-Home and Ctrl-End keys. ",
    "",
    "    Similar to the QuickBASIC editor, Edmora uses the Ctrl-Left ",
    "and Ctrl-Right arrow keys to move the cursor by words, and ",
    "blocks are marked with any of the Shift-Cursor keys.  Notice ",
    "that blocks may also be marked using a combination of the ",
    "Shift AND Ctrl arrows to jump by whole words.  Beyond the ",
    "usual block operations, however, Edmora also supports block ",
    "operations on COLUMNS. ",
    "",
    "    To mark a block in sentence mode, place the cursor at the ",
    "beginning of the block and press the Shift-Right arrow key. ",
    "The marked block will be highlighted as the cursor travels ",
    "over the text.  Alternately, entire lines may be marked by ",
    "placing the cursor at the desired starting point and pressing ",
    "the Shift-Down arrow key. ",
    "",
    "    To mark a column, place the cursor at the upper left corner ",
    "of the block and press the Shift-Right arrow key until the ",
    "highlight extends to the desired right edge.  Then, press ",
    "Shift-Down until the bottom of the block has been reached. ",
    "",
    "    Regardless of which marking mode is used, the block will be ",
    "captured as soon as any non-marking key has been pressed.  If ",
    "either Del or Shift-Del is pressed, the block will first be ",
    "captured and then deleted.  To paste the block from the ",
    "buffer into the text at the current cursor location, simply ",
    "press Shift-Ins. ",
};

// The menu bar as the program keeps it: one line per item row, row 0 the
// titles, each line seven quoted fields for menus 1-7 (an empty field where
// a menu has no item in that row).
const std::array<std::string_view, kPullDownRows + 1> kPullDownLines = {
    R"d("File","Edit","View","Search","Run","Debug","Calls")d",
    R"d("New Program","  Undo   Alt+Backspace","SUBS...         F2","Find...","Start     Shift+F5","Add Watch...","MENUTEST.BAS")d",
    R"d("Open Program...","  Cut        Shift+Del","Next SUB  Shift+F2","Selected Text     Ctrl+\","Restart","Watchpoint...","")d",
    R"d("Merge...","  Copy        Ctrl+Ins","Split","Repeat Last Find      F3","Continue        F5","Delete Watch...","")d",
    R"d("Save","  Paste      Shift+Ins","-","Change...","Modify COMMAND$...","Delete All Watch","")d",
    R"d("Save As...","  Clear            Del","Next Statement","Label","-","-","")d",
    R"d("Save All","-","Output Screen   F4","","Make EXE File...","  Trace On","")d",
    R"d("-","  New SUB...","-","","Make Library...","  History On","")d",
    R"d("Create File...","  New FUNCTION...","Include File","","","-","")d",
    R"d("Load File...","-","Included Lines","","","Toggle Breakpoint    F9","")d",
    "\"Unload File...\",\"\xFB Syntax Checking\",\"-\",\"\",\"\",\"Clear All BreakPoints\",\"\"",
    R"d("-","","Options...","","","Set Next Statement","")d",
    R"d("Print","","","","","","")d",
    R"d("-","","","","","","")d",
    R"d("DOS Shell","","","","","","")d",
    R"d("-","","","","","","")d",
    R"d("Exit","","","","","","")d",
};

// The items that cannot be chosen, as (menu, item).
constexpr std::array<std::pair<int, int>, 16> kDisabledItems = {{
    {1, 4},
    {1, 5},
    {1, 6},
    {1, 10},
    {1, 12},  // File
    {2, 1},
    {2, 2},
    {2, 3},
    {2, 5},  // Edit
    {3, 1},
    {3, 2},
    {3, 8},
    {3, 9},  // View
    {6, 3},
    {6, 4},
    {6, 11},  // Debug
}};
// The mark a status entry gets when its item cannot be chosen.
constexpr int16_t kDisabled = -1;

// The two-line menu's commands and their descriptions, a pair per line.
constexpr std::array<std::string_view, kTwoLineItems> kTwoLineLines = {
    R"d("Worksheet","Global, Insert, Delete, Column, Erase, Titles, Window, Status, Page")d",
    R"d("Range","Format, Label, Erase, Name, Justify, Protect, Input, Value, Transpose")d",
    R"d("Copy","Copy a cell or range of cells")d",
    R"d("Move","Move a cell or range of cells")d",
    R"d("File","Retrieve, Save, Combine, Xtract, Erase, List, Import, Directory")d",
    R"d("Print","Output a range to the printer or a print file")d",
    R"d("Graph","Create a graph")d",
    R"d("Data","Fill, Table, Sort, Query, Distribution, Matrix, Regression, Parse")d",
    R"d("System","Invoke the DOS Command Interpreter")d",
    R"d("Quit","End 1-2-3 session (Have you saved your work?)")d",
};

// The parts list, a row per line: the row number, then columns A-E.
constexpr std::array<std::string_view, 32> kSheetLines = {
    R"d(1,"'          This the title line of a sample spreadsheet","","","","")d",
    R"d(2,"'          ===========================================","","","","")d",
    R"d(4,"'Part Description","`Quantity","'Units ","`Unit Price","`Total Value")d",
    R"d(5,"'-------------------------","'--------","'-------","'----------","'-------------")d",
    R"d(6,"'Deck Fill Assembly"," 26","'Pcs."," 12.34","")d",
    R"d(7,"'Exhaust Hose 3 in."," 25","'Feet"," 2.51","")d",
    R"d(8,"'Babbit Disk 8 in."," 5","'Pcs."," 85","")d",
    R"d(9,"'Shaft Coupler 1.25 in."," 5","'Pcs."," 54.23","")d",
    R"d(10,"'Prop. Shaft 1.25 in."," 3","'Pcs."," 250","")d",
    R"d(11,"'Stuffing Box 1.25 in."," 20","'Pcs."," 56.23","")d",
    R"d(12,"'Cutlass Bearing 1.25 in."," 12","'Pcs."," 23.76","")d",
    R"d(13,"'Shaft Zincs 1.25 in."," 32","'Pcs."," 13.42","")d",
    R"d(14,"'Beckson Deck Plates"," 5","'Pcs."," 29.89","")d",
    R"d(15,"'Par Elec. Bilge Pump"," 2","'Pcs."," 165.99","")d",
    R"d(16,"'Seacocks"," 4","'Pcs."," 231","")d",
    R"d(17,"'Heat Exchanger"," 1","'Pcs."," 287.23","")d",
    R"d(18,"'Beckson Air Ports"," 8","'Pcs."," 76.34","")d",
    R"d(19,"'Mariman Snatch Blocks"," 7","'Pcs."," 165.23","")d",
    R"d(20,"'Barient Winches #7890B"," 2","'Pcs."," 803.23","")d",
    R"d(21,"'Barient Winches #7120A"," 2","'Pcs."," 756.89","")d",
    R"d(22,"'Barient Winches #5645B"," 2","'Pcs."," 506.00","")d",
    R"d(23,"'1/4 in. Alum. Plate"," 100","'SqFt."," 2.10","")d",
    R"d(24,"'3/8 in. Alum. Plate"," 50","'SqFt."," 3.23","")d",
    R"d(25,"'1/2 in. Alum. Plate"," 20","'SqFt."," 4.63","")d",
    R"d(26,"'1/4 X 1 in. Flat Stock"," 106","'Feet"," .82","")d",
    R"d(27,"'Silver Label Resin"," 55","'Gallons"," 25.16","")d",
    R"d(28,"'Blue Label Resin"," 55","'Gallons"," 15.24","")d",
    R"d(29,"'3 oz Glass Cloth"," 250","'SqFt."," .46","")d",
    R"d(30,"'8 oz Glass Cloth"," 120","'SqFt."," .87","")d",
    R"d(31,"'-------------------------","'--------","'-------","'----------","'=============")d",
    R"d(32,"","","'     Grand Total =","","")d",
    R"d(0,"","","","","")d",  // the end of the rows
};
// Columns A-E, the text fields that follow the row number on each line. The reading loop takes
// exactly this many, so a line with more or fewer would put every later read out of step.
constexpr int kSheetDataColumns = 5;
// First row under the rule in row 5. The part rows are counted here by hand, so adding or removing
// a part in the table means changing these row numbers too.
constexpr int kFirstPartRow = 6;
constexpr int kLastPartRow = 30;
// The row whose column C holds the "Grand Total =" label; row 31 between it and the parts is a
// rule and gets no picture.
constexpr int kGrandTotalRow = 32;
// Column D, the unit price.
constexpr int kPriceColumn = 4;
// Column E, the total value; its fields are empty in the part rows of the table.
constexpr int kTotalColumn = 5;
// Eleven characters, exactly the width of column D.
constexpr std::string_view kPricePicture = "$$#####,.##";
// One digit place more than the price; its twelve characters fit the fourteen of column E.
constexpr std::string_view kTotalPicture = "$$######,.##";
// Two digit places more than a row's total, which makes fourteen characters and fills column E
// completely. A longer picture would need a wider column.
constexpr std::string_view kGrandTotalPicture = "$$########,.##";
// Widths of columns A-E; entry 0 belongs to column 1.
constexpr std::array<int16_t, kSheetDataColumns> kSheetWidths = {26, 9, 8, 11, 14};
constexpr int16_t kOtherColumnWidth = 8;

// Turns a table of lines into a data list that is read from its first field. The table's size is
// deduced, so tables of different lengths share this one function.
template <size_t N>
console::DataList dataOf(const std::array<std::string_view, N>& lines) {
  // Each call builds a section of its own, so a loader starts at the first field however often it
  // runs.
  console::DataSection section;
  for (std::string_view line : lines) section.lines.emplace_back(line);
  return console::DataList{section};
}

}  // namespace

// Unlike the other loaders this one does not size its array: the caller must have dimensioned it
// to take indexes 1 to kMainMenuItems.
void LoadMainMenu(console::Array<std::string>& items) {
  for (int i = 1; i <= kMainMenuItems; ++i) items(i) = std::string(kMainMenu[static_cast<size_t>(i - 1)]);
}

// Sizes the array to the editor's upper bound, not to the number of instruction lines, then fills
// it from index 1. Element 0 and those after the last instruction line are not assigned here.
void LoadEditorInstructions(console::Array<std::string>& lines) {
  lines.redim({0, kEditorTextUpper});
  for (int i = 1; i <= kEditorInstructionLines; ++i) {
    lines(i) = std::string(kEditorInstructions[static_cast<size_t>(i - 1)]);
  }
}

// Fills two arrays of the same shape, indexed (row, menu), so that an item's text and its status
// share one pair of indexes.
void LoadPullDownMenus(console::Array<std::string>& menus, console::Array<int16_t>& status) {
  menus.redim({0, kPullDownRows}, {0, kPullDownMenus});
  status.redim({0, kPullDownRows}, {0, kPullDownMenus});
  // The title of menu 0. The data lines start at menu 1, so the loop below leaves it alone.
  menus(0, 0) = console::chr(kSystemMenuTitle);
  console::DataList data = dataOf(kPullDownLines);
  // Row 0 takes the titles. The row loop must be the outer one, because the fields come a row at a
  // time across the seven menus.
  for (int row = 0; row <= kPullDownRows; ++row) {
    for (int menu = 1; menu <= kPullDownMenus; ++menu) menus(row, menu) = data.readString();
  }
  // The pairs name the menu first, the arrays the row first, hence the swap: {6, 11} marks
  // status(11, 6), "Set Next Statement" in the Debug menu.
  for (const auto& [menu, item] : kDisabledItems) status(item, menu) = kDisabled;
}

// Fills both arrays from index 1, so that items(n) and prompts(n) describe the same command.
void LoadTwoLineMenu(console::Array<std::string>& items, console::Array<std::string>& prompts) {
  items.redim({0, kTwoLineItems});
  prompts.redim({0, kTwoLineItems});
  console::DataList data = dataOf(kTwoLineLines);
  for (int i = 1; i <= kTwoLineItems; ++i) {
    // Name first, then description, as on each line. The commas inside a description stay part of
    // it because the field is quoted.
    items(i) = data.readString();
    prompts(i) = data.readString();
  }
}

// Sizes the three arrays for the whole sheet, then fills in the texts, the number pictures and the
// column widths. Numbers are stored as text like everything else, for example " 26" in cells(6,
// 2).
void LoadSpreadsheet(console::Array<std::string>& cells, console::Array<std::string>& pictures,
                     console::Array<int16_t>& widths) {
  cells.redim({0, kSheetRows}, {0, kSheetColumns});
  pictures.redim({0, kSheetRows}, {0, kSheetColumns});
  widths.redim({0, kSheetColumns});
  console::DataList data = dataOf(kSheetLines);
  // Each line names its own row, so rows can be left out: after row 2 comes row 4, and row 3 is
  // not assigned. Row number 0 ends the loop before that line's empty fields are read; without it
  // the reads would run past the data.
  for (int16_t row = data.readInt(); row != 0; row = data.readInt()) {
    for (int column = 1; column <= kSheetDataColumns; ++column) cells(row, column) = data.readString();
  }
  // Rows 6 to 30 get a picture for the price and one for the total.
  for (int row = kFirstPartRow; row <= kLastPartRow; ++row) {
    pictures(row, kPriceColumn) = std::string(kPricePicture);
    pictures(row, kTotalColumn) = std::string(kTotalPicture);
  }
  pictures(kGrandTotalRow, kTotalColumn) = std::string(kGrandTotalPicture);
  for (int column = 1; column <= kSheetColumns; ++column) {
    // Column 5 takes entry 4, a width of 14; column 6 and those after it take 8.
    widths(column) = column <= kSheetDataColumns ? kSheetWidths[static_cast<size_t>(column - 1)] : kOtherColumnWidth;
  }
}

}  // namespace showkit
