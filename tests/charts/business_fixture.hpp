// What the tests of the business charts share: a VGA screen (code 8)
// unless a test boots another, the demonstration's option defaults with
// labels and titles off, tiles of one colour each (so a pixel's colour
// tells which tile painted it), value arrays made from lists, and no font
// loaded (text draws nothing unless a test puts glyphs in).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "charts/support.hpp"
#include "charts_test_support.hpp"
#include "platform/console/array.hpp"

namespace charts_test {

// A tile of one colour: one pixel row, in the layout of the current
// screen (four planes in the 16-colour modes, one byte a row otherwise).
inline std::string solidTile(int colour) {
  const int16_t mode = charts::block()[charts::VideoMode];
  if (mode == charts::video::kEgaColour || mode == charts::video::kVgaColour) {
    std::string t(4, '\0');
    for (int k = 0; k < 4; ++k) t[static_cast<size_t>(k)] = ((colour >> k) & 1) != 0 ? '\xFF' : '\0';
    return t;
  }
  return std::string(1, colour != 0 ? '\xFF' : '\0');
}

inline void setTiles(console::Array<std::string>& tiles, std::initializer_list<int> colours) {
  tiles.redim(console::Bounds{0, static_cast<int32_t>(colours.size())});
  int32_t i = 1;
  for (int c : colours) tiles(i++) = solidTile(c);
}

// values(1..n).
inline console::Array<float> series(std::initializer_list<float> v) {
  console::Array<float> a(console::Bounds{0, static_cast<int32_t>(v.size())});
  int32_t i = 1;
  for (float x : v) a(i++) = x;
  return a;
}

// values(category, series), given one row per category.
inline console::Array<float> table(std::initializer_list<std::initializer_list<float>> rows) {
  const auto categories = static_cast<int32_t>(rows.size());
  const auto count = static_cast<int32_t>(rows.begin()->size());
  console::Array<float> a(console::Bounds{0, categories}, console::Bounds{0, count});
  int32_t c = 1;
  for (const auto& row : rows) {
    int32_t s = 1;
    for (float x : row) a(c, s++) = x;
    ++c;
  }
  return a;
}

// A label array of a title and `count` labels.
inline console::Array<std::string> labels(int32_t count) {
  console::Array<std::string> a(console::Bounds{0, count + 1});
  a(1) = "TITLE";
  for (int32_t i = 2; i <= count + 1; ++i) a(i) = "L" + std::to_string(i - 1);
  return a;
}

class BusinessChart : public ChartTest {
 protected:
  BusinessChart() { reboot(pc::AdapterKind::Vga, charts::video::kVgaColour); }

  // A fresh machine on `code`, with the demonstration's options but no
  // labels, titles or ticks (text would draw nothing anyway: no font), and
  // fill tiles of colours 1..6, axis tiles of 8, 10, 12.
  void reboot(pc::AdapterKind adapter, int16_t code) {
    boot(adapter, code);
    using namespace charts;
    ChartBlock& c = b();
    c[ShowLabels] = 0;
    c[FillPlotArea] = 0;
    c[ShowTicks] = 0;
    c[DrawFrame] = 0;
    c[YAxisMax] = 100;
    c[YAxisMin] = 0;
    c[YAxisStep] = 25;
    c[BarDepth] = 0;
    c[TitleColour] = 9;
    c[ViewRotation] = 80;
    c[ViewElevation] = 60;
    c[ShowTitle] = 0;
    c[LegendBoxes] = -1;
    c[ShowMarkers] = -1;
    c[PieExplode] = 0;
    c[StaggerLayers] = -1;
    c[TitleAlign] = 2;
    SetCharSize(12);
    setTiles(c.FillTiles, {1, 2, 3, 4, 5, 6});
    setTiles(c.AxisTiles, {8, 10, 12});
  }

  // The plot rectangle, for the charts that take the caller's.
  void plot(int16_t left, int16_t bottom, int16_t width, int16_t height) {
    using namespace charts;
    b()[PlotLeft] = left;
    b()[PlotBottom] = bottom;
    b()[PlotWidth] = width;
    b()[PlotHeight] = height;
  }

  // The colours found in a rectangle (corners included).
  static std::vector<int> coloursIn(int x1, int y1, int x2, int y2) {
    std::vector<int> found;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        const int c = pixel(x, y);
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }
};

}  // namespace charts_test
