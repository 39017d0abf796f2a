/*
 * Builds an animated PNG from full screens given one after another, as palette indices or as RGB
 * colours. Each screen is compared with the one before it: the rectangle that changed is packed
 * and compressed, and a screen without a change just lengthens the frame before it. The newest
 * frame is therefore held back until a different screen or the end of the animation settles its
 * delay, and then joins a body of finished chunks. The signature, header, palette and frame count
 * are put in front of that body at the end, when the count is known.
 */
#include "platform/frontends/image/apng_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "platform/frontends/image/png_writer.hpp"

namespace image {
namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypePalette = 3;
constexpr uint8_t kDisposeNone = 0;
constexpr uint8_t kBlendSource = 0;
constexpr uint8_t kFilterNone = 0;
constexpr int kRgbBytes = 3;
constexpr int kByteBits = 8;
constexpr uint64_t kMicrosPerMilli = 1000;
constexpr uint64_t kMillisPerSecond = 1000;
constexpr uint64_t kMicrosPerHundredth = 10'000;
constexpr uint64_t kMicrosPerSecond = 1'000'000;
constexpr uint64_t kLargest16 = std::numeric_limits<uint16_t>::max();

// Writes the highest byte first, as PNG stores its numbers, whatever the machine's own byte order.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= kByteBits) out.push_back(static_cast<uint8_t>(v >> shift));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> kByteBits));
  out.push_back(static_cast<uint8_t>(v));
}

// Returns false so that a caller can store the reason and give up in one statement.
bool fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

// Rounds to the nearest unit, halves up: 1,500 by 1,000 gives 2, and 1,499 gives 1.
uint64_t roundedDiv(uint64_t value, uint64_t unit) { return (value + unit / 2) / unit; }

}  // namespace

// type is a literal of four letters; its closing zero, the fifth char, is not written.
void appendChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data) {
  put32(out, static_cast<uint32_t>(data.size()));
  // The CRC starts here, after the length field. An index is kept because a pointer would go stale
  // when out grows.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  put32(out, static_cast<uint32_t>(crc));
}

// Picks the finest unit whose numerator fits 16 bits: milliseconds up to 65.535 s, hundredths up
// to 655.35 s, then whole seconds, capped at 65,535. 100 s is too long for milliseconds and
// becomes 10,000/100.
FrameDelay frameDelay(uint64_t micros) {
  const uint64_t millis = roundedDiv(micros, kMicrosPerMilli);
  if (millis <= kLargest16) return FrameDelay{static_cast<uint16_t>(millis), static_cast<uint16_t>(kMillisPerSecond)};
  const uint64_t hundredths = roundedDiv(micros, kMicrosPerHundredth);
  if (hundredths <= kLargest16) return FrameDelay{static_cast<uint16_t>(hundredths), 100};
  const uint64_t seconds = std::min(roundedDiv(micros, kMicrosPerSecond), kLargest16);
  return FrameDelay{static_cast<uint16_t>(seconds), 1};
}

uint64_t delayMicros(FrameDelay delay) {
  // A denominator of 0 means hundredths of a second.
  const uint64_t denominator = delay.denominator == 0 ? 100 : delay.denominator;
  // Adding half the denominator rounds to the nearest: 1/3 s gives 333,333 microseconds.
  return (static_cast<uint64_t>(delay.numerator) * kMicrosPerSecond + denominator / 2) / denominator;
}

// An empty palette chooses RGB for the whole animation, and each addFrame() refuses the other's
// kind of input.
ApngEncoder::ApngEncoder(int width, int height, std::span<const uint32_t> palette, uint32_t plays)
    : width_(width),
      height_(height),
      palette_(palette.begin(), palette.end()),
      plays_(plays),
      bitDepth_(palette.empty() ? kByteBits : indexedBitDepth(palette.size())) {}

