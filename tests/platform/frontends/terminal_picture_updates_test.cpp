// Pictures of a graphics screen sent as what changed: the bytes of every
// update are played through a small model of a terminal that draws sixel
// and kitty pictures, and what it shows must be the picture, pixel for
// pixel, after every update. Then the bytes: a blinking cursor costs its
// cells, not the picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/frontends/terminal/picture_updates.hpp"
#include "tests/platform/frontends/base64_test_support.hpp"

namespace terminal {
namespace {

// 100 columns of 8 pixels by 40 rows of 16 make a screen of 800x640 pixels, more than the 640x480
// pictures the tests draw.
constexpr int kColumns = 100;
constexpr int kRows = 40;
constexpr CellSize kCell{8, 16};

// Reads the digits at `at` and leaves `at` on the first byte after them. With no digit there it
// gives 0 and does not move, so the caller has to step over separators itself.
int number(std::string_view s, size_t& at) {
  int n = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') n = n * 10 + (s[at++] - '0');
  return n;
}

// A terminal of kColumns x kRows cells of kCell pixels that knows the
// cursor position (CSI r;c H), sixel images and the kitty graphics
// commands the frontend sends. Colours of sixel pictures are kept in the
// percent the protocol carries them in.
class PictureTerminal {
 public:
  PictureTerminal() : sixel_(static_cast<size_t>(width() * height()), 0) {}

  static int width() { return kColumns * kCell.width; }
  static int height() { return kRows * kCell.height; }

  void play(std::string_view out) {
    size_t at = 0;
    while (at < out.size()) {
      if (out.compare(at, 2, "\x1b[") == 0) {
        at += 2;
        const int row = number(out, at);
        ASSERT_EQ(out[at], ';') << "only CSI r;c H is expected";
        ++at;
        const int column = number(out, at);
        ASSERT_EQ(out[at], 'H');
        ++at;
        // The sequence counts from 1 and the model from 0: CSI 3;5 H gives row 2, column 4. Both
        // protocols start their pictures at this cell, so a move must come before the picture it
        // places.
        row_ = row - 1;
        column_ = column - 1;
      } else if (out.compare(at, 2, "\x1bP") == 0) {
        const size_t end = out.find("\x1b\\", at);
        ASSERT_NE(end, std::string::npos);
        sixel(out.substr(at + 2, end - at - 2));
        at = end + 2;
      } else if (out.compare(at, 3, "\x1b_G") == 0) {
        const size_t end = out.find("\x1b\\", at);
        ASSERT_NE(end, std::string::npos);
        kitty(out.substr(at + 3, end - at - 3));
        at = end + 2;
      } else {
        FAIL() << "unexpected byte " << static_cast<int>(static_cast<unsigned char>(out[at])) << " at " << at;
      }
    }
  }

  // What a sixel terminal shows at pixel (x, y), in percent per channel.
  uint32_t sixelAt(int x, int y) const { return sixel_[static_cast<size_t>(y * width() + x)]; }

  // What a kitty terminal shows at pixel (x, y): the placements, lowest z
  // first, over black.
  uint32_t kittyAt(int x, int y) const {
    uint32_t colour = 0;
    std::vector<std::pair<int, uint32_t>> order;
    // Pairs sort by z first and by id when z is equal, so of two placements on one level the one
    // with the higher id ends on top.
    for (const auto& [id, p] : placements_) order.emplace_back(p.z, id);
    std::sort(order.begin(), order.end());
    for (const auto& [z, id] : order) {
      const Place& p = placements_.at(id);
      const Image& image = images_.at(id);
      // A placement starts at its cell's corner plus its own pixel offset. Column 2 with x 3
      // starts at 2 * 8 + 3 = 19, so screen pixel 20 is the image's column 1.
      const int ix = x - (p.column * kCell.width + p.x);
      const int iy = y - (p.row * kCell.height + p.y);
      if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) continue;
      const size_t i = static_cast<size_t>(iy * image.width + ix) * 3;
      colour = (uint32_t{image.rgb[i]} << 16) | (uint32_t{image.rgb[i + 1]} << 8) | image.rgb[i + 2];
    }
    return colour;
  }

