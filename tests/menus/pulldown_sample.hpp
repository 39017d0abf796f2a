// The pull-down demonstration's menus (items 0-16 of menus 0-7) and the
// items it disables, as the tests' own copy of that sample data.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/array.hpp"

namespace menus_test {

// Holds the sample as a plain list of menus and copies it into two tables indexed by (item, menu),
// one for the texts and one for the status. Both constants are highest indices, not counts: the
// File menu has 16 items, and menus 0 to 7 are eight.
inline constexpr int kSampleItems = 16;
inline constexpr int kSampleMenus = 7;

// The disabled numbers count from 1 and include the "-" entries, while the items vector counts
// from 0: File's disabled 4 is items[3], "Save".
struct SampleMenu {
  std::string title;
  std::vector<std::string> items;
  std::vector<int> disabled;
};

inline std::vector<SampleMenu> sampleMenus() {
  const std::string check(1, static_cast<char>(251));  // a check mark in code page 437
  return {
      {std::string(1, static_cast<char>(240)), {}, {}},
      {"File",
       {"New Program", "Open Program...", "Merge...", "Save", "Save As...", "Save All", "-", "Create File...",
        "Load File...", "Unload File...", "-", "Print", "-", "DOS Shell", "-", "Exit"},
       {4, 5, 6, 10, 12}},
      {"Edit",
       {"  Undo   Alt+Backspace", "  Cut        Shift+Del", "  Copy        Ctrl+Ins", "  Paste      Shift+Ins",
        "  Clear            Del", "-", "  New SUB...", "  New FUNCTION...", "-", check + " Syntax Checking"},
       {1, 2, 3, 5}},
      {"View",
       {"SUBS...         F2", "Next SUB  Shift+F2", "Split", "-", "Next Statement", "Output Screen   F4", "-",
        "Include File", "Included Lines", "-", "Options..."},
       {1, 2, 8, 9}},
      {"Search", {"Find...", "Selected Text     Ctrl+\\", "Repeat Last Find      F3", "Change...", "Label"}, {}},
      {"Run",
       {"Start     Shift+F5", "Restart", "Continue        F5", "Modify COMMAND$...", "-", "Make EXE File...",
        "Make Library..."},
       {}},
      {"Debug",
       {"Add Watch...", "Watchpoint...", "Delete Watch...", "Delete All Watch", "-", "  Trace On", "  History On", "-",
        "Toggle Breakpoint    F9", "Clear All BreakPoints", "Set Next Statement"},
       {3, 4, 11}},
      {"Calls", {"MENUTEST.BAS"}, {}},
  };
}

// Fills a menu table and its status table, (item, menu), from a list of
// menus.
inline void fillMenus(const std::vector<SampleMenu>& list, int items, console::Array<std::string>& menus,
                      console::Array<int16_t>& status) {
  const auto lastMenu = static_cast<int32_t>(list.size()) - 1;
  // Both tables get the same bounds. The items argument must reach the longest menu in the list,
  // 16 for File, or the copying below would index past the last row.
  menus.redim(console::Bounds{0, items}, console::Bounds{0, lastMenu});
  status.redim(console::Bounds{0, items}, console::Bounds{0, lastMenu});
  for (int32_t m = 0; m <= lastMenu; ++m) {
    const SampleMenu& menu = list[static_cast<size_t>(m)];
    menus(0, m) = menu.title;
    // Row 0 is taken by the title, so each item moves down one: File's items[15], "Exit", goes to
    // (16, 1).
    for (size_t i = 0; i < menu.items.size(); ++i) menus(static_cast<int32_t>(i + 1), m) = menu.items[i];
    // These numbers are already table rows and need no shift; -1 marks the item as disabled.
    for (int i : menu.disabled) status(i, m) = -1;
  }
}

}  // namespace menus_test
