// The graphics and sound services: screen modes over an indexed
// framebuffer, lines, boxes, pixels, circles and arcs, flood fills with a
// colour or a tile, text in character cells, and the music player.
//
// Conventions shared by every drawing call:
//
// - Coordinates are pixels, (0, 0) at the top left, y growing down. They
//   may be integers or single-precision values; either is rounded to the
//   nearest pixel, halves to the even neighbour (2.5 gives 2, 3.5 gives 4),
//   and limited to the 16-bit range -32768..32767 (the run-time refused
//   larger values with an overflow). A NaN coordinate counts as -32768,
//   which lies off the screen.
// - A relative point (step(dx, dy)) is the last point plus the offsets,
//   rounded as a whole. In a line or box the second point is relative to
//   the first one.
// - The last point: setting a pixel makes it that pixel, a line or box its
//   second point, a circle or arc its centre, a fill its seed, whether or
//   not anything was drawn. Selecting a mode and clearing the screen put it
//   at the centre of the screen. Reading a pixel leaves it alone.
// - Colours: a colour above the mode's highest is taken as the highest (1
//   in modes 2, 3 and 11; 3 in modes 1 and 10; 15 in modes 9 and 12; 255
//   in mode 13), for drawing, fill and border colours alike, so a fill
//   bounded by colour 15 stops at a white outline on a two-colour screen.
//   A negative colour, which the run-time refused, is taken as 0. An
//   omitted colour is the current foreground colour: the mode's white (15,
//   3 or 1) until setColours picks another.
// - Drawing is clipped to the screen. Each drawing call costs emulated
//   time by the pacing rule (a fixed cost per call and one per pixel
//   written, scaled by --speed: platform/pc/pacing.hpp), so pictures build
//   up as they did; every call that changes a pixel bumps the surface's
//   generation, and the frontends present at their own pace.
// - Outside the graphics modes (mode 0) drawing does nothing and reading a
//   pixel gives -1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/modes.hpp"
#include "platform/graphics/music.hpp"
#include "platform/graphics/text_console.hpp"
#include "platform/pc/display.hpp"

namespace pc {
class Machine;
}

