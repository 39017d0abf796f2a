/*
 * Turns a picture of palette indices into kitty graphics protocol commands, and builds the short
 * commands that later hide, show again or delete that picture. In encode(), indices become RGB
 * bytes, then optionally a zlib stream, then base64, which is cut into chunks that each travel in
 * an escape sequence of their own. The encoder's member buffers are overwritten by each call, so
 * one encoder can't run two encodes at once. The other commands find the picture by the same image
 * id and kKittyPlacementId that encode() sent.
 */
#include "platform/frontends/terminal/kitty_encoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace terminal {
namespace {

constexpr const char* kApcGraphics = "\x1b_G";
constexpr const char* kStringTerminator = "\x1b\\";
constexpr int kIndices = 256;
constexpr int kBytesPerPixel = 3;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr uint32_t kChannelMask = 0xFF;

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Pad = '=';
constexpr int kBase64GroupBytes = 3;
constexpr int kBase64GroupDigits = 4;
constexpr int kBase64DigitBits = 6;
constexpr uint32_t kBase64DigitMask = 0x3F;

// Digits come out lowest first into buf and are copied back in reverse. The do-while makes 0 print
// as "0", and 24 characters hold the 20 digits of the largest uint64_t.
void appendNumber(std::string& out, uint64_t v) {
  char buf[24];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (len > 0) out += buf[--len];
}

// The keys of a placement that are not at their defaults.
void appendPlacement(std::string& out, const KittyPlacement& p) {
  // The sign is written apart because appendNumber takes only unsigned values: z = -1 gives
  // ",z=-1", and 0 gives nothing.
  auto key = [&](const char* name, int v) {
    if (v == 0) return;
    out += name;
    if (v < 0) out += '-';
    appendNumber(out, static_cast<uint64_t>(v < 0 ? -v : v));
  };
  key(",X=", p.xOffset);
  key(",Y=", p.yOffset);
  key(",z=", p.z);
}

}  // namespace

// Appends to `out` without clearing it. The bytes 4D 61 6E become "TWFu", 4D 61 becomes "TWE=" and
// 4D alone "TQ==".
void appendBase64(std::span<const uint8_t> bytes, std::string& out) {
  // The division must come before the multiplication to round up to whole groups: 4 bytes give 6 /
  // 3 * 4 = 8 digits.
  out.reserve(out.size() + (bytes.size() + 2) / kBase64GroupBytes * kBase64GroupDigits);
  size_t i = 0;
  for (; i + kBase64GroupBytes <= bytes.size(); i += kBase64GroupBytes) {
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int d = kBase64GroupDigits - 1; d >= 0; --d) {
      out += kBase64Digits[(group >> (d * kBase64DigitBits)) & kBase64DigitMask];
    }
  }
  const size_t left = bytes.size() - i;
  if (left == 0) return;
  uint32_t group = uint32_t{bytes[i]} << 16;
  if (left == 2) group |= uint32_t{bytes[i + 1]} << 8;
  out += kBase64Digits[(group >> 18) & kBase64DigitMask];
  out += kBase64Digits[(group >> 12) & kBase64DigitMask];
  out += left == 2 ? kBase64Digits[(group >> 6) & kBase64DigitMask] : kBase64Pad;
  out += kBase64Pad;
}

