#include "platform/frontends/image/png_writer.hpp"

#include <png.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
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

// Palette sizes up to which the smaller bit depths suffice.
constexpr size_t kOneBitColours = 2;
constexpr size_t kTwoBitColours = 4;
constexpr size_t kFourBitColours = 16;

// libpng reads the pictures back. It reports errors through a callback
// that must not return; it jumps back to the setjmp in the routine that
// called libpng. The message is kept in this plain struct, so that nothing
// with a destructor lives in the frames the jump leaves.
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

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

// --- the encoder ---------------------------------------------------------
//
// Screens are written at every prompt with --pictures and --dump-prompts,
// so the encoder is built for them: long runs of one colour, rows like the
// row above, tiles that repeat every few bytes. The rows are packed to the
// bit depth with filter type 0 and deflated in one block of the fixed
// Huffman codes, each byte either a literal or the greedy longest match at
// one of three distances: the byte before (runs), one tile width before
// (the paint tiles, 8 pixels wide) and one row before. That takes a tenth
// of the time of zlib's fastest level, for files a third larger.

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourTypePalette = 3;
constexpr uint8_t kFilterNone = 0;
constexpr auto kMaxSide = static_cast<uint32_t>(kMaxPngSide);
constexpr size_t kChunkOverhead = 12;  // length, type, CRC
constexpr size_t kHeaderLength = 13;

// Eight bytes as a word whose lowest byte is the first, and four bytes
// stored so, whatever the machine's byte order.
uint64_t littleEndian64(const uint8_t* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}
void storeLittleEndian32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  std::memcpy(p, &v, sizeof v);
}

// Packs one row of one-byte indices (each below 2^depth) into the bit
// depth, the leftmost pixel in the high bits. Eight pixels at a time are
// combined in a 64-bit word (byte k of the word is pixel k). Returns the
// bits of all the row's pixels ORed together, for the caller's check that
// they are all in the palette (a pixel beyond the depth packs to garbage,
// and the caller then writes nothing).
uint8_t packRow(const uint8_t* in, size_t width, int depth, uint8_t* out) {
  constexpr size_t kWord = 8;
  size_t x = 0;
  uint64_t any = 0;
  auto load = [&in, &any](size_t at) {
    const uint64_t v = littleEndian64(in + at);
    any |= v;
    return v;
  };
  switch (depth) {
    case 1:
      // The multiplication moves bit 0 of byte k to bit 63 - k, each to a
      // bit of its own, so nothing carries.
      for (; x + kWord <= width; x += kWord) *out++ = static_cast<uint8_t>((load(x) * 0x8040201008040201ULL) >> 56);
      break;
    case 2:
      for (; x + kWord <= width; x += kWord) {
        const uint64_t v = load(x);
        const uint64_t pairs = ((v & 0x00FF00FF00FF00FFULL) << 2) | ((v >> 8) & 0x00FF00FF00FF00FFULL);
        const uint64_t quads = ((pairs & 0x0000FFFF0000FFFFULL) << 4) | ((pairs >> 16) & 0x0000FFFF0000FFFFULL);
        *out++ = static_cast<uint8_t>(quads);
        *out++ = static_cast<uint8_t>(quads >> 32);
      }
      break;
    case 4: {
#if defined(__SSE2__)
      // 32 pixels at a time: each 16-bit lane holds a pair, which becomes
      // one byte (first pixel high), and two registers of pairs pack into
      // one of bytes.
      __m128i seen = _mm_setzero_si128();
      for (constexpr size_t kBlock = 32; x + kBlock <= width; x += kBlock) {
        const __m128i lowByte = _mm_set1_epi16(0x00FF);
        auto pairs = [&](size_t at) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
          seen = _mm_or_si128(seen, v);
          return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, lowByte), 4), _mm_srli_epi16(v, kByteDepth));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs(x), pairs(x + kBlock / 2)));
        out += kBlock / 2;
      }
      uint64_t seenBits = 0;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&seenBits), _mm_or_si128(seen, _mm_unpackhi_epi64(seen, seen)));
      any |= seenBits;
