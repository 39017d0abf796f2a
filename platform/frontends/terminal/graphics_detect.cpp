/*
 * Asks a terminal which picture protocol it supports and how large its character cells are, and
 * turns the replies into one answer for each. The query bytes are built in one go; parsed replies
 * then go one at a time to observe, which only stores them. The protocol and cell size are worked
 * out on demand from whatever has arrived, so a missing reply just leaves a fallback in force.
 */
#include "platform/frontends/terminal/graphics_detect.hpp"

#include <algorithm>
#include <cctype>
#include <variant>

namespace terminal {
namespace {

// The kitty query: a 1x1 RGB picture (three zero bytes, "AAAA" in
// base64) sent directly (t=d), only checked (a=q), as the protocol's
// documentation recommends for detection.
constexpr const char* kKittyQueryStart = "\x1b_Gi=";
constexpr const char* kKittyQueryRest = ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr const char* kQueryTextPixels = "\x1b[14t";
constexpr const char* kQueryTextCells = "\x1b[18t";
constexpr const char* kQueryAttributes = "\x1b[c";

// Rounds down, so 1283 pixels over 80 columns give 16; a size or count that is not positive gives
// 0 instead of a division by zero.
int divided(int total, int count) { return total > 0 && count > 0 ? total / count : 0; }

}  // namespace

std::string graphicsQueries() {
  std::string s = kKittyQueryStart;
  s += std::to_string(kKittyQueryId);
  s += kKittyQueryRest;
  s += kQueryCellPixels;
  s += kQueryTextPixels;
  s += kQueryTextCells;
  // Goes last because practically every terminal answers it: once its reply is in, earlier queries
  // still unanswered are most likely unsupported.
  s += kQueryAttributes;
  return s;
}

// An empty result leaves the choice to detection, whereas None is itself an override and turns
// graphics off.
std::optional<GraphicsProtocol> graphicsOverride(const EnvLookup& env, std::string* warning) {
  const char* v = env(kEnvGraphics);
  if (v == nullptr || *v == '\0') return std::nullopt;
  std::string value(v);
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (value == "kitty") return GraphicsProtocol::Kitty;
  if (value == "sixel") return GraphicsProtocol::Sixel;
  if (value == "none" || value == "0") return GraphicsProtocol::None;
  if (value != "auto" && warning != nullptr) {
    *warning = std::string(kEnvGraphics) + "=" + v + " is not auto, kitty, sixel or none; ignored";
  }
  return std::nullopt;
}

void GraphicsDetector::setWindowSize(int rows, int columns, int pixelWidth, int pixelHeight) {
  rows_ = rows;
  columns_ = columns;
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
}

bool GraphicsDetector::observe(const InputEvent& event) {
  if (const auto* k = std::get_if<KittyGraphicsReply>(&event)) {
    if (k->id != kKittyQueryId) return false;
    // A success sticks: a later failed reply with the same id does not clear it.
    kitty_ = kitty_ || k->ok;
    return true;
  }
  if (const auto* a = std::get_if<DeviceAttributesReply>(&event)) {
    attributesSeen_ = true;
    sixel_ = a->sixel;
    return true;
  }
  if (const auto* w = std::get_if<WindowSizeReply>(&event)) {
    switch (w->what) {
      case kReportCellPixels: reportedCell_ = CellSize{w->width, w->height}; return true;
      case kReportTextPixels:
        areaWidth_ = w->width;
        areaHeight_ = w->height;
        return true;
      case kReportTextCells:
        reportedRows_ = w->height;
        reportedColumns_ = w->width;
        return true;
      default: return false;
    }
  }
  return false;
}

GraphicsProtocol GraphicsDetector::protocol(std::optional<GraphicsProtocol> override) const {
  if (override) return *override;
  if (kitty_) return GraphicsProtocol::Kitty;
  if (sixel_) return GraphicsProtocol::Sixel;
  return GraphicsProtocol::None;
}

CellSize GraphicsDetector::cellSize() const {
  if (reportedCell_.known()) return reportedCell_;
  const int rows = reportedRows_ > 0 ? reportedRows_ : rows_;
  const int columns = reportedColumns_ > 0 ? reportedColumns_ : columns_;
  // An area of 1280x800 pixels with 80 columns and 25 rows gives cells of 16x32.
  const CellSize fromArea{divided(areaWidth_, columns), divided(areaHeight_, rows)};
  if (fromArea.known()) return fromArea;
  const CellSize fromKernel{divided(pixelWidth_, columns_), divided(pixelHeight_, rows_)};
  if (fromKernel.known()) return fromKernel;
  return CellSize{};
}

}  // namespace terminal