bool ApngEncoder::addFrame(std::span<const uint8_t> indices, uint64_t delay, std::string* error) {
  if (palette_.empty()) return fail(error, "an animation without a palette takes colours, not indices");
  // A negative size counts as 0 instead of turning huge in the cast, and a count of 0 is refused
  // below.
  const size_t count = static_cast<size_t>(std::max(width_, 0)) * static_cast<size_t>(std::max(height_, 0));
  if (indices.size() != count || count == 0) {
    return fail(error, std::to_string(indices.size()) + " pixels given for a " + std::to_string(width_) + "x" +
                           std::to_string(height_) + " animation");
  }
  // Widened to 32 bits so that indices and colours can share add().
  std::vector<uint32_t> canvas(indices.begin(), indices.end());
  if (const auto beyond = std::find_if(canvas.begin(), canvas.end(), [&](uint32_t v) { return v >= palette_.size(); });
      beyond != canvas.end()) {
    return fail(error, "a pixel has colour " + std::to_string(*beyond) + ", beyond the palette of " +
                           std::to_string(palette_.size()));
  }
  return add(canvas, delay, error);
}

bool ApngEncoder::addFrame(std::span<const uint32_t> rgb, uint64_t delay, std::string* error) {
  if (!palette_.empty()) return fail(error, "an animation with a palette takes indices, not colours");
  const size_t count = static_cast<size_t>(std::max(width_, 0)) * static_cast<size_t>(std::max(height_, 0));
  if (rgb.size() != count || count == 0) {
    return fail(error, std::to_string(rgb.size()) + " pixels given for a " + std::to_string(width_) + "x" +
                           std::to_string(height_) + " animation");
  }
  std::vector<uint32_t> canvas(rgb.size());
  // The top byte never reaches the file; left in, a difference there alone would count as a
  // changed picture.
  std::transform(rgb.begin(), rgb.end(), canvas.begin(), [](uint32_t c) { return c & 0xFFFFFF; });
  return add(canvas, delay, error);
}

bool ApngEncoder::add(const std::vector<uint32_t>& canvas, uint64_t delay, std::string* error) {
  const auto w = static_cast<uint32_t>(width_);
  const auto h = static_cast<uint32_t>(height_);
  // The rectangle that differs from the canvas as it stands (all of it for
  // the first frame).
  uint32_t left = 0, top = 0, right = w, bottom = h;
  // Starts from an inverted rectangle that the first differing row corrects; right and bottom are
  // exclusive. If columns 3 and 7 differ in row 2 alone, the result is left 3, right 8, top 2,
  // bottom 3.
  if (!previous_.empty()) {
    left = w;
    top = h;
    right = 0;
    bottom = 0;
    for (uint32_t y = 0; y < h; ++y) {
      const uint32_t* now = canvas.data() + static_cast<size_t>(y) * w;
      const uint32_t* before = previous_.data() + static_cast<size_t>(y) * w;
      uint32_t x = 0;
      while (x < w && now[x] == before[x]) ++x;
      if (x == w) continue;
      // This scan needs no bound, because column x is known to differ and stops it.
      uint32_t last = w - 1;
      while (now[last] == before[last]) --last;
      left = std::min(left, x);
      right = std::max(right, last + 1);
      top = std::min(top, y);
      bottom = y + 1;
    }
    // A differing pixel makes right at least 1, so 0 means the same picture. pending_ must hold a
    // frame here; it does from the first accepted frame until finish() flushes it.
    if (right == 0) {
      pending_->delayMicros += delay;
      return true;
    }
  }

  // The rows of the rectangle, unfiltered, packed at the bit depth.
  const uint32_t rw = right - left;
  const size_t rowBytes = palette_.empty() ? static_cast<size_t>(rw) * kRgbBytes
                                           : (static_cast<size_t>(rw) * static_cast<size_t>(bitDepth_) + 7) / 8;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * (bottom - top));
  for (uint32_t y = top; y < bottom; ++y) {
    raw.push_back(kFilterNone);
    const uint32_t* row = canvas.data() + static_cast<size_t>(y) * w + left;
    if (palette_.empty()) {
      for (uint32_t x = 0; x < rw; ++x) {
        raw.push_back(static_cast<uint8_t>(row[x] >> 16));
        raw.push_back(static_cast<uint8_t>(row[x] >> 8));
        raw.push_back(static_cast<uint8_t>(row[x]));
      }
      continue;
    }
    const size_t start = raw.size();
    // The bytes must start at 0 because the pixels are merged in with |=; spare bits at the end of
    // a row stay 0.
    raw.resize(start + rowBytes, 0);
    const int perByte = kByteBits / bitDepth_;
    for (uint32_t x = 0; x < rw; ++x) {
      // The first pixel takes the highest bits. At 2 bits there are 4 pixels to a byte, so pixel 5
      // goes into byte 1 with shift 8 - 2 * 2 = 4.
      const int shift = kByteBits - bitDepth_ * (static_cast<int>(x % static_cast<uint32_t>(perByte)) + 1);
      raw[start + x / static_cast<uint32_t>(perByte)] |= static_cast<uint8_t>(row[x] << shift);
    }
  }
  // compressBound() gives the worst case, so the buffer is large enough; compress2() then sets
  // size to the length used, and the buffer is cut to it.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Pending frame{left, top, rw, bottom - top, std::vector<uint8_t>(size), delay};
  if (compress2(frame.deflated.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return fail(error, "zlib could not deflate a frame");
  }
  frame.deflated.resize(size);
  // The old frame is written out only once the new one is compressed, so a failure above leaves
  // the encoder as it was.
  flushPending();
  pending_ = std::move(frame);
  previous_ = canvas;
  return true;
}