 private:
  struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
  };
  struct Place {
    int row = 0, column = 0, x = 0, y = 0, z = 0;
  };

  void sixel(std::string_view body) {
    size_t at = body.find('q') + 1;
    // The registers last for one sixel sequence only. A picture that selects a colour it has not
    // defined itself makes registers.at() throw, even if an earlier picture defined it.
    std::map<int, uint32_t> registers;
    uint32_t colour = 0;
    const int left = column_ * kCell.width;
    int x = 0, band = row_ * kCell.height;
    auto draw = [&](char c, int count) {
      // A sixel character is '?' plus six bits, the lowest bit being the top pixel: 'A' is 65 - 63
      // = 2, which sets only the second pixel of the column.
      const int bits = c - '?';
      for (int n = 0; n < count; ++n, ++x) {
        for (int b = 0; b < 6; ++b) {
          // A clear bit leaves the pixel as it was. Several colours can so share a band, and what
          // an earlier picture drew stays visible where this one draws nothing.
          if ((bits & (1 << b)) == 0) continue;
          const int px = left + x, py = band + b;
          if (px < width() && py < height()) sixel_[static_cast<size_t>(py * width() + px)] = colour;
        }
      }
    };
    while (at < body.size()) {
      const char c = body[at];
      if (c == '"') {
        ++at;
        // The four raster attributes are read only to get past them; the extent of the picture
        // comes from the sixels drawn.
        for (int i = 0; i < 4; ++i) {
          number(body, at);
          if (body[at] == ';') ++at;
        }
      } else if (c == '#') {
        ++at;
        const int r = number(body, at);
        // "#r;2;R;G;B" defines a register and "#r" alone selects it. In this model a definition
        // does not change the colour in use, so a select must still follow.
        if (at < body.size() && body[at] == ';') {
          ++at;
          number(body, at);  // the colour space: 2, RGB
          ++at;
          const int red = number(body, at);
          ++at;
          const int green = number(body, at);
          ++at;
          const int blue = number(body, at);
          // Percentages are packed like RGB bytes: 100, 0, 50 becomes 0x640032. percentOf() builds
          // the expected value in the same form.
          registers[r] = static_cast<uint32_t>(red << 16 | green << 8 | blue);
        } else {
          colour = registers.at(r);
        }
      } else if (c == '!') {
        ++at;
        const int count = number(body, at);
        draw(body[at++], count);
      } else if (c == '$') {
        // Back to the left edge of the same band, so that the next colour can fill in its pixels
        // there; '-' also moves down six rows.
        x = 0;
        ++at;
      } else if (c == '-') {
        x = 0;
        band += 6;
        ++at;
      } else {
        draw(c, 1);
        ++at;
      }
    }
  }

