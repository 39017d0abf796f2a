// Pictures through the kitty graphics protocol (kitty, WezTerm, Konsole,
// ghostty and others): a picture of palette indices becomes RGB pixels,
// optionally deflated (zlib), in base64, sent in chunks of application
// program commands and shown at the cursor, replacing the previous
// picture with the same image and placement id. Pure: no terminal here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace terminal {

// Base64 bytes per chunk: the protocol allows at most 4096, a multiple of 4.
inline constexpr size_t kKittyChunkBytes = 4096;
// The id of the one picture the frontend shows, and of its placement; the
// id of the patch laid over it where only part of it changed.
inline constexpr uint32_t kKittyImageId = 0x534B;  // "SK"
inline constexpr uint32_t kKittyPatchId = 0x534C;
inline constexpr uint32_t kKittyPlacementId = 1;

// Where a picture is shown, beyond the cursor's cell: a pixel offset into
// that cell (each less than the cell's size) and the stacking order (a
// higher z is drawn over a lower one).
struct KittyPlacement {
  int xOffset = 0;
  int yOffset = 0;
  int z = 0;
  friend bool operator==(const KittyPlacement&, const KittyPlacement&) = default;
};

// Appends the standard base64 (RFC 4648, with '=' padding) of `bytes`.
void appendBase64(std::span<const uint8_t> bytes, std::string& out);

class KittyEncoder {
 public:
  // Appends to `out` the commands that transmit a width x height picture
  // of palette indices (row by row) as 24-bit RGB and show it at the
  // cursor without moving the cursor:
  //
  //   ESC _G a=T,f=24,s=W,v=H,i=ID,p=1,C=1,q=2[,o=z][,m=1];<base64> ESC \ (the string terminator, ST)
  //   ESC _G m=1;<base64> ESC \   ...   ESC _G m=0;<base64> ESC \ (ST)
  //
  // The first command carries the keys, each further one only m; m=1
  // says more follows, m=0 ends a picture sent in several chunks (a
  // picture that fits one chunk has no m). Chunks hold kKittyChunkBytes of
  // base64, the last one the rest. q=2 keeps the terminal from answering.
  // With `compress` the RGB bytes are deflated first (o=z), which turns the
  // 900 KB of a 640x480 chart into about 20 KB. `palette` holds 0xRRGGBB per index
  // (indices beyond its size count as black). A picture whose index count
  // is not width x height, or that is empty, appends nothing.
  // With `placement`, the first command also carries X, Y and z (when not
  // 0).
  void encode(std::span<const uint8_t> picture, int width, int height, std::span<const uint32_t> palette,
              uint32_t imageId, bool compress, std::string& out, const KittyPlacement& placement = {});

 private:
  std::vector<uint8_t> rgb_;
  std::vector<uint8_t> packed_;
  std::string scratch_;  // the base64 of the whole payload, before it is cut into chunks
};

// The command that deletes the picture `imageId` with its placements and
// frees its data (a=d,d=I), quietly.
std::string kittyDeleteImage(uint32_t imageId);
// The command that takes placement kKittyPlacementId of `imageId` off the
// screen but keeps the picture's data in the terminal (a=d,d=i), quietly.
std::string kittyHidePlacement(uint32_t imageId);
// The command that shows `imageId`, sent before, again at the cursor as
// placement kKittyPlacementId (a=p), quietly and without moving the cursor.
std::string kittyShowAgain(uint32_t imageId, const KittyPlacement& placement);

}  // namespace terminal
