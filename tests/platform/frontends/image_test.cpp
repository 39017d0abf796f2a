// The image writer: indexed PNGs written and read back, text screens drawn
// with the adapter's glyphs and colours, graphics screens with their mode's
// palette, and errors reported instead of thrown.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/frontends/image/png_writer.hpp"
#include "platform/frontends/image/text_render.hpp"
#include "platform/pc/charrom.hpp"
#include "platform/pc/machine.hpp"
#include "tests/support/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
struct TempDir : ::testing::Test {
  // Members are initialised in the order they are declared, and dir is taken from scratch, so
  // scratch has to stay above it.
  const test_support::ScratchDir scratch{"sk-image"};
  const fs::path& dir = scratch.path();
};

// A path that cannot be opened gives an empty vector, not an error. The chunk walkers below then
// find no chunk at all, and a comparison with a real picture's bytes fails.
std::vector<uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The streambuf iterators hand over raw bytes. Formatted extraction would skip bytes that look
  // like white space and so lose picture data.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PNG stores its integers with the high byte first: 00 00 01 00 is 256. Each byte that is shifted
// is widened to unsigned first, because a byte of 0x80 or more moved up 24 places would not fit a
// plain int. The caller must make sure that four bytes exist from at onwards.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
         (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

// What the file itself says, read straight from its chunks: the IHDR bit
// depth and colour type, and the number of PLTE entries.
struct PngHeader {
  // A value of -1 stays when the chunk was not found, so a missing IHDR or PLTE fails the
  // comparisons in the tests instead of passing as zero.
  int bitDepth = -1;
  int colourType = -1;
  int paletteEntries = -1;
};

// Steps from chunk to chunk by the stored lengths, without libpng. This is needed because the
// picture reader gives one byte per pixel whatever the depth, so it cannot show how tightly the
// file was packed.
PngHeader headerOf(const fs::path& p) {
  const auto b = fileBytes(p);
  PngHeader h;
  constexpr size_t kSignature = 8;
  size_t at = kSignature;
  // Eight bytes are the length and the type, the least that must remain for both to be read.
  while (at + 8 <= b.size()) {
    const uint32_t length = be32(b, at);
    const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           b.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // The IHDR data starts after those eight bytes with width and height, four bytes each, so the
    // bit depth is data byte 8 and the colour type data byte 9. Ten data bytes must therefore be
    // there.
    if (type == "IHDR" && at + 8 + 10 <= b.size()) {
      h.bitDepth = b[at + 8 + 8];
      h.colourType = b[at + 8 + 9];
    }
    // An entry is three bytes, red, green and blue, so a PLTE length of 12 means 4 colours.
    if (type == "PLTE") h.paletteEntries = static_cast<int>(length / 3);
    // Length, type and the closing CRC take four bytes each and are not counted in length. The
    // 13-byte IHDR at offset 8 thus leads to offset 8 + 12 + 13 = 33.
    at += 12 + length;
  }
  return h;
}

using PngFiles = TempDir;

TEST_F(PngFiles, IndexedPicturesReadBackWithTheSmallestBitDepth) {
  struct Case {
    size_t colours;
    int bitDepth;
  };
  // The counts sit on both sides of each limit where an index needs more bits: 2 and 3, 4 and 5,
  // 16 and 17. One colour still takes one bit, the smallest depth PNG has.
  const std::array<Case, 8> cases{{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}}};
  // An odd width, so packed rows end in a partly used byte.
  constexpr int kWidth = 13;
  // At 13 pixels a row has 13, 26 or 52 bits at depths 1, 2 and 4, which fill 2, 4 and 7 bytes
  // with bits to spare. Only at depth 8 does a row end on a whole byte.
  constexpr int kHeight = 5;
  for (const auto& c : cases) {
    std::vector<uint32_t> palette;
    // The multiplier is odd, so the colours stay distinct even after the cut to 24 bits, and an
    // entry that is swapped or lost shows up in the comparison.
    for (size_t i = 0; i < c.colours; ++i) palette.push_back(static_cast<uint32_t>(i * 0x010203 + 0x102030) & 0xFFFFFF);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        pixels.push_back(static_cast<uint8_t>((x * 7 + y * 31) % static_cast<int>(c.colours)));
    }
    const fs::path file = dir / ("p" + std::to_string(c.colours) + ".png");
    std::string error;
    // This has to be an ASSERT: the rest of the loop body reads the file just written.
    ASSERT_TRUE(image::writeIndexedPng(file, kWidth, kHeight, pixels, palette, &error)) << c.colours << ": " << error;
    EXPECT_EQ(image::indexedBitDepth(c.colours), c.bitDepth) << c.colours << " colours";
    const PngHeader h = headerOf(file);
    EXPECT_EQ(h.bitDepth, c.bitDepth) << c.colours << " colours";
    EXPECT_EQ(h.colourType, 3) << c.colours << " colours: an indexed PNG";
    EXPECT_EQ(h.paletteEntries, static_cast<int>(c.colours)) << c.colours << " colours";
    const auto back = image::readIndexedPng(file, &error);
    ASSERT_TRUE(back.has_value()) << c.colours << ": " << error;
    EXPECT_EQ(back->width, kWidth);
    EXPECT_EQ(back->height, kHeight);
    EXPECT_EQ(back->pixels, pixels) << c.colours << " colours";
    EXPECT_EQ(back->palette, palette) << c.colours << " colours";
    // The .partial name belongs to a write in progress, so after a success only the final name may
    // be left.
    EXPECT_FALSE(fs::exists(dir / ("p" + std::to_string(c.colours) + ".png.partial")));
  }
}

