/*
 * Turns a music string into timed notes in one pass from left to right. Each call to parseMusic
 * builds its own parser, which takes a command letter, hands the rest of the item to a handler and
 * loops until the text ends. The handlers share one read position and one set of running settings:
 * some change the settings, the others turn them into a note or rest, so a setting affects just
 * the items after it. The first error ends the pass, and the notes and settings gathered so far
 * are dropped.
 */
#include "platform/graphics/music.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace graphics {
namespace {

constexpr double kConcertA = 440.0;
constexpr int kConcertAIndex = 33;  // O2 A
constexpr int kSemitones = 12;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
constexpr int kMinLength = 1;
constexpr int kMaxLength = 64;
constexpr int kMaxOctave = 6;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kQuarter = 4.0;
constexpr double kDotFactor = 1.5;
constexpr double kMicros = 1e6;
// Numbers are read up to this value; anything larger is out of every range
// and is reported as it stands, without overflowing.
constexpr int kNumberCap = 1'000'000;

// Semitone of each letter A..G within its octave (C = 0).
constexpr int kLetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};

// Good for a single run: the position isn't rewound and the notes are moved out at the end. The
// text is held as a view, so the caller's characters must stay alive until run returns.
class Parser {
 public:
  Parser(std::string_view text, const MusicState& start) : text_(text), state_(start) {}

  std::variant<ParsedMusic, MusicError> run() {
    // The settings come from the caller; a state no string could have made
    // would divide by zero below.
    if (state_.tempo < kMinTempo || state_.tempo > kMaxTempo || state_.length < kMinLength ||
        state_.length > kMaxLength || state_.octave < 0 || state_.octave > kMaxOctave) {
      return MusicError{0, "invalid starting settings"};
    }
    for (;;) {
      skipBlanks();
      if (at_ >= text_.size()) break;
      // Taken before the letter is consumed, so an error points at the start of its item, even
      // when the number after it is at fault.
      const size_t item = at_;
      const char c = upper(text_[at_++]);
      std::optional<MusicError> error;
      if (c >= 'A' && c <= 'G') {
        error = note(item, c);
      } else {
        switch (c) {
          case 'N': error = numberedNote(item); break;
          case 'P': error = pause(item); break;
          case 'L': error = setting(item, "length", kMinLength, kMaxLength, state_.length); break;
          case 'T': error = setting(item, "tempo", kMinTempo, kMaxTempo, state_.tempo); break;
          case 'O': error = setting(item, "octave", 0, kMaxOctave, state_.octave); break;
          case '>':
            // At the top octave this does nothing, whereas O7 is an error.
            if (state_.octave < kMaxOctave) ++state_.octave;
            break;
          case '<':
            if (state_.octave > 0) --state_.octave;
            break;
          case 'M': error = mode(item); break;
          default: error = MusicError{item, std::string("unknown command ") + printable(c)}; break;
        }
      }
      if (error) return *error;
    }
    return ParsedMusic{std::move(notes_), state_};
  }

