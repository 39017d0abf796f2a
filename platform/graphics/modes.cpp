#include "platform/graphics/modes.hpp"

#include <algorithm>
#include <cmath>

#include "platform/pc/display.hpp"

namespace graphics {
namespace {

// The screen is shown at 4:3, so the default circle aspect is
// 4/3 x height / width: a circle then looks round on the monitor.
constexpr double kDisplayRatio = 4.0 / 3.0;

constexpr double circleAspect(int width, int height) {
  return kDisplayRatio * static_cast<double>(height) / static_cast<double>(width);
}

// The mouse driver's virtual screens: 640 pixels across in the 320-pixel
// modes (the driver doubles x there), the Hercules card's own size, and
// the screen size elsewhere.
constexpr int kMouseWide = 640;
constexpr int kMouseCga = 200;

constexpr std::array<ModeInfo, 8> kModes{{
    {1, 0x04, 320, 200, 4, 8, 8, 40, 25, circleAspect(320, 200), 1.2, TileLayout::TwoBits, kMouseWide, kMouseCga},
    {2, 0x06, 640, 200, 2, 8, 8, 80, 25, circleAspect(640, 200), 2.4, TileLayout::OneBit, kMouseWide, kMouseCga},
    {3, kHerculesBiosMode, 720, 348, 2, 9, 14, 80, 25, circleAspect(720, 348), 1.55, TileLayout::OneBit, 720, 348},
    {9, 0x10, 640, 350, 16, 8, 14, 80, 25, circleAspect(640, 350), 1.37, TileLayout::FourPlanes, 640, 350},
    {10, 0x0F, 640, 350, 4, 8, 14, 80, 25, circleAspect(640, 350), 1.37, TileLayout::TwoBits, 640, 350},
    {11, 0x11, 640, 480, 2, 8, 16, 80, 30, circleAspect(640, 480), 1.0, TileLayout::OneBit, 640, 480},
    {12, 0x12, 640, 480, 16, 8, 16, 80, 30, circleAspect(640, 480), 1.0, TileLayout::FourPlanes, 640, 480},
    {13, 0x13, 320, 200, 256, 8, 8, 40, 25, circleAspect(320, 200), 1.2, TileLayout::TwoBits, kMouseWide, kMouseCga},
}};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0xAAAAAA;

// The four-colour palettes of mode 1 (colours 1-3; colour 0 is the
// background, black).
constexpr std::array<uint32_t, 3> kPaletteOneBright{0x55FFFF, 0xFF55FF, 0xFFFFFF};
constexpr std::array<uint32_t, 3> kColourBurstOff{0x55FFFF, 0xFF5555, 0xFFFFFF};

// The 256-colour mode's start-up palette is given by 6-bit DAC values.
constexpr int kDacMax = 63;
constexpr uint32_t fromDac(int r, int g, int b) {
  auto widen = [](int v) { return static_cast<uint32_t>(v * 255 / kDacMax); };
  return (widen(r) << 16) | (widen(g) << 8) | widen(b);
}

// Colours 16-31: a grey ramp.
constexpr std::array<int, 16> kGreyRamp{0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Colours 32-247: nine rings of 24 hues, at three brightnesses (63, 28 and
// 16 at the top) and three saturations each. A ring is described by the
// five DAC levels it steps through, from its low to its high value.
constexpr int kHues = 24;
constexpr int kRingLevels = 5;
constexpr std::array<std::array<int, kRingLevels>, 9> kRings{{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};
constexpr int kFirstRingColour = 32;

// One hue step of a ring: which of the five levels red, green and blue take.
// The hues run from blue through magenta, red, yellow and green to cyan.
struct HueLevels {
  int r, g, b;
};
constexpr HueLevels hueLevels(int hue) {
  constexpr int kTop = kRingLevels - 1;
  const int phase = hue / 4;  // six phases of four steps
  const int step = hue % 4;
  switch (phase) {
    case 0: return {step, 0, kTop};          // blue -> magenta: red rises
    case 1: return {kTop, 0, kTop - step};   // magenta -> red: blue falls
    case 2: return {kTop, step, 0};          // red -> yellow: green rises
    case 3: return {kTop - step, kTop, 0};   // yellow -> green: red falls
    case 4: return {0, kTop, step};          // green -> cyan: blue rises
    default: return {0, kTop - step, kTop};  // cyan -> blue: green falls
  }
}

// How a monochrome display shows a colour: the BIOS sums it to a grey with
// the usual weights of the three guns.
uint32_t toGrey(uint32_t rgb) {
  const double r = (rgb >> 16) & 0xFF;
  const double g = (rgb >> 8) & 0xFF;
  const double b = rgb & 0xFF;
  const auto v = static_cast<uint32_t>(std::clamp(std::lround(0.30 * r + 0.59 * g + 0.11 * b), 0L, 255L));
  return (v << 16) | (v << 8) | v;
}

}  // namespace

int ModeInfo::defaultForeground() const {
  constexpr int kBrightWhite = 15;
  return colours > kBrightWhite ? kBrightWhite : highestColour();
}

std::optional<ModeInfo> modeInfo(int mode) {
  for (const ModeInfo& m : kModes) {
    if (m.mode == mode) return m;
  }
  return std::nullopt;
}

bool adapterShowsMode(const pc::AdapterProfile& adapter, bool herculesDriver, int mode) {
  using pc::AdapterKind;
  const AdapterKind k = adapter.kind;
  const bool vga = k == AdapterKind::Vga || k == AdapterKind::VgaMono;
  switch (mode) {
    case kTextMode: return true;
    case 1:
    case 2: return vga || k == AdapterKind::Cga || k == AdapterKind::Ega || k == AdapterKind::Mcga;
    case 3: return k == AdapterKind::Hercules && herculesDriver;
    case 9: return vga || k == AdapterKind::Ega;
    case 10: return vga || k == AdapterKind::EgaMono;
    case 11:
    case 13: return vga || k == AdapterKind::Mcga;
    case 12: return vga;
    default: return false;
  }
}

std::array<uint32_t, 256> defaultPalette(int mode, int colourSwitch, bool monochromeDisplay) {
  std::array<uint32_t, 256> p{};
  p.fill(kBlack);
  switch (mode) {
    case 1: {
      const auto& set = colourSwitch != 0 ? kColourBurstOff : kPaletteOneBright;
      std::copy(set.begin(), set.end(), p.begin() + 1);
      break;
    }
    case 2:
    case 3:
    case 11: p[1] = kWhite; break;
    case 10:
      // Off, on, blinking (shown as grey in its lit phase), bright.
      p[1] = kGrey;
      p[2] = kGrey;
      p[3] = kWhite;
      break;
    case 9:
    case 12: std::copy(pc::kCgaColours.begin(), pc::kCgaColours.end(), p.begin()); break;
    case 13: {
      std::copy(pc::kCgaColours.begin(), pc::kCgaColours.end(), p.begin());
      for (size_t i = 0; i < kGreyRamp.size(); ++i) {
        p[pc::kCgaColours.size() + i] = fromDac(kGreyRamp[i], kGreyRamp[i], kGreyRamp[i]);
      }
      for (size_t ring = 0; ring < kRings.size(); ++ring) {
        for (int hue = 0; hue < kHues; ++hue) {
          const HueLevels h = hueLevels(hue);
          const auto& lv = kRings[ring];
          p[static_cast<size_t>(kFirstRingColour) + ring * kHues + static_cast<size_t>(hue)] =
              fromDac(lv[static_cast<size_t>(h.r)], lv[static_cast<size_t>(h.g)], lv[static_cast<size_t>(h.b)]);
        }
      }
      break;  // 248-255 stay black
    }
    default: break;
  }
  // Mode 10 is already grey; the two-colour modes are black and white.
  if (monochromeDisplay) {
    for (uint32_t& c : p) c = toGrey(c);
  }
  return p;
}

}  // namespace graphics
