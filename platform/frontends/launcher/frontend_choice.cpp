/*
 * Settles the frontend in two steps: the switch returns at once where the answer is known, and a
 * break leaves it with the terminal as the one candidate, which the checks below the switch then
 * test. Refusals come back as text built from the option names.
 */
#include "platform/frontends/launcher/frontend_choice.hpp"

namespace launcher {
namespace {

std::string noTerminal(const std::string& why) {
  return "no terminal to run in (" + why + "); use " + dashed(Option::Headless) + " or " + dashed(Option::Window);
}

std::string elsewhere() {
  return "run it with " + dashed(Option::Window) +
         " where a display is available, or write the screens as PNG files "
         "with " +
         dashed(Option::Pictures) + "=DIR";
}

}  // namespace

std::variant<Frontend, std::string> chooseFrontend(const Options& options, bool graphical, Surroundings& around) {
  if (options.pictures) return Frontend::Headless;
  std::string why;
  switch (options.frontend) {
    case Frontend::Headless:
    case Frontend::Window: return options.frontend;
    case Frontend::Auto: {
      // A text program goes on to the terminal checks below; a graphical one is settled within
      // this case, so no question is asked twice.
      if (!graphical) break;
      std::string noDisplay;
      if (around.display(noDisplay)) return Frontend::Window;
      if (around.terminal(why) && around.terminalGraphics()) return Frontend::Terminal;
      return "no display for a window (" + noDisplay + ") and no terminal that shows graphics (kitty or sixel); " +
             elsewhere();
    }
    case Frontend::Terminal: break;
  }
  if (!around.terminal(why)) return noTerminal(why);
  if (graphical && !around.terminalGraphics()) {
    return "this terminal cannot show graphics screens (it has neither the kitty graphics protocol nor sixel): " +
           elsewhere();
  }
  return Frontend::Terminal;
}

}  // namespace launcher
