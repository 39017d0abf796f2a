/*
 * Collects successive looks at an emulated screen and turns them into an animated PNG. A new look
 * waits as the pending screen until settle either stores it, deflated, or drops it because a newer
 * one came before its turn. finish settles the last screen, takes one canvas and palette from all
 * stored screens, then unpacks, draws and encodes them in order. Times must not run backwards from
 * look to look, since settle compares them with the starts already stored.
 */
#include "platform/frontends/image/screen_recorder.hpp"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "platform/frontends/image/apng_writer.hpp"
#include "platform/frontends/image/text_render.hpp"
#include "platform/graphics/modes.hpp"
#include "platform/pc/display.hpp"
#include "platform/pc/machine.hpp"

namespace image {
namespace {

// Screens narrower than this (320x200) are doubled across, as in the window.
constexpr int kNarrowWidth = 400;
constexpr int kNarrowRepeat = 2;
// The mouse driver's text cells: 640 pixels across the screen, 8 a row.
constexpr int kDriverTextWidth = 640;
constexpr int kDriverRowHeight = 8;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint32_t kBlack = 0x000000;
constexpr size_t kPaletteLimit = 256;

std::vector<uint8_t> deflated(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_SPEED) != Z_OK) return bytes;
  out.resize(size);
  return out;
}

// The zlib stream does not give its original length, so the caller passes the size it kept from
// before deflating. Bytes that do not decode come back unchanged, which is how a screen that
// deflated could not compress gets through.
std::vector<uint8_t> inflated(const std::vector<uint8_t>& bytes, size_t size) {
  std::vector<uint8_t> out(size);
  uLongf got = static_cast<uLongf>(size);
  if (size == 0 || uncompress(out.data(), &got, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) return bytes;
  return out;
}

// A shot's picture on the screen, before it is put on the canvas.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
};

struct Size {
  int width = 0;
  int height = 0;
};

int repeatAcross(const ScreenShot& s) { return s.width < kNarrowWidth ? kNarrowRepeat : 1; }

// For text this equals what renderTextScreen draws, so finish can size the canvas without drawing.
// Graphics rows are stretched by the aspect: 320x200 at 1.2 becomes 640 across and lround(200 * 2
// * 1.2) = 480 down. An aspect that is not finite or is below 1 counts as 1.
Size shownSize(const ScreenShot& s) {
  if (!s.graphics) {
    if (s.adapter == nullptr) return {};
    return Size{s.columns * s.adapter->cellWidth, s.rows * s.adapter->cellHeight};
  }
  const int repeat = repeatAcross(s);
  const double aspect = std::isfinite(s.pixelAspect) && s.pixelAspect >= 1.0 ? s.pixelAspect : 1.0;
  return Size{s.width * repeat, static_cast<int>(std::lround(s.height * repeat * aspect))};
}

// Has to list every colour draw can produce for the shot: finish looks each drawn pixel up in a
// palette built from these, and a colour left out would be encoded as index 0.
std::vector<uint32_t> coloursOf(const ScreenShot& s) {
  if (s.graphics) return s.palette;
  if (s.adapter != nullptr && s.adapter->monochromeDisplay) return {kMonoBlack, kMonoNormal, kMonoBright};
  return {pc::kCgaColours.begin(), pc::kCgaColours.end()};
}

// Goes by what is on the screen: a blinking colour that no pixel uses adds no frames. Text
// attributes are the second byte of each cell, hence the odd offsets.
bool blinks(const ScreenShot& s) {
  if (s.graphics) {
    for (uint8_t p : s.pixels) {
      if (s.blinks[p]) return true;
    }
    return false;
  }
  for (size_t i = 1; i < s.cells.size(); i += 2) {
    if ((s.cells[i] & kBlinkBit) != 0) return true;
  }
  return false;
}

// The phase depends on the clock, not on when a screen appeared, so blinking runs on across screen
// changes. With half = 133333, times 0 to 133332 are lit and 133333 to 266665 dark.
bool lit(uint64_t micros, uint64_t half) { return (micros / half) % 2 == 0; }