 private:
  static char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
  static std::string printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    constexpr char kHex[] = "0123456789ABCDEF";
    // Builds two hex digits from the high and low half of the byte: a tab (9) becomes "code 09h".
    return std::string("code ") + kHex[u >> 4] + kHex[u & 0x0F] + "h";
  }

  void skipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  bool digitNext() {
    // Blanks may stand before a number but not inside it: "L1 6" sets length 1, then fails on 6 as
    // an unknown command.
    skipBlanks();
    return at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]));
  }

  // Reads a run of digits (the caller has checked that one is next).
  int number() {
    int v = 0;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      // The value is at most 1,000,000 before each step, so the product stays near 10,000,000 and
      // fits an int. The loop still consumes the remaining digits.
      v = std::min(v * 10 + (text_[at_] - '0'), kNumberCap);
      ++at_;
    }
    return v;
  }

  // Reads the dots after a note, rest or pause: each multiplies by 1.5.
  double dots() {
    double factor = 1.0;
    for (;;) {
      skipBlanks();
      if (at_ >= text_.size() || text_[at_] != '.') return factor;
      ++at_;
      // Capping can't let a long note through: even the shortest, T255 at length 64 (about 0.0147
      // s), times the cap of 3.6e9 is far beyond the limit.
      factor *= kDotFactor;
      // Past the longest note the factor only grows; stop it from reaching
      // infinity (the length check reports the note).
      if (factor > kMaxNoteSeconds * kMicros) factor = kMaxNoteSeconds * kMicros;
    }
  }

  std::optional<MusicError> optionalLength(size_t item, int& length) {
    // A length written after a note holds for that note alone; in "L4 C8 D" the D is a quarter
    // again.
    length = state_.length;
    if (!digitNext()) return std::nullopt;
    const int n = number();
    if (n < kMinLength || n > kMaxLength) return MusicError{item, "length " + std::to_string(n) + " out of range"};
    length = n;
    return std::nullopt;
  }

  std::optional<MusicError> setting(size_t item, const char* name, int lo, int hi, int& target) {
    if (!digitNext()) return MusicError{item, std::string(name) + " needs a number"};
    const int n = number();
    if (n < lo || n > hi) return MusicError{item, std::string(name) + " " + std::to_string(n) + " out of range"};
    // Written only once the number has passed its range check, which keeps tempo and length
    // nonzero for the divisions in emit.
    target = n;
    return std::nullopt;
  }

  std::optional<MusicError> mode(size_t item) {
    skipBlanks();
    if (at_ >= text_.size()) return MusicError{item, "M needs N, L, S, F or B"};
    const char c = upper(text_[at_++]);
    switch (c) {
      case 'N': state_.articulation = Articulation::Normal; break;
      case 'L': state_.articulation = Articulation::Legato; break;
      case 'S': state_.articulation = Articulation::Staccato; break;
      case 'F': state_.background = false; break;
      case 'B': state_.background = true; break;
      default: return MusicError{item, std::string("unknown command M") + printable(c)};
    }
    return std::nullopt;
  }

  // Adds a note (index >= 0) or a rest (index < 0) of the given length.
  std::optional<MusicError> emit(size_t item, int index, int length, double dotFactor) {
    const double seconds = (kSecondsPerMinute / state_.tempo) * (kQuarter / length) * dotFactor;
    // The negated test would reject a NaN too. At T32 a whole note lasts 7.5 s, so 15 dots (about
    // 3284 s) pass and 16 fail.
    if (!(seconds <= kMaxNoteSeconds)) return MusicError{item, "note too long"};
    const auto total = static_cast<uint64_t>(std::llround(seconds * kMicros));
    Note n;
    if (index < 0) {
      // The frequency stays 0, which is what marks a rest, and articulation is not applied.
      n.soundMicros = total;
    } else {
      n.frequency = noteFrequency(index);
      double sounding = 1.0;
      if (state_.articulation == Articulation::Normal) sounding = 7.0 / 8.0;
      if (state_.articulation == Articulation::Staccato) sounding = 3.0 / 4.0;
      n.soundMicros = static_cast<uint64_t>(std::llround(static_cast<double>(total) * sounding));
      // Subtracting, instead of rounding the gap separately, keeps both parts adding up to the
      // total: 500000 splits into 437500 and 62500.
      n.gapMicros = total - n.soundMicros;
    }
    notes_.push_back(n);
    return std::nullopt;
  }

  std::optional<MusicError> note(size_t item, char letter) {
    int index = kSemitones * state_.octave + kLetterSemitone[letter - 'A'];
    skipBlanks();
    if (at_ < text_.size() && (text_[at_] == '#' || text_[at_] == '+')) {
      ++index;
      ++at_;
    } else if (at_ < text_.size() && text_[at_] == '-') {
      --index;
      ++at_;
    }
    // Tested after the sharp or flat is applied. A negative index must stop here, because emit
    // would take it for a rest.
    if (index < 0 || index >= kNoteCount) return MusicError{item, "note out of range"};
    int length = 0;
    if (auto e = optionalLength(item, length)) return e;
    return emit(item, index, length, dots());
  }

  std::optional<MusicError> numberedNote(size_t item) {
    if (!digitNext()) return MusicError{item, "N needs a number"};
    const int n = number();
    if (n > kNoteCount) return MusicError{item, "note " + std::to_string(n) + " out of range"};
    return emit(item, n - 1, state_.length, dots());  // N0 gives index -1: a rest
  }

  std::optional<MusicError> pause(size_t item) {
    if (!digitNext()) return MusicError{item, "P needs a number"};
    const int n = number();
    if (n < kMinLength || n > kMaxLength) return MusicError{item, "pause " + std::to_string(n) + " out of range"};
    return emit(item, -1, n, dots());
  }

  std::string_view text_;
  size_t at_ = 0;
  MusicState state_;
  std::vector<Note> notes_;
};

}  // namespace

double noteFrequency(int index) {
  // The cast keeps the division fractional; in integers, index 34 would give the same pitch as 33.
  return kConcertA * std::pow(2.0, static_cast<double>(index - kConcertAIndex) / kSemitones);
}

std::variant<ParsedMusic, MusicError> parseMusic(std::string_view text, const MusicState& start) {
  return Parser(text, start).run();
}

}  // namespace graphics
