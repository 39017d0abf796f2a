/*
 * Fills the one shared ChartBlock with the state the charts start from, then switches to graphics.
 * The detected adapter code, once adjusted, decides everything that depends on the display: two
 * lookups turn it into a font name and a tile set. Tiles come from a sequential data list, so the
 * order of rows and the order of reads have to agree. Problems are met in two ways: a missing
 * Hercules driver ends the program, while a font without strokes only gives a warning.
 */
#include "showplot/startup.hpp"

#include "charts/loadfont.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/data_list.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"

namespace showplot {
namespace {

using namespace charts;

// True as the block's options hold it: -1, all bits set, so a bitwise NOT gives 0. The driver
// check compares with it too, so an answer of 1 would count as absent.
constexpr int16_t kTrue = -1;
constexpr int16_t kMemoryCodeKB = 64;
constexpr int16_t kTextColumns = 80;
constexpr int16_t kTextRows = 25;
constexpr int16_t kFirstFont = 1;
constexpr int kTextScreen = 0;

constexpr int32_t kAxisTileCount = 3;
constexpr int32_t kFillTileCount = 6;
constexpr size_t kPlaneTileBytes = 32;  // 8 rows of 4 plane bytes
constexpr size_t kByteTileBytes = 4;    // 4 rows of one byte

// The tile sets as the program's data: each set is 3 axis tiles followed by
// 6 fill tiles, one tile a line.
console::DataList tileData() {
  // Each string must hold exactly as many numbers as its set's tile length, 32 or 4. The reader
  // counts numbers and not strings, so one too few would shift every later tile of the set.
  return console::DataList{
      {"FourPlaneTiles",
       {
           "254,0,0,8,255,0,0,249,255,0,0,0,255,0,0,0,14,0,0,8,254,0,0,8,254,0,0,8,254,0,0,8",
           "0,255,99,156,0,255,150,105,0,255,153,102,0,255,105,150,0,255,54,201,0,255,75,180,0,255,204,51,0,255,180,75",
           "156,0,0,156,105,0,0,105,102,0,0,102,150,0,0,150,201,0,0,201,180,0,0,180,51,0,0,51,75,0,0,75",
           "255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255",
           "0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255",
           "0,255,0,0,0,255,0,0,0,255,0,0,0,255,0,0,0,255,0,0,0,255,0,0,0,255,0,0,0,255,0,0",
           "0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0,0,255,255,0",
           "255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,"
           "255,0",
           "255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,255,255,255,0,"
           "255,255",
       }},
      {"MonochromeTiles",
       {
           "0,0,0,1",
           "144,0,144,0",
           "0,0,0,1",
           "170,170,170,170",
           "0,0,0,0",
           "17,17,17,17",
           "85,85,85,85",
           "255,255,255,255",
           "170,0,170,0",
       }},
      {"CgaTiles",
       {
           "0,0,0,0",
           "170,0,170,0",
           "0,0,128,0",
           "170,170,170,170",
           "170,85,170,85",
           "85,85,85,85",
           "10,10,10,10",
           "204,204,204,204",
           "170,204,170,204",
       }},
  };
}

// Reads from wherever the list stands, without a restore, so a second call carries on after the
// first. Each number, 0 to 255, becomes one character. Tiles go to elements 1 to count; element 0
// exists but gets no tile.
void readTiles(console::DataList& data, console::Array<std::string>& tiles, int32_t count, size_t length) {
  tiles.redim(console::Bounds{0, count});
  for (int32_t i = 1; i <= count; ++i) {
    std::string tile(length, ' ');
    for (char& c : tile) c = console::chr(data.readInt())[0];
    tiles(i) = tile;
  }
}

// The axis tiles have to be read before the fill tiles. For code 6 the list is set to
// MonochromeTiles with length 4: three rows go to AxisTiles, and FillTiles(1) then gets the
// fourth, 170,170,170,170.
void buildTiles(ChartBlock& b) {
  console::DataList data = tileData();
  size_t length = kByteTileBytes;
  switch (tileSetFor(b[VideoMode])) {
    case TileSet::FourPlanes:
      data.restore("FourPlaneTiles");
      length = kPlaneTileBytes;
      break;
    case TileSet::Monochrome: data.restore("MonochromeTiles"); break;
    case TileSet::CgaColours: data.restore("CgaTiles"); break;
  }
  readTiles(data, b.AxisTiles, kAxisTileCount, length);
  readTiles(data, b.FillTiles, kFillTileCount, length);
}

// Writes the zeros out as well, so these defaults don't depend on what the block held. It leaves
// VideoMode, VideoMemoryKB and CurrentFont alone.
void setOptionDefaults(ChartBlock& b) {
  constexpr int16_t kYAxisMax = 100;
  constexpr int16_t kYAxisStep = 25;
  constexpr int16_t kTitleColour = 9;
  constexpr int16_t kViewRotation = 80;
  constexpr int16_t kViewElevation = 60;
  constexpr int16_t kPieExplodeLast = 1;
  constexpr int16_t kUprightSlant = 90;
  constexpr int16_t kTitleRight = 2;
  b[ShowLabels] = kTrue;
  b[FillPlotArea] = kTrue;
  b[ShowTicks] = kTrue;
  b[DrawFrame] = kTrue;
  b[YAxisMax] = kYAxisMax;
  b[YAxisMin] = 0;
  b[YAxisStep] = kYAxisStep;
  b[BarDepth] = kTrue;
  b[TitleColour] = kTitleColour;
  b[ViewRotation] = kViewRotation;
  b[ViewElevation] = kViewElevation;
  b[ShowTitle] = kTrue;
  b[LegendBoxes] = kTrue;
  b[ShadowColour] = 0;
  b[YLabelSide] = 0;
  b[ShowMarkers] = kTrue;
  b[PieExplode] = kPieExplodeLast;
  b[FillAreas] = 0;
  b[CategoryLimit] = 0;
  b[SeriesLimit] = 0;
  b[PointsOnEdges] = 0;
  b[StaggerLayers] = kTrue;
  b[HeavyText] = 0;
  b[CharSlant] = kUprightSlant;
  b[TitleAlign] = kTitleRight;
  b[EdgeInFillColour] = 0;
  b[TitleSize] = 0;
  b[GridColour] = 0;
}

// A Hercules card shows graphics only through its resident driver.
[[noreturn]] void refuseHerculesWithoutDriver() {
  console::Runtime& run = console::rt();
  run.cls();
  run.printLine("You must run QBHERC.COM before running this program.");
  run.print("Press any key to end.");
  run.machine().promptStarted();
  run.waitKey();
  run.end();
}

// Whether the font in `slot` has a stroke to draw (a glyph is a string of
// point pairs). A font file whose header gives a record too short for any
// loads every glyph empty, and every chart would be without text.
bool hasStrokes(const ChartBlock& b, int16_t slot) {
  // Two characters make one point pair, the least that counts. The search starts at 1, so entry 0
  // has no say, and it stops at the first glyph that qualifies.
  for (int32_t k = 1; k <= kFontTableLast; ++k) {
    if (b.FontTable(k, slot).size() >= 2) return true;
  }
  return false;
}

}  // namespace

// Relies on the numeric order of the codes: any new code above 4 gets "EGA" without a change here.
std::string fontNameFor(int16_t videoMode) {
  return videoMode == video::kHercules || videoMode > video::kCga ? "EGA" : "CGA";
}

// Code 4 would fall to the default, but StartUp has already turned it into 6.
TileSet tileSetFor(int16_t videoMode) {
  switch (videoMode) {
    case video::kEgaColour:
    case video::kVgaColour: return TileSet::FourPlanes;
    case video::kHercules:
    case video::kCgaHigh: return TileSet::Monochrome;
    default: return TileSet::CgaColours;
  }
}

void StartUp() {
  CreateChartBlock(kFontSlots);
  ChartBlock& b = block();

  int16_t adapter = 0;
  int16_t memory = 0;
  DetectAdapter(adapter, memory);
  b[VideoMemoryKB] = memory;
  b[VideoMode] = adapter;
  // A CGA is always driven in its 640 x 200 two-colour mode.
  if (b[VideoMode] == video::kCga) b[VideoMode] = video::kCgaHigh;
  // A code of 4 gives 256. The largest code whose product fits 16 bits is 511, giving 32704.
  b[VideoMemoryKB] = console::checked16(b[VideoMemoryKB] * kMemoryCodeKB);
  if (b[VideoMode] == video::kHercules && HerculesDriverPresent() != kTrue) refuseHerculesWithoutDriver();

  setOptionDefaults(b);
  SetCharSize(kStartCharSize);
  // The stroke check below looks in this slot, so it has to be set before that.
  b[CurrentFont] = kFirstFont;
  const std::string font = fontNameFor(b[VideoMode]);
  LoadFont(font);
  // The loader takes such a font as it is; the program says what the user
  // would otherwise only see as charts without text.
  if (!hasStrokes(b, b[CurrentFont])) {
    console::rt().warn("the font file " + font + kFontExtension + " has no strokes: the screens will show no text");
  }
  buildTiles(b);

  console::Runtime& run = console::rt();
  run.screen(kTextScreen);
  run.width(kTextColumns, kTextRows);
  SetVideoMode();
}

}  // namespace showplot
