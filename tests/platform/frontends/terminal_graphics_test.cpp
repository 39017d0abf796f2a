// The terminal's pictures of graphics screens without a terminal: the
// layout (4:3 aspect, narrow screens doubled, integer downscale, centring,
// the mouse back to driver pixels), the exact bytes of the sixel and kitty
// encoders on tiny pictures, and the detection of the protocol and cell
// size from the terminal's answers as the input parser reads them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontends/terminal/graphics_detect.hpp"
#include "platform/frontends/terminal/image_layout.hpp"
#include "platform/frontends/terminal/input_parser.hpp"
#include "platform/frontends/terminal/kitty_encoder.hpp"
#include "platform/frontends/terminal/sixel_encoder.hpp"
#include "tests/platform/frontends/base64_test_support.hpp"

namespace {

using namespace terminal;

std::string printable(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\x1b') {
      out += "<ESC>";
    } else {
      out += c;
    }
  }
  return out;
}

// --- layout --------------------------------------------------------------------

TEST(ImageLayout, EveryModeAtFourThreeAndFittedByWholeNumbers) {
  struct Case {
    int width, height;
    double aspect;
    int areaWidth, areaHeight;
    int repeatX, fullWidth, fullHeight, downscale, shownWidth, shownHeight;
  };
  const Case cases[] = {
      {640, 480, 1.0, 0, 0, 1, 640, 480, 1, 640, 480},   // cell size unknown: as it is
      {640, 200, 2.4, 0, 0, 1, 640, 480, 1, 640, 480},   // rows repeated 2.4 times
      {640, 350, 1.37, 0, 0, 1, 640, 480, 1, 640, 480},  // 479.5 rounds up
      {720, 348, 1.55, 0, 0, 1, 720, 539, 1, 720, 539},
      {320, 200, 1.2, 0, 0, 2, 640, 480, 1, 640, 480},      // doubled across first
      {640, 480, 1.0, 640, 480, 1, 640, 480, 1, 640, 480},  // fits exactly
      {640, 480, 1.0, 600, 507, 1, 640, 480, 2, 320, 240},  // xterm's 100x40 of 6x13, one row spare
      {640, 350, 1.37, 300, 200, 1, 640, 480, 3, 213, 160},
      {640, 480, 1.0, 10, 10, 1, 640, 480, kMaxDownscale, 80, 60},  // no smaller than that
      {640, 480, 1.0, 640, 0, 1, 640, 480, 1, 640, 480},            // half an area is no area
      {640, 480, 0.5, 0, 0, 1, 640, 480, 1, 640, 480},              // an aspect below 1 is taken as 1
  };
  for (const Case& c : cases) {
    const ImageLayout l = layoutImage(c.width, c.height, c.aspect, c.areaWidth, c.areaHeight);
    EXPECT_EQ(l.repeatX, c.repeatX) << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(l.fullWidth, c.fullWidth) << c.width << "x" << c.height;
    EXPECT_EQ(l.fullHeight, c.fullHeight) << c.width << "x" << c.height;
    EXPECT_EQ(l.downscale, c.downscale) << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(l.width, c.shownWidth) << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
    EXPECT_EQ(l.height, c.shownHeight) << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight;
  }
  EXPECT_EQ(layoutImage(0, 480, 1.0, 0, 0), ImageLayout{});
  EXPECT_EQ(layoutImage(640, -1, 1.0, 0, 0), ImageLayout{});
}

TEST(ImageLayout, RowsRepeatEvenlyAndNarrowScreensDouble) {
  // 640x200 at 2.4: three copies, then two, then three...
  const ImageLayout cga = layoutImage(640, 200, 2.4, 0, 0);
  std::vector<int> rows;
  for (int y = 0; y < 12; ++y) rows.push_back(sourceRow(cga, y));
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(sourceRow(cga, cga.height - 1), 199);

  // A 3x2 screen is narrow: every pixel twice across; square pixels give
  // each row twice too.
  const std::vector<uint8_t> pixels{1, 2, 3, 4, 5, 6};
  const ImageLayout narrow = layoutImage(3, 2, 1.0, 0, 0);
  std::vector<uint8_t> out;
  scaleImage(pixels, narrow, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6}));

  // Halved: every second pixel of every second row.
  ImageLayout half = layoutImage(4, 2, 1.0, 0, 0);
  half.repeatX = 1;
  half.fullWidth = 4;
  half.fullHeight = 2;
  half.downscale = 2;
  half.width = 2;
  half.height = 1;
  scaleImage(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}, half, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 3}));

  scaleImage(std::vector<uint8_t>{1, 2}, narrow, out);
  EXPECT_TRUE(out.empty()) << "too few pixels for the layout: no picture";
}

