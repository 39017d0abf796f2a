// The texts the demonstration shows: the main menu and its help line, the
// sample menus of the pull-down and two-line menu demonstrations, and the
// editor demonstration's instructions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/array.hpp"
#include "platform/pc/cp437.hpp"

namespace showkit {

// The main menu's nine items, in the order of the choices.
inline constexpr int kMainMenuItems = 9;
// Fills items(1) .. items(9) of an array dimensioned 0 To 9; items(0)
// stays empty.
void LoadMainMenu(console::Array<std::string>& items);

// The help line shown above the main menu.
inline constexpr std::string_view kHelpText =
    "Use the UP/DOWN arrow keys to highlight a selection and press ENTER to select.  "
    "Pressing ESCape will pop off previously displayed screens.";

// The editor demonstration's text: an array dimensioned 0 To 400 whose
// elements 1-41 hold the instructions (empty lines are empty strings) and
// the rest is room to type in.
inline constexpr int kEditorTextUpper = 400;
inline constexpr int kEditorInstructionLines = 41;
// Dimensions the array 0 To 400 (anything in it before is gone) and fills
// lines 1-41.
void LoadEditorInstructions(console::Array<std::string>& lines);

// The pull-down demonstration's menu bar: menu 0 has the title chr(240)
// and no items; menus 1-7 (File, Edit, View, Search, Run, Debug, Calls)
// have their titles in item row 0 and their items from row 1 down to the
// first empty one, "-" being a separator. Status -1 marks the items that
// cannot be chosen, 0 the others.
inline constexpr int kPullDownRows = 16;          // item rows 1-16 below the titles
inline constexpr int kPullDownMenus = 7;          // menus 1-7 beside menu 0
inline constexpr uint8_t kSystemMenuTitle = 240;  // the three-bar glyph
using pc::glyph::kCheckMark;
// Dimensions both tables (0 To 16, 0 To 7) and fills them; anything in
// them before is gone.
void LoadPullDownMenus(console::Array<std::string>& menus, console::Array<int16_t>& status);

// The two-line menu's ten commands and the line describing each.
inline constexpr int kTwoLineItems = 10;
// Dimensions both arrays 0 To 10 and fills elements 1-10.
void LoadTwoLineMenu(console::Array<std::string>& items, console::Array<std::string>& prompts);

// The spreadsheet demonstration's parts list: cells and pictures of rows
// 0-100 and columns 0-28, and the column widths of columns 0-28.
inline constexpr int kSheetRows = 100;
inline constexpr int kSheetColumns = 28;
// Dimensions the three arrays and fills them: the title and its rule in
// A1 and A2, the headings in row 4, the parts in rows 6-30 between two
// rules, the grand total's label in C32; the pictures of columns D and E
// of rows 6-30 and of E32; columns A-E 26, 9, 8, 11 and 14 wide, the rest
// 8. The totals in column E are left for the spreadsheet to work out.
void LoadSpreadsheet(console::Array<std::string>& cells, console::Array<std::string>& pictures,
                     console::Array<int16_t>& widths);

}  // namespace showkit
