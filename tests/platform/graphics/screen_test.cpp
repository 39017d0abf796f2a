// Screen modes per adapter, palettes, colour mapping, pixels, lines, boxes
// and the last-point rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/raster.hpp"
#include "platform/pc/pacing.hpp"
#include "tests/platform/graphics/rig.hpp"

namespace {

using graphics::Coord;
using graphics::Pixel;
using graphics::step;
using graphics_test::Rig;
using pc::AdapterKind;

// One machine per adapter goes through the whole list of modes. A Hercules card shows mode 3 with
// its driver loaded and nothing without it, so the same adapter appears twice in the table. An
// empty list means that graphics are refused altogether.
TEST(GraphicsModes, EachAdapterShowsOnlyItsModes) {
  struct Case {
    AdapterKind adapter;
    bool herculesDriver;
    std::vector<int> shows;
  };
  const Case cases[] = {
      {AdapterKind::Mda, true, {}},
      {AdapterKind::Hercules, true, {3}},
      {AdapterKind::Hercules, false, {}},
      {AdapterKind::Cga, true, {1, 2}},
      {AdapterKind::EgaMono, true, {10}},
      {AdapterKind::Ega, true, {1, 2, 9}},
      {AdapterKind::VgaMono, true, {1, 2, 9, 10, 11, 12, 13}},
      {AdapterKind::Vga, true, {1, 2, 9, 10, 11, 12, 13}},
      {AdapterKind::Mcga, true, {1, 2, 11, 13}},
  };
  for (const Case& c : cases) {
    Rig rig(c.adapter, c.herculesDriver);
    // The numbers 4, 7, 8, 14 and -1 stand in none of the lists, so they must be refused on all
    // the adapters. The others are accepted or refused by adapter: mode 3, for instance, is
    // refused on a VGA.
    for (int mode : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, -1}) {
      SCOPED_TRACE(std::string(pc::adapterProfile(c.adapter).name) + " driver=" + std::to_string(c.herculesDriver) +
                   " mode " + std::to_string(mode));
      const bool expected = std::find(c.shows.begin(), c.shows.end(), mode) != c.shows.end();
      EXPECT_EQ(rig.g.setMode(mode), expected);
      if (!expected) {
        EXPECT_EQ(rig.g.mode(), 0) << "a refused mode leaves the text mode alone";
        EXPECT_TRUE(rig.machine.inTextMode());
      }
      // Going back to text after each try keeps the tries independent. The checks on a refused
      // mode expect mode 0, which holds only if the mode accepted before it has been left.
      ASSERT_TRUE(rig.g.setMode(0));
    }
  }
}

// Checks what the rest of the machine sees of a mode change: the surface it shows, the BIOS mode
// number and the mouse range, and that all of it is undone on the way back to text. Mode 3 needs a
// Hercules rig, which is what adapterFor picks.
TEST(GraphicsModes, SelectingAModeRegistersTheSurfaceWithTheMachine) {
  struct Case {
    int mode;
    int width, height, colours;
    uint8_t bios;
    int mouseW, mouseH;
    double aspect;
  };
  const Case cases[] = {
      {1, 320, 200, 4, 0x04, 640, 200, 0.8333},  {2, 640, 200, 2, 0x06, 640, 200, 0.4167},
      {3, 720, 348, 2, 0x08, 720, 348, 0.6444},  {9, 640, 350, 16, 0x10, 640, 350, 0.7292},
      {10, 640, 350, 4, 0x0F, 640, 350, 0.7292}, {11, 640, 480, 2, 0x11, 640, 480, 1.0},
      {12, 640, 480, 16, 0x12, 640, 480, 1.0},   {13, 320, 200, 256, 0x13, 640, 200, 0.8333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Rig rig(Rig::adapterFor(c.mode));
    ASSERT_TRUE(rig.g.setMode(c.mode));
    EXPECT_EQ(rig.machine.graphics(), &rig.g.surface());
    EXPECT_FALSE(rig.machine.inTextMode());
    EXPECT_EQ(rig.machine.bios().videoMode(), c.bios);
    const pc::GraphicsSurface& s = rig.g.surface();
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.pixels.size(), static_cast<size_t>(c.width * c.height));
    EXPECT_EQ(rig.g.colourCount(), c.colours);
    // The table gives the aspect to four decimals, so the tolerance is half a unit of the last
    // one. The value is 4 x height / (3 x width): 800 / 960 = 0.8333 for 320 x 200. It is the
    // inverse of the surface's pixelAspect, 1.2 there.
    EXPECT_NEAR(rig.g.defaultAspect(), c.aspect, 5e-5);
    // Shown at 4:3: width x 3 = height x pixel aspect x 4.
    EXPECT_NEAR(c.width * 3.0, c.height * s.pixelAspect * 4.0, c.width * 0.01);
    // The mouse driver's virtual screen: the pointer stops at its far corner.
    rig.machine.mouse().hostMove(100000, 100000);
    // The virtual screen is not always the size of the picture. In modes 1 and 13 the picture is
    // 320 wide but the pointer runs to 639, so a program has to halve x to find the pixel under
    // it.
    EXPECT_EQ(rig.machine.mouse().pointer().x, c.mouseW - 1);
    EXPECT_EQ(rig.machine.mouse().pointer().y, c.mouseH - 1);
    // Back to text.
    ASSERT_TRUE(rig.g.setMode(0));
    EXPECT_TRUE(rig.machine.inTextMode());
    EXPECT_EQ(rig.machine.graphics(), nullptr);
    // With no graphics mode set there is no pixel to read, and the answer is -1 rather than colour
    // 0.
    EXPECT_EQ(rig.at(0, 0), -1);
  }
}

