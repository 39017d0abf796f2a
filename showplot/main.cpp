// showplot: the chart library's demonstration program.
#include "platform/console/runtime.hpp"
#include "platform/frontends/launcher/launcher.hpp"
#include "showplot/showplot.hpp"

// Hands the demonstration to the launcher as a callback. The Runtime is built on the launcher's
// machine and must outlive RunShowPlot, as the screens reach the console through console::rt().
int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "showplot";
  info.module = "SHOWPLOT";
  info.summary = "Demonstrates the chart library: a title screen with a tune, then its charts, one per key.";
  info.graphical = true;
  return launcher::run(argc, argv, info, [&](launcher::Context& ctx) {
    console::RuntimeOptions options{info.module, ctx.commandLine};
    // Without a value from the launcher the default of RuntimeOptions stays.
    if (ctx.stringSpace) options.stringSpace = *ctx.stringSpace;
    options.commandName = info.name;
    console::Runtime runtime(ctx.machine, options);
    showplot::RunShowPlot();
  });
}
