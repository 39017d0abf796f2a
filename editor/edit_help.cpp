/*
 * Shows the help text in a box over the screen and waits until the user leaves it. The cells
 * beneath are saved before anything is drawn and restored on the way out, whichever way the loop
 * ends. The loop polls the mouse and the keyboard, looking at a key before deciding whether to
 * remove it, so that a key meant for the editor can stay waiting.
 */
#include "editor/edit_help.hpp"

#include <array>
#include <optional>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/pc/cp437.hpp"
#include "toolkit/help_screen.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_geometry.hpp"
#include "toolkit/screen_output.hpp"

namespace editor {
namespace {

// The box: HelpImage's lines 1-10 on rows 2-11, columns 22-78, its shadow
// beside and below it; rows 2-12, columns 22-80 are saved.
constexpr int16_t kTop = 2;
constexpr int16_t kLeft = 22;
constexpr int16_t kSavedBottom = 12;
constexpr int16_t kSavedRight = 80;
constexpr int kBoxLines = 10;
// Rows 3-10, between the box's first and last rows, which stay in place while paging.
constexpr int kPageLines = 8;
constexpr int16_t kHelpColour = 79;  // bright white on red
constexpr int16_t kShadowTop = 3;
constexpr int16_t kShadowBottom = 11;
constexpr int16_t kShadowLeft = 79;
constexpr int16_t kShadowRowLeft = 24;
constexpr int kMarkerRow = 10;
constexpr int kMarkerColumn = 78;
constexpr int16_t kMarkerColour = 207;  // blinking bright white on red
// The pages, by their first line of HelpImage.
constexpr std::array<int, 4> kPageFirstLines = {2, 11, 19, 27};

constexpr int16_t kUp = -72;  // PeekKey's codes: minus the scan code
constexpr int16_t kDown = -80;
constexpr int16_t kPgUp = -73;
constexpr int16_t kPgDn = -81;
constexpr int16_t kEscape = 27;
constexpr int16_t kLeftButton = 1;

}  // namespace

void ShowHelpBox(EditorState&) {
  console::Runtime& rt = console::rt();
  std::vector<int16_t> saved(static_cast<size_t>(toolkit::RegionCells(kTop, kLeft, kSavedBottom, kSavedRight)));
  toolkit::SaveRegion(kTop, kLeft, kSavedBottom, kSavedRight, saved);

  // Elements 1-34 of a 35-element array of 57-byte strings (element 0
  // unused).
  std::vector<uint8_t> help(static_cast<size_t>(toolkit::kHelpLines + 1) * toolkit::kHelpLineLength);
  // Gives the bytes from element n to the end of the array, so a print can run over several lines
  // from there.
  const auto element = [&](int n) {
    return std::span<uint8_t>(help).subspan(static_cast<size_t>(n) * toolkit::kHelpLineLength);
  };
  toolkit::CopyHelpScreen(element(1));

  rt.locate(kTop, kLeft, false);
  toolkit::HideMouse();
  toolkit::PrintFixedArray(element(1), toolkit::kHelpLineLength, kBoxLines, 1, toolkit::kHelpLineLength, kHelpColour);
  toolkit::ShowMouse();
  toolkit::PaintRegion(kShadowTop, kShadowLeft, kShadowBottom, kSavedRight, toolkit::kShadowAttribute);
  toolkit::PaintRegion(kSavedBottom, kShadowRowLeft, kSavedBottom, kSavedRight, toolkit::kShadowAttribute);
  rt.locate(kMarkerRow, kMarkerColumn);
  toolkit::PrintAtCursor(std::string(1, static_cast<char>(pc::glyph::kUpDownArrow)), kMarkerColour);

  size_t page = 0;
  for (;;) {
    int16_t buttons = 0, presses = 0, x = 0, y = 0;
    toolkit::GetMousePresses(kLeftButton, buttons, presses, x, y);
    if (presses > 0) break;
    const int16_t key = toolkit::PeekKey();
    // No key is waiting, so the mouse and keyboard are polled again.
    if (key == 0) continue;
    if (key == kEscape) {
      rt.inkey();
      break;
    }
    const bool back = key == kUp || key == kPgUp;
    const bool on = key == kDown || key == kPgDn;
    if (!back && !on) break;  // the key stays for the editor
    // The key was only looked at so far; left in place it would turn the page again on every
    // round.
    rt.inkey();
    // Adding 3 modulo 4 steps back without going below zero: from page 0 back leads to page 3, and
    // from page 3 on leads to page 0.
    page = (page + (on ? 1 : kPageFirstLines.size() - 1)) % kPageFirstLines.size();
    rt.locate(kTop + 1, kLeft);
    toolkit::HideMouse();
    // One column less than the box is wide: the print ends at column 77 and leaves the marker at
    // column 78 of row 10 standing.
    toolkit::PrintFixedArray(element(kPageFirstLines[page]), toolkit::kHelpLineLength, kPageLines, 1,
                             toolkit::kHelpLineLength - 1, kHelpColour);
    toolkit::ShowMouse();
  }
  toolkit::RestoreRegion(kTop, kLeft, kSavedBottom, kSavedRight, saved);
}

}  // namespace editor