// The machine outlives the graphics services here, which is why the two are built by hand instead
// of through a Rig: the inner block ends the services while the machine is still there to be asked
// for its surface.
TEST(GraphicsModes, DestroyingTheServicesLeavesNoDanglingSurface) {
  graphics_test::RecordingHost host;
  pc::Machine machine(graphics_test::configFor(AdapterKind::Vga), host);
  // Holds the address of the surface owned by the services. Once the inner block ends it serves
  // for comparison alone and must not be read through.
  const pc::GraphicsSurface* shown = nullptr;
  {
    graphics::Graphics g(machine);
    ASSERT_TRUE(g.setMode(12));
    g.pset(Coord{5, 7}, 9);
    shown = machine.graphics();
    ASSERT_EQ(shown, &g.surface());
  }
  // The picture stays on the screen, in the machine's own copy.
  ASSERT_NE(machine.graphics(), nullptr);
  EXPECT_NE(machine.graphics(), shown);
  EXPECT_EQ(machine.graphics()->width, 640);
  // Pixels are one byte each, row after row with no padding, so (5, 7) on a 640-wide screen is at
  // 7 * 640 + 5 = 4485.
  EXPECT_EQ(machine.graphics()->pixels[7 * 640 + 5], 9);
  EXPECT_FALSE(machine.inTextMode());
}

TEST(GraphicsModes, SelectingAModeClearsTheScreen) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.filledBox(Coord{0, 0}, Coord{639, 479}, 4);
  // Selecting the mode that is already set is not a shortcut: it has to clear the screen just as a
  // change of mode does.
  ASSERT_TRUE(rig.g.setMode(12));
  EXPECT_EQ(rig.count(0), 640 * 480);
  rig.g.filledBox(Coord{0, 0}, Coord{639, 479}, 4);
  rig.g.cls();
  EXPECT_EQ(rig.count(0), 640 * 480);
}

