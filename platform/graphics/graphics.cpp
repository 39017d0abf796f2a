#include "platform/graphics/graphics.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/graphics/raster.hpp"
#include "platform/pc/machine.hpp"

namespace graphics {

Graphics::Graphics(pc::Machine& machine) : machine_(machine), paced_(machine.config().speed > 0) {}

Graphics::~Graphics() {
  // The picture stays on the screen, as it did when a program ended in a
  // graphics mode; the machine keeps its own copy of the pixels.
  if (machine_.graphics() == &surface_) machine_.retainGraphics();
}

// --- screen modes ----------------------------------------------------------

bool Graphics::canShow(int mode) const {
  return adapterShowsMode(machine_.adapter(), machine_.config().herculesDriver, mode);
}

bool Graphics::setMode(int mode, int colourSwitch) {
  if (mode == kTextMode) {
    if (!machine_.setTextMode(machine_.adapter().textMode)) return false;
    info_.reset();
    pixels_.clear();
    pixels_.shrink_to_fit();
    surface_ = pc::GraphicsSurface{};
    foreground_ = 0;
    cursorRow_ = cursorColumn_ = 0;
    pendingWrap_ = false;
    return true;
  }
  const std::optional<ModeInfo> m = modeInfo(mode);
  if (!m || !canShow(mode)) return false;
  info_ = m;
  pixels_.assign(static_cast<size_t>(m->width) * static_cast<size_t>(m->height), 0);
  const uint64_t generation = surface_.generation;
  surface_ = pc::GraphicsSurface{};
  surface_.mode = m->mode;
  surface_.width = m->width;
  surface_.height = m->height;
  surface_.pixels = pixels_;
  surface_.palette = defaultPalette(mode, colourSwitch, machine_.adapter().monochromeDisplay);
  constexpr int kBlinkingAttribute = 2;
  if (mode == 10) surface_.blinks[kBlinkingAttribute] = true;
  surface_.pixelAspect = m->pixelAspect;
  surface_.generation = generation + 1;
  foreground_ = m->defaultForeground();
  last_ = Pixel{m->width / 2, m->height / 2};
  cursorRow_ = cursorColumn_ = 0;
  pendingWrap_ = false;
  visited_.assign(pixels_.size(), 0);
  // In mode 1 a nonzero colour switch turns the colour burst off, which the
  // BIOS knows as mode 05h.
  constexpr uint8_t kCgaBurstOff = 0x05;
  const uint8_t bios = mode == 1 && colourSwitch != 0 ? kCgaBurstOff : m->biosMode;
  machine_.enterGraphics(bios, &surface_, m->mouseWidth, m->mouseHeight);
  return true;
}

void Graphics::cls() {
  if (!info_) return;
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  written_ += pixels_.size();
  last_ = Pixel{width() / 2, height() / 2};
  cursorRow_ = cursorColumn_ = 0;
  pendingWrap_ = false;
  changed_ = true;
  touched();
}

// --- pixels ------------------------------------------------------------------

Pixel Graphics::resolve(Coord c) const { return resolve(c, last_); }

Pixel Graphics::resolve(Coord c, Pixel base) const {
  if (!c.relative) return Pixel{raster::roundCoord(c.x), raster::roundCoord(c.y)};
  return Pixel{raster::roundCoord(base.x + c.x), raster::roundCoord(base.y + c.y)};
}

void Graphics::plot(int x, int y, uint8_t colour) {
  if (!onScreen(x, y)) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] = colour;
  changed_ = true;
  ++written_;
}

void Graphics::touched() {
  if (changed_) ++surface_.generation;
  changed_ = false;
  const uint64_t pixels = written_;
  written_ = 0;
  machine_.chargeGraphics(pixels);
}

void Graphics::pset(Coord p, std::optional<int> colour) {
  last_ = resolve(p);
  if (!info_) return;
  plot(last_.x, last_.y, colourOr(colour));
  touched();
}

void Graphics::psetAtPaced(Pixel p, int colour) {
  static_assert(kCoordLow == raster::kCoordMin && kCoordHigh == raster::kCoordMax);
  last_ = limited(p);
  if (!info_) return;
  plot(last_.x, last_.y, mapColour(colour));
  touched();
}

int Graphics::point(Coord p) const {
  const Pixel at = resolve(p);
  if (!info_ || !onScreen(at.x, at.y)) return -1;
  return pixels_[static_cast<size_t>(at.y) * static_cast<size_t>(width()) + static_cast<size_t>(at.x)];
}

// --- lines and boxes ---------------------------------------------------------

namespace {
constexpr uint16_t kSolid = raster::kSolidStyle;
constexpr uint16_t kFirstStyleBit = 0x8000;
}  // namespace