  void kitty(std::string_view command) {
    const size_t semicolon = command.find(';');
    const std::string_view keysText = command.substr(0, semicolon);
    std::map<std::string, std::string> keys;
    for (size_t at = 0; at < keysText.size();) {
      // After the last pair no comma is found; the clamp to the size makes that pair end at the
      // end of the text, and `at` then passes it and stops the loop.
      const size_t comma = std::min(keysText.find(',', at), keysText.size());
      const std::string_view pair = keysText.substr(at, comma - at);
      const size_t eq = pair.find('=');
      keys[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
      at = comma + 1;
    }
    const std::string payload = semicolon == std::string_view::npos ? "" : std::string(command.substr(semicolon + 1));
    // Further chunks carry no action or id, so they belong to the one transfer held in pending_.
    // Their base64 text is joined and decoded only in finish(), when m=0 arrives.
    if (!keys.count("a") && keys.count("m")) {  // a further chunk
      pending_.payload += payload;
      if (keys["m"] == "0") finish();
      return;
    }
    const std::string action = keys["a"];
    const uint32_t id = static_cast<uint32_t>(std::stoul(keys["i"]));
    auto get = [&](const char* k) { return keys.count(k) ? std::stoi(keys[k]) : 0; };
    if (action == "T") {
      // The cursor's cell is taken now, with the first chunk, so the picture's place is settled
      // before the remaining chunks come.
      pending_ = Pending{
          id, get("s"), get("v"), keys.count("o") > 0, payload, Place{row_, column_, get("X"), get("Y"), get("z")}};
      // A command without m reads as an empty string here, so a picture sent in a single piece is
      // finished at once.
      if (keys["m"] != "1") finish();
    } else if (action == "p") {
      ASSERT_TRUE(images_.count(id)) << "a placement of an image never sent";
      // Placements are keyed by image id, so showing an image again replaces its former place. No
      // pixels travel, which is what makes bringing back a patch cheap.
      placements_[id] = Place{row_, column_, get("X"), get("Y"), get("z")};
    } else if (action == "d") {
      placements_.erase(id);
      if (keys["d"] == "I") images_.erase(id);
    } else {
      FAIL() << "unexpected kitty action " << action;
    }
  }

  void finish() {
    std::vector<uint8_t> data = test_support::fromBase64(pending_.payload);
    Image image{pending_.width, pending_.height, {}};
    image.rgb.resize(static_cast<size_t>(image.width * image.height) * 3);
    if (pending_.deflated) {
      // `size` goes in as the room in the buffer, computed from the declared width and height.
      // Data that inflates to more than that makes uncompress() return an error, and the assertion
      // fails.
      uLongf size = static_cast<uLongf>(image.rgb.size());
      ASSERT_EQ(uncompress(image.rgb.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
    } else {
      image.rgb = data;
    }
    images_[pending_.id] = std::move(image);
    placements_[pending_.id] = pending_.place;
  }

  struct Pending {
    uint32_t id = 0;
    int width = 0, height = 0;
    bool deflated = false;
    std::string payload;
    Place place;
  };

  int row_ = 0, column_ = 0;
  std::vector<uint32_t> sixel_;
  std::map<uint32_t, Image> images_;
  std::map<uint32_t, Place> placements_;
  Pending pending_;
};

uint32_t percentOf(uint32_t rgb) {
  // Adding 127 before the division rounds to the nearest percent: 0xAA is 170, and (17000 + 127) /
  // 255 gives 67. The sixel comparison is exact, so the encoder's rounding has to agree with this.
  auto p = [](uint32_t v) { return (v * 100 + 127) / 255; };
  return p((rgb >> 16) & 0xFF) << 16 | p((rgb >> 8) & 0xFF) << 8 | p(rgb & 0xFF);
}

// A 640x480 chart-like screen: two colours of bars, a prompt, and a text
// cursor of 12 pixels at (x, y) that blinks.
struct Screen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 480, 0);
  std::array<uint32_t, 256> palette{};
  Screen() {
    palette[1] = 0xAA0000;
    palette[2] = 0x00AAAA;
    palette[15] = 0xFFFFFF;
    for (int y = 100; y < 400; ++y) {
      for (int x = 50; x < 590; ++x) pixels[static_cast<size_t>(y * 640 + x)] = (x / 60) % 2 == 0 ? 1 : 2;
    }
  }
  void cursor(int x, int y, bool on) {
    for (int dy = 0; dy < 2; ++dy) {
      // Switching off writes colour 0 rather than what was there before, so the cursor must stand
      // on black ground. The tests use (300, 440), below the bars, which end at row 399.
      for (int dx = 0; dx < 6; ++dx) pixels[static_cast<size_t>((y + dy) * 640 + x + dx)] = on ? 15 : 0;
    }
  }
};

ImageLayout layoutFor() { return layoutImage(640, 480, 1.0, PictureTerminal::width(), PictureTerminal::height()); }

struct UpdateBytes {
  std::vector<size_t> bytes;  // per update
};

// Sends each screen in turn and checks after each that the terminal shows
// it; returns the bytes of each update.
UpdateBytes play(GraphicsProtocol protocol, const std::vector<Screen>& screens, CellSize cell = kCell) {
  // One encoder and one terminal serve the whole run, because an update holds only the difference
  // from what earlier ones left on the screen. A fresh terminal per screen would show patches
  // without their picture.
  PictureUpdates updates(protocol);
  PictureTerminal term;
  const ImageLayout layout = layoutFor();
  // The placement uses the cell size the encoder is told, while the terminal itself keeps kCell;
  // the two differ in the test that passes an empty CellSize.
  const ImagePlacement place = placeImage(layout, kColumns, kRows, cell.width, cell.height);
  UpdateBytes run;
  for (size_t s = 0; s < screens.size(); ++s) {
    std::vector<uint8_t> picture;
    scaleImage(screens[s].pixels, layout, picture);
    std::string out;
    updates.update(picture, screens[s].palette, layout, place, cell, out);
    run.bytes.push_back(out.size());
    term.play(out);
    // Three wrong pixels per update are reported and the rest skipped, so that one misplaced
    // picture does not print thousands of failures.
    int wrong = 0;
    for (int y = 0; y < layout.height && wrong < 3; ++y) {
      for (int x = 0; x < layout.width && wrong < 3; ++x) {
        const uint32_t want = screens[s].palette[picture[static_cast<size_t>(y * layout.width + x)]];
        const int tx = place.column * kCell.width + x, ty = place.row * kCell.height + y;
        const uint32_t got = protocol == GraphicsProtocol::Sixel ? term.sixelAt(tx, ty) : term.kittyAt(tx, ty);
        const uint32_t expected = protocol == GraphicsProtocol::Sixel ? percentOf(want) : want;
        if (got != expected) {
          ++wrong;
          ADD_FAILURE() << "update " << s << ": pixel " << x << "," << y << " shows " << std::hex << got
                        << " instead of " << expected;
        }
      }
    }
  }
  return run;
}

// The blinking prompt of a chart: on, off, on, off, then a bar that grows.
std::vector<Screen> blinkingThenDrawing() {
  std::vector<Screen> screens;
  Screen s;
  s.cursor(300, 440, true);
  // The vector takes a copy, so later edits of s leave it alone. Screens 0 and 2 are therefore
  // identical, and so are 1 and 3, which the kitty test relies on for its small updates.
  screens.push_back(s);
  s.cursor(300, 440, false);
  screens.push_back(s);
  s.cursor(300, 440, true);
  screens.push_back(s);
  s.cursor(300, 440, false);
  screens.push_back(s);
  for (int y = 80; y < 100; ++y) s.pixels[static_cast<size_t>(y * 640 + 70)] = 15;
  screens.push_back(s);
  return screens;
}

TEST(PictureUpdates, SixelSendsTheChangedCellsAtTheirPlace) {
  const UpdateBytes run = play(GraphicsProtocol::Sixel, blinkingThenDrawing());
  ASSERT_EQ(run.bytes.size(), 5u);
  EXPECT_GT(run.bytes[0], 2000u) << "the first picture goes whole";
  // Sixel has no layers to switch, so both putting the cursor back and taking it away send pixels
  // again; the limit is the same for all three blinks.
  for (size_t i = 1; i < 4; ++i) EXPECT_LT(run.bytes[i], 200u) << "blink " << i << " costs its cells";
  EXPECT_LT(run.bytes[4], 400u) << "a line of 20 pixels";
}

TEST(PictureUpdates, KittyLaysAPatchOverThePictureAndSwitchesIt) {
  const UpdateBytes run = play(GraphicsProtocol::Kitty, blinkingThenDrawing());
  ASSERT_EQ(run.bytes.size(), 5u);
  EXPECT_GT(run.bytes[0], 2000u) << "the first picture goes whole";
  EXPECT_LT(run.bytes[1], 200u) << "the patch";
  EXPECT_LT(run.bytes[2], 40u) << "the picture again: the patch is only taken away";
  EXPECT_LT(run.bytes[3], 60u) << "the patch again: shown again, not sent";
  // The patch now spans the cursor and the new line: far less than the
  // whole picture still.
  EXPECT_LT(run.bytes[4], run.bytes[0] / 2) << "a new patch covering both changes";
}

TEST(PictureUpdates, NothingNewSendsNothingAndABigChangeSendsItWhole) {
  for (GraphicsProtocol protocol : {GraphicsProtocol::Sixel, GraphicsProtocol::Kitty}) {
    Screen a;
    Screen b = a;
    // Colour 1 becomes 2 and all else, the black ground included, becomes 1. Every pixel changes,
    // so a patch could save nothing.
    for (uint8_t& p : b.pixels) p = p == 1 ? 2 : 1;
    const UpdateBytes run = play(protocol, {a, a, b, b});
    EXPECT_EQ(run.bytes[1], 0u);
    EXPECT_GT(run.bytes[2], 2000u);
    EXPECT_EQ(run.bytes[3], 0u);
  }
}

TEST(PictureUpdates, ABlinkOfThePaletteIsAChangeOfItsPixels) {
  Screen on;
  Screen off = on;
  // The pixel indices are the same in both screens and only the palette differs. An encoder that
  // compared indices would send nothing, and the pixel check in play() would fail.
  off.palette[2] = off.palette[0];  // a blinking attribute in its dark phase
  for (GraphicsProtocol protocol : {GraphicsProtocol::Sixel, GraphicsProtocol::Kitty}) play(protocol, {on, off, on});
}

TEST(PictureUpdates, WithoutTheCellSizePicturesGoWhole) {
  const UpdateBytes run = play(GraphicsProtocol::Sixel, blinkingThenDrawing(), CellSize{});
  // Even the blinks, under 200 bytes with a known cell size, must now cost a full picture.
  for (size_t i = 0; i < run.bytes.size(); ++i) EXPECT_GT(run.bytes[i], 2000u) << i;
}

TEST(PictureUpdates, TheChangedRectangleInWholeCells) {
  const int w = 32, h = 32;
  std::vector<uint32_t> a(w * h, 0), b = a;
  EXPECT_TRUE(changedRect(a, b, w, h, 8, 16).empty());
  b[5 * w + 9] = 1;
  // The changed pixel is at (9, 5). Its 8x16 cell covers columns 8 to 15 and rows 0 to 15, hence x
  // 8, y 0, width 8, height 16.
  EXPECT_EQ(changedRect(a, b, w, h, 8, 16), (PixelRect{8, 0, 8, 16}));
  EXPECT_EQ(changedRect(a, b, w, h, 1, 1), (PixelRect{9, 5, 1, 1}));
  b[31 * w + 31] = 1;
  // The second change, at (31, 31), widens the one rectangle to hold both: columns 8 to 31 and
  // rows 0 to 31.
  EXPECT_EQ(changedRect(a, b, w, h, 8, 16), (PixelRect{8, 0, 24, 32}));
  EXPECT_EQ(changedRect(a, b, 30, 30, 8, 16), (PixelRect{})) << "sizes that do not fit";
  // Cells that reach past the picture's edge are cut at it.
  std::vector<uint32_t> c(20 * 20, 0), d = c;
  d[19 * 20 + 19] = 1;
  // The cell of pixel (19, 19) starts at (16, 16) and would run to column 23 and row 31; cut at
  // the 20x20 edge, 4x4 remains.
  EXPECT_EQ(changedRect(c, d, 20, 20, 8, 16), (PixelRect{16, 16, 4, 4}));
}

}  // namespace
}  // namespace terminal