// The lists are samples, not whole palettes: an index that is not listed is not checked. The
// colour switch matters in the two mode 1 rows, where it turns colour 2 from 0xFF55FF into
// 0xFF5555 and leaves 1 and 3 as they were.
TEST(GraphicsPalettes, DefaultsPerMode) {
  struct Case {
    int mode;
    int colourSwitch;
    std::vector<std::pair<int, uint32_t>> entries;
  };
  const Case cases[] = {
      {1, 0, {{0, 0x000000}, {1, 0x55FFFF}, {2, 0xFF55FF}, {3, 0xFFFFFF}}},
      {1, 1, {{1, 0x55FFFF}, {2, 0xFF5555}, {3, 0xFFFFFF}}},
      {2, 0, {{0, 0x000000}, {1, 0xFFFFFF}}},
      {11, 0, {{0, 0x000000}, {1, 0xFFFFFF}}},
      {10, 0, {{0, 0x000000}, {1, 0xAAAAAA}, {2, 0xAAAAAA}, {3, 0xFFFFFF}}},
      {9, 0, {{1, 0x0000AA}, {6, 0xAA5500}, {8, 0x555555}, {12, 0xFF5555}, {15, 0xFFFFFF}}},
      {12, 0, {{4, 0xAA0000}, {14, 0xFFFF55}}},
      {13,
       0,
       {{4, 0xAA0000},
        {16, 0x000000},
        {31, 0xFFFFFF},
        {32, 0x0000FF},
        {36, 0xFF00FF},
        {40, 0xFF0000},
        {44, 0xFFFF00},
        {48, 0x00FF00},
        {52, 0x00FFFF},
        {56, 0x7D7DFF},
        {104, 0x000071},
        {176, 0x000040},
        {247, 0x2C3040},
        {248, 0x000000},
        {255, 0x000000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " switch " + std::to_string(c.colourSwitch));
    Rig rig;
    ASSERT_TRUE(rig.g.setMode(c.mode, c.colourSwitch));
    for (const auto& [index, rgb] : c.entries) {
      EXPECT_EQ(rig.g.surface().palette[static_cast<size_t>(index)], rgb) << "colour " << index;
    }
  }
}

// Attributes 1 and 2 of mode 10 have the same grey in the palette, so the blink flag is what tells
// them apart on the screen. The change to mode 9 at the end shows that the flag does not survive
// into another mode.
TEST(GraphicsPalettes, ModeTenBlinksAttributeTwoOnly) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(10));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(rig.g.surface().blinks[static_cast<size_t>(i)], i == 2) << i;
  ASSERT_TRUE(rig.g.setMode(9));
  EXPECT_FALSE(rig.g.surface().blinks[2]);
}

TEST(GraphicsPalettes, AMonochromeVgaShowsGreys) {
  Rig rig(AdapterKind::VgaMono);
  ASSERT_TRUE(rig.g.setMode(12));
  for (uint32_t c : rig.g.surface().palette) {
    // Red and green are both compared with blue, which makes the three equal and the colour a
    // grey.
    EXPECT_EQ((c >> 16) & 0xFF, c & 0xFF);
    EXPECT_EQ((c >> 8) & 0xFF, c & 0xFF);
  }
  // An all-black palette would also pass the grey test above, so white is pinned to full
  // brightness.
  EXPECT_EQ(rig.g.surface().palette[15], 0xFFFFFFu);
}

// Colours are limited, not masked. Colour 16 on a two-colour screen is stored as 1, where keeping
// the low bit would give 0, and 300 in mode 13 becomes 255, not 44. Negative colours become 0.
TEST(GraphicsColours, AboveTheRangeTakesTheHighestForDrawingFillAndBorder) {
  struct Case {
    int mode;
    int colour;
    int stored;
  };
  const Case cases[] = {
      {2, 1, 1},  {2, 15, 1},  {2, 16, 1},  {11, 3, 1},    {3, 140, 1},    {1, 2, 2},      {1, 15, 3},
      {10, 4, 3}, {9, 15, 15}, {9, 16, 15}, {12, 140, 15}, {13, 140, 140}, {13, 300, 255}, {12, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " colour " + std::to_string(c.colour));
    Rig rig(Rig::adapterFor(c.mode));
    ASSERT_TRUE(rig.g.setMode(c.mode));
    rig.g.pset(Coord{5, 5}, c.colour);
    EXPECT_EQ(rig.at(5, 5), c.stored);
    // A line goes through the same limit as a single pixel. It is drawn on row 10, clear of the
    // pixel already checked at (5, 5).
    rig.g.line(Coord{0, 10}, Coord{3, 10}, c.colour);
    EXPECT_EQ(rig.at(3, 10), c.stored);
  }
  // A fill bounded by "colour 15" stops at a white outline on a two-colour
  // screen, and a fill in colour 15 paints white.
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(2));
  rig.g.box(Coord{10, 10}, Coord{30, 20}, 15);
  // Fill and border are both given as 15 and both become 1, the value the box was stored with. If
  // the border alone were left at 15, no pixel would match it and the fill would run over the
  // whole screen.
  rig.g.paint(Coord{20, 15}, 15, 15);
  EXPECT_EQ(rig.at(20, 15), 1);
  EXPECT_EQ(rig.at(9, 15), 0);
  EXPECT_EQ(rig.at(31, 15), 0);
  // The box spans 21 columns by 11 rows with both ends counted: 60 pixels of outline and 19 * 9 =
  // 171 inside, 231 in all.
  EXPECT_EQ(rig.count(1), 21 * 11);
}