void Graphics::drawLine(Pixel a, Pixel b, uint8_t colour, uint16_t style) {
  if (style == kSolid) {
    // Upright and level lines (the charts' bars, faces and axes are mostly
    // these) as a run of the framebuffer: the same pixels the walk sets.
    if (a.x == b.x) {
      if (a.x < 0 || a.x >= width()) return;
      const int y0 = std::max(std::min(a.y, b.y), 0);
      const int y1 = std::min(std::max(a.y, b.y), height() - 1);
      if (y0 > y1) return;
      const auto w = static_cast<size_t>(width());
      uint8_t* p = pixels_.data() + static_cast<size_t>(y0) * w + static_cast<size_t>(a.x);
      for (int y = y0; y <= y1; ++y, p += w) *p = colour;
      written_ += static_cast<uint64_t>(y1 - y0 + 1);
      changed_ = true;
      return;
    }
    if (a.y == b.y) {
      if (a.y < 0 || a.y >= height()) return;
      const int x0 = std::max(std::min(a.x, b.x), 0);
      const int x1 = std::min(std::max(a.x, b.x), width() - 1);
      if (x0 > x1) return;
      uint8_t* row = pixels_.data() + static_cast<size_t>(a.y) * static_cast<size_t>(width());
      std::fill(row + x0, row + x1 + 1, colour);
      written_ += static_cast<uint64_t>(x1 - x0 + 1);
      changed_ = true;
      return;
    }
    raster::walkLine(a.x, a.y, b.x, b.y, [&](int x, int y) { plot(x, y, colour); });
    return;
  }
  uint16_t bit = kFirstStyleBit;
  raster::walkLine(a.x, a.y, b.x, b.y, [&](int x, int y) {
    if (style & bit) plot(x, y, colour);
    bit = bit == 1 ? kFirstStyleBit : static_cast<uint16_t>(bit >> 1);
  });
}

void Graphics::line(Coord from, Coord to, std::optional<int> colour, std::optional<uint16_t> style) {
  const Pixel a = resolve(from);
  const Pixel b = resolve(to, a);
  last_ = b;
  if (!info_) return;
  drawLine(a, b, colourOr(colour), style.value_or(kSolid));
  touched();
}

void Graphics::lineAtWalked(Pixel from, Pixel to, int colour) {
  const Pixel a = limited(from);
  last_ = limited(to);
  if (!info_) return;
  drawLine(a, last_, mapColour(colour), kSolid);
  touched();
}

namespace {
// Whether the values fall (or stay) and then rise (or stay); with `peak`,
// rise and then fall.
bool valley(const std::vector<int>& v, bool peak) {
  auto rising = [&](size_t i) { return peak ? v[i] > v[i - 1] : v[i] < v[i - 1]; };
  auto falling = [&](size_t i) { return peak ? v[i] < v[i - 1] : v[i] > v[i - 1]; };
  size_t k = 1;
  while (k < v.size() && !falling(k)) ++k;
  while (k < v.size() && !rising(k)) ++k;
  return k == v.size();
}
}  // namespace

void Graphics::uprightLines(int x, int step, std::span<const std::pair<int, int>> ends, int colour) {
  if (ends.empty()) return;
  const size_t n = ends.size();
  auto columnOf = [&](size_t k) { return x + static_cast<int>(k) * step; };
  if (paced_ || !info_ || (step != 1 && step != -1)) {
    for (size_t k = 0; k < n; ++k)
      lineAt(Pixel{columnOf(k), ends[k].first}, Pixel{columnOf(k), ends[k].second}, colour);
    return;
  }
  // The lines' tops and bottoms, limited as lineAt limits them.
  thread_local std::vector<int> tops, bottoms;
  tops.resize(n);
  bottoms.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const int from = limited(Pixel{0, ends[k].first}).y;
    const int to = limited(Pixel{0, ends[k].second}).y;
    tops[k] = std::min(from, to);
    bottoms[k] = std::max(from, to);
  }
  if (!valley(tops, false) || !valley(bottoms, true)) {
    for (size_t k = 0; k < n; ++k)
      lineAt(Pixel{columnOf(k), ends[k].first}, Pixel{columnOf(k), ends[k].second}, colour);
    return;
  }
  last_ = limited(Pixel{columnOf(n - 1), ends[n - 1].second});
  const int w = width();
  const int h = height();
  // Each line on the screen is a call that changed something.
  size_t lowest = 0;
  int top = tops[0];
  int bottom = bottoms[0];
  for (size_t k = 0; k < n; ++k) {
    const int column = limited(Pixel{columnOf(k), 0}).x;
    if (column >= 0 && column < w && bottoms[k] >= 0 && tops[k] < h) ++surface_.generation;
    if (tops[k] < tops[lowest]) lowest = k;
    top = std::min(top, tops[k]);
    bottom = std::max(bottom, bottoms[k]);
  }
  // Row by row: the lines whose top is at or above the row are one stretch
  // about the highest top, growing as the rows go down; those whose bottom
  // is at or below it one stretch, shrinking. The row's pixels are where
  // the two meet.
  const int last = std::min(bottom, h - 1);
  size_t a0 = lowest;
  size_t a1 = lowest;
  size_t b0 = 0;
  size_t b1 = n;  // one past the last
  const uint8_t c = mapColour(colour);
  for (int y = std::max(top, 0); y <= last; ++y) {
    while (a0 > 0 && tops[a0 - 1] <= y) --a0;
    while (a1 + 1 < n && tops[a1 + 1] <= y) ++a1;
    while (b0 < b1 && bottoms[b0] < y) ++b0;
    while (b1 > b0 && bottoms[b1 - 1] < y) --b1;
    const size_t k0 = std::max(a0, b0);
    const size_t k1 = std::min(a1 + 1, b1);  // one past the last
    if (k0 >= k1) continue;
    // Columns beyond the 16-bit range are limited, and off the screen.
    const int from = std::clamp(std::min(columnOf(k0), columnOf(k1 - 1)), 0, w);
    const int to = std::clamp(std::max(columnOf(k0), columnOf(k1 - 1)), -1, w - 1);
    if (from > to) continue;
    uint8_t* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    std::fill(row + from, row + to + 1, c);
  }
}