TEST(ImageLayout, PlacementAndTheMouseBackToDriverPixels) {
  const ImageLayout vga = layoutImage(640, 480, 1.0, 700, 560);
  EXPECT_EQ(placeImage(vga, 100, 40, 7, 14), (ImagePlacement{2, 4})) << "centred in 700x560";
  EXPECT_EQ(placeImage(vga, 80, 24, 7, 14), (ImagePlacement{0, 0})) << "too small: the top left";
  EXPECT_EQ(placeImage(vga, 100, 40, 0, 0), (ImagePlacement{0, 0})) << "cell size unknown";

  struct Case {
    ImageLayout layout;
    ImagePlacement place;
    int cellWidth, cellHeight, row, column, mouseWidth, mouseHeight;
    DriverPixel want;
  };
  const ImageLayout cga = layoutImage(640, 200, 2.4, 700, 560);
  const ImageLayout mcga = layoutImage(320, 200, 1.2, 0, 0);
  const ImageLayout halved = layoutImage(640, 480, 1.0, 600, 507);
  const Case cases[] = {
      {cga, {2, 4}, 7, 14, 3, 5, 640, 200, {3, 2}},         // the picture's first cell
      {cga, {2, 4}, 7, 14, 1, 1, 640, 200, {0, 0}},         // left of and above it: its edge
      {cga, {2, 4}, 7, 14, 40, 100, 640, 200, {639, 199}},  // beyond it: the other edge
      {mcga, {0, 0}, 8, 16, 16, 41, 640, 200, {324, 103}},  // 320 pixels, the driver counts 640
      {halved, {1, 1}, 6, 13, 2, 2, 640, 480, {6, 12}},     // each picture pixel is two
      {halved, {1, 1}, 0, 0, 2, 2, 640, 480, {0, 0}},       // cell size 0 counts as 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(imagePointer(c.layout, c.place, c.cellWidth, c.cellHeight, c.row, c.column, c.mouseWidth, c.mouseHeight),
              c.want)
        << "cell " << c.row << "," << c.column << " of " << c.cellWidth << "x" << c.cellHeight << ", screen "
        << c.layout.sourceWidth << "x" << c.layout.sourceHeight;
  }
}

// --- sixel -----------------------------------------------------------------------

std::array<uint32_t, 256> palette(std::initializer_list<std::pair<int, uint32_t>> entries) {
  std::array<uint32_t, 256> p{};
  for (const auto& [i, rgb] : entries) p[static_cast<size_t>(i)] = rgb;
  return p;
}

TEST(SixelEncoder, RegistersBandsAndRuns) {
  // Two bands: six rows, then one. Index 3 has the colour of index 1 and
  // shares its register.
  const std::vector<uint8_t> picture{
      1, 1, 1, 1, 1,  //
      1, 1, 1, 1, 1,  //
      0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0,  //
      2, 0, 0, 0, 0,  //
      3, 3, 2, 0, 0,
  };
  const auto pal = palette({{0, 0x000000}, {1, 0xFF0000}, {2, 0x55FF55}, {3, 0xFF0000}});
  std::string out;
  SixelEncoder().encode(picture, 5, 7, pal, out);
  const std::string want =
      "\x1bP0;1;0q\"1;1;5;7"
      "#0;2;0;0;0#1;2;100;0;0#2;2;33;100;33"
      // Band 1: black in rows 2-4 everywhere (28) and row 5 from column 1
      // (60); red in rows 0-1 (3); green at row 5 of column 0 (32), its
      // row stopping there.
      "#0[!4{$#1!5B$#2_-"
      // Band 2, row 0 only: black at columns 3-4, red (indices 1 and 3)
      // at 0-1, green at 2; runs under four are written out.
      "#0???@@$#1@@$#2??@"
      "\x1b\\";
  EXPECT_EQ(printable(out), printable(want));
}