// The default foreground is the highest colour in all these modes but 13, where it is 15 out of
// 256. It is a setting, not a constant: after setColours(4, 0) an omitted colour means 4.
TEST(GraphicsColours, OmittedColourIsTheForeground) {
  const std::pair<int, int> cases[] = {{1, 3}, {2, 1}, {3, 1}, {9, 15}, {10, 3}, {11, 1}, {12, 15}, {13, 15}};
  for (const auto& [mode, fg] : cases) {
    SCOPED_TRACE(mode);
    Rig rig(Rig::adapterFor(mode));
    ASSERT_TRUE(rig.g.setMode(mode));
    rig.g.pset(Coord{1, 1});
    EXPECT_EQ(rig.at(1, 1), fg);
  }
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.setColours(4, 0);
  rig.g.pset(Coord{1, 1});
  EXPECT_EQ(rig.at(1, 1), 4);
}

// The first coordinates past each edge are read, as well as a far corner of the 16-bit range. The
// result -1 cannot be mistaken for a colour, since stored colours start at 0.
TEST(GraphicsPixels, ReadingOffTheScreenGivesMinusOne) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-32768, 32767}}) {
    EXPECT_EQ(rig.at(x, y), -1) << x << "," << y;
  }
  EXPECT_EQ(rig.at(639, 479), 0);
  rig.g.pset(Coord{700, 10}, 4);  // clipped, and nothing else changes
  // Without clipping, x = 700 on row 10 would land in the next row, at column 60. The count shows
  // that no pixel changed anywhere.
  EXPECT_EQ(rig.count(0), 640 * 480);
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and -1.5 gives -2. Results are
// held within -32768 to 32767, and a NaN gives the lower end instead of an undefined conversion.
TEST(GraphicsPixels, CoordinatesRoundToNearestWithHalvesToEven) {
  struct Case {
    double in;
    int out;
  };
  const Case cases[] = {
      {2.5, 2},   {3.5, 4},   {2.49, 2},    {2.51, 3},      {-0.5, 0},
      {-1.5, -2}, {-2.6, -3}, {1e9, 32767}, {-1e9, -32768}, {std::numeric_limits<double>::quiet_NaN(), -32768}};
  for (const Case& c : cases) EXPECT_EQ(graphics::raster::roundCoord(c.in), c.out) << c.in;
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  // Both halves are exact in a float, so this tests the rounding and not the precision: 10.5 goes
  // down to 10 and 11.5 up to 12.
  rig.g.pset(Coord{10.5f, 11.5f}, 2);
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{10, 12}));
  EXPECT_EQ(rig.at(10, 12), 2);
}

