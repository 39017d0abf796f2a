// Surface plots: where the projection puts the grid, which colour each
// patch and column takes, the columns mode, the drawing order that hides
// what lies behind, and the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "charts/3dplots.hpp"
#include "charts/axis3g.hpp"
#include "charts/graph3.hpp"
#include "charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;
using console::Array;
using console::Bounds;

Array<float> grid(int rows, int columns, float height = 0) {
  Array<float> h(Bounds{0, rows}, Bounds{0, columns});
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= columns; ++j) h(i, j) = height;
  }
  return h;
}

Array<int16_t> colours(int count, int16_t first = 1) {
  Array<int16_t> c(Bounds{0, count});
  for (int k = 1; k <= count; ++k) c(k) = static_cast<int16_t>(first + k - 1);
  return c;
}

// The EGA screen (box 320, 150, 190 x 100), no frame, no title: the three
// direction marks and the cells are all that is drawn.
class Surface : public ChartTest {
 protected:
  void SetUp() override {
    b()[DrawFrame] = 0;
    b()[ShowTitle] = 0;
    angles(80, 60);
  }
  void angles(int16_t rotation, int16_t elevation) {
    b()[ViewRotation] = rotation;
    b()[ViewElevation] = elevation;
  }
  // Grid point (i, j) at height z by the projection, in double precision,
  // in the plot box the last plot set.
  std::pair<int, int> at(int i, int j, double z, int gw, int bw) {
    SetViewAngles(b()[ViewRotation], b()[ViewElevation]);
    const double x = b()[PlotLeft] - i * gw * b().SinRotation + j * bw * b().SinElevation;
    const double y =
        b()[PlotBottom] + (i - 1) * gw * b().CosRotation + j * bw * b().CosElevation - b()[PlotHeight] * z / 100;
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  }
  // The lift of a column's top over its floor point: the height in pixels
  // less one, less the drop of its faces below the floor, round(bw cR).
  int columnLift(double z, int bw) {
    const int dy = static_cast<int>(std::lround(bw * b().CosRotation));
    return static_cast<int>(std::lround(b()[PlotHeight] * z / 100 - 1 - dy));
  }
  // The colour nearest the middle of the four points.
  static int middle(std::pair<int, int> a, std::pair<int, int> b, std::pair<int, int> c, std::pair<int, int> d) {
    return pixel((a.first + b.first + c.first + d.first) / 4, (a.second + b.second + c.second + d.second) / 4);
  }
};

TEST_F(Surface, ThePatchCornersLieWhereTheProjectionPutsThem) {
  // A 2 x 3 grid: gw = 190 \ 2 - 1 = 94, bw = 190 \ 3 - 1 = 62; two patches.
  // One corner is lifted by 100: exactly the plot height, 100 pixels.
  Array<float> h = grid(2, 3);
  h(1, 3) = 100;
  DrawSurfacePlot(h, "", colours(2, 4), 0);
  EXPECT_EQ(b()[GroupWidth], 94);
  EXPECT_EQ(b()[BarWidth], 62);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const auto [x, y] = at(i, j, h(i, j), 94, 62);
      EXPECT_EQ(pixel(x, y), 15) << "corner " << i << "," << j << " at " << x << "," << y;
    }
  }
  // Drawn flat and drawn lifted, the corner (1, 3), the rightmost point of
  // the floor, stands exactly 100 rows higher in its column.
  const auto rightmostTop = [] {
    const Picture p = inked();
    int right = -1, top = 1 << 20;
    for (const auto& [xy, c] : p) right = std::max(right, xy.first);
    for (const auto& [xy, c] : p) {
      if (xy.first == right) top = std::min(top, xy.second);
    }
    return std::pair<int, int>{right, top};
  };
  const auto lifted = rightmostTop();
  gfx().cls();
  DrawSurfacePlot(grid(2, 3), "", colours(2, 4), 0);
  const auto flat = rightmostTop();
  EXPECT_EQ(lifted.first, flat.first);
  EXPECT_EQ(flat.second - lifted.second, 100);
}

