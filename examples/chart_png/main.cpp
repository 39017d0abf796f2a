// chart_png: the Plotrune chart library drawing a bar chart and a surface
// on the emulated PC's VGA, each written to a PNG file.
//
//   chart_png [launcher options] [DIR]
//
// Writes DIR/bars.png and DIR/surface.png (DIR defaults to the current
// directory). It runs headless unless a frontend is asked for, and reads
// the chart font EGA.GFN from the data folder (the installed showplot's,
// or --data-dir=DIR).
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/3dplots.hpp"
#include "charts/bars1.hpp"
#include "charts/loadfont.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/array.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/image/png_writer.hpp"
#include "platform/frontends/launcher/launcher.hpp"
#include "platform/pc/machine.hpp"

namespace {

using console::Array;
using console::Bounds;

constexpr int16_t kTrue = -1;    // the options are BASIC truth values
constexpr int16_t kVgaCode = 8;  // the chart library's code for a VGA: 640 x 480, 16 colours
constexpr int kPlaneRows = 8;
constexpr int kPlanes = 4;

// A four-plane tile of one solid colour (8 rows of blue, green, red and
// intensity bytes), as the charts paint faces with.
std::string solidTile(int colour) {
  std::string tile;
  for (int row = 0; row < kPlaneRows; ++row) {
    for (int plane = 0; plane < kPlanes; ++plane) tile += static_cast<char>(((colour >> plane) & 1) ? 0xFF : 0x00);
  }
  return tile;
}

void setUp() {
  using namespace charts;
  CreateChartBlock(kDefaultFontSlots);
  ChartBlock& b = block();
  int16_t adapter = 0, memory = 0;
  DetectAdapter(adapter, memory);
  if (adapter != kVgaCode) console::raise(console::Error::IllegalFunctionCall, "chart_png draws on a VGA only");
  b[VideoMode] = kVgaCode;
  b[ShowLabels] = kTrue;
  b[FillPlotArea] = kTrue;
  b[ShowTicks] = kTrue;
  b[DrawFrame] = kTrue;
  b[YAxisMax] = 100;
  b[YAxisStep] = 20;
  b[BarDepth] = kTrue;
  b[TitleColour] = 14;
  b[ShowTitle] = kTrue;
  b[CharSlant] = 90;
  b[TitleAlign] = 1;
  b[ViewRotation] = 60;
  b[ViewElevation] = 40;
  SetCharSize(12);
  b[CurrentFont] = 1;
  LoadFont("EGA");
  b.AxisTiles.redim(Bounds{0, 3});
  b.AxisTiles(1) = solidTile(1);  // the plot's background
  b.AxisTiles(2) = solidTile(8);  // the 3-D walls
  b.AxisTiles(3) = solidTile(7);
  b.FillTiles.redim(Bounds{0, 6});
  const int fills[] = {12, 10, 14, 11, 13, 9};
  for (int i = 1; i <= 6; ++i) b.FillTiles(i) = solidTile(fills[i - 1]);
  SetVideoMode();
}

void writeScreen(const std::filesystem::path& file) {
  const pc::GraphicsSurface* surface = console::rt().machine().graphics();
  std::string error;
  if (surface == nullptr || !image::writeGraphicsPng(file, *surface, &error)) {
    console::raise(console::Error::PathFileAccessError, "cannot write " + file.string() + ": " + error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "chart_png";
  info.module = "CHART_PNG";
  info.summary = "Draws a bar chart and a surface with the chart library and writes them as PNG files.";
  info.arguments = "[DIR]";
  // Headless unless the command line asks for a frontend; the data folder
  // is the installed showplot's unless it names one.
  std::vector<char*> args(argv, argv + argc);
  std::string headless = "--headless";
  std::string data = std::string("--data-dir=") + CHART_PNG_DATA_DIR;
  bool frontend = false, dataDir = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    frontend = frontend || a.rfind("--frontend", 0) == 0 || a == "--window" || a == "--headless";
    dataDir = dataDir || a.rfind("--data-dir", 0) == 0;
  }
  if (!frontend) args.insert(args.begin() + 1, headless.data());
  if (!dataDir) args.insert(args.begin() + 1, data.data());
  return launcher::run(static_cast<int>(args.size()), args.data(), info, [&](launcher::Context& ctx) {
    console::Runtime rt(ctx.machine, {info.module, ctx.commandLine});
    const std::filesystem::path dir = ctx.options.programArgs.empty() ? "." : ctx.options.programArgs.front();
    setUp();

    // Sales of six months as one series of bars; the labels are the axis
    // title, then one a category.
    Array<float> sales(Bounds{0, 6});
    Array<std::string> months(Bounds{0, 7});
    const float values[] = {42, 55, 61, 48, 73, 88};
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    months(1) = "MONTH";
    for (int i = 1; i <= 6; ++i) {
      sales(i) = values[i - 1];
      months(i + 1) = names[i - 1];
    }
    charts::DrawSimpleBarChart(sales, months, "Half-Year_Sales");
    writeScreen(dir / "bars.png");

    // A ripple, z = 50 + 40 cos(r) / (1 + r / 4), as a mesh of patches.
    rt.cls();
    constexpr int kRows = 20, kColumns = 20;
    Array<float> heights(Bounds{0, kRows}, Bounds{0, kColumns});
    for (int i = 1; i <= kRows; ++i) {
      for (int j = 1; j <= kColumns; ++j) {
        const double r = std::hypot(i - 10.5, j - 10.5);
        heights(i, j) = static_cast<float>(30 + 25 * std::cos(r) / (1 + r / 4));
      }
    }
    Array<int16_t> colours(Bounds{0, (kRows - 1) * (kColumns - 1)});
    for (int k = 1; k <= (kRows - 1) * (kColumns - 1); ++k) colours(k) = static_cast<int16_t>(9 + (k / 19 + k) % 6);
    charts::DrawSurfacePlot(heights, "Ripple", colours, 0);
    writeScreen(dir / "surface.png");
    rt.end();
  });
}