TEST(GraphicsLines, EndPointsAndStyleMask) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  // Both end points are drawn, in every direction.
  const std::pair<Pixel, Pixel> lines[] = {
      {{10, 10}, {50, 23}}, {{50, 23}, {10, 10}}, {{5, 100}, {6, 180}}, {{300, 300}, {200, 250}}, {{7, 7}, {7, 7}}};
  for (const auto& [a, b] : lines) {
    rig.g.cls();
    rig.g.line(Coord{double(a.x), double(a.y)}, Coord{double(b.x), double(b.y)}, 9);
    EXPECT_EQ(rig.at(a.x, a.y), 9);
    EXPECT_EQ(rig.at(b.x, b.y), 9);
    // From (10, 10) to (50, 23) the larger distance is 40, so 41 pixels are expected. The line
    // from (7, 7) to itself has distance 0 and still sets one pixel.
    const int major = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    EXPECT_EQ(rig.count(9), major + 1) << "one pixel per step of the major axis";
    EXPECT_EQ(rig.g.lastPoint(), b);
  }
  // The mask is read from bit 15 down, from the first point on, and starts
  // afresh with each line; a 0 bit leaves what was there.
  rig.g.cls();
  rig.g.line(Coord{0, 0}, Coord{19, 0}, 7);
  // 0xC001 has bits 15, 14 and 0 set, so pixels 0, 1 and 15 are drawn. The mask then repeats,
  // which adds 16 and 17 before the line ends at 19. The 7s drawn first show through where the
  // bits are 0.
  rig.g.line(Coord{0, 0}, Coord{19, 0}, 4, 0xC001);
  EXPECT_EQ(rig.grid(0, 0, 20, 1), "44777777777777744477\n");
  // The mask follows the direction of drawing, so the same steps 0, 1, 15, 16 and 17 now fall at x
  // = 19, 18, 4, 3 and 2.
  rig.g.line(Coord{19, 1}, Coord{0, 1}, 4, 0xC001);  // drawn from right to left
  EXPECT_EQ(rig.grid(0, 1, 20, 1), "..444.............44\n");
  rig.g.lineTo(Coord{0, 3}, 2, 0xAAAA);  // from the last point (0, 1): bits 1, 0, 1
  EXPECT_EQ(rig.grid(0, 1, 1, 3), "2\n.\n2\n");
}

// Upright and level solid lines take a shortcut through the framebuffer;
// every line, clipped or not, sets the pixels of the walk from the first
// point to the second and costs one call and the pixels it wrote.
TEST(GraphicsLines, EveryLineSetsTheWalksPixelsAndCostsThem) {
  const std::pair<Pixel, Pixel> lines[] = {
      {{5, 100}, {5, 180}},     {{5, 180}, {5, 100}},     {{639, -40}, {639, 520}}, {{-1, 0}, {-1, 479}},
      {{640, 10}, {640, 20}},   {{3, 500}, {3, 480}},     {{3, -9}, {3, -1}},       {{3, 479}, {3, 900}},
      {{-30, 7}, {700, 7}},     {{700, 479}, {600, 479}}, {{10, -1}, {20, -1}},     {{0, 0}, {0, 0}},
      {{640, 480}, {640, 480}}, {{10, 10}, {50, 23}},     {{-20, -20}, {700, 600}}, {{300, 300}, {200, 250}}};
  for (const auto& [a, b] : lines) {
    SCOPED_TRACE(std::to_string(a.x) + "," + std::to_string(a.y) + " to " + std::to_string(b.x) + "," +
                 std::to_string(b.y));
    Rig rig;
    ASSERT_TRUE(rig.g.setMode(12));
    std::vector<uint8_t> expected(640 * 480, 0);
    size_t written = 0;
    // The walk itself knows nothing of the screen and also hands over the points beyond its edges.
    // Clipping happens in the callback, so `written` counts visible pixels, the ones that are
    // charged for.
    graphics::raster::walkLine(a.x, a.y, b.x, b.y, [&](int x, int y) {
      if (x < 0 || y < 0 || x >= 640 || y >= 480) return;
      expected[static_cast<size_t>(y * 640 + x)] = 9;
      ++written;
    });
    // Time and generation are read after the mode is set, so that the differences below belong to
    // the line alone.
    const uint64_t start = rig.machine.now();
    const uint64_t generation = rig.g.surface().generation;
    rig.g.line(Coord{double(a.x), double(a.y)}, Coord{double(b.x), double(b.y)}, 9);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rig.g.surface().pixels.begin()));
    // The cost is rounded once, on the sum of the call and its pixels. Rounding per pixel would
    // drift on long lines: the upright one from y = -40 to 520 writes 480 pixels.
    EXPECT_EQ(rig.machine.now() - start,
              static_cast<uint64_t>(std::llround(pc::pacing::kGraphicsCallMicros +
                                                 pc::pacing::kGraphicsPixelMicros * static_cast<double>(written))));
    // A line counts as one change however many pixels it sets, and as none when it misses the
    // screen, as the one along x = -1 does.
    EXPECT_EQ(rig.g.surface().generation - generation, written > 0 ? 1U : 0U);
    EXPECT_EQ(rig.g.lastPoint(), b);
  }
}

