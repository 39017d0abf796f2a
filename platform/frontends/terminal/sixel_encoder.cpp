/*
 * Writes a picture as one sixel string in two stages. The indices in use are first reduced to
 * colour registers, which are defined at the start of the string. The picture is then taken in
 * bands of six rows: each pixel sets a bit in its register's row of bits_, and each register that
 * occurs is written out as runs. Writing a register also clears its bits_ and lastColumn_, so
 * every band starts from a blank state.
 */
#include "platform/frontends/terminal/sixel_encoder.hpp"

#include <algorithm>
#include <array>

namespace terminal {
namespace {

// An index is one byte, so tables of this size can be indexed by any pixel without a check.
constexpr int kIndices = 256;
// DCS with P1 0 (the aspect comes from the raster attributes), P2 1 (a
// pixel no colour sets keeps what is there), P3 0 (the default grid).
constexpr const char* kStart = "\x1bP0;1;0q";
constexpr const char* kEnd = "\x1b\\";
constexpr char kRaster = '"';
constexpr char kColour = '#';
constexpr char kRepeat = '!';
constexpr char kCarriageReturn = '$';
constexpr char kNextBand = '-';
constexpr char kSixelBase = 0x3F;  // '?': the sixel with no pixel set
constexpr int kRgbSpace = 2;
constexpr int kPercent = 100;
constexpr int kChannelMax = 255;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr uint32_t kChannelMask = 0xFF;

void appendNumber(std::string& out, int n) {
  char buf[16];
  int len = 0;
  auto v = static_cast<unsigned>(std::max(n, 0));
  // Digits come out lowest first and are written back to front; the do loop makes 0 give "0".
  // Negative numbers count as 0.
  do {
    buf[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (len > 0) out += buf[--len];
}

int percent(uint32_t rgb, int shift) {
  const int v = static_cast<int>((rgb >> shift) & kChannelMask);
  // Adding half the divisor rounds to the nearest percent: 127 gives (12700 + 127) / 255 = 50,
  // where plain division would give 49.
  return (v * kPercent + kChannelMax / 2) / kChannelMax;
}

void appendRun(std::string& out, char sixel, int count) {
  // A run of 4 takes three characters with a repeat count; a run of 3 would gain nothing.
  if (count >= kSixelRunMin) {
    out += kRepeat;
    appendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

}  // namespace

void SixelEncoder::encode(std::span<const uint8_t> picture, int width, int height, std::span<const uint32_t> palette,
                          std::string& out) {
  if (width < 1 || height < 1) return;
  const auto w = static_cast<size_t>(width);
  if (picture.size() != w * static_cast<size_t>(height)) return;

  // The registers: one per distinct colour among the indices used.
  std::array<bool, kIndices> used{};
  for (uint8_t p : picture) used[p] = true;
  std::array<int, kIndices> registerOf{};
  std::vector<uint32_t> colours;
  for (int i = 0; i < kIndices; ++i) {
    if (!used[static_cast<size_t>(i)]) continue;
    const uint32_t rgb = static_cast<size_t>(i) < palette.size() ? palette[static_cast<size_t>(i)] : 0;
    const auto it = std::find(colours.begin(), colours.end(), rgb);
    // For a new colour `it` is the end, so the distance is the register the colour is about to
    // get. It is taken before push_back, which may invalidate `it`. If indices 3 and 7 are red and
    // 5 is blue, they get registers 0, 0 and 1.
    registerOf[static_cast<size_t>(i)] = static_cast<int>(it - colours.begin());
    if (it == colours.end()) colours.push_back(rgb);
  }
  const size_t registers = colours.size();

  out += kStart;
  out += kRaster;
  out += "1;1;";
  appendNumber(out, width);
  out += ';';
  appendNumber(out, height);
  for (size_t r = 0; r < registers; ++r) {
    out += kColour;
    appendNumber(out, static_cast<int>(r));
    out += ';';
    appendNumber(out, kRgbSpace);
    out += ';';
    appendNumber(out, percent(colours[r], kRedShift));
    out += ';';
    appendNumber(out, percent(colours[r], kGreenShift));
    out += ';';
    appendNumber(out, percent(colours[r], 0));
  }

  bits_.assign(registers * w, 0);
  lastColumn_.assign(registers, -1);
  for (int top = 0; top < height; top += kSixelBandRows) {
    const int rows = std::min(kSixelBandRows, height - top);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* row = picture.data() + static_cast<size_t>(top + r) * w;
      // The top row of a band is the lowest bit: a column set in its first and third rows holds 1
      // + 4 = 5 and is sent as 0x3F + 5, 'D'.
      const auto bit = static_cast<uint8_t>(1u << r);
      for (size_t x = 0; x < w; ++x) {
        const auto reg = static_cast<size_t>(registerOf[row[x]]);
        bits_[reg * w + x] |= bit;
        lastColumn_[reg] = std::max(lastColumn_[reg], static_cast<int>(x));
      }
    }
    bool first = true;
    for (size_t reg = 0; reg < registers; ++reg) {
      const int last = lastColumn_[reg];
      if (last < 0) continue;
      if (!first) out += kCarriageReturn;
      first = false;
      out += kColour;
      appendNumber(out, static_cast<int>(reg));
      uint8_t* bits = bits_.data() + reg * w;
      int x = 0;
      // Stops at the last column the register sets, so the blank rest of the line is not sent.
      while (x <= last) {
        const uint8_t b = bits[x];
        int run = 1;
        while (x + run <= last && bits[x + run] == b) ++run;
        appendRun(out, static_cast<char>(kSixelBase + b), run);
        x += run;
      }
      // Nothing beyond `last` was set, so clearing up to it is enough for the next band.
      std::fill(bits, bits + last + 1, uint8_t{0});
      lastColumn_[reg] = -1;
    }
    // Only between bands: a height of 14 has bands at 0, 6 and 12, and none follows the last.
    if (top + kSixelBandRows < height) out += kNextBand;
  }
  out += kEnd;
}

}  // namespace terminal
