/*
 * Draws the title screen in one of two layouts chosen from VideoMode: a text frame, then panel and
 * emblem where the mode has them, then the words. The coloured areas are flood fills that run
 * until they meet a border colour, so each one depends on the outlines and fills made before it,
 * and reordering the calls changes the picture. Text settings travel through the shared chart
 * block: the helpers store CharPixels, and for the byline CharSlant, before they call DrawText.
 * The melody starts after the first three words, so the product name and byline appear while it
 * plays.
 */
#include "showplot/intro.hpp"

#include <iterator>
#include <optional>
#include <string>

#include "charts/drawtext.hpp"
#include "charts/setvideo.hpp"
#include "charts/support.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"

namespace showplot {
namespace {

using namespace charts;

// Code-page-437 frame characters.
constexpr int kTopLeft = 201;
constexpr int kHorizontal = 205;
constexpr int kTopRight = 187;
constexpr int kVertical = 186;
constexpr int kBottomLeft = 200;
constexpr int kBottomRight = 188;

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 3;
constexpr int kWhite = 15;

// The slice of the emblem: an arc of the same radius about a centre to the
// right of the pie's, between these angles (radians).
constexpr double kSliceStart = 1.8;
constexpr double kSliceEnd = 4.5;

constexpr int16_t kUpright = 0;
constexpr int16_t kRising = 10;  // degrees: the product name climbs a little
constexpr int16_t kSlanted = 60;
constexpr int16_t kUprightSlant = 90;
// Added to a text colour to ask for the shadow: 128 + 12 = 140 for the three words in the
// full-resolution layout, 128 + 2 = 130 in the low-resolution one.
constexpr int16_t kShadowed = 128;
constexpr std::string_view kUnderline = "___________";  // eleven strokes under the name

struct Point {
  int x, y;
};

// In the constants below a is the upper left corner and b the lower right one.
struct Box {
  Point a, b;
};

// A filled panel with an outline and two black shadow strips, along its
// right side and under its bottom.
struct Panel {
  Box face;
  Box rightShadow;
  Box bottomShadow;
};

void filledBox(graphics::Graphics& g, const Box& box, int colour) {
  g.filledBox(pt(box.a.x, box.a.y), pt(box.b.x, box.b.y), colour);
}

// The strips come last because they share an edge with the face and cover its outline there: with
// a face ending at x 224, the right strip also starts at 224.
void shadowedPanel(graphics::Graphics& g, const Panel& p, int face) {
  filledBox(g, p.face, face);
  g.box(pt(p.face.a.x, p.face.a.y), pt(p.face.b.x, p.face.b.y), kBlack);
  filledBox(g, p.rightShadow, kBlack);
  filledBox(g, p.bottomShadow, kBlack);
}

// The pie and the arc that cuts its slice.
struct Emblem {
  Point centre;
  int sliceShift;  // the slice arc's centre lies this far right
  double radius;
};

// The arc is the left side of a second circle and ends about where the two circles cross. With
// radius 53 and shift 25 they cross at acos(-12.5 / 53) = 1.81 radians, close to kSliceStart. This
// divides the pie into a crescent on the left and the slice on the right, which are filled
// separately.
void pieOutline(graphics::Graphics& g, const Emblem& e, int colour) {
  g.circle(pt(e.centre.x, e.centre.y), e.radius, colour);
  g.circle(pt(e.centre.x + e.sliceShift, e.centre.y), e.radius, colour, kSliceStart, kSliceEnd);
}

// The calls that leave out the border are black fills inside outlines already drawn in black.
void paint(graphics::Graphics& g, Point at, int colour, std::optional<int> border = std::nullopt) {
  g.paint(pt(at.x, at.y), colour, border);
}

void paintTile(Point at, const std::string& tile, std::optional<int> border) {
  paintWithTile(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), tile, border);
}

// A frame row: left corner, `inner` horizontals, right corner.
std::string frameRow(int left, int inner, int right) {
  return console::chr(left) + console::repeat(inner, kHorizontal) + console::chr(right);
}

// The text frame: from `top` to `bottom` (rows), `width` columns wide.
void textFrame(int top, int bottom, int width) {
  console::Runtime& run = console::rt();
  run.locate(top, 1);
  // The corners take two of the columns, so a width of 80 leaves 78 horizontals between them.
  run.print(frameRow(kTopLeft, width - 2, kTopRight));
  for (int row = top + 1; row < bottom; ++row) {
    run.locate(row, 1);
    run.print(console::chr(kVertical));
    run.locate(row, width);
    run.print(console::chr(kVertical));
  }
  run.locate(bottom, 1);
  run.print(frameRow(kBottomLeft, width - 2, kBottomRight));
}

struct Words {
  int16_t cell;
  Point at[3];
  int16_t colour;
  double scale;
};

// Word i goes to w.at[i], so the list of words and the three positions must stay the same length
// and in the same order.
void makerWords(const Words& w) {
  static constexpr std::string_view kWords[] = {"Zelvaron", "Software", "Presents"};
  block()[CharPixels] = w.cell;
  for (size_t i = 0; i < std::size(kWords); ++i) {
    DrawText(static_cast<int16_t>(w.at[i].x), static_cast<int16_t>(w.at[i].y), kWords[i], kUpright, w.colour, w.scale);
  }
}

void wordsAt(int16_t cell, Point at, std::string_view text, int16_t angle, int16_t colour, double scale) {
  block()[CharPixels] = cell;
  DrawText(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), text, angle, colour, scale);
}