// The integer forms are pset and line without the rounding: the same
// pixels, last point, emulated time and generation, also off the screen
// and beyond the 16-bit range, where a point is limited as a rounded one;
// paced (the walk through the pacing account) and unpaced (the shortcut
// set inline) alike.
TEST(GraphicsLines, IntegerFormsAreTheSameCalls) {
  // The ends are limited before the line is walked, not cut at the screen edge: -40000 becomes
  // -32768 and 40000 becomes 32767. On a slanted line that changes the slope, so both forms must
  // limit at the same point.
  const std::pair<Pixel, Pixel> cases[] = {
      {{10, 10}, {50, 23}},     {{5, 100}, {5, 180}},      {{-30, 7}, {700, 7}},          {{-40000, 5}, {600, 40000}},
      {{639, 479}, {639, 479}}, {{640, 0}, {700, -3}},     {{40000, 200}, {-40000, 200}}, {{7, -50}, {7, 9000}},
      {{-1, 3}, {-1, 90}},      {{3, 40000}, {3, -40000}}, {{639, 600}, {639, 500}}};
  for (const double speed : {1.0, 0.0}) {
    for (const int mode : {12, 2, 13}) {
      for (const auto& [a, b] : cases) {
        SCOPED_TRACE("speed " + std::to_string(speed) + ", mode " + std::to_string(mode) + ": " + std::to_string(a.x) +
                     "," + std::to_string(a.y) + " to " + std::to_string(b.x) + "," + std::to_string(b.y));
        Rig coords(AdapterKind::Vga, true, speed), integers(AdapterKind::Vga, true, speed);
        ASSERT_TRUE(coords.g.setMode(mode));
        ASSERT_TRUE(integers.g.setMode(mode));
        // Compares all that has built up on both rigs so far. Calling it after each pair of calls
        // shows which pair first made them differ.
        const auto same = [&] {
          EXPECT_TRUE(std::equal(coords.g.surface().pixels.begin(), coords.g.surface().pixels.end(),
                                 integers.g.surface().pixels.begin()));
          EXPECT_EQ(coords.g.lastPoint(), integers.g.lastPoint());
          EXPECT_EQ(coords.machine.now(), integers.machine.now());
          EXPECT_EQ(coords.g.surface().generation, integers.g.surface().generation);
        };
        // Colour 300 is above the range in all three modes and the closing -2 is below it, so the
        // integer forms must limit colours as well as coordinates.
        coords.g.pset(Coord{double(a.x), double(a.y)}, 300);
        integers.g.psetAt(a, 300);
        same();
        coords.g.line(Coord{double(a.x), double(a.y)}, Coord{double(b.x), double(b.y)}, 3);
        integers.g.lineAt(a, b, 3);
        same();
        // Taking x from b for both ends makes an upright line out of any case, so the shortcut is
        // exercised even by slanted ones: the first case gives (50, 10) to (50, 23).
        coords.g.line(Coord{double(b.x), double(a.y)}, Coord{double(b.x), double(b.y)}, 5);
        integers.g.lineAt(Pixel{b.x, a.y}, b, 5);
        same();
        coords.g.pset(Coord{double(b.x), double(b.y)}, -2);
        integers.g.psetAt(b, -2);
        same();
      }
    }
  }
}

