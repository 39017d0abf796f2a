// Recordings of the screen (--record=FILE): the animated PNG writer and
// reader, the recorder's frames (a 60 Hz monitor's), the 4:3 pictures of
// graphics screens, the blinking cursor, and a recording of showkit's
// transitions checked frame by frame against the frames the headless
// frontend presented.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/frontends/headless/headless_host.hpp"
#include "platform/frontends/image/apng_reader.hpp"
#include "platform/frontends/image/apng_writer.hpp"
#include "platform/frontends/image/screen_recorder.hpp"
#include "platform/frontends/image/text_render.hpp"
#include "platform/frontends/launcher/host_setup.hpp"
#include "platform/graphics/modes.hpp"
#include "platform/pc/machine.hpp"
#include "showkit/effects.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;
using image::Animation;
using image::ApngEncoder;

// The chunk types and sequence numbers of a file, read straight from its
// bytes (independently of the reader).
struct ChunkList {
  std::vector<std::string> types;
  std::vector<uint32_t> sequence;  // of fcTL and fdAT, in file order
};

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

ChunkList chunksOf(const std::vector<uint8_t>& bytes) {
  ChunkList out;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = be32(bytes, at);
    const std::string type(bytes.begin() + static_cast<ptrdiff_t>(at) + 4,
                           bytes.begin() + static_cast<ptrdiff_t>(at) + 8);
    out.types.push_back(type);
    if (type == "fcTL" || type == "fdAT") out.sequence.push_back(be32(bytes, at + 8));
    at += 12 + length;
  }
  return out;
}

// --- the writer and the reader ----------------------------------------------

struct EncodeCase {
  const char* name;
  int colours;  // 0: RGB
};
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class ApngRoundTrip : public ::testing::TestWithParam<EncodeCase> {};

// Frames of random little changes come back pixel for pixel, with their
// delays, from a file whose chunks are in order and numbered without gaps;
// a frame equal to the one before is not stored but lengthens its delay.
TEST_P(ApngRoundTrip, FramesComeBackAsTheyWent) {
  const EncodeCase c = GetParam();
  constexpr int kWidth = 37, kHeight = 23;  // rows that do not end on a byte
  std::vector<uint32_t> palette;
  for (int i = 0; i < c.colours; ++i) palette.push_back(static_cast<uint32_t>(i * 0x010305 + 0x102030) & 0xFFFFFF);
  std::mt19937 random(7);
  ApngEncoder encoder(kWidth, kHeight, palette);
  std::vector<uint32_t> canvas(kWidth * kHeight, 0);
  struct Expected {
    std::vector<uint32_t> rgb;
    uint64_t delay;
  };
  std::vector<Expected> expected;
  const uint64_t delays[] = {16'667, 16'667, 33'000, 1'000'000, 16'666, 70'000'000};
  for (int frame = 0; frame < 6; ++frame) {
    if (frame != 3) {  // frame 3 repeats frame 2
      for (int n = 0; n < 5; ++n) {
        const int x = static_cast<int>(random() % kWidth), y = static_cast<int>(random() % kHeight);
        canvas[static_cast<size_t>(y * kWidth + x)] =
            c.colours ? static_cast<uint32_t>(random() % static_cast<uint32_t>(c.colours)) : random() & 0xFFFFFF;
      }
    }
    std::string error;
    if (c.colours) {
      const std::vector<uint8_t> indices(canvas.begin(), canvas.end());
      ASSERT_TRUE(encoder.addFrame(std::span<const uint8_t>(indices), delays[frame], &error)) << error;
    } else {
      ASSERT_TRUE(encoder.addFrame(std::span<const uint32_t>(canvas), delays[frame], &error)) << error;
    }
    std::vector<uint32_t> rgb(canvas.size());
    for (size_t i = 0; i < canvas.size(); ++i) rgb[i] = c.colours ? palette[canvas[i]] : canvas[i];
    if (frame == 3) {
      expected.back().delay += delays[frame];
    } else {
      expected.push_back({rgb, delays[frame]});
    }
  }
  std::string error;
  const auto bytes = encoder.finish(&error);
  ASSERT_TRUE(bytes) << error;

  const ChunkList chunks = chunksOf(*bytes);
  const size_t n = expected.size();
  std::vector<std::string> order = {"IHDR"};
  if (c.colours) order.push_back("PLTE");
  order.insert(order.end(), {"acTL", "fcTL", "IDAT"});
  for (size_t i = 1; i < n; ++i) order.insert(order.end(), {"fcTL", "fdAT"});
  order.push_back("IEND");
  EXPECT_EQ(chunks.types, order);
  for (size_t i = 0; i < chunks.sequence.size(); ++i) EXPECT_EQ(chunks.sequence[i], i);

  const auto animation = image::decodeApng(*bytes, &error);
  ASSERT_TRUE(animation) << error;
  EXPECT_EQ(animation->width, kWidth);
  EXPECT_EQ(animation->height, kHeight);
  ASSERT_EQ(animation->frames.size(), n);
  uint64_t total = 0, expectedTotal = 0;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(animation->frames[i].rgb, expected[i].rgb) << "frame " << i;
    const uint64_t delay = image::delayMicros(animation->frames[i].delay);
    total += delay;
    expectedTotal += expected[i].delay;
    // Each delay is within a rounding unit of its own, and the sum does not drift.
    const uint64_t unit = expected[i].delay < 65'000'000 ? 1000 : 10'000;
    EXPECT_LE(std::llabs(static_cast<long long>(delay) - static_cast<long long>(expected[i].delay)),
              static_cast<long long>(unit))
        << "frame " << i;
  }
  EXPECT_LE(std::llabs(static_cast<long long>(total) - static_cast<long long>(expectedTotal)), 10'000);
}

