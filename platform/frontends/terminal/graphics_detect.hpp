// Whether the terminal can show graphics screens as pictures, and how
// large its cells are in pixels, from its answers to the start-up queries
// and the user's switch. Pure: the caller does the asking and hands in
// the answers (graphics_probe.hpp does it on the real terminal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/frontends/terminal/input_parser.hpp"
#include "platform/frontends/terminal/terminal_env.hpp"

namespace terminal {

// The picture protocols, in the order they are preferred: the kitty
// protocol sends exact RGB and replaces a picture in place; sixel is the
// older and more widespread one.
enum class GraphicsProtocol : uint8_t { None, Kitty, Sixel };

// SK_GRAPHICS: auto (the default: ask the terminal), kitty or sixel (use
// that protocol whatever the terminal answers), none (no pictures: a
// graphical program then refuses the terminal).
inline constexpr const char* kEnvGraphics = "SK_GRAPHICS";

// The id of the kitty query (a 1x1 picture that is checked but never
// stored: a=q); its answer carries it back.
inline constexpr uint32_t kKittyQueryId = 31;

// The query for the cell size in pixels, also sent again after a resize.
inline constexpr const char* kQueryCellPixels = "\x1b[16t";

// What the terminal is asked, in this order: the kitty graphics query,
// the cell size in pixels (CSI 16 t), the text area in pixels (CSI 14 t)
// and in cells (CSI 18 t), and last the primary device attributes
// (CSI c), which every terminal answers, after the others, so their answer
// ends the waiting.
std::string graphicsQueries();

struct CellSize {
  int width = 0;  // pixels; 0 when the terminal does not say
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

// What a frontend needs to show pictures.
struct GraphicsSupport {
  GraphicsProtocol protocol = GraphicsProtocol::None;
  CellSize cell;
  std::string warning;  // a switch with a value it does not know, for standard error
};

// The user's choice from SK_GRAPHICS: nullopt to ask the terminal. An
// unknown value counts as auto and sets `warning`.
std::optional<GraphicsProtocol> graphicsOverride(const EnvLookup& env, std::string* warning);

// Gathers the answers. Feed it every event the input parser gives while
// the queries are out, and the kernel's window size.
class GraphicsDetector {
 public:
  // TIOCGWINSZ: rows and columns, and the pixel size of the text area
  // where the terminal fills it in (0 when it does not).
  void setWindowSize(int rows, int columns, int pixelWidth, int pixelHeight);

  // Takes one event; true when it was an answer to the queries.
  bool observe(const InputEvent& event);

  // The device attributes have come: nothing more will.
  bool complete() const { return attributesSeen_; }

  // The protocol to use: the override when there is one; otherwise kitty
  // when the terminal answered the kitty query with OK, sixel when its
  // device attributes list sixel graphics, else none.
  GraphicsProtocol protocol(std::optional<GraphicsProtocol> override) const;

  // The cell size in pixels: the terminal's own report of it (CSI 6 t);
  // else its text area in pixels (CSI 4 t) divided by its size in cells
  // (CSI 8 t, or the kernel's); else the kernel's pixel size divided the
  // same way; else unknown.
  CellSize cellSize() const;

 private:
  bool attributesSeen_ = false;
  bool sixel_ = false;
  bool kitty_ = false;
  CellSize reportedCell_;
  int areaWidth_ = 0, areaHeight_ = 0;          // CSI 4 t
  int reportedRows_ = 0, reportedColumns_ = 0;  // CSI 8 t
  int rows_ = 0, columns_ = 0;                  // the kernel's
  int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace terminal
