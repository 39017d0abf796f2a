// The choice of frontend as a table: what was asked for, whether the
// program is graphical, what is there; the frontend or the message that
// says why there is none, and which questions were asked (the terminal's
// pictures only for a graphical program that may run in it).
#include "platform/frontends/launcher/frontend_choice.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using launcher::Frontend;

// Surroundings given by the table, noting what was asked.
class GivenSurroundings : public launcher::Surroundings {
 public:
  GivenSurroundings(bool display, bool terminal, bool graphics)
      : display_(display), terminal_(terminal), graphics_(graphics) {}
  bool display(std::string& why) override {
    asked += 'd';
    if (!display_) why = "no display here";
    return display_;
  }
  bool terminal(std::string& why) override {
    asked += 't';
    if (!terminal_) why = "no tty here";
    return terminal_;
  }
  bool terminalGraphics() override {
    asked += 'g';
    return graphics_;
  }
  std::string asked;  // d, t, g for each question, in order

 private:
  bool display_, terminal_, graphics_;
};

const char* nameOf(Frontend f) {
  switch (f) {
    case Frontend::Auto: return "auto";
    case Frontend::Terminal: return "terminal";
    case Frontend::Window: return "window";
    case Frontend::Headless: return "headless";
  }
  return "?";
}

TEST(FrontendChoice, FollowsTheRequestTheProgramAndTheSurroundings) {
  struct Case {
    Frontend asked;
    bool pictures;
    bool graphical;
    bool display, terminal, graphics;
    const char* expected;  // a frontend's name, or a piece of the message
    const char* questions;
  };
  const Case cases[] = {
      // A text program: the terminal, which must be there.
      {Frontend::Auto, false, false, true, true, true, "terminal", "t"},
      {Frontend::Auto, false, false, true, false, false,
       "no terminal to run in (no tty here); use --headless or "
       "--window",
       "t"},
      {Frontend::Terminal, false, false, false, false, false, "no terminal to run in", "t"},
      {Frontend::Window, false, false, false, false, false, "window", ""},
      {Frontend::Headless, false, false, false, false, false, "headless", ""},
      // A graphical program: a window where there is a display, else a
      // terminal that shows pictures.
      {Frontend::Auto, false, true, true, true, true, "window", "d"},
      {Frontend::Auto, false, true, false, true, true, "terminal", "dtg"},
      {Frontend::Auto, false, true, false, true, false,
       "no display for a window (no display here) and no terminal "
       "that shows graphics",
       "dtg"},
      {Frontend::Auto, false, true, false, false, true, "--pictures=DIR", "dt"},
      {Frontend::Terminal, false, true, true, true, false, "this terminal cannot show graphics screens", "tg"},
      {Frontend::Terminal, false, true, true, true, true, "terminal", "tg"},
      {Frontend::Terminal, false, true, true, false, true, "no terminal to run in", "t"},
      // --pictures runs headless, whatever is there.
      {Frontend::Auto, true, true, false, false, false, "headless", ""},
  };
  for (const Case& c : cases) {
    launcher::Options o;
    o.frontend = c.asked;
    if (c.pictures) o.pictures = "out";
    GivenSurroundings around(c.display, c.terminal, c.graphics);
    const auto chosen = launcher::chooseFrontend(o, c.graphical, around);
    const std::string got =
        std::holds_alternative<Frontend>(chosen) ? nameOf(std::get<Frontend>(chosen)) : std::get<std::string>(chosen);
    const std::string label = std::string(nameOf(c.asked)) + (c.pictures ? " --pictures" : "") +
                              (c.graphical ? ", graphical" : ", text") + (c.display ? ", display" : "") +
                              (c.terminal ? ", terminal" : "") + (c.graphics ? " with pictures" : "");
    EXPECT_NE(got.find(c.expected), std::string::npos) << label << ": " << got;
    EXPECT_EQ(around.asked, c.questions) << label;
  }
}

}  // namespace
