/*
 * Keeps account of the picture the terminal shows and appends to `out` the commands that turn it
 * into the next one. update() turns the indices into colours, compares them with base_ and sends
 * the whole picture, a patch, a command that hides a patch or shows it again, or nothing. With
 * sixel, base_ follows every patch, as the patch becomes part of the picture; with kitty it stays
 * at the last whole picture and patches are measured against that. The place is not remembered, so
 * forget() must come before an update at another place.
 */
#include "platform/frontends/terminal/picture_updates.hpp"

#include <algorithm>

namespace terminal {
namespace {

uint32_t colourOf(std::span<const uint32_t> palette, uint8_t index) {
  // The mask drops what lies above the low 24 bits, so entries that differ only there compare as
  // the same colour.
  return index < palette.size() ? palette[index] & 0xFFFFFF : 0;
}

}  // namespace

PixelRect changedRect(std::span<const uint32_t> before, std::span<const uint32_t> after, int width, int height,
                      int cellWidth, int cellHeight) {
  if (width < 1 || height < 1) return {};
  const size_t w = static_cast<size_t>(width);
  // Both sizes are checked first because the loop below reads w * height entries from each.
  if (before.size() != w * static_cast<size_t>(height) || after.size() != before.size()) return {};
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const uint32_t* a = before.data() + static_cast<size_t>(y) * w;
    const uint32_t* b = after.data() + static_cast<size_t>(y) * w;
    int first = 0;
    while (first < width && a[first] == b[first]) ++first;
    if (first == width) continue;
    // This scan needs no bound: the row differs at `first`, so it stops there at the latest.
    int last = width - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  // No row differed, so `right` still has its starting value.
  if (right < 0) return {};
  const int cw = std::max(cellWidth, 1);
  const int ch = std::max(cellHeight, 1);
  // Rounds the corners outwards to cell borders. With 8x16 cells, a change in columns 10 to 17 of
  // row 20 gives x 8 to 24 and y 16 to 32. The clamp matters where the picture ends inside a cell;
  // with 1x1 cells the bounds stay as found.
  const int x0 = left / cw * cw;
  const int y0 = top / ch * ch;
  const int x1 = std::min((right / cw + 1) * cw, width);
  const int y1 = std::min((bottom / ch + 1) * ch, height);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

void pictureColours(std::span<const uint8_t> picture, std::span<const uint32_t> palette, std::vector<uint32_t>& out) {
  out.resize(picture.size());
  for (size_t i = 0; i < picture.size(); ++i) out[i] = colourOf(palette, picture[i]);
}

// `rect` must lie inside the picture, as a result of changedRect does; only a negative size is
// caught, and gives an empty crop.
void cropPicture(std::span<const uint8_t> picture, int width, PixelRect rect, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(std::max(rect.width, 0)) * static_cast<size_t>(std::max(rect.height, 0)));
  for (int y = 0; y < rect.height; ++y) {
    const uint8_t* from =
        picture.data() + static_cast<size_t>(rect.y + y) * static_cast<size_t>(width) + static_cast<size_t>(rect.x);
    std::copy(from, from + rect.width, out.begin() + static_cast<std::ptrdiff_t>(y) * rect.width);
  }
}

void PictureUpdates::forget() {
  base_.valid = false;
  // Without this a later patch that looks the same would only be shown again by its id, not
  // transmitted.
  patchSent_ = false;
  patchShown_ = false;
}

void PictureUpdates::moveTo(int row, int column, std::string& out) {
  out += "\x1b[";
  // The terminal counts rows and columns from 1, our cells from 0: row 0, column 4 becomes "1;5".
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

void PictureUpdates::update(std::span<const uint8_t> picture, std::span<const uint32_t> palette,
                            const ImageLayout& layout, ImagePlacement place, CellSize cell, std::string& out) {
  // Colours are compared, not indices: a palette change such as a blink counts as a change, while
  // another index of the same colour does not. sendWhole and sendSixelPatch copy colours_ into
  // base_, so it must be filled before either runs.
  pictureColours(picture, palette, colours_);
  const bool sameSize = base_.valid && base_.width == layout.width && base_.height == layout.height;
  // The patches divide by the cell's size, so they have to wait until it is known.
  if (!sameSize || !cell.known()) {
    sendWhole(picture, palette, layout, place, out);
    return;
  }
  const bool sixel = protocol_ == GraphicsProtocol::Sixel;
  // Sixel is drawn at a cell, so its patches are whole cells; a kitty
  // patch sits at any pixel.
  const PixelRect rect = changedRect(base_.colours, colours_, layout.width, layout.height, sixel ? cell.width : 1,
                                     sixel ? cell.height : 1);
  if (sixel) {
    if (!rect.empty()) sendSixelPatch(picture, palette, layout, place, cell, rect, out);
    return;
  }
  if (rect.empty()) {
    // The picture under the patch again.
    if (patchShown_) out += kittyHidePlacement(kKittyPatchId);
    patchShown_ = false;
    return;
  }
  // Of a 640x480 picture, a 320x240 rectangle is 0.25 and goes as a patch, 640x300 is 0.625 and
  // goes whole; exactly half is still a patch.
  const double share =
      static_cast<double>(rect.width) * rect.height / (static_cast<double>(layout.width) * layout.height);
  if (share > kKittyPatchShare) {
    sendWhole(picture, palette, layout, place, out);
    return;
  }
  sendKittyPatch(picture, palette, layout, place, cell, rect, out);
}

void PictureUpdates::sendWhole(std::span<const uint8_t> picture, std::span<const uint32_t> palette,
                               const ImageLayout& layout, ImagePlacement place, std::string& out) {
  // The patch lies above the picture and would cover the new one. Its data stays in the terminal,
  // which is why patchSent_ is left alone here.
  if (protocol_ == GraphicsProtocol::Kitty && patchShown_) out += kittyHidePlacement(kKittyPatchId);
  moveTo(place.row, place.column, out);
  if (protocol_ == GraphicsProtocol::Kitty) {
    kitty_.encode(picture, layout.width, layout.height, palette, kKittyImageId, true, out);
  } else {
    sixel_.encode(picture, layout.width, layout.height, palette, out);
  }
  base_.colours = colours_;
  base_.width = layout.width;
  base_.height = layout.height;
  base_.valid = true;
  patchShown_ = false;
}

void PictureUpdates::sendSixelPatch(std::span<const uint8_t> picture, std::span<const uint32_t> palette,
                                    const ImageLayout& layout, ImagePlacement place, CellSize cell, PixelRect rect,
                                    std::string& out) {
  cropPicture(picture, layout.width, rect, crop_);
  // The rectangle starts on a cell border, so these divisions leave no remainder.
  moveTo(place.row + rect.y / cell.height, place.column + rect.x / cell.width, out);
  sixel_.encode(crop_, rect.width, rect.height, palette, out);
  // Sixel draws over what is there: the terminal now shows the new picture
  // in the rectangle and, outside it, what it showed, which is the same.
  base_.colours = colours_;
}

void PictureUpdates::sendKittyPatch(std::span<const uint8_t> picture, std::span<const uint32_t> palette,
                                    const ImageLayout& layout, ImagePlacement place, CellSize cell, PixelRect rect,
                                    std::string& out) {
  cropPicture(picture, layout.width, rect, crop_);
  std::vector<uint32_t> colours(crop_.size());
  for (size_t i = 0; i < crop_.size(); ++i) colours[i] = colourOf(palette, crop_[i]);
  // The cursor goes to the cell holding the patch's corner and the remainder becomes the offset: x
  // 21 with cells 8 wide is 2 columns on and 5 pixels in. z 1 puts it over the whole picture,
  // which is sent with z 0.
  const KittyPlacement at{rect.x % cell.width, rect.y % cell.height, 1};
  const bool same = patchSent_ && rect == patchRect_ && colours == patchColours_;
  if (same && patchShown_) return;
  moveTo(place.row + rect.y / cell.height, place.column + rect.x / cell.width, out);
  if (same) {
    // The patch the terminal has already: show it again.
    out += kittyShowAgain(kKittyPatchId, at);
  } else {
    // Sending under the same id replaces the old patch, so only the latest one can be shown again,
    // and patchRect_ and patchColours_ must describe exactly that one.
    kitty_.encode(crop_, rect.width, rect.height, palette, kKittyPatchId, true, out, at);
    patchRect_ = rect;
    patchColours_ = std::move(colours);
    patchSent_ = true;
  }
  patchShown_ = true;
}

}  // namespace terminal