#endif
      for (; x + kWord <= width; x += kWord) {
        const uint64_t v = load(x);
        const uint64_t pairs = ((v & 0x00FF00FF00FF00FFULL) << 4) | ((v >> 8) & 0x00FF00FF00FF00FFULL);
        const auto four = static_cast<uint32_t>((pairs & 0xFF) | ((pairs >> 8) & 0xFF00) | ((pairs >> 16) & 0xFF0000) |
                                                ((pairs >> 24) & 0xFF000000));
        storeLittleEndian32(out, four);
        out += sizeof four;
      }
      break;
    }
    default:
      std::memcpy(out, in, width);
      for (; x + kWord <= width; x += kWord) load(x);
      for (; x < width; ++x) any |= in[x];
      break;
  }
  // The rest of the row, and the unused low bits of its last byte as 0.
  const int perByte = kByteDepth / depth;
  for (; x < width; x += static_cast<size_t>(perByte)) {
    unsigned byte = 0;
    for (int k = 0; k < perByte; ++k) {
      const unsigned pixel = x + static_cast<size_t>(k) < width ? in[x + static_cast<size_t>(k)] : 0U;
      any |= pixel;
      byte |= pixel << (kByteDepth - depth * (k + 1));
    }
    *out++ = static_cast<uint8_t>(byte);
  }
  for (int shift = 32; shift >= kByteDepth; shift /= 2) any |= any >> shift;
  return static_cast<uint8_t>(any);
}

// The Adler-32 checksum of the zlib stream. zlib's own takes a byte at a
// time; this one sums 16 bytes at a time with SSE2 where there is SSE2.
uint32_t adler32Of(const uint8_t* data, size_t length) {
  constexpr uint32_t kBase = 65521;
#if defined(__SSE2__)
  // Within a block of at most kBlock bytes neither sum can pass 2^32.
  constexpr size_t kLanes = 16;
  constexpr size_t kBlock = 5552 / kLanes * kLanes;
  uint64_t s1 = 1;
  uint64_t s2 = 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsHigh = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsLow = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (length >= kLanes) {
    const size_t block = std::min(length, kBlock) / kLanes * kLanes;
    __m128i sums = zero;      // the bytes, two 64-bit lanes
    __m128i before = zero;    // the byte sums before each group of 16, summed
    __m128i weighted = zero;  // each byte times its distance from the group's end
    for (size_t i = 0; i < block; i += kLanes) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      before = _mm_add_epi32(before, sums);
      sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsHigh));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsLow));
    }
    alignas(16) std::array<uint32_t, 4> a{}, b{}, c{};
    _mm_store_si128(reinterpret_cast<__m128i*>(a.data()), sums);
    _mm_store_si128(reinterpret_cast<__m128i*>(b.data()), before);
    _mm_store_si128(reinterpret_cast<__m128i*>(c.data()), weighted);
    const uint64_t byteSum = uint64_t{a[0]} + a[2];
    s2 += s1 * block + kLanes * (uint64_t{b[0]} + b[2]) + uint64_t{c[0]} + c[1] + c[2] + c[3];
    s1 += byteSum;
    s1 %= kBase;
    s2 %= kBase;
    data += block;
    length -= block;
  }
  for (size_t i = 0; i < length; ++i) {
    s1 += data[i];
    s2 += s1;
  }
  return static_cast<uint32_t>(((s2 % kBase) << 16) | (s1 % kBase));
#else
  (void)kBase;
  return static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(length)));
#endif
}

// A code as it goes into the stream: the bits to write, lowest first, and
// how many.
struct Code {
  uint32_t bits = 0;
  int length = 0;
};

constexpr uint32_t reversed(uint32_t code, int length) {
  uint32_t r = 0;
  for (int i = 0; i < length; ++i) {
    r = (r << 1) | (code & 1);
    code >>= 1;
  }
  return r;
}

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kEndOfBlock = 256;
constexpr int kLengthSymbols = 29;
constexpr int kDistanceSymbols = 30;
constexpr int kDistanceCodeLength = 5;
constexpr std::array<int, kLengthSymbols> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, kLengthSymbols> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, kDistanceSymbols> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, kDistanceSymbols> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kMaxDistance = 32768;

// The fixed Huffman code of a literal/length symbol (0 to 287).
constexpr Code fixedCode(int symbol) {
  constexpr int kNineBitsFrom = 144;
  constexpr int kSevenBitsFrom = 256;
  constexpr int kEightBitsAgainFrom = 280;
  if (symbol < kNineBitsFrom) return {reversed(0x30 + symbol, 8), 8};
  if (symbol < kSevenBitsFrom) return {reversed(0x190 + symbol - kNineBitsFrom, 9), 9};
  if (symbol < kEightBitsAgainFrom) return {reversed(symbol - kSevenBitsFrom, 7), 7};
  return {reversed(0xC0 + symbol - kEightBitsAgainFrom, 8), 8};
}