TEST_F(Surface, EachPatchTakesItsColourRowByRow) {
  // A flat 3 x 4 grid: (3 - 1) x (4 - 1) = 6 patches, numbered along the
  // rows: patch (i, j) between rows i, i + 1 and columns j - 1, j has
  // colour (i - 1) x 3 + j - 1, here given as 8 + that.
  DrawSurfacePlot(grid(3, 4), "", colours(6, 9), 0);
  const int gw = 190 / 3 - 1, bw = 190 / 4 - 1;
  for (int i = 1; i <= 2; ++i) {
    for (int j = 2; j <= 4; ++j) {
      const int want = 8 + (i - 1) * 3 + j - 1;
      EXPECT_EQ(
          middle(at(i, j, 0, gw, bw), at(i, j - 1, 0, gw, bw), at(i + 1, j, 0, gw, bw), at(i + 1, j - 1, 0, gw, bw)),
          want)
          << "patch " << i << "," << j;
    }
  }
}

TEST_F(Surface, TheDemoGridOnTheEga) {
  // 16 x 13, mesh: gw = 190 \ 16 - 1 = 10, bw = 190 \ 13 - 1 = 13, and 15 x
  // 12 = 180 patches need 180 colours: one fewer stops the program.
  DrawSurfacePlot(grid(16, 13), "", colours(180), 0);
  EXPECT_EQ(b()[GroupWidth], 10);
  EXPECT_EQ(b()[BarWidth], 13);
  EXPECT_NE(runtimeError([] { DrawSurfacePlot(grid(16, 13), "", colours(179), 0); }).find("Subscript out of range"),
            std::string::npos);
  EXPECT_NE(runtimeError([] { DrawSurfacePlot(grid(0, 13), "", colours(180), 0); }).find("Division by zero"),
            std::string::npos);
}

TEST_F(Surface, ColumnsStandOnTheirCellsInTheirColours) {
  // Columns mode on a 2 x 2 grid: gw = bw = 95 (no reduction); column (i,
  // j) takes colour (i - 1) x 2 + j of the array, here 1 + that. Its top
  // is the floor cell in front of its grid point, lifted.
  Array<float> h = grid(2, 2, 30);
  DrawSurfacePlot(h, "", colours(4, 2), -1);
  EXPECT_EQ(b()[GroupWidth], 95);
  EXPECT_EQ(b()[BarWidth], 95);
  EXPECT_EQ(b()[EdgeInFillColour], 0) << "put back";
  const int lift = columnLift(30, 95);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 2; ++j) {
      // The top's corners: the floor points (i + 1, j), (i + 1, j + 1), (i,
      // j + 1) and (i, j).
      const auto a = at(i + 1, j, lift, 95, 95);
      const auto bb = at(i + 1, j + 1, lift, 95, 95);
      const auto c = at(i, j + 1, lift, 95, 95);
      const auto d = at(i, j, lift, 95, 95);
      EXPECT_EQ(middle(a, bb, c, d), 1 + (i - 1) * 2 + j) << "top of column " << i << "," << j;
    }
  }
}

TEST_F(Surface, AColumnsCornersAreRoundedFromDoublePrecision) {
  // The view factors are doubles, and so are the products a column's
  // corners are made of. On the EGA with the hill's cells (gw = bw = 4,
  // 190 over 40), column (34, 28) has its front corner at y = 150 + 136 cR + 112
  // cE, just below 229.5: 229 in double precision, where single precision
  // would round to 230. Its front face reaches dy = round(4 cR) below it.
  DrawSurfacePlot(grid(2, 2), "", colours(4), -1);
  b()[GroupWidth] = 4;
  b()[BarWidth] = 4;
  gfx().cls();
  DrawSurfaceColumn(34, 28, 50, 3);
  const double cR = b().CosRotation, sR = b().SinRotation, sE = b().SinElevation, cE = b().CosElevation;
  const double yA = 150 + 4 * 34 * cR + 4 * 28 * cE;
  ASSERT_LT(yA, 229.5);
  ASSERT_GT(yA, 229.4);
  const int xA = static_cast<int>(std::lround(320 - 4 * 35 * sR + 4 * 28 * sE));
  const int dy = static_cast<int>(std::lround(4 * cR));
  int lowest = -1;
  for (const auto& [xy, c] : inked()) {
    if (xy.first == xA) lowest = std::max(lowest, xy.second);
  }
  EXPECT_EQ(lowest, 229 + dy);
}

