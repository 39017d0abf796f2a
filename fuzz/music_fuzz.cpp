// Music strings come from programs: any bytes must give notes within the
// player's limits or an error that names a place in the string, never a
// crash, and the settings left behind must start the next string cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/graphics/music.hpp"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The shortest note: T255 L64 lasts 60 / 255 x 4 / 64 s.
constexpr uint64_t kShortestMicros = 14'000;
constexpr double kLowest = 65.0;
constexpr double kHighest = 7903.0;

bool sane(const graphics::MusicState& s) {
  return s.tempo >= 32 && s.tempo <= 255 && s.length >= 1 && s.length <= 64 && s.octave >= 0 && s.octave <= 6;
}

void parse(std::string_view text, const graphics::MusicState& start, int depth) {
  const auto result = graphics::parseMusic(text, start);
  if (const auto* e = std::get_if<graphics::MusicError>(&result)) {
    check(!e->reason.empty());
    check(e->offset < text.size() || text.empty());
    return;
  }
  const auto& parsed = std::get<graphics::ParsedMusic>(result);
  check(sane(parsed.state));
  for (const graphics::Note& n : parsed.notes) {
    check(n.totalMicros() >= kShortestMicros);
    check(n.totalMicros() <= static_cast<uint64_t>(graphics::kMaxNoteSeconds * 1e6) + 1);
    check(n.isRest() ? n.gapMicros == 0 : (n.frequency >= kLowest && n.frequency <= kHighest));
  }
  // The same string again from where it left off, as the player would.
  if (depth == 0) parse(text, parsed.state, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  parse(text, graphics::MusicState{}, 0);
  return 0;
}