// The slant is put back to 90 at once because it stays in the shared block and would otherwise
// tilt later text.
void byline(int16_t cell, Point at, int16_t colour, double scale) {
  ChartBlock& b = block();
  b[CharSlant] = kSlanted;
  wordsAt(cell, at, kByline, kUpright, colour, scale);
  b[CharSlant] = kUprightSlant;
}

void fullResolutionIntro(const std::string& introTile) {
  constexpr int kFrameBottom = 24;
  constexpr int kFrameWidth = 80;
  constexpr Point kBackground{20, 20};
  ChartBlock& b = block();
  graphics::Graphics& g = gfx();
  const int16_t code = b[VideoMode];

  textFrame(1, kFrameBottom, kFrameWidth);
  if (code == video::kVgaColour) {
    constexpr Panel kPanel{{{125, 33}, {224, 143}}, {{224, 37}, {233, 147}}, {{129, 143}, {233, 147}}};
    constexpr Emblem kPie{{160, 88}, 25, 53};
    // Tiled before the panel exists: the fill stops only at colour 15, so the panel's blue and
    // black would not hold it back.
    paintTile(kBackground, b.AxisTiles(1), kWhite);
    shadowedPanel(g, kPanel, kBlue);
    pieOutline(g, kPie, kWhite);
    // The crescent starts at x 160 - 53 = 107, left of the panel, and the panel's black edge at x
    // 125 runs through it. Stopping at white instead of black lets one fill cross that edge.
    paint(g, {110, 88}, kBlack, kWhite);
    // Drawn again in black so that the outline merges with the crescent and can bound the white
    // fill of the slice.
    pieOutline(g, kPie, kBlack);
    paint(g, {200, 88}, kWhite, kBlack);
    for (Point p : {Point{223, 34}, Point{223, 142}}) paintTile(p, introTile, kBlack);
  } else {
    constexpr Panel kPanel{{{105, 33}, {235, 143}}, {{235, 37}, {240, 147}}, {{109, 143}, {235, 147}}};
    constexpr Emblem kPie{{160, 88}, 25, 75};
    constexpr int kWallTile = 3;
    if (code == video::kEgaColour) paintTile(kBackground, b.AxisTiles(kWallTile), kWhite);
    shadowedPanel(g, kPanel, kBlue);
    // Whitens the whole panel before the pie is drawn, so the slice is white already and needs no
    // fill of its own.
    paint(g, {106, 34}, kWhite, kBlack);
    pieOutline(g, kPie, kWhite);
    // The panel's left edge at x 105 cuts the crescent in two. These points lie left of it and
    // fill the part outside the panel; the points after the black outline, at x 105 and beyond,
    // fill the part on the panel.
    for (Point p : {Point{104, 88}, Point{102, 120}}) paint(g, p, kBlack, kWhite);
    pieOutline(g, kPie, kBlack);
    for (Point p : {Point{110, 88}, Point{105, 120}, Point{106, 88}}) paint(g, p, kBlack);
    if (code == video::kHercules) {
      // These angles cover the left side of the pie, which sticks out of the panel (160 - 75 = 85
      // against 105). The black outline has replaced the white one there, so the rim is drawn
      // again before the background is tiled.
      constexpr double kRimStart = 1.65;
      constexpr double kRimEnd = 4.75;
      g.circle(pt(kPie.centre.x, kPie.centre.y), kPie.radius, kBlue, kRimStart, kRimEnd);
      paintTile(kBackground, b.AxisTiles(kWallTile), kWhite);
    }
    // This pie reaches the panel's right edge (160 + 75 = 235), so the corners are filled from
    // four points, each one pixel inside the outline.
    for (Point p : {Point{106, 34}, Point{106, 142}, Point{234, 34}, Point{234, 142}}) {
      paintTile(p, introTile, kBlack);
    }
  }

  constexpr int16_t kRed = 12;
  makerWords(Words{25, {{260, 40}, {285, 70}, {310, 100}}, kShadowed + kRed, 3.0});
  console::rt().play(kIntroMelody);
  constexpr int16_t kYellow = 14;
  constexpr int16_t kMagenta = 5;
  constexpr int16_t kLightCyan = 11;
  constexpr double kNameScale = 5.6;
  wordsAt(60, {80, 215}, "Plotrune", kRising, kYellow, kNameScale);
  wordsAt(41, {85, 225}, kUnderline, kRising, kMagenta, kNameScale);
  byline(16, {375, 285}, kLightCyan, 2.0);
}