Picture draw(const ScreenShot& s, uint64_t micros) {
  Picture out;
  const bool attributesLit = lit(micros, kAttributeBlinkMicros);
  if (!s.graphics) {
    std::vector<uint8_t> cells = s.cells;
    if (s.pointer && s.pointerRow >= 0 && s.pointerRow < s.rows && s.pointerColumn >= 0 &&
        s.pointerColumn < s.columns) {
      const size_t at = static_cast<size_t>(s.pointerRow * s.columns + s.pointerColumn) * 2;
      const auto cell = static_cast<uint16_t>(cells[at] | (cells[at + 1] << 8));
      // AND first, then XOR: with masks 0x77FF and 0x7700, a grey A on black (0x0741) becomes
      // 0x7041, the same letter in reverse video.
      const auto shown = static_cast<uint16_t>((cell & s.screenMask) ^ s.cursorMask);
      cells[at] = static_cast<uint8_t>(shown);
      cells[at + 1] = static_cast<uint8_t>(shown >> 8);
    }
    pc::TextView view;
    view.cells = cells;
    view.columns = s.columns;
    view.rows = s.rows;
    view.cursorRow = s.cursorRow;
    view.cursorColumn = s.cursorColumn;
    view.cursorVisible = s.cursorVisible;
    view.cursorStart = s.cursorStart;
    view.cursorEnd = s.cursorEnd;
    view.adapter = s.adapter;
    RenderOptions options;
    options.blinkVisible = attributesLit;
    options.drawCursor = lit(micros, kCursorBlinkMicros);
    const IndexedImage picture = renderTextScreen(view, options);
    out.width = picture.width;
    out.height = picture.height;
    out.rgb.resize(picture.pixels.size());
    std::transform(picture.pixels.begin(), picture.pixels.end(), out.rgb.begin(),
                   [&](uint8_t p) { return picture.palette[p]; });
    return out;
  }
  const Size size = shownSize(s);
  out.width = size.width;
  out.height = size.height;
  out.rgb.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  const int repeat = repeatAcross(s);
  auto colour = [&](uint8_t p) {
    // In the dark phase a blinking colour is drawn as colour 0; swapping before the lookup gives
    // it that entry's RGB value.
    if (!attributesLit && s.blinks[p]) p = 0;
    return p < s.palette.size() ? s.palette[p] : kBlack;
  };
  for (int y = 0; y < size.height; ++y) {
    // Rounds down to a source row: from 200 rows to 480, y = 0 to 2 give row 0 and y = 3 and 4
    // give row 1, so rows repeat and are not blended.
    const int sourceRow = std::min(static_cast<int>(static_cast<int64_t>(y) * s.height / size.height), s.height - 1);
    const uint8_t* from = s.pixels.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(s.width);
    uint32_t* to = out.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(size.width);
    for (int x = 0; x < size.width; ++x) to[x] = colour(from[x / repeat]);
  }
  return out;
}

}  // namespace

// Copies the screen's contents, so the shot stays as it was while the machine runs on. The adapter
// is kept as a pointer and must outlive the shot.
ScreenShot screenShot(pc::Machine& machine) {
  ScreenShot s;
  if (const pc::GraphicsSurface* surface = machine.graphics()) {
    s.graphics = true;
    s.mode = surface->mode;
    s.width = surface->width;
    s.height = surface->height;
    s.pixels.assign(surface->pixels.begin(), surface->pixels.end());
    const auto info = graphics::modeInfo(surface->mode);
    const size_t colours = info ? static_cast<size_t>(info->colours) : surface->palette.size();
    s.palette.assign(surface->palette.begin(), surface->palette.begin() + static_cast<ptrdiff_t>(colours));
    // Pixels beyond the mode's colours cannot be, but are kept drawable.
    for (uint8_t& p : s.pixels) p = static_cast<uint8_t>(std::min<size_t>(p, colours - 1));
    for (size_t i = 0; i < colours; ++i) s.blinks[i] = surface->blinks[i];
    s.pixelAspect = surface->pixelAspect;
    return s;
  }
  const pc::TextView view = machine.textView();
  s.adapter = view.adapter;
  s.columns = view.columns;
  s.rows = view.rows;
  s.cells.assign(view.cells.begin(), view.cells.end());
  s.cursorVisible = view.cursorVisible;
  // A hidden cursor's position stays at the defaults; otherwise moving it would make screens that
  // look the same compare unequal and be recorded as changes.
  if (s.cursorVisible) {
    s.cursorRow = view.cursorRow;
    s.cursorColumn = view.cursorColumn;
    s.cursorStart = view.cursorStart;
    s.cursorEnd = view.cursorEnd;
  }
  const pc::MouseDriver::Pointer p = machine.mouse().pointer();
  s.pointer = machine.mouseInstalled() && p.visible && p.softwareCursor && view.columns > 0;
  if (s.pointer) {
    s.pointerRow = p.y / kDriverRowHeight;
    // The driver's 640 pixels are shared among the columns: x = 330 is column 41 of 80 (8 pixels
    // each) or column 20 of 40 (16 each). The lower limit of 1 avoids a zero divisor above 640
    // columns.
    s.pointerColumn = p.x / std::max(kDriverTextWidth / view.columns, 1);
    s.screenMask = p.screenMask;
    s.cursorMask = p.cursorMask;
  }
  return s;
}

void ScreenRecorder::look(pc::Machine& machine) { look(screenShot(machine), machine.clock().now()); }

// settle must run before latest_ is replaced, because the waiting screen it stores is *latest_.
void ScreenRecorder::look(const ScreenShot& shot, uint64_t micros) {
  if (latest_ && *latest_ == shot) return;
  settle(micros, false);
  latest_ = shot;
  pendingSince_ = micros;
}