// What one cell draws by itself on a cleared screen, once a plot has set
// the box, the cell sizes and the view.
template <typename Draw>
Picture alone(Draw draw) {
  gfx().cls();
  draw();
  return inked();
}

// How many pixels of `cell` the screen shows in another colour.
int overdrawn(const Picture& cell) {
  int n = 0;
  for (const auto& [xy, value] : cell) n += pixel(xy.first, xy.second) != value;
  return n;
}

int shared(const Picture& a, const Picture& b) {
  int n = 0;
  for (const auto& [xy, value] : a) n += static_cast<int>(b.count(xy));
  return n;
}

TEST_F(Surface, NearerColumnsCoverTheOnesBehindThemAtEveryViewAngle) {
  // Two tall columns one behind the other along the rows, overlapping on
  // the screen. Drawn together, every pixel the nearer one draws by itself
  // keeps its colour: it is drawn last. At 80 degrees row 2 is the nearer;
  // at 100 and 170 degrees the row axis runs up the screen, row 1 is the
  // nearer, and the rows are walked backwards.
  struct Case {
    int16_t rotation;
    int nearRow;
  } cases[] = {{80, 2}, {100, 1}, {170, 1}};
  for (const auto& c : cases) {
    angles(c.rotation, 60);
    const Array<float> h = grid(2, 1, 100);
    const int farRow = 3 - c.nearRow;
    Array<int16_t> both(Bounds{0, 2});
    both(c.nearRow) = 3;
    both(farRow) = 5;
    DrawSurfacePlot(h, "", both, -1);
    const Picture nearOnly = alone([&] { DrawSurfaceColumn(static_cast<int16_t>(c.nearRow), 1, 100, 3); });
    const Picture farOnly = alone([&] { DrawSurfaceColumn(static_cast<int16_t>(farRow), 1, 100, 5); });
    ASSERT_GT(shared(nearOnly, farOnly), 100) << "rotation " << c.rotation << ": the columns overlap";
    gfx().cls();
    DrawSurfacePlot(h, "", both, -1);
    EXPECT_EQ(overdrawn(nearOnly), 0) << "rotation " << c.rotation;
    EXPECT_GT(overdrawn(farOnly), 100) << "rotation " << c.rotation;
  }
}

TEST_F(Surface, NearerPatchesCoverTheOnesBehindThemAtEveryViewAngle) {
  // A ridge along column 2 of a 2 x 3 grid: two patches, its back and its
  // front slope, overlapping on the screen. At elevation 60 the column axis
  // runs down the screen and the patch of columns 2-3 is the nearer; at 150
  // it runs up, the patch of columns 1-2 is the nearer, and the columns are
  // walked backwards.
  struct Case {
    int16_t elevation;
    int16_t nearColumn;  // the patch's column (its right-hand edge)
  } cases[] = {{60, 3}, {150, 2}};
  for (const auto& c : cases) {
    angles(80, c.elevation);
    Array<float> h = grid(2, 3);
    h(1, 2) = h(2, 2) = 90;
    const int16_t farColumn = static_cast<int16_t>(5 - c.nearColumn);
    Array<int16_t> both(Bounds{0, 2});
    both(c.nearColumn - 1) = 3;
    both(farColumn - 1) = 5;
    DrawSurfacePlot(h, "", both, 0);
    const auto patch = [&](int16_t j, int16_t colour) {
      return alone([&] { DrawSurfacePatch(1, j, h(1, j), h(1, j - 1), h(2, j), h(2, j - 1), colour); });
    };
    const Picture nearOnly = patch(c.nearColumn, 3);
    const Picture farOnly = patch(farColumn, 5);
    ASSERT_GT(shared(nearOnly, farOnly), 50) << "elevation " << c.elevation << ": the patches overlap";
    gfx().cls();
    DrawSurfacePlot(h, "", both, 0);
    // The nearer patch's outline is 15 in both; only its face can differ.
    EXPECT_EQ(overdrawn(nearOnly), 0) << "elevation " << c.elevation;
    EXPECT_GT(overdrawn(farOnly), 50) << "elevation " << c.elevation;
  }
}

