/*
 * Decodes an animated PNG, from memory or from a file, into full-canvas RGB frames, and refuses
 * the input with a reason in words at the first broken rule it meets. The bytes are walked chunk
 * by chunk, and a chunk's length and CRC are checked before its content is used. Compressed data
 * gathers in one buffer while a frame is open; the next fcTL, or the end of the file, closes the
 * frame. It is then inflated, unfiltered, turned into colours and laid on a canvas that carries
 * over to the next frame, so frames must be decoded in file order.
 */
#include "platform/frontends/image/apng_reader.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace image {
namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type, CRC
// A canvas may hold at most 67,108,864 pixels. At four bytes a pixel that is 256 MiB, and each
// decoded frame stores its own copy.
constexpr uint64_t kMaxCanvasPixels = uint64_t{1} << 26;
constexpr int kByteBits = 8;

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
// The values are those of the fcTL byte, without a gap, so one comparison with the last of them
// finds an unknown one.
enum Dispose : uint8_t { kDisposeNone = 0, kDisposeBackground = 1, kDisposePrevious = 2 };
enum Blend : uint8_t { kBlendSource = 0, kBlendOver = 1 };

// PNG stores numbers with the high byte first. The casts come before the shifts because a byte
// promoted to int and shifted by 24 could reach the sign bit.
uint32_t get32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// What the fcTL of the open frame said. It is kept aside because the pixels can be decoded only
// after all the frame's data chunks have arrived.
struct Control {
  uint32_t width, height, x, y;
  FrameDelay delay;
  uint8_t dispose, blend;
};

class Reader {
 public:
  // A null error is allowed, and the reason is then dropped; otherwise the string must outlive the
  // reader.
  explicit Reader(std::string* error) : error_(error) {}