// Appends to `out`, or leaves it untouched when a dimension is below 1 or the picture isn't
// exactly width * height bytes.
void KittyEncoder::encode(std::span<const uint8_t> picture, int width, int height, std::span<const uint32_t> palette,
                          uint32_t imageId, bool compress, std::string& out, const KittyPlacement& placement) {
  if (width < 1 || height < 1) return;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (picture.size() != pixels) return;

  // Every index as its three bytes, looked up once.
  std::array<std::array<uint8_t, kBytesPerPixel>, kIndices> lut{};
  // Indices beyond the end of a short palette stay black, and palette entries past 256 are
  // ignored.
  for (size_t i = 0; i < lut.size() && i < palette.size(); ++i) {
    const uint32_t rgb = palette[i];
    lut[i] = {static_cast<uint8_t>((rgb >> kRedShift) & kChannelMask),
              static_cast<uint8_t>((rgb >> kGreenShift) & kChannelMask), static_cast<uint8_t>(rgb & kChannelMask)};
  }
  rgb_.resize(pixels * kBytesPerPixel);
  uint8_t* to = rgb_.data();
  for (uint8_t p : picture) {
    const auto& c = lut[p];
    to[0] = c[0];
    to[1] = c[1];
    to[2] = c[2];
    to += kBytesPerPixel;
  }

  // A view, not a copy: rgb_ and packed_ must not be resized until the payload has been encoded.
  std::span<const uint8_t> payload = rgb_;
  bool deflated = false;
  if (compress) {
    // Goes in as the room available and comes back as the length used. packed_ keeps its larger
    // size, so the payload must be cut to `size`.
    uLongf size = compressBound(static_cast<uLong>(rgb_.size()));
    packed_.resize(size);
    if (compress2(packed_.data(), &size, rgb_.data(), static_cast<uLong>(rgb_.size()), Z_BEST_SPEED) == Z_OK) {
      payload = std::span<const uint8_t>(packed_.data(), size);
      deflated = true;
    }
    // Should zlib fail (it only does when out of memory), the picture goes
    // out uncompressed.
  }

  std::string& encoded = scratch_;
  encoded.clear();
  appendBase64(payload, encoded);

  // Rounds up. The protocol wants every chunk but the last to be a multiple of 4 digits long, so
  // kKittyChunkBytes must be one too.
  const size_t chunks = std::max<size_t>((encoded.size() + kKittyChunkBytes - 1) / kKittyChunkBytes, 1);
  for (size_t c = 0; c < chunks; ++c) {
    out += kApcGraphics;
    // Only the first chunk describes the picture; later ones carry just m, which is 1 while more
    // follow and 0 on the last. A picture that fits in one chunk has no m at all.
    if (c == 0) {
      out += "a=T,f=24,s=";
      appendNumber(out, static_cast<uint64_t>(width));
      out += ",v=";
      appendNumber(out, static_cast<uint64_t>(height));
      out += ",i=";
      appendNumber(out, imageId);
      out += ",p=";
      appendNumber(out, kKittyPlacementId);
      // C=1 keeps the cursor where it is, and q=2 stops the terminal from answering, so no replies
      // mix with the input.
      out += ",C=1,q=2";
      appendPlacement(out, placement);
      if (deflated) out += ",o=z";
      if (chunks > 1) out += ",m=1";
    } else {
      out += c + 1 < chunks ? "m=1" : "m=0";
    }
    out += ';';
    const size_t from = c * kKittyChunkBytes;
    out.append(encoded, from, std::min(kKittyChunkBytes, encoded.size() - from));
    out += kStringTerminator;
  }
}

namespace {

// A command about placement kKittyPlacementId of `imageId`: `action` and
// the keys before the id, `keys` after the placement.
std::string placementCommand(const char* action, uint32_t imageId, const char* keys, const KittyPlacement* placement) {
  std::string out = kApcGraphics;
  out += action;
  appendNumber(out, imageId);
  out += ",p=";
  appendNumber(out, kKittyPlacementId);
  out += keys;
  if (placement != nullptr) appendPlacement(out, *placement);
  out += kStringTerminator;
  return out;
}

}  // namespace

// The lowercase d=i removes the placement but not the image data, so kittyShowAgain() can bring it
// back without sending the pixels again.
std::string kittyHidePlacement(uint32_t imageId) { return placementCommand("a=d,d=i,i=", imageId, ",q=2", nullptr); }

// The offsets and z must be given anew, since a=p takes them from this command and not from the
// hidden placement.
std::string kittyShowAgain(uint32_t imageId, const KittyPlacement& placement) {
  return placementCommand("a=p,i=", imageId, ",C=1,q=2", &placement);
}

std::string kittyDeleteImage(uint32_t imageId) {
  std::string out = kApcGraphics;
  out += "a=d,d=I,i=";
  appendNumber(out, imageId);
  out += ",q=2";
  out += kStringTerminator;
  return out;
}

}  // namespace terminal