// A good picture is written first and its bytes are kept. Each bad call must then return false,
// fill in the error and leave that picture as it was, even when the call names the same path.
TEST_F(PngFiles, BadArgumentsAndUnwritablePathsAreReported) {
  const std::vector<uint32_t> two{0x000000, 0xFFFFFF};
  const std::vector<uint8_t> four(4, 1);
  const fs::path good = dir / "good.png";
  std::string error;
  ASSERT_TRUE(image::writeIndexedPng(good, 2, 2, four, two, &error)) << error;
  const auto before = fileBytes(good);

  struct Case {
    const char* what;
    fs::path path;
    int width, height;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> palette;
  };
  const std::vector<uint32_t> tooMany(257, 0);
  // The negative size is chosen with care: -2 times -2 is 4, which matches the pixel count, so a
  // check of the product alone would let it through. The very wide picture likewise has the right
  // number of pixels and valid indexes, so that nothing but its width can be refused.
  const std::vector<Case> cases{
      {"a folder that does not exist", dir / "missing" / "x.png", 2, 2, four, two},
      {"a folder in place of the file", dir, 2, 2, four, two},
      {"no pixels", good, 0, 2, {}, two},
      {"negative size", good, -2, -2, four, two},
      {"too few pixels", good, 3, 2, four, two},
      {"an empty palette", good, 2, 2, four, {}},
      {"257 colours", good, 2, 2, four, tooMany},
      {"an index beyond the palette", good, 2, 2, {0, 1, 2, 0}, two},
      // libpng refuses this itself, through its error jump.
      {"wider than libpng allows", good, 1'000'001, 1, std::vector<uint8_t>(1'000'001, 0), two},
  };
  for (const auto& c : cases) {
    // Without the clear, the message of the case before would satisfy the check that this one
    // reports something.
    error.clear();
    EXPECT_FALSE(image::writeIndexedPng(c.path, c.width, c.height, c.pixels, c.palette, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(fileBytes(good), before) << c.what << ": the existing picture is untouched";
    EXPECT_FALSE(fs::exists(dir / "good.png.partial")) << c.what;
  }
  // The error pointer is optional, and a failing call has to cope with null.
  EXPECT_FALSE(image::writeIndexedPng(dir / "missing" / "x.png", 2, 2, four, two, nullptr)) << "no error string needed";
}

// The writer learns that a pixel is beyond the palette from the bits the
// packing gathers (a palette of a power of two colours) or by looking at
// every pixel first (any other size); either way it names the first such
// pixel and writes nothing. The width puts a stray pixel in each part of a
// packed row: 32 pixels a step, 8 a step, and the few left over.
TEST_F(PngFiles, APixelBeyondThePaletteIsNamedAtEveryDepth) {
  struct Case {
    size_t colours;
    uint8_t stray;
  };
  // Several strays fit the bit depth of their palette: 3 among 3 colours fits 2 bits, and 9 among
  // 8 colours or 15 among 12 fits 4 bits. Others, such as 2 among 2 colours or 200 among 16, do
  // not fit and would spill into neighbouring pixels if packed unchecked.
  const std::array<Case, 8> cases{{{2, 2}, {3, 3}, {4, 7}, {8, 9}, {12, 15}, {16, 200}, {32, 40}, {200, 201}}};
  // 77 is 2 x 32 + 8 + 5. Of the columns tried below, 10 falls in the 32-pixel steps (0 to 63), 68
  // in the 8-pixel step (64 to 71) and 75 among the five left over (72 to 76).
  constexpr int kWidth = 77;
  constexpr int kHeight = 9;
  for (const Case& c : cases) {
    for (const int x : {10, 68, 75}) {
      // All entries may be the same colour, since only the size of the palette decides which
      // indexes are valid.
      std::vector<uint32_t> palette(c.colours, 0x123456);
      std::vector<uint8_t> pixels(kWidth * kHeight);
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % c.colours);
      // This is the one invalid index in the picture, in row 5, so the message can name no other
      // pixel.
      pixels[5 * kWidth + x] = c.stray;
      const fs::path file = dir / "stray.png";
      std::string error;
      EXPECT_FALSE(image::writeIndexedPng(file, kWidth, kHeight, pixels, palette, &error))
          << c.colours << " colours, x " << x;
      EXPECT_NE(error.find("pixel (" + std::to_string(x) + ", 5) has colour " + std::to_string(c.stray)),
                std::string::npos)
          << c.colours << " colours: " << error;
      EXPECT_FALSE(fs::exists(file) || fs::exists(dir / "stray.png.partial")) << c.colours << " colours";
    }
  }
}

TEST_F(PngFiles, ReadingSomethingElseIsAnError) {
  std::string error;
  EXPECT_FALSE(image::readIndexedPng(dir / "none.png", &error).has_value());
  EXPECT_NE(error.find("none.png"), std::string::npos) << error;
  const fs::path text = dir / "text.png";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(text) << "not a picture at all";
  error.clear();
  EXPECT_FALSE(image::readIndexedPng(text, &error).has_value());
  EXPECT_FALSE(error.empty());
  // A PNG cut short in its pixel data: libpng's error jump on reading.
  const std::vector<uint32_t> palette{0x000000, 0xFFFFFF, 0xFF0000};
  std::vector<uint8_t> noise;
  // The product wraps modulo 2^32, which is well defined for unsigned numbers, and the remainder
  // keeps the indexes at 0 to 2. Such a scattered pattern compresses poorly, so the image data
  // makes up most of the file and a cut at half its size falls inside that data.
  for (int i = 0; i < 64 * 64; ++i) noise.push_back(static_cast<uint8_t>((i * 2654435761u >> 13) % 3));
  const fs::path whole = dir / "whole.png";
  ASSERT_TRUE(image::writeIndexedPng(whole, 64, 64, noise, palette, &error)) << error;
  auto bytes = fileBytes(whole);
  bytes.resize(bytes.size() / 2);
  const fs::path cut = dir / "cut.png";
  // Written in binary mode so that no byte is translated; the file should differ from the whole
  // one only by its missing end.
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  error.clear();
  EXPECT_FALSE(image::readIndexedPng(cut, &error).has_value());
  EXPECT_FALSE(error.empty());
}

// The IDAT data of a PNG, inflated by zlib (which checks the Adler-32).
std::optional<std::vector<uint8_t>> inflatedRows(const fs::path& p, size_t expected) {
  // PNG allows one zlib stream to be split over several IDAT chunks, so their data is joined in
  // file order before it is inflated. A result of nullopt means that zlib refused the stream or
  // that it holds too much data.
  const auto b = fileBytes(p);
  std::vector<uint8_t> idat;
  for (size_t at = 8; at + 8 <= b.size();) {
    const uint32_t length = be32(b, at);
    if (std::string(b.begin() + static_cast<std::ptrdiff_t>(at + 4), b.begin() + static_cast<std::ptrdiff_t>(at + 8)) ==
        "IDAT")
      idat.insert(idat.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  b.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 12 + length;
  }
  // The spare byte lets a stream that is one byte too long inflate and then differ in size. One
  // that is longer still does not fit, and uncompress reports an error.
  std::vector<uint8_t> rows(expected + 1);
  // In and out: the room in the buffer before the call, the number of bytes produced after it. The
  // resize below uses the second, so a stream that is too short also compares unequal.
  uLongf size = rows.size();
  if (uncompress(rows.data(), &size, idat.data(), idat.size()) != Z_OK) return std::nullopt;
  rows.resize(size);
  return rows;
}

// The rows as a PNG holds them unfiltered, packed here one pixel at a time.
std::vector<uint8_t> packedRows(const std::vector<uint8_t>& pixels, int width, int height, int depth) {
  // Rounded up to whole bytes: 37 pixels at 4 bits are 148 bits, and (148 + 7) / 8 gives 19 bytes.
  const size_t stride = (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8;
  // Each row has one more byte in front, its filter type, and zero there means no filter. A writer
  // that chose another filter would fail the comparison even though libpng could still read its
  // picture.
  std::vector<uint8_t> rows((stride + 1) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + static_cast<size_t>(y) * (stride + 1) + 1;
    for (int x = 0; x < width; ++x) {
      const int bit = x * depth;
      // The leftmost pixel goes into the highest bits. At depth 2, pixel 5 starts at bit 10, so it
      // lands in byte 1 shifted left by 8 - 2 - 2 = 4. The index must be less than 2 to the power
      // of depth, or it would run into the pixels beside it.
      row[bit / 8] =
          static_cast<uint8_t>(row[bit / 8] | pixels[static_cast<size_t>(y * width + x)] << (8 - depth - bit % 8));
    }
  }
  return rows;
}

// The writer packs rows a word at a time and deflates them with matches at
// a few distances (runs, tiles, the row above); pictures built to hit each
// of those, at every bit depth and at widths that end rows in a partial
// word or byte, come back pixel for pixel through libpng, and their
// inflated rows are the rows packed one pixel at a time.
TEST_F(PngFiles, ScreenLikePicturesReadBackExactly) {
  struct Shape {
    const char* name;
    int width, height;
  };
  // In the very wide shape at 256 colours, the row above lies 70,002 bytes back, filter byte
  // included. Deflate reaches back at most 32,768 bytes, so the writer must not use a match at
  // that distance.
  const std::array<Shape, 5> shapes{{{"a VGA screen", 640, 480},
                                     {"a Hercules screen", 720, 348},
                                     {"an odd width", 37, 29},
                                     {"narrower than a word", 5, 9},
                                     {"very wide (rows up to 70 KB apart)", 70'001, 3}}};
  enum class Kind { Noise, Runs, Tiles, RepeatedRows, OneColour };
  struct Content {
    const char* name;
    Kind kind;
  };
  const std::array<Content, 5> contents{{{"noise", Kind::Noise},
                                         {"runs across rows", Kind::Runs},
                                         {"an 8 x 8 tile with boxes", Kind::Tiles},
                                         {"rows like the row above", Kind::RepeatedRows},
                                         {"one colour", Kind::OneColour}}};
  // The standard fixes the output of mt19937, and the code takes remainders instead of using a
  // distribution, whose results may differ between libraries. All cases draw from this one
  // generator, so adding or moving a case changes the pictures after it.
  std::mt19937 random(20240611);
  // One palette size for each bit depth: 1, 2, 4 and 8. Being powers of two, they make each value
  // that fits the depth a valid index.
  for (const size_t colours : {size_t{2}, size_t{4}, size_t{16}, size_t{256}}) {
    std::vector<uint32_t> palette;
    for (size_t i = 0; i < colours; ++i) palette.push_back(static_cast<uint32_t>(i * 0x0A0B0C) & 0xFFFFFF);
    for (const Shape& shape : shapes) {
      for (const Content& content : contents) {
        const auto count = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
        std::vector<uint8_t> pixels(count);
        auto colour = [&] { return static_cast<uint8_t>(random() % colours); };
        switch (content.kind) {
          case Kind::Noise:
            for (auto& p : pixels) p = colour();
            break;
          case Kind::Runs:
            for (size_t i = 0; i < count;) {
              // Runs are 1 to 700 pixels long, cut off at the end of the picture. They ignore row
              // ends, and the longer ones can exceed the 258 bytes that a single deflate match may
              // cover.
              const size_t run = std::min(count - i, size_t{1} + random() % 700);
              std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(i), run, colour());
              i += run;
            }
            break;
          case Kind::Tiles: {
            std::array<uint8_t, 64> tile{};
            for (auto& t : tile) t = colour();
            for (size_t i = 0; i < count; ++i) {
              const size_t x = i % static_cast<size_t>(shape.width), y = i / static_cast<size_t>(shape.width);
              pixels[i] = tile[(y % 8) * 8 + x % 8];
            }
            // The boxes break up the tiling, so matches at the tile's distance must stop and start
            // again at places that are not multiples of eight. They begin inside the picture and
            // are clipped at its right and bottom edges.
            for (int box = 0; box < 6; ++box) {
              const int x0 = static_cast<int>(random() % static_cast<unsigned>(shape.width));
              const int y0 = static_cast<int>(random() % static_cast<unsigned>(shape.height));
              const uint8_t c = colour();
              for (int y = y0; y < std::min(shape.height, y0 + 40); ++y) {
                for (int x = x0; x < std::min(shape.width, x0 + 90); ++x)
                  pixels[static_cast<size_t>(y * shape.width + x)] = c;
              }
            }
            break;
          }
          case Kind::RepeatedRows:
            for (int x = 0; x < shape.width; ++x) pixels[static_cast<size_t>(x)] = colour();
            // Rows are built from the top down, each from the finished one above, with up to three
            // pixels changed. The changes therefore carry on downwards, and neighbouring rows stay
            // nearly equal.
            for (int y = 1; y < shape.height; ++y) {
              std::copy_n(pixels.begin() + (y - 1) * shape.width, shape.width, pixels.begin() + y * shape.width);
              for (int k = 0; k < 3; ++k)
                pixels[static_cast<size_t>(y * shape.width) + random() % static_cast<unsigned>(shape.width)] = colour();
            }
            break;
          // The highest index sets all the bits of a pixel at each depth: 1, 3, 15 and 255.
          case Kind::OneColour: std::fill(pixels.begin(), pixels.end(), static_cast<uint8_t>(colours - 1)); break;
        }
        const std::string what = std::to_string(colours) + " colours, " + shape.name + ", " + content.name;
        // The same name serves all the pictures, so each write after the first also has to replace
        // an existing file.
        const fs::path file = dir / "picture.png";
        std::string error;
        ASSERT_TRUE(image::writeIndexedPng(file, shape.width, shape.height, pixels, palette, &error))
            << what << ": " << error;
        const auto back = image::readIndexedPng(file, &error);
        ASSERT_TRUE(back.has_value()) << what << ": " << error;
        EXPECT_EQ(back->pixels, pixels) << what;
        EXPECT_EQ(back->palette, palette) << what;
        const int depth = image::indexedBitDepth(colours);
        const std::vector<uint8_t> expected = packedRows(pixels, shape.width, shape.height, depth);
        const auto rows = inflatedRows(file, expected.size());
        ASSERT_TRUE(rows.has_value()) << what << ": zlib does not inflate the image data";
        // This sees what reading back cannot: the unused bits at the end of a row, which are zero
        // in the expected rows. Comparing inside EXPECT_TRUE also keeps a failure from printing
        // the rows themselves.
        EXPECT_TRUE(*rows == expected) << what;
      }
    }
  }
}

using GraphicsPng = TempDir;

TEST_F(GraphicsPng, ThePaletteIsTrimmedToTheModesColours) {
  struct Case {
    int mode;
    int width, height;
    size_t colours;
  };
  const std::array<Case, 8> cases{{{1, 320, 200, 4},
                                   {2, 640, 200, 2},
                                   {3, 720, 348, 2},
                                   {9, 640, 350, 16},
                                   {10, 640, 350, 4},
                                   {11, 640, 480, 2},
                                   {12, 640, 480, 16},
                                   {13, 320, 200, 256}}};
  for (const auto& c : cases) {
    pc::GraphicsSurface surface;
    surface.mode = c.mode;
    surface.width = c.width;
    surface.height = c.height;
    // The whole palette is filled whatever the mode. Mode 1 must then keep entries 0 to 3 and drop
    // the rest, and a writer that kept them all would also need a greater bit depth.
    for (size_t i = 0; i < surface.palette.size(); ++i)
      surface.palette[i] = static_cast<uint32_t>(0x030201 * i) & 0xFFFFFF;
    std::vector<uint8_t> pixels(static_cast<size_t>(c.width * c.height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 7) % c.colours);
    // The surface only refers to the pixels, so the vector has to live until the picture is
    // written.
    surface.pixels = pixels;
    const fs::path file = dir / ("mode" + std::to_string(c.mode) + ".png");
    std::string error;
    ASSERT_TRUE(image::writeGraphicsPng(file, surface, &error)) << "mode " << c.mode << ": " << error;
    const auto back = image::readIndexedPng(file, &error);
    ASSERT_TRUE(back.has_value()) << "mode " << c.mode << ": " << error;
    EXPECT_EQ(back->width, c.width) << "mode " << c.mode;
    EXPECT_EQ(back->height, c.height) << "mode " << c.mode;
    EXPECT_EQ(back->pixels, pixels) << "mode " << c.mode;
    // An ASSERT, because the loop below indexes the palette that was read back up to this size.
    ASSERT_EQ(back->palette.size(), c.colours) << "mode " << c.mode;
    for (size_t i = 0; i < c.colours; ++i)
      EXPECT_EQ(back->palette[i], surface.palette[i]) << "mode " << c.mode << " colour " << i;
    EXPECT_EQ(headerOf(file).bitDepth, image::indexedBitDepth(c.colours)) << "mode " << c.mode;
  }
}

TEST_F(GraphicsPng, UnknownModesAndStrayColoursAreErrors) {
  std::vector<uint8_t> pixels(16 * 4, 0);
  pc::GraphicsSurface surface;
  surface.width = 16;
  surface.height = 4;
  surface.pixels = pixels;
  std::string error;
  surface.mode = 7;
  EXPECT_FALSE(image::writeGraphicsPng(dir / "seven.png", surface, &error));
  EXPECT_NE(error.find("mode 7"), std::string::npos) << error;
  // The mode is valid from here on, so the failures that follow come from the pixels.
  surface.mode = 2;
  pixels[5] = 3;  // colour 3 on a two-colour screen
  surface.pixels = pixels;
  error.clear();
  EXPECT_FALSE(image::writeGraphicsPng(dir / "stray.png", surface, &error));
  EXPECT_FALSE(error.empty());
  surface.pixels = std::span<const uint8_t>(pixels).first(10);
  EXPECT_FALSE(image::writeGraphicsPng(dir / "short.png", surface, &error)) << "fewer pixels than the size";
  EXPECT_FALSE(fs::exists(dir / "seven.png") || fs::exists(dir / "stray.png") || fs::exists(dir / "short.png"));
}

// A text view over a buffer of our own, on one of the adapters.
struct Screen {
  // Fills a screen with blanks in attribute 0x07, grey on black. A cell is two bytes, the
  // character code at the even offset and its attribute at the odd one, as in the adapter's text
  // memory.
  explicit Screen(pc::AdapterKind kind, int columns = 80, int rows = 25)
      : cells(static_cast<size_t>(columns * rows * 2), 0) {
    for (size_t i = 1; i < cells.size(); i += 2) cells[i] = 0x07;
    for (size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ';
    view.columns = columns;
    view.rows = rows;
    view.adapter = &pc::adapterProfile(kind);
    // The view refers to cells and does not copy them, which is why a later put shows in the next
    // picture. A copy of a Screen would still have its view on the cells of the first one.
    view.cells = cells;
  }
  // Row 3, column 10 on 80 columns is cell 250, so the code goes to byte 500 and the attribute to
  // byte 501. Nothing checks the range; the caller must stay on the screen.
  void put(int row, int column, uint8_t code, uint8_t attribute) {
    cells[static_cast<size_t>((row * view.columns + column) * 2)] = code;
    cells[static_cast<size_t>((row * view.columns + column) * 2 + 1)] = attribute;
  }
  std::vector<uint8_t> cells;
  pc::TextView view;
};

// Compares one cell of a picture with the glyph drawn in two colours, and
// says where the first difference is.
::testing::AssertionResult cellShows(const image::IndexedImage& img, const pc::AdapterProfile& a, int row, int column,
                                     uint8_t code, uint8_t fg, uint8_t bg) {
  // The colours compared are palette indexes, not RGB values: 0 to 15 on a colour adapter, 0 to 2
  // on a monochrome one.
  for (int y = 0; y < a.cellHeight; ++y) {
    const uint16_t bits = pc::glyphRow(a.cellWidth, a.cellHeight, code, y);
    for (int x = 0; x < a.cellWidth; ++x) {
      // The highest bit of a glyph row is its leftmost pixel: in a nine-pixel cell, x = 0 tests
      // bit 8 and x = 8 tests bit 0.
      const bool lit = ((bits >> (a.cellWidth - 1 - x)) & 1) != 0;
      const uint8_t want = lit ? fg : bg;
      const uint8_t got = img.at(column * a.cellWidth + x, row * a.cellHeight + y);
      if (got != want) {
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " pixel " << x << "," << y
                                             << ": colour " << int{got} << ", expected " << int{want};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult rowIs(const image::IndexedImage& img, const pc::AdapterProfile& a, int row, int column,
                                 int y, uint8_t colour) {
  // Checks one pixel row of a cell for a single colour across its full width. It serves for
  // underlines and cursor lines, which are drawn without regard to the glyph's shape.
  for (int x = 0; x < a.cellWidth; ++x) {
    const uint8_t got = img.at(column * a.cellWidth + x, row * a.cellHeight + y);
    if (got != colour) {
      return ::testing::AssertionFailure() << "cell " << row << "," << column << " row " << y << " pixel " << x
                                           << ": colour " << int{got} << ", expected " << int{colour};
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(TextRender, PicturesHaveTheAdaptersCellSize) {
  struct Case {
    pc::AdapterKind kind;
    int width, height;
    size_t colours;
  };
  // The sizes are 80 columns and 25 rows times the cell: 720 x 350 comes from cells of 9 x 14, and
  // 640 x 400 from 8 x 16. Monochrome pictures carry three colours: black, normal and bright.
  const std::array<Case, 8> cases{{{pc::AdapterKind::Mda, 720, 350, 3},
                                   {pc::AdapterKind::Hercules, 720, 350, 3},
                                   {pc::AdapterKind::Cga, 640, 200, 16},
                                   {pc::AdapterKind::EgaMono, 720, 350, 3},
                                   {pc::AdapterKind::Ega, 640, 350, 16},
                                   {pc::AdapterKind::VgaMono, 640, 400, 3},
                                   {pc::AdapterKind::Vga, 640, 400, 16},
                                   {pc::AdapterKind::Mcga, 640, 400, 16}}};
  for (const auto& c : cases) {
    Screen s(c.kind);
    const auto img = image::renderTextScreen(s.view);
    const std::string name(s.view.adapter->name);
    EXPECT_EQ(img.width, c.width) << name;
    EXPECT_EQ(img.height, c.height) << name;
    EXPECT_EQ(img.palette.size(), c.colours) << name;
    EXPECT_EQ(img.pixels.size(), static_cast<size_t>(c.width * c.height)) << name;
  }
  Screen small(pc::AdapterKind::Cga, 40, 25);
  EXPECT_EQ(image::renderTextScreen(small.view).width, 320) << "40 columns";
}

TEST(TextRender, ColourCellsShowTheGlyphInTheirColoursAtTheirPlace) {
  for (auto kind : {pc::AdapterKind::Cga, pc::AdapterKind::Ega, pc::AdapterKind::Vga}) {
    Screen s(kind);
    s.put(3, 10, 'A', 0x1E);   // yellow on blue
    s.put(3, 11, 0xC4, 0x4F);  // white line on red
    s.put(24, 79, 'g', 0x70);  // black on grey in the last cell
    s.put(0, 0, 0xDB, 0xF9);   // blinking light blue on grey: bit 7 blinks, bits 4-6 are the background
    const auto img = image::renderTextScreen(s.view);
    const auto& a = *s.view.adapter;
    const std::string name(a.name);
    EXPECT_EQ(img.palette, std::vector<uint32_t>(pc::kCgaColours.begin(), pc::kCgaColours.end())) << name;
    EXPECT_TRUE(cellShows(img, a, 3, 10, 'A', 14, 1)) << name;
    EXPECT_TRUE(cellShows(img, a, 3, 11, 0xC4, 15, 4)) << name;
    EXPECT_TRUE(cellShows(img, a, 24, 79, 'g', 0, 7)) << name;
    EXPECT_TRUE(cellShows(img, a, 3, 9, ' ', 7, 0)) << name << ": the blank cell before";
    // Attribute 0xF9 splits into foreground 9, background 7 and the blink bit. Reading the high
    // four bits as the background would give 15.
    EXPECT_TRUE(cellShows(img, a, 0, 0, 0xDB, 9, 7)) << name << ": blink visible by default";
    image::RenderOptions hidden;
    hidden.blinkVisible = false;
    const auto other = image::renderTextScreen(s.view, hidden);
    EXPECT_TRUE(cellShows(other, a, 0, 0, ' ', 9, 7)) << name << ": the hidden phase shows only the background";
    EXPECT_TRUE(cellShows(other, a, 3, 10, 'A', 14, 1)) << name << ": cells that do not blink stay";
  }
}

TEST(TextRender, MonochromeCellsUnderlineReverseAndBright) {
  for (auto kind : {pc::AdapterKind::Mda, pc::AdapterKind::Hercules, pc::AdapterKind::EgaMono}) {
    Screen s(kind);
    s.put(1, 1, 'A', 0x07);   // normal
    s.put(1, 2, 'A', 0x0F);   // bright
    s.put(1, 3, 'A', 0x70);   // reverse
    s.put(1, 4, 'A', 0x01);   // underlined
    s.put(1, 5, 'A', 0x09);   // bright underlined
    s.put(1, 6, 'A', 0x81);   // blinking underlined
    s.put(1, 7, 0xC4, 0x07);  // a line that reaches the ninth column
    const auto img = image::renderTextScreen(s.view);
    const auto& a = *s.view.adapter;
    const std::string name(a.name);
    EXPECT_EQ(img.palette, (std::vector<uint32_t>{0x000000, 0xAAAAAA, 0xFFFFFF})) << name;
    // The second row from the bottom, row 12 of a 14-row cell.
    const int underline = a.cellHeight - 2;
    // If the letter had pixels of its own in this row, the checks below could not tell them from
    // an underline.
    ASSERT_EQ(pc::glyphRow(a.cellWidth, a.cellHeight, 'A', underline), 0) << "the underline row of 'A' is empty";
    EXPECT_TRUE(cellShows(img, a, 1, 1, 'A', 1, 0)) << name;
    EXPECT_TRUE(cellShows(img, a, 1, 2, 'A', 2, 0)) << name;
    // Attribute 0x70 swaps the two: a black glyph, index 0, on a background of normal brightness,
    // index 1.
    EXPECT_TRUE(cellShows(img, a, 1, 3, 'A', 0, 1)) << name;
    EXPECT_TRUE(rowIs(img, a, 1, 4, underline, 1)) << name;
    EXPECT_TRUE(rowIs(img, a, 1, 5, underline, 2)) << name;
    EXPECT_TRUE(rowIs(img, a, 1, 1, underline, 0)) << name << ": no underline on a normal cell";
    EXPECT_TRUE(rowIs(img, a, 1, 4, underline + 1, 0)) << name << ": only the one row";
    EXPECT_TRUE(rowIs(img, a, 1, 6, underline, 1)) << name << ": blink visible";
    EXPECT_EQ(img.at(1 * a.cellWidth + 8, 1 * a.cellHeight + 3), 0)
        << name << ": the ninth column of a letter is blank";
    int lineRow = -1;
    // Finds the row of the line in the eight-pixel glyph, so the search does not depend on the
    // ninth column, which is what the check after it is about.
    for (int y = 0; y < a.cellHeight; ++y) {
      if (pc::glyphRow(8, a.cellHeight, 0xC4, y) != 0) lineRow = y;
    }
    EXPECT_TRUE(rowIs(img, a, 1, 7, lineRow, 1)) << name << ": the line runs through all nine columns";
    image::RenderOptions hidden;
    hidden.blinkVisible = false;
    const auto other = image::renderTextScreen(s.view, hidden);
    EXPECT_TRUE(cellShows(other, a, 1, 6, ' ', 1, 0)) << name << ": the hidden phase takes the underline too";
  }
}

TEST(TextRender, CursorOnlyWhenAskedAndVisible) {
  struct Case {
    pc::AdapterKind kind;
    uint8_t start, end;
    int first, last;  // pixel rows covered; first > last for none
  };
  // The cursor lines are not always pixel rows. On the VGA's 16-row cell, line n covers rows 2n
  // and 2n + 1 in these cases, so 6-7 becomes 12 to 15; on the CGA and MDA the numbers are used as
  // they are. A start after the end, as in 7-2, shows no cursor.
  const std::array<Case, 7> cases{{
      {pc::AdapterKind::Vga, 6, 7, 12, 15},
      {pc::AdapterKind::Vga, 0, 7, 0, 15},
      {pc::AdapterKind::Cga, 6, 7, 6, 7},
      {pc::AdapterKind::Ega, 6, 7, 10, 13},
      {pc::AdapterKind::Mda, 11, 12, 11, 12},
      {pc::AdapterKind::Mda, 0, 13, 0, 13},
      {pc::AdapterKind::Vga, 7, 2, 1, 0},
  }};
  for (const auto& c : cases) {
    Screen s(c.kind);
    s.view.cursorRow = 2;
    s.view.cursorColumn = 5;
    s.view.cursorStart = c.start;
    s.view.cursorEnd = c.end;
    s.view.cursorVisible = true;
    const auto& a = *s.view.adapter;
    const std::string what = std::string(a.name) + " lines " + std::to_string(c.start) + "-" + std::to_string(c.end);
    // The cursor takes the foreground of the cell below it, here that of attribute 0x07: index 1
    // in the monochrome palette, 7 in the colour one.
    const uint8_t fg = a.monochromeDisplay ? 1 : 7;
    EXPECT_TRUE(cellShows(image::renderTextScreen(s.view), a, 2, 5, ' ', fg, 0)) << what << ": no cursor by default";
    image::RenderOptions withCursor;
    withCursor.drawCursor = true;
    const auto img = image::renderTextScreen(s.view, withCursor);
    for (int y = 0; y < a.cellHeight; ++y) {
      const bool covered = y >= c.first && y <= c.last;
      // The cell holds a blank, so each of its rows is either all cursor or all background.
      EXPECT_TRUE(rowIs(img, a, 2, 5, y, covered ? fg : 0)) << what << ", row " << y;
    }
    // The option alone is not enough: the view must have its cursor switched on too.
    s.view.cursorVisible = false;
    EXPECT_TRUE(cellShows(image::renderTextScreen(s.view, withCursor), a, 2, 5, ' ', fg, 0))
        << what << ": hidden cursor";
  }
}

TEST(TextRender, PointerOverlayUsesTheDriversTextCursor) {
  Screen s(pc::AdapterKind::Vga);
  s.put(4, 20, 'A', 0x07);
  pc::MouseDriver driver;  // default masks: keep the character, invert the colours
  // The word has the attribute in its high byte and the character in its low one. Inverting the
  // colours turns 0x07 into 0x70 and leaves 0x41, the 'A', which is why the picture is expected to
  // show index 0 on 7.
  ASSERT_EQ(driver.applyTextCursor(0x0741), 0x7041);
  EXPECT_TRUE(cellShows(image::renderTextScreen(s.view), *s.view.adapter, 4, 20, 'A', 7, 0)) << "off by default";
  image::RenderOptions withPointer;
  // The overlay holds the row, the column and the driver's address, so the driver must outlive the
  // rendering.
  withPointer.pointer = image::PointerOverlay{4, 20, &driver};
  const auto img = image::renderTextScreen(s.view, withPointer);
  EXPECT_TRUE(cellShows(img, *s.view.adapter, 4, 20, 'A', 0, 7));
  EXPECT_TRUE(cellShows(img, *s.view.adapter, 4, 21, ' ', 7, 0)) << "only the one cell";
  // Row 25 is the first one below a 25-row screen, whose last row is 24.
  withPointer.pointer = image::PointerOverlay{25, 0, &driver};
  EXPECT_EQ(image::renderTextScreen(s.view, withPointer).pixels, image::renderTextScreen(s.view).pixels)
      << "a pointer off the screen draws nothing";
}

TEST(TextRender, ViewsThatCannotBeDrawnGiveAnEmptyPicture) {
  Screen s(pc::AdapterKind::Vga);
  pc::TextView noAdapter = s.view;
  noAdapter.adapter = nullptr;
  EXPECT_EQ(image::renderTextScreen(noAdapter).width, 0);
  pc::TextView shortCells = s.view;
  // A full screen of 80 x 25 needs 4,000 bytes; with only 100, drawing it would read past the end
  // of the cells.
  shortCells.cells = std::span<const uint8_t>(s.cells).first(100);
  EXPECT_EQ(image::renderTextScreen(shortCells).width, 0);
  std::string error;
  const test_support::ScratchDir scratch{"sk-image"};
  // The renderer marks a failure only by a width of 0. The file writer has to turn that into false
  // and a message, and must not leave a file behind.
  EXPECT_FALSE(image::writeTextScreenPng(scratch / "never.png", shortCells, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(scratch / "never.png"));
}

using TextPng = TempDir;

// The dump picture of a machine's screen: what video memory holds, in the
// adapter's cells, blinking cells visible, no cursor.
TEST_F(TextPng, TheDumpPictureShowsTheMachinesScreen) {
  for (auto kind : {pc::AdapterKind::Vga, pc::AdapterKind::Mda}) {
    pc::NullHost host;
    pc::MachineConfig config;
    config.adapter = kind;
    pc::Machine machine(config, host);
    const uint32_t page = machine.textPageAddress(0);
    // Row 2, column 3 is cell 163, so the code lies 326 bytes into the page and its attribute at
    // 327.
    machine.memory().write8(page + (2 * 80 + 3) * 2, 'Z');
    machine.memory().write8(page + (2 * 80 + 3) * 2 + 1, 0x8F);  // blinking bright white
    const auto view = machine.textView();
    // If the machine's cursor were off, the last check below would compare two equal pictures and
    // could not show that the dump leaves the cursor out.
    ASSERT_TRUE(view.cursorVisible);
    const fs::path file = dir / "screen.png";
    std::string error;
    ASSERT_TRUE(image::writeTextScreenPng(file, view, &error)) << error;
    const auto back = image::readIndexedPng(file, &error);
    ASSERT_TRUE(back.has_value()) << error;
    const auto& a = machine.adapter();
    const std::string name(a.name);
    EXPECT_EQ(back->width, 80 * a.cellWidth) << name;
    EXPECT_EQ(back->height, 25 * a.cellHeight) << name;
    // Three monochrome colours need 2 bits, sixteen need 4.
    EXPECT_EQ(headerOf(file).bitDepth, a.monochromeDisplay ? 2 : 4) << name;
    const uint8_t bright = a.monochromeDisplay ? 2 : 15;
    EXPECT_TRUE(cellShows(*back, a, 2, 3, 'Z', bright, 0)) << name;
    image::RenderOptions withCursor;
    withCursor.drawCursor = true;
    EXPECT_EQ(back->pixels, image::renderTextScreen(view).pixels) << name;
    EXPECT_NE(back->pixels, image::renderTextScreen(view, withCursor).pixels) << name << ": no cursor in the dump";
  }
}

}  // namespace