TEST(SixelEncoder, PercentagesAndWhatIsRefused) {
  std::string out;
  const std::vector<uint8_t> grey{7};
  SixelEncoder encoder;
  encoder.encode(grey, 1, 1, palette({{7, 0xAA5500}}), out);
  EXPECT_EQ(printable(out), printable("\x1bP0;1;0q\"1;1;1;1#0;2;67;33;0#0@\x1b\\"));

  // An index beyond a short palette is black.
  out.clear();
  const std::vector<uint32_t> shortPalette{0xFFFFFF};
  encoder.encode(std::vector<uint8_t>{0, 9}, 2, 1, shortPalette, out);
  EXPECT_EQ(printable(out), printable("\x1bP0;1;0q\"1;1;2;1#0;2;100;100;100#1;2;0;0;0#0@$#1?@\x1b\\"));

  out = "kept";
  encoder.encode(std::vector<uint8_t>{1, 2, 3}, 2, 2, palette({}), out);
  encoder.encode({}, 0, 0, palette({}), out);
  EXPECT_EQ(out, "kept") << "a picture of the wrong size, or none, adds nothing";
}

TEST(SixelEncoder, LongRunsAndAFullBandOfManyColours) {
  // A 640-wide row of one colour is one run; sixteen colours in one band
  // come in register order.
  std::vector<uint8_t> picture(640 * 6, 5);
  std::string out;
  SixelEncoder encoder;
  encoder.encode(picture, 640, 6, palette({{5, 0xFFFFFF}}), out);
  EXPECT_EQ(printable(out), printable("\x1bP0;1;0q\"1;1;640;6#0;2;100;100;100#0!640~\x1b\\"));

  std::vector<uint8_t> stripes(16);
  for (uint8_t i = 0; i < 16; ++i) stripes[i] = i;
  std::array<uint32_t, 256> sixteen{};
  for (uint32_t i = 0; i < 16; ++i) sixteen[i] = i * 0x101010;
  out.clear();
  encoder.encode(stripes, 16, 1, sixteen, out);
  std::string bands;
  for (int i = 0; i < 16; ++i) {
    if (i > 0) bands += '$';
    bands += "#" + std::to_string(i) +
             (i >= 4 ? "!" + std::to_string(i) + "?" : std::string(static_cast<size_t>(i), '?')) + "@";
  }
  EXPECT_NE(out.find(bands), std::string::npos) << printable(out);
}

// --- kitty -----------------------------------------------------------------------

TEST(KittyEncoder, Base64AsInTheStandard) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [in, want] : cases) {
    std::string out;
    appendBase64(std::vector<uint8_t>(in.begin(), in.end()), out);
    EXPECT_EQ(out, want) << in;
  }
}

TEST(KittyEncoder, OneChunkAndTheDeleteCommand) {
  std::string out;
  KittyEncoder encoder;
  encoder.encode(std::vector<uint8_t>{1, 0}, 2, 1, palette({{1, 0x123456}}), 7, false, out);
  EXPECT_EQ(printable(out), printable("\x1b_Ga=T,f=24,s=2,v=1,i=7,p=1,C=1,q=2;EjRWAAAA\x1b\\"));
  EXPECT_EQ(printable(kittyDeleteImage(7)), printable("\x1b_Ga=d,d=I,i=7,q=2\x1b\\"));

  out = "kept";
  encoder.encode(std::vector<uint8_t>{1}, 2, 1, palette({}), 7, false, out);
  EXPECT_EQ(out, "kept");
}

// Splits the output into its commands: keys and payload.
struct Command {
  std::string keys, payload;
};
std::vector<Command> commands(const std::string& out) {
  std::vector<Command> list;
  size_t at = 0;
  while (at < out.size()) {
    EXPECT_EQ(out.compare(at, 3, "\x1b_G"), 0) << "at " << at;
    const size_t semicolon = out.find(';', at);
    const size_t end = out.find("\x1b\\", at);
    if (semicolon == std::string::npos || end == std::string::npos || semicolon > end) {
      ADD_FAILURE() << "a broken command at " << at;
      break;
    }
    list.push_back({out.substr(at + 3, semicolon - at - 3), out.substr(semicolon + 1, end - semicolon - 1)});
    at = end + 2;
  }
  return list;
}

