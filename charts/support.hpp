// The shared state of the chart library and the small routines of its
// support module: the chart block (options and layout values, view-angle
// factors, fonts and paint tiles), the view angles, font selection and
// character size, and the label and legend routines that the chart types
// share.
//
// Where the block lives. One ChartBlock exists per running program, in the
// program's run-time (console::rt().local<ChartBlock>()); block() reaches it
// from any chart routine, text routine or caller, so all of them see the
// same values, and a new run-time (every test makes one) starts with a
// fresh block. The program's start-up calls CreateChartBlock with the
// number of font slots it wants before it fills in the options.
//
// Numbers are 16-bit signed integers unless stated. Arithmetic that the
// library does in 16 bits stops the program with the run-time's "Overflow"
// when a result has no 16-bit value, and a zero divisor stops it with
// "Division by zero", as the run-time did; neither ever does anything
// undefined.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/array.hpp"
#include "platform/graphics/graphics.hpp"

namespace charts {

// The entries of ChartState, by index. Options are set by the caller;
// layout values are computed by the chart routines. Indices 0, 29, 30 and
// 43 to 45 are not used.
enum ChartEntry : int32_t {
  ShowLabels = 1,         // axis titles, category labels, legends and the value caption
  FillPlotArea = 2,       // paint the plot rectangle with AxisTiles(1)
  ShowTicks = 3,          // 5-pixel tick marks
  DrawFrame = 4,          // close the plot rectangle with its top and right sides
  YAxisMax = 5,           // value at the top of the value axis
  YAxisMin = 6,           // value at the bottom
  YAxisStep = 7,          // interval between value labels and ticks
  BarDepth = 8,           // flat bar charts draw bars with depth faces
  TitleColour = 9,        // colour of the chart title
  ViewRotation = 10,      // first view angle of three-dimensional charts, degrees
  ViewElevation = 11,     // second view angle, degrees
  ShowTitle = 12,         // draw the chart title
  LegendBoxes = 13,       // high-low-close legend with tile swatches (else line samples)
  ShadowColour = 14,      // colour of text shadows (text colours with bit 7 set)
  YLabelSide = 15,        // value labels: 0 left, 1 right, 2 both sides
  ShowMarkers = 16,       // line and area charts plot points above 0
  PieExplode = 17,        // 0 no slice pulled out, 1 the last one, 2 all
  FillAreas = 18,         // area charts paint each strip as it is drawn
  CategoryLimit = 19,     // > 0: the number of categories to draw
  SeriesLimit = 20,       // > 0: the number of series to draw
  PointsOnEdges = 21,     // line charts put points at the left edge of each column
  StaggerLayers = 22,     // layered bars move each shorter bar to the right
  HeavyText = 23,         // thicker glyph strokes
  CharSlant = 24,         // glyph slant in degrees; 90 is upright
  TitleAlign = 25,        // title block: 0 left, 1 centred, 2 right
  EdgeInFillColour = 26,  // filled quadrilaterals outlined in their fill colour
  TitleSize = 27,         // title scale; 0 for the standard 2.1
  GridColour = 28,        // grid lines of scientific charts
  VideoMode = 31,         // screen-mode code 1..9 (setvideo.hpp)
  VideoMemoryKB = 32,     // display memory of an EGA, KB
  FontCount = 33,         // highest font slot (second upper bound of FontTable)
  CurrentFont = 34,       // font slot for drawing and loading
  CharSize = 35,          // character size last requested through SetCharSize
  CharPixels = 36,        // character cell in pixels: the text advance
  PlotLeft = 37,          // layout: left edge of the plot rectangle; 0 asks for the default
  PlotBottom = 38,        // layout: bottom edge (the category axis)
  PlotWidth = 39,         // layout
  PlotHeight = 40,        // layout
  GroupWidth = 41,        // layout: width of one category column
  BarWidth = 42,          // layout: width of one bar
};

inline constexpr int32_t kChartStateLast = 45;
// Glyph slots of a font: element i is the character of code i + 31.
inline constexpr int32_t kFontTableLast = 95;
inline constexpr int16_t kDefaultFontSlots = 4;

struct ChartBlock {
  // A block as a program finds it before its start-up: every ChartState
  // entry 0 (FontCount too), fonts (0..95, 0..fontSlots) all empty, and one
  // empty tile in each tile set (elements 0..1).
  ChartBlock() : ChartBlock(kDefaultFontSlots) {}
  explicit ChartBlock(int16_t fontSlots);

  double SinRotation = 0;
  double CosRotation = 0;
  double SinElevation = 0;
  double CosElevation = 0;
  console::Array<std::string> FontTable;  // (0..95, 0..FontCount): glyph strings
  console::Array<std::string> FillTiles;  // elements 1..n: bars, slices, swatches, areas
  console::Array<std::string> AxisTiles;  // element 1 the plot background, 2..3 the 3-D walls
  console::Array<int16_t> ChartState;     // (0..45), indexed by ChartEntry

