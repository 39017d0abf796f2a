// Reads an animated PNG back into its frames, checking it on the way: the
// signature, every chunk's CRC, the order of the chunks (IHDR first, PLTE
// and acTL before the image data, every fdAT after its fcTL, IEND last),
// the sequence numbers of fcTL and fdAT (0, 1, 2, ... without a gap), the
// frame count of acTL, and that every frame lies inside the canvas. The
// tests and the check of the committed recordings use it; it reads what
// ApngEncoder writes and any other non-interlaced APNG of 8 bits or fewer
// per sample without transparency (every filter type, every dispose and
// blend mode).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/frontends/image/apng_writer.hpp"

namespace image {

struct AnimationFrame {
  std::vector<uint32_t> rgb;  // the whole canvas after this frame, 0xRRGGBB, row by row
  FrameDelay delay;
  // Where the frame's own rectangle lies on the canvas.
  uint32_t x = 0, y = 0, width = 0, height = 0;
};

struct Animation {
  int width = 0;
  int height = 0;
  uint32_t plays = 0;
  std::vector<uint32_t> palette;    // empty for an RGB animation
  std::vector<std::string> chunks;  // the chunk types in file order
  std::vector<AnimationFrame> frames;
};

// nullopt, with the reason in *error, for anything that is not a valid
// APNG of the kind above.
std::optional<Animation> decodeApng(std::span<const uint8_t> bytes, std::string* error);
std::optional<Animation> readApng(const std::filesystem::path& path, std::string* error);

}  // namespace image