TEST(SurfaceOrder, AnglesBeyondAQuarterTurnWalkTheirAxisBackwards) {
  struct Case {
    int16_t angle;
    bool backwards;
  } cases[] = {{0, false},   {60, false},   {90, false},  {91, true},     {180, true},
               {269, true},  {270, false},  {359, false}, {-90, false},   {-91, true},
               {450, false}, {-300, false}, {-200, true}, {32767, false}, {-32768, false}};
  for (const auto& c : cases) EXPECT_EQ(walksBackwards(c.angle), c.backwards) << c.angle;
}

TEST_F(Surface, MonochromeFacesAreBlackWithWhiteOutlines) {
  boot(pc::AdapterKind::Cga, 6);
  b()[DrawFrame] = 0;
  b()[ShowTitle] = 0;
  angles(80, 60);
  // A 2 x 2 field of columns on the CGA (box 320, 80, 140 x 70): whatever
  // the cell colours, the tops are black inside and white at their corners.
  DrawSurfacePlot(grid(2, 2, 40), "", colours(4, 2), -1);
  const int lift = columnLift(40, 70);
  const auto a = at(3, 2, lift, 70, 70);
  const auto bb = at(3, 3, lift, 70, 70);
  const auto c = at(2, 3, lift, 70, 70);
  const auto d = at(2, 2, lift, 70, 70);
  EXPECT_EQ(middle(a, bb, c, d), 0);
  EXPECT_EQ(pixel(a.first, a.second), 1);
  EXPECT_EQ(pixel(bb.first, bb.second), 1);
}

TEST_F(Surface, TheFrameOutlinesTheBoxButItsFront) {
  b()[DrawFrame] = -1;
  SetViewAngles(80, 60);
  DrawSurfaceAxes();
  const double sR = b().SinRotation, cR = b().CosRotation, sE = b().SinElevation, cE = b().CosElevation;
  // The back vertical edge, the floor's back corner to the ends of both
  // axes, and the tops of the two back walls.
  for (int y = 50; y <= 150; ++y) EXPECT_EQ(pixel(320, y), 15) << y;
  // A pixel of a line through (x, y), give or take one row for rounding.
  const auto onLine = [&](double x, double y) {
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    return pixel(px, py - 1) == 15 || pixel(px, py) == 15 || pixel(px, py + 1) == 15;
  };
  EXPECT_TRUE(onLine(320 + 95 * sE, 150 + 95 * cE)) << "middle of the column axis";
  EXPECT_TRUE(onLine(320 - 95 * sR, 150 + 95 * cR)) << "middle of the row axis";
  EXPECT_TRUE(onLine(320 + 95 * sE, 50 + 95 * cE)) << "middle of the column wall's top";
  EXPECT_TRUE(onLine(320 - 95 * sR, 50 + 95 * cR)) << "middle of the row wall's top";
  EXPECT_TRUE(onLine(320 + 190 * sE, 100 + 190 * cE)) << "the vertical at the column axis's end";
  EXPECT_TRUE(onLine(320 - 190 * sR, 100 + 190 * cR)) << "the vertical at the row axis's end";
  EXPECT_TRUE(onLine(320 - 190 * sR + 95 * sE, 150 + 190 * cR + 95 * cE)) << "a front edge of the floor";
  // The front corner of the floor has no vertical edge.
  const double qx = 320 + 190 * (sE - sR), qy = 150 + 190 * (cE + cR);
  EXPECT_FALSE(onLine(qx, qy - 50)) << "over the front corner";

  // Without the frame only the three direction marks are left, 10 pixels
  // from the end of the row axis: up, along the column axis and back along
  // the row axis.
  gfx().cls();
  b()[DrawFrame] = 0;
  DrawSurfaceAxes();
  const int fx = static_cast<int>(std::lround(320 - 190 * sR));
  const int fy = static_cast<int>(std::lround(150 + 190 * cR));
  const Picture marks = inked();
  for (int y = fy - 10; y <= fy; ++y) EXPECT_EQ(marks.count({fx, y}), 1u) << y;
  EXPECT_EQ(marks.count({fx + 9, fy + 5}), 1u) << "the end of the column mark";
  EXPECT_EQ(marks.count({fx + 10, fy - 2}), 1u) << "the end of the row mark";
  for (const auto& [xy, value] : marks) {
    EXPECT_LE(std::abs(xy.first - fx), 10);
    EXPECT_LE(std::abs(xy.second - fy), 10);
  }
  EXPECT_LE(marks.size(), 32u);
}

}  // namespace