struct FixedCodes {
  std::array<Code, 256> literal{};
  std::array<Code, kMaxMatch + 1> length{};  // with the length's extra bits
  Code end;
  constexpr FixedCodes() {
    for (int b = 0; b < 256; ++b) literal[static_cast<size_t>(b)] = fixedCode(b);
    for (int n = kMinMatch; n <= kMaxMatch; ++n) {
      int c = kLengthSymbols - 1;
      while (kLengthBase[static_cast<size_t>(c)] > n) --c;
      const Code symbol = fixedCode(kEndOfBlock + 1 + c);
      length[static_cast<size_t>(n)] = {
          symbol.bits | (static_cast<uint32_t>(n - kLengthBase[static_cast<size_t>(c)]) << symbol.length),
          symbol.length + kLengthExtra[static_cast<size_t>(c)]};
    }
    end = fixedCode(kEndOfBlock);
  }
};
constexpr FixedCodes kFixed;

Code distanceCode(int distance) {
  int c = kDistanceSymbols - 1;
  while (kDistanceBase[static_cast<size_t>(c)] > distance) --c;
  return {reversed(static_cast<uint32_t>(c), kDistanceCodeLength) |
              (static_cast<uint32_t>(distance - kDistanceBase[static_cast<size_t>(c)]) << kDistanceCodeLength),
          kDistanceCodeLength + kDistanceExtra[static_cast<size_t>(c)]};
}

// Bits into a byte buffer that has room for them, lowest bit first.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  void put(Code c) {
    pending_ |= uint64_t{c.bits} << count_;
    count_ += c.length;
    if (count_ >= 32) {
      storeLittleEndian32(out_, static_cast<uint32_t>(pending_));
      out_ += sizeof(uint32_t);
      pending_ >>= 32;
      count_ -= 32;
    }
  }
  // Writes the last partial byte; returns the end of what was written.
  uint8_t* finish() {
    for (; count_ > 0; count_ -= kByteDepth) {
      *out_++ = static_cast<uint8_t>(pending_);
      pending_ >>= kByteDepth;
    }
    return out_;
  }

 private:
  uint8_t* out_;
  uint64_t pending_ = 0;
  int count_ = 0;
};

// How many bytes from a match those from b, at most `most`: sixteen at a
// time with SSE2, then eight.
size_t matchLength(const uint8_t* a, const uint8_t* b, size_t most) {
  size_t n = 0;
#if defined(__SSE2__)
  constexpr size_t kLanes = 16;
  constexpr unsigned kAllLanes = 0xFFFF;
  for (; n + kLanes <= most; n += kLanes) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
    const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    if (same != kAllLanes) return n + static_cast<size_t>(std::countr_one(same));
  }
#endif
  for (; n + sizeof(uint64_t) <= most; n += sizeof(uint64_t)) {
    const uint64_t x = littleEndian64(a + n);
    const uint64_t y = littleEndian64(b + n);
    if (x != y) return n + static_cast<size_t>(std::countr_zero(x ^ y)) / kByteDepth;
  }
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

// Bytes appended to a buffer the caller has made large enough.
struct ByteSink {
  uint8_t* data;
  size_t size = 0;
  void put(uint8_t b) { data[size++] = b; }
  void put(const uint8_t* from, size_t n) {
    std::memcpy(data + size, from, n);
    size += n;
  }
  void putBigEndian(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= kByteDepth) put(static_cast<uint8_t>(v >> shift));
  }
};

// The most bytes deflateInto writes for `length` bytes of data: no symbol
// takes more than 9 bits for its byte.
size_t deflateBound(size_t length) { return 2 + length * 9 / kByteDepth + 16 + 4; }

