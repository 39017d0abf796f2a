// showkit: the text-mode toolkit's demonstration, on the frontend the
// launcher picks (the terminal by default, a window, or headless).
#include "platform/console/runtime.hpp"
#include "platform/frontends/launcher/launcher.hpp"
#include "showkit/showkit.hpp"

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "showkit";
  info.module = "SHOWKIT";
  info.summary =
      "The Zelvaron Screen Toolkit demonstration on an emulated PC: menus, message boxes, the Edmora editor, a file "
      "browser, a spreadsheet, a calculator, a calendar and screen transitions.";
  info.arguments = "[/B]";
  info.argumentHelp = "  /B                    use the monochrome colours, whatever the display adapter\n";
  return launcher::run(argc, argv, info, [&](launcher::Context& ctx) {
    console::RuntimeOptions options{info.module, ctx.commandLine};
    if (ctx.stringSpace) options.stringSpace = *ctx.stringSpace;
    options.commandName = info.name;
    console::Runtime rt(ctx.machine, options);
    showkit::RunShowkit();
    rt.end();
  });
}