TEST(KittyEncoder, ChunksOf4096AndTheFlagsOnEach) {
  // 1366 pixels are 4098 RGB bytes, 5464 in base64: a full chunk and one
  // of 1368.
  std::vector<uint8_t> picture(1366);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i % 3);
  const auto pal = palette({{0, 0x102030}, {1, 0x405060}, {2, 0x708090}});
  std::string out;
  KittyEncoder().encode(picture, 1366, 1, pal, 9, false, out);
  const auto list = commands(out);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].keys, "a=T,f=24,s=1366,v=1,i=9,p=1,C=1,q=2,m=1");
  EXPECT_EQ(list[0].payload.size(), kKittyChunkBytes);
  EXPECT_EQ(list[1].keys, "m=0");
  EXPECT_EQ(list[1].payload.size(), 5464 - kKittyChunkBytes);
  std::vector<uint8_t> rgb;
  for (uint8_t p : picture) {
    const uint32_t c = pal[p];
    rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
  }
  EXPECT_EQ(test_support::fromBase64(list[0].payload + list[1].payload), rgb);
}

TEST(KittyEncoder, DeflatedPicturesInflateToTheirPixels) {
  // A 640x480 screen of bars: deflated it is a small fraction of its
  // 921600 bytes, and inflates back exactly.
  std::vector<uint8_t> picture(640 * 480);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>((i % 640) / 80);
  std::array<uint32_t, 256> pal{};
  for (uint32_t i = 0; i < 8; ++i) pal[i] = 0x1F3F7F * i;
  std::string out;
  KittyEncoder().encode(picture, 640, 480, pal, 3, true, out);
  const auto list = commands(out);
  ASSERT_FALSE(list.empty());
  EXPECT_NE(list[0].keys.find(",o=z"), std::string::npos) << list[0].keys;
  std::string payload;
  for (const auto& c : list) payload += c.payload;
  const std::vector<uint8_t> packed = test_support::fromBase64(payload);
  EXPECT_LT(packed.size(), 640u * 480 * 3 / 50);
  std::vector<uint8_t> rgb(640 * 480 * 3);
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  ASSERT_EQ(size, rgb.size());
  for (size_t i = 0; i < picture.size(); i += 997) {
    const uint32_t c = pal[picture[i]];
    EXPECT_EQ(rgb[i * 3], static_cast<uint8_t>(c >> 16)) << "pixel " << i;
    EXPECT_EQ(rgb[i * 3 + 1], static_cast<uint8_t>(c >> 8)) << "pixel " << i;
    EXPECT_EQ(rgb[i * 3 + 2], static_cast<uint8_t>(c)) << "pixel " << i;
  }
}

// --- detection ----------------------------------------------------------------------

std::vector<InputEvent> parse(const std::string& bytes, bool graphicsReplies = true) {
  ParserOptions o;
  o.graphicsReplies = graphicsReplies;
  InputParser p(o);
  std::vector<InputEvent> events;
  p.feed(std::vector<uint8_t>(bytes.begin(), bytes.end()), 0, events);
  return events;
}