void lowResolutionIntro() {
  constexpr int kFrameTop = 2;
  constexpr int kFrameBottom = 24;
  constexpr int kWideFrame = 80;
  constexpr int kNarrowFrame = 40;
  ChartBlock& b = block();
  graphics::Graphics& g = gfx();
  const bool wide = b[VideoMode] == video::kCgaHigh;

  textFrame(kFrameTop, kFrameBottom, wide ? kWideFrame : kNarrowFrame);
  if (!wide) {
    constexpr Panel kPanel{{{53, 29}, {120, 92}}, {{120, 31}, {122, 94}}, {{55, 92}, {122, 94}}};
    constexpr Emblem kPie{{82, 60}, 12, 36};
    paint(g, {10, 21}, kBlue, kWhite);
    filledBox(g, kPanel.face, kBlack);
    shadowedPanel(g, kPanel, kGreen);
    pieOutline(g, kPie, kBlack);
    // The crescent runs from x 46 to 58 at this height and the panel's black edge at x 53 splits
    // it, so there is one starting point on each side.
    for (Point p : {Point{52, 60}, Point{54, 60}}) paint(g, p, kBlack);
    paint(g, {94, 60}, kCyan, kBlack);
  }

  constexpr int16_t kShadowedGreen = kShadowed + kGreen;
  makerWords(Words{16, {{130, 33}, {143, 50}, {155, 67}}, kShadowedGreen, 2.1});
  console::rt().play(kIntroMelody);
  constexpr double kNameScale = 4.0;
  wordsAt(32, {30, 140}, "PLOTRUNE", kRising, kGreen, kNameScale);
  wordsAt(22, {32, 144}, kUnderline, kRising, kCyan, kNameScale);
  byline(10, {160, 170}, kGreen, 1.4);
}

}  // namespace

void DrawIntroScreen() {
  console::rt().cls();
  // The shadow strips' tile: in the 16-colour modes one row of colour 12
  // and one of colour 0.
  const std::string introTile{'\0', '\0', '\xFF', '\xFF', '\0', '\0'};
  if (isFullResolution(block()[VideoMode])) {
    fullResolutionIntro(introTile);
  } else {
    lowResolutionIntro();
  }
}

}  // namespace showplot
