#include "platform/frontends/image/png_writer.hpp"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/frontends/image/whole_file.hpp"
#include "platform/graphics/modes.hpp"

namespace image {
namespace {

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr uint32_t kChannelMask = 0xFF;
constexpr int kByteDepth = 8;
// Screens are mostly long runs of one colour: the fastest deflate level
// writes them about five times faster than the default one, for files at
// most twice as large (a chart screen stays near 2 KB).
constexpr int kFastestDeflate = 1;

// Palette sizes up to which the smaller bit depths suffice.
constexpr size_t kOneBitColours = 2;
constexpr size_t kTwoBitColours = 4;
constexpr size_t kFourBitColours = 16;

// libpng reports errors through a callback that must not return; it jumps
// back to the setjmp in the routine that called libpng. The message is
// kept in this plain struct, so that nothing with a destructor lives in the
// frames the jump leaves.
struct PngFailure {
  std::array<char, 256> message{};
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  if (failure != nullptr) std::snprintf(failure->message.data(), failure->message.size(), "%s", message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

bool fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

// libpng hands the encoded bytes here; they go into the caller's buffer.
// Running out of memory becomes a libpng error (no exception may cross
// libpng's C frames).
void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void onPngFlush(png_structp) {}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

// What the encoder needs, prepared by the caller in ordinary C++ so the
// encoder itself holds only plain pointers and numbers.
struct EncodeJob {
  std::vector<uint8_t>* out;
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  const png_color* palette;
  int paletteSize;
  const uint8_t* pixels;  // width bytes per row
};

// The only routine that calls libpng's writer. Its locals are trivially
// destructible and none is changed after setjmp, so the jump back from an
// error is well defined and leaks nothing (libpng's own memory is freed by
// png_destroy_write_struct either way).
bool encodePng(const EncodeJob& job, PngFailure& failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
  if (png == nullptr) {
    std::snprintf(failure.message.data(), failure.message.size(), "libpng could not start a PNG");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(failure.message.data(), failure.message.size(), "libpng could not start a PNG");
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job.out, onPngWrite, onPngFlush);
  png_set_IHDR(png, info, job.width, job.height, job.bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.palette, job.paletteSize);
  png_set_compression_level(png, kFastestDeflate);
  png_write_info(png, info);
  // The rows hold one index per byte; libpng packs them into the bit depth.
  if (job.bitDepth < kByteDepth) png_set_packing(png);
  for (png_uint_32 y = 0; y < job.height; ++y) png_write_row(png, job.pixels + static_cast<size_t>(y) * job.width);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct DecodeResult {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colourType = 0;
  int bitDepth = 0;
  std::array<png_color, kMaxPaletteSize> palette{};
  int paletteSize = 0;
  bool tooLarge = false;
};

// The only routine that calls libpng's reader; the same rules as
// encodePng. The pixel buffer belongs to the caller (it is not a local of
// this frame), so an error in the middle of the rows leaves it intact.
bool decodePng(std::FILE* file, DecodeResult& out, std::vector<uint8_t>& pixels, PngFailure& failure) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
  if (png == nullptr) {
    std::snprintf(failure.message.data(), failure.message.size(), "libpng could not start reading");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(failure.message.data(), failure.message.size(), "libpng could not start reading");
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.colourType = png_get_color_type(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  if (out.colourType != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;  // the caller reports it
  }
  if (static_cast<size_t>(out.width) * out.height > kMaxReadPixels) {
    out.tooLarge = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count) != 0 && count > 0 && static_cast<size_t>(count) <= kMaxPaletteSize) {
    std::memcpy(out.palette.data(), palette, static_cast<size_t>(count) * sizeof(png_color));
    out.paletteSize = count;
  }
  if (out.bitDepth < kByteDepth) png_set_packing(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < out.height; ++y) {
      png_read_row(png, pixels.data() + static_cast<size_t>(y) * out.width, nullptr);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string describeSize(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

int indexedBitDepth(size_t paletteSize) {
  if (paletteSize <= kOneBitColours) return 1;
  if (paletteSize <= kTwoBitColours) return 2;
  if (paletteSize <= kFourBitColours) return 4;
  return kByteDepth;
}

std::optional<std::vector<uint8_t>> encodeIndexedPng(int width, int height, std::span<const uint8_t> pixels,
                                                     std::span<const uint32_t> paletteRgb, std::string* error) {
  auto refuse = [&](const std::string& why) {
    fail(error, why);
    return std::nullopt;
  };
  if (width <= 0 || height <= 0) return refuse("a " + describeSize(width, height) + " picture has no pixels");
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (pixels.size() != count) {
    return refuse(std::to_string(pixels.size()) + " pixels given for a " + describeSize(width, height) + " picture");
  }
  if (paletteRgb.empty() || paletteRgb.size() > kMaxPaletteSize) {
    return refuse("a palette of " + std::to_string(paletteRgb.size()) + " colours (an indexed PNG has 1 to 256)");
  }
  for (size_t i = 0; i < count; ++i) {
    if (pixels[i] >= paletteRgb.size()) {
      return refuse("pixel (" + std::to_string(i % static_cast<size_t>(width)) + ", " +
                    std::to_string(i / static_cast<size_t>(width)) + ") has colour " + std::to_string(pixels[i]) +
                    ", beyond the palette of " + std::to_string(paletteRgb.size()));
    }
  }
  std::array<png_color, kMaxPaletteSize> palette{};
  for (size_t i = 0; i < paletteRgb.size(); ++i) {
    palette[i].red = static_cast<png_byte>((paletteRgb[i] >> kRedShift) & kChannelMask);
    palette[i].green = static_cast<png_byte>((paletteRgb[i] >> kGreenShift) & kChannelMask);
    palette[i].blue = static_cast<png_byte>(paletteRgb[i] & kChannelMask);
  }
  std::vector<uint8_t> bytes;
  PngFailure failure;
  const EncodeJob job{&bytes,
                      static_cast<png_uint_32>(width),
                      static_cast<png_uint_32>(height),
                      indexedBitDepth(paletteRgb.size()),
                      palette.data(),
                      static_cast<int>(paletteRgb.size()),
                      pixels.data()};
  if (!encodePng(job, failure)) return refuse(failure.message.data());
  return bytes;
}

bool writeIndexedPng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> pixels,
                     std::span<const uint32_t> paletteRgb, std::string* error) {
  const auto bytes = encodeIndexedPng(width, height, pixels, paletteRgb, error);
  if (!bytes) return false;
  std::string why;
  if (!writeWholeFile(path, *bytes, &why)) return fail(error, "cannot write " + path.string() + ": " + why);
  return true;
}

std::optional<IndexedImage> readIndexedPng(const std::filesystem::path& path, std::string* error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    fail(error, "cannot read " + path.string() + ": " + std::error_code(errno, std::generic_category()).message());
    return std::nullopt;
  }
  DecodeResult result;
  PngFailure failure;
  IndexedImage image;
  if (!decodePng(file.get(), result, image.pixels, failure)) {
    fail(error, path.string() + ": " + failure.message.data());
    return std::nullopt;
  }
  if (result.colourType != PNG_COLOR_TYPE_PALETTE) {
    fail(error, path.string() + ": not an indexed-colour PNG");
    return std::nullopt;
  }
  if (result.tooLarge) {
    fail(error, path.string() + ": the picture is too large to read");
    return std::nullopt;
  }
  if (result.paletteSize == 0) {
    fail(error, path.string() + ": the PNG has no palette");
    return std::nullopt;
  }
  image.width = static_cast<int>(result.width);
  image.height = static_cast<int>(result.height);
  for (int i = 0; i < result.paletteSize; ++i) {
    const png_color& c = result.palette[static_cast<size_t>(i)];
    image.palette.push_back((static_cast<uint32_t>(c.red) << kRedShift) |
                            (static_cast<uint32_t>(c.green) << kGreenShift) | c.blue);
  }
  for (uint8_t p : image.pixels) {
    if (p >= image.palette.size()) {
      fail(error, path.string() + ": a pixel has colour " + std::to_string(p) + ", beyond the palette of " +
                      std::to_string(image.palette.size()));
      return std::nullopt;
    }
  }
  return image;
}

std::optional<size_t> graphicsModeColours(int mode) {
  const auto info = graphics::modeInfo(mode);
  if (!info) return std::nullopt;
  return static_cast<size_t>(info->colours);
}

std::optional<std::vector<uint8_t>> encodeGraphicsPng(const pc::GraphicsSurface& surface, std::string* error) {
  const auto colours = graphicsModeColours(surface.mode);
  if (!colours) {
    fail(error, "no graphics mode " + std::to_string(surface.mode));
    return std::nullopt;
  }
  return encodeIndexedPng(surface.width, surface.height, surface.pixels,
                          std::span<const uint32_t>(surface.palette.data(), *colours), error);
}

bool writeGraphicsPng(const std::filesystem::path& path, const pc::GraphicsSurface& surface, std::string* error) {
  const auto colours = graphicsModeColours(surface.mode);
  if (!colours)
    return fail(error, "cannot write " + path.string() + ": no graphics mode " + std::to_string(surface.mode));
  return writeIndexedPng(path, surface.width, surface.height, surface.pixels,
                         std::span<const uint32_t>(surface.palette.data(), *colours), error);
}

}  // namespace image