void Graphics::lineTo(Coord to, std::optional<int> colour, std::optional<uint16_t> style) {
  const Pixel a = last_;
  const Pixel b = resolve(to, a);
  last_ = b;
  if (!info_) return;
  drawLine(a, b, colourOr(colour), style.value_or(kSolid));
  touched();
}

void Graphics::box(Coord first, Coord second, std::optional<int> colour, std::optional<uint16_t> style) {
  const Pixel a = resolve(first);
  const Pixel b = resolve(second, a);
  last_ = b;
  if (!info_) return;
  const uint8_t c = colourOr(colour);
  const uint16_t mask = style.value_or(kSolid);
  if (a.x == b.x || a.y == b.y) {
    drawLine(a, b, c, mask);
    touched();
    return;
  }
  // One walk round the perimeter, so that the mask runs on from side to
  // side and no corner is visited twice.
  uint16_t bit = kFirstStyleBit;
  auto put = [&](int x, int y) {
    if (mask & bit) plot(x, y, c);
    bit = bit == 1 ? kFirstStyleBit : static_cast<uint16_t>(bit >> 1);
  };
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  for (int x = a.x; x != b.x + sx; x += sx) put(x, a.y);
  for (int y = a.y + sy; y != b.y + sy; y += sy) put(b.x, y);
  for (int x = b.x - sx; x != a.x - sx; x -= sx) put(x, b.y);
  for (int y = b.y - sy; y != a.y; y -= sy) put(a.x, y);
  touched();
}

void Graphics::filledBox(Coord first, Coord second, std::optional<int> colour) {
  const Pixel a = resolve(first);
  const Pixel b = resolve(second, a);
  last_ = b;
  if (!info_) return;
  const int x0 = std::max(std::min(a.x, b.x), 0);
  const int x1 = std::min(std::max(a.x, b.x), width() - 1);
  const int y0 = std::max(std::min(a.y, b.y), 0);
  const int y1 = std::min(std::max(a.y, b.y), height() - 1);
  if (x0 > x1 || y0 > y1) return;
  const uint8_t c = colourOr(colour);
  for (int y = y0; y <= y1; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width();
    std::fill(row + x0, row + x1 + 1, c);
  }
  written_ += static_cast<uint64_t>(x1 - x0 + 1) * static_cast<uint64_t>(y1 - y0 + 1);
  changed_ = true;
  touched();
}

// --- sound -------------------------------------------------------------------

void Graphics::dropStarted(uint64_t now) {
  while (!queue_.empty() && queue_.front() <= now) queue_.pop_front();
}

int Graphics::queuedNotes() {
  dropStarted(machine_.now());
  return static_cast<int>(queue_.size());
}

void Graphics::schedule(const Note& note) {
  const uint64_t now = machine_.now();
  const uint64_t start = std::max(now, soundEnd_);
  pc::Tone tone;
  tone.start = start;
  tone.duration = note.soundMicros;
  tone.frequency = note.frequency;
  machine_.host().playTone(machine_, tone);
  // The articulation's gap is a rest of its own, so that the host sees the
  // speaker's whole timeline (a recording then lasts as long as the music).
  if (note.gapMicros > 0) {
    pc::Tone gap;
    gap.start = start + note.soundMicros;
    gap.duration = note.gapMicros;
    machine_.host().playTone(machine_, gap);
  }
  soundEnd_ = start + note.totalMicros();
  if (start > now) queue_.push_back(start);
}

std::optional<MusicError> Graphics::play(std::string_view music) {
  auto parsed = parseMusic(music, music_);
  if (auto* error = std::get_if<MusicError>(&parsed)) return *error;
  ParsedMusic& result = std::get<ParsedMusic>(parsed);
  music_ = result.state;
  for (const Note& note : result.notes) {
    if (music_.background) {
      // The queue holds kQueueCapacity notes; a further one waits until the
      // oldest waiting note has started.
      dropStarted(machine_.now());
      while (static_cast<int>(queue_.size()) >= kQueueCapacity) {
        machine_.waitUntil(queue_.front());
        dropStarted(machine_.now());
      }
    }
    schedule(note);
  }
  if (!music_.background) machine_.waitUntil(soundEnd_);
  return std::nullopt;
}

void Graphics::beep() {
  Note note;
  note.frequency = kBeepHz;
  note.soundMicros = kBeepMicros;
  schedule(note);
  machine_.waitUntil(soundEnd_);
}

}  // namespace graphics
