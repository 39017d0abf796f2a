/*
 * Turns tones into 16-bit samples in two layers. The lower one generates a smoothed square wave of
 * a given length, and the upper one converts emulated microseconds to sample positions and works
 * out how long each gap and tone is. The upper layer's cursor moves only forward, and it moves
 * along with what is appended, except when a skip moves it alone.
 */
#include "platform/frontends/audio/renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/pc/clock.hpp"

namespace audio {
namespace {

constexpr double kFullScale = 32767.0;
constexpr double kHalfPeriod = 0.5;

// The PolyBLEP correction near a step at phase 0 for a phase increment dt.
double polyBlep(double t, double dt) {
  // Just after the step: at t = 0 the correction is -1, which takes the high half's +1 to 0, the
  // middle of the step, and it fades out at t = dt.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

SquareWave::SquareWave(int sampleRate, double amplitude)
    : rate_(static_cast<double>(sampleRate)), amplitude_(amplitude) {}

void SquareWave::silence(size_t samples, std::vector<int16_t>& out) { out.insert(out.end(), samples, int16_t{0}); }

void SquareWave::tone(double frequency, size_t samples, std::vector<int16_t>& out) {
  const double dt = frequency / rate_;
  // The negated test also sends a NaN to silence. Past this point dt is below one half, so a
  // single subtraction is enough to wrap the phase.
  if (!(dt > 0) || dt >= kHalfPeriod) {
    silence(samples, out);
    return;
  }
  out.reserve(out.size() + samples);
  const double scale = amplitude_ * kFullScale;
  for (size_t i = 0; i < samples; ++i) {
    double v = phase_ < kHalfPeriod ? 1.0 : -1.0;
    v += polyBlep(phase_, dt);
    double falling = phase_ + kHalfPeriod;
    if (falling >= 1.0) falling -= 1.0;
    v -= polyBlep(falling, dt);
    out.push_back(static_cast<int16_t>(std::lround(std::clamp(v * scale, -kFullScale, kFullScale))));
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

ToneRenderer::ToneRenderer(int sampleRate, uint64_t originMicros)
    : rate_(sampleRate), origin_(originMicros), wave_(sampleRate) {}

uint64_t ToneRenderer::sampleAt(uint64_t t) const {
  // The subtraction is unsigned and would wrap for a time before the origin.
  if (t <= origin_) return 0;
  // A day of emulated time times the rate stays far below 2^64.
  return (t - origin_) * static_cast<uint64_t>(rate_) / pc::kMicrosPerSecond;
}

uint64_t ToneRenderer::endMicros() const {
  return origin_ + cursor_ * pc::kMicrosPerSecond / static_cast<uint64_t>(rate_);
}

void ToneRenderer::silenceUntil(uint64_t t, std::vector<int16_t>& out) {
  const uint64_t to = sampleAt(t);
  if (to > cursor_) {
    SquareWave::silence(static_cast<size_t>(to - cursor_), out);
    cursor_ = to;
  }
}

void ToneRenderer::skipTo(uint64_t t) { cursor_ = std::max(cursor_, sampleAt(t)); }

void ToneRenderer::render(const pc::Tone& tone, std::vector<int16_t>& out) {
  silenceUntil(tone.start, out);
  // Both ends are rounded down from absolute times: at 48 kHz, back-to-back 30 µs tones end at
  // samples 1, 2 and 4.
  const uint64_t to = sampleAt(tone.start + tone.duration);
  if (to <= cursor_) return;
  const auto samples = static_cast<size_t>(to - cursor_);
  if (tone.frequency > 0) {
    wave_.tone(tone.frequency, samples, out);
  } else {
    SquareWave::silence(samples, out);
  }
  cursor_ = to;
}

}  // namespace audio
