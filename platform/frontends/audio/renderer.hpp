// From the speaker's tones to PCM: a band-limited square wave and the
// timeline that places each tone at its sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc/host.hpp"

namespace audio {

inline constexpr int kDefaultSampleRate = 48000;
// A quarter of full scale: the speaker was never loud, and a square wave at
// full scale is unpleasant.
inline constexpr double kDefaultAmplitude = 0.25;

// A square wave made band-limited with PolyBLEP (the two steps of each
// period are smoothed by a polynomial over one sample), so that high notes
// do not alias into audible whistles. The phase runs on from one call to
// the next, so consecutive notes join without a click.
class SquareWave {
 public:
  explicit SquareWave(int sampleRate, double amplitude = kDefaultAmplitude);

  // Appends `samples` samples at `frequency` Hz. A frequency of 0 or below,
  // or one the sample rate cannot carry (at or above half of it), gives
  // silence.
  void tone(double frequency, size_t samples, std::vector<int16_t>& out);
  static void silence(size_t samples, std::vector<int16_t>& out);

 private:
  double rate_;
  double amplitude_;
  double phase_ = 0;  // 0 .. 1, the high half first
};

// Places tones on a sample timeline that starts at `originMicros` of
// emulated time. Sample n covers the time origin + n / rate, so rounding
// never accumulates: a tone from t0 to t1 takes the samples between their
// two positions.
class ToneRenderer {
 public:
  ToneRenderer(int sampleRate, uint64_t originMicros);

  // Appends silence from the end of what was rendered up to the tone's
  // start, then the tone (silence for a rest). The part of a tone that
  // lies before that end, or before the origin, is dropped.
  void render(const pc::Tone& tone, std::vector<int16_t>& out);
  // Appends silence up to emulated time t.
  void silenceUntil(uint64_t t, std::vector<int16_t>& out);
  // Moves the end forward to t without producing samples (for a stream
  // that ran dry while nothing played).
  void skipTo(uint64_t t);

  int sampleRate() const { return rate_; }
  uint64_t endMicros() const;  // the emulated time at the end of what was rendered
  uint64_t endSample() const { return cursor_; }

 private:
  uint64_t sampleAt(uint64_t t) const;

  int rate_;
  uint64_t origin_;
  uint64_t cursor_ = 0;  // samples rendered (or skipped) since the origin
  SquareWave wave_;
};

}  // namespace audio
