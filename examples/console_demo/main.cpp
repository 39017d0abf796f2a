// A small program on the console run-time: it prints, reads keys and ends,
// on whichever frontend the launcher picks. Keys: Escape ends, "E" ends with
// a run-time error, anything else is echoed.
#include <string>

#include "platform/console/errors.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/launcher/launcher.hpp"

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "console_demo";
  info.module = "CONSOLE_DEMO";
  info.summary = "Prints, echoes keys, and ends on Escape; E ends it with a run-time error.";
  info.arguments = "[WORDS]";
  return launcher::run(argc, argv, info, [&](launcher::Context& ctx) {
    console::Runtime rt(ctx.machine, {info.module, ctx.commandLine});
    rt.cls();
    rt.color(14, 1);
    rt.printLine("Console demo: " + rt.command());
    rt.color(7, 0);
    rt.printLine("Today is " + rt.date() + "; the timer reads" + console::numberText(rt.timer()));
    rt.locate(std::nullopt, std::nullopt, true);
    for (;;) {
      const std::string key = rt.waitKey();
      if (key == "\x1b") rt.end();
      if (key == "E" || key == "e") console::raise(console::Error::IllegalFunctionCall, "asked for by the user");
      if (key.size() == 2) {
        rt.printLine("extended key, scan code" +
                     console::numberText(static_cast<int32_t>(static_cast<uint8_t>(key[1]))));
      } else {
        rt.printLine("key " + key);
      }
    }
  });
}
