// Music macro strings: a pure parser from the string to notes. It does no
// I/O and keeps no state of its own; the player (Graphics::play) carries
// the settings from one string to the next, as the run-time did.
//
// The language (letters in either case; blanks are ignored):
//
// | item            | meaning                                                   |
// |-----------------|-----------------------------------------------------------|
// | A..G            | a note of the current octave, then "#" or "+" (sharp) or   |
// |                 | "-" (flat), then an optional length 1-64, then dots        |
// | N n             | note number n (1-84, 0 a rest of the current length), dots |
// | P n             | a pause of length n (1-64), dots                           |
// | L n             | the note length becomes 1/n (1-64)                         |
// | T n             | tempo: n quarter notes a minute (32-255)                   |
// | O n, >, <       | select octave n (0-6); one up or down, stopping at 6 and 0 |
// | MN, ML, MS      | normal (7/8 sounds, 1/8 rests), legato (all), staccato (3/4)|
// | MF, MB          | play in the foreground (the program waits), background     |
//
// Timing: a note of length n lasts (60 / tempo) x (4 / n) seconds, so T120
// L4 is half a second. Each dot multiplies the duration by 1.5 (two dots
// give 2.25 times, not the 1.75 of written music). Articulation splits a
// note into its sounding part and a silent gap; rests and pauses are
// silent throughout.
//
// Pitch: note index k = 12 x octave + s (s = 0 for C .. 11 for B, a sharp
// adds one and a flat takes one away, crossing into the next octave where
// it must: C- is the B below, B# the C above); "N n" is index n - 1. The
// frequency is 440 x 2^((k - 33) / 12) Hz, so N1 (O0 C) is 65.4 Hz and O2 A
// is 440 Hz. An index outside 0-83 (such as O0 C-) is an error.
//
// Errors (the run-time's "Illegal function call"): an unknown command, a
// number out of range or missing where one is required, a note longer than
// kMaxNoteSeconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace graphics {

enum class Articulation : uint8_t { Normal, Legato, Staccato };

// The settings a string starts from and leaves behind.
struct MusicState {
  int tempo = 120;  // quarter notes a minute
  int length = 4;   // 1/length of a whole note
  int octave = 4;
  Articulation articulation = Articulation::Normal;
  bool background = false;  // MB
  friend bool operator==(const MusicState&, const MusicState&) = default;
};

// One note or rest. The sounding part comes first, then the gap.
struct Note {
  double frequency = 0;      // Hz; 0 for a rest
  uint64_t soundMicros = 0;  // how long it sounds (the whole duration for a rest)
  uint64_t gapMicros = 0;    // the articulation's silence after it
  uint64_t totalMicros() const { return soundMicros + gapMicros; }
  bool isRest() const { return frequency == 0; }
};

struct ParsedMusic {
  std::vector<Note> notes;
  MusicState state;  // the settings at the end of the string
};

struct MusicError {
  size_t offset = 0;   // 0-based position of the offending item in the string
  std::string reason;  // short, names the item: "length 65 out of range"
};

inline constexpr double kMaxNoteSeconds = 3600;
inline constexpr int kNoteCount = 84;

// Parses a music string starting from `start`. On success the notes are in
// playing order and `state` holds the settings after the last item; on an
// error nothing of the string is to be played.
std::variant<ParsedMusic, MusicError> parseMusic(std::string_view text, const MusicState& start);

// The frequency of note index k (0 .. kNoteCount - 1).
double noteFrequency(int index);

}  // namespace graphics
