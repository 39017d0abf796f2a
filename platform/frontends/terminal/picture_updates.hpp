// A graphics screen on the terminal changes a little at a time (a blinking
// prompt, a bar drawn): only what changed is sent. Sixel draws over what is
// there, so the changed rectangle, widened to whole cells, goes out at its
// cell. The kitty protocol shows whole images: the picture stays, and what
// changed from it is a second, small image laid over it at its pixel; a
// picture that is the first one again only takes that patch away, and one
// that is the patch again shows the patch again, without sending its
// pixels. Pure: no terminal here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/frontends/terminal/graphics_detect.hpp"
#include "platform/frontends/terminal/image_layout.hpp"
#include "platform/frontends/terminal/kitty_encoder.hpp"
#include "platform/frontends/terminal/sixel_encoder.hpp"

namespace terminal {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding every pixel that differs in two pictures
// of width x height colours (0xRRGGBB, row by row), widened to whole cells
// of cellWidth x cellHeight counted from the pictures' top-left corner and
// kept inside them. Empty when they are the same (or their sizes do not
// fit).
PixelRect changedRect(std::span<const uint32_t> before, std::span<const uint32_t> after, int width, int height,
                      int cellWidth, int cellHeight);

// The colours of a picture of palette indices (an index beyond the palette
// is black).
void pictureColours(std::span<const uint8_t> picture, std::span<const uint32_t> palette, std::vector<uint32_t>& out);

// The pixels of `rect` out of a picture `width` pixels wide, row by row.
void cropPicture(std::span<const uint8_t> picture, int width, PixelRect rect, std::vector<uint8_t>& out);

// A patch that covers more than this share of the picture is not worth it:
// the kitty picture is sent again whole.
inline constexpr double kKittyPatchShare = 0.5;

class PictureUpdates {
 public:
  explicit PictureUpdates(GraphicsProtocol protocol = GraphicsProtocol::Sixel) : protocol_(protocol) {}

  // The terminal shows none of what was sent (the screen was cleared, the
  // picture moved or was deleted): the next picture goes out whole.
  void forget();

  // Appends to `out` what turns the terminal's picture into `picture`
  // (layout.width x layout.height palette indices, `palette` with the
  // blink phase applied), whose top-left corner is at cell `place` of
  // cells `cell` pixels large; cursor moves included. Nothing when the
  // terminal already shows it. Where the cell size is unknown, pictures
  // always go out whole.
  void update(std::span<const uint8_t> picture, std::span<const uint32_t> palette, const ImageLayout& layout,
              ImagePlacement place, CellSize cell, std::string& out);

 private:
  struct Shown {
    std::vector<uint32_t> colours;  // 0xRRGGBB per pixel
    int width = 0;
    int height = 0;
    bool valid = false;
  };
  void sendWhole(std::span<const uint8_t> picture, std::span<const uint32_t> palette, const ImageLayout& layout,
                 ImagePlacement place, std::string& out);
  void sendSixelPatch(std::span<const uint8_t> picture, std::span<const uint32_t> palette, const ImageLayout& layout,
                      ImagePlacement place, CellSize cell, PixelRect rect, std::string& out);
  void sendKittyPatch(std::span<const uint8_t> picture, std::span<const uint32_t> palette, const ImageLayout& layout,
                      ImagePlacement place, CellSize cell, PixelRect rect, std::string& out);
  static void moveTo(int row, int column, std::string& out);

  GraphicsProtocol protocol_;
  SixelEncoder sixel_;
  KittyEncoder kitty_;
  // Sixel: what the terminal shows. Kitty: the picture under the patch.
  Shown base_;
  // Kitty: the patch last sent (its place in the picture and its look),
  // and whether it is on the screen now.
  PixelRect patchRect_;
  std::vector<uint32_t> patchColours_;  // 0xRRGGBB per pixel
  bool patchSent_ = false;
  bool patchShown_ = false;
  std::vector<uint8_t> crop_;
  std::vector<uint32_t> colours_;  // the new picture's colours
};

}  // namespace terminal