// The zlib stream (RFC 1950 and 1951) of `data`: one final block of the
// fixed codes, with matches only at the given distances (each at most
// kMaxDistance).
void deflateInto(std::span<const uint8_t> data, std::span<const int> distances, ByteSink& out) {
  constexpr std::array<uint8_t, 2> kZlibHeader{0x78, 0x01};  // deflate, 32 KB window, no dictionary
  constexpr Code kFinalFixedBlock{0b011, 3};                 // BFINAL 1, BTYPE 01
  out.put(kZlibHeader.data(), kZlibHeader.size());
  BitWriter bits(out.data + out.size);
  bits.put(kFinalFixedBlock);

  // The distances, each a valid one (at most kMaxDistance); repeats are
  // harmless.
  constexpr size_t kCandidates = 3;
  std::array<size_t, kCandidates> at{};
  std::array<Code, kCandidates> codes{};
  size_t farthest = 0;
  for (size_t k = 0; k < kCandidates; ++k) {
    at[k] = static_cast<size_t>(distances[std::min(k, distances.size() - 1)]);
    codes[k] = distanceCode(static_cast<int>(at[k]));
    farthest = std::max(farthest, at[k]);
  }
  const uint8_t* p = data.data();
  const size_t n = data.size();
  constexpr size_t kWord = sizeof(uint64_t);
  auto word = [p](size_t from) { return littleEndian64(p + from); };
  size_t i = 0;
  while (i < n) {
    size_t best = 0;
    size_t which = 0;
    if (i >= farthest && i + kWord <= n) {
      // The common case: how many of the next 8 bytes each distance
      // matches, without a branch; only a distance that matches all 8 is
      // followed further.
      const uint64_t here = word(i);
      for (size_t k = 0; k < kCandidates; ++k) {
        const uint64_t diff = here ^ word(i - at[k]);
        const size_t m = diff == 0 ? kWord : static_cast<size_t>(std::countr_zero(diff)) / kByteDepth;
        const bool longer = m > best;
        best = longer ? m : best;
        which = longer ? k : which;
      }
      if (best == kWord) {
        // Followed in turn; a later distance is followed only when the
        // byte just past the best match so far matches too.
        const size_t most = std::min(n - i, size_t{kMaxMatch});
        best = matchLength(p + i, p + i - at[which], most);
        for (size_t k = which + 1; k < kCandidates && best < most; ++k) {
          if (p[i + best] != p[i + best - at[k]]) continue;
          const size_t m = matchLength(p + i, p + i - at[k], most);
          if (m > best) {
            best = m;
            which = k;
          }
        }
      }
    } else {
      const size_t most = std::min(n - i, size_t{kMaxMatch});
      for (size_t k = 0; k < kCandidates; ++k) {
        if (at[k] > i) continue;
        const size_t m = matchLength(p + i, p + i - at[k], most);
        if (m > best) {
          best = m;
          which = k;
        }
      }
    }
    if (best >= kMinMatch) {
      bits.put(kFixed.length[best]);
      bits.put(codes[which]);
      i += best;
    } else {
      bits.put(kFixed.literal[p[i]]);
      ++i;
    }
  }
  bits.put(kFixed.end);
  out.size = static_cast<size_t>(bits.finish() - out.data);
  out.putBigEndian(adler32Of(data.data(), data.size()));
}

// A chunk: its length and type, then what `body` puts, then the CRC of the
// type and the body.
template <typename Body>
void putChunk(ByteSink& out, const char (&type)[5], Body body) {
  constexpr size_t kTypeLength = 4;
  const size_t at = out.size;
  out.size += sizeof(uint32_t);
  out.put(reinterpret_cast<const uint8_t*>(type), kTypeLength);
  body();
  const auto length = static_cast<uint32_t>(out.size - at - sizeof(uint32_t) - kTypeLength);
  ByteSink lengthAt{out.data + at};
  lengthAt.putBigEndian(length);
  const uLong crc =
      crc32(crc32(0, nullptr, 0), out.data + at + sizeof(uint32_t), static_cast<uInt>(length + kTypeLength));
  out.putBigEndian(static_cast<uint32_t>(crc));
}

// The whole PNG file of a picture, in `data` (its first `size` bytes), and
// the bits of all its pixels ORed together. The buffers are the thread's
// own and kept for the next picture (some 330 KB for a VGA screen), so
// that a picture at every prompt does not fault in fresh pages each time.
struct PngBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  uint8_t pixelBits = 0;
};

