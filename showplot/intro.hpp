// The demonstration's title screen: a text frame, an emblem (a pie with a
// slice pulled out, on a panel with a shadow), the maker's three words in
// shadowed stroke text, the product name at an angle with an underline,
// a slanted byline, and a melody that plays in the background while the
// screen is drawn.
#pragma once

#include <string_view>

namespace showplot {

// The tune of the title screen ("MB": it plays while drawing goes on).
inline constexpr std::string_view kIntroMelody = "MBL16O2CEG>CEG>CL32O2CDEFGAB>CDEFGAB>CDEFGAB>L12C";
// The line under the product name.
inline constexpr std::string_view kByline = "Charts in C++";

// Clears the screen and draws the title screen for VideoMode: the
// full-resolution layout for codes 2, 5 and 8, the low-resolution one for
// the others (code 6 without the emblem, with an 80-column frame). Leaves
// CharPixels as the last words set it (the caller sets the character size
// again) and CharSlant at 90.
void DrawIntroScreen();

}  // namespace showplot