// Upright lines in adjacent columns are the lineAt calls one after the
// other, whether they are set row by row (unpaced, when every row meets
// them in one stretch: tops falling then rising, bottoms rising then
// falling) or column by column: pixels, last point, emulated time and
// generation, on random faces that are convex and that are not, partly or
// wholly off the screen, and beyond the 16-bit range.
TEST(GraphicsLines, UprightLinesInAdjacentColumnsAreTheCallsInTurn) {
  // The seed is fixed and the range is taken with a plain remainder, because the generator's
  // sequence is set by the standard while the library's distributions may differ between
  // implementations. A failing round number therefore means the same face everywhere. Both bounds
  // of `any` are included.
  std::mt19937 random(4242);
  auto any = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
  for (int round = 0; round < 300; ++round) {
    const int n = any(1, 120);
    const int step = any(0, 1) == 0 ? 1 : -1;
    // Rounds 7, 57, 107 and so on place the whole run of columns just below 40000, beyond the
    // 16-bit range. Otherwise the start may lie off either side, so that runs enter or leave the
    // screen part way.
    const int x = round % 50 == 7 ? 40000 - n : any(-60, 700);
    std::vector<std::pair<int, int>> ends;
    const int kind = round % 4;
    const int base = round % 50 == 9 ? 40000 : any(-40, 520);
    // `turn` is the column where the face changes direction. The slopes set how fast top and
    // bottom draw together away from it, and `tilt` shifts both alike, which gives a slanted strip
    // when the slopes are 0.
    const int turn = any(0, n - 1);
    const int topSlope = any(0, 2), bottomSlope = any(0, 2), tilt = any(-1, 1), height = any(0, 200);
    for (int k = 0; k < n; ++k) {
      // Convex faces (a falling-then-rising top over a rising-then-falling
      // bottom, or a slanted strip), and random ones.
      const int slant = tilt * (k - turn);
      // With base 100, turn 2, slope 1 and no tilt the tops run 102, 101, 100, 101. With height 50
      // and slope 1 the bottoms run 148, 149, 150, 149. A small height with steep slopes makes the
      // two cross.
      const int top = kind == 3 ? any(-50, 530) : base + std::abs(k - turn) * topSlope + slant;
      const int bottom = kind == 3 ? any(-50, 530) : base + height - std::abs(k - turn) * bottomSlope + slant;
      // Odd columns are given bottom first. The pixels are the same, but the last point is the
      // second end of the last pair, so code that sorts the ends must still remember their order.
      ends.emplace_back(k % 2 == 0 ? top : bottom, k % 2 == 0 ? bottom : top);
    }
    for (const double speed : {0.0, 1.0}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", speed " + std::to_string(speed));
      Rig calls(AdapterKind::Vga, true, speed), lines(AdapterKind::Vga, true, speed);
      ASSERT_TRUE(calls.g.setMode(12));
      ASSERT_TRUE(lines.g.setMode(12));
      for (int k = 0; k < n; ++k) {
        calls.g.lineAt(Pixel{x + k * step, ends[static_cast<size_t>(k)].first},
                       Pixel{x + k * step, ends[static_cast<size_t>(k)].second}, 7);
      }
      lines.g.uprightLines(x, step, ends, 7);
      EXPECT_TRUE(std::equal(calls.g.surface().pixels.begin(), calls.g.surface().pixels.end(),
                             lines.g.surface().pixels.begin()));
      EXPECT_EQ(calls.g.lastPoint(), lines.g.lastPoint());
      EXPECT_EQ(calls.machine.now(), lines.machine.now());
      // Each lineAt call that sets a pixel raises the generation by one, so drawing the face in
      // one go must add as many as there are visible columns, not one for the whole.
      EXPECT_EQ(calls.g.surface().generation, lines.g.surface().generation);
    }
  }
}

TEST(GraphicsLines, RelativePointsAndLastPoint) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{320, 240})) << "a new mode starts at the centre";
  rig.g.pset(Coord{100, 100}, 1);
  // A step counts from the last point: (100, 100) and (5, -5) give (105, 95).
  rig.g.pset(step(5, -5), 2);
  EXPECT_EQ(rig.at(105, 95), 2);
  // Here the step counts from (10, 10) and not from the earlier last point (105, 95), so the line
  // ends at (20, 10). The second corner of a box works the same way below.
  rig.g.line(Coord{10, 10}, step(10, 0), 3);  // relative to the first point
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{20, 10}));
  EXPECT_EQ(rig.at(20, 10), 3);
  rig.g.lineTo(step(0, 10), 3);
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{20, 20}));
  rig.g.box(Coord{30, 30}, step(10, 10), 3);
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{40, 40}));
  rig.g.filledBox(Coord{50, 50}, Coord{60, 55}, 3);
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{60, 55}));
  rig.g.circle(Coord{200, 200}, 20, 3);
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{200, 200}));
  // The circle left the last point at its centre, (200, 200), so the step puts the seed at (201,
  // 201), inside the outline that bounds the fill.
  rig.g.paint(step(1, 1), 5, 3);
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{201, 201}));
  (void)rig.g.point(Coord{0, 0});
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{201, 201})) << "reading a pixel does not move it";
  // The last point is kept as given, not moved to the screen edge, so that a later step still
  // counts from where the program meant to be.
  rig.g.pset(Coord{-50, 5000}, 1);  // off the screen still counts
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{-50, 5000}));
  rig.g.cls();
  EXPECT_EQ(rig.g.lastPoint(), (Pixel{320, 240}));
}

