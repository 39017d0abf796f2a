// Which frontend a run gets: what the user asked for, what the program
// needs (a graphical program needs a window or a terminal that shows
// pictures) and what is there. The choice asks about its surroundings
// through an interface, only what it needs to know and each thing once,
// so it is a plain function of the answers (and a table test gives them).
#pragma once

#include <string>
#include <variant>

#include "platform/frontends/launcher/options.hpp"

namespace launcher {

// What is there to show the program on.
class Surroundings {
 public:
  virtual ~Surroundings() = default;
  // A display for a window; when there is none, `why` says what is missing.
  virtual bool display(std::string& why) = 0;
  // A controlling terminal; when there is none, `why` says what failed.
  virtual bool terminal(std::string& why) = 0;
  // The terminal shows graphics screens as pictures (kitty or sixel).
  // Asked only when there is a terminal.
  virtual bool terminalGraphics() = 0;
};

// The frontend to run on (never Frontend::Auto), or the message of a usage
// error that says why there is none and what to do instead.
//  - --pictures runs headless; so does --headless.
//  - Without a choice, a graphical program gets a window where there is a
//    display, else the terminal when it shows pictures; a text program
//    gets the terminal.
//  - A terminal, asked for or chosen, must be there, and for a graphical
//    program it must show pictures.
//  - A window asked for is not checked here: opening it says whether it
//    can be opened.
std::variant<Frontend, std::string> chooseFrontend(const Options& options, bool graphical, Surroundings& around);

}  // namespace launcher