INSTANTIATE_TEST_SUITE_P(Depths, ApngRoundTrip,
                         ::testing::Values(EncodeCase{"two_colours", 2}, EncodeCase{"four_colours", 4},
                                           EncodeCase{"sixteen_colours", 16}, EncodeCase{"palette_of_200", 200},
                                           EncodeCase{"rgb", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FrameDelays, AreMillisecondsThenHundredthsThenSeconds) {
  EXPECT_EQ(image::frameDelay(16'667), (image::FrameDelay{17, 1000}));
  EXPECT_EQ(image::frameDelay(65'535'000), (image::FrameDelay{65535, 1000}));
  EXPECT_EQ(image::frameDelay(65'540'000), (image::FrameDelay{6554, 100}));
  EXPECT_EQ(image::frameDelay(900'000'000), (image::FrameDelay{900, 1}));
  EXPECT_EQ(image::delayMicros({17, 1000}), 17'000u);
  EXPECT_EQ(image::delayMicros({3, 0}), 30'000u);  // a denominator of 0 is hundredths
}

// Sixty frames of a sixtieth of a second last one second, not 60 x 17 ms.
TEST(FrameDelays, DoNotDriftOverManyFrames) {
  ApngEncoder encoder(2, 1, std::vector<uint32_t>{0, 0xFFFFFF});
  std::string error;
  for (int i = 0; i < 60; ++i) {
    const std::vector<uint8_t> px{static_cast<uint8_t>(i % 2), 0};
    ASSERT_TRUE(encoder.addFrame(std::span<const uint8_t>(px), 16'667, &error)) << error;
  }
  const auto animation = image::decodeApng(*encoder.finish(&error), &error);
  ASSERT_TRUE(animation) << error;
  uint64_t total = 0;
  for (const auto& f : animation->frames) total += image::delayMicros(f.delay);
  EXPECT_EQ(total, 1'000'000u);
}

TEST(ApngEncoder, RefusesFramesThatDoNotFit) {
  ApngEncoder encoder(4, 2, std::vector<uint32_t>{0, 0xFF0000, 0xFFFFFF});
  std::string error;
  const std::vector<uint8_t> short_(7, 0), beyond{0, 1, 2, 3, 0, 0, 0, 0};
  EXPECT_FALSE(encoder.addFrame(std::span<const uint8_t>(short_), 1000, &error));
  EXPECT_NE(error.find("7 pixels"), std::string::npos) << error;
  EXPECT_FALSE(encoder.addFrame(std::span<const uint8_t>(beyond), 1000, &error));
  EXPECT_NE(error.find("colour 3"), std::string::npos) << error;
  EXPECT_FALSE(encoder.finish(&error));
  EXPECT_NE(error.find("at least one frame"), std::string::npos) << error;
}

// The reader catches what a damaged or misordered file gets wrong.
TEST(ApngReader, RefusesDamagedFiles) {
  ApngEncoder encoder(3, 3, std::vector<uint32_t>{0, 0xFFFFFF});
  std::string error;
  for (uint8_t v : {0, 1, 0}) {
    const std::vector<uint8_t> px(9, v);
    ASSERT_TRUE(encoder.addFrame(std::span<const uint8_t>(px), 100'000, &error));
  }
  const std::vector<uint8_t> good = *encoder.finish(&error);
  ASSERT_TRUE(image::decodeApng(good, &error)) << error;

  // Where each chunk starts.
  std::map<std::string, std::vector<size_t>> at;
  for (size_t i = 8; i + 12 <= good.size(); i += 12 + be32(good, i)) {
    at[std::string(good.begin() + static_cast<ptrdiff_t>(i) + 4, good.begin() + static_cast<ptrdiff_t>(i) + 8)]
        .push_back(i);
  }
  auto setBe32 = [](std::vector<uint8_t>& b, size_t i, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[i + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (24 - 8 * k));
  };
  // A chunk changed on purpose gets its CRC mended, so the reader sees the
  // change itself.
  auto recrc = [&](std::vector<uint8_t>& b, size_t chunk) {
    const uint32_t length = be32(b, chunk);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), b.data() + chunk + 4, static_cast<uInt>(length + 4));
    setBe32(b, chunk + 8 + length, static_cast<uint32_t>(crc));
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* says;
  };
  const Case cases[] = {
      {"a flipped bit in the image data", [&](auto& b) { b[at["fdAT"][0] + 12] ^= 1; }, "wrong CRC"},
      {"a sequence number skipped",
       [&](auto& b) {
         setBe32(b, at["fdAT"][0] + 8, 5);
         recrc(b, at["fdAT"][0]);
       },
       "sequence number 5, expected 2"},
      {"a frame count that is wrong",
       [&](auto& b) {
         setBe32(b, at["acTL"][0] + 8, 4);
         recrc(b, at["acTL"][0]);
       },
       "acTL says 4 frames, the file has 3"},
      {"a frame outside the canvas",
       [&](auto& b) {
         setBe32(b, at["fcTL"][1] + 8 + 12, 2);  // x offset of frame 2
         recrc(b, at["fcTL"][1]);
       },
       "lies outside the canvas"},
      {"no IEND", [&](auto& b) { b.resize(at["IEND"][0]); }, "no IEND"},
      {"not a PNG", [&](auto& b) { b[1] = 'Q'; }, "no PNG signature"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    c.damage(bad);
    error.clear();
    EXPECT_FALSE(image::decodeApng(bad, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

// --- the recorder's frames ---------------------------------------------------

image::ScreenShot textShot(uint8_t character, bool cursor = false) {
  image::ScreenShot s;
  s.adapter = &pc::adapterProfile(pc::AdapterKind::Vga);
  s.columns = 80;
  s.rows = 25;
  s.cells.assign(80 * 25 * 2, 0);
  for (size_t i = 0; i < s.cells.size(); i += 2) {
    s.cells[i] = character;
    s.cells[i + 1] = 0x07;
  }
  if (cursor) {
    s.cursorVisible = true;
    s.cursorRow = 3;
    s.cursorColumn = 5;
    s.cursorStart = 6;
    s.cursorEnd = 7;
  }
  return s;
}

// Screens presented at these times (ms) come on at these times: each stays
// at least a monitor's frame (16.667 ms); one whose turn comes after a
// newer one was presented is left out.
TEST(ScreenRecorder, KeepsTheFramesA60HzMonitorShows) {
  struct Case {
    const char* name;
    std::vector<double> presented;  // ms, screen i has character 'A' + i
    std::vector<std::pair<double, char>> shown;
  };
  const Case cases[] = {
      {"a frame apart or more", {0, 16.667, 50, 100}, {{0, 'A'}, {16.667, 'B'}, {50, 'C'}, {100, 'D'}}},
      {"a screen that comes too soon waits for its turn", {0, 5, 40}, {{0, 'A'}, {16.667, 'B'}, {40, 'C'}}},
      {"one replaced before its turn is left out", {0, 5, 10, 40}, {{0, 'A'}, {16.667, 'C'}, {40, 'D'}}},
      {"a burst shows one screen a frame",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
       {{0, 'A'}, {16.667, 'Q'}, {33.333, 'U'}}},
      {"the last screen is always shown", {0, 3}, {{0, 'A'}, {16.667, 'B'}}},
  };
  for (const Case& c : cases) {
    image::ScreenRecorder recorder;
    char ch = 'A';
    for (double ms : c.presented) recorder.look(textShot(static_cast<uint8_t>(ch++)), std::llround(ms * 1000));
    std::string error;
    ASSERT_TRUE(recorder.finish(std::llround(c.presented.back() * 1000) + 1000, &error)) << error;
    const auto kept = recorder.kept();
    ASSERT_EQ(kept.size(), c.shown.size()) << c.name;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(kept[i].start) / 1000, c.shown[i].first, 0.002) << c.name << " " << i;
      EXPECT_EQ(kept[i].shot.cells[0], c.shown[i].second) << c.name << " " << i;
    }
  }
}

// The same screen looked at again is no new frame.
TEST(ScreenRecorder, AnUnchangedScreenIsNoNewFrame) {
  image::ScreenRecorder recorder;
  for (int i = 0; i < 10; ++i) recorder.look(textShot('x'), static_cast<uint64_t>(i) * 100'000);
  std::string error;
  const auto animation = image::decodeApng(*recorder.finish(2'000'000, &error), &error);
  ASSERT_TRUE(animation) << error;
  ASSERT_EQ(animation->frames.size(), 1u);
  EXPECT_EQ(image::delayMicros(animation->frames[0].delay), 2'000'000u);
}

// A visible cursor blinks: on and off every 133 ms of the emulated clock,
// drawn in the cell's foreground on its scan lines 6-7 (rows 12-15 of a
// 16-row cell), as the window shows it.
TEST(ScreenRecorder, TheCursorBlinks) {
  image::ScreenRecorder recorder;
  recorder.look(textShot(' ', true), 0);
  std::string error;
  const auto animation = image::decodeApng(*recorder.finish(800'000, &error), &error);
  ASSERT_TRUE(animation) << error;
  ASSERT_EQ(animation->frames.size(), 6u);  // 0, 133, 267, 400, 533, 667 ms
  for (size_t i = 0; i < animation->frames.size(); ++i) {
    const auto& rgb = animation->frames[i].rgb;
    auto at = [&](int x, int y) { return rgb[static_cast<size_t>(y * 640 + x)]; };
    const bool on = i % 2 == 0;
    EXPECT_EQ(at(5 * 8 + 3, 3 * 16 + 13), on ? 0xAAAAAAu : 0u) << "frame " << i;
    EXPECT_EQ(at(5 * 8 + 3, 3 * 16 + 4), 0u) << "frame " << i;
    EXPECT_NEAR(static_cast<double>(image::delayMicros(animation->frames[i].delay)), 133'333, 1000);
  }
}

// Graphics screens come out at 4:3 as in the window: rows repeated to the
// pixel aspect, 320-pixel screens doubled across. A text screen in the
// same recording is centred on the larger canvas.
TEST(ScreenRecorder, GraphicsScreensAreShownAtFourToThree) {
  struct Case {
    int mode;
    int width, height;  // the picture
  };
  const Case cases[] = {{9, 640, 480}, {2, 640, 480}, {1, 640, 480}, {12, 640, 480}, {3, 720, 539}, {13, 640, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    const auto info = *graphics::modeInfo(c.mode);
    image::ScreenShot g;
    g.graphics = true;
    g.mode = c.mode;
    g.width = info.width;
    g.height = info.height;
    g.pixelAspect = info.pixelAspect;
    for (int i = 0; i < info.colours; ++i)
      g.palette.push_back(static_cast<uint32_t>(i * 0x010101 * (255 / std::max(info.colours - 1, 1))));
    g.pixels.resize(static_cast<size_t>(g.width * g.height));
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        g.pixels[static_cast<size_t>(y * g.width + x)] = static_cast<uint8_t>((x / 3 + y * 7) % info.colours);
      }
    }
    image::ScreenRecorder recorder;
    recorder.look(textShot('T'), 0);
    recorder.look(g, 100'000);
    std::string error;
    const auto animation = image::decodeApng(*recorder.finish(200'000, &error), &error);
    ASSERT_TRUE(animation) << error;
    ASSERT_EQ(animation->frames.size(), 2u);
    EXPECT_EQ(animation->width, c.width);
    EXPECT_EQ(animation->height, c.height);
    const auto& rgb = animation->frames[1].rgb;
    const int repeat = g.width < 400 ? 2 : 1;
    for (int y = 0; y < c.height; y += 7) {
      for (int x = 0; x < c.width; x += 5) {
        const int sy = y * g.height / c.height, sx = x / repeat;
        ASSERT_EQ(rgb[static_cast<size_t>(y * c.width + x)],
                  g.palette[g.pixels[static_cast<size_t>(sy * g.width + sx)]])
            << x << "," << y;
      }
    }
    // The text screen (640x400) sits in the middle of the canvas.
    const auto& text = animation->frames[0].rgb;
    const int top = (c.height - 400) / 2, left = (c.width - 640) / 2;
    EXPECT_EQ(text[static_cast<size_t>((top - 1) * c.width + left + 1)], 0u);
    // 'T' at cell (0, 0): its stem is lit on the glyph's rows.
    int lit = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) lit += text[static_cast<size_t>((top + y) * c.width + left + x)] != 0;
    }
    EXPECT_GT(lit, 8);
  }
}

// --- a recording of the real thing ---------------------------------------------

// Headless keeping its frames, with the recording tap over it, as the
// launcher puts them together.
struct Recorded {
  image::ScreenRecorder recorder;
  headless::HeadlessHost* headless = nullptr;
  std::unique_ptr<pc::Host> host;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<console::Runtime> runtime;

  Recorded() {
    headless::HeadlessOptions o;
    o.keepFrames = true;
    auto h = std::make_unique<headless::HeadlessHost>(std::move(o));
    headless = h.get();
    host = launcher::withRecording(std::move(h), recorder);
    pc::MachineConfig config;
    config.clock = pc::Clock::Kind::Virtual;
    config.mouse = false;
    machine = std::make_unique<pc::Machine>(config, *host);
    runtime = std::make_unique<console::Runtime>(*machine, console::RuntimeOptions{"SHOWKIT", "", 40'000});
    runtime->locate(std::nullopt, std::nullopt, false);  // no cursor to blink
  }
};

std::vector<int16_t> imageOf(uint8_t attribute) {
  std::vector<int16_t> cells(2000);
  for (int i = 0; i < 2000; ++i)
    cells[static_cast<size_t>(i)] = static_cast<int16_t>(('a' + i % 26) | (attribute + (i / 80) % 7) << 8);
  return cells;
}

// What a monitor shows of the presented frames, by the rule of the
// recorder, worked out here from the headless frames.
struct Expected {
  uint64_t start;
  std::vector<uint8_t> cells;
};
std::vector<Expected> monitorOf(const std::vector<headless::Frame>& frames) {
  std::vector<Expected> out;
  for (size_t i = 0; i < frames.size(); ++i) {
    uint64_t start = frames[i].time;
    if (!out.empty()) start = std::max(start, out.back().start + image::kRecordingFrameMicros);
    const bool superseded = i + 1 < frames.size() && frames[i + 1].time <= start;
    if (!superseded) out.push_back({start, frames[i].cells});
  }
  return out;
}

// showkit's transitions recorded: every frame of the file is the picture
// of a screen the headless frontend presented, in order, each from the
// moment a monitor would show it, and the delays add up to those moments.
TEST(Recording, HoldsTheFramesPresentedWithTheirTimes) {
  struct Case {
    const char* name;
    std::function<void(std::span<const int16_t>)> run;
  };
  const Case cases[] = {
      {"push up", [](std::span<const int16_t> img) { showkit::PushUp(img); }},
      {"dissolve", [](std::span<const int16_t> img) { showkit::Dissolve(img); }},
      {"spiral", [](std::span<const int16_t> img) { showkit::Spiral(img); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded r;
    const auto target = imageOf(0x17);
    c.run(target);
    r.host->programEnding(*r.machine);
    const uint64_t end = r.machine->clock().now();
    std::string error;
    const auto bytes = r.recorder.finish(end, &error);
    ASSERT_TRUE(bytes) << error;
    const auto animation = image::decodeApng(*bytes, &error);
    ASSERT_TRUE(animation) << error;

    std::vector<Expected> expected = monitorOf(r.headless->frames());
    // Two screens that look alike are one frame.
    std::vector<Expected> merged;
    for (const Expected& e : expected) {
      if (merged.empty() || merged.back().cells != e.cells) merged.push_back(e);
    }
    ASSERT_GT(merged.size(), 10u);
    ASSERT_EQ(animation->frames.size(), merged.size());
    const uint64_t origin = merged.front().start;
    uint64_t at = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
      pc::TextView view = r.machine->textView();
      view.cells = merged[i].cells;
      view.cursorVisible = false;
      const image::IndexedImage picture = image::renderTextScreen(view);
      std::vector<uint32_t> rgb(picture.pixels.size());
      for (size_t p = 0; p < rgb.size(); ++p) rgb[p] = picture.palette[picture.pixels[p]];
      ASSERT_EQ(animation->frames[i].rgb, rgb) << "frame " << i;
      // The frame starts within a millisecond of its moment.
      EXPECT_NEAR(static_cast<double>(at), static_cast<double>(merged[i].start - origin), 1000) << "frame " << i;
      at += image::delayMicros(animation->frames[i].delay);
    }
    EXPECT_NEAR(static_cast<double>(at),
                static_cast<double>(std::max(end, merged.back().start + image::kRecordingFrameMicros) - origin), 1000);
  }
}

// A 30-second run of showkit through its demonstrations, recorded from the
// command line, stays well within a few megabytes.
TEST(Recording, ThirtySecondsOfShowkitTakeLittleRoom) {
  test_support::ScratchDir dir("recording");
  const fs::path file = dir / "run.png";
  // The about box twice (two transition pairs), the pull-down menus, the
  // editor with some typing, the spreadsheet, the calculator, the
  // calendar, and out.
  const std::string keys =
      "{Enter}{wait 300}{Enter}{wait 2500}{Esc}{wait 2000}{Enter}{wait 2500}{Esc}{wait 2000}"
      "{Home}{Down}{Enter}{Right}{Down}{Down}{Right}{Esc}{Esc}{wait 500}"
      "{Home}{Down}{Down}{Down}{Enter}{wait 500}Some words typed into the editor.{Enter}"
      "{Shift+Right}{Shift+Right}{Shift+Down}{wait 2000}{Esc}{Esc}"
      "{Home}{Down}{Down}{Down}{Down}{Down}{Enter}{Right}{Right}{Down}{wait 2000}{Esc}{Esc}"
      "{Home}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}12+30{Enter}{wait 2000}{Esc}{Esc}"
      "{End}{Up}{Enter}{Right}{Right}{wait 2000}{Esc}{Esc}{wait 12000}{End}{Enter}";
  const std::string command = "cd '" + dir.path().string() + "' && '" + std::string(SHOWKIT_BINARY) +
                              "' --headless --no-mouse --date=06-15-1992 --record=run.png --keys='" + keys +
                              "' >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string error;
  const auto animation = image::readApng(file, &error);
  ASSERT_TRUE(animation) << error;
  uint64_t total = 0;
  for (const auto& f : animation->frames) total += image::delayMicros(f.delay);
  EXPECT_GE(total, 30'000'000u) << "the run is shorter than 30 s";
  EXPECT_LT(fs::file_size(file), 3'000'000u);
}

// The last frame of a recording against the headless frontend's picture
// of the screen the same keys lead to.
void expectEndsOn(const fs::path& recording, const std::string& keys) {
  std::string error;
  const auto animation = image::readApng(recording, &error);
  ASSERT_TRUE(animation) << error;
  ASSERT_GT(animation->frames.size(), 20u) << "the opening curtain is missing";
  test_support::ScratchDir dir("recording");
  const std::string headless = "cd '" + dir.path().string() + "' && '" + std::string(SHOWKIT_BINARY) +
                               "' --headless --no-mouse --dump-dir=d --keys='" + keys + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(headless.c_str()), 0);
  const auto menu = image::readIndexedPng(dir / "d/final.png", &error);
  ASSERT_TRUE(menu) << error;
  ASSERT_EQ(animation->width, menu->width);
  ASSERT_EQ(animation->height, menu->height);
  const auto& last = animation->frames.back().rgb;
  for (int y = 0; y < menu->height; ++y) {
    for (int x = 0; x < menu->width; ++x) {
      ASSERT_EQ(last[static_cast<size_t>(y * menu->width + x)], menu->rgbAt(x, y)) << x << "," << y;
    }
  }
}

// In a real terminal (a tmux pane) the recording holds what the terminal
// showed: its last frame is the main menu, pixel for pixel as the headless
// frontend draws the same screen.
TEST(Recording, TheTerminalRecordsWhatItShows) {
  if (!tmux_test::tmuxAvailable()) GTEST_SKIP() << "no tmux";
  const std::string keys = "{wait 500}{Space}{wait 500}{end}";
  tmux_test::TmuxPane pane("record", 100, 30,
                           "'" + std::string(SHOWKIT_BINARY) + "' --no-mouse --record=rec.png --keys='" + keys + "'",
                           std::chrono::seconds(30));
  ASSERT_EQ(pane.waitForExit(), 0) << pane.stderrText();
  expectEndsOn(pane.file("rec.png"), keys);
}

// The same in a window, on an X server of its own (xvfb-run finds a free
// display). Leak detection is off for the window, as for the window's own
// tests: SDL's libraries are unloaded before the sanitizer looks, so their
// allocations cannot be told from ours by name.
TEST(Recording, TheWindowRecordsWhatItShows) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  test_support::ScratchDir dir("recording");
  const std::string keys = "{wait 500}{Space}{wait 500}{end}";
  const std::string command =
      "cd '" + dir.path().string() + "' && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 timeout 60 xvfb-run -a '" +
      std::string(SHOWKIT_BINARY) + "' --window --no-mouse --record=rec.png --keys='" + keys + "' >out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  ASSERT_EQ(status, 0) << command << "\n" << std::string(std::istreambuf_iterator<char>(out), {});
  expectEndsOn(dir / "rec.png", keys);
}

}  // namespace
