// menu_box: the toolkit's vertical menu and message box over the emulated
// PC's text screen. The menu offers three choices; the first two answer in
// a message box that stays until a key, the third (or Escape) ends.
//
//   menu_box [--headless --keys=...] [other launcher options]
#include <string>

#include "menus/msgbox.hpp"
#include "menus/vertmenu.hpp"
#include "platform/console/array.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/launcher/launcher.hpp"
#include "toolkit/input.hpp"

namespace {

// The colour table the menus read: 2 the frame, 3 the text, 5 the bar.
constexpr int16_t kFrame = 0x1F;      // bright white on blue
constexpr int16_t kText = 0x1E;       // yellow on blue
constexpr int16_t kHighlight = 0x70;  // black on grey
constexpr int16_t kItemWidth = 24;
constexpr int16_t kBoxWidth = 44;
constexpr int kMenuRow = 6;
constexpr int kMenuColumn = 27;
constexpr int kBoxRow = 14;
const std::string kEscape = "\x1b";

}  // namespace

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "menu_box";
  info.module = "MENU_BOX";
  info.summary = "A vertical menu and a message box of the Zelvaron Screen Toolkit.";
  return launcher::run(argc, argv, info, [&](launcher::Context& ctx) {
    console::Runtime rt(ctx.machine, {info.module, ctx.commandLine});
    int16_t mouse = 0;
    toolkit::InitMouse(mouse);
    rt.color(7, 1);
    rt.cls();
    rt.locate(1, 1, false);
    rt.print(" menu_box: choose with the arrow keys and Enter; Escape ends.");

    console::Array<int16_t> colours({0, 9});
    colours(2) = kFrame;
    colours(3) = kText;
    colours(5) = kHighlight;
    console::Array<std::string> items({0, 3});
    items(1) = "Say hello";
    items(2) = "Tell the date";
    items(3) = "End";

    int16_t choice = 1;
    for (;;) {
      rt.locate(kMenuRow, kMenuColumn, false);
      int16_t lowestRow = 0;
      int16_t action = menus::vertical::kModal;
      std::string key;
      menus::VerticalMenu(items, choice, kItemWidth, lowestRow, key, action, colours);
      if (key == kEscape || choice == 3) break;
      rt.locate(kBoxRow);
      menus::MessageBox(choice == 1 ? "Hello from the toolkit, on an emulated PC.  Press a key."
                                    : "Today is " + rt.date() + ".  Press a key.",
                        kBoxWidth, colours);
      rt.waitKey();
      menus::MessageBox("", kBoxWidth, colours);
    }
    rt.end();
  });
}
