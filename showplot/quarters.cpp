#include "showplot/quarters.hpp"

#include "charts/chartkit.hpp"

namespace showplot {
namespace {

using charts::RectangleByMode;

// One quarter's rectangle in each layout: codes 2 and 5, code 8, code 6,
// the others.
constexpr RectangleByMode kUpperLeft{{40, 150, 270, 145}, {40, 220, 270, 200}, {45, 90, 250, 85}, {30, 90, 125, 85}};
constexpr RectangleByMode kLowerLeft{{40, 325, 270, 145}, {40, 460, 270, 200}, {45, 190, 250, 85}, {30, 190, 125, 85}};
constexpr RectangleByMode kLowerRight{
    {360, 325, 270, 145}, {360, 460, 270, 200}, {365, 190, 250, 85}, {190, 190, 125, 85}};

}  // namespace

void UseUpperLeftQuarter() { charts::usePlotRectangle(kUpperLeft); }
void UseLowerLeftQuarter() { charts::usePlotRectangle(kLowerLeft); }
void UseLowerRightQuarter() { charts::usePlotRectangle(kLowerRight); }

}  // namespace showplot