uint8_t* bufferOf(std::vector<uint8_t>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

PngBytes encodePng(uint32_t width, uint32_t height, int depth, std::span<const uint32_t> palette,
                   const uint8_t* pixels) {
  thread_local std::vector<uint8_t> rowBuffer, fileBuffer;
  PngBytes file;
  const size_t stride = (static_cast<size_t>(width) * static_cast<size_t>(depth) + kByteDepth - 1) / kByteDepth;
  const size_t rowBytes = stride + 1;
  const size_t rawSize = rowBytes * height;
  uint8_t* rows = bufferOf(rowBuffer, rawSize);
  for (size_t y = 0; y < height; ++y) {
    rows[y * rowBytes] = kFilterNone;
    file.pixelBits |= packRow(pixels + y * width, width, depth, rows + y * rowBytes + 1);
  }

  const size_t capacity =
      kSignature.size() + 4 * kChunkOverhead + kHeaderLength + 3 * palette.size() + deflateBound(rawSize);
  ByteSink out{bufferOf(fileBuffer, capacity)};
  out.put(kSignature.data(), kSignature.size());
  putChunk(out, "IHDR", [&] {
    out.putBigEndian(width);
    out.putBigEndian(height);
    out.put(static_cast<uint8_t>(depth));
    out.put(kColourTypePalette);
    for (int k = 0; k < 3; ++k) out.put(0);  // deflate, filter method 0, not interlaced
  });
  putChunk(out, "PLTE", [&] {
    for (const uint32_t rgb : palette) {
      for (const int shift : {kRedShift, kGreenShift, 0}) out.put(static_cast<uint8_t>((rgb >> shift) & kChannelMask));
    }
  });
  putChunk(out, "IDAT", [&] {
    // Eight pixels (a tile's width) in bytes: 1, 2, 4 or 8.
    const int tileBytes = std::max(1, depth);
    const std::array<int, 3> distances{1, tileBytes, static_cast<int>(std::min(rowBytes, size_t{kMaxDistance}))};
    deflateInto(std::span<const uint8_t>(rows, rawSize), distances, out);
  });
  putChunk(out, "IEND", [] {});
  file.data = out.data;
  file.size = out.size;
  return file;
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

// The only routine that calls libpng. Its locals are trivially
// destructible and none is changed after setjmp, so the jump back from an
// error is well defined and leaks nothing (libpng's own memory is freed by
// png_destroy_read_struct either way). The pixel buffer belongs to the caller (it is not a local of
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

namespace {

// The checks every picture passes, then the encoding into the thread's
// buffers (no copy: the caller writes or copies the bytes before the next
// picture). A failure leaves png.data null, with the reason in *error.
PngBytes checkedPng(int width, int height, std::span<const uint8_t> pixels, std::span<const uint32_t> paletteRgb,
                    std::string* error) {
  const PngBytes none;
  if (width <= 0 || height <= 0) {
    fail(error, "a " + describeSize(width, height) + " picture has no pixels");
    return none;
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (pixels.size() != count) {
    fail(error, std::to_string(pixels.size()) + " pixels given for a " + describeSize(width, height) + " picture");
    return none;
  }
  if (paletteRgb.empty() || paletteRgb.size() > kMaxPaletteSize) {
    fail(error, "a palette of " + std::to_string(paletteRgb.size()) + " colours (an indexed PNG has 1 to 256)");
    return none;
  }
  if (static_cast<uint32_t>(width) > kMaxSide || static_cast<uint32_t>(height) > kMaxSide) {
    fail(error, "a " + describeSize(width, height) + " picture is larger than PNG readers take (" +
                    std::to_string(kMaxSide) + " pixels a side)");
    return none;
  }
  // Every pixel must be an index into the palette. For a palette of a
  // power of two colours the bits of all pixels together tell, and the
  // packing gathers them; for any other size each pixel is looked at first.
  const size_t colours = paletteRgb.size();
  const auto strayPixel = [&] {
    const auto at = static_cast<size_t>(
        std::find_if(pixels.begin(), pixels.end(), [&](uint8_t p) { return p >= colours; }) - pixels.begin());
    fail(error, "pixel (" + std::to_string(at % static_cast<size_t>(width)) + ", " +
                    std::to_string(at / static_cast<size_t>(width)) + ") has colour " + std::to_string(pixels[at]) +
                    ", beyond the palette of " + std::to_string(colours));
    return none;
  };
  const bool powerOfTwo = std::has_single_bit(colours);
  if (!powerOfTwo && !std::all_of(pixels.begin(), pixels.end(), [&](uint8_t p) { return p < colours; })) {
    return strayPixel();
  }
  const PngBytes png = encodePng(static_cast<uint32_t>(width), static_cast<uint32_t>(height), indexedBitDepth(colours),
                                 paletteRgb, pixels.data());
  if (powerOfTwo && colours < kMaxPaletteSize && (png.pixelBits & ~(colours - 1)) != 0) return strayPixel();
  return png;
}

}  // namespace

std::optional<std::vector<uint8_t>> encodeIndexedPng(int width, int height, std::span<const uint8_t> pixels,
                                                     std::span<const uint32_t> paletteRgb, std::string* error) {
  const PngBytes png = checkedPng(width, height, pixels, paletteRgb, error);
  if (png.data == nullptr) return std::nullopt;
  return std::vector<uint8_t>(png.data, png.data + png.size);
}

bool writeIndexedPng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> pixels,
                     std::span<const uint32_t> paletteRgb, std::string* error) {
  const PngBytes png = checkedPng(width, height, pixels, paletteRgb, error);
  if (png.data == nullptr) return false;
  std::string why;
  if (!writeWholeFile(path, std::span<const uint8_t>(png.data, png.size), &why)) {
    return fail(error, "cannot write " + path.string() + ": " + why);
  }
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
