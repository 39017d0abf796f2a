// Feeds arbitrary bytes to the memory-image parser and to the checked copy
// into a small buffer. Besides the sanitizers' checks, it traps when the
// parsed data lie outside the input, when a refused copy wrote to the
// destination, or when a successful one copied other bytes than the data.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "platform/console/memory_image.hpp"

namespace {
constexpr size_t kDestinationSize = 64;
constexpr uint8_t kUntouched = 0xEE;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::span<const uint8_t> file(bytes, size);
  const auto parsed = console::parseMemoryImage(file);
  if (const auto* image = std::get_if<console::MemoryImage>(&parsed)) {
    const bool inside = image->data.data() >= file.data() + console::kMemoryImageHeaderSize &&
                        image->data.data() + image->data.size() <= file.data() + file.size();
    if (!inside) __builtin_trap();
  } else if (std::get<console::ImageError>(parsed).reason.empty()) {
    __builtin_trap();
  }

  std::array<uint8_t, kDestinationSize> destination{};
  destination.fill(kUntouched);
  const console::LoadResult r = console::copyMemoryImage(file, destination);
  if (!r.ok()) {
    if (r.reason.empty() || r.bytes != 0) __builtin_trap();
    if (!std::all_of(destination.begin(), destination.end(), [](uint8_t b) { return b == kUntouched; })) {
      __builtin_trap();
    }
  } else {
    const auto& image = std::get<console::MemoryImage>(parsed);
    if (r.bytes != image.data.size() || !std::equal(image.data.begin(), image.data.end(), destination.begin())) {
      __builtin_trap();
    }
  }
  return 0;
}
