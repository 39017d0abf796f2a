// The key prompts between the demonstration's screens, and its
// "calculating" notice. Every prompt reports itself to the host
// (pc::Machine::promptStarted) before it waits, so a frontend can dump or
// answer it. Escape (character 27) at a prompt ends the program at once;
// any other key, extended keys included, goes on. Keys typed before a
// prompt appears are thrown away, so they never skip it.
//
// The prompt stands at text row 1, column 1 when VideoMode is 4, 8 or 9,
// otherwise at row 25, column 60.
#pragma once

namespace showplot {

// "Press a key . . ." blinking with its dots (0.2 s on, 0.2 s off) until a
// key arrives; then the screen is cleared.
void WaitForKey();

// "Press a key . . ." until a key arrives; then only the prompt is blanked
// out, so the picture stays.
void PromptForKey();

// Clears the screen and shows "Calculating some sample data . . ." at row
// 1, column 1 when VideoMode is 4 or 9, otherwise at the end of row 25
// (the notice is longer than the 19 columns that row 25 has from column 62,
// so it ends in the last column instead of wrapping).
void ShowCalculating();

}  // namespace showplot