  // Walks the chunks, then decodes the last frame. The result is moved out at the end, so a Reader
  // is good for one call.
  std::optional<Animation> read(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
      return refuse("not a PNG file (no PNG signature)");
    }
    size_t at = kSignature.size();
    bool ended = false;
    while (at < bytes.size()) {
      if (ended) return refuse("data after IEND");
      if (bytes.size() - at < kChunkOverhead) return refuse("a chunk is cut off at byte " + std::to_string(at));
      const uint32_t length = get32(&bytes[at]);
      // The check above left at least 12 bytes, so the subtractions cannot wrap. With 20 bytes
      // left, a length of 8 just fits and 9 is refused.
      if (length > bytes.size() - at - kChunkOverhead)
        return refuse("a chunk is cut off at byte " + std::to_string(at));
      const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
      const uint8_t* data = &bytes[at + 8];
      const uint32_t stored = get32(data + length);
      // The CRC covers the four type bytes and the data but not the length field, hence the start
      // at at + 4 and the count of length + 4.
      const uLong crc = crc32(crc32(0L, Z_NULL, 0), &bytes[at + 4], static_cast<uInt>(length + 4));
      if (crc != stored) return refuse("chunk " + type + " at byte " + std::to_string(at) + " has a wrong CRC");
      // Recorded before chunk() runs, because chunk() and header() take a count of 1 to mean the
      // first chunk.
      animation_.chunks.push_back(type);
      if (!chunk(type, std::span<const uint8_t>(data, length))) return std::nullopt;
      ended = type == "IEND";
      at += kChunkOverhead + length;
    }
    if (!ended) return refuse("no IEND chunk");
    // No further fcTL comes to close the last frame, so it is decoded here, before the frames are
    // counted.
    if (!endFrame()) return std::nullopt;
    if (!actl_) return refuse("no acTL chunk: not an animation");
    if (animation_.frames.size() != frameCount_) {
      return refuse("acTL says " + std::to_string(frameCount_) + " frames, the file has " +
                    std::to_string(animation_.frames.size()));
    }
    return std::move(animation_);
  }

 private:
  // Returns nullopt so that read() can store the reason and give up in one statement; no() does
  // the same for the methods that return bool.
  std::nullopt_t refuse(const std::string& why) {
    if (error_ != nullptr) *error_ = why;
    return std::nullopt;
  }
  bool no(const std::string& why) {
    refuse(why);
    return false;
  }

  // fcTL and fdAT share one counter from 0, so a lost, repeated or swapped chunk shows up as a
  // wrong number. The caller must have checked that p has four bytes.
  bool sequence(const uint8_t* p, const std::string& type) {
    const uint32_t n = get32(p);
    if (n != nextSequence_) {
      return no(type + " has sequence number " + std::to_string(n) + ", expected " + std::to_string(nextSequence_));
    }
    ++nextSequence_;
    return true;
  }

  bool chunk(const std::string& type, std::span<const uint8_t> d) {
    if (animation_.chunks.size() == 1 && type != "IHDR") return no("the first chunk is " + type + ", not IHDR");
    if (type == "IHDR") return header(d);
    if (type == "PLTE") {
      if (sawData_) return no("PLTE after the image data");
      // A palette holds 1 to 256 colours of three bytes: 48 bytes give 16 entries, 50 are refused.
      if (d.size() % 3 != 0 || d.empty() || d.size() > 3 * 256)
        return no("a PLTE of " + std::to_string(d.size()) + " bytes");
      for (size_t i = 0; i < d.size(); i += 3) {
        animation_.palette.push_back((static_cast<uint32_t>(d[i]) << 16) | (static_cast<uint32_t>(d[i + 1]) << 8) |
                                     d[i + 2]);
      }
      return true;
    }
    if (type == "acTL") {
      if (sawData_) return no("acTL after the image data");
      if (actl_ || d.size() != 8) return no("a second or damaged acTL");
      actl_ = true;
      frameCount_ = get32(d.data());
      animation_.plays = get32(d.data() + 4);
      if (frameCount_ == 0) return no("acTL says 0 frames");
      return true;
    }
    if (type == "fcTL") {
      if (d.size() != 26) return no("an fcTL of " + std::to_string(d.size()) + " bytes");
      // The previous frame is decoded while control_ still describes it; storing the new values
      // first would put the old pixels into the new rectangle.
      if (!sequence(d.data(), type) || !endFrame()) return false;
      Control c{get32(d.data() + 4),
                get32(d.data() + 8),
                get32(d.data() + 12),
                get32(d.data() + 16),
                FrameDelay{get16(d.data() + 20), get16(d.data() + 22)},
                d[24],
                d[25]};
      // The offsets are compared first so that width() - c.x cannot wrap. On a canvas 100 wide, a
      // frame at x 60 may be at most 40 wide. The sum x + width is avoided because it could
      // overflow 32 bits and pass.
      if (c.width == 0 || c.height == 0 || c.x > width() || c.y > height() || c.width > width() - c.x ||
          c.height > height() - c.y) {
        return no("frame " + std::to_string(animation_.frames.size()) + " lies outside the canvas");
      }
      if (c.dispose > kDisposePrevious || c.blend > kBlendOver) return no("an fcTL with an unknown dispose or blend");
      // An fcTL before the image data makes the default image the first
      // frame; otherwise the default image is not part of the animation.
      if (!sawData_) idatFrame_ = true;
      control_ = c;
      inFrame_ = true;
      frameFromIdat_ = !sawData_;
      return true;
    }
    if (type == "IDAT") {
      if (!actl_) return no("IDAT before acTL");
      // PLTE is refused once image data has begun, so a palette missing here cannot come later.
      if (indexed() && animation_.palette.empty()) return no("an indexed PNG without PLTE");
      if (sawFdat_ || (sawData_ && lastType_ != "IDAT")) return no("IDAT chunks that are not one after another");
      sawData_ = sawIdat_ = true;
      lastType_ = type;
      // A default image that no fcTL announced is not a frame, so its data is passed over.
      if (idatFrame_) data_.insert(data_.end(), d.begin(), d.end());
      return true;
    }
    if (type == "fdAT") {
      if (!sawIdat_) return no("fdAT before IDAT");
      if (d.size() < 4) return no("an empty fdAT");
      if (!inFrame_) return no("fdAT without its fcTL");
      if (!sequence(d.data(), type)) return false;
      if (frameFromIdat_) return no("fdAT in the frame of the default image");
      sawFdat_ = true;
      lastType_ = type;
      // The first four bytes are the sequence number; the rest continues the frame's zlib stream,
      // which may be split over several chunks.
      data_.insert(data_.end(), d.begin() + 4, d.end());
      return true;
    }
    if (type == "IEND") {
      if (!d.empty()) return no("an IEND with data");
      if (!sawIdat_) return no("no IDAT chunk");
      return true;
    }
    // Recorded for a skipped chunk too, so that a tEXt between two IDAT chunks gets the second one
    // refused.
    lastType_ = type;
    // Ancillary chunks (lower-case first letter) may be skipped; others not.
    if ((type[0] & 0x20) == 0) return no("an unknown critical chunk " + type);
    // Its lower-case first letter would let tRNS be skipped, and the colours would then come out
    // opaque without a word; so it is refused by name.
    if (type == "tRNS") return no("transparency (tRNS) is not read here");
    return true;
  }

  bool header(std::span<const uint8_t> d) {
    if (animation_.chunks.size() != 1) return no("a second IHDR");
    if (d.size() != 13) return no("an IHDR of " + std::to_string(d.size()) + " bytes");
    animation_.width = static_cast<int>(get32(d.data()));
    animation_.height = static_cast<int>(get32(d.data() + 4));
    bitDepth_ = d[8];
    colourType_ = d[9];
    // A stored size of 0x80000000 or more turns negative in the cast to int and is refused here.
    // The product is formed in 64 bits so that it cannot overflow.
    if (animation_.width <= 0 || animation_.height <= 0 ||
        static_cast<uint64_t>(animation_.width) * static_cast<uint64_t>(animation_.height) > kMaxCanvasPixels) {
      return no("a canvas of " + std::to_string(get32(d.data())) + "x" + std::to_string(get32(d.data() + 4)));
    }
    // Type 3 is palette indices and type 2 is RGB. The unpacking in endFrame() handles just these
    // two.
    const bool depthOk = (colourType_ == 3 && (bitDepth_ == 1 || bitDepth_ == 2 || bitDepth_ == 4 || bitDepth_ == 8)) ||
                         (colourType_ == 2 && bitDepth_ == 8);
    if (!depthOk)
      return no("colour type " + std::to_string(colourType_) + " at " + std::to_string(bitDepth_) + " bits");
    if (d[10] != 0 || d[11] != 0 || d[12] != 0) return no("an unknown compression, filter or interlace method");
    // The canvas starts out black, which shows wherever no frame has drawn yet.
    canvas_.assign(static_cast<size_t>(animation_.width) * static_cast<size_t>(animation_.height), 0);
    return true;
  }

  uint32_t width() const { return static_cast<uint32_t>(animation_.width); }
  uint32_t height() const { return static_cast<uint32_t>(animation_.height); }
  bool indexed() const { return colourType_ == 3; }

  // Decodes the frame whose data has been gathered onto the canvas.
  bool endFrame() {
    // This runs at each fcTL as well as after the last chunk, and at the first fcTL no frame is
    // open yet.
    if (!inFrame_) return true;
    inFrame_ = false;
    const Control c = *control_;
    if (data_.empty()) return no("frame " + std::to_string(animation_.frames.size()) + " has no image data");
    if (frameFromIdat_ && (c.x != 0 || c.y != 0 || c.width != width() || c.height != height())) {
      return no("the default image's frame is not the whole canvas");
    }
    const size_t bits = indexed() ? bitDepth_ : static_cast<size_t>(3 * kByteBits);
    // Rows are padded to whole bytes: 5 pixels at 2 bits take 10 bits, and (10 + 7) / 8 gives 2
    // bytes.
    const size_t rowBytes = (c.width * bits + 7) / 8;
    // Filters look back one whole pixel but at least one byte: 3 bytes for RGB, 1 for every
    // palette depth.
    const size_t pixelBytes = std::max<size_t>(bits / kByteBits, 1);
    std::vector<uint8_t> raw((rowBytes + 1) * c.height);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return no("zlib could not start");
    z.next_in = data_.data();
    z.avail_in = static_cast<uInt>(data_.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    const int r = inflate(&z, Z_FINISH);
    // raw has exactly the size expected, a filter byte and the pixels for each row. The stream
    // must end, fill it and leave no input over, so one that is too short or too long is refused.
    const bool exact = r == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
    // Released before the result is judged, so that the early return below does not leak zlib's
    // state.
    inflateEnd(&z);
    data_.clear();
    if (!exact) return no("frame " + std::to_string(animation_.frames.size()) + " does not inflate to its size");

    // Unfilter the rows.
    std::vector<uint8_t> prior(rowBytes, 0);
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
    // Each row is restored in place, and prior then holds it for the row below. For the first row
    // prior is all zeros, as PNG prescribes.
    for (uint32_t y = 0; y < c.height; ++y) {
      uint8_t* row = raw.data() + y * (rowBytes + 1);
      const uint8_t filter = row[0];
      uint8_t* px = row + 1;
      for (size_t i = 0; i < rowBytes; ++i) {
        // a is the byte one pixel to the left, already restored because the loop runs left to
        // right; b is the byte above, and cc the one above a. Left of the row they count as 0.
        const int a = i >= pixelBytes ? px[i - pixelBytes] : 0;
        const int b = prior[i];
        const int cc = i >= pixelBytes ? prior[i - pixelBytes] : 0;
        int add = 0;
        switch (filter) {
          case kNone: break;
          case kSub: add = a; break;
          case kUp: add = b; break;
          case kAverage: add = (a + b) / 2; break;
          case kPaeth: {
            // With a = 10, b = 20 and cc = 12, p is 18 and the distances are 8, 2 and 6, so b is
            // added. Ties go to a first, then b, and this order must match the encoder's.
            const int p = a + b - cc;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - cc);
            add = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : cc);
            break;
          }
          default: return no("row " + std::to_string(y) + " has filter type " + std::to_string(filter));
        }
        // The sum is taken modulo 256: 200 + 100 gives 44.
        px[i] = static_cast<uint8_t>(px[i] + add);
      }
      std::copy(px, px + rowBytes, prior.begin());
      for (uint32_t x = 0; x < c.width; ++x) {
        uint32_t value = 0;
        if (indexed()) {
          const size_t bit = static_cast<size_t>(x) * bitDepth_;
          const uint8_t byte = px[bit / 8];
          // Pixels are packed from the high bits down. At 4 bits, pixel 3 starts at bit 12: byte
          // 1, shift 8 - 4 - 4 = 0, the low half. Pixel 2 has shift 4, the high half.
          const int shift = kByteBits - bitDepth_ - static_cast<int>(bit % 8);
          const uint32_t index = (byte >> shift) & ((1u << bitDepth_) - 1);
          if (index >= animation_.palette.size())
            return no("a pixel has colour " + std::to_string(index) + ", beyond the palette");
          value = animation_.palette[index];
        } else {
          value =
              (static_cast<uint32_t>(px[x * 3]) << 16) | (static_cast<uint32_t>(px[x * 3 + 1]) << 8) | px[x * 3 + 2];
        }
        pixels[static_cast<size_t>(y) * c.width + x] = value;
      }
    }

    // Put the frame on the canvas; the frame is the canvas then, and the
    // dispose step prepares the canvas for the next one.
    const std::vector<uint32_t> before = canvas_;
    // c.blend needs no test here: without transparency the pixels are opaque, so kBlendOver gives
    // the same picture as kBlendSource.
    for (uint32_t y = 0; y < c.height; ++y) {
      std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * c.width, c.width,
                  canvas_.begin() + static_cast<ptrdiff_t>((c.y + y) * width() + c.x));
    }
    // The whole canvas is copied before the dispose step changes it, so a frame can be shown
    // without its predecessors.
    AnimationFrame frame{canvas_, c.delay, c.x, c.y, c.width, c.height};
    animation_.frames.push_back(std::move(frame));
    // Just the frame's own rectangle goes back to black; the rest keeps what earlier frames drew.
    if (c.dispose == kDisposeBackground) {
      for (uint32_t y = 0; y < c.height; ++y) {
        std::fill_n(canvas_.begin() + static_cast<ptrdiff_t>((c.y + y) * width() + c.x), c.width, 0u);
      }
    } else if (c.dispose == kDisposePrevious) {
      canvas_ = before;
    }
    return true;
  }

  std::string* error_;
  Animation animation_;
  int bitDepth_ = 0;
  int colourType_ = 0;
  bool actl_ = false;
  uint32_t frameCount_ = 0;
  uint32_t nextSequence_ = 0;
  bool sawData_ = false;
  bool sawIdat_ = false;
  bool sawFdat_ = false;
  bool idatFrame_ = false;  // the default image is the first frame
  bool inFrame_ = false;
  bool frameFromIdat_ = false;  // the frame being read is the default image
  // Set by each fcTL and used by endFrame() while inFrame_ is true.
  std::optional<Control> control_;
  std::string lastType_;
  // The compressed bytes of the open frame, joined from its chunks and emptied once they are
  // inflated.
  std::vector<uint8_t> data_;
  // The picture as the last dispose step left it, 0xRRGGBB, row by row.
  std::vector<uint32_t> canvas_;
};

}  // namespace

// Each call gets a new Reader, since its state belongs to one input. On success *error is left
// alone.
std::optional<Animation> decodeApng(std::span<const uint8_t> bytes, std::string* error) {
  return Reader(error).read(bytes);
}

std::optional<Animation> readApng(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A local string catches the reason, so that the path can be put in front of it and a null error
  // still works.
  std::string why;
  auto animation = decodeApng(bytes, &why);
  if (!animation && error != nullptr) *error = path.string() + ": " + why;
  return animation;
}

}  // namespace image