TEST(GraphicsBoxes, CornersOutlineAndFilled) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  // The corners are given right to left, and the box must come out the same as from its top left
  // corner. The grid starts at row 1, one above the box, to show that nothing spills over.
  rig.g.box(Coord{7, 2}, Coord{1, 5}, 6);
  EXPECT_EQ(rig.grid(0, 1, 9, 6),
            ".........\n"
            ".6666666.\n"
            ".6.....6.\n"
            ".6.....6.\n"
            ".6666666.\n"
            ".........\n");
  rig.g.cls();
  rig.g.filledBox(Coord{1, 2}, Coord{7, 5}, 6);
  EXPECT_EQ(rig.count(6), 7 * 4);
  EXPECT_EQ(rig.grid(0, 1, 9, 2), ".........\n.6666666.\n");
  // The mask runs on round the box and each corner is drawn once: the box
  // is 20 pixels round, and mask 0xF000 draws the first four of every 16:
  // the top row's first four, then (after 12 off) the left side going up.
  rig.g.cls();
  // Counting the 20 pixels from 0, the mask draws 0 to 3, skips 4 to 15 and starts again at 16.
  // The last four are the left side between its corners, so the corner at (0, 5) stays empty.
  rig.g.box(Coord{0, 0}, Coord{5, 5}, 6, 0xF000);
  EXPECT_EQ(rig.grid(0, 0, 6, 6),
            "6666..\n"
            "6.....\n"
            "6.....\n"
            "6.....\n"
            "6.....\n"
            "......\n");
  // Clipped where it leaves the screen.
  rig.g.cls();
  rig.g.filledBox(Coord{630, 470}, Coord{700, 900}, 2);
  // Columns 630 to 639 and rows 470 to 479 are left of it.
  EXPECT_EQ(rig.count(2), 10 * 10);
  rig.g.box(Coord{-5, -5}, Coord{4, 4}, 3);
  // The top and left sides are off the screen and are not pulled in to its edge. What remains is
  // the bottom row, x = 0 to 4, and the right column, y = 0 to 3: 5 + 4 pixels.
  EXPECT_EQ(rig.count(3), 9);
}

// The generation lets a reader of the surface tell whether the picture has changed since it last
// looked. A drawing call that is wholly clipped must leave it alone, just as a read does.
TEST(GraphicsSurface, EveryChangeBumpsTheGenerationAndReadsDoNot) {
  Rig rig;
  ASSERT_TRUE(rig.g.setMode(12));
  uint64_t g0 = rig.g.surface().generation;
  rig.g.pset(Coord{1, 1}, 1);
  EXPECT_GT(rig.g.surface().generation, g0);
  g0 = rig.g.surface().generation;
  (void)rig.g.point(Coord{1, 1});
  rig.g.pset(Coord{-1, -1}, 1);  // off the screen: nothing changed
  EXPECT_EQ(rig.g.surface().generation, g0);
  rig.g.print("x", false);
  EXPECT_GT(rig.g.surface().generation, g0);
}

// No mode is set here, so the rig is still in text. Drawing calls must be harmless then, and must
// not bring up a graphics surface by themselves.
TEST(GraphicsModes, TextModeDrawsNothing) {
  Rig rig;
  rig.g.pset(Coord{1, 1}, 1);
  rig.g.line(Coord{0, 0}, Coord{10, 10});
  rig.g.circle(Coord{10, 10}, 5);
  rig.g.paint(Coord{1, 1}, 1);
  rig.g.print("hello", true);
  EXPECT_EQ(rig.at(1, 1), -1);
  EXPECT_TRUE(rig.machine.inTextMode());
  EXPECT_EQ(rig.machine.graphics(), nullptr);
}

}  // namespace
