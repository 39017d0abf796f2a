// What the business charts share (internal to the chart library): the
// run-time's floating division, the counting loop with a step, the paint
// tile of a series, the colour a tile shows first, and the tiled paint of a
// face that is made only when the face's outline holds it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace charts {

// a / b in single precision; "Division by zero" when b is 0, as the
// run-time's division of singles stopped the program.
float divide(float a, float b);
// The same in double precision.
double divide(double a, double b);

// A counting loop FOR v = first TO last STEP step: upwards while v <= last
// for a positive step, downwards while v >= last for a negative one. A step
// of 0, which would never end, runs no round at all.
template <typename Round>
void forEachStep(int32_t first, int32_t last, int32_t step, Round round) {
  if (step > 0) {
    for (int32_t v = first; v <= last; v += step) round(v);
  } else if (step < 0) {
    for (int32_t v = first; v >= last; v += step) round(v);
  }
}

// A plot rectangle (or the box of a three-dimensional chart): PlotLeft,
// PlotBottom, PlotWidth, PlotHeight.
struct PlotRectangle {
  int16_t left, bottom, width, height;
};
// One rectangle for each layout the charts know: VideoMode 2 and 5 (350
// lines), 8 (480 lines), 6 (640 x 200) and any other.
struct RectangleByMode {
  PlotRectangle wide350, vga, cgaHigh, other;
};
// Sets the four entries to the rectangle of the current VideoMode.
void usePlotRectangle(const RectangleByMode& choices);

// The step between the rows (or categories) of a three-dimensional chart:
// `count` of them stand at 0, step, 2 step, ... on a grid of `places`
// positions whose last usable one is places - 3, with step places \ count.
// Where that step would put the last ones past places - 3 and so leave
// them out (2 categories, or 6 categories of 4 series), it is shrunk to
// (places - 3) \ (count - 1), so that every one is drawn. A count of 0
// stops the program with "Division by zero".
int16_t gridStep(int16_t places, int16_t count);

// The paint tile of series (or category) k, counted from 1: FillTiles(((k -
// 1) MOD n) + 1), n the upper bound of FillTiles, so tiles repeat from the
// first when there are more series than tiles. An empty tile set (upper
// bound 0) stops the program with "Division by zero".
const std::string& seriesTile(int32_t k);

// The leading blanks that centre a title of `length` characters in `cells`
// character cells: (cells - length) \ 2, plus `extra`; none when that is
// negative (a title longer than its cells starts at the edge).
std::string CentringBlanks(int16_t cells, size_t length, int extra = 0);

// The colour of a tile's first pixel, as the series names of the 3-D charts
// and the pie's labels are drawn: in VideoMode 5 and 8 (four planes) bit 7
// of the first four bytes, plane by plane, with a colour whose value MOD 8 is
// 0 taken as 7; in VideoMode 6 always 1; otherwise the top two bits of the
// first byte, with 0 taken as 7. An empty tile reads as zero bytes.
int16_t tileColour(std::string_view tile);

// The rectangle a face lies in, corners included.
struct FaceBounds {
  int32_t left, top, right, bottom;
};
FaceBounds boundsOf(std::initializer_list<int32_t> xs, std::initializer_list<int32_t> ys);

// A tiled paint of a face just drawn, from (x, y), with the border omitted
// (the current foreground colour, which the faces' outlines map to). It is
// made only when the outline holds it: when every pixel the paint would
// reach lies inside `bounds`. A seed outside its face (a bar flatter or
// narrower than its outline needs to have an inside) would otherwise
// flood the plot, or the whole screen, with the tile; then nothing is
// painted. Returns whether it painted.
bool paintFace(double x, double y, std::string_view tile, const FaceBounds& bounds);

// A bar as a box: the box from (x1, y1) to (x2, y2) cleared in colour 0
// (so it covers what lay beneath), outlined in colour 15 and painted with
// the tile from one pixel inside its lower-left corner (paintFace, so a box
// with no inside is left black). y1 is the bar's base, y2 its top; a bar
// that hangs below its base is painted from its own lower corner.
void drawBoxBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::string_view tile);

}  // namespace charts
