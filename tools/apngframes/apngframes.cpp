// apngframes: checks an animated PNG (a --record recording) and writes
// each of its frames as a PNG of its own, to look at them one by one.
//
//   apngframes FILE [DIR]
//
// Prints the canvas, the number of plays and one line per frame (its
// rectangle and delay); with DIR also writes DIR/frame-0001.png, ...
// Exit status 0 for a valid animation, 1 otherwise.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/frontends/image/apng_reader.hpp"
#include "platform/frontends/image/png_writer.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: apngframes FILE [DIR]\n");
    return 2;
  }
  std::string error;
  const auto animation = image::readApng(argv[1], &error);
  if (!animation) {
    std::fprintf(stderr, "apngframes: %s\n", error.c_str());
    return 1;
  }
  std::printf("%dx%d, %zu frames, %s\n", animation->width, animation->height, animation->frames.size(),
              animation->plays == 0 ? "plays for ever" : (std::to_string(animation->plays) + " plays").c_str());
  uint64_t at = 0;
  for (size_t i = 0; i < animation->frames.size(); ++i) {
    const image::AnimationFrame& f = animation->frames[i];
    const uint64_t delay = image::delayMicros(f.delay);
    std::printf("%4zu  at %8.3f s  %ux%u+%u+%u  %u/%u s\n", i + 1, static_cast<double>(at) / 1e6, f.width, f.height,
                f.x, f.y, f.delay.numerator, f.delay.denominator);
    at += delay;
    if (argc < 3) continue;
    // Each frame as an indexed picture of the colours it uses.
    std::map<uint32_t, uint8_t> index;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> pixels;
    pixels.reserve(f.rgb.size());
    bool tooMany = false;
    for (uint32_t c : f.rgb) {
      auto [it, added] = index.emplace(c, static_cast<uint8_t>(palette.size()));
      if (added) {
        if (palette.size() == image::kMaxPaletteSize) {
          tooMany = true;
          break;
        }
        palette.push_back(c);
      }
      pixels.push_back(it->second);
    }
    if (tooMany) {
      std::fprintf(stderr, "apngframes: frame %zu has more than 256 colours; not written\n", i + 1);
      continue;
    }
    std::filesystem::create_directories(argv[2]);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04zu.png", i + 1);
    if (!image::writeIndexedPng(std::filesystem::path(argv[2]) / name, animation->width, animation->height, pixels,
                                palette, &error)) {
      std::fprintf(stderr, "apngframes: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("%.3f s in all\n", static_cast<double>(at) / 1e6);
  return 0;
}