void ApngEncoder::flushPending() {
  if (!pending_) return;
  const Pending& p = *pending_;
  // Delays are rounded from the frames' start times, so that rounding
  // does not add up over a long animation.
  elapsedMicros_ += p.delayMicros;
  // Frames of 16,667 microseconds end at 17, 33 and 50 ms after rounding, so they get delays of
  // 17, 16 and 17 ms. Rounded one by one they would get 17 each, 51 in all.
  const uint64_t endMillis = roundedDiv(elapsedMicros_, kMicrosPerMilli);
  const FrameDelay delay = frameDelay((endMillis - writtenMillis_) * kMicrosPerMilli);
  writtenMillis_ += delayMicros(delay) / kMicrosPerMilli;

  std::vector<uint8_t> control;
  // fcTL and fdAT draw on one counter and IDAT has no number: the first frame takes 0, the second
  // 1 and 2, the third 3 and 4.
  put32(control, sequence_++);
  put32(control, p.width);
  put32(control, p.height);
  put32(control, p.x);
  put32(control, p.y);
  put16(control, delay.numerator);
  put16(control, delay.denominator);
  // The canvas must stay as drawn, because the next rectangle was worked out against this full
  // picture.
  control.push_back(kDisposeNone);
  control.push_back(kBlendSource);
  appendChunk(body_, "fcTL", control);
  // The first frame had nothing to be compared with, so it covers the whole canvas, as IDAT must.
  // Viewers that do not know APNG show it as a still picture.
  if (frames_ == 0) {
    appendChunk(body_, "IDAT", p.deflated);
  } else {
    std::vector<uint8_t> data;
    data.reserve(p.deflated.size() + 4);
    put32(data, sequence_++);
    data.insert(data.end(), p.deflated.begin(), p.deflated.end());
    appendChunk(body_, "fdAT", data);
  }
  ++frames_;
  pending_.reset();
}

std::optional<std::vector<uint8_t>> ApngEncoder::finish(std::string* error) {
  // The last frame is still held back, so it has to be written before the frames are counted.
  flushPending();
  if (frames_ == 0) {
    fail(error, "an animation needs at least one frame");
    return std::nullopt;
  }
  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(width_));
  put32(header, static_cast<uint32_t>(height_));
  header.push_back(static_cast<uint8_t>(bitDepth_));
  header.push_back(palette_.empty() ? kColourTypeRgb : kColourTypePalette);
  header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filtering, no interlace
  appendChunk(out, "IHDR", header);
  if (!palette_.empty()) {
    std::vector<uint8_t> colours;
    for (uint32_t c : palette_) {
      colours.push_back(static_cast<uint8_t>(c >> 16));
      colours.push_back(static_cast<uint8_t>(c >> 8));
      colours.push_back(static_cast<uint8_t>(c));
    }
    appendChunk(out, "PLTE", colours);
  }
  std::vector<uint8_t> animation;
  put32(animation, static_cast<uint32_t>(frames_));
  put32(animation, plays_);
  // acTL has to stand before IDAT, and body_ opens with the first fcTL and its IDAT.
  appendChunk(out, "acTL", animation);
  out.insert(out.end(), body_.begin(), body_.end());
  appendChunk(out, "IEND", {});
  return out;
}

}  // namespace image