  int16_t& operator[](ChartEntry e) { return ChartState(e); }
  int16_t operator[](ChartEntry e) const { return ChartState(e); }
};

// The running program's chart block.
ChartBlock& block();

// Replaces the running program's block by a fresh one with font slots
// 0..fontSlots and sets FontCount to fontSlots. Everything else starts at
// zero or empty. fontSlots must be 0 or more ("Subscript out of range"
// otherwise).
void CreateChartBlock(int16_t fontSlots);

// pi as the library takes it in every conversion from degrees: the
// single-precision value of 22/7 (3.142857), a little above the true value.
inline constexpr double kPi = static_cast<double>(22.0F / 7.0F);
inline constexpr double kDegreesPerHalfTurn = 180;
inline double radians(double degrees) { return degrees * kPi / kDegreesPerHalfTurn; }

// True for the screen-mode codes of the full-resolution layout (2, 5, 8),
// where character cells take the requested size.
bool isFullResolution(int16_t videoMode);

// The running program's graphics services, and a point for them.
graphics::Graphics& gfx();
inline graphics::Coord pt(double x, double y) { return graphics::Coord{x, y, false}; }

// A tiled flood fill from (x, y) (border omitted: the current colour). The
// run-time refused an empty tile: so does this, stopping the program with
// "Illegal function call".
void paintWithTile(int16_t x, int16_t y, std::string_view tile, std::optional<int> border = std::nullopt);

// Sets SinRotation, CosRotation, SinElevation and CosElevation from the two
// angles in degrees (through kPi). Checks nothing.
void SetViewAngles(int16_t rotation, int16_t elevation);

// Makes `font` the current font slot when 0 <= font <= FontCount;
// otherwise nothing changes.
void SelectFont(int16_t font);

// CharSize = size; CharPixels = size in the full-resolution modes (2, 5,
// 8), round(size x 0.8) (halves to even) in the others. Checks nothing.
void SetCharSize(int16_t size);

// The label and legend routines. Label arrays hold a title in element 1
// and one label per category or series in elements 2 .. count + 1; the
// routines read count + 1 elements, and a count beyond the array's bounds
// stops the program with "Subscript out of range". They read the plot
// rectangle, GroupWidth, CharPixels and the options from the block; a zero
// CharPixels, an empty tile set, style table or colour count, or a value
// range with no whole step stops the program with "Division by zero". Text
// goes through DrawText and DrawRotatedText (drawtext.hpp).

// The X-axis title centred over the plot width (in whole character cells)
// at (PlotLeft, PlotBottom + CharPixels - 3) in colour 2, and one label
// centred under each of `count` category columns, 2 x CharPixels below
// PlotBottom in colour 15, with a 5-pixel tick in the current colour above
// each when ShowTicks is set. Nothing when ShowLabels is 0.
void DrawCategoryLabels(const console::Array<std::string>& labels, int16_t count);

// As DrawCategoryLabels for line charts: with PointsOnEdges set, labels
// and ticks stand at the left edge of each column (+1) instead of its
// centre.
void DrawPointLabels(const console::Array<std::string>& labels, int16_t count);

// The legend title at (PlotLeft, PlotBottom + 3 x CharPixels + 4) in colour
// 2, then `count` entries in two columns (entries 1, 3, 5, ... at PlotLeft -
// 20, entries 2, 4, ... at PlotLeft + PlotWidth \ 2 + 20), row r of entries
// r x CharPixels below PlotBottom starting at row 5: a swatch box in the
// current colour painted with FillTiles (repeating from element 1 when there
// are more series than tiles) and the label in colour 15. Nothing when
// ShowLabels is 0.
void DrawLegendBoxes(const console::Array<std::string>& labels, int16_t count);

// As DrawLegendBoxes with a 15-pixel line sample instead of the swatch:
// entry k draws its sample with mask lineStyles(((k - 1) MOD m) + 1) (m =
// the upper bound of lineStyles) and sample and label in colour c, which
// runs 1, 2, ..., colourCount, 1, ...
void DrawLegendLines(const console::Array<std::string>& labels, int16_t count,
                     const console::Array<int16_t>& lineStyles, int16_t colourCount);

// The numeric labels of the value axis, right-aligned in d 9-pixel cells,
// d = the length of the text of YAxisMax without its sign position (longer
// texts, such as negative numbers, keep their last d characters; the right
// column shows each text whole, left-aligned), from YAxisMax at the top down to
// YAxisMin, on the side(s) YLabelSide names, in colour 15 at scale 0.9;
// then, when ShowLabels is set, the caption "PERCENT" running down beside
// the axis in colour 2. A non-zero depth3D shifts both columns by the
// three-dimensional depth (the view-angle factors must be set). CharPixels
// is 9 while the labels are drawn and is restored before the caption. When
// the plot is lower than the number of intervals (a label step of 0 pixels)
// no labels are drawn.
void DrawValueLabels(int16_t depth3D);

}  // namespace charts