TEST(GraphicsDetection, ProtocolAndCellSizeFromTheAnswers) {
  struct Case {
    const char* terminal;
    std::string answers;
    GraphicsProtocol protocol;
    CellSize cell;
  };
  const Case cases[] = {
      {"xterm -ti vt340", "\x1b[4;520;600t\x1b[8;40;100t\x1b[?63;1;2;4;6;9;15;22c", GraphicsProtocol::Sixel, {6, 13}},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[4;800;1000t\x1b[?62;c", GraphicsProtocol::Kitty, {10, 20}},
      {"kitty and sixel", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c", GraphicsProtocol::Kitty, {}},
      {"kitty refusing", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;22c", GraphicsProtocol::None, {}},
      {"another id", "\x1b_Gi=32;OK\x1b\\\x1b[?62;22c", GraphicsProtocol::None, {}},
      {"plain VT220", "\x1b[?62;1;6c", GraphicsProtocol::None, {}},
      {"14 is not 4", "\x1b[?64;14;44c", GraphicsProtocol::None, {}},
      {"sixel past eight attributes", "\x1b[?65;1;2;3;6;9;15;16;17;18;21;22;28;4c", GraphicsProtocol::Sixel, {}},
  };
  for (const Case& c : cases) {
    GraphicsDetector d;
    for (const InputEvent& e : parse(c.answers)) d.observe(e);
    EXPECT_TRUE(d.complete()) << c.terminal;
    EXPECT_EQ(d.protocol(std::nullopt), c.protocol) << c.terminal;
    EXPECT_EQ(d.cellSize(), c.cell) << c.terminal << ": " << d.cellSize().width << "x" << d.cellSize().height;
  }
}

TEST(GraphicsDetection, CellSizeFromTheKernelAndAnswersSplitAcrossReads) {
  GraphicsDetector d;
  d.setWindowSize(40, 100, 700, 560);
  EXPECT_EQ(d.cellSize(), (CellSize{7, 14})) << "the kernel's pixels";
  EXPECT_FALSE(d.complete());
  // The terminal's word counts for more, even in pieces.
  ParserOptions o;
  o.graphicsReplies = true;
  InputParser p(o);
  std::vector<InputEvent> events;
  const std::string answers = "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62c";
  for (char c : answers) p.feed(std::vector<uint8_t>{static_cast<uint8_t>(c)}, 0, events);
  for (const InputEvent& e : events) d.observe(e);
  EXPECT_EQ(d.cellSize(), (CellSize{8, 16}));
  EXPECT_EQ(d.protocol(std::nullopt), GraphicsProtocol::Kitty);
  EXPECT_TRUE(d.complete());
  EXPECT_FALSE(d.observe(KeyEvent{pc::PcKey::A, 0, {}, KeyAction::Press})) << "a key is no answer";
  EXPECT_FALSE(d.observe(KittyGraphicsReply{kKittyQueryId + 1, true})) << "an answer to another command";
}

TEST(GraphicsDetection, TheUsersSwitch) {
  struct Case {
    const char* value;
    std::optional<GraphicsProtocol> override;
    bool warned;
  };
  const Case cases[] = {
      {nullptr, std::nullopt, false},
      {"", std::nullopt, false},
      {"auto", std::nullopt, false},
      {"kitty", GraphicsProtocol::Kitty, false},
      {"SIXEL", GraphicsProtocol::Sixel, false},
      {"none", GraphicsProtocol::None, false},
      {"0", GraphicsProtocol::None, false},
      {"iterm", std::nullopt, true},
  };
  for (const Case& c : cases) {
    std::string warning;
    const auto got = graphicsOverride(
        [&](const char* name) { return std::string(name) == kEnvGraphics ? c.value : nullptr; }, &warning);
    const std::string label = c.value ? c.value : "(unset)";
    EXPECT_EQ(got, c.override) << label;
    EXPECT_EQ(!warning.empty(), c.warned) << label << ": " << warning;
  }
  GraphicsDetector sixelTerminal;
  for (const InputEvent& e : parse("\x1b[?63;4c")) sixelTerminal.observe(e);
  EXPECT_EQ(sixelTerminal.protocol(GraphicsProtocol::Kitty), GraphicsProtocol::Kitty) << "the switch wins";
  EXPECT_EQ(sixelTerminal.protocol(GraphicsProtocol::None), GraphicsProtocol::None);
}

TEST(GraphicsDetection, QueriesEndWithTheDeviceAttributes) {
  const std::string q = graphicsQueries();
  EXPECT_EQ(q.rfind("\x1b[c"), q.size() - 3) << printable(q);
  EXPECT_EQ(q.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), 0u) << printable(q);
  EXPECT_NE(q.find(kQueryCellPixels), std::string::npos);
}

TEST(GraphicsReplies, OnlyWhenAskedAndNeverAtTheCostOfKeys) {
  // Without the option, ESC _ is Alt+_ as it always was.
  const auto plain = parse("\x1b_G", false);
  ASSERT_FALSE(plain.empty());
  EXPECT_TRUE(std::holds_alternative<KeyEvent>(plain[0]));
  // An answer broken off by ESC: the sequence after it still counts.
  const auto broken = parse("\x1b_Gi=31\x1b[A");
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0], InputEvent(KeyEvent{pc::PcKey::Up, 0, {}, KeyAction::Press}));
  // A command too long to be an answer is read to its end and dropped.
  const auto huge = parse("\x1b_Gi=31;" + std::string(1000, 'x') + "\x1b\\\x1b[?62;4c");
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(huge[0], InputEvent(DeviceAttributesReply{true}));
  // Other application commands, and answers without an id, say nothing.
  EXPECT_TRUE(parse("\x1b_Xhello\x1b\\").empty());
  EXPECT_TRUE(parse("\x1b_G;OK\x1b\\").empty());
  // Window reports need their two numbers; a key is not one.
  EXPECT_EQ(parse("\x1b[6;13;6t"), (std::vector<InputEvent>{WindowSizeReply{kReportCellPixels, 13, 6}}));
  EXPECT_TRUE(parse("\x1b[6;13t").empty());
  EXPECT_TRUE(parse("\x1b[3;100;200t").empty()) << "a window position is not a size";
}

}  // namespace
