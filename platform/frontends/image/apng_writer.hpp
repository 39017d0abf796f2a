// Animated PNG files (APNG): a PNG whose acTL, fcTL and fdAT chunks carry
// frames after the first, each with its delay. Written here chunk by chunk
// (libpng has no APNG support), the image data deflated with zlib.
//
// The file is built in memory: the frames go in one after another, each
// as a picture of the whole canvas, and only the rectangle that differs
// from the frame before is stored (dispose none, blend source), so a frame
// that changes one cell costs a few dozen bytes. The first frame is the
// default image (IDAT), which viewers without APNG support show alone.
// Rows are stored unfiltered, at the palette's bit depth (1, 2, 4 or 8) or
// as 8-bit RGB when there is no palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace image {

// Frame delays are fractions of a second of two 16-bit numbers.
struct FrameDelay {
  uint16_t numerator = 0;
  uint16_t denominator = 1;
  friend bool operator==(const FrameDelay&, const FrameDelay&) = default;
};

// The delay that comes closest to `micros`: milliseconds up to 65.535 s,
// hundredths up to 655.35 s, whole seconds beyond (at most 65535 s).
FrameDelay frameDelay(uint64_t micros);
uint64_t delayMicros(FrameDelay delay);

class ApngEncoder {
 public:
  // A canvas of width x height pixels. With a palette (1 to 256 colours,
  // 0xRRGGBB) the frames are palette indices; without one (an empty span)
  // they are 0xRRGGBB colours. `plays`: how often the animation plays,
  // 0 for ever.
  ApngEncoder(int width, int height, std::span<const uint32_t> palette, uint32_t plays = 0);

  // Adds a frame shown for `delay`: width x height pixels, row by row. A
  // frame equal to the one before only lengthens that one's delay. False,
  // with the reason in *error, for a frame of the wrong size or with an
  // index beyond the palette (nothing is added then).
  bool addFrame(std::span<const uint8_t> indices, uint64_t delayMicros, std::string* error);
  bool addFrame(std::span<const uint32_t> rgb, uint64_t delayMicros, std::string* error);

  int frames() const { return frames_; }

  // The whole file. An encoder without frames gives nullopt with the
  // reason in *error.
  std::optional<std::vector<uint8_t>> finish(std::string* error);

 private:
  struct Pending {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> deflated;
    uint64_t delayMicros = 0;
  };
  bool add(const std::vector<uint32_t>& canvas, uint64_t delayMicros, std::string* error);
  void flushPending();

  int width_;
  int height_;
  std::vector<uint32_t> palette_;
  uint32_t plays_;
  int bitDepth_;
  std::vector<uint32_t> previous_;  // the canvas as the frames so far leave it
  std::optional<Pending> pending_;  // the newest frame, written once its delay is final
  uint64_t elapsedMicros_ = 0;      // the start of the pending frame, for delays that do not drift
  uint64_t writtenMillis_ = 0;      // the delays written so far, in rounded units
  std::vector<uint8_t> body_;       // the frames' chunks written so far
  uint32_t sequence_ = 0;
  int frames_ = 0;
};

// Appends one PNG chunk: length, type, data and the CRC of type and data.
void appendChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data);

}  // namespace image