namespace graphics {

struct Coord {
  double x = 0;
  double y = 0;
  bool relative = false;  // offsets from the last point
};

// A point relative to the last point.
constexpr Coord step(double dx, double dy) { return Coord{dx, dy, true}; }

struct Pixel {
  int x = 0;
  int y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class Graphics : public TextConsole {
 public:
  explicit Graphics(pc::Machine& machine);
  // When its screen is still the machine's, the machine keeps a copy of
  // the last picture (a program that ends in a graphics mode leaves it on
  // the screen), so no frontend is left looking at freed pixels.
  ~Graphics() override;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // --- screen modes ------------------------------------------------------
  // Selects screen mode 0 (text) or a graphics mode (1, 2, 3, 9, 10, 11,
  // 12, 13), clearing the screen and resetting the palette, the foreground
  // colour, the text cursor (row 1, column 1) and the last point. Returns
  // false, changing nothing, for a mode the adapter cannot show (see
  // modes.hpp) or an unknown number.
  bool setMode(int mode, int colourSwitch = 0);
  bool canShow(int mode) const;
  int mode() const { return info_ ? info_->mode : kTextMode; }
  // The active graphics mode's description; nullopt in text mode.
  const std::optional<ModeInfo>& info() const { return info_; }
  int width() const { return info_ ? info_->width : 0; }
  int height() const { return info_ ? info_->height : 0; }
  int colourCount() const { return info_ ? info_->colours : 0; }
  double defaultAspect() const { return info_ ? info_->circleAspect : 1.0; }
  int foreground() const { return foreground_; }
  const pc::GraphicsSurface& surface() const { return surface_; }

  // Clears the screen to colour 0; the text cursor goes to row 1, column 1
  // and the last point to the centre.
  void cls() override;

  // --- drawing -----------------------------------------------------------
  void pset(Coord p, std::optional<int> colour = std::nullopt);
  // The colour number stored at the pixel, or -1 off the screen.
  int point(Coord p) const;

  // A line from `from` to `to`. The style mask is read from bit 15 down,
  // one bit per pixel from the first point to the second, starting afresh
  // with each call; a 0 bit leaves the pixel as it was.
  void line(Coord from, Coord to, std::optional<int> colour = std::nullopt,
            std::optional<uint16_t> style = std::nullopt);
  // A line from the last point.
  void lineTo(Coord to, std::optional<int> colour = std::nullopt, std::optional<uint16_t> style = std::nullopt);
  // Integer forms of pset and line for drawing code that sets pixels by
  // the thousand (the charts' faces): exactly pset(Coord{x, y}, colour) and
  // line(Coord{from}, Coord{to}, colour) (a solid line), last point, pacing
  // and generation included, without a coordinate to round. Without pacing
  // a call costs nothing and needs no account beyond the generation, so a
  // pixel and an upright line are set here, inline.
  void psetAt(Pixel p, int colour) {
    if (paced_) {
      psetAtPaced(p, colour);
      return;
    }
    last_ = limited(p);
    if (!info_ || !onScreen(last_.x, last_.y)) return;
    pixels_[static_cast<size_t>(last_.y) * static_cast<size_t>(width()) + static_cast<size_t>(last_.x)] =
        mapColour(colour);
    ++surface_.generation;
  }
  void lineAt(Pixel from, Pixel to, int colour) {
    if (paced_ || from.x != to.x) {
      lineAtWalked(from, to, colour);
      return;
    }
    const Pixel a = limited(from);
    last_ = limited(to);
    if (!info_ || a.x < 0 || a.x >= width()) return;
    const int y0 = std::max(std::min(a.y, last_.y), 0);
    const int y1 = std::min(std::max(a.y, last_.y), height() - 1);
    if (y0 > y1) return;
    const auto w = static_cast<size_t>(width());
    uint8_t* p = pixels_.data() + static_cast<size_t>(y0) * w + static_cast<size_t>(a.x);
    const uint8_t c = mapColour(colour);
    for (int y = y0; y <= y1; ++y, p += w) *p = c;
    ++surface_.generation;
  }
  // Upright lines of one colour in adjacent columns: exactly
  // lineAt(Pixel{x + k * step, ends[k].first}, Pixel{x + k * step,
  // ends[k].second}, colour) for k = 0, 1, ... in turn (step 1 or -1):
  // pixels, last point, pacing and generation. Unpaced, where each row
  // meets the lines in one stretch (the tops falling then rising, the
  // bottoms rising then falling, as for any convex face), the lines are
  // set a row at a time, which is several times faster than a column at a
  // time.
  void uprightLines(int x, int step, std::span<const std::pair<int, int>> ends, int colour);
  // Whether drawing costs emulated time on this machine (speed above 0);
  // it does not change while the machine runs.
  bool paced() const { return paced_; }
  // An outline box with the two points as corners. The style mask runs once
  // round the box, from the first corner along its row to the second
  // corner's column, then down, back and up, each corner drawn once.
  void box(Coord a, Coord b, std::optional<int> colour = std::nullopt, std::optional<uint16_t> style = std::nullopt);
  // A filled box; the style mask does not apply to it.
  void filledBox(Coord a, Coord b, std::optional<int> colour = std::nullopt);

  // A circle, ellipse or arc. Angles are in radians, 0 at 3 o'clock,
  // counter-clockwise; start defaults to 0 and end to 2 pi, and without
  // either the whole ellipse is drawn. A negative angle (-0 is not
  // negative) is taken by its magnitude and also draws the radius from the
  // centre to that end of the arc. When the end is below the start the arc
  // runs through 0. Magnitudes above 2 pi are taken modulo 2 pi; NaN and
  // infinite angles count as 0. The aspect (vertical / horizontal radius)
  // defaults to the mode's; with aspect below 1 the horizontal radius is r
  // and the vertical r x aspect, above 1 the vertical is r and the
  // horizontal r / aspect; a negative aspect counts by its magnitude. An arc's end pixels are exactly
  // (round(cx + rx cos a), round(cy - ry sin a)), so lines drawn there by
  // the caller meet the arc; the arc and its radii close pixel-tight, so a
  // fill inside the sector stays inside. A negative radius draws nothing;
  // radii are limited to 65536 pixels.
  void circle(Coord centre, double radius, std::optional<int> colour = std::nullopt,
              std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt,
              std::optional<double> aspect = std::nullopt);

  // A flood fill: every pixel 4-connected to the seed that is not the
  // border colour becomes `colour`. The region is chosen first and painted
  // afterwards. An omitted border is the fill colour; an omitted colour is
  // the foreground. A seed on the border colour, or off the screen, does
  // nothing.
  void paint(Coord seed, std::optional<int> colour = std::nullopt, std::optional<int> border = std::nullopt);
  // The same with a tile string in the mode's layout (modes.hpp,
  // TileLayout): pixel (x, y) takes tile row y mod rows and column x mod
  // the tile width (8, or 4 in the two-bit layout), so tiles line up across
  // separate fills. In the four-plane layout a string whose length is not a
  // multiple of 4 ends with a partial row whose missing planes count as 0.
  // An omitted border is the current foreground colour. Returns false,
  // painting nothing, for an empty tile (the run-time refused it).
  bool paintTile(Coord seed, std::string_view tile, std::optional<int> border = std::nullopt);

  // A tiled paint that is made only when the region it would take lies
  // inside a rectangle (corners and edges included): for a face whose
  // outline should hold the paint. A region that reaches beyond it, a seed
  // outside it, off the screen or on the border colour change nothing, not
  // even the last point, and cost no emulated time: NotHeld. An empty tile
  // is looked at only once the region is known to be held, and then also
  // changes nothing: EmptyTile (the caller reports it as paintTile's false
  // would be). Otherwise it is exactly paintTile(seed, tile, border).
  struct Rect {
    int left, top, right, bottom;
  };
  enum class HeldPaint { Painted, NotHeld, EmptyTile };
  HeldPaint paintTileWithin(Pixel seed, std::string_view tile, Rect within, std::optional<int> border = std::nullopt);

  Pixel lastPoint() const { return last_; }

  // --- text in graphics modes ----------------------------------------------
  // Opaque character cells in the mode's size (8x8 in the 200-line modes,
  // 8x14 at 350 lines, 8x16 at 480, 9x14 on the Hercules card): the glyph
  // in the foreground colour on colour 0. Rows and columns count from 1.
  // Control characters: carriage return and line feed each start a new
  // line, a tab moves to the next multiple of 8 columns, the bell beeps;
  // the other codes are drawn as their glyphs.
  void locate(int row, int column) override;  // limited to the screen's rows and columns
  int row() const override { return cursorRow_ + 1; }
  int column() const override { return cursorColumn_ + 1; }
  void print(std::string_view text, bool newline) override;
  void printBlanks(int count);
  // The foreground colour for text and for drawing without a colour (mapped
  // like every colour). Cells are drawn on colour 0 whatever the background
  // says; the background is accepted and not used.
  void setColours(int foreground, int background) override;

  // --- sound ---------------------------------------------------------------
  // Plays a music macro string (music.hpp) on the speaker: the notes become
  // pc::Tones on the platform clock, handed to the host in order; rests and
  // the silent gaps of the articulation are tones of frequency 0. In the
  // foreground the call returns when the last note has ended; in the
  // background (MB) it returns at once, unless more than kQueueCapacity
  // notes and rests would be waiting, when it waits for room. The settings
  // (tempo, length, octave, articulation, MB/MF) carry over to the next
  // string; the mode in force at the end of the string decides whether this
  // one waits. A faulty string plays nothing and changes no setting; the
  // error names the item.
  std::optional<MusicError> play(std::string_view music);
  // 800 Hz for a quarter of a second, after any music still queued; waits
  // until it has sounded.
  void beep();
  // Notes and rests scheduled that have not started yet.
  int queuedNotes();
  // When the last scheduled note or rest ends (emulated microseconds).
  uint64_t soundEnd() const { return soundEnd_; }
  const MusicState& musicState() const { return music_; }

  static constexpr int kQueueCapacity = 32;
  static constexpr double kBeepHz = 800;
  static constexpr uint64_t kBeepMicros = 250'000;

 private:
  Pixel resolve(Coord c) const;
  Pixel resolve(Coord c, Pixel base) const;
  uint8_t mapColour(int colour) const {
    if (!info_ || colour <= 0) return 0;
    return static_cast<uint8_t>(std::min(colour, info_->highestColour()));
  }
  // A coordinate limited to the 16-bit range, as a rounded one is.
  static Pixel limited(Pixel p) {
    return Pixel{std::clamp(p.x, kCoordLow, kCoordHigh), std::clamp(p.y, kCoordLow, kCoordHigh)};
  }
  static constexpr int kCoordLow = -32768;
  static constexpr int kCoordHigh = 32767;
  void psetAtPaced(Pixel p, int colour);
  void lineAtWalked(Pixel from, Pixel to, int colour);
  uint8_t colourOr(std::optional<int> colour) const { return mapColour(colour.value_or(foreground_)); }
  bool onScreen(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
  void plot(int x, int y, uint8_t colour);
  void drawLine(Pixel a, Pixel b, uint8_t colour, uint16_t style);
  void touched();

  // Fill: the region of the seed, as spans, then painting. With `within`,
  // a region that reaches outside the rectangle is given up (false, no
  // spans left).
  bool chooseRegion(Pixel seed, uint8_t border, const Rect* within = nullptr);
  // The tile as its colour numbers in periods_, two periods of eight
  // columns per tile row, periodsRows_ rows; false for an empty tile.
  bool tilePeriods(std::string_view tile);
  void paintTileRegion();
  // Unmarks the region's spans in the visited map and drops them.
  void forgetRegion();
  // Calls paintSpan(y, x0, x1, row pixels) for each span of the region.
  template <typename PaintSpan>
  void paintRegion(PaintSpan paintSpan);

  void drawCell(int row, int column, uint8_t code);
  void putChar(uint8_t c);
  void newLine();
  void scrollUp();

  void schedule(const Note& note);
  void dropStarted(uint64_t now);

  pc::Machine& machine_;
  const bool paced_;  // drawing costs emulated time (speed above 0)
  std::optional<ModeInfo> info_;
  std::vector<uint8_t> pixels_;
  pc::GraphicsSurface surface_;
  bool changed_ = false;
  uint64_t written_ = 0;  // pixels written by the drawing call under way, for its pacing cost
  Pixel last_;
  int foreground_ = 0;

  struct Span {
    int y, x0, x1;
  };
  std::vector<uint8_t> visited_;
  std::vector<Span> region_;
  // A run of open pixels to make a span of (x to end), whether it may
  // reach further left or right than that (it touched the end of the
  // stretch it was found in), and the span of the row it was found from
  // (parentY -1 for the seed itself).
  struct Seed {
    int x, end, y;
    bool growLeft, growRight;
    int parentY, parentX0, parentX1;
  };
  std::vector<Seed> pending_;
  // The tile of the last tiled paint, as tilePeriods made it, and what it
  // was made from.
  std::vector<uint8_t> periods_;
  int periodsRows_ = 0;
  std::string periodsTile_;
  int periodsMode_ = kTextMode;

  int cursorRow_ = 0;  // 0-based
  int cursorColumn_ = 0;
  bool pendingWrap_ = false;

  MusicState music_;
  uint64_t soundEnd_ = 0;
  std::deque<uint64_t> queue_;  // start times of scheduled notes not yet started
};

}  // namespace graphics