// With A at 0, B at 5000 and C at 10000, A is stored at 0; B's turn would come at 16667, after C
// has arrived, so B is dropped and C starts at 16667. When last is set nothing can replace the
// waiting screen, so it is stored even if its turn lies after now.
void ScreenRecorder::settle(uint64_t now, bool last) {
  if (!pendingSince_) return;
  // The screen waiting for its turn comes on when it was presented, or
  // when the screen before it has been on for a frame; a newer screen
  // presented before then takes its place.
  uint64_t start = *pendingSince_;
  if (!stored_.empty()) start = std::max(start, stored_.back().start + kRecordingFrameMicros);
  pendingSince_.reset();
  if (!last && start >= now) return;
  // The shot is a copy: latest_ keeps its bytes for the comparison in look, while the stored one
  // gives them up for the deflated data.
  Stored s{start, *latest_, {}, 0};
  std::vector<uint8_t>& bytes = s.shot.graphics ? s.shot.pixels : s.shot.cells;
  s.size = bytes.size();
  s.data = deflated(bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  stored_.push_back(std::move(s));
}

ScreenShot ScreenRecorder::unpack(const Stored& stored) const {
  ScreenShot s = stored.shot;
  (s.graphics ? s.pixels : s.cells) = inflated(stored.data, stored.size);
  return s;
}

std::vector<ScreenRecorder::Kept> ScreenRecorder::kept() const {
  std::vector<Kept> out;
  for (const Stored& s : stored_) out.push_back(Kept{s.start, unpack(s)});
  return out;
}

// The encoder needs the canvas and palette when it is built, so the stored screens are gone
// through twice; the first pass needs no unpacking.
std::optional<std::vector<uint8_t>> ScreenRecorder::finish(uint64_t endMicros, std::string* error) {
  settle(endMicros, true);
  if (stored_.empty()) {
    if (error != nullptr) *error = "nothing was shown";
    return std::nullopt;
  }
  const uint64_t end = std::max(endMicros, stored_.back().start + kRecordingFrameMicros);

  // The canvas and the colours of every screen.
  Size canvas;
  // Black is there from the start because it fills the canvas around smaller screens.
  std::vector<uint32_t> colours{kBlack};
  for (const Stored& s : stored_) {
    const Size size = shownSize(s.shot);
    canvas.width = std::max(canvas.width, size.width);
    canvas.height = std::max(canvas.height, size.height);
    for (uint32_t c : coloursOf(s.shot)) {
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
  }
  if (canvas.width <= 0 || canvas.height <= 0) {
    if (error != nullptr) *error = "the screen has no size";
    return std::nullopt;
  }
  const bool indexed = colours.size() <= kPaletteLimit;
  std::map<uint32_t, uint8_t> indexOf;
  for (size_t i = 0; i < colours.size() && indexed; ++i) indexOf[colours[i]] = static_cast<uint8_t>(i);
  ApngEncoder encoder(canvas.width, canvas.height,
                      indexed ? std::span<const uint32_t>(colours) : std::span<const uint32_t>());

  const size_t canvasPixels = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  std::vector<uint32_t> rgb;
  std::vector<uint8_t> indices;
  // Draws the shot as it looks at from and holds it until to. The canvas is at least as large as
  // any picture, so left and top cannot be negative.
  auto add = [&](const ScreenShot& shot, uint64_t from, uint64_t to) {
    const Picture picture = draw(shot, from);
    rgb.assign(canvasPixels, kBlack);
    const int left = (canvas.width - picture.width) / 2;
    const int top = (canvas.height - picture.height) / 2;
    for (int y = 0; y < picture.height; ++y) {
      std::copy_n(picture.rgb.begin() + static_cast<ptrdiff_t>(y) * picture.width, picture.width,
                  rgb.begin() + static_cast<ptrdiff_t>(top + y) * canvas.width + left);
    }
    if (!indexed) return encoder.addFrame(std::span<const uint32_t>(rgb), to - from, error);
    indices.resize(canvasPixels);
    std::transform(rgb.begin(), rgb.end(), indices.begin(), [&](uint32_t c) { return indexOf[c]; });
    return encoder.addFrame(std::span<const uint8_t>(indices), to - from, error);
  };

  for (size_t i = 0; i < stored_.size(); ++i) {
    const ScreenShot shot = unpack(stored_[i]);
    const uint64_t from = stored_[i].start;
    const uint64_t to = i + 1 < stored_.size() ? stored_[i + 1].start : end;
    // A screen with a cursor or blinking cells changes with the blink
    // phases; each phase that lasts at least a frame is a frame of its own.
    const uint64_t step =
        !shot.graphics && shot.cursorVisible ? kCursorBlinkMicros : (blinks(shot) ? kAttributeBlinkMicros : 0);
    uint64_t segment = from;
    if (step != 0) {
      // Begins at the first phase change after from: with a step of 133333, from = 100000 gives
      // 133333 and from = 133333 gives 266666. A change less than a frame before to is left out,
      // so the last piece is never too short.
      for (uint64_t change = (from / step + 1) * step; change + kRecordingFrameMicros <= to; change += step) {
        if (change < segment + kRecordingFrameMicros) continue;
        if (!add(shot, segment, change)) return std::nullopt;
        segment = change;
      }
    }
    // The rest of the screen's time, or all of it when nothing blinks, up to where the next screen
    // starts.
    if (!add(shot, segment, to)) return std::nullopt;
  }
  return encoder.finish(error);
}

}  // namespace image
