/*
 * Draws a grid of heights as patches or columns, relying on drawing order to hide what lies
 * behind. The view angles are set first, then the axes routine fills in the plot box, and only
 * then can the cell sizes be divided out of its width. The same angles decide the direction in
 * which each floor axis is walked.
 */
#include "charts/3dplots.hpp"

#include <cstdlib>

#include "charts/axis3g.hpp"
#include "charts/display.hpp"
#include "charts/graph3.hpp"
#include "charts/support.hpp"
#include "platform/console/numbers.hpp"

namespace charts {
namespace {

using console::checked16;
using console::intDiv;

constexpr int16_t kColumns = -1;
constexpr int kFullTurn = 360;
constexpr int kHalfTurn = 180;
constexpr int kQuarterTurn = 90;

// Calls visit(i) for i = first..last, or last..first when backwards.
template <typename Visit>
void walk(int32_t first, int32_t last, bool backwards, Visit visit) {
  if (backwards) {
    for (int32_t i = last; i >= first; --i) visit(i);
  } else {
    // The 32-bit counter can step past a 16-bit upper bound, and a range with first above last
    // visits nothing.
    for (int32_t i = first; i <= last; ++i) visit(i);
  }
}

}  // namespace

bool walksBackwards(int16_t angle) {
  int folded = angle % kFullTurn;  // -359..359
  // An angle of 300 folds to -60 and walks forwards, -200 folds to 160 and walks backwards;
  // exactly 90 either way still counts as forwards.
  if (folded > kHalfTurn) folded -= kFullTurn;
  if (folded < -kHalfTurn) folded += kFullTurn;
  return std::abs(folded) > kQuarterTurn;
}

void DrawSurfacePlot(const console::Array<float>& heights, std::string_view title,
                     const console::Array<int16_t>& cellColours, int16_t columnMode) {
  ChartBlock& b = block();
  SetViewAngles(b[ViewRotation], b[ViewElevation]);
  DrawSurfaceAxes();
  DrawTitle(title);

  const int16_t rows = checked16(heights.ubound(1));
  const int16_t columns = checked16(heights.ubound(2));
  const bool mesh = columnMode != kColumns;
  const int16_t shrink = mesh ? 1 : 0;
  b[GroupWidth] = checked16(intDiv(b[PlotWidth], rows) - shrink);
  b[BarWidth] = checked16(intDiv(b[PlotWidth], columns) - shrink);

  const bool rowsBack = walksBackwards(b[ViewRotation]);
  const bool columnsBack = walksBackwards(b[ViewElevation]);
  if (mesh) {
    const int32_t perRow = columns - 1;
    // A patch reaches ahead to row i + 1 and back to column j - 1, hence the ranges. With 5
    // columns, i = 2 and j = 3 take colour 1 * 4 + 2 = 6.
    walk(1, rows - 1, rowsBack, [&](int32_t i) {
      walk(2, columns, columnsBack, [&](int32_t j) {
        DrawSurfacePatch(checked16(i), checked16(j), heights(i, j), heights(i, j - 1), heights(i + 1, j),
                         heights(i + 1, j - 1), cellColours((i - 1) * perRow + (j - 1)));
      });
    });
  } else {
    walk(1, rows, rowsBack, [&](int32_t i) {
      walk(1, columns, columnsBack, [&](int32_t j) {
        DrawSurfaceColumn(checked16(i), checked16(j), heights(i, j), cellColours((i - 1) * columns + j));
      });
    });
  }
}

}  // namespace charts
