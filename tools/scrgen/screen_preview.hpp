// Pictures of a screen source as showkit would show it, for the person who
// draws the screens: in colour, after the monochrome conversion, or on a
// monochrome adapter, optionally with the boxes that showkit later draws
// over the picture (the start-up question, the help box and main menu).
#pragma once

#include <filesystem>
#include <string>

#include "tools/scrgen/screen_source.hpp"

namespace scrgen {

enum class Look {
  Colour,  // a VGA with the screen as drawn
  Mono,    // a VGA after the "M" answer: every cell with a coloured
           // foreground becomes white on black (blink and intensity kept)
  Mda,     // a monochrome adapter showing the screen as drawn
};

enum class Overlay {
  None,
  Question,     // "Press any key to begin." on row 12
  CgaQuestion,  // the four-line question a CGA asks
  Menu,         // the help box and the main menu
};

// The monochrome conversion of a screen image: a cell whose foreground bits
// (attribute AND 7) are not 0 gets attribute (attribute AND 8Fh) OR 07h.
void makeMonoImage(Screen& screen);

// Draws the overlay onto the screen with the colours showkit uses for the
// look (the colour set on a VGA, the monochrome set on a monochrome
// adapter).
void drawOverlay(Screen& screen, Overlay overlay, Look look);

// Writes the picture as an indexed PNG in the adapter's cell size. Returns
// false with the reason in *error on failure.
bool writeScreenPreview(const std::filesystem::path& path, const Screen& screen, Look look, std::string* error);

}  // namespace scrgen
